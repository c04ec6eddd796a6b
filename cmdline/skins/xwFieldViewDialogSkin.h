// The text skin of a field-view dialog: a table view for the dialog's fields and, when the dialog
// has custom-field definitions, a second one for its custom fields. The commands print and set
// the fields through the views; the skin's OK (doSave) commits both editors.
#pragma once

#include <memory>

#include "controllers/xwFieldViewDialogSkinBase.h"
#include "skins/xwFieldListTableView.h"

class xwFieldViewDialogSkin : public xwFieldViewDialogSkinBase
{
public:
	xwFieldViewDialogSkin();
	~xwFieldViewDialogSkin() override;

	// With inLoaded, binds the views to the editors (once).
	void dataToWidgets(bool inLoaded) override;

	xwFieldListTableView* getTableView() const { return itsTableView.get(); }
	// Null for a dialog without custom-field definitions.
	xwFieldListTableView* getCustomFieldTableView() const { return itsCustomFieldTableView.get(); }
	// Shows nothing; remembers a close after an OK, which a save thread that succeeded asks for.
	void closeDialog(bool inOK) override { itsClosedWithOK = itsClosedWithOK || inOK; }
	bool wasClosedWithOK() const { return itsClosedWithOK; }
	// Whether the dialog's setup thread succeeded: the dialog then handed its data to the views.
	bool wasLoaded() const { return itsIsBound; }

protected:
	std::unique_ptr<xwFieldListTableView> itsTableView;
	std::unique_ptr<xwFieldListTableView> itsCustomFieldTableView;

private:
	bool itsIsBound = false;
	bool itsClosedWithOK = false;
};

// The skin of a property dialog built on field-list editors: it is handed the fields editor and
// the custom-fields editor, and commits both when the dialog's OK reads the widgets back.
#pragma once

#include "controllers/xwDialogBoxSkinBase.h"

class xwFieldListController;

class xwFieldViewDialogSkinBase : public xwDialogBoxSkinBase
{
public:
	// The custom-fields editor may be null.
	virtual void setFieldListController(xwFieldListController* inFieldListController,
	                                    xwFieldListController* inCustomFieldListController);
	// Commits both editors; a value the editor refuses throws its exception.
	bool widgetsToData() override;

protected:
	xwFieldListController* itsFieldListController = nullptr;
	xwFieldListController* itsCustomFieldListController = nullptr;
};

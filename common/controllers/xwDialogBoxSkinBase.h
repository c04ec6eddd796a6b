// The skin side of a modal dialog: what the dialog asks of its skin, and the skin's OK (doSave),
// which reads the widgets back, lets the dialog validate and then runs the dialog's OK action. A
// text skin shows nothing, so every operation but the OK defaults to doing nothing.
#pragma once

#include "controllers/xwWindowSkinBase.h"

class xwDialogBox;

class xwDialogBoxSkinBase : public xwWindowSkinBase
{
public:
	// The dialog's data is loaded (true) and may be shown.
	virtual void dataToWidgets(bool inLoaded) {}
	virtual void closeDialog(bool inOK) {}
	virtual bool showModalDialog() { return true; }
	// Writes the widgets' values back into the dialog; false keeps the dialog open.
	virtual bool widgetsToData() { return true; }

	// The OK of the dialog: false as soon as reading back, validating or the OK action refuses.
	bool doSave();

protected:
	xwDialogBox* getDialog() const;
};

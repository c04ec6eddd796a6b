/*
 * Finds the dialog behind a skin and runs its OK step by step, stopping at the first one that
 * refuses.
 */
#include "controllers/xwDialogBoxSkinBase.h"

#include "controllers/xwDialogBox.h"

xwDialogBox* xwDialogBoxSkinBase::getDialog() const
{
	return dynamic_cast<xwDialogBox*>(getGuts());
}

bool xwDialogBoxSkinBase::doSave()
{
	xwDialogBox* const theDialog = getDialog();
	if (!theDialog || !widgetsToData())
		return false;
	if (!theDialog->validateData())
		return false;
	return theDialog->handleOKAction();
}

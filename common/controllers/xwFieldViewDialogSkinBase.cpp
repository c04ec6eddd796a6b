/*
 * Keeps the two editors the dialog hands over and, when the widgets are read back, commits the
 * fields editor before the custom-fields editor.
 */
#include "controllers/xwFieldViewDialogSkinBase.h"

#include "controllers/xwFieldListController.h"
#include "debug/qvInfoLog.h"

void xwFieldViewDialogSkinBase::setFieldListController(xwFieldListController* inFieldListController,
                                                       xwFieldListController* inCustomFieldListController)
{
	qvAssert(!itsFieldListController && inFieldListController);
	itsFieldListController = inFieldListController;
	itsCustomFieldListController = inCustomFieldListController;
}

bool xwFieldViewDialogSkinBase::widgetsToData()
{
	// Before the hand-over both pointers are null, so nothing is committed and the result is still
	// true.
	if (itsFieldListController)
		itsFieldListController->commit(nullptr);
	if (itsCustomFieldListController)
		itsCustomFieldListController->commit(nullptr);
	return true;
}

/*
 * Runs the life of a modal dialog: setup threads fill it, an OK may start a save, and the skin
 * shows and closes it. A single flag, set when the OK action begins, decides whether a finished
 * thread is handed to the setup or the save handler. Without a dialog skin, showing yields false
 * and closing does nothing.
 */
#include "controllers/xwDialogBox.h"

#include <exception>

#include "controllers/qvProgressThread.h"
#include "controllers/xwDialogBoxSkinBase.h"
#include "debug/qvInfoLog.h"
#include "util/qvMessageReporter.h"

xwDialogBox::handler::~handler()
{
	attemptClose();
}

bool xwDialogBox::handler::showModalDialog()
{
	if (!itsDialog || itsDialog->getState() == state_closed)
		return false;
	return itsDialog->showModalDialog();
}

void xwDialogBox::handler::attemptClose()
{
	if (!itsDialog)
		return;
	xwDialogBox* const theDialog = itsDialog;
	// Cleared before the close, so a later call, such as the one from the destructor, finds
	// nothing left to close.
	itsDialog = nullptr;
	theDialog->attemptClose(false);
}

xwDialogBox::xwDialogBox(qvControllerSkin* inSkin) : xwWindow(inSkin) {}

xwDialogBox::~xwDialogBox() = default;

xwDialogBoxSkinBase* xwDialogBox::getDialogSkin() const
{
	return dynamic_cast<xwDialogBoxSkinBase*>(getSkin());
}

bool xwDialogBox::handleOKAction()
{
	qvAssert(countThreads() == 0);
	// Set before the action runs, so that a thread it starts is already treated as the save
	// thread.
	itsIsSaving = true;
	if (!doOKAction())
		return false;
	return countThreads() == 0;
}

void xwDialogBox::closeDialog(bool inOK)
{
	if (xwDialogBoxSkinBase* const theSkin = getDialogSkin())
		theSkin->closeDialog(inOK);
}

bool xwDialogBox::showModalDialog()
{
	xwDialogBoxSkinBase* const theSkin = getDialogSkin();
	itsModalResult = theSkin ? theSkin->showModalDialog() : false;
	return itsModalResult;
}

void xwDialogBox::setupThreadIsDone(qvProgressThread* inThread)
{
	if (inThread->getSuccess())
	{
		if (xwDialogBoxSkinBase* const theSkin = getDialogSkin())
			theSkin->dataToWidgets(true);
	}
	else
		closeDialog(false);
}

void xwDialogBox::saveThreadIsDone(qvProgressThread* inThread)
{
	// A failed save leaves the dialog open, its error reported.
	if (inThread->getSuccess())
		closeDialog(true);
}

void xwDialogBox::threadIsDone(qvProgressThread* inThread)
{
	xwWindow::threadIsDone(inThread);
	try
	{
		if (itsIsSaving)
			saveThreadIsDone(inThread);
		else
			setupThreadIsDone(inThread);
	}
	catch (const std::exception& theException)
	{
		qvExceptionHandler::displayException(theException);
		// A dialog that could not be set up is closed, while one that was saving stays open with
		// its input.
		if (!itsIsSaving)
			closeDialog(false);
	}
}

/*
 * Runs a dialog that loads objects by ID, has two field-list editors work on their ordinary and
 * custom fields, and saves the result. setup launches a command thread filled by addSetupRequests;
 * once it succeeds, setupThreadIsDone gives the editors the loaded definitions and value lists. OK
 * checks lease times, looks for changes, asks for the save comment and launches a second thread.
 * The dialog owns the value maps while the editors hold pointers to the lists in them, so those
 * lists must stay in place as long as the editors use them.
 */
#include "controllers/xwFieldViewDialog.h"

#include <exception>

#include "controllers/qvDialogManager.h"
#include "controllers/qvProgressThread.h"
#include "controllers/xwApplication.h"
#include "controllers/xwFieldViewDialogSkinBase.h"
#include "debug/qvInfoLog.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvException.h"
#include "threads/xwCommandThread.h"
#include "util/qvMessageReporter.h"
#include "util/qvStringUtils.h"
#include "voskdns/vuzNetTypes.h"

namespace
{
// Compares the end of the name without regard to case, so a dotted ID matches by its last part.
// The length test keeps the index in the loop from running below zero.
bool endsWithLeaseTimeKey(const std::string& inName)
{
	const std::string theKey = xwFieldViewDialog::kLeaseTimeKey;
	if (inName.size() < theKey.size())
		return false;
	// tolower is undefined for negative values other than EOF, which a plain char above 127 can
	// give, hence the casts.
	for (size_t i = 0; i < theKey.size(); ++i)
		if (std::tolower(static_cast<unsigned char>(inName[inName.size() - theKey.size() + i])) !=
		    std::tolower(static_cast<unsigned char>(theKey[i])))
			return false;
	return true;
}

// A new object's values, filled with the editor's defaults.
void addNewObject(xwFieldViewDialog::fieldValueMap& ioValues, xwFieldListController& ioEditor)
{
	// The subscript creates the list inside the map, so the editor points at storage the dialog
	// keeps. The object has to be added before the defaults, which otherwise would have no list to
	// go into.
	std::list<qvFieldValue>& theList = ioValues[kNoObjectID];
	ioEditor.addObject(&theList);
	ioEditor.applyDefaultValues();
}
}

xwFieldViewDialog::xwFieldViewDialog(qvControllerSkin* inSkin) : xwDialogBox(inSkin) {}

xwFieldViewDialog::~xwFieldViewDialog() = default;

bool xwFieldViewDialog::isNewObject() const
{
	// No ID at all and the single ID kNoObjectID both mean a new object; setupThreadIsDone treats
	// their custom fields differently.
	return itsObjectIDs.empty() || (itsObjectIDs.size() == 1 && itsObjectIDs.front() == kNoObjectID);
}

void xwFieldViewDialog::setup(const std::vector<un32>& inObjectIDs)
{
	itsObjectIDs = inObjectIDs;
	try
	{
		// With a skin of another type the controllers are not handed over, but loading goes on.
		if (auto* const theSkin = dynamic_cast<xwFieldViewDialogSkinBase*>(getSkin()))
			theSkin->setFieldListController(&itsFieldsController, &itsCustomFieldsController);
		auto* const theThread = new xwCommandThread(nullptr, true, false);
		try
		{
			// Until the launch this method owns the thread, so it must delete it if gathering the
			// requests throws.
			addSetupRequests(theThread);
		}
		catch (...)
		{
			delete theThread;
			throw;
		}
		qvAssert(!theThread->getEntries().empty());
		xwThreadLauncher::launchThread(theThread, qvMessage(getLoadMessage()), this, xwThreadLauncher::flags_window);
	}
	catch (const std::exception& theException)
	{
		qvExceptionHandler::displayException(theException);
	}
}

// Must not be reached: a derived dialog has to supply the requests. The same goes for
// addSaveRequests.
void xwFieldViewDialog::addSetupRequests(xwCommandThread*)
{
	qvAssert(false);
}

void xwFieldViewDialog::addSaveRequests(xwCommandThread*)
{
	qvAssert(false);
}

xwRequestThread* xwFieldViewDialog::startSaveThread()
{
	auto* theThread = new xwCommandThread(nullptr, true, false);
	try
	{
		addSaveRequests(theThread);
	}
	catch (...)
	{
		delete theThread;
		throw;
	}
	// A thread without requests is never launched, so it is deleted here, and the caller gets
	// null.
	if (theThread->getEntries().empty())
	{
		// Nothing to save.
		delete theThread;
		return nullptr;
	}
	xwThreadLauncher::launchThread(theThread, qvMessage(getSaveMessage()), this, xwThreadLauncher::flags_save);
	return theThread;
}

bool xwFieldViewDialog::doValidate()
{
	for (const auto& [theID, theValues] : itsFields)
		for (const qvFieldValue& theValue : theValues)
		{
			un32 theSeconds = 0;
			// Names with another ending and texts that are not numbers are passed over.
			if (!endsWithLeaseTimeKey(theValue.getID()) ||
			    !qvStringUtils::strToUn32(theValue.getValue().c_str(), theSeconds))
				continue;
			if (theSeconds == 0)
			{
				qvDialogManager::showError("Lease time can not be set to 0.");
				return false;
			}
			if (theSeconds < kShortLeaseTime)
				return qvDialogManager::askUser(
				    std::string("Lease time is less than 30 minutes. Are you sure you want to continue?"));
		}
	return true;
}

bool xwFieldViewDialog::doOKAction()
{
	if (!doValidate())
		return false;
	// isDirty tells what commit has written into the lists, so edits still waiting in the elements
	// do not count here.
	if (!itsFieldsController.isDirty() && !itsCustomFieldsController.isDirty())
		return true;
	if (itsSkipSave)
		return true;
	try
	{
		// The kind of comment dialog must be set before OK is pressed. If the comment dialog
		// returns false, OK is refused before any save request is made.
		qvAssert(itsSaveCommentDialog != xwSaveCommentDialog::Unknown);
		if (!xwSaveCommentDialog::doSaveCommentDialog(itsSaveComment, itsSaveCommentDialog, std::string(),
		                                              std::string()))
			return false;
		startSaveThread();
	}
	catch (const std::exception& theException)
	{
		qvExceptionHandler::displayException(theException);
	}
	return true;
}

void xwFieldViewDialog::setupThreadIsDone(qvProgressThread* inThread)
{
	if (inThread->getSuccess())
	{
		// The loaded values are copied before any defaults or edits reach the lists, so the copy
		// keeps the state from the load. For a new object it stays empty.
		itsFieldsController.setDefinition(itsFieldDefs);
		itsLoadedFields = itsFields;
		for (auto& [theID, theValues] : itsFields)
			itsFieldsController.addObject(&theValues);
		itsCustomFieldsController.setDefinition(itsCustomFieldDefs);
		itsLoadedCustomFields = itsCustomFields;
		for (auto& [theID, theValues] : itsCustomFields)
			itsCustomFieldsController.addObject(&theValues);
		if (isNewObject())
		{
			// With no IDs, neither map may hold anything and both editors get a new object. With
			// the single ID kNoObjectID the load may have brought custom fields, so only the
			// ordinary fields get a new object.
			qvAssert(itsFields.empty() && (!itsObjectIDs.empty() || itsCustomFields.empty()));
			addNewObject(itsFields, itsFieldsController);
			if (itsObjectIDs.empty())
				addNewObject(itsCustomFields, itsCustomFieldsController);
		}
	}
	// Called after a failed load too, and after the editors have been filled when it succeeded.
	xwDialogBox::setupThreadIsDone(inThread);
}

void xwFieldViewDialog::threadIsDone(qvProgressThread* inThread)
{
	// Null for a thread of another kind, which then takes the ordinary path at the end.
	auto* const theThread = dynamic_cast<xwRequestThread*>(inThread);
	if (!inThread->getSuccess() && theThread && theThread->getErrorMessage().itsErrorCode == kConfigurationRejected)
	{
		// The server's details go to the console; the user gets the short text once.
		if (gApp)
			gApp->logToConsole(theThread->getErrorMessage().buildMessage());
		// The details must be read before this call wipes them, and the error must be gone before
		// the base class handles the thread, or it could be reported a second time.
		theThread->clearThreadError();
		xwDialogBox::threadIsDone(inThread);
		qvExceptionHandler::displayException(
		    qvException(kConfigurationRejected, "Configuration file rejected by server.  Reverted to last known good "
		                                        "configuration.  See console window for details."));
		return;
	}
	xwDialogBox::threadIsDone(inThread);
}

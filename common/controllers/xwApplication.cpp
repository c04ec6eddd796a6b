/*
 * Ties worker threads, the console and the windows to the idle step. The constructor publishes the
 * controller, initialize brings up the network layer and the preferences, doFinalSetup makes the
 * windows, and cleanup stores the layout and ends the network layer. Console lines go into a
 * buffer under the console mutex with a flag that doIdle later turns into window updates. Progress
 * goes from a thread's changed event through eventWasRaised to the progress delegates. Windows,
 * threads and delegates are held as plain pointers, so each has to be signed off here before it
 * goes away.
 */
#include "controllers/xwApplication.h"

#include <algorithm>

#include "controllers/qvDialogManager.h"
#include "controllers/qvProgressThread.h"
#include "controllers/xwApplicationSkinBase.h"
#include "controllers/xwConsoleWindow.h"
#include "controllers/xwManagerWindow.h"
#include "controllers/xwThreadProgressDelegate.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "messages/qvException.h"
#include "net/qvIPEndpoint.h"
#include "netrequests/xwXMLSession.h"
#include "threads/qvStMutex.h"
#include "threads/qvThread.h"
#include "util/qvMessageReporter.h"
#include "util/qvStringUtils.h"

xwApplication* gApp = nullptr;

xwApplication::xwApplication(xwApplicationSkinBase* inSkin)
    : qvApplication(inSkin), itsSkin(inSkin), itsConsoleMutex(qvGetFileLine(__FILE__, __LINE__).c_str()),
      itsRepositoryMutex(qvGetFileLine(__FILE__, __LINE__).c_str())
{
	gApp = this;
}

// A program's application lives until the process ends; one that goes before it (a test's) leaves
// gApp empty rather than pointing at what is gone.
xwApplication::~xwApplication()
{
	if (gApp == this)
		gApp = nullptr;
}

// The network layer comes first because it is the one step whose failure ends the start: the
// exception leaves before a thread is registered or a preference is touched. A failed read of the
// preferences is only reported.
void xwApplication::initialize()
{
	if (!qvIPEndpoint::Init())
		throw qvException(262);
	qvThread::Init();
	// Emptied before the read, so a read that fails leaves no values from earlier.
	itsPrefs.clear();
	itsLocalPrefs.clear();
	try
	{
		itsSkin->readLocalPrefs(itsLocalPrefs);
	}
	catch (...)
	{
		// Whatever the reader threw, the program goes on without the file.
		qvMessageReporter::reportMessage(qvMessage("An error occurred while reading the preferences file.  Please delete it."));
	}
	// Runs after a failed read too, then with whatever the reader had stored before it threw.
	xwXMLSession::readPreferences(itsLocalPrefs);
	itsSkin->restoreWindowPosAndState();
}

// The manager window decides about the layout, so it must still be known here; once it has signed
// off, nothing is stored.
void xwApplication::cleanup()
{
	if (itsManagerWindow && itsManagerWindow->itsRememberLayout)
	{
		// The layout is taken before the preferences are written, so that the write can include
		// it.
		itsSkin->rememberWindowPosAndState();
		writeLocalPrefs();
	}
	qvIPEndpoint::Cleanup();
}

// No exception gets out, so cleanup still reaches the end of the network layer after a failed
// write.
void xwApplication::writeLocalPrefs()
{
	try
	{
		itsSkin->writeLocalPrefs(itsLocalPrefs);
	}
	catch (...)
	{
		qvMessageReporter::reportMessage(qvMessage("An error occurred while saving application preferences."));
	}
}

// The progress window is made first because the manager window is created with it. A front end may
// return none; the manager window then gets null.
void xwApplication::doFinalSetup()
{
	itsProgressWindow = itsSkin->createProgressWindow();
	if (itsProgressWindow)
		itsProgressWindow->setOwner(this);
	itsManagerWindow = xwManagerWindow::create(itsProgressWindow);
}

// ---- the idle step

bool xwApplication::isHeldBack(unsigned inID)
{
	return inID == xwConfiguration::kChangeNotification && gConfig.isInBatchModifyMode();
}

// At most one error dialog opens per idle step, and only in the running state; further messages
// wait for later steps.
void xwApplication::doIdle()
{
	qvApplication::doIdle();
	if (getState() == state_running)
	{
		qvMessageReporter::messageLevel theLevel = 0;
		qvMessage theMessage;
		if (qvMessageReporter::getFirstMessage(theLevel, theMessage))
			qvDialogManager::showError(theMessage.buildMessage());
	}
	updateConsole();
	// The manager window idles only while the application still owns a controller. What it throws
	// is displayed here and does not end the idle step.
	if (countOwnedControllers() != 0 && itsManagerWindow)
	{
		try
		{
			itsManagerWindow->doIdle();
		}
		catch (const std::exception& theException)
		{
			qvExceptionHandler::displayException(theException);
		}
		catch (...)
		{
			qvExceptionHandler::displayUnhandledException(2);
		}
	}
}

// Brings the console window up to date with the line buffer, under the console mutex so that no
// thread adds lines meanwhile.
void xwApplication::updateConsole()
{
	try
	{
		qvStMutex theLock(itsConsoleMutex);
		// With the display switched off the flag stays set, so the pending output appears in the
		// first idle step after it is switched on again.
		if (!itsNewOutput || !itsConsoleDisplay)
			return;
		// With 0 no window is opened for new output, with 1 (the default) one is opened if there
		// is none, and with 2 an open window also comes to the front at each new output.
		const un32 theDisplay = itsPrefs.getUn32Def("DisplayConsole", 1, 0, 0xFFFFFFFFu);
		if (itsConsoleWindow)
		{
			// An empty buffer means that the console was cleared. Otherwise only the lines not yet
			// shown are appended: with 5 lines and 3 shown, those at index 3 and 4, after which
			// the count is 5.
			if (itsConsoleLines.empty())
				itsConsoleWindow->clearConsoleText();
			else
				for (; itsConsoleLinesShown < itsConsoleLines.size(); ++itsConsoleLinesShown)
					itsConsoleWindow->updateConsoleText(itsConsoleLines[itsConsoleLinesShown]);
			if (theDisplay == 2)
				itsConsoleWindow->bringToFront(true);
		}
		else if (theDisplay != 0)
		{
			// The new window shows every current line when it is set up.
			if (xwConsoleWindow* theWindow = xwConsoleWindow::createConsoleWindow(this))
				theWindow->bringToFront(true);
			itsConsoleLinesShown = static_cast<un32>(itsConsoleLines.size());
		}
		// Reached only when nothing threw. After an exception the flag stays set, and the next
		// idle step goes on with the line that failed.
		itsNewOutput = false;
	}
	catch (const std::exception& theException)
	{
		qvExceptionHandler::displayException(theException);
	}
	catch (...)
	{
		qvExceptionHandler::displayUnhandledException(1);
	}
}

// ---- threads and delegates

bool xwApplication::isRegistered(const qvProgressThread* inThread) const
{
	// Compares addresses only, so it may be asked about a thread that no longer exists.
	return std::find(itsAllThreads.begin(), itsAllThreads.end(), inThread) != itsAllThreads.end();
}

// The thread must not be registered yet. It enters the list before its event is listened to,
// because eventWasRaised looks the thread up there.
void xwApplication::registerThread(qvProgressThread* inThread)
{
	qvAssert(std::find(itsAllThreads.begin(), itsAllThreads.end(), inThread) == itsAllThreads.end());
	itsAllThreads.push_back(inThread);
	for (size_t i = 0; i < itsProgressDelegates.size(); ++i)
		itsProgressDelegates[i]->registerThread(inThread);
	addEventListener(this, inThread->getProgress().getChangedEvent());
}

// The listener goes first, so that no event arrives for a thread the list no longer holds. The
// thread must still exist, since its progress object is used.
void xwApplication::unregisterThread(qvProgressThread* inThread)
{
	removeEventListener(this, inThread->getProgress().getChangedEvent());
	for (size_t i = 0; i < itsProgressDelegates.size(); ++i)
		itsProgressDelegates[i]->unregisterThread(inThread);
	auto iter = std::find(itsAllThreads.begin(), itsAllThreads.end(), inThread);
	qvAssert(iter != itsAllThreads.end());
	if (iter != itsAllThreads.end())
		itsAllThreads.erase(iter);
}

// The event does not say which thread it belongs to, so the thread is found by comparing its
// changed event.
void xwApplication::eventWasRaised(qvEvent* inEvent)
{
	for (qvProgressThread* theThread : itsAllThreads)
	{
		if (theThread->getProgress().getChangedEvent() != inEvent)
			continue;
		updateThreadProgress(theThread);
		for (size_t i = 0; i < itsProgressDelegates.size(); ++i)
			itsProgressDelegates[i]->updateThreadProgress(theThread);
		// Leaving here also means that the list is not walked further after calls that may have
		// changed it.
		return;
	}
	qvAssert(false);
}

// A delegate hears only of threads registered after it; those already running can be taken from
// getAllThreads.
void xwApplication::registerProgressDelegate(xwThreadProgressDelegate* inDelegate)
{
	qvAssert(std::find(itsProgressDelegates.begin(), itsProgressDelegates.end(), inDelegate) ==
	         itsProgressDelegates.end());
	itsProgressDelegates.push_back(inDelegate);
}

// An unknown delegate is ignored. A delegate has to be taken out before it is destroyed, as the
// pointer is used at the next thread event.
void xwApplication::unregisterProgressDelegate(xwThreadProgressDelegate* inDelegate)
{
	auto theIt = std::find(itsProgressDelegates.begin(), itsProgressDelegates.end(), inDelegate);
	if (theIt != itsProgressDelegates.end())
		itsProgressDelegates.erase(theIt);
}

void xwApplication::threadWasAdded(qvProgressThread* inThread)
{
	registerThread(inThread);
}

// The error text is read after the thread is signed off, so the thread must outlive this call.
void xwApplication::threadIsDone(qvProgressThread* inThread)
{
	unregisterThread(inThread);
	if (!inThread->getErrorMessage().empty())
		qvMessageReporter::reportMessage(inThread->getErrorMessage());
}

// ---- the tree

void xwApplication::ownedControllerIsClosing(qvController* inController, bool inLast)
{
	if (inController == itsManagerWindow)
		itsManagerWindow = nullptr;
}

void xwApplication::progressWindowIsGone(qvController* inWindow)
{
	// The comparison keeps a window that goes late from clearing the pointer to its successor.
	if (itsProgressWindow == inWindow)
		itsProgressWindow = nullptr;
}

void xwApplication::managerWindowIsGone(xwManagerWindow* inWindow)
{
	if (itsManagerWindow == inWindow)
		itsManagerWindow = nullptr;
}

void xwApplication::receiveNotification(unsigned inID, void* inData)
{
	// The end of a reload (11) and the login window going away while logged on (12) change
	// nothing visible here.
}

// ---- the console

void xwApplication::logToConsole(const std::string& inLine)
{
	qvStMutex theLock(itsConsoleMutex);
	if (inLine.empty())
		return;
	// clearConsole leaves the count as it was. Had 5 lines been shown before it, a single new line
	// would never appear without this reset, as 5 is not below 1.
	if (itsConsoleLines.empty())
		itsConsoleLinesShown = 0;
	itsConsoleLines.push_back(inLine);
	// No window is touched here; the idle step does that, which lets worker threads log.
	itsNewOutput = true;
}

void xwApplication::logToConsole(const qvMessage& inMessage)
{
	logToConsole(inMessage.buildMessage());
}

// The mutex is taken for each line, so lines of another thread may fall between these.
void xwApplication::logToConsole(const std::list<std::string>& inLines)
{
	for (const std::string& theLine : inLines)
		logToConsole(theLine);
}

void xwApplication::logToConsole(const std::vector<std::string>& inLines)
{
	for (const std::string& theLine : inLines)
		logToConsole(theLine);
}

void xwApplication::clearConsole()
{
	qvStMutex theLock(itsConsoleMutex);
	itsConsoleLines.clear();
	itsNewOutput = true;
}

std::vector<std::string> xwApplication::getConsoleLines()
{
	qvStMutex theLock(itsConsoleMutex);
	return itsConsoleLines;
}

void xwApplication::showConsoleWindow()
{
	// The new window enters itself in itsConsoleWindow during its own set-up, which is why the
	// pointer is tested again instead of using the returned one. The DisplayConsole preference
	// plays no part here.
	if (!itsConsoleWindow)
		xwConsoleWindow::createConsoleWindow(this);
	if (itsConsoleWindow)
		itsConsoleWindow->bringToFront(true);
}

void xwApplication::showManagerWindow()
{
	if (itsManagerWindow)
		itsManagerWindow->bringToFront(true);
}

// ---- the rest

void xwApplication::setRepositoryUpdateList(const std::list<std::string>& inList)
{
	qvStMutex theLock(itsRepositoryMutex);
	itsRepositoryUpdateList = inList;
}

// Returns a copy, so the caller can walk the list without the mutex.
std::list<std::string> xwApplication::getRepositoryUpdateList()
{
	qvStMutex theLock(itsRepositoryMutex);
	return itsRepositoryUpdateList;
}

// The text arrives as a copy, so its line endings are converted without changing the caller's
// string.
void xwApplication::setClipboard(std::string inText)
{
	qvStringUtils::convertLineEndings(inText, 1, false);
	itsClipboard = std::move(inText);
}

void xwApplication::openSystemSettings()
{
	qvAssert(false);
}

void xwApplication::revertToStandardLayout()
{
	itsSkin->revertToStandardLayout();
}

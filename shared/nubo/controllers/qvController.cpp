/*
 * Runs the life of a controller and the tree it stands in. setOwner links it and starts it; from
 * then on, adding or removing an owned controller or thread calls checkStateTransition, which
 * blocks or unblocks a live controller and takes a closing one through cleanup to doDelete once
 * both lists are empty. Closing and notifications go down through the owned controllers. Since
 * doDelete may destroy the object, code must not touch it after a transition that can reach the
 * closed state.
 */
#include "controllers/qvController.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <iterator>
#include <vector>

#include "controllers/qvProgressThread.h"
#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "messages/qvStandardTexts.h"
#include "unix/skins/qvControllerSkin.h"
#include "util/qvMessageReporter.h"
#include "util/qvStringUtils.h"

qvController* qvController::sTopController = nullptr;

namespace
{
const char* baseName(const char* inPath)
{
	const char* theSlash = std::strrchr(inPath, '/');
	return theSlash ? theSlash + 1 : inPath;
}

// States in which threads may come and go. Cleaning up counts, since doCleanup can start a thread
// that the controller then waits for.
bool attachableState(qvController::controllerState inState)
{
	return inState == qvController::state_running || inState == qvController::state_blocked ||
	       inState == qvController::state_closing || inState == qvController::state_cleaningUp;
}
}

qvController::qvController(qvControllerSkin* inSkin) : itsSkin(inSkin)
{
}

qvController::~qvController()
{
	qvAssert((getState() == qvController::state_starting) || (getState() == qvController::state_closed));
	if (itsOwner)
	{
		// The link is cleared first. The owner may be closing with this as its last entry, in
		// which case the removal can end and delete the owner, so it is not used afterwards.
		qvController* const theOwner = itsOwner;
		itsOwner = nullptr;
		theOwner->removeOwnedController(this);
	}
	qvAssert(countOwnedControllers() == 0);
	itsOwnedControllers.clear();
	itsThreads.clear();
}

// ---- tree and state

qvController* qvController::getTopController()
{
	qvAssert(sTopController);
	return sTopController;
}

void qvController::setOwner(qvController* inOwner)
{
	itsOwner = inOwner;
	if (inOwner)
		inOwner->addOwnedController(this);
	else
	{
		if (sTopController != this)
			qvAssert(! sTopController);
		sTopController = this;
	}
	if (itsState == state_running)
		return;
	const controllerState thePrevious = itsState;
	// Set before the hooks, so that they see a running controller; the owner's
	// ownedControllerWasAdded has already run by then, ahead of doFinalSetup.
	itsState = state_running;
	if (thePrevious == state_starting)
		doFinalSetup();
	else
		doUnblock();
}

unsigned qvController::countBlockingThreads() const
{
	unsigned theCount = 0;
	for (const qvProgressThread* theThread : itsThreads)
		if (theThread->getFlags() & qvProgressThread::flag_blocking)
			++theCount;
	return theCount;
}

unsigned qvController::countUnfinishedThreads() const
{
	unsigned theCount = 0;
	for (const qvProgressThread* theThread : itsThreads)
		if (theThread->getThreadState() != qvThread::stopped)
			++theCount;
	return theCount;
}

void qvController::addOwnedController(qvController* inController)
{
	qvAssert(std::find(itsOwnedControllers.begin(), itsOwnedControllers.end(), inController) ==
	         itsOwnedControllers.end());
	itsOwnedControllers.push_back(inController);
	ownedControllerWasAdded(inController, itsOwnedControllers.size() == 1);
	checkStateTransition();
}

void qvController::removeOwnedController(qvController* inController)
{
	auto iter = std::find(itsOwnedControllers.begin(), itsOwnedControllers.end(), inController);
	qvAssert(iter != itsOwnedControllers.end());
	if (iter == itsOwnedControllers.end())
		return;
	// The hook runs while the controller is still listed, so a size of 1 means it is the last. The
	// entry is erased afterwards, and then the owner may move on.
	ownedControllerIsClosing(inController, itsOwnedControllers.size() == 1);
	itsOwnedControllers.erase(iter);
	checkStateTransition();
}

void qvController::addThread(qvProgressThread* inThread)
{
	qvAssert(attachableState(getState()));
	itsThreads.push_back(inThread);
	checkStateTransition();
	// Follows the transition, so the hook sees the blocked state when a blocking thread has joined
	// a running controller.
	threadWasAdded(inThread);
}

void qvController::removeThread(qvProgressThread* inThread)
{
	qvAssert(attachableState(getState()));
	threadIsDone(inThread);
	auto iter = std::find(itsThreads.begin(), itsThreads.end(), inThread);
	qvAssert(iter != itsThreads.end());
	if (iter != itsThreads.end())
		itsThreads.erase(iter);
	// Comes last, as the removal can end and delete a closing controller.
	checkStateTransition();
}

bool qvController::ownsThread(const qvProgressThread* inThread) const
{
	return std::find(itsThreads.begin(), itsThreads.end(), inThread) != itsThreads.end();
}

qvController* qvController::getNthSubcontroller(unsigned inIndex, const std::type_info* inType) const
{
	// The index counts down over matching entries alone: with owned types A, B, A, index 1 and
	// type A, the third entry is returned.
	for (qvController* theController : itsOwnedControllers)
	{
		if (inType && typeid(*theController) != *inType)
			continue;
		if (inIndex == 0)
			return theController;
		--inIndex;
	}
	return nullptr;
}

// One call can go several steps: a closing controller with empty lists enters cleaning up, where
// gotoState calls back here and closes it if doCleanup added nothing. No member is read after such
// a step, as the object may be gone.
bool qvController::checkStateTransition()
{
	switch (itsState)
	{
	case state_running:
		if (!hasBlockingThread())
			return false;
		itsState = state_blocked;
		doBlock();
		return true;
	case state_blocked:
		if (hasBlockingThread())
			return false;
		gotoState(state_running);
		return true;
	case state_closing:
		if (!itsThreads.empty() || !itsOwnedControllers.empty())
			return false;
		gotoState(state_cleaningUp);
		return true;
	case state_cleaningUp:
		if (!itsThreads.empty() || !itsOwnedControllers.empty())
			return false;
		itsState = state_closed;
		// May delete this controller.
		doDelete();
		return true;
	default:
		return false;
	}
}

void qvController::gotoState(controllerState inState)
{
	if (inState == itsState)
		return;
	const controllerState thePrevious = itsState;
	itsState = inState;
	switch (inState)
	{
	case state_running:
		if (thePrevious == state_starting)
			doFinalSetup();
		else
			doUnblock();
		break;
	case state_blocked:
		doBlock();
		break;
	case state_closing:
		doPreCleanup();
		checkStateTransition();
		break;
	case state_cleaningUp:
		// doCleanup may attach threads; the state then stays at cleaning up until they and any
		// owned controllers are gone, and a blocking thread still leads to doBlock.
		doCleanup();
		// When that ended the controller, it is gone and must not be touched.
		if (!checkStateTransition() && hasBlockingThread())
			doBlock();
		break;
	case state_closed:
		doDelete();
		break;
	default:
		qvAssert(false);
		break;
	}
}

// ---- default hooks

void qvController::doBlock()
{
	if (itsSkin)
		itsSkin->skinBlock();
}

void qvController::doUnblock()
{
	if (itsSkin)
		itsSkin->skinUnblock();
}

void qvController::doDelete()
{
	if (itsSkin)
		itsSkin->doDelete();
}

// ---- closing

bool qvController::wantsToClose(bool inForce, unsigned inSaveOption)
{
	// Asks depth first and stops at the first refusal, leaving later controllers unasked. The
	// iterator moves on before the call, which may drop the current entry.
	for (auto theIt = itsOwnedControllers.begin(); theIt != itsOwnedControllers.end();)
	{
		qvController* const theController = *theIt;
		++theIt;
		if (!theController->wantsToClose(inForce, inSaveOption))
			return false;
	}
	return true;
}

void qvController::closeAllOwnedControllers(bool inForce)
{
	// The next entry is taken before each call: the call may remove (and delete) the current one.
	for (auto theIt = itsOwnedControllers.begin(); theIt != itsOwnedControllers.end();)
	{
		qvController* const theController = *theIt;
		++theIt;
		theController->attemptClose(inForce);
	}
}

void qvController::stopAllThreads(qvThread::threadStopReason inReason)
{
	constexpr un32 kNotStopped =
	    qvProgressThread::flag_neverStopOnClose | qvProgressThread::flag_hasBeenCancelled | qvProgressThread::flag_isDone;
	bool theStopped = true;
	while (theStopped)
	{
		// Each stop marks its thread cancelled, so a new scan from the head never stops it twice.
		theStopped = false;
		for (qvProgressThread* theThread : itsThreads)
		{
			const un32 theFlags = theThread->getFlags();
			if ((theFlags & qvProgressThread::flag_stoppable) && !(theFlags & kNotStopped))
			{
				theThread->stop(inReason, false);
				theStopped = true;
				break;
			}
		}
	}
}

void qvController::attemptClose(bool inForce)
{
	if (itsState != state_running && itsState != state_blocked)
		return;
	// The state is still running or blocked here, so a child or thread that goes away during these
	// calls cannot end this controller early.
	closeAllOwnedControllers(inForce);
	stopAllThreads(qvThread::stopReason_controllerClosing);
	// A call made from the two steps above may have begun the close already; doPreCleanup is then
	// not run a second time.
	if (itsState == state_closing)
		return;
	itsState = state_closing;
	doPreCleanup();
	// May delete this controller: nothing may follow.
	checkStateTransition();
}

void qvController::abortClose()
{
	if (itsState != state_closing)
		return;
	// Recomputed from the threads, as the state before closing is not kept. The owners above are
	// released in turn, up to the first that is not closing.
	itsState = hasBlockingThread() ? state_blocked : state_running;
	if (itsSkin)
		itsSkin->abortClose();
	if (itsOwner)
		itsOwner->abortClose();
}

bool qvController::waitOnThread(qvProgressThread* inThread, qvEvent* inEvent)
{
	// The idle steps of the wait may finish and delete the thread; the watch keeps its result.
	qvProgressThread::waiter theWaiter(inThread);
	if (itsSkin)
		itsSkin->waitOnThread(inThread, inEvent);
	if (inEvent && inEvent->isRaised())
		return false;
	return theWaiter.wasSuccessful();
}

// ---- window geometry through the skin

std::string qvController::getWindowPosition()
{
	int theLeft = 0, theTop = 0, theRight = 0, theBottom = 0;
	if (itsSkin)
		itsSkin->getWindowPosition(theLeft, theTop, theRight, theBottom);
	return qvStringUtils::int32ToStr(theLeft) + "," + qvStringUtils::int32ToStr(theTop) + "," +
	       qvStringUtils::int32ToStr(theRight) + "," + qvStringUtils::int32ToStr(theBottom);
}

void qvController::setWindowPosition(const std::string& inPosition)
{
	if (inPosition.empty())
		return;
	std::vector<int32> winRect;
	// Commas, the form getWindowPosition writes, are tried first, then tabs: "10,20,300,400" gives
	// left 10, top 20, right 300, bottom 400. When both fail, the list is emptied and the window
	// stays put.
	if (!qvStringUtils::strToInt32Vector(inPosition, winRect, ',') &&
	    !qvStringUtils::strToInt32Vector(inPosition, winRect, '\t'))
		winRect.clear();
	qvAssert(winRect.size() == 4);
	// Only a whole rectangle is passed on.
	if (winRect.size() == 4 && itsSkin)
		itsSkin->setWindowPosition(winRect[0], winRect[1], winRect[2], winRect[3]);
}

std::string qvController::getWindowState()
{
	return qvStringUtils::un32ToStr(itsSkin ? itsSkin->getWindowState() : 0);
}

void qvController::setWindowState(const std::string& inState)
{
	if (inState.empty())
		return;
	un32 theState = 0;
	if (qvStringUtils::strToUn32(inState.c_str(), theState) && itsSkin)
		itsSkin->setWindowState(theState);
}

// ---- notifications

void qvController::sendNotification(unsigned inID, void* inData)
{
	qvAssert(sTopController);
	if (sTopController)
		sTopController->dispatchNotification(inID, inData);
}

// Keeps one controller's exception from ending the walk for the others. With inDispatch true the
// call goes down a whole subtree, with false to the controller's own handler.
void qvController::guardedCall(qvController* inController, unsigned inID, void* inData, bool inDispatch)
{
	try
	{
		if (inDispatch)
			inController->dispatchNotification(inID, inData);
		else
			inController->receiveNotification(inID, inData);
	}
	catch (const std::exception& theException)
	{
		qvExceptionHandler::displayException(theException);
	}
	catch (...)
	{
		qvExceptionHandler::displayException(
		    qvException(qvStandardTexts::makeInternalErrorAt(baseName(__FILE__), __LINE__)));
	}
}

void qvController::dispatchNotification(unsigned inID, void* inData)
{
	// Children come before their owner: with A (owning A1) and B under the root, the order is A1,
	// A, B, root. The iterator moves on first, since a handler may take its controller out of the
	// list.
	for (auto theIt = itsOwnedControllers.begin(); theIt != itsOwnedControllers.end();)
	{
		qvController* const theController = *theIt;
		++theIt;
		guardedCall(theController, inID, inData, true);
	}
	guardedCall(this, inID, inData, false);
}

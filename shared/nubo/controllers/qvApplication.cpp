/*
 * Delivers notifications on the main thread, whichever thread sends them. A call from another
 * thread is queued under the mutex, and a later doIdle passes it to the controller tree before the
 * event watcher runs. The queue keeps the raw data pointer, so what it points to must live until
 * then.
 */
#include "controllers/qvApplication.h"

#include <algorithm>
#include <vector>

#include "debug/qvInfoLog.h"
#include "threads/qvStMutex.h"
#include "threads/qvThread.h"

qvApplication::qvApplication(qvControllerSkin* inSkin)
    : qvController(inSkin), itsQueueMutex(qvGetFileLine(__FILE__, __LINE__).c_str())
{
}

qvApplication* qvApplication::qvApp()
{
	qvApplication* const theApp = dynamic_cast<qvApplication*>(qvController::getTopController());
	qvAssert(theApp);
	return theApp;
}

void qvApplication::addEventListener(qvEventListener* inListener, qvEvent* inEvent)
{
	itsEventWatcher.addEventListener(inListener, inEvent);
}

void qvApplication::removeEventListener(qvEventListener* inListener, qvEvent* inEvent)
{
	itsEventWatcher.removeEventListener(inListener, inEvent);
}

void qvApplication::dispatchNotification(unsigned inID, void* inData)
{
	if (qvThread::getCurrentThread()->isMainThread())
	{
		qvController::dispatchNotification(inID, inData);
		return;
	}
	qvStMutex theLock(itsQueueMutex);
	itsNotificationQueue.push_back(queuedNotification{inID, inData});
}

unsigned qvApplication::countQueuedNotifications()
{
	qvStMutex theLock(itsQueueMutex);
	return static_cast<unsigned>(itsNotificationQueue.size());
}

void qvApplication::doIdle()
{
	qvAssert(qvThread::getCurrentThread()->isMainThread());
	// The IDs held back in this step, asked once each; a notification of such an ID stays queued
	// in its order.
	std::vector<unsigned> theHeld;
	// Index of the first entry not yet looked at; those before it are held. With A, B, A queued
	// and A held, it goes to 1, B is erased at index 1 and delivered, then the second A makes it 2
	// and the loop ends.
	size_t theKept = 0;
	for (;;)
	{
		queuedNotification theNotification;
		{
			qvStMutex theLock(itsQueueMutex);
			if (itsNotificationQueue.size() <= theKept)
				break;
			theNotification = itsNotificationQueue[theKept];
		}
		bool theHold = std::find(theHeld.begin(), theHeld.end(), theNotification.itsID) != theHeld.end();
		if (!theHold && isHeldBack(theNotification.itsID))
		{
			theHeld.push_back(theNotification.itsID);
			theHold = true;
		}
		if (theHold)
		{
			++theKept;
			continue;
		}
		{
			qvStMutex theLock(itsQueueMutex);
			// Other threads only append, so this index still names the copied entry.
			itsNotificationQueue.erase(itsNotificationQueue.begin() + static_cast<std::ptrdiff_t>(theKept));
		}
		dispatchNotification(theNotification.itsID, theNotification.itsData);
	}
	itsEventWatcher.doIdle();
}

#include "controllers/qvApplication.h"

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
	for (;;)
	{
		queuedNotification theNotification;
		{
			qvStMutex theLock(itsQueueMutex);
			if (itsNotificationQueue.empty())
				break;
			theNotification = itsNotificationQueue.front();
			itsNotificationQueue.pop_front();
		}
		dispatchNotification(theNotification.itsID, theNotification.itsData);
	}
	itsEventWatcher.doIdle();
}

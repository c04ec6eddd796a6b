// The application controller's library part: the root of the controller tree, the queue of
// notifications sent from other threads and the event watcher, both run by the idle step.
#pragma once

#include <deque>

#include "controllers/qvController.h"
#include "controllers/qvEventWatcher.h"
#include "threads/qvMemMutex.h"

class qvApplication : public qvController
{
public:
	explicit qvApplication(qvControllerSkin* inSkin);

	void addEventListener(qvEventListener* inListener, qvEvent* inEvent);
	void removeEventListener(qvEventListener* inListener, qvEvent* inEvent);

	// On the main thread the walk of the controller tree at once; on any other thread the
	// notification is queued for the next idle step.
	void dispatchNotification(unsigned inID, void* inData) override;
	void doFinalSetup() override {}
	// Main thread: delivers the queued notifications, then runs the event watcher. A notification
	// that isHeldBack keeps its place in the queue for a later idle step; those behind it of
	// another ID go on.
	virtual void doIdle();

	// The top controller as the application (null, with a debug assertion, when there is none).
	static qvApplication* qvApp();

	qvEventWatcher& getEventWatcher() { return itsEventWatcher; }
	unsigned countQueuedNotifications();

protected:
	// Whether a queued notification waits for a later idle step; none does here.
	virtual bool isHeldBack(unsigned inID) { return false; }

private:
	struct queuedNotification
	{
		un32 itsID;
		void* itsData;
	};

	qvEventWatcher itsEventWatcher;
	std::deque<queuedNotification> itsNotificationQueue;
	qvMemMutex itsQueueMutex;
};

// A worker thread that belongs to a controller: a title, a progress counter, flags that say whether
// it blocks its controller and whether it may be stopped, and a pipe to the main thread. Once its
// done event has been seen and its pipe drained on the main thread, it is detached from its
// controller, joins its thread (which raised the done event before it left the object) and
// deletes itself.
#pragma once

#include <string>
#include <vector>

#include "controllers/qvEventWatcher.h"
#include "controllers/qvPipedThread.h"
#include "threads/qvProgress.h"

class qvController;
class qvMessage;

class qvProgressThread : public qvPipedThread, public qvEventListener
{
public:
	enum threadFlags : un32
	{
		flag_blocking = 0x01,
		flag_windowThread = 0x02,
		flag_neverStopOnClose = 0x04,
		flag_stoppable = 0x08,
		flag_hasBeenCancelled = 0x10,
		flag_isDone = 0x20
	};

	// Watches a thread from the main thread across its deletion: once the thread is gone the watch
	// knows it, and keeps its success flag.
	class waiter
	{
	public:
		explicit waiter(qvProgressThread* inThread);
		~waiter();
		waiter(const waiter&) = delete;
		waiter& operator=(const waiter&) = delete;

		bool isGone() const { return itsThread == nullptr; }
		qvProgressThread* getThread() const { return itsThread; }
		bool wasSuccessful() const;

	private:
		friend class qvProgressThread;
		qvProgressThread* itsThread;
		bool itsSuccess = false;
	};

	qvProgressThread();
	// Leaves the event watcher when it was set up.
	~qvProgressThread() override;

	// Binds the thread to its controller before it is started: the title is built, the flags
	// stored, the thread listens to its pipe and done events and is attached to the controller.
	void setup(qvController* inController, const qvMessage& inTitle, un32 inFlags);
	// Takes a thread that was set up but never ran off its controller and the event watcher, as
	// the finish step does, without deleting it.
	void detach();

	bool canBeStopped() const;
	// Nothing when already cancelled or done; otherwise asks the thread to stop and marks it cancelled.
	void stop(threadStopReason inReason, bool inWait = false) override;
	bool wasStopped() const;

	void setProgressValues(un32 inMin, un32 inMax, un32 inCurrent);
	void moveProgress(int inSteps);
	void completeProgress();

	// Main thread, from the application's event watcher.
	void eventWasRaised(qvEvent* inEvent) override;

	un32 getFlags() const { return itsFlags; }
	qvController* getController() const { return itsController; }
	const std::string& getTitle() const { return itsTitle; }
	bool getSuccess() const { return itsSuccess; }
	qvProgress& getProgress() { return itsProgress; }

protected:
	// Set by the thread's own code when its work succeeded.
	void setSuccess(bool inSuccess) { itsSuccess = inSuccess; }

	bool itsSuccess = false;
	qvController* itsController = nullptr;
	un32 itsFlags = 0;
	std::string itsTitle;
	qvProgress itsProgress{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
	bool itsDoneSeen = false;

private:
	// Passes every waiting item of the controller's side on; the finished message is dropped and
	// owned payloads the controller did not take are freed.
	void drainPipe();
	void finish();
	void stopListening();

	bool itsListening = false;
	std::vector<waiter*> itsWaiters;
};

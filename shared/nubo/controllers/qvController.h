// The controller of a window, a dialog or the application: its data and logic, with the state
// machine that winds it down, the tree of controllers under the top controller and the walk that
// delivers notifications. Its user-interface side is the skin that created it. Main thread only.
#pragma once

#include <list>
#include <string>
#include <typeinfo>

#include "controllers/qvPipe.h"
#include "threads/qvThread.h"

class qvControllerSkin;
class qvEvent;
class qvProgressThread;

class qvController
{
public:
	enum controllerState : un32
	{
		state_starting = 1,
		state_running = 2,
		state_blocked = 3,
		state_closing = 4,
		state_cleaningUp = 5,
		state_closed = 6
	};

	// Only stores the skin; nothing happens until setOwner.
	explicit qvController(qvControllerSkin* inSkin);
	qvController(const qvController&) = delete;
	qvController& operator=(const qvController&) = delete;
	// Leaves the owner's list; deletes neither threads nor owned controllers.
	virtual ~qvController();

	virtual bool wantsToClose(bool inForce, unsigned inSaveOption);
	virtual void attemptClose(bool inForce);
	virtual void abortClose();
	virtual std::string getWindowPosition();
	virtual void setWindowPosition(const std::string& inPosition);
	virtual std::string getWindowState();
	virtual void setWindowState(const std::string& inState);
	virtual void ownedControllerWasAdded(qvController* inController, bool inFirst) {}
	virtual void ownedControllerIsClosing(qvController* inController, bool inLast) {}
	virtual void threadWasAdded(qvProgressThread* inThread) {}
	virtual void threadIsDone(qvProgressThread* inThread) {}
	virtual void newDataInPipe(qvProgressThread* inThread, const qvPipe::pipeData& inData) {}
	virtual void doFinalSetup() {}
	virtual void doUnblock();
	virtual void doBlock();
	virtual void doPreCleanup() {}
	virtual void doCleanup() {}
	virtual void doDelete();
	virtual void dispatchNotification(unsigned inID, void* inData);
	virtual void receiveNotification(unsigned inID, void* inData) {}

	// Links the controller under the owner, or with null makes it the top controller, and lets it run.
	void setOwner(qvController* inOwner);
	qvController* getOwner() const { return itsOwner; }
	controllerState getState() const { return itsState; }
	qvControllerSkin* getSkin() const { return itsSkin; }
	static qvController* getTopController();

	unsigned countOwnedControllers() const { return static_cast<unsigned>(itsOwnedControllers.size()); }
	unsigned countThreads() const { return static_cast<unsigned>(itsThreads.size()); }
	unsigned countBlockingThreads() const;
	// The attached threads that have not yet stopped (raised their done event and unregistered).
	unsigned countUnfinishedThreads() const;
	void addOwnedController(qvController* inController);
	void removeOwnedController(qvController* inController);
	void addThread(qvProgressThread* inThread);
	void removeThread(qvProgressThread* inThread);
	bool ownsThread(const qvProgressThread* inThread) const;
	// The n-th owned controller whose dynamic type is exactly inType (any with null), or null.
	qvController* getNthSubcontroller(unsigned inIndex, const std::type_info* inType) const;

	// Waits, running the idle step, until the thread has finished; false when inEvent is given and
	// raised, else the thread's success flag.
	bool waitOnThread(qvProgressThread* inThread, qvEvent* inEvent);
	void closeAllOwnedControllers(bool inForce);
	void stopAllThreads(qvThread::threadStopReason inReason);

	// Delivers the notification to the whole tree; may be called from any thread once the top
	// controller is an application controller.
	static void sendNotification(unsigned inID, void* inData);

protected:
	// Moves the state on when nothing (or no blocking thread) is left; true when it changed it.
	// The controller may have been deleted when it returns true.
	bool checkStateTransition();
	void gotoState(controllerState inState);
	// Runs one call of the notification walk, showing what it throws.
	static void guardedCall(qvController* inController, unsigned inID, void* inData, bool inDispatch);

private:
	bool hasBlockingThread() const { return countBlockingThreads() != 0; }

	controllerState itsState = state_starting;
	qvController* itsOwner = nullptr;
	std::list<qvController*> itsOwnedControllers;
	std::list<qvProgressThread*> itsThreads;
	qvControllerSkin* itsSkin;

	static qvController* sTopController;
};

// The thread class: a POSIX thread with a start handshake, an abort and a done event, a control
// pipe on which every wait of the thread sleeps, a parent/child tree, and the registry from thread
// id to thread object.
//
// Lifetime rule: a started thread may touch its object until its POSIX thread has ended. The
// stopped state and the done event say that the body (preRun, run, postRun) is over, not that the
// object is free: the thread goes on through its last state change (the registry, the start
// handshake) after raising the done event. So a thread object whose thread was started is joined
// before any destructor of it runs its body, in whatever state it is:
// - whoever deletes a thread object calls stopAndWait (or join) first, also when the state is
//   stopped already (stopAndWait joins a stopped thread that has not been joined);
// - every subclass destructor begins with stopAndWait, so that its members outlive the thread
//   even when the owner forgot (a subclass of a subclass needs its owner's join: its own
//   destructor body runs before the base's);
// - the base destructor joins a stopped thread that nobody joined, as the last safeguard.
// Exceptions: a thread object deleted on its own thread is not joined (a thread cannot join
// itself), and a running thread destroyed without a stop is detached (a failed check); in both
// cases its memory must not be touched by the thread afterwards, which only the caller can ensure.
#pragma once

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "messages/qvErrorMessage.h"
#include "qvTypes.h"
#include "threads/qvEvent.h"
#include "threads/qvMemMutex.h"

class qvMainThread;
class qvSignalThread;

class qvThread
{
public:
	enum State : un32
	{
		starting = 0,
		running = 1,
		suspended = 2,
		stopped = 3
	};

	// Stored with every stop request; the thread machinery does not interpret it.
	enum StopReason : un32
	{
		stopReason_none = 0,
		stopReason_requested = 1,
		stopReason_controllerClosing = 3
	};
	// The name the client's code uses for the stop reason.
	typedef StopReason threadStopReason;

	// Condition bits of a select request; kSelectFailed is used in results only.
	static constexpr un16 kSelectFailed = 1;
	static constexpr un16 kSelectRead = 2;
	static constexpr un16 kSelectWrite = 4;
	static constexpr un16 kSelectExcept = 8;

	// One descriptor of a select request.
	struct selectInfo
	{
		selectInfo() = default;
		selectInfo(int inDescriptor, un16 inWanted) : itsDescriptor(inDescriptor), itsWanted(inWanted) {}

		int itsDescriptor = -1;
		un16 itsWanted = 0;
		un16 itsFound = 0;
	};

	typedef void (*signalHandler)(int inSignal);

	// The calling thread's object becomes the parent.
	qvThread();
	// The parent may be null.
	explicit qvThread(qvThread* inParent);
	qvThread(const qvThread&) = delete;
	qvThread& operator=(const qvThread&) = delete;
	virtual ~qvThread();

	// Life cycle.
	// Runs the thread; returns when it is running (or already done). Throws qvException 260
	// when the thread cannot be created; returns without starting when initialize refuses.
	void start();
	// Asks a running thread to stop (raises its abort event); with inWait also joins it, without
	// cancelling (the client's form).
	virtual void stop(StopReason inReason, bool inWait = false);
	// Stops a running thread and joins it; a stopped thread that has not been joined is joined
	// too. After it returns (from any thread but the thread itself) the object may be deleted.
	virtual void stopAndWait(StopReason inReason);
	// Waits for the thread to end; with inCancelIfNeeded a thread still running is cancelled.
	virtual void join(bool inCancelIfNeeded = false);
	virtual const qvSingleEvent* getAbortEvent() const { return &itsAbortEvent; }
	virtual qvSingleEvent* getAbortEvent() { return &itsAbortEvent; }
	virtual const qvSingleEvent* getDoneEvent() const { return &itsDoneEvent; }
	virtual qvSingleEvent* getDoneEvent() { return &itsDoneEvent; }
	virtual bool needsToStop() const { return getAbortEvent()->isRaised(); }
	// Called on the starting thread before the thread is created; false refuses the start.
	virtual bool initialize() { return true; }
	virtual void preRun() {}
	virtual void run() = 0;
	virtual void postRun() {}
	// Records the exception that left the body as the thread's error message.
	virtual void handleException(const std::exception& inException);

	// Stops the thread, cancelling it when it does not end by itself.
	void terminate();
	// Cooperative: a suspended thread halts at its next sleep until it is resumed.
	void suspend();
	void resume();

	const std::string& getName() const { return itsName; }
	void setName(const std::string& inName) { itsName = inName; }
	std::thread::id getThreadID() const { return itsThreadID.load(std::memory_order_acquire); }
	State getState() const { return itsState.load(std::memory_order_acquire); }
	State getThreadState() const { return getState(); }
	StopReason getStopReason() const { return itsStopReason.load(); }
	qvThread* getParentThread() const { return itsParentThread; }
	// The error recorded when an exception left the body (code 0 when none); read it after the
	// thread has ended.
	const qvErrorMessage& getErrorMessage() const { return itsErrorMessage; }
	bool isMainThread() const;
	// Milliseconds since the body began (since construction before that).
	un32 msecSinceStart() const;

	// The API version: 1, or the parent's when registered as its child.
	un16 getApiVersion() const { return itsApiVersion.load(); }
	void setApiVersion(un16 inVersion) { itsApiVersion.store(inVersion); }
	static un16 getCurrentApiVersion();

	// Tree of thread objects (children are not owned unless deleteChildren is called).
	void registerChild(qvThread* inChild);
	void unRegisterChild(qvThread* inChild);
	void stopChildren(StopReason inReason);
	void joinChildren();
	void deleteChildren();
	std::vector<qvThread*> getChildren() const;

	void CoInitialize() {}
	static void giveTimeToOtherThreads() {}

	// Converts any standard exception into an error message.
	static qvErrorMessage exceptionToErrorMessage(const std::exception& inException);

	// Waiting. sleep acts on the calling thread's object: true when the time ran out, false when
	// the event fired (or, without an event, when a notification ended the sleep early). With
	// inCompareCount the sleep also ends at once when the event's raise count differs from
	// inRaiseCount, so that a pulse before the sleep is not missed.
	static bool sleep(un32 inMilliseconds, qvEvent* inEvent = nullptr, un32 inRaiseCount = 0,
	                  bool inCompareCount = false);
	// Waits until a descriptor meets one of its wanted conditions or the time runs out (0xFFFFFFFF:
	// no limit). Returns the union of the conditions found, 0 on time-out, kSelectFailed on failure.
	// The control pipe is not added: put getControlPipeReadFD() into the list to be woken by events.
	static un16 select(std::vector<selectInfo>& ioInfo, un32 inMilliseconds);
	static un16 select(int inDescriptor, un16 inWanted, un32 inMilliseconds);
	// Building blocks of sleep, for waits on a descriptor and an event together.
	qvEvent* beginBlocking(qvEvent* inEvent);
	qvEvent* endBlocking(qvEvent* inEvent);
	void clearControlPipe();
	// Called by a raising thread: records the event and wakes this thread. False when the wake-up
	// byte could not be written (a full pipe already holds a wake-up and counts as success).
	bool notifyEventRaised(qvEvent* inEvent);
	int getControlPipeReadFD() const { return itsControlPipe[0]; }

	// Registry of running thread objects by id.
	static void registerThread(std::thread::id inID, qvThread* inThread);
	static void unRegisterThread(std::thread::id inID, qvThread* inThread);
	static qvThread* FindThread(std::thread::id inID);
	static qvThread* FindThread(const std::string& inName);
	static size_t runningThreadsCount();
	// Bodies begun so far in the process.
	static un32 startedThreadsCount() { return itsTotalThreadsCreated.load(); }

	// Identity of the calling thread.
	static qvThread* getCurrentThread();
	static qvMainThread* getMainThread();
	static std::thread::id getCurrentThreadID() { return std::this_thread::get_id(); }
	// The calling thread's number as the client's code knows thread ids (the kernel's thread id).
	static un32 getCurrentThreadNumber();
	static void registerMainThread(qvThread* inThread);
	static void registerThread(qvThread* inThread);
	static void markServiceThread();

	// Decimal text of an id, or "thread::id of a non-executing thread" for the empty id.
	static std::string to_string(std::thread::id inID);

	// Guards the registry and every state change of a thread.
	static qvMemMutex& criticalSection();

	// Once per process, from main's thread: starts the signal thread and registers the main
	// thread with its signal handlers. Throws qvException 260 when the signal thread cannot start.
	static void Init();
	// Registers a handler with the signal thread (SIG_IGN ignores, null removes); false when
	// Init has not run.
	static bool setSignalHandler(int inSignal, signalHandler inHandler);
	static qvSignalThread* getSignalThread() { return itsSignalThread.load(); }

	static std::atomic<un32> itsTotalThreadCount;
	static std::atomic<un32> itsTotalThreadsCreated;
	static std::atomic<un32> itsTotalThreadsDeleted;

protected:
	void setState(State inState) { itsState.store(inState, std::memory_order_release); }
	// Stores the state under the critical section; entering stopped raises the done event and
	// removes the registry entry.
	void setThreadState(State inState);
	// The text of an id in this thread's log lines.
	static std::string idText(std::thread::id inID, un32 inNumber);

	qvThread* itsParentThread = nullptr;
	std::atomic<std::thread::id> itsThreadID{};
	std::atomic<std::thread::id> itsJoinThreadID{};
	std::string itsName;
	std::atomic<State> itsState{starting};
	std::atomic<StopReason> itsStopReason{stopReason_none};
	std::atomic<std::chrono::steady_clock::rep> itsStartTime{0};
	pthread_t itsThreadHandle{};
	std::atomic<bool> itsHasHandle{false};
	std::atomic<un32> itsThreadNumber{0};
	qvErrorMessage itsErrorMessage;
	std::atomic<qvEvent*> itsRaisedEvent{nullptr};
	bool itsCoInitialized = false;
	mutable qvMemMutex itsChildrenMutex{qvGetFileLine(__FILE__, __LINE__).c_str()};
	qvMemMutex itsJoinMutex{nullptr};
	qvMemMutex itsStartMutex{nullptr};
	std::condition_variable_any itsStartCondition;
	int itsControlPipe[2] = {-1, -1};
	qvSingleEvent itsAbortEvent;
	qvSingleEvent itsDoneEvent;
	std::vector<qvThread*> itsChildren;
	std::atomic<un16> itsApiVersion{1};

	static std::atomic<qvSignalThread*> itsSignalThread;

private:
	friend class qvMainThread;
	struct ConstructMainThread
	{
	};
	// The main thread's own construction: no parent, no registration.
	explicit qvThread(ConstructMainThread);

	void createControlPipe();
	void closeHandles();
	void executeRunMethod();
	void waitWhileSuspended();
	static void* theStaticThread(void* inThread);

	static std::map<std::thread::id, qvThread*>& threadMap();
	static thread_local qvThread* thisThread;
};

// The object that stands for the thread running main; never started, only registered.
class qvMainThread : public qvThread
{
public:
	qvMainThread();
	~qvMainThread() override;

	// Registers the calling thread as the main thread and sets up its signal handlers (once).
	void initializeMainThread();
	bool isInitialized() const { return itsInitialized.load(); }
	// Records the calling thread as the main thread again (Init from another thread).
	void reRegister();
	// Registers the main thread's signal handlers with the signal thread once it exists.
	void setUpSignals();
	pthread_t getHandle() const { return itsThreadHandle; }

protected:
	void run() override;

private:
	std::atomic<bool> itsInitialized{false};
	std::atomic<bool> itsSignalsSet{false};
};

// The thread class: identity and registry. The life cycle, events and waiting are
// added to this class by the thread implementation (qvThread.cpp and its neighbours).
#pragma once

#include <atomic>
#include <map>
#include <string>
#include <thread>

#include "qvTypes.h"
#include "threads/qvMemMutex.h"

class qvMainThread;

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

	qvThread();
	qvThread(const qvThread&) = delete;
	qvThread& operator=(const qvThread&) = delete;
	virtual ~qvThread();

	const std::string& getName() const { return itsName; }
	void setName(const std::string& inName) { itsName = inName; }
	std::thread::id getThreadID() const { return itsThreadID.load(std::memory_order_acquire); }
	State getState() const { return itsState.load(std::memory_order_acquire); }

	// Registry of running thread objects by id.
	static void registerThread(std::thread::id inID, qvThread* inThread);
	static void unRegisterThread(std::thread::id inID, qvThread* inThread);
	static qvThread* FindThread(std::thread::id inID);
	static qvThread* FindThread(const std::string& inName);
	static size_t runningThreadsCount();

	// Identity of the calling thread.
	static qvThread* getCurrentThread();
	static qvMainThread* getMainThread();
	static std::thread::id getCurrentThreadID() { return std::this_thread::get_id(); }
	static void registerMainThread(qvThread* inThread);
	static void registerThread(qvThread* inThread);
	static void markServiceThread();

	// Decimal text of an id, or "thread::id of a non-executing thread" for the empty id.
	static std::string to_string(std::thread::id inID);

	// Guards the registry and every state change of a thread.
	static qvMemMutex& criticalSection();

	static std::atomic<un32> itsTotalThreadCount;
	static std::atomic<un32> itsTotalThreadsCreated;
	static std::atomic<un32> itsTotalThreadsDeleted;

protected:
	void setState(State inState) { itsState.store(inState, std::memory_order_release); }

	std::atomic<std::thread::id> itsThreadID{};
	std::string itsName;
	std::atomic<State> itsState{starting};

private:
	static std::map<std::thread::id, qvThread*>& threadMap();
	static thread_local qvThread* thisThread;
};

// The object that stands for the thread running main; never started, only registered.
class qvMainThread : public qvThread
{
public:
	qvMainThread();
};

// A recursive lock made of a non-recursive POSIX mutex, an owner and a nesting count.
#pragma once

#include <pthread.h>

#include <atomic>
#include <thread>

#include "qvTypes.h"
#include "threads/qvMutex.h"

class qvSimpleMemMutex : public qvMutex
{
public:
	explicit qvSimpleMemMutex(const char* inName);
	~qvSimpleMemMutex() override;

	bool lock() override;
	void unlock() override;
	bool isLocked() const override { return getOwner() != std::thread::id{}; }

	// The owning thread; read by other threads for the deadlock walk, hence atomic.
	std::thread::id getOwner() const { return itsLockingThreadID.load(std::memory_order_acquire); }
	un32 lockCount() const { return numLocks; }

protected:
	virtual bool doLock(std::thread::id inThreadID);
	virtual void doUnlock(std::thread::id inThreadID);

	std::atomic<std::thread::id> itsLockingThreadID{};
	pthread_mutex_t itsMutex;
	un32 numLocks = 0;
};

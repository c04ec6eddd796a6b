/*
 * Lets the owning thread lock again by counting instead of touching the POSIX mutex, which would
 * block it forever. The count is not atomic: it is changed only by the thread that holds the
 * mutex, and lock and unlock find out who that is by comparing the atomic owner with the caller.
 */
#include "threads/qvSimpleMemMutex.h"

#include <system_error>

#include "debug/qvInfoLog.h"
#include "threads/qvThread.h"

qvSimpleMemMutex::qvSimpleMemMutex(const char* inName) : qvMutex(inName)
{
	pthread_mutex_init(&itsMutex, nullptr);
}

qvSimpleMemMutex::~qvSimpleMemMutex()
{
	qvAssert(!numLocks);
	pthread_mutex_destroy(&itsMutex);
}

bool qvSimpleMemMutex::lock()
{
	const std::thread::id theID = qvThread::getCurrentThreadID();
	qvAssert(theID != std::thread::id{});
	if (theID == itsLockingThreadID.load(std::memory_order_acquire))
	{
		++numLocks;
		return true;
	}
	if (!doLock(theID))
		return false;
	qvAssert(itsLockingThreadID.load(std::memory_order_relaxed) == std::thread::id{});
	itsLockingThreadID.store(theID, std::memory_order_release);
	numLocks = 1;
	return true;
}

void qvSimpleMemMutex::unlock()
{
	const std::thread::id theID = qvThread::getCurrentThreadID();
	if (theID != itsLockingThreadID.load(std::memory_order_acquire))
	{
		qvAssert(false);
		return;
	}
	qvAssert(numLocks > 0);
	if (numLocks > 0 && --numLocks == 0)
	{
		// The owner is cleared while the mutex is still held. Done afterwards, it could wipe out
		// the ID that the next owner has just stored.
		itsLockingThreadID.store(std::thread::id{}, std::memory_order_release);
		doUnlock(theID);
	}
}

bool qvSimpleMemMutex::doLock(std::thread::id)
{
	const int theError = pthread_mutex_lock(&itsMutex);
	if (theError != 0)
		throw std::system_error(theError, std::system_category());
	return true;
}

void qvSimpleMemMutex::doUnlock(std::thread::id)
{
	pthread_mutex_unlock(&itsMutex);
}

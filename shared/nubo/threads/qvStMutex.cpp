/*
 * Keeps a held flag in step with the mutex, so repeated lock or unlock calls on one holder have no
 * effect.
 */
#include "threads/qvStMutex.h"

#include "debug/qvInfoLog.h"

qvStMutex::qvStMutex(qvMutex* inMutex) : itsMutex(inMutex)
{
	qvAssert(itsMutex);
	if (itsMutex)
		itsLocked = itsMutex->lock();
}

qvStMutex::~qvStMutex()
{
	unlock();
}

void qvStMutex::lock()
{
	if (itsMutex && !itsLocked)
		itsLocked = itsMutex->lock();
}

void qvStMutex::unlock()
{
	if (itsMutex && itsLocked)
	{
		itsLocked = false;
		itsMutex->unlock();
	}
}

// Scoped holder of a qvMutex: locks on construction, unlocks on destruction if still held.
#pragma once

#include "threads/qvMutex.h"

class qvStMutex
{
public:
	explicit qvStMutex(qvMutex* inMutex);
	explicit qvStMutex(qvMutex& inMutex) : qvStMutex(&inMutex) {}
	qvStMutex(const qvStMutex&) = delete;
	qvStMutex& operator=(const qvStMutex&) = delete;
	virtual ~qvStMutex();

	void lock();
	void unlock();
	bool isHeld() const { return itsLocked; }

private:
	qvMutex* itsMutex;
	bool itsLocked = false;
};

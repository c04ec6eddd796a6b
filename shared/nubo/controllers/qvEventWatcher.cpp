/*
 * Polls the raise counts of events and calls a listener when the count differs from the one its
 * entry last handled. The busy and removed flags and the removal counter let a callback remove
 * entries, even its own, or start another doIdle while the outer walk is still running.
 */
#include "controllers/qvEventWatcher.h"

#include "debug/qvInfoLog.h"
#include "threads/qvEvent.h"

void qvEventWatcher::addEventListener(qvEventListener* inListener, qvEvent* inEvent)
{
	qvAssert(inListener);
	qvAssert(inEvent);
	if (!inListener || !inEvent)
		return;
	itsEntries.push_back(qvEventListenerInfo{inEvent, inEvent->getRaiseCount(), inListener, false, false});
}

void qvEventWatcher::removeEventListener(qvEventListener* inListener, qvEvent* inEvent)
{
	qvAssert(inEvent);
	for (auto theIt = itsEntries.begin(); theIt != itsEntries.end(); ++theIt)
	{
		if (theIt->removed || theIt->listener != inListener || theIt->event != inEvent)
			continue;
		++itsRemovals;
		if (theIt->busy)
			theIt->removed = true;
		else
			itsEntries.erase(theIt);
		return;
	}
	qvAssert(false);
}

unsigned qvEventWatcher::countListeners() const
{
	unsigned theCount = 0;
	for (const qvEventListenerInfo& theEntry : itsEntries)
		if (!theEntry.removed)
			++theCount;
	return theCount;
}

void qvEventWatcher::doIdle()
{
	auto theIt = itsEntries.begin();
	while (theIt != itsEntries.end())
	{
		// A busy entry means this walk was started from inside that entry's callback; skipping it
		// keeps the listener from being reentered.
		if (theIt->busy || theIt->removed)
		{
			++theIt;
			continue;
		}
		// The count is read before the callback and stored after it, so a raise during the
		// callback still shows as a difference: with 5 read and 6 reached meanwhile, 5 is stored
		// and the next visit reports 6.
		const un32 theCount = theIt->event->getRaiseCount();
		if (theCount == theIt->raiseCount)
		{
			++theIt;
			continue;
		}
		theIt->busy = true;
		const un32 theRemovals = itsRemovals;
		try
		{
			theIt->listener->eventWasRaised(theIt->event);
		}
		catch (...)
		{
			// The stored count is left alone, so an entry not removed is called again for the same
			// raise at the next step.
			theIt->busy = false;
			if (theIt->removed)
				itsEntries.erase(theIt);
			if (qvInfoLog::checksEnabled())
				qvInfoLog::assertionFailed(__FILE__, __LINE__,
				                           "####Throwing an exception out of here would probably wreck havoc");
			throw;
		}
		theIt->busy = false;
		if (theIt->removed)
		{
			// The entry's listener may be gone: the entry is dropped unread, and the walk starts again.
			itsEntries.erase(theIt);
			theIt = itsEntries.begin();
			continue;
		}
		theIt->raiseCount = theCount;
		if (theRemovals != itsRemovals)
		{
			theIt = itsEntries.begin();
			continue;
		}
		++theIt;
	}
}

// Watches events on behalf of listeners on the main thread: each idle step calls a listener once
// for every change of its event's raise count, however many raises happened since the last step.
#pragma once

#include <list>

#include "qvTypes.h"

class qvEvent;

class qvEventListener
{
public:
	virtual ~qvEventListener() = default;
	virtual void eventWasRaised(qvEvent* inEvent) = 0;
};

class qvEventWatcher
{
public:
	qvEventWatcher() = default;
	qvEventWatcher(const qvEventWatcher&) = delete;
	qvEventWatcher& operator=(const qvEventWatcher&) = delete;

	// Raises before this call are not reported.
	void addEventListener(qvEventListener* inListener, qvEvent* inEvent);
	// Removes the first entry of that listener and event; an entry whose callback is running is
	// only marked and goes when its callback has returned, so nothing touches it meanwhile.
	void removeEventListener(qvEventListener* inListener, qvEvent* inEvent);
	// Calls the listeners of the events raised since the last step; an exception of a listener
	// passes on.
	void doIdle();

	// Entries not removed (diagnostics and tests).
	unsigned countListeners() const;

private:
	struct qvEventListenerInfo
	{
		qvEvent* event;
		un32 raiseCount;
		qvEventListener* listener;
		bool busy;
		bool removed;
	};

	std::list<qvEventListenerInfo> itsEntries;
	// Counts removals, so that a walk learns that the list changed during a callback.
	un32 itsRemovals = 0;
};

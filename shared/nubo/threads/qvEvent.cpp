#include "threads/qvEvent.h"

#include <algorithm>

#include "debug/qvInfoLog.h"
#include "threads/qvStMutex.h"
#include "threads/qvThread.h"

qvEvent* qvSingleEvent::getRaisedEvent()
{
	return isRaised() ? this : nullptr;
}

qvSingleEvent::~qvSingleEvent()
{
	// Waits for a raise or pulse that is still finishing on another thread.
	qvStMutex theLock(itsMutex);
}

void qvSingleEvent::raise()
{
	change(true);
}

void qvSingleEvent::pulse()
{
	change(false);
}

void qvSingleEvent::change(bool inRaised)
{
	bool theAllWritten = true;
	{
		// Held from the change of the flag to the last wake-up: whoever sees the flag or is woken may
		// delete the event at once (its destructor waits for this lock), and a thread that has
		// unregistered is never woken afterwards.
		qvStMutex theLock(itsMutex);
		itsRaiseCount.fetch_add(1);
		itsRaised.exchange(inRaised);
		for (qvThread* theThread : itsListeners)
			if (theThread && !theThread->notifyEventRaised(this))
				theAllWritten = false;
	}
	// Reported outside the lock: the log must not be taken under an event's mutex.
	qvAssert(theAllWritten);
}

void qvSingleEvent::lower()
{
	itsRaised.exchange(false);
}

void qvSingleEvent::registerEventListener(qvThread* inThread)
{
	qvStMutex theLock(itsMutex);
	itsListeners.push_back(inThread);
}

void qvSingleEvent::unRegisterEventListener(qvThread* inThread)
{
	qvStMutex theLock(itsMutex);
	auto theIt = std::find(itsListeners.begin(), itsListeners.end(), inThread);
	if (theIt != itsListeners.end())
		itsListeners.erase(theIt);
}

size_t qvSingleEvent::listenerCount() const
{
	qvStMutex theLock(itsMutex);
	return itsListeners.size();
}

qvMultiEvent::qvMultiEvent(qvEvent* inEvent1, qvEvent* inEvent2, qvEvent* inEvent3, qvEvent* inEvent4)
{
	for (qvEvent* theEvent : {inEvent1, inEvent2, inEvent3, inEvent4})
		if (theEvent)
			itsEvents.push_back(theEvent);
}

void qvMultiEvent::addEvent(qvEvent* inEvent)
{
	if (!inEvent)
		return;
	qvAssert(!containsEvent(inEvent));
	itsEvents.push_back(inEvent);
}

void qvMultiEvent::removeEvent(qvEvent* inEvent)
{
	if (!inEvent)
		return;
	auto theIt = std::find(itsEvents.begin(), itsEvents.end(), inEvent);
	qvAssert(theIt != itsEvents.end());
	if (theIt != itsEvents.end())
		itsEvents.erase(theIt);
}

bool qvMultiEvent::containsEvent(const qvEvent* inEvent) const
{
	return std::find(itsEvents.begin(), itsEvents.end(), inEvent) != itsEvents.end();
}

bool qvMultiEvent::isRaised() const
{
	for (const qvEvent* theEvent : itsEvents)
		if (theEvent->isRaised())
			return true;
	return false;
}

qvEvent* qvMultiEvent::getRaisedEvent()
{
	for (qvEvent* theEvent : itsEvents)
		if (qvEvent* theRaised = theEvent->getRaisedEvent())
			return theRaised;
	return nullptr;
}

void qvMultiEvent::raise()
{
	for (qvEvent* theEvent : itsEvents)
		theEvent->raise();
}

void qvMultiEvent::lower()
{
	for (qvEvent* theEvent : itsEvents)
		theEvent->lower();
}

void qvMultiEvent::pulse()
{
	for (qvEvent* theEvent : itsEvents)
		theEvent->pulse();
}

un32 qvMultiEvent::count() const
{
	un32 theCount = 0;
	for (const qvEvent* theEvent : itsEvents)
		theCount += theEvent->count();
	return theCount;
}

un32 qvMultiEvent::getRaiseCount() const
{
	un32 theCount = 0;
	for (const qvEvent* theEvent : itsEvents)
		theCount += theEvent->getRaiseCount();
	return theCount;
}

void qvMultiEvent::registerEventListener(qvThread* inThread)
{
	for (qvEvent* theEvent : itsEvents)
		theEvent->registerEventListener(inThread);
}

void qvMultiEvent::unRegisterEventListener(qvThread* inThread)
{
	for (qvEvent* theEvent : itsEvents)
		theEvent->unRegisterEventListener(inThread);
}

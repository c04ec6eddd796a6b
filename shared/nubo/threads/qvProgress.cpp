/*
 * Holds the minimum, maximum and current value in separate atomics and raises a changed event for
 * whoever watches them. New limits raise the event at once, while changes of the current value
 * pass through changeCurrent, which drops those too small to show. The watcher answers the event
 * with readValues.
 */
#include "threads/qvProgress.h"

qvProgress::qvProgress(un32 inMin, un32 inMax, un32 inCurrent) : itsMin(inMin), itsMax(inMax), itsCurrent(inCurrent)
{
}

void qvProgress::setMinValue(un32 inValue)
{
	itsMin.store(inValue, std::memory_order_relaxed);
	itsChangedEvent.raise();
}

void qvProgress::setMaxValue(un32 inValue)
{
	itsMax.store(inValue, std::memory_order_relaxed);
	itsChangedEvent.raise();
}

void qvProgress::setValues(un32 inMin, un32 inMax, un32 inCurrent)
{
	itsMin.store(inMin, std::memory_order_relaxed);
	itsMax.store(inMax, std::memory_order_relaxed);
	itsCurrent.store(inCurrent, std::memory_order_relaxed);
	itsChangedEvent.raise();
}

void qvProgress::setCurValue(un32 inValue)
{
	const un32 theOld = itsCurrent.exchange(inValue, std::memory_order_relaxed);
	changeCurrent(theOld, inValue);
}

void qvProgress::incCurValue(un32 inIncrement)
{
	const un32 theOld = itsCurrent.fetch_add(inIncrement, std::memory_order_relaxed);
	changeCurrent(theOld, theOld + inIncrement);
}

void qvProgress::changeCurrent(un32 inOld, un32 inNew)
{
	const un32 theMax = itsMax.load(std::memory_order_relaxed);
	bool theWorthIt;
	// Small maxima are taken first, which keeps theMax - 10 from wrapping and the division from
	// meeting zero. With a maximum of 200, going from 100 to 101 stays at 50 percent and raises
	// nothing, while going on to 102 gives 51 and raises.
	if (theMax < 10)
		theWorthIt = true;
	else if (inNew > theMax - 10)
		theWorthIt = true;
	else
		theWorthIt = (inNew * 100u) / theMax != (inOld * 100u) / theMax;
	if (theWorthIt)
		itsChangedEvent.raise();
}

void qvProgress::bump()
{
	itsChangedEvent.raise();
}

void qvProgress::readValues(un32& outMin, un32& outMax, un32& outCurrent)
{
	outMin = itsMin.load(std::memory_order_relaxed);
	outMax = itsMax.load(std::memory_order_relaxed);
	outCurrent = itsCurrent.load(std::memory_order_relaxed);
	if (itsChangedEvent.isRaised())
		itsChangedEvent.lower();
}

// A progress counter: one thread advances it, another watches its changed event. It takes no
// lock: a reader may see values of different updates, and the event tells it to read again.
#pragma once

#include <atomic>

#include "threads/qvEvent.h"

class qvProgress
{
public:
	qvProgress(un32 inMin = 0, un32 inMax = 0, un32 inCurrent = 0);
	virtual ~qvProgress() = default;

	void setMinValue(un32 inValue);
	void setMaxValue(un32 inValue);
	void setValues(un32 inMin, un32 inMax, un32 inCurrent);
	// Raise the changed event only when the change is worth showing: at most once per whole
	// percent, and at every step near the end.
	void setCurValue(un32 inValue);
	void incCurValue(un32 inIncrement);
	// Announces a change without changing anything.
	void bump();
	// Copies the three values and lowers the changed event.
	void readValues(un32& outMin, un32& outMax, un32& outCurrent);

	un32 getMinValue() const { return itsMin.load(std::memory_order_relaxed); }
	un32 getMaxValue() const { return itsMax.load(std::memory_order_relaxed); }
	un32 getCurValue() const { return itsCurrent.load(std::memory_order_relaxed); }
	qvSingleEvent* getChangedEvent() { return &itsChangedEvent; }

private:
	void changeCurrent(un32 inOld, un32 inNew);

	qvSingleEvent itsChangedEvent;
	std::atomic<un32> itsMin;
	std::atomic<un32> itsMax;
	std::atomic<un32> itsCurrent;
};

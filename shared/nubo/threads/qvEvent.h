// Events: the one means of telling a waiting thread that something happened. Raising or
// pulsing an event writes a byte into the control pipe of every registered listener thread.
#pragma once

#include <atomic>
#include <vector>

#include "qvTypes.h"
#include "threads/qvMemMutex.h"

class qvThread;

class qvEvent
{
public:
	qvEvent() = default;
	qvEvent(const qvEvent&) = delete;
	qvEvent& operator=(const qvEvent&) = delete;
	virtual ~qvEvent() = default;

	virtual bool isRaised() const = 0;
	// The single event that is raised, or null.
	virtual qvEvent* getRaisedEvent() = 0;
	virtual void raise() = 0;
	virtual void lower() = 0;
	// Wakes the listeners without leaving the event set.
	virtual void pulse() = 0;
	// How many single events this event stands for.
	virtual un32 count() const { return 1; }
	virtual un32 getRaiseCount() const = 0;
	virtual void registerEventListener(qvThread* inThread) = 0;
	virtual void unRegisterEventListener(qvThread* inThread) = 0;
};

// The plain event: a flag, a raise count and the threads to wake.
class qvSingleEvent : public qvEvent
{
public:
	qvSingleEvent() = default;
	~qvSingleEvent() override;

	bool isRaised() const override { return itsRaised.load(); }
	qvEvent* getRaisedEvent() override;
	void raise() override;
	void lower() override;
	void pulse() override;
	un32 getRaiseCount() const override { return itsRaiseCount.load(); }
	void registerEventListener(qvThread* inThread) override;
	void unRegisterEventListener(qvThread* inThread) override;

	// Number of entries in the listener list (duplicates counted).
	size_t listenerCount() const;

private:
	// Sets or clears the flag, counts, and wakes the listeners.
	void change(bool inRaised);

	std::atomic<bool> itsRaised{false};
	std::atomic<un32> itsRaiseCount{0};
	std::vector<qvThread*> itsListeners;
	// Guards the listener list and is held through every raise and pulse, so that a thread that
	// has unregistered is never woken afterwards and the event may be deleted by whoever it woke.
	// Waking takes no other lock, so this mutex is always the innermost one.
	mutable qvMemMutex itsMutex{nullptr};
};

// An event made of other events; raised while any member is raised. Members are not owned and
// must outlive the composite; adding or removing members must not overlap its other operations.
class qvMultiEvent : public qvEvent
{
public:
	explicit qvMultiEvent(qvEvent* inEvent1 = nullptr, qvEvent* inEvent2 = nullptr, qvEvent* inEvent3 = nullptr,
	                      qvEvent* inEvent4 = nullptr);
	~qvMultiEvent() override = default;

	void addEvent(qvEvent* inEvent);
	void removeEvent(qvEvent* inEvent);
	bool containsEvent(const qvEvent* inEvent) const;

	bool isRaised() const override;
	qvEvent* getRaisedEvent() override;
	void raise() override;
	void lower() override;
	void pulse() override;
	un32 count() const override;
	un32 getRaiseCount() const override;
	void registerEventListener(qvThread* inThread) override;
	void unRegisterEventListener(qvThread* inThread) override;

private:
	std::vector<qvEvent*> itsEvents;
};

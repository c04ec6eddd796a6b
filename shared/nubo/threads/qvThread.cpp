/*
 * Implements the thread object: its life cycle, the tree of parents and children, the registry of
 * running threads, and waiting for events or descriptors. start creates a POSIX thread that enters
 * theStaticThread, registers itself, and runs preRun, run and postRun before the state becomes
 * stopped. Stopping is cooperative through the abort event, and join is what tells others that the
 * thread has left its object. A sleeping thread polls its own control pipe, into which a raised
 * event writes a byte. State changes and the registry share criticalSection, while the handle has
 * a mutex of its own.
 */
#include "threads/qvThread.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <sstream>

#include <fmt/format.h>

#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "messages/qvStandardTexts.h"
#include "qvFlavour.h"
#include "threads/qvStMutex.h"
#include "util/qvTimer.h"

std::atomic<un32> qvThread::itsTotalThreadCount{0};
std::atomic<un32> qvThread::itsTotalThreadsCreated{0};
std::atomic<un32> qvThread::itsTotalThreadsDeleted{0};
std::atomic<qvSignalThread*> qvThread::itsSignalThread{nullptr};
thread_local qvThread* qvThread::thisThread = nullptr;

namespace
{
std::chrono::steady_clock::rep steadyNow()
{
	return std::chrono::steady_clock::now().time_since_epoch().count();
}

un32 msecSince(std::chrono::steady_clock::rep inStart)
{
	const auto theElapsed = std::chrono::steady_clock::duration(steadyNow() - inStart);
	const auto theMs = std::chrono::duration_cast<std::chrono::milliseconds>(theElapsed).count();
	// The result is clamped to un32: a start that is not in the past gives 0, and a span too long
	// for 32 bits gives 0xFFFFFFFF instead of wrapping to a small number.
	if (theMs <= 0)
		return 0;
	return theMs >= 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<un32>(theMs);
}

const char* baseName(const char* inPath)
{
	const char* theSlash = std::strrchr(inPath, '/');
	return theSlash ? theSlash + 1 : inPath;
}
}

qvMemMutex& qvThread::criticalSection()
{
	// Allocated on first use and not destroyed, so it is ready for the main thread object, which
	// is built before main, and still there for threads that run while static objects are torn
	// down. threadMap follows the same scheme.
	static qvMemMutex* const theMutex = new qvMemMutex(qvGetFileLine(__FILE__, __LINE__).c_str());
	return *theMutex;
}

std::map<std::thread::id, qvThread*>& qvThread::threadMap()
{
	static auto* const theMap = new std::map<std::thread::id, qvThread*>();
	return *theMap;
}

// ---- construction and destruction

qvThread::qvThread() : qvThread(getCurrentThread())
{
}

qvThread::qvThread(qvThread* inParent) : itsParentThread(inParent)
{
	createControlPipe();
	itsStartTime.store(steadyNow());
	// A thread without a parent neither joins the tree nor initializes the main thread. The signal
	// thread is made this way, so Init can start it before the main thread sets up its signals.
	if (itsParentThread)
	{
		getMainThread()->initializeMainThread();
		itsParentThread->registerChild(this);
	}
}

// Takes no parent and does not ask for the current thread: that would call getMainThread again
// while its static object is still being constructed.
qvThread::qvThread(ConstructMainThread)
{
	createControlPipe();
	itsStartTime.store(steadyNow());
}

void qvThread::createControlPipe()
{
	// Non-blocking at both ends: clearControlPipe has to stop when the pipe is empty, and
	// notifyEventRaised must not hang when it is full. The descriptors are not passed on to
	// executed programs.
	if (::pipe2(itsControlPipe, O_CLOEXEC | O_NONBLOCK) != 0)
	{
		itsControlPipe[0] = itsControlPipe[1] = -1;
		qvInfoLog::log(6, "throwing qvErr_resFull");
		throw qvException(260);
	}
}

qvThread::~qvThread()
{
	{
		// A thread that has just ended may still be completing its last state change.
		qvStMutex theLock(criticalSection());
	}
	const State theState = getState();
	qvAssert(theState == starting || theState == stopped);
	qvAssert(!itsCoInitialized);
	if (itsParentThread)
		itsParentThread->unRegisterChild(this);
	// Joins a stopped thread that nobody has joined yet. This has to come before the pipe is
	// closed, since the thread may still be on its way out of the object.
	closeHandles();
	const std::thread::id theID = getThreadID();
	if (theID != std::thread::id{})
		unRegisterThread(theID, this);
	if (thisThread == this)
		thisThread = nullptr;
	for (int& theFD : itsControlPipe)
		if (theFD >= 0)
		{
			::close(theFD);
			theFD = -1;
		}
}

// ---- life cycle

void qvThread::start()
{
	const State theState = getState();
	if (theState == running || theState == suspended)
	{
		// Already running: a second POSIX thread on the same object would corrupt it.
		qvAssert(getThreadID() == std::thread::id{});
		return;
	}
	if (theState == stopped)
	{
		// A finished thread started again: release the previous run first.
		closeHandles();
		itsThreadID.store(std::thread::id{});
		itsJoinThreadID.store(std::thread::id{});
		setState(starting);
	}
	qvAssert(getThreadID() == std::thread::id{});
	closeHandles();
	// An abort or done event left over from an earlier run would make the new run look stopped
	// from the beginning.
	getAbortEvent()->lower();
	getDoneEvent()->lower();
	// When initialize refuses, no thread is created and start returns without an exception; the
	// state stays starting.
	if (!initialize())
		return;

	pthread_attr_t theAttributes;
	pthread_attr_init(&theAttributes);
	pthread_attr_setdetachstate(&theAttributes, PTHREAD_CREATE_JOINABLE);
	pthread_attr_setinheritsched(&theAttributes, PTHREAD_INHERIT_SCHED);
	pthread_t theHandle{};
	const int theError = pthread_create(&theHandle, &theAttributes, &qvThread::theStaticThread, this);
	pthread_attr_destroy(&theAttributes);
	if (theError != 0)
	{
		qvInfoLog::slog(6, "pthread_create returned an error %i", theError);
		throw qvException(260);
	}
	{
		qvStMutex theLock(itsJoinMutex);
		itsThreadHandle = theHandle;
		itsHasHandle.store(true);
	}
	// Returns only when the new thread has left the starting state, by which time its ID is stored
	// and it is in the registry. A very short thread may be stopped already, which is why the test
	// is for not starting rather than for running.
	std::unique_lock<qvMemMutex> theLock(itsStartMutex);
	itsStartCondition.wait(theLock, [this] { return getState() != starting; });
}

void* qvThread::theStaticThread(void* inThread)
{
	qvThread* const theThread = static_cast<qvThread*>(inThread);
	std::srand(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(theThread)));
	std::srand(static_cast<unsigned>(std::rand()) ^ qvTimer::millisecs());
	const std::thread::id theID = getCurrentThreadID();
	// Identity comes before the running state: start wakes on the state change, and its caller may
	// then use the thread ID or look the thread up.
	thisThread = theThread;
	theThread->itsThreadNumber.store(getCurrentThreadNumber());
	theThread->itsThreadID.store(theID, std::memory_order_release);
	registerThread(theID, theThread);
	theThread->setThreadState(running);
	{
		std::lock_guard<qvMemMutex> theLock(theThread->itsStartMutex);
		theThread->itsStartCondition.notify_all();
	}
	try
	{
		theThread->executeRunMethod();
	}
	catch (abi::__forced_unwind&)
	{
		// Cancelled: the thread ends here, so it is stopped as far as everybody else is concerned.
		theThread->setThreadState(stopped);
		throw;
	}
	// The object may be deleted from here on.
	return nullptr;
}

void qvThread::executeRunMethod()
{
	// postRun is called even when preRun or run has thrown, after handleException has stored the
	// error. The stopped state comes last, because it raises the done event and takes the thread
	// out of the registry.
	itsStartTime.store(steadyNow());
	++itsTotalThreadsCreated;
	try
	{
		preRun();
		run();
	}
	catch (abi::__forced_unwind&)
	{
		// Cancellation unwinds the stack as a special exception that must be passed on; glibc ends
		// the process if a handler swallows it. It is therefore caught ahead of the general
		// handlers.
		qvInfoLog::log(6, "This thread is being canceled.");
		throw;
	}
	catch (const std::exception& theException)
	{
		handleException(theException);
	}
	catch (...)
	{
		if (qvInfoLog::wants(6))
			qvInfoLog::log(6, fmt::format("qvThread::executeRunMethod - unhandled exception threadId = {} "
			                              "threadName = \"{}\"",
			                              idText(getThreadID(), itsThreadNumber.load()), itsName));
		qvAssert(false);
		handleException(qvException(qvStandardTexts::makeInternalErrorAt(baseName(__FILE__), __LINE__)));
	}
	try
	{
		postRun();
	}
	catch (abi::__forced_unwind&)
	{
		qvInfoLog::log(6, "This thread is being canceled.");
		throw;
	}
	catch (...)
	{
		// Logged only: a failure after the body does not change the thread's result.
		if (qvInfoLog::wants(6))
			qvInfoLog::log(6, fmt::format("qvThread::executeRunMethod - unhandled exception threadId = {} "
			                              "threadName = \"{}\"",
			                              idText(getThreadID(), itsThreadNumber.load()), itsName));
		qvAssert(false);
	}
	setThreadState(stopped);
}

void qvThread::handleException(const std::exception& inException)
{
	// If an error is recorded already, the new exception is expected to carry the same code. The
	// message is replaced in either case.
	if (itsErrorMessage.itsErrorCode != 0)
	{
		const qvException* theException = dynamic_cast<const qvException*>(&inException);
		qvAssert(theException && theException->code() == itsErrorMessage.itsErrorCode);
	}
	itsErrorMessage = exceptionToErrorMessage(inException);
}

void qvThread::setThreadState(State inState)
{
	// suspend and resume call this with criticalSection held, and unRegisterThread takes it once
	// more below, so the lock has to be recursive. Setting the state it already has does nothing,
	// and so stopped raises the done event once per run.
	qvStMutex theLock(criticalSection());
	if (getState() == inState)
		return;
	setState(inState);
	if (inState == stopped)
	{
		getDoneEvent()->raise();
		unRegisterThread(getThreadID(), this);
	}
	if (inState != suspended)
	{
		// Waiters test the state under itsStartMutex, but it is changed under criticalSection.
		// Taking itsStartMutex before notifying prevents a wake-up from falling between a waiter's
		// test and its wait.
		std::lock_guard<qvMemMutex> theStartLock(itsStartMutex);
		itsStartCondition.notify_all();
	}
}

void qvThread::stop(StopReason inReason, bool inWait)
{
	const State theState = getState();
	if (theState != running && theState != suspended)
		return;
	// A suspended thread could not react to the abort event, so it is resumed first. The reason is
	// stored before the event is raised, so that a thread woken by the event finds it.
	resume();
	itsStopReason.store(inReason);
	getAbortEvent()->raise();
	if (inWait)
		join(false);
}

void qvThread::stopAndWait(StopReason inReason)
{
	const State theState = getState();
	if (theState == running || theState == suspended)
		stop(inReason, false);
	// Also when the state is stopped already: the thread sets it (and raises the done event)
	// before it has left the object, so only the join says that the object may go. A handle
	// joined already returns at once.
	join(false);
}

void qvThread::join(bool inCancelIfNeeded)
{
	// A thread cannot wait for its own end, so a call on itself returns at once, as does one
	// without a handle.
	if (!itsHasHandle.load() || getCurrentThreadID() == getThreadID())
		return;
	{
		// The mutex is held throughout pthread_join. A second joiner waits here until the thread
		// has ended, then finds the joiner's ID set and leaves without joining the same handle
		// twice, which POSIX does not allow.
		qvStMutex theLock(itsJoinMutex);
		// A handle that was joined or detached already is not touched again.
		if (!itsHasHandle.load() || itsJoinThreadID.load() != std::thread::id{})
			return;
		if (getState() != stopped && inCancelIfNeeded)
		{
			const int retCode = pthread_cancel(itsThreadHandle);
			qvAssert(retCode == 0);
		}
		const std::thread::id theJoiner = getCurrentThreadID();
		itsJoinThreadID.store(theJoiner);
		if (qvInfoLog::wants(6))
			qvInfoLog::log(6, fmt::format("qvThread::join - starting a join for threadId = {}, joiningThreadID  = {}",
			                              idText(theJoiner, getCurrentThreadNumber()),
			                              idText(getThreadID(), itsThreadNumber.load())));
		const int retCode = pthread_join(itsThreadHandle, nullptr);
		if (retCode != 0)
		{
			if (qvInfoLog::wants(6))
				qvInfoLog::log(6, fmt::format("qvThread::join detected problems with joining threadId = {} - "
				                              "error {}, threadState {}",
				                              idText(getThreadID(), itsThreadNumber.load()), retCode,
				                              static_cast<un32>(getState())));
			// Clearing the joiner after a failure lets a later call try again.
			itsJoinThreadID.store(std::thread::id{});
			qvAssert(retCode == 0);
		}
	}
	{
		qvStMutex theLock(criticalSection());
	}
	qvAssert(inCancelIfNeeded || (getThreadState() == State::stopped));
}

void qvThread::terminate()
{
	// The request comes first, and only a thread that is still running or suspended afterwards is
	// cancelled by join(true). Setting the state at the end changes nothing if theStaticThread has
	// already done so while unwinding.
	stop(stopReason_none);
	const State theState = getState();
	if (itsHasHandle.load() && (theState == running || theState == suspended))
	{
		if (qvInfoLog::wants(6))
			qvInfoLog::log(6, fmt::format("qvThread::terminate warning calling terminate for thread {}",
			                              idText(getThreadID(), itsThreadNumber.load())));
		join(true);
		setThreadState(stopped);
	}
}

void qvThread::suspend()
{
	if (!itsHasHandle.load())
		return;
	qvAssert(itsJoinThreadID.load() == std::thread::id{});
	// This only marks the thread. It runs on until it calls waitWhileSuspended itself, as sleep
	// does at its start.
	qvStMutex theLock(criticalSection());
	if (getState() == running)
		setThreadState(suspended);
}

void qvThread::resume()
{
	if (!itsHasHandle.load())
		return;
	qvAssert(itsJoinThreadID.load() == std::thread::id{});
	qvStMutex theLock(criticalSection());
	if (getState() == suspended)
		setThreadState(running);
}

void qvThread::waitWhileSuspended()
{
	// Only the suspended thread itself may block here. Any state but suspended ends the wait, and
	// stop gets a thread out of it by calling resume.
	if (getState() != suspended || getCurrentThreadID() != getThreadID())
		return;
	std::unique_lock<qvMemMutex> theLock(itsStartMutex);
	itsStartCondition.wait(theLock, [this] { return getState() != suspended; });
}

void qvThread::closeHandles()
{
	if (!itsHasHandle.load())
		return;
	// What happens to the handle depends on the state. A suspended thread is terminated and a
	// stopped one joined if nobody has done it. A running one is detached, and the caller is
	// entered as its joiner so that join leaves the handle alone from then on.
	switch (getState())
	{
	case suspended:
		terminate();
		break;
	case starting:
		qvAssert(false);
		break;
	case running:
		qvAssert(false);
		{
			qvStMutex theLock(itsJoinMutex);
			if (itsJoinThreadID.load() == std::thread::id{})
			{
				if (qvInfoLog::wants(6))
					qvInfoLog::log(6, fmt::format("qvThread::closeHandles - need to detach thread, threadId = {}",
					                              idText(getThreadID(), itsThreadNumber.load())));
				pthread_detach(itsThreadHandle);
				itsJoinThreadID.store(getCurrentThreadID());
			}
		}
		break;
	case stopped:
		if (itsJoinThreadID.load() == std::thread::id{})
			join(false);
		break;
	}
	++itsTotalThreadsDeleted;
	qvStMutex theLock(itsJoinMutex);
	itsHasHandle.store(false);
}

bool qvThread::isMainThread() const
{
	return this == getMainThread();
}

un32 qvThread::msecSinceStart() const
{
	return msecSince(itsStartTime.load());
}

un16 qvThread::getCurrentApiVersion()
{
	return getCurrentThread()->getApiVersion();
}

// ---- tree

void qvThread::registerChild(qvThread* inChild)
{
	{
		qvStMutex theLock(itsChildrenMutex);
		itsChildren.push_back(inChild);
	}
	if (inChild)
		inChild->setApiVersion(getApiVersion());
}

void qvThread::unRegisterChild(qvThread* inChild)
{
	qvStMutex theLock(itsChildrenMutex);
	itsChildren.erase(std::remove(itsChildren.begin(), itsChildren.end(), inChild), itsChildren.end());
}

std::vector<qvThread*> qvThread::getChildren() const
{
	qvStMutex theLock(itsChildrenMutex);
	// Callers get a copy, so they can stop, join or delete children without holding the lock.
	// deleteChildren depends on it: each deleted child removes itself from itsChildren during the
	// walk.
	return itsChildren;
}

void qvThread::stopChildren(StopReason inReason)
{
	for (qvThread* theChild : getChildren())
		if (theChild)
			theChild->stop(inReason);
}

void qvThread::joinChildren()
{
	for (qvThread* theChild : getChildren())
		if (theChild)
			theChild->join(false);
}

void qvThread::deleteChildren()
{
	for (qvThread* theChild : getChildren())
		if (theChild)
		{
			// Joined first: a child that has stopped may still be leaving its object.
			theChild->stopAndWait(stopReason_none);
			delete theChild;
		}
}

// ---- exceptions

qvErrorMessage qvThread::exceptionToErrorMessage(const std::exception& inException)
{
	if (const qvException* theException = dynamic_cast<const qvException*>(&inException))
	{
		qvErrorMessage theMessage = theException->message();
		// The unspecified error text says nothing about the cause, so the numeric code is added as
		// parameter 'e' unless one is there.
		if (theMessage.is(qvStandardTexts::unspecifiedError().c_str()) && !theMessage.hasParam('e'))
			theMessage.addParam('e', static_cast<un32>(theMessage.itsErrorCode));
		return theMessage;
	}
	if (dynamic_cast<const std::bad_alloc*>(&inException))
		return qvErrorMessage(259, qvStandardTexts::kOutOfMemory);
	return qvStandardTexts::makeUnexpectedException(inException.what());
}

// ---- waiting

bool qvThread::notifyEventRaised(qvEvent* inEvent)
{
	// The event is stored before the byte is written, so a thread woken by the pipe finds out
	// which event it was. errno is restored because the raising code may still need its own value.
	itsRaisedEvent.store(inEvent);
	const int theSavedErrno = errno;
	const ssize_t theBytes = ::write(itsControlPipe[1], "+", 1);
	// A full pipe already holds a wake-up that the thread has not read yet.
	const bool theWritten = theBytes == 1 || (theBytes < 0 && errno == EAGAIN);
	errno = theSavedErrno;
	return theWritten;
}

void qvThread::clearControlPipe()
{
	char theBuffer[256];
	for (;;)
	{
		// A read that does not fill the buffer, or fails because the pipe is empty, ends the loop.
		// With 300 bytes waiting, the first read takes 256 and the second 44.
		const ssize_t theRead = ::read(itsControlPipe[0], theBuffer, sizeof theBuffer);
		if (theRead < static_cast<ssize_t>(sizeof theBuffer))
			break;
	}
	if (errno == EAGAIN)
		errno = 0;
}

qvEvent* qvThread::beginBlocking(qvEvent* inEvent)
{
	// Old wake-ups are removed before the thread is registered as a listener; clearing later could
	// swallow the byte of a new raise. A null result for an event means that the thread is
	// registered and may sleep, and the caller must unregister it. With any other result it is not
	// registered.
	itsRaisedEvent.store(nullptr);
	clearControlPipe();
	if (!inEvent)
		return nullptr;
	if (inEvent->isRaised())
	{
		qvEvent* theRaised = inEvent->getRaisedEvent();
		return theRaised ? theRaised : inEvent;
	}
	inEvent->registerEventListener(this);
	// Tested again: the event may have been raised before the registration took effect.
	if (inEvent->isRaised())
	{
		inEvent->unRegisterEventListener(this);
		qvEvent* theRaised = inEvent->getRaisedEvent();
		return theRaised ? theRaised : inEvent;
	}
	if (qvEvent* theRaised = itsRaisedEvent.load())
	{
		inEvent->unRegisterEventListener(this);
		return theRaised;
	}
	return nullptr;
}

qvEvent* qvThread::endBlocking(qvEvent* inEvent)
{
	if (!inEvent)
		return itsRaisedEvent.load();
	inEvent->unRegisterEventListener(this);
	// The event recorded by the notification comes first, since it may have been lowered again
	// before the sleeper got here.
	if (qvEvent* theRaised = itsRaisedEvent.load())
		return theRaised;
	return inEvent->getRaisedEvent();
}

namespace
{
// Removes a sleeping thread from an event's listeners however the sleep ends (also when the
// thread is cancelled during the wait), so that the event never wakes a thread that has gone.
class qvListenerGuard
{
public:
	qvListenerGuard(qvThread* inThread, qvEvent* inEvent) : itsThread(inThread), itsEvent(inEvent) {}
	~qvListenerGuard() { release(); }
	void release()
	{
		if (itsEvent)
		{
			itsEvent->unRegisterEventListener(itsThread);
			itsEvent = nullptr;
		}
	}
	void dismiss() { itsEvent = nullptr; }

private:
	qvThread* itsThread;
	qvEvent* itsEvent;
};
}

bool qvThread::sleep(un32 inMilliseconds, qvEvent* inEvent, un32 inRaiseCount, bool inCompareCount)
{
	// Acts on the calling thread and returns true when the time ran out, false when an event ended
	// the sleep or was raised beforehand. Zero milliseconds is a plain test of the event.
	qvThread* const theThread = getCurrentThread();
	theThread->waitWhileSuspended();
	if (inEvent && inEvent->isRaised())
		return false;
	if (inMilliseconds == 0)
		return true;
	if (theThread->beginBlocking(inEvent))
		return false;
	qvListenerGuard theGuard(theThread, inEvent);
	// The count reveals an event that was raised and lowered again before the listener was
	// registered. If the caller passes 4 and the count is now 5, the sleep ends at once instead of
	// missing that raise.
	if (inEvent && inCompareCount && inEvent->getRaiseCount() != inRaiseCount)
	{
		theGuard.dismiss();
		theThread->endBlocking(inEvent);
		return false;
	}
	select(theThread->itsControlPipe[0], kSelectRead | kSelectExcept, inMilliseconds);
	if (!inEvent)
		return theThread->itsRaisedEvent.load() == nullptr;
	// Unregistered before the result is read, so a raise that arrived just as the time ran out
	// still counts.
	theGuard.release();
	if (theThread->itsRaisedEvent.load())
		return false;
	return inEvent->getRaisedEvent() == nullptr;
}

un16 qvThread::select(std::vector<selectInfo>& ioInfo, un32 inMilliseconds)
{
	// poll instead of select(2): the same conditions without the limit on descriptor numbers.
	std::vector<pollfd> thePoll;
	thePoll.reserve(ioInfo.size());
	for (selectInfo& theInfo : ioInfo)
	{
		theInfo.itsFound = 0;
		short theEvents = 0;
		if (theInfo.itsWanted & kSelectRead)
			theEvents |= POLLIN;
		if (theInfo.itsWanted & kSelectWrite)
			theEvents |= POLLOUT;
		if (theInfo.itsWanted & kSelectExcept)
			theEvents |= POLLPRI;
		thePoll.push_back(pollfd{theInfo.itsDescriptor, theEvents, 0});
	}
	const bool theUnlimited = inMilliseconds == 0xFFFFFFFFu;
	const auto theStart = steadyNow();
	un32 theWait = inMilliseconds;
	for (;;)
	{
		// poll takes an int: a larger un32 would turn negative, which poll treats as no limit.
		const int theTimeout = theUnlimited ? -1 : static_cast<int>(std::min<un32>(theWait, INT_MAX));
		const int theResult = ::poll(thePoll.data(), thePoll.size(), theTimeout);
		if (theResult == 0)
			return 0;
		if (theResult < 0)
		{
			if (errno != EINTR)
				return kSelectFailed;
			errno = 0;
			if (!theUnlimited)
			{
				// A signal handler interrupted poll. The rest is measured from the original start,
				// so repeated signals do not stretch the wait: of 1000 ms interrupted after 300,
				// 700 remain.
				const un32 theElapsed = msecSince(theStart);
				if (theElapsed >= inMilliseconds)
					return 0;
				theWait = inMilliseconds - theElapsed;
			}
			continue;
		}
		un16 theUnion = 0;
		for (size_t i = 0; i < thePoll.size(); ++i)
		{
			const short theRevents = thePoll[i].revents;
			if (theRevents & POLLNVAL)
				return kSelectFailed;
			selectInfo& theInfo = ioInfo[i];
			// A hang-up or an error counts as readable, because a read would not block then but
			// report the end or the error. The same holds for writing below.
			if ((theInfo.itsWanted & kSelectRead) && (theRevents & (POLLIN | POLLHUP | POLLERR)))
				theInfo.itsFound |= kSelectRead;
			if ((theInfo.itsWanted & kSelectWrite) && (theRevents & (POLLOUT | POLLERR | POLLHUP)))
				theInfo.itsFound |= kSelectWrite;
			if ((theInfo.itsWanted & kSelectExcept) && (theRevents & POLLPRI))
				theInfo.itsFound |= kSelectExcept;
			if (theRevents && !theInfo.itsFound)
				theInfo.itsFound |= kSelectExcept; // an error or hang-up the caller did not ask about
			theUnion |= theInfo.itsFound;
		}
		if (theUnion)
			return theUnion;
	}
}

un16 qvThread::select(int inDescriptor, un16 inWanted, un32 inMilliseconds)
{
	std::vector<selectInfo> theInfo{selectInfo(inDescriptor, inWanted)};
	return select(theInfo, inMilliseconds);
}

// ---- registry and identity

void qvThread::registerThread(std::thread::id inID, qvThread* inThread)
{
	// Sets the pointer of the calling thread, so it has to be called on the thread being
	// registered. An entry under the same ID that belongs to another object is replaced.
	thisThread = inThread;
	qvStMutex theLock(criticalSection());
	if (inThread && inThread->getState() != stopped)
	{
		auto& theMap = threadMap();
		auto theIt = theMap.find(inID);
		if (theIt == theMap.end() || theIt->second != inThread)
		{
			theMap[inID] = inThread;
			++itsTotalThreadCount;
		}
	}
}

void qvThread::unRegisterThread(std::thread::id inID, qvThread* inThread)
{
	qvStMutex theLock(criticalSection());
	auto& theMap = threadMap();
	auto theIt = theMap.find(inID);
	// The system may reuse an ID after a thread has been joined. The entry is erased only if it
	// still belongs to this object, so a late destructor does not remove a newer thread.
	if (theIt != theMap.end() && theIt->second == inThread)
		theMap.erase(theIt);
}

qvThread* qvThread::FindThread(std::thread::id inID)
{
	if (inID == std::thread::id{})
		return nullptr;
	// The lock ends with the call, so the caller has to know by other means that the object found
	// stays alive.
	qvStMutex theLock(criticalSection());
	auto& theMap = threadMap();
	auto theIt = theMap.find(inID);
	return theIt == theMap.end() ? nullptr : theIt->second;
}

qvThread* qvThread::FindThread(const std::string& inName)
{
	qvStMutex theLock(criticalSection());
	for (const auto& [theID, theThread] : threadMap())
		if (theThread->getName() == inName)
			return theThread;
	return nullptr;
}

size_t qvThread::runningThreadsCount()
{
	qvStMutex theLock(criticalSection());
	return threadMap().size();
}

qvMainThread* qvThread::getMainThread()
{
	// Never freed: the signal thread may still raise its abort event while the process exits.
	static qvMainThread* const theMainThread = new qvMainThread();
	return theMainThread;
}

namespace
{
// Constructed before main, while only one thread runs.
struct qvMainThreadInit
{
	qvMainThreadInit() { qvThread::getMainThread(); }
} sMainThreadInit;
}

qvThread* qvThread::getCurrentThread()
{
	// A thread that never registered an object, such as one created by a library, is treated as
	// the main thread. Thread objects made there with the default constructor become the main
	// thread's children.
	return thisThread ? thisThread : getMainThread();
}

un32 qvThread::getCurrentThreadNumber()
{
	return static_cast<un32>(::gettid());
}

void qvThread::registerMainThread(qvThread* inThread)
{
	thisThread = inThread;
}

void qvThread::registerThread(qvThread* inThread)
{
	thisThread = inThread;
}

void qvThread::markServiceThread()
{
	thisThread = getMainThread();
}

std::string qvThread::to_string(std::thread::id inID)
{
	if (inID == std::thread::id{})
		return "thread::id of a non-executing thread";
	std::ostringstream theStream;
	theStream << inID;
	return theStream.str();
}

std::string qvThread::idText(std::thread::id inID, un32 inNumber)
{
	if (qvIsClientFlavour())
		return fmt::format("0x{:X}", inNumber);
	return to_string(inID);
}

// ---- the main thread

qvMainThread::qvMainThread() : qvThread(ConstructMainThread{})
{
	itsName = "main thread";
	// This object stands for a thread that exists already, so it skips starting. Its ID and
	// registry entry follow in initializeMainThread.
	setState(running);
	std::srand(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this)));
	std::srand(static_cast<unsigned>(std::rand()) ^ qvTimer::millisecs());
}

qvMainThread::~qvMainThread()
{
	if (isInitialized())
		setThreadState(stopped);
}

void qvMainThread::run()
{
	// start returns early for a running thread, so the main thread's body is not entered that way.
	qvAssert(false);
}

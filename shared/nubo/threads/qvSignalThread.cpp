/*
 * Turns asynchronous process signals into ordinary calls on one thread, and sets up that thread
 * and the main thread. qvThread::Init starts the signal thread, whose initialize first blocks the
 * signals in the caller so that later threads inherit the mask, and then has the main thread
 * register its handlers. Registration changes a map under a mutex and nudges the waiting thread,
 * whose run loop rebuilds its signal set. SIGPIPE, SIGALRM and ignored signals get a process-wide
 * disposition instead of a map entry.
 */
#include "threads/qvSignalThread.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <fmt/format.h>

#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "threads/qvStMutex.h"

const int qvSignalThread::kUnblockedSignals[6] = {SIGBUS, SIGFPE, SIGILL, SIGSEGV, SIGALRM, SIGPIPE};

namespace
{
void emptySignalHandler(int)
{
}

// sigaction with an empty mask and SA_RESTART; a failure is a warning.
void installDisposition(int inSignal, qvThread::signalHandler inHandler)
{
	errno = 0;
	if (!qvSignal::setSignalHandler(inSignal, inHandler))
		qvInfoLog::log(2, "Unable to set a signal handler.");
}

// SIGINT, SIGQUIT and SIGTERM until the process object installs its own: stop the main thread.
void threadSignalCancel(int inSignal)
{
	// Runs on the signal thread and outside signal context, which is why it may log, format and
	// allocate.
	qvMainThread* theMain = qvThread::getMainThread();
	if (qvInfoLog::wants(6))
	{
		qvInfoLog::slog(6, "Got signal %i for process %i", inSignal, static_cast<int>(::getpid()));
		qvInfoLog::log(6, fmt::format("stopping thread: {}; id: {}",
		                              static_cast<unsigned long>(theMain->getHandle()),
		                              qvThread::to_string(theMain->getThreadID())));
	}
	theMain->stop(qvThread::stopReason_none);
}
}

bool qvSignal::setSignalHandler(int inSignal, qvThread::signalHandler inHandler)
{
	struct sigaction theAction = {};
	theAction.sa_handler = inHandler;
	sigemptyset(&theAction.sa_mask);
	theAction.sa_flags = SA_RESTART;
	return ::sigaction(inSignal, &theAction, nullptr) == 0;
}

qvSignalThread::qvSignalThread(int inNudgeSignal) : qvThread(nullptr), itsNudgeSignal(inNudgeSignal)
{
}

bool qvSignalThread::initialize()
{
	if (qvInfoLog::checksEnabled() && !(!getParentThread() && !startedThreadsCount()))
		qvInfoLog::assertionFailed(__FILE__, __LINE__,
		                           "!getParentThread() && !startedThreadsCount() - qvSignalThread needs to be "
		                           "the first thread started from the main thread.");
	sigset_t theSet;
	sigfillset(&theSet);
	for (int theSignal : kUnblockedSignals)
		sigdelset(&theSet, theSignal);
	// start calls this before it creates the POSIX thread, so the signal thread inherits the mask
	// too. sigwait relies on that: a signal left unblocked would be handled by its disposition
	// instead of waiting to be collected.
	return pthread_sigmask(SIG_SETMASK, &theSet, nullptr) == 0;
}

bool qvSignalThread::uninitialize()
{
	sigset_t theSet;
	sigemptyset(&theSet);
	return pthread_sigmask(SIG_SETMASK, &theSet, nullptr) == 0;
}

void qvSignalThread::nudge()
{
	// Without a handle there is no thread to wake, and none is needed, because run reads the
	// handler map itself when it begins.
	if (itsHasHandle.load())
		pthread_kill(itsThreadHandle, itsNudgeSignal);
}

bool qvSignalThread::setSignalHandler(int inSignal, signalHandler inHandler)
{
	if (qvInfoLog::checksEnabled() && inSignal == itsNudgeSignal)
		qvInfoLog::assertionFailed(__FILE__, __LINE__,
		                           "inSignal != itsNudgeSignal - You can not use the special nudge signal.");
	if (inHandler)
	{
		if (inSignal == SIGPIPE || inSignal == SIGALRM)
		{
			// Never blocked: delivered to whichever thread caused them.
			installDisposition(inSignal, inHandler);
			return true;
		}
		if (inHandler != SIG_IGN)
		{
			// Their default disposition would discard them before sigwait sees them.
			if (inSignal == SIGCHLD || inSignal == SIGURG)
				installDisposition(inSignal, &emptySignalHandler);
			addSignalHandler(inSignal, inHandler);
			nudge();
			return true;
		}
		installDisposition(inSignal, SIG_IGN);
	}
	// Reached for SIG_IGN and for null: in both cases a handler registered earlier must go. The
	// wait set changes only if there was one, so otherwise the thread is left asleep.
	if (eraseSignalHandler(inSignal))
		nudge();
	return true;
}

void qvSignalThread::addSignalHandler(int inSignal, signalHandler inHandler)
{
	qvStMutex theLock(itsMutex);
	itsHandlers[inSignal] = inHandler;
}

bool qvSignalThread::eraseSignalHandler(int inSignal)
{
	qvStMutex theLock(itsMutex);
	return itsHandlers.erase(inSignal) > 0;
}

void qvSignalThread::getSignals(std::vector<int>& outSignals) const
{
	qvStMutex theLock(itsMutex);
	outSignals.clear();
	for (const auto& [theSignal, theHandler] : itsHandlers)
		outSignals.push_back(theSignal);
}

void qvSignalThread::executeSignalHandler(int inSignal)
{
	// The handler is copied out under the lock and called after its release, so a slow handler
	// does not hold up threads that register or remove others.
	signalHandler theHandler = nullptr;
	{
		qvStMutex theLock(itsMutex);
		auto theIt = itsHandlers.find(inSignal);
		if (theIt != itsHandlers.end())
			theHandler = theIt->second;
	}
	if (theHandler && theHandler != SIG_IGN)
		theHandler(inSignal);
}

void qvSignalThread::run()
{
	for (;;)
	{
		// The outer loop builds the wait set, the inner one serves signals until a nudge arrives.
		// Registering SIGTERM, for example, first puts it in the map and then sends the nudge,
		// which breaks the inner loop, and the next set contains SIGTERM. The nudge signal is
		// blocked, so one sent while a handler runs stays pending and is not lost.
		std::vector<int> theSignals;
		getSignals(theSignals);
		sigset_t theSet;
		sigemptyset(&theSet);
		for (int theSignal : theSignals)
			sigaddset(&theSet, theSignal);
		sigaddset(&theSet, itsNudgeSignal);
		for (;;)
		{
			int theSignal = 0;
			const int theError = ::sigwait(&theSet, &theSignal);
			if (theError != 0)
			{
				qvInfoLog::slog(2, "Error waiting on signals. %d", theError);
				continue;
			}
			if (theSignal == itsNudgeSignal)
				break;
			executeSignalHandler(theSignal);
		}
	}
}

// ---- process set-up

void qvThread::Init()
{
	if (!itsSignalThread.load())
	{
		qvInfoLog::log(5, "SignalThread thread starting...");
		qvSignalThread* theThread = new qvSignalThread(SIGUSR1);
		theThread->setName("SignalThread");
		try
		{
			theThread->start();
		}
		catch (...)
		{
			// itsSignalThread is still null here, so a later Init can try again.
			delete theThread;
			throw;
		}
		// Never freed: it waits in sigwait until the process ends.
		itsSignalThread.store(theThread);
		qvInfoLog::log(5, "SignalThread started");
	}
	qvMainThread* theMain = getMainThread();
	if (!theMain->isInitialized())
	{
		theMain->initializeMainThread();
		return;
	}
	// The main thread was initialized before this call, for instance by the constructor of a
	// thread with a parent, when there was no signal thread to register with. The handlers are
	// completed now, and if Init runs on another thread than the recorded one, that thread takes
	// over the main thread's identity.
	theMain->setUpSignals();
	if (theMain->getThreadID() != getCurrentThreadID())
		theMain->reRegister();
}

bool qvThread::setSignalHandler(int inSignal, signalHandler inHandler)
{
	qvSignalThread* theThread = itsSignalThread.load();
	qvAssert(theThread);
	if (!theThread)
		return false;
	return theThread->setSignalHandler(inSignal, inHandler);
}

void qvMainThread::initializeMainThread()
{
	bool theExpected = false;
	if (!itsInitialized.compare_exchange_strong(theExpected, true))
		return;
	const std::thread::id theID = getCurrentThreadID();
	itsThreadID.store(theID, std::memory_order_release);
	itsThreadNumber.store(getCurrentThreadNumber());
	itsThreadHandle = pthread_self();
	registerThread(theID, this);
	setUpSignals();
}

void qvMainThread::setUpSignals()
{
	if (getSignalThread())
	{
		// The flag is set only on this path, so the direct installation below does not prevent the
		// full registration later.
		if (itsSignalsSet.exchange(true))
			return;
		setSignalHandler(SIGALRM, &emptySignalHandler);
		setSignalHandler(SIGPIPE, SIG_IGN);
		setSignalHandler(SIGHUP, SIG_IGN);
		setSignalHandler(SIGINT, &threadSignalCancel);
		setSignalHandler(SIGQUIT, &threadSignalCancel);
		setSignalHandler(SIGTERM, &threadSignalCancel);
	}
	else
	{
		// No signal thread yet (a thread object made before Init): at least a write to a closed
		// peer must fail instead of ending the process. Init registers the rest later.
		installDisposition(SIGALRM, &emptySignalHandler);
		installDisposition(SIGPIPE, SIG_IGN);
		installDisposition(SIGHUP, SIG_IGN);
	}
}

void qvMainThread::reRegister()
{
	const std::thread::id theID = getCurrentThreadID();
	itsThreadID.store(theID, std::memory_order_release);
	itsThreadNumber.store(getCurrentThreadNumber());
	itsThreadHandle = pthread_self();
	registerThread(theID, this);
}

// The signal thread: the one thread that receives the process's signals. It waits for them with
// sigwait and runs the handler registered for each one as ordinary code on its own thread.
#pragma once

#include <map>
#include <vector>

#include "threads/qvThread.h"

class qvSignalThread : public qvThread
{
public:
	// Only qvThread::Init creates the signal thread.
	explicit qvSignalThread(int inNudgeSignal);
	~qvSignalThread() override = default;

	// Runs on the starting thread: blocks every signal but the synchronous faults, SIGALRM and
	// SIGPIPE in the calling thread, so that every thread created later inherits the mask.
	bool initialize() override;
	// Unblocks every signal in the calling thread (used in a forked child before exec).
	static bool uninitialize();

	// Wakes the signal thread so that it waits for the current set of signals.
	virtual void nudge();
	// A handler (SIG_IGN ignores the signal, null removes the handler); always true.
	virtual bool setSignalHandler(int inSignal, signalHandler inHandler);

	void addSignalHandler(int inSignal, signalHandler inHandler);
	bool eraseSignalHandler(int inSignal);
	void getSignals(std::vector<int>& outSignals) const;
	void executeSignalHandler(int inSignal);
	int getNudgeSignal() const { return itsNudgeSignal; }

	// The signals that every thread keeps unblocked.
	static const int kUnblockedSignals[6];

protected:
	void run() override;

private:
	mutable qvMemMutex itsMutex{qvGetFileLine(__FILE__, __LINE__).c_str()};
	int itsNudgeSignal;
	std::map<int, signalHandler> itsHandlers;
};

// Installs a disposition for the whole process directly, without the signal thread.
class qvSignal
{
public:
	static bool setSignalHandler(int inSignal, qvThread::signalHandler inHandler);
};

/*
 * Repeats one statistics request at an interval and tells the owner through the pipe after each
 * poll. A stop during the wait is thrown as an exception so that it leaves poll the way a failure
 * does; run then tells the two apart with needsToStop.
 */
#include "threads/xwServerStatThread.h"

#include <exception>

#include "engine/xwServer.h"
#include "messages/qvException.h"
#include "netrequests/xwNReqServerStatistics.h"
#include "util/qvTimer.h"

namespace
{
// The wait after a poll that took longer than the interval.
constexpr un32 kOverrunWait = 2000;
}

xwServerStatThread::xwServerStatThread(xwServer* inServer, qvProperties* outTarget, un32 inInterval, un32 inPollCount)
    : itsServer(inServer), itsTarget(outTarget), itsInterval(inInterval), itsPollCount(inPollCount)
{
}

xwServerStatThread::~xwServerStatThread()
{
	stopAndWait(stopReason_none);
}

void xwServerStatThread::poll()
{
	xwNReqServerStatistics theRequest;
	theRequest.getStatistics(itsServer->getID(), itsTarget);
	un32 thePolls = 0;
	for (;;)
	{
		qvTimer theTimer(qvTimer::init_start);
		doRequest(theRequest, true, nullptr, true);
		itsPipeEndpoint->stuffStatus(kStatusPolled, kPipeTag);
		// Tested after the status is sent, so a count of 3 reports the third poll and returns
		// without another wait.
		if (itsPollCount != kNoLimit && ++thePolls == itsPollCount)
			return;
		const un32 thePassed = theTimer.msecElapsed();
		qvThread::sleep(thePassed > itsInterval ? kOverrunWait : itsInterval - thePassed, getAbortEvent());
		if (needsToStop())
			throw qvException(257, "");
	}
}

void xwServerStatThread::run()
{
	try
	{
		poll();
	}
	catch (const std::exception&)
	{
		if (!needsToStop())
			itsPipeEndpoint->stuffStatus(kStatusFailed, kPipeTag);
		throw;
	}
}

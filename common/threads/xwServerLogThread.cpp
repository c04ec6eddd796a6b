/*
 * Reads a server's log in a loop and hands each new piece to the owner through the pipe. In
 * pollLog a read is followed by a wait that the pipe or an abort can cut short, after which
 * readOwnerItems moves the owner's wishes into members. A failed request or an inaccessible server
 * ends the loop with a plain return, while a stop leaves it as an exception that run reports and
 * rethrows.
 */
#include "threads/xwServerLogThread.h"

#include <exception>

#include "engine/xwServer.h"
#include "messages/qvException.h"
#include "netrequests/xwNReqClearServerLog.h"
#include "netrequests/xwNReqGetServerLog.h"
#include "threads/qvEvent.h"
#include "util/qvTimer.h"

xwServerLogThread::xwServerLogThread(xwServer* inServer, un32 inInitialSize, un32 inMaxInterval)
    : itsServer(inServer), itsInitialSize(inInitialSize), itsMaxInterval(inMaxInterval)
{
}

xwServerLogThread::~xwServerLogThread()
{
	stopAndWait(stopReason_none);
}

void xwServerLogThread::readOwnerItems()
{
	qvPipe::pipeData theItem;
	while (itsPipeEndpoint->getData(theItem))
	{
		// Items with another tag or kind are passed over, though their payload is still freed. The
		// signed comparison below turns -5 as well as 200 into 1000.
		if (theItem.itsUserValue1 == kPipeTag && theItem.itsKind == qvPipe::kind_string &&
		    theItem.itsUserValue2 == kItemClear)
		{
			itsClearRequested = true;
			itsClearComment = theItem.getString() ? theItem.getString() : "";
		}
		else if (theItem.itsUserValue1 == kPipeTag && theItem.itsKind == qvPipe::kind_int32 &&
		         theItem.itsUserValue2 == kItemMaxInterval)
			itsMaxInterval = theItem.getInt32() < static_cast<int32>(kShortWait) ? kShortWait : theItem.getUn32();
		qvPipe::freePayload(theItem);
	}
}

void xwServerLogThread::pollLog()
{
	qvTimer theTimer(qvTimer::init_start);
	// Negative means counted back from the log's end: an initial size of 4096 starts at -4096.
	int32 theOffset = -static_cast<int32>(itsInitialSize);
	std::string theText;
	bool theEndOfLine = false;
	qvMultiEvent theWake(itsPipeEndpoint->getEvent(), getAbortEvent());
	xwNReqGetServerLog theLogRequest;
	xwNReqClearServerLog theClearRequest;
	for (;;)
	{
		theTimer.markTime();
		theLogRequest.getLog(itsServer->getID(), &theText, &theOffset, &theEndOfLine);
		if (!itsServer->isAccessible() || !doRequest(theLogRequest, false, nullptr, true))
			return;
		if (!theText.empty())
		{
			itsPipeEndpoint->stuffInt32(theOffset, kPipeTag, kItemOffset);
			itsPipeEndpoint->stuffString(theText, kPipeTag, kItemText);
		}
		un32 theWait = kShortWait;
		if (theEndOfLine)
		{
			const un32 thePassed = theTimer.msecElapsed();
			// With a longest wait of 5000, a read of 1200 ms leaves 3800, and one of 6000 ms gives
			// 1000.
			theWait = thePassed > itsMaxInterval ? kShortWait : itsMaxInterval - thePassed;
		}
		qvThread::sleep(theWait, &theWake);
		if (needsToStop())
			throw qvException(257, "");
		if (!itsPipeEndpoint->getEvent()->isRaised())
			continue;
		readOwnerItems();
		if (itsClearRequested)
		{
			theClearRequest.clearLog(itsServer->getID(), itsClearComment);
			if (!itsServer->isAccessible() || !doRequest(theClearRequest, false, nullptr, true))
				return;
			theOffset = 0;
			// Empties the pipe before the flag is reset, so clear requests that arrived meanwhile
			// cause no second clear.
			readOwnerItems();
			itsClearRequested = false;
		}
	}
}

void xwServerLogThread::run()
{
	try
	{
		pollLog();
	}
	catch (const std::exception&)
	{
		itsPipeEndpoint->stuffStatus(kStatusException, kPipeTag);
		throw;
	}
}

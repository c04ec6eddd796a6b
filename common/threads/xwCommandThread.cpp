#include "threads/xwCommandThread.h"

#include <exception>
#include <optional>

#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "messages/qvException.h"
#include "netobjects/qvNetRequest.h"
#include "users/xwUserInfo.h"

xwCommandThread::xwCommandThread(qvNetRequest* inRequest, bool inOwned, bool inReload, const std::string& inText,
                                 un32 inNumber)
    : itsReload(inReload), itsText(inText), itsNumber(inNumber)
{
	if (inRequest)
		itsEntries.push_back({inRequest, false, inOwned});
}

xwCommandThread::~xwCommandThread()
{
	// The requests may still be in use until the thread has ended.
	stopAndWait(stopReason_none);
	for (const reqEntry& theEntry : itsEntries)
		if (theEntry.itsOwned)
			delete theEntry.itsRequest;
}

void xwCommandThread::addRequest(qvNetRequest* inRequest, bool inContinueOnError, bool inOwned)
{
	if (!inRequest)
	{
		if (qvInfoLog::checksEnabled())
			qvInfoLog::assertionFailed(__FILE__, __LINE__, "inReq");
		return;
	}
	itsEntries.push_back({inRequest, inContinueOnError, inOwned});
}

bool xwCommandThread::runQueue()
{
	// With the reload, the changes the requests announce wait for it in one batch: nothing reads
	// the cache on their word while the reload rewrites it.
	std::optional<xwConfiguration::qvStBatchModifyMode> theBatch;
	if (itsReload)
		theBatch.emplace(xwConfiguration::change_everything);
	bool theFailed = false;
	qvErrorMessage theFirstError;
	for (const reqEntry& theEntry : itsEntries)
	{
		try
		{
			doRequest(*theEntry.itsRequest, true, nullptr, true);
			moveProgress(1);
		}
		catch (const std::exception& theException)
		{
			// The first error is the one reported, whatever follows it.
			if (!theFailed)
				theFirstError = qvThread::exceptionToErrorMessage(theException);
			itsErrorMessage = theFirstError;
			const bool theWasFirst = !theFailed;
			theFailed = true;
			if (!theEntry.itsContinueOnError || needsToStop())
			{
				if (theWasFirst)
					throw;
				throw qvException(theFirstError);
			}
			moveProgress(1);
		}
	}
	if (itsReload)
	{
		gUser.requestSessionInfo(this, true);
		moveProgress(1);
		gConfig.reloadFromWexhold();
		moveProgress(1);
	}
	return !theFailed;
}

void xwCommandThread::run()
{
	setProgressValues(0, static_cast<un32>(itsEntries.size()) + (itsReload ? 2u : 0u), 0);
	const bool theSucceeded = runQueue();
	completeProgress();
	setSuccess(theSucceeded);
}

// A command thread that leaves its error message with the caller when it goes, so that a caller
// who waited for it can still read why it failed after the framework has deleted it.
#pragma once

#include <memory>

#include "messages/qvErrorMessage.h"
#include "threads/xwCommandThread.h"

class xwErrorKeepingCommandThread : public xwCommandThread
{
public:
	xwErrorKeepingCommandThread(std::shared_ptr<qvErrorMessage> outError, bool inReload)
	    : xwCommandThread(nullptr, true, inReload, std::string(), 0), itsError(std::move(outError))
	{
	}
	~xwErrorKeepingCommandThread() override
	{
		stopAndWait(stopReason_none);
		if (itsError)
			*itsError = getErrorMessage();
	}

private:
	std::shared_ptr<qvErrorMessage> itsError;
};

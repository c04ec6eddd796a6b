// Saves one exclusion range of a scope; the ID the server gives it is left for the owner.
#pragma once

#include <string>

#include "threads/xwRequestThread.h"
#include "voskdns/vuzNetTypes.h"

class xwDHCPSaveExcludeThread : public xwRequestThread
{
public:
	xwDHCPSaveExcludeThread(const vuzExclusionInfo& inExclusion, const std::string& inSaveComment);
	~xwDHCPSaveExcludeThread() override;

	void run() override;

	un32 getExclusionID() const { return itsExclusionID; }

private:
	un32 itsExclusionID = kNoObjectID;
	vuzExclusionInfo itsExclusion;
	std::string itsSaveComment;
};

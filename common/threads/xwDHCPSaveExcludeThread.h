// Saves one exclusion range of a scope. The server's reply to the save carries its status only,
// no ID: the exclusion ID of the thread stays undefined (kNoObjectID), also after a save that made
// a new exclusion; an owner that needs the ID reads the scope's contents again.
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

	// Always kNoObjectID: the save's reply names no exclusion.
	un32 getExclusionID() const { return itsExclusionID; }

private:
	un32 itsExclusionID = kNoObjectID;
	vuzExclusionInfo itsExclusion;
	std::string itsSaveComment;
};

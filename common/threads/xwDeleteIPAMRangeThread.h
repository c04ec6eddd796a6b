// Removes IP ranges and DHCP scopes at the central server and brings the cached ranges and scopes
// up to date: removed ones leave the cache, the ranges the server names as changed are re-read.
#pragma once

#include <string>
#include <vector>

#include "threads/xwRequestThread.h"

class xwDeleteIPAMRangeThread : public xwRequestThread
{
public:
	static constexpr const char* kModuleAccessError = "Module access error";

	// The related ranges are removed with the scopes only when the first flag is set.
	xwDeleteIPAMRangeThread(const std::vector<un32>& inRangeIDs, const std::vector<un32>& inScopeInstanceIDs,
	                        const std::vector<un32>& inRelatedRangeIDs, bool inFirstScopeFlag, bool inSecondScopeFlag,
	                        const std::string& inSaveComment);
	~xwDeleteIPAMRangeThread() override;

	void run() override;

private:
	std::vector<un32> itsRangeIDs;
	std::vector<un32> itsScopeInstanceIDs;
	std::vector<un32> itsRelatedRangeIDs;
	bool itsFirstScopeFlag;
	bool itsSecondScopeFlag;
	std::string itsSaveComment;
};

// Deletes one exclusion range of a scope.
#pragma once

#include <string>
#include <vector>

#include "threads/xwRequestThread.h"

// Keeps the ID, the scope index and the save comment by value, so the thread does not depend on
// the caller's data; the reference from getSaveComment ends with the thread.
class xwDHCPDeleteExcludeThread : public xwRequestThread
{
public:
	xwDHCPDeleteExcludeThread(un32 inExclusionID, un32 inScopeIndex, const std::string& inSaveComment);
	~xwDHCPDeleteExcludeThread() override;

	void run() override;

	un32 getExclusionID() const { return itsExclusionID; }
	un32 getScopeIndex() const { return itsScopeIndex; }
	const std::string& getSaveComment() const { return itsSaveComment; }

private:
	un32 itsExclusionID;
	un32 itsScopeIndex;
	std::string itsSaveComment;
};

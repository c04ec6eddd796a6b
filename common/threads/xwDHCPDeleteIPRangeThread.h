// Deletes one address pool of a scope.
#pragma once

#include <string>
#include <vector>

#include "threads/xwRequestThread.h"

// The scope index plays no part in the delete: run sends the pool ID and the save comment, and the
// index is only kept for getScopeIndex.
class xwDHCPDeleteIPRangeThread : public xwRequestThread
{
public:
	xwDHCPDeleteIPRangeThread(un32 inPoolID, un32 inScopeIndex, const std::string& inSaveComment);
	~xwDHCPDeleteIPRangeThread() override;

	void run() override;

	un32 getPoolID() const { return itsPoolID; }
	un32 getScopeIndex() const { return itsScopeIndex; }
	const std::string& getSaveComment() const { return itsSaveComment; }

private:
	un32 itsPoolID;
	un32 itsScopeIndex;
	std::string itsSaveComment;
};

// Deletes reservations of a scope.
#pragma once

#include <string>
#include <vector>

#include "threads/xwRequestThread.h"

// Holds its own copy of the ID list, so the caller may change or drop its vector after
// construction. The scope index is not sent; it is only kept for getScopeIndex.
class xwDHCPDeleteReservationThread : public xwRequestThread
{
public:
	xwDHCPDeleteReservationThread(const std::vector<un32>& inReservationIDs, un32 inScopeIndex, const std::string& inSaveComment);
	~xwDHCPDeleteReservationThread() override;

	void run() override;

	const std::vector<un32>& getReservationIDs() const { return itsReservationIDs; }
	un32 getScopeIndex() const { return itsScopeIndex; }
	const std::string& getSaveComment() const { return itsSaveComment; }

private:
	std::vector<un32> itsReservationIDs;
	un32 itsScopeIndex;
	std::string itsSaveComment;
};

// Deletes IP addresses, and afterwards refreshes what the caller shows of their range: the range's
// device list into the caller's receiver and the range itself in the configuration cache.
#pragma once

#include <string>
#include <vector>

#include "threads/xwCommandThread.h"

class xwIPAMRangeListInterface;

class xwRemoveAddressesThread : public xwCommandThread
{
public:
	// outResult is the caller's and must outlive the thread: true when the server deleted them.
	xwRemoveAddressesThread(const std::vector<un32>& inAddressIDs, bool& outResult, const std::string& inSaveComment);
	xwRemoveAddressesThread(const std::vector<un32>& inAddressIDs, un32 inRangeID, bool& outResult,
	                        xwIPAMRangeListInterface* inRangeList, const std::string& inSaveComment);
	~xwRemoveAddressesThread() override;

	void run() override;

private:
	std::vector<un32> itsAddressIDs;
	un32 itsRangeID;
	bool& itsResult;
	xwIPAMRangeListInterface* itsRangeList;
	std::string itsSaveComment;
};

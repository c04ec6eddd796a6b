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
	xwRemoveAddressesThread(const std::vector<un32>& inAddressIDs, const std::string& inSaveComment);
	xwRemoveAddressesThread(const std::vector<un32>& inAddressIDs, un32 inRangeID,
	                        xwIPAMRangeListInterface* inRangeList, const std::string& inSaveComment);
	~xwRemoveAddressesThread() override;

	void run() override;

	// Once the thread has ended: the server's answer, false when it refused to delete them (true
	// until it has answered, so also after a request that failed with an error).
	bool getResult() const { return itsResult; }
	const std::vector<un32>& getAddressIDs() const { return itsAddressIDs; }

private:
	std::vector<un32> itsAddressIDs;
	un32 itsRangeID;
	// The thread's own: the reply writes it while the thread waits for it.
	bool itsResult = true;
	xwIPAMRangeListInterface* itsRangeList;
	std::string itsSaveComment;
};

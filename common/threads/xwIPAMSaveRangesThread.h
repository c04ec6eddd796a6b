// Creates one new IP range or changes existing ones, places a new range in a folder, and re-reads
// the ranges concerned into the configuration cache. A change refused because another user changed
// the range first is shown as a message, not as the thread's error.
#pragma once

#include <string>
#include <vector>

#include "engine/xwIPAMRange.h"
#include "threads/xwRequestThread.h"

class xwIPAMSaveRangesThread : public xwRequestThread
{
public:
	static constexpr un16 kModifiedByOtherUser = 16552;

	// A new range: one before and one after range, both with the undefined ID.
	xwIPAMSaveRangesThread(const std::vector<xwIPAMRange>& inBeforeRanges, const std::vector<xwIPAMRange>& inAfterRanges,
	                       un32 inFolderID, const std::string& inSaveComment);
	~xwIPAMSaveRangesThread() override;

	void run() override;

private:
	void save(std::vector<un32>& ioRangeIDs);

	std::vector<xwIPAMRange> itsBeforeRanges;
	std::vector<xwIPAMRange> itsAfterRanges;
	un32 itsFolderID;
	std::string itsSaveComment;
};

// The base of the threads that store a zone's record changes: doSave updates a zone the central
// server has, or creates a new one from the change list, and writes the addresses the server
// assigned from an IP range back into the change list.
#pragma once

#include <list>
#include <string>
#include <utility>
#include <vector>

#include "threads/xwRequestThread.h"
#include "util/qvIPv6.h"
#include "voskdns/vuzNetTypes.h"

class qvRecordChangeList;
class xwZone;

class xwUpdateRecordsThread : public xwRequestThread
{
public:
	typedef std::list<std::pair<un32, qvIPv6>> assignedAddressList;

	xwUpdateRecordsThread() = default;
	~xwUpdateRecordsThread() override;

	// Stores the changes and returns the zone's new serial (may be empty). The request's first
	// option byte is the negation of inFlag. Moves the progress twice.
	std::string doSave(xwZone* inZone, qvRecordChangeList* ioChangeList, un32 inIPAMRangeID, bool inFlag,
	                   bool inZoneReplaced, const std::string& inSaveComment,
	                   const std::vector<vuzCustomFieldValue>& inCustomFieldValues,
	                   std::vector<std::pair<un32, un32>>& outNewRecordIDs);
	// Writes each assigned address as the dotted data of its entry's A record.
	virtual void handleAssignedAddresses(qvRecordChangeList* ioChangeList, const assignedAddressList& inAddresses);

	// The reply of the last update carried error messages (they went to the console).
	bool itsHasErrorMessages = false;
};

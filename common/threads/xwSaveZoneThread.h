// The zone editor's save: stores the zone's record changes (creating the zone when the central
// server does not have it yet), creates slave copies of a new zone on further servers, and copies
// zone options into the new zone from the zones it clones.
#pragma once

#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "threads/xwUpdateRecordsThread.h"
#include "util/qvIPAddress.h"

class xwSaveZoneThread : public xwUpdateRecordsThread
{
public:
	struct assignedAddress
	{
		un32 recPos;
		qvIPAddress address;
	};

	xwSaveZoneThread(xwZone* inZone, qvRecordChangeList* ioChangeList, un32 inIPAMRangeID, bool inZoneReplaced,
	                 const std::string& inSaveComment, const std::vector<xwZone*>& inSlaveZones,
	                 const std::vector<vuzCustomFieldValue>& inCustomFieldValues,
	                 const std::map<un32, un32>& inZoneOptionSources);
	xwSaveZoneThread(xwZone* inZone, qvRecordChangeList* ioChangeList, un32 inIPAMRangeID,
	                 const std::string& inSaveComment);
	~xwSaveZoneThread() override;

	void run() override;
	void handleAssignedAddresses(qvRecordChangeList* ioChangeList, const assignedAddressList& inAddresses) override;

	xwZone* itsZone;
	qvRecordChangeList* itsChangeList;
	un32 itsIPAMRangeID;
	bool itsZoneReplaced;
	std::string itsSaveComment;
	std::vector<xwZone*> itsSlaveZones;
	std::list<assignedAddress> itsAssignedAddresses;
	// Server ID to the zone on that server whose options the new zone takes.
	std::map<un32, un32> itsZoneOptionSources;
	std::vector<vuzCustomFieldValue> itsCustomFieldValues;
	// (change-list entry index, the record ID the server gave it)
	std::vector<std::pair<un32, un32>> itsNewRecordIDs;
	std::string itsNewSerial;

private:
	void doCreateOnSlaves();
	void doCloneZoneOptions();
};

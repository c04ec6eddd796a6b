// Creates a master zone on a DNS server from the records of a change list (each entry's record
// after the change), and gives back the new zone's ID, its serial after the save, the IDs the
// server gave to the records and the addresses it assigned to A records left without data, both
// as (entry index, value) pairs.
#pragma once

#include <list>
#include <string>
#include <utility>
#include <vector>

#include "datastruct/qvRecordChangeList.h"
#include "netobjects/qvNetRequest.h"
#include "voskdns/voskZoneTypes.h"
#include "voskdns/vuzNetTypes.h"

class xwNReqCreateZone : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x401C;

	void createZone(un32 inServerID, const std::string& inViewName, const std::string& inZoneName,
	                const qvRecordChangeList* inChangeList, bool inDirectoryIntegrated,
	                zxZoneReplication inReplication, const std::string& inPartition, const std::string& inSaveComment,
	                un32 inAddressRangeID, bool inFlagA, bool inFlagB,
	                const std::vector<vuzCustomFieldValue>& inCustomFieldValues,
	                std::vector<std::pair<un32, un32>>* outRecordIDs,
	                std::list<std::pair<un32, qvIPv6>>* outAssignedAddresses);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "zxNOT_CreateZone"; }
	std::string getName() const override { return "CreateZone"; }

	un32 getZoneID() const { return itsZoneID; }
	const std::string& getSerial() const { return itsSerial; }

private:
	un32 itsZoneID = kNoObjectID;
	std::string itsSerial;
	std::vector<std::pair<un32, un32>>* itsRecordIDs = nullptr;
	std::list<std::pair<un32, qvIPv6>>* itsAssignedAddresses = nullptr;
	// The entries of the change list sent, which the reply's assigned addresses refer to.
	un32 itsEntryCount = 0;
};

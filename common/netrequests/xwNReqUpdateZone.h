// Saves the changes of a zone as a record change list, and gives back the zone's category, its
// serial after the save, the IDs the server gave to created records and the addresses it assigned
// to A records left without data (as (entry index, value) pairs), and the server's error texts.
#pragma once

#include <list>
#include <string>
#include <utility>
#include <vector>

#include "datastruct/qvRecordChangeList.h"
#include "netobjects/qvNetRequest.h"
#include "voskdns/voskZoneTypes.h"

class xwNReqUpdateZone : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x401D;

	// inReplaced: the editor replaced the zone's whole record set at once.
	void updateZone(un32 inZoneID, const qvRecordChangeList* inChangeList, const std::string& inSaveComment,
	                un32 inAddressRangeID, bool inFlagA, bool inFlagB, bool inReplaced,
	                std::vector<std::pair<un32, un32>>* outRecordIDs,
	                std::list<std::pair<un32, qvIPv6>>* outAssignedAddresses,
	                std::vector<std::string>* outErrorMessages);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "zxNOT_UpdateZone"; }
	std::string getName() const override { return "UpdateZone"; }

	voskZoneCategory getZoneCategory() const { return itsZoneCategory; }
	const std::string& getSerial() const { return itsSerial; }

private:
	voskZoneCategory itsZoneCategory = voskZoneCategory_unknown;
	std::string itsSerial;
	std::vector<std::pair<un32, un32>>* itsRecordIDs = nullptr;
	std::list<std::pair<un32, qvIPv6>>* itsAssignedAddresses = nullptr;
	// The entries of the change list sent, which the reply's assigned addresses refer to.
	un32 itsEntryCount = 0;
	std::vector<std::string>* itsErrorMessages = nullptr;
};

// Creates a slave, stub or forward zone on a DNS server, and gives back the new zone's ID, whether
// notifying the server failed, and the zone's category.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "util/qvIPv6.h"
#include "voskdns/voskZoneTypes.h"
#include "voskdns/vuzNetTypes.h"

class xwNReqCreateSlaveZone : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x2075;

	// inMasterZoneID: the master zone whose save creates this slave, kNoObjectID for none.
	void createZone(un32 inServerID, const std::string& inViewName, const std::string& inZoneName,
	                qvZoneType inZoneType, bool inDirectoryIntegrated, zxZoneReplication inReplication,
	                const std::string& inPartition, bool inFlagC, bool inFlagD, const std::vector<qvIPv6>& inMasters,
	                const std::string& inSaveComment, un32 inMasterZoneID);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_CreateSlaveZone"; }
	std::string getName() const override { return "CreateSlaveZone"; }

	un32 getZoneID() const { return itsZoneID; }
	bool notifyFailed() const { return itsNotifyFailed; }
	voskZoneCategory getZoneCategory() const { return itsZoneCategory; }

private:
	un32 itsZoneID = kNoObjectID;
	bool itsNotifyFailed = false;
	voskZoneCategory itsZoneCategory = voskZoneCategory_unknown;
};

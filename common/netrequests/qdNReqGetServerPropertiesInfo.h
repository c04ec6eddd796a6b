// The definitions of the properties of a DHCP server, replacing the caller's list.
#pragma once

#include <string>

#include "datastruct/qvFieldUtil.h"
#include "netobjects/qvNetRequest.h"

class qdNReqGetServerPropertiesInfo : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x6042;

	qdNReqGetServerPropertiesInfo(un32 inServerID, qvFieldDefList& outDefs);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_GetServerPropertiesInfo"; }
	std::string getName() const override { return "GetServerPropertiesInfo"; }

private:
	qvFieldDefList& itsDefs;
};

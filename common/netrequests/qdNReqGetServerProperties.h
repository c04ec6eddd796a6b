// The property values of DHCP servers by server ID, replacing the caller's map.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "netrequests/qdNetRequest.h"

class qdNReqGetServerProperties : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x6043;

	qdNReqGetServerProperties(const std::vector<un32>& inServerIDs, qdFieldValueMap& outValues);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_GetServerProperties"; }
	std::string getName() const override { return "GetServerProperties"; }

private:
	qdFieldValueMap& itsValues;
};

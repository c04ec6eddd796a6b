// The DHCP option values of servers, scopes or reservations (by object type), for a DHCP policy or
// none: a map of u32 pairs the central server gives with them, and the values by object ID. Both
// caller's maps are replaced.
#pragma once

#include <string>
#include <vector>

#include "datastruct/qvObjReference.h"
#include "netobjects/qvNetRequest.h"
#include "netrequests/qdNetRequest.h"

class qdNReqGetOptions : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x6059;

	qdNReqGetOptions(objectType inObjectType, const std::vector<un32>& inObjectIDs, bool inFlag,
	                 qdNumberMap& outNumbers, qdFieldValueMap& outValues, const std::string& inPolicyName);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_GetOptions"; }
	std::string getName() const override { return "GetOptions"; }

private:
	qdNumberMap& itsNumbers;
	qdFieldValueMap& itsValues;
};

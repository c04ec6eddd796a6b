// The property values of scope instances by scope instance ID, replacing the caller's map.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "netrequests/qdNetRequest.h"

class qdNReqGetScopeProperties : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x6046;

	qdNReqGetScopeProperties(const std::vector<un32>& inScopeInstanceIDs, qdFieldValueMap& outValues);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_GetScopeProperties"; }
	std::string getName() const override { return "GetScopeProperties"; }

private:
	qdFieldValueMap& itsValues;
};

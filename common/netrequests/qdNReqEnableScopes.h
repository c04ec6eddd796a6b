// Enables or disables scope instances. No reply body is read.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"

class qdNReqEnableScopes : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x6062;

	qdNReqEnableScopes(un8 inEnable, const std::string& inSaveComment, const std::vector<un32>& inScopeInstanceIDs);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_EnableScopes"; }
	std::string getName() const override { return "EnableScopes"; }
};

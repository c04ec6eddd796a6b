// The definitions of the properties of scopes, replacing the caller's list: kind 1 names a DHCP
// server (for a scope about to be created there), kind 2 a scope instance.
#pragma once

#include <string>

#include "datastruct/qvFieldUtil.h"
#include "netobjects/qvNetRequest.h"

class qdNReqGetScopePropertiesInfo : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x6045;

	qdNReqGetScopePropertiesInfo(un32 inType, un32 inID, qvFieldDefList& outDefs);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_GetScopePropertiesInfo"; }
	std::string getName() const override { return "GetScopePropertiesInfo"; }

private:
	qvFieldDefList& itsDefs;
};

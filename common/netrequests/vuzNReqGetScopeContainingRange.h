// Reads the scopes that contain a range. Only IPv4 scopes of DHCP servers the cache knows are appended
// to the caller's vector; the other records are read and dropped.
#pragma once

#include <string>
#include <vector>

#include "engine/xwScope.h"
#include "netobjects/qvNetRequest.h"

class vuzNReqGetScopeContainingRange : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x208F;

	vuzNReqGetScopeContainingRange(un32 inRangeID, std::vector<xwScope>& outScopes);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetScopeContainingRange"; }
	std::string getName() const override { return "GetScopeContainingRange"; }

private:
	std::vector<xwScope>& itsScopes;
};

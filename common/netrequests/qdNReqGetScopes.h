// Scope instances by their IDs. The caller's vector takes exactly the scopes of the reply: surplus
// entries are dropped, missing ones added.
#pragma once

#include <string>
#include <vector>

#include "engine/xwScope.h"
#include "netobjects/qvNetRequest.h"

class qdNReqGetScopes : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20E4;

	qdNReqGetScopes(const std::vector<un32>& inScopeInstanceIDs, std::vector<xwScope>& outScopes);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetScopes"; }
	std::string getName() const override { return "GetScopes"; }

private:
	std::vector<xwScope>& itsScopes;
};

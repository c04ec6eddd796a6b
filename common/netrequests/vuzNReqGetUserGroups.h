// The ids of the groups a user belongs to, appended to the caller's vector.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqGetUserGroups : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20B9;

	vuzNReqGetUserGroups(un32 inUserId, std::vector<un32>& outGroupIds);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetUserGroups"; }
	std::string getName() const override { return "GetUserGroups"; }

private:
	std::vector<un32>& itsGroupIds;
};

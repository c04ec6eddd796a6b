// The ids of a group's members, appended to the caller's vector.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqGetGroupMembers : public qvNetRequest
{
public:
	// Static, so the code can be used without an object.
	static constexpr un16 kType = 0x20B8;

	// outUserIds is kept by reference, so a temporary will not do.
	vuzNReqGetGroupMembers(un32 inGroupId, std::vector<un32>& outUserIds);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetGroupMembers"; }
	std::string getName() const override { return "GetGroupMembers"; }

private:
	// Filled by doResponse, so the vector must still exist then.
	std::vector<un32>& itsUserIds;
};

// All user accounts and groups, appended to the caller's vectors.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

// Fetches accounts and groups together in one reply. The constructor takes the two targets and
// writes no payload of its own; doResponse then fills them, users first.
class vuzNReqGetUsersAndGroups : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20A1;

	vuzNReqGetUsersAndGroups(std::vector<vuzUserInfo>* outUsers, std::vector<vuzGroupInfo>* outGroups);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetUsersAndGroups"; }
	std::string getName() const override { return "GetUsersAndGroups"; }

private:
	// Neither vector is owned; both must stay valid until doResponse has run.
	std::vector<vuzUserInfo>* itsUsers;
	std::vector<vuzGroupInfo>* itsGroups;
};

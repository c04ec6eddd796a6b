// The logged-on user's privileges, stored into gUser in one step once the whole reply was read. A
// module's admin privilege counts only together with access to that module.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqGetUserPrivileges : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x2083;

	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetUserPrivileges"; }
	std::string getName() const override { return "GetUserPrivileges"; }
};

// Changes user accounts; the reply's serials go to the accounts in order.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqModifyUsers : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20A3;

	explicit vuzNReqModifyUsers(std::vector<vuzUserInfo>& ioUsers);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_ModifyUsers"; }
	std::string getName() const override { return "ModifyUsers"; }

private:
	std::vector<vuzUserInfo>& itsUsers;
};

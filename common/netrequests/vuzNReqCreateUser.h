// Creates a user account; the reply gives the new account its id and serial.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqCreateUser : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20A2;

	explicit vuzNReqCreateUser(vuzUserInfo& ioUser);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_CreateUser"; }
	std::string getName() const override { return "CreateUser"; }

private:
	vuzUserInfo& itsUser;
};

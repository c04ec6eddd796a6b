// Creates a group; the reply gives the new group its id and serial.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqCreateGroup : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20A6;

	explicit vuzNReqCreateGroup(vuzGroupInfo& ioGroup);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_CreateGroup"; }
	std::string getName() const override { return "CreateGroup"; }

private:
	vuzGroupInfo& itsGroup;
};

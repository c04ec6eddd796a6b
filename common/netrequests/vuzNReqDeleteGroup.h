// Deletes a group; no reply is read.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqDeleteGroup : public qvNetRequest
{
public:
	// Belongs to the class, so getType() gives the same value for every instance.
	static constexpr un16 kType = 0x20A8;

	// Explicit, so passing a bare ID cannot create a request.
	explicit vuzNReqDeleteGroup(un32 inGroupId);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_DeleteGroup"; }
	std::string getName() const override { return "DeleteGroup"; }
};

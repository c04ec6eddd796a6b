// Deletes a user account; no reply is read.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqDeleteUser : public qvNetRequest
{
public:
	// Readable without an instance; getType() returns it through the base interface.
	static constexpr un16 kType = 0x20A4;

	// Explicit, so an un32 is not taken for a delete request by conversion.
	explicit vuzNReqDeleteUser(un32 inUserId);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_DeleteUser"; }
	std::string getName() const override { return "DeleteUser"; }
};

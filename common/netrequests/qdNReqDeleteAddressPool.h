// Deletes one address pool of a scope.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"

// The body is complete once the constructor returns. doResponse is not overridden, so the reply is
// left to the base class and no result is kept here.
class qdNReqDeleteAddressPool : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x6052;

	qdNReqDeleteAddressPool(un32 inPoolID, bool inFlag, const std::string& inSaveComment);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_DeleteAddressPool"; }
	std::string getName() const override { return "DeleteAddressPool"; }
};

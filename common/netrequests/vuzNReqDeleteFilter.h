// Deletes a saved filter. No reply is read.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"

class vuzNReqDeleteFilter : public qvNetRequest
{
public:
	// The same value getType() returns, available without an object.
	static constexpr un16 kType = 0x2098;

	// Explicit, so a bare ID is not silently converted into a request.
	explicit vuzNReqDeleteFilter(un32 inFilterID);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_DeleteFilter"; }
	std::string getName() const override { return "DeleteFilter"; }
};

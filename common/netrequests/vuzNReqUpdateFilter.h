// Changes a saved filter, given in its text form. No reply is read.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"

class vuzNReqUpdateFilter : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x2097;

	vuzNReqUpdateFilter(un32 inFilterID, const std::string& inFilterText);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_UpdateFilter"; }
	std::string getName() const override { return "UpdateFilter"; }
};

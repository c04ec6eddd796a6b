// Changes a scheduled script. No reply is read.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "netrequests/xwScheduledScript.h"

class vuzNReqEditScheduledScript : public qvNetRequest
{
public:
	// Constant for the class, so it can be compared with a type code without an object.
	static constexpr un16 kType = 0x20E7;

	// The fields are written during construction, and the class keeps no reference to inScript.
	explicit vuzNReqEditScheduledScript(const xwScheduledScript& inScript);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_EditScheduledScript"; }
	std::string getName() const override { return "EditScheduledScript"; }
};

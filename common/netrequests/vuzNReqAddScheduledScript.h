// Adds a scheduled script. No reply is read.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "netrequests/xwScheduledScript.h"

// Takes the whole xwScheduledScript but writes its members into the payload in the constructor, so
// the record may change or go away afterwards.
class vuzNReqAddScheduledScript : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20E6;

	explicit vuzNReqAddScheduledScript(const xwScheduledScript& inScript);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_AddScheduledScript"; }
	std::string getName() const override { return "AddScheduledScript"; }
};

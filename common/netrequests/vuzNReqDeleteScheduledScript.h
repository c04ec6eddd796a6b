// Deletes scheduled scripts; a single ID travels as a list of one. No reply is read.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"

class vuzNReqDeleteScheduledScript : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20E8;

	explicit vuzNReqDeleteScheduledScript(un32 inScriptID);
	explicit vuzNReqDeleteScheduledScript(const std::vector<un32>& inScriptIDs);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_DeleteScheduledScript"; }
	std::string getName() const override { return "DeleteScheduledScript"; }
};

// Stores one exclusion range of a scope (a new one or a change of an existing one).
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class qdNReqSaveExcludeRange : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x6053;

	qdNReqSaveExcludeRange(const vuzExclusionInfo& inExclusion, const std::string& inSaveComment);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_SaveExcludeRange"; }
	std::string getName() const override { return "SaveExcludeRange"; }
};

// The IDs the central server selects for a filtered scope option; appended to the caller's vector.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"

class qdNReqSelectFilteredScopeOption : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x605B;

	qdNReqSelectFilteredScopeOption(un32 inValue1, un32 inValue2, const std::string& inText,
	                                std::vector<un32>& outIDs);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_SelectFilteredScopeOption"; }
	std::string getName() const override { return "SelectFilteredScopeOption"; }

private:
	std::vector<un32>& itsIDs;
};

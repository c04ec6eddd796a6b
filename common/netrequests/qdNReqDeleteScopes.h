// Deletes scope instances. The two lists of the reply are appended to the caller's vectors; the
// client passes flags and lists through from the removal of IP ranges.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"

class qdNReqDeleteScopes : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x604F;

	qdNReqDeleteScopes(const std::vector<un32>& inScopeInstanceIDs, un8 inFlag1, un8 inFlag2,
	                   const std::string& inSaveComment, std::vector<un32>& outFirstIDs,
	                   std::vector<un32>& outSecondIDs);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_DeleteScopes"; }
	std::string getName() const override { return "DeleteScopes"; }

private:
	std::vector<un32>& itsFirstIDs;
	std::vector<un32>& itsSecondIDs;
};

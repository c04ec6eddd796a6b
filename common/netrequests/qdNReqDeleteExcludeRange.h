// Deletes one exclusion range of a scope.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"

// The range is named by its ID alone, with no scope ID or addresses in the body. The reply is left
// to the base class's doResponse.
class qdNReqDeleteExcludeRange : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x6054;

	qdNReqDeleteExcludeRange(un32 inExclusionID, const std::string& inSaveComment);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_DeleteExcludeRange"; }
	std::string getName() const override { return "DeleteExcludeRange"; }
};

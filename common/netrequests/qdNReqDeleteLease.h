// Deletes the lease of one address in a scope.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "util/qvIPAddress.h"

// A lease is named by scope instance and address, not by an ID of its own. Unlike the deletion of
// pools or reservations, the request carries no save comment.
class qdNReqDeleteLease : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x605E;

	qdNReqDeleteLease(un32 inScopeInstanceID, const qvIPAddress& inLeaseAddress);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_DeleteLease"; }
	std::string getName() const override { return "DeleteLease"; }
};

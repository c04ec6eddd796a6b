// Deletes reservations by their IDs.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"

// One request covers the whole list of IDs. The list is written out in the constructor, and the
// class has no member that refers to the caller's vector afterwards.
class qdNReqDeleteReservation : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x6057;

	qdNReqDeleteReservation(const std::vector<un32>& inReservationIDs, const std::string& inSaveComment);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_DeleteReservation"; }
	std::string getName() const override { return "DeleteReservation"; }
};

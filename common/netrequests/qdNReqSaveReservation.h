// Stores changed reservations.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

// One request can carry several reservations, which then share the same save comment; the payload
// is built in the constructor, and no reply handling is added here.
class qdNReqSaveReservation : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x6056;

	qdNReqSaveReservation(const std::vector<vuzReservationInfo>& inReservations, const std::string& inSaveComment);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_SaveReservation"; }
	std::string getName() const override { return "SaveReservation"; }
};

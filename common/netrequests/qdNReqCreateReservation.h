// Creates reservations in scopes; the IDs of the new reservations come back in record order.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class qdNReqCreateReservation : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x6055;

	qdNReqCreateReservation(const std::vector<vuzReservationInfo>& inReservations, const std::string& inSaveComment,
	                        std::vector<un32>& outReservationIDs);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_CreateReservation"; }
	std::string getName() const override { return "CreateReservation"; }

private:
	std::vector<un32>& itsReservationIDs;
};

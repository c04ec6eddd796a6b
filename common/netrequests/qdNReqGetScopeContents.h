// What lies inside one scope: its address pools, exclusion ranges, reservations and leases. Only
// the kinds whose vector is given are asked for and read; each given vector is emptied when its
// kind is reached in the reply.
#pragma once

#include <string>
#include <vector>

#include "dhcp/qvLease.h"
#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class qdNReqGetScopeContents : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x6050;

	qdNReqGetScopeContents(un32 inScopeInstanceID, bool inFlag, std::vector<vuzAddressPoolInfo>* outPools,
	                       std::vector<vuzExclusionInfo>* outExclusions,
	                       std::vector<vuzReservationInfo>* outReservations, std::vector<qvLease>* outLeases);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_GetScopeContents"; }
	std::string getName() const override { return "GetScopeContents"; }

private:
	std::vector<vuzAddressPoolInfo>* itsPools;
	std::vector<vuzExclusionInfo>* itsExclusions;
	std::vector<vuzReservationInfo>* itsReservations;
	std::vector<qvLease>* itsLeases;
};

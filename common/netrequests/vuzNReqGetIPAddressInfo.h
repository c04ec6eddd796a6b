// Reads the host, custom-field and reservation data of an IP address; the lists are appended to the
// caller's vectors.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqGetIPAddressInfo : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20D4;

	vuzNReqGetIPAddressInfo(un32 inAddressID, std::vector<vuzHostInfo>& outHosts, bool& outFlag,
	                        std::vector<vuzCustomFieldValue>& outValues,
	                        std::vector<vuzReservationInfo>& outReservations);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetIPAddressInfo"; }
	std::string getName() const override { return "GetIPAddressInfo"; }

private:
	std::vector<vuzHostInfo>& itsHosts;
	bool& itsFlag;
	std::vector<vuzCustomFieldValue>& itsValues;
	std::vector<vuzReservationInfo>& itsReservations;
};

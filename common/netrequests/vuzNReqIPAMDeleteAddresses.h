// Deletes the data of addresses by their IDs; the server's flag goes into the caller's bool.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"

class vuzNReqIPAMDeleteAddresses : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20C5;

	vuzNReqIPAMDeleteAddresses(const std::vector<un32>& inAddressIDs, const std::string& inSaveComment, bool& outFlag);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_IPAM_deleteAddresses"; }
	std::string getName() const override { return "IPAMDeleteAddresses"; }

private:
	bool& itsFlag;
};

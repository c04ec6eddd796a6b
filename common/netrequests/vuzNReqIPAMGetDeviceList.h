// Lists the devices (IP addresses) of a range, of given address IDs or of a query. Each row of the
// reply is handed to the receiver as soon as it is read, on the thread that reads the reply.
#pragma once

#include <string>
#include <vector>

#include "engine/xwIPAMRangeListInterface.h"
#include "netobjects/qvNetRequest.h"

class vuzNReqIPAMGetDeviceList : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20C6;

	// All addresses of the range.
	vuzNReqIPAMGetDeviceList(xwIPAMRangeListInterface* inReceiver, un32 inRangeID);
	// The addresses with these IDs.
	vuzNReqIPAMGetDeviceList(xwIPAMRangeListInterface* inReceiver, const std::vector<un32>& inAddressIDs);
	// The addresses the query selects.
	vuzNReqIPAMGetDeviceList(xwIPAMRangeListInterface* inReceiver, const xwIPAMRangeListInterface::query& inQuery);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_IPAM_getDeviceList"; }
	std::string getName() const override { return "IPAMGetDeviceList"; }

private:
	xwIPAMRangeListInterface* itsReceiver;
};

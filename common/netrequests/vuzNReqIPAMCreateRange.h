// Creates an IP range from the client's range. The server answers with the new range's ID and a list
// of IDs, both kept here for the caller.
#pragma once

#include <string>
#include <vector>

#include "engine/xwIPAMRange.h"
#include "netobjects/qvNetRequest.h"

class vuzNReqIPAMCreateRange : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20C0;

	vuzNReqIPAMCreateRange(const xwIPAMRange& inRange, const std::string& inSaveComment);
	un16 doResponse(qvNetReader& inReader) override;
	un32 getNewRangeID() const { return itsNewRangeID; }
	const std::vector<un32>& getIDs() const { return itsIDs; }
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_IPAM_createRange"; }
	std::string getName() const override { return "IPAMCreateRange"; }

private:
	un32 itsNewRangeID = kNoObjectID;
	std::vector<un32> itsIDs;
};

// Reads preferred servers: the IDs are appended to the caller's vector, the flag goes into its bool.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"

class vuzNReqGetPreferredServers : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20ED;

	vuzNReqGetPreferredServers(const std::vector<un32>& inIDs, std::vector<un32>& outServerIDs, bool& outFlag);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetPreferredServers"; }
	std::string getName() const override { return "GetPreferredServers"; }

private:
	std::vector<un32>& itsServerIDs;
	bool& itsFlag;
};

// Reads a zone's options: a flag kept in the request, then the options into the caller's set.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "util/qvProperties.h"

class xwNReqGetZoneOptions : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x4021;

	void getZoneOption(un32 inZoneID, un32 inServerID, bool inFlag, qvProperties* inProperties);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "zxNOT_GetZoneOptions"; }
	std::string getName() const override { return "GetZoneOptions"; }

	bool getResult() const { return itsResult; }

private:
	bool itsResult = false;
	qvProperties* itsProperties = nullptr;
};

// Reads a DNS server's options: a flag kept in the request, then the options into the caller's set.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "util/qvProperties.h"

class xwNReqGetServerOptions : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x4012;

	void getServerOption(un32 inServerID, qvProperties* inProperties);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "zxNOT_GetServerOptions"; }
	std::string getName() const override { return "GetServerOptions"; }

	bool getResult() const { return itsResult; }

private:
	bool itsResult = false;
	qvProperties* itsProperties = nullptr;
};

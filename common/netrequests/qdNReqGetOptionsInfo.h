// The definitions of the DHCP options of a server, replacing the caller's list.
#pragma once

#include <string>

#include "datastruct/qvFieldUtil.h"
#include "netobjects/qvNetRequest.h"

class qdNReqGetOptionsInfo : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x6058;

	qdNReqGetOptionsInfo(un32 inServerID, bool inFlag1, bool inFlag2, qvFieldDefList& outDefs);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_GetOptionsInfo"; }
	std::string getName() const override { return "GetOptionsInfo"; }

private:
	qvFieldDefList& itsDefs;
};

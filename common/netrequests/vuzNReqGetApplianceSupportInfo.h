// An appliance's support information, relayed by the central server: a text and the support
// bundle (its bytes, as a blob).
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"

class vuzNReqGetApplianceSupportInfo : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x800B;

	vuzNReqGetApplianceSupportInfo(un32 inApplianceID, std::string& outText, std::string& outBundle);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "yqNOT_GetSupportInfo"; }
	std::string getName() const override { return "GetApplianceSupportInfo"; }

private:
	std::string& itsText;
	std::string& itsBundle;
};

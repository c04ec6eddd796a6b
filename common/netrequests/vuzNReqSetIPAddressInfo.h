// Changes the host and custom-field data of an IP address. The texts of the server's answer are kept
// here.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqSetIPAddressInfo : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20D5;

	vuzNReqSetIPAddressInfo(un32 inAddressID, const std::vector<vuzHostInfo>& inHosts1,
	                        const std::vector<vuzCustomFieldValue>& inValues1, const std::vector<vuzHostInfo>& inHosts2,
	                        const std::vector<vuzCustomFieldValue>& inValues2, bool inFlag,
	                        const std::string& inSaveComment);
	un16 doResponse(qvNetReader& inReader) override;
	const std::vector<std::string>& getTexts() const { return itsTexts; }
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_SetIPAddressInfo"; }
	std::string getName() const override { return "SetIPAddressInfo"; }

private:
	std::vector<std::string> itsTexts;
};

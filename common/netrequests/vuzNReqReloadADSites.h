// Has the central server re-read the Active Directory sites. The payload is empty and no reply is
// read.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"

class vuzNReqReloadADSites : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x2079;

	vuzNReqReloadADSites() = default;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_ReloadADSites"; }
	std::string getName() const override { return "ReloadADSites"; }
};

// Adds Active Directory sites. No reply is read.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

// The sites travel together in one request; the constructor writes them at once, so later changes
// to the caller's vector do not reach it.
class vuzNReqAddADSites : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x207C;

	explicit vuzNReqAddADSites(const std::vector<vuzADSiteInfo>& inSites);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_AddADSites"; }
	std::string getName() const override { return "AddADSites"; }
};

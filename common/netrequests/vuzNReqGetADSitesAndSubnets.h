// The Active Directory forests with their sites and each site's subnets. The caller's list is
// emptied before the reply is read.
#pragma once

#include <list>
#include <string>

#include "engine/xwADForest.h"
#include "netobjects/qvNetRequest.h"

class vuzNReqGetADSitesAndSubnets : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x207A;

	explicit vuzNReqGetADSitesAndSubnets(std::list<xwADForest>& outForests) : itsForests(outForests) {}
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetADSitesAndSubnets"; }
	std::string getName() const override { return "GetADSitesAndSubnets"; }

private:
	std::list<xwADForest>& itsForests;
};

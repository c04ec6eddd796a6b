// Saves a zone's options, and gives back whether reloading the server failed and the zone's
// category.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "util/qvProperties.h"
#include "voskdns/voskZoneTypes.h"

class xwNReqSaveZoneOptions : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x4022;

	xwNReqSaveZoneOptions(un32 inZoneID, un32 inServerID, bool inFlag, const qvProperties* inProperties, bool inFlagE,
	                      const std::string& inSaveComment, bool& outReloadFailed, voskZoneCategory& outZoneCategory);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "zxNOT_SetZoneOptions"; }
	std::string getName() const override { return "SaveZoneOptions"; }

private:
	bool& itsReloadFailed;
	voskZoneCategory& itsZoneCategory;
};

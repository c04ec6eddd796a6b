// The central server's system settings, read into the caller's settings: the values of the names
// the client knows are stored, other names are skipped.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzSystemSettings.h"

class vuzNReqGetSystemSettings : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20A9;

	explicit vuzNReqGetSystemSettings(vuzSystemSettings& outSettings) : itsSettings(outSettings) {}
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetSystemSettings"; }
	std::string getName() const override { return "GetSystemSettings"; }

private:
	vuzSystemSettings& itsSettings;
};

// Asks the central server to analyse a zone. The reply is a run of rows up to its end, each
// u32, u32, string, string, u32, string and a record change list; the rows are read in full and
// kept nowhere, and the result window is only held.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"

class xwDNSExpertResultWindow;

class vuzNReqAnalyzeZone : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x2074;

	vuzNReqAnalyzeZone(xwDNSExpertResultWindow* inWindow, un32 inZoneID);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_AnalyzeZone"; }
	std::string getName() const override { return "AnalyzeZone"; }

private:
	[[maybe_unused]] xwDNSExpertResultWindow* itsWindow;
};

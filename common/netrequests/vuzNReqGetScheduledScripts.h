// Reads the scheduled scripts, appended to the caller's vector.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "netrequests/xwScheduledScript.h"

// Collects scheduled scripts from the server's reply in a vector the caller owns. The target is a
// pointer, and doResponse copes with null by decoding the records without storing them.
class vuzNReqGetScheduledScripts : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20E5;

	explicit vuzNReqGetScheduledScripts(std::vector<xwScheduledScript>* outScripts);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetScheduledScripts"; }
	std::string getName() const override { return "GetScheduledScripts"; }

private:
	// Not owned; when not null it must stay valid until doResponse has run.
	std::vector<xwScheduledScript>* itsScripts;
};

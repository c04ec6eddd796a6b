// Reads the monitors of scopes into the caller's map by scope key; a key already present keeps its
// entry.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqGetScopeMonitors : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20E9;

	vuzNReqGetScopeMonitors(const std::vector<un32>& inScopeIDs, std::map<un32, vuzScopeMonitor>& outMonitors);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetScopeMonitors"; }
	std::string getName() const override { return "GetScopeMonitors"; }

private:
	std::map<un32, vuzScopeMonitor>& itsMonitors;
};

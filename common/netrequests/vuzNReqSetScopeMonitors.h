// Sets the monitors of scopes, sent in ascending key order. No reply is read.
#pragma once

#include <map>
#include <string>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqSetScopeMonitors : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20EA;

	explicit vuzNReqSetScopeMonitors(const std::map<un32, vuzScopeMonitor>& inMonitors);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_SetScopeMonitors"; }
	std::string getName() const override { return "SetScopeMonitors"; }
};

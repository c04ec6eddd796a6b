// Removes the monitors of scopes. No reply is read.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"

class vuzNReqRemoveScopeMonitors : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20EB;

	// Takes the IDs of the scopes, not of their monitors. Explicit, because a one-argument
	// constructor would otherwise let a bare vector pass as a request.
	explicit vuzNReqRemoveScopeMonitors(const std::vector<un32>& inScopeIDs);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_RemoveScopeMonitors"; }
	std::string getName() const override { return "RemoveScopeMonitors"; }
};

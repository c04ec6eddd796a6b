// Hands leases to the central server.
#pragma once

#include <string>
#include <vector>

#include "dhcp/qvLease.h"
#include "netobjects/qvNetRequest.h"

// The constructor writes the whole request, so the object declares no fields for the leases and no
// reply handling of its own.
class qdNReqCreateLeases : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x602C;

	qdNReqCreateLeases(un32 inValue, const std::vector<qvLease>& inLeases);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_CreateLeases"; }
	std::string getName() const override { return "CreateLeases"; }
};

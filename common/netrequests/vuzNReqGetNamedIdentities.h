// The users and groups by id and name, into the caller's set (one entry per id).
#pragma once

#include <set>
#include <string>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqGetNamedIdentities : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20B7;

	explicit vuzNReqGetNamedIdentities(std::set<vuzNamedIdentity>& outIdentities);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetNamedIdentities"; }
	std::string getName() const override { return "GetNamedIdentities"; }

private:
	std::set<vuzNamedIdentity>& itsIdentities;
};

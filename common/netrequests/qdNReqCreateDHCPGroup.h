// Creates a DHCP group under an object; the new group's ID is kept (undefined until the reply).
#pragma once

#include <string>

#include "datastruct/qvObjReference.h"
#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class qdNReqCreateDHCPGroup : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x6049;

	qdNReqCreateDHCPGroup(objectType inObjectType, un32 inID, const std::string& inText1, const std::string& inText2);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_CreateGroup"; }
	std::string getName() const override { return "CreateDHCPGroup"; }

	un32 getGroupID() const { return itsGroupID; }

private:
	un32 itsGroupID = kNoObjectID;
};

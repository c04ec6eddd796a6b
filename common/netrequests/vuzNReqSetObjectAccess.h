// Sets the access list of an object. No reply is read.
#pragma once

#include <string>
#include <vector>

#include "datastruct/qvObjReference.h"
#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

// One-way request that takes everything it carries through its constructor: an object's type and
// ID, two identity access lists and a text. It has no setters and no doResponse() override, only
// the getters that identify it.
class vuzNReqSetObjectAccess : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x2092;

	vuzNReqSetObjectAccess(objectType inObjectType, un32 inObjectID, const std::vector<vuzIdentityAccess>& inAccess1,
	                       const std::vector<vuzIdentityAccess>& inAccess2, const std::string& inText);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_SetObjectAccess"; }
	std::string getName() const override { return "SetObjectAccess"; }
};

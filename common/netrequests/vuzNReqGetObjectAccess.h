// Reads the access list of an object: texts and access entries appended to the caller's vectors,
// and a value into its u32.
#pragma once

#include <string>
#include <vector>

#include "datastruct/qvObjReference.h"
#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqGetObjectAccess : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x2091;

	vuzNReqGetObjectAccess(objectType inObjectType, un32 inObjectID, std::vector<std::string>& outTexts, un32& outValue,
	                       std::vector<vuzIdentityAccess>& outAccess);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetObjectAccess"; }
	std::string getName() const override { return "GetObjectAccess"; }

private:
	std::vector<std::string>& itsTexts;
	un32& itsValue;
	std::vector<vuzIdentityAccess>& itsAccess;
};

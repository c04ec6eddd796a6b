// Reads the custom-field values of objects, appended to the caller's vector.
#pragma once

#include <string>
#include <vector>

#include "datastruct/qvObjReference.h"
#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqGetCustomFieldValues : public qvNetRequest
{
public:
	// Static, so the code is known without an instance.
	static constexpr un16 kType = 0x20D8;

	// The type is sent once, ahead of the IDs, so one request covers objects of a single type.
	vuzNReqGetCustomFieldValues(objectType inObjectType, const std::vector<un32>& inObjectIDs,
	                            std::vector<vuzCustomFieldValuesObjectID>& outValues);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetCustomFieldValues"; }
	std::string getName() const override { return "GetCustomFieldValues"; }

private:
	// A reference to the caller's vector, which has to stay alive until doResponse has run.
	std::vector<vuzCustomFieldValuesObjectID>& itsValues;
};

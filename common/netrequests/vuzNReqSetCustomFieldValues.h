// Sets the custom-field values of objects. The caller's vector is what is sent and, emptied, receives
// the objects of the server's answer.
#pragma once

#include <string>
#include <vector>

#include "datastruct/qvObjReference.h"
#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqSetCustomFieldValues : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20D7;

	vuzNReqSetCustomFieldValues(objectType inObjectType, std::vector<vuzCustomFieldValuesObjectID>& ioValues,
	                            const std::string& inSaveComment);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_SetCustomFieldValues"; }
	std::string getName() const override { return "SetCustomFieldValues"; }

private:
	std::vector<vuzCustomFieldValuesObjectID>& itsValues;
};

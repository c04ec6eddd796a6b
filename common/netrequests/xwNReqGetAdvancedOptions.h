// Reads the advanced options of a server or other object into the request's own list.
#pragma once

#include <string>
#include <vector>

#include "datastruct/qvObjReference.h"
#include "netobjects/qvNetRequest.h"
#include "netrequests/voskAdvancedValue.h"

// The type and ID are fixed at construction, so each object asks about one target.
class xwNReqGetAdvancedOptions : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x4024;

	xwNReqGetAdvancedOptions(objectType inObjectType, un32 inObjectID);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "zxNOT_GetAdvancedOptions"; }
	std::string getName() const override { return "GetAdvancedOptions"; }

	// Refers to the request's own list: empty until doResponse has run, and gone with the request,
	// so copy it to keep it longer.
	const std::vector<voskAdvancedValue>& getValues() const { return itsValues; }

private:
	objectType itsObjectType;
	un32 itsObjectID;
	std::vector<voskAdvancedValue> itsValues;
};

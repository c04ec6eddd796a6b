// Saves the advanced options of a server or other object; the server's answer flag is kept in the
// request.
#pragma once

#include <string>
#include <vector>

#include "datastruct/qvObjReference.h"
#include "netobjects/qvNetRequest.h"
#include "netrequests/voskAdvancedValue.h"

class xwNReqSetAdvancedOptions : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x4025;

	xwNReqSetAdvancedOptions(objectType inObjectType, un32 inObjectID, const std::vector<voskAdvancedValue>& inValues,
	                         const std::string& inSaveComment);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "zxNOT_SetAdvancedOptions"; }
	std::string getName() const override { return "SetAdvancedOptions"; }

	bool getResult() const { return itsResult; }

private:
	bool itsResult = false;
};

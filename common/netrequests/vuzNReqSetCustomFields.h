// Sets custom-field definitions. No reply is read.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqSetCustomFields : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20DB;

	// The flag has no default, so each caller must choose it; it travels after the list, in the
	// same order as the parameters here.
	vuzNReqSetCustomFields(const std::vector<vuzCustomField>& inFields, bool inFlag);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_SetCustomFields"; }
	std::string getName() const override { return "SetCustomFields"; }
};

// Sets the order of custom fields. No reply is read.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqSetCustomFieldsOrder : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20DD;

	// Takes vuzCustomFieldOrder entries, not the full vuzCustomField definitions that
	// vuzNReqSetCustomFields sends. Explicit, so a vector of entries is not converted into a
	// request by accident.
	explicit vuzNReqSetCustomFieldsOrder(const std::vector<vuzCustomFieldOrder>& inOrder);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_SetCustomFieldsOrder"; }
	std::string getName() const override { return "SetCustomFieldsOrder"; }
};

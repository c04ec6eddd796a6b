// Deletes a custom-field definition. No reply is read.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"

class vuzNReqDeleteCustomField : public qvNetRequest
{
public:
	// Static, so the code can be used without building a request.
	static constexpr un16 kType = 0x20DC;

	// Explicit, so a plain number never turns into a delete request unasked.
	explicit vuzNReqDeleteCustomField(un32 inFieldID);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_DeleteCustomField"; }
	std::string getName() const override { return "DeleteCustomField"; }
};

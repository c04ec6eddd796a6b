// Changes a scope instance.
#pragma once

#include <string>

#include "engine/xwScope.h"
#include "netobjects/qvNetRequest.h"

// Takes the client's xwScope, while the payload holds a qvScope; the conversion happens in the
// constructor, so later changes to the xwScope do not reach the request.
class qdNReqUpdateScope : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x604E;

	qdNReqUpdateScope(const xwScope& inScope, const std::string& inSaveComment);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_UpdateScope"; }
	std::string getName() const override { return "UpdateScope"; }
};

// Type 26: carries a text and the connection information of this process to the peer. Nothing in
// this system sends one; its reply is not read.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"

class yixNReqAddReverseConnection : public qvNetRequest
{
public:
	explicit yixNReqAddReverseConnection(const std::string& inText);

	un16 getType() const override { return qvNetObjectType::kAddReverseConnection; }
	std::string getTypeAsString() const override { return "qvNOT_AddReverseConnection"; }
	std::string getName() const override { return "AddReverseConnection"; }
};

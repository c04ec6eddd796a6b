// Has the central server initialize a managed server. No reply is read.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"

class vuzNReqInitializeServer : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20BE;

	vuzNReqInitializeServer(un32 inServerID, bool inFlag);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_InitializeServer"; }
	std::string getName() const override { return "InitializeServer"; }
};

// A message to every console logged on to the central server; no reply is read.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqSendMessage : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20B3;

	explicit vuzNReqSendMessage(const std::string& inText);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_SendMessage"; }
	std::string getName() const override { return "SendMessage"; }
};

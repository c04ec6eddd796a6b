// The sessions logged on to the central server, appended to the caller's vector.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqWho : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x2080;

	explicit vuzNReqWho(std::vector<vuzSessionInfo>& outSessions);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_Who"; }
	std::string getName() const override { return "Who"; }

private:
	std::vector<vuzSessionInfo>& itsSessions;
};

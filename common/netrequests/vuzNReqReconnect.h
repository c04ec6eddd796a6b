// Asks the central server to reconnect a managed server. One object serves a whole list of servers:
// reconnect sets the next one, and the server's answer of the last run is kept.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqReconnect : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20A0;

	void reconnect(un32 inServerId, bool inDNSServer);
	un16 doResponse(qvNetReader& inReader) override;
	bool getResult() const { return itsResult; }
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_Reconnect"; }
	std::string getName() const override { return "Reconnect"; }

private:
	bool itsResult = false;
};

// The first request on every new connection (type 2): sends this side's tracing wish, and reads
// the answering side's description into the caller's qvConnectionInfo. It carries no caller
// context.
#pragma once

#include "netobjects/qvConnectionInfo.h"
#include "netobjects/qvNetRequest.h"

class qvNetReqConnect : public qvNetRequest
{
public:
	qvNetReqConnect() = default;

	un16 getType() const override { return qvNetObjectType::kConnect; }
	std::string getTypeAsString() const override { return "qvNOT_Connect"; }
	std::string getName() const override { return "Connect"; }
	un16 doResponse(qvNetReader& inReader) override;
	void establishSpan() override {}
	void readRequestContext(qvNetReader&) override {}
	un32 readRequestContext(const un8*, un32) override { return 0; }
	un32 writeRequestContext(un8*) override { return 0; }

	// Remembers where the answer goes and writes the payload (one byte).
	virtual void connect(qvConnectionInfo* outConnectionInfo);

private:
	qvClientInfo itsClientInfo;
	qvConnectionInfo* itsConnectionInfo = nullptr;
};

// The serving side of the connect handshake: answers with the description of this process. A
// server program derives its connect response from it and gives it its type and names. It is
// served on a connection that has not logged on.
#pragma once

#include "netobjects/qvConnectionInfo.h"
#include "netobjects/qvNetResponse.h"

class qvNetResConnect : public qvNetResponse
{
public:
	// The description of this process with the four values overridden.
	qvNetResConnect(un16 inProtocolVersion, bool inHasFingerPrint, bool inUpdatable, bool inAuxFlag);

	bool needsAuthenticatedConnection() const override { return false; }
	un16 doResponse(qvNetReader& inReader) override;
	void readRequestContext(qvNetReader&) override {}
	un32 readRequestContext(const un8*, un32) override { return 0; }
	un32 writeRequestContext(un8*) override { return 0; }

	// Fills the description of this process; in the daemon's build the "FingerPrint" and "GUID"
	// preferences of the running server are read (a missing GUID is made and stored).
	static void getConnectionInfo(qvConnectionInfo& outConnectionInfo);

	const qvConnectionInfo& getInfo() const { return itsInfo; }

	// The protocol version of this library's build.
	static constexpr un16 kProtocolVersion = 0x1020;

protected:
	qvConnectionInfo itsInfo;
};

// The central server's side of a connection to the daemon, for tests and the benchmark: connects
// with the library's client classes, logs on and sends requests of any type.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "netobjects/qvConnectionInfo.h"
#include "qvTypes.h"

class qvNetObjectHandler;

// A request of any type with a raw body; the reply's bytes are kept.
class yqTestRequest : public qvNetRequest
{
public:
	yqTestRequest(un16 inType, const std::vector<un8>& inBody);

	un16 getType() const override { return itsType; }
	un16 doResponse(qvNetReader& inReader) override;

	std::vector<un8> itsReply;

private:
	un16 itsType;
};

class yqTestPeer
{
public:
	// Connects to 127.0.0.1 on the port, wishing for compression or not; throws qvException on
	// failure.
	explicit yqTestPeer(un16 inPort, bool inCompress = true);
	~yqTestPeer();
	yqTestPeer(const yqTestPeer&) = delete;
	yqTestPeer& operator=(const yqTestPeer&) = delete;

	// Runs the request and waits at most the time for its end; the error code (0 on success) and
	// its built message.
	un16 send(qvNetRequest& ioRequest, std::string* outMessage = nullptr, un32 inTimeoutMs = 180000);
	un16 request(un16 inType, const std::vector<un8>& inBody, std::vector<un8>* outReply = nullptr,
	             std::string* outMessage = nullptr, un32 inTimeoutMs = 180000);
	// Log-on with the fingerprint.
	un16 login(const std::string& inFingerPrint, std::string* outMessage = nullptr,
	           const std::string& inUserName = "admin", un32 inHello = 0, un32 inTimeout = 0);
	// The state byte the daemon reports for a signature (-1 when the request failed).
	int packageState(const std::string& inSignature);

	const qvConnectionInfo& connectionInfo() const { return itsInfo; }
	qvNetObjectHandler* handler() const { return itsHandler; }

	// How long the peer's connection may go without receiving before it gives up (ms).
	static constexpr un32 kReceiveTimeout = 240000;

private:
	qvConnectionInfo itsInfo;
	qvNetObjectHandler* itsHandler = nullptr;
};

// Test helpers for client requests: the payload a request wrote, its reply reader run over reply
// bytes, and an in-process peer that records what requests arrive and answers with fixed bytes.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/qvServerKeyStore.h"
#include "netobjects/qvNetObjectHandler.h"
#include "netobjects/qvNetRequest.h"
#include "qvTypes.h"

namespace qvtest
{
// The bytes in the request's writer (its payload once written).
std::string payloadOf(qvNetObject& inObject);
// Runs the request's doResponse over the bytes; the reader's exceptions pass through.
un16 feedReply(qvNetObject& ioObject, const std::string& inReply);

// Bytes from hexadecimal digits; blanks between them are ignored.
std::string fromHex(const std::string& inHex);

// One request as the peer received it.
struct ReceivedRequest
{
	un16 itsType = 0;
	std::string itsPayload;
};

// Two connection handlers over a loopback connection, both started: the client side for the test's
// requests, and the serving side that answers each type of the reply table with its bytes (empty
// by default) and records every request. The secure form runs the encrypted handshake with a test
// key pair of 1024 bits; the plain form has no encryption. One peer at a time per process.
class ReplyPeer
{
public:
	enum Kind
	{
		secure,
		plain
	};

	ReplyPeer(Kind inKind, const std::map<un16, std::string>& inReplies);
	~ReplyPeer();
	ReplyPeer(const ReplyPeer&) = delete;
	ReplyPeer& operator=(const ReplyPeer&) = delete;

	bool isReady() const { return itsClient && itsServer; }
	qvNetObjectHandler& client() { return *itsClient; }
	std::vector<ReceivedRequest> received() const;
	// Runs the request on the client handler; 0 or the failure's code, its text in outText.
	un16 run(qvNetRequest& ioRequest, std::string* outText = nullptr);

private:
	qvServerKeyStore itsKeyStore;
	std::unique_ptr<qvNetObjectHandler> itsClient;
	std::unique_ptr<qvNetObjectHandler> itsServer;
};

// Collects every log line up to the level written while it lives (a handler of that level, which
// also decides whether the debug checks run).
class LogCapture
{
public:
	explicit LogCapture(int inLevel = 7);
	~LogCapture();
	LogCapture(const LogCapture&) = delete;
	LogCapture& operator=(const LogCapture&) = delete;
	std::vector<std::string> lines() const;
	bool contains(const std::string& inText) const;
};
}

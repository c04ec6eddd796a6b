/*
 * Lets a test drive client requests without a real server: a request can be checked in memory by
 * its payload and reply reader, or run against a ReplyPeer, which joins two handlers over
 * loopback. A request run on the client side reaches a ReplyDouble on the serving side, which
 * records it and writes the fixed bytes for its type. Replies and records are process-wide
 * variables behind one mutex, because the factory function that makes a double receives nothing
 * but the type. LogCapture gathers log lines in a similar global list under a mutex of its own.
 */
#include "support/qvRequestHarness.h"

#include <cctype>
#include <thread>

#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "net/qvSecureTCPEndpoint.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetResponse.h"
#include "threads/qvThread.h"

namespace qvtest
{
namespace
{
std::mutex& peerMutex()
{
	static std::mutex sMutex;
	return sMutex;
}
std::map<un16, std::string> gReplies;
std::vector<ReceivedRequest> gReceived;

class ReplyDouble : public qvNetResponse
{
public:
	explicit ReplyDouble(un16 inType) : itsType(inType) {}
	un16 getType() const override { return itsType; }
	std::string getName() const override { return "ReplyDouble"; }
	bool needsAuthenticatedConnection() const override { return false; }
	un16 doResponse(qvNetReader& inReader) override
	{
		ReceivedRequest theRequest;
		theRequest.itsType = itsType;
		theRequest.itsPayload.assign(static_cast<const char*>(inReader.getCurrentPosition()), inReader.remaining());
		std::lock_guard<std::mutex> theLock(peerMutex());
		// Recorded before the reply is written, so a test that has its answer finds the request in
		// received().
		gReceived.push_back(std::move(theRequest));
		const std::string& theReply = gReplies[itsType];
		itsWriter.putData(theReply.data(), static_cast<un32>(theReply.size()));
		return 0;
	}

private:
	un16 itsType;
};

qvNetResponse* makeReplyDouble(un16 inType)
{
	return new ReplyDouble(inType);
}

const qvRSACryptor& testKeys()
{
	// Made on first use and shared by later secure peers, since generating a key pair is slow.
	static const qvRSACryptor sKeys = [] {
		qvRSACryptor theKeys;
		theKeys.generateKeys(1024);
		return theKeys;
	}();
	return sKeys;
}

un16 portOf(const qvTCPEndpoint& inListener)
{
	sockaddr_storage theAddress{};
	socklen_t theLength = sizeof(theAddress);
	if (::getsockname(inListener.getListenSockets().at(0), reinterpret_cast<sockaddr*>(&theAddress), &theLength) != 0)
		return 0;
	// The port field has the same offset in the IPv4 and IPv6 address structures, so this cast
	// reads either one.
	return ntohs(reinterpret_cast<sockaddr_in*>(&theAddress)->sin_port);
}
}

std::string payloadOf(qvNetObject& inObject)
{
	const qvNetWriter& theWriter = inObject.getWriter();
	return std::string(reinterpret_cast<const char*>(theWriter.getBuffer()), theWriter.count());
}

un16 feedReply(qvNetObject& ioObject, const std::string& inReply)
{
	qvNetReader theReader(inReply.data(), static_cast<un32>(inReply.size()));
	return ioObject.doResponse(theReader);
}

std::string fromHex(const std::string& inHex)
{
	std::string theBytes;
	// The first digit of a pair waits here, and -1 means none is waiting. For "1F" the 1 waits,
	// then F gives 15 and the byte is 1 * 16 + 15 = 31. Blanks are skipped without touching it, so
	// "1 F" gives the same byte. Other characters are not checked for, so the input must hold
	// hexadecimal digits and blanks only.
	int theHigh = -1;
	for (const char theChar : inHex)
	{
		if (std::isspace(static_cast<unsigned char>(theChar)))
			continue;
		const int theDigit = std::isdigit(static_cast<unsigned char>(theChar))
		                         ? theChar - '0'
		                         : std::tolower(static_cast<unsigned char>(theChar)) - 'a' + 10;
		if (theHigh < 0)
			theHigh = theDigit;
		else
		{
			theBytes.push_back(static_cast<char>(theHigh * 16 + theDigit));
			theHigh = -1;
		}
	}
	return theBytes;
}

ReplyPeer::ReplyPeer(Kind inKind, const std::map<un16, std::string>& inReplies)
{
	{
		// Both tables start afresh here, which is why a second peer alive at the same time would
		// disturb the first.
		std::lock_guard<std::mutex> theLock(peerMutex());
		gReplies = inReplies;
		gReceived.clear();
	}
	qvThread::Init();
	itsKeyStore.setRecordFirstKey(true);
	const qvIPv6 theLoopback = qvIPv6::from_string("127.0.0.1");
	std::unique_ptr<qvTCPEndpoint> theListener;
	std::unique_ptr<qvTCPEndpoint> theClient;
	if (inKind == secure)
	{
		auto theSecureListener = std::make_unique<qvSecureTCPEndpoint>(nullptr, 5000, false);
		theSecureListener->itsCryptor.itsPrivateKey = testKeys().itsPrivateKey;
		theSecureListener->itsCryptor.itsPublicKey = testKeys().itsPublicKey;
		auto theSecureClient = std::make_unique<qvSecureTCPEndpoint>(nullptr, 5000, false);
		// The client is given the address of a member declared before both handlers, so the store
		// is destroyed after them.
		theSecureClient->setKeyStore(&itsKeyStore);
		theListener = std::move(theSecureListener);
		theClient = std::move(theSecureClient);
	}
	else
	{
		theListener = std::make_unique<qvTCPEndpoint>(nullptr, 5000);
		theClient = std::make_unique<qvTCPEndpoint>(nullptr, 5000);
	}
	if (theListener->startListen(0, theLoopback) != 0)
		return;
	std::unique_ptr<qvNetEndpoint> theAccepted;
	// accept waits for the client, so it runs on its own thread while connect runs on this one.
	// The join must come before theAccepted is read or the function returns, as the thread uses
	// local variables by reference.
	std::thread theAcceptor([&] { theAccepted.reset(theListener->accept()); });
	const un16 theResult = theClient->connect(theLoopback, portOf(*theListener));
	theAcceptor.join();
	// An early return leaves both handlers null, which isReady() reports as false.
	if (theResult != 0 || !theAccepted)
		return;
	qvThread* const theMain = qvThread::getMainThread();
	itsServer = std::make_unique<qvNetObjectHandler>(theMain, theAccepted.release(), false,
	                                                 qvNetObjectHandler::kDefaultMaxDataSize);
	// The factory is filled before the handlers start, so the first request to arrive finds its
	// double.
	for (const auto& [theType, theReply] : inReplies)
		itsServer->getResponseFactory()[theType] = &makeReplyDouble;
	itsClient = std::make_unique<qvNetObjectHandler>(theMain, theClient.release(), false,
	                                                 qvNetObjectHandler::kDefaultMaxDataSize);
	itsServer->start();
	itsClient->start();
}

ReplyPeer::~ReplyPeer()
{
	// Either handler may be null after a constructor that returned early. Both are stopped here,
	// before the members are destroyed.
	if (itsClient)
		qvNetObjectHandler::stopHandler(itsClient.get());
	if (itsServer)
		qvNetObjectHandler::stopHandler(itsServer.get());
}

std::vector<ReceivedRequest> ReplyPeer::received() const
{
	std::lock_guard<std::mutex> theLock(peerMutex());
	return gReceived;
}

// Needs a peer for which isReady() is true, since itsClient is used without a check.
un16 ReplyPeer::run(qvNetRequest& ioRequest, std::string* outText)
{
	try
	{
		itsClient->runAndWait(&ioRequest);
		return 0;
	}
	catch (const qvException& theException)
	{
		if (outText)
			*outText = theException.what();
		return theException.code();
	}
}

namespace
{
std::mutex& logMutex()
{
	static std::mutex sMutex;
	return sMutex;
}
std::vector<std::string> gLogLines;

bool collect(qvInfoLogLevel, const std::string& inText)
{
	std::lock_guard<std::mutex> theLock(logMutex());
	gLogLines.push_back(inText);
	return true;
}
}

LogCapture::LogCapture(int inLevel)
{
	{
		// Cleared before the handler is registered; the other order could drop lines of this
		// capture.
		std::lock_guard<std::mutex> theLock(logMutex());
		gLogLines.clear();
	}
	qvInfoLog::registerHandler(&collect, inLevel);
}

LogCapture::~LogCapture()
{
	qvInfoLog::unRegisterHandler(&collect);
}

std::vector<std::string> LogCapture::lines() const
{
	std::lock_guard<std::mutex> theLock(logMutex());
	return gLogLines;
}

bool LogCapture::contains(const std::string& inText) const
{
	// Searches a copy taken under the lock, line by line, so text that spans two log lines is not
	// found.
	for (const std::string& theLine : lines())
		if (theLine.find(inText) != std::string::npos)
			return true;
	return false;
}
}

// A server program for the server tests, built on qvServer with a small response table:
//   2    connect (protocol version 0x0301, like the updater's)
//   14   crash dump (always refused)
//   100  echo (plain): replies with the request's bytes
//   101  threaded echo: replies with the request's bytes reversed
//   102  fail (plain): error 1234 "Test failure "$x"."
//   103  throw (threaded): throws 4321 "Thrown on "$t"."
//   104  needs a logged-on connection: replies "secret"
//   105  log-on: u32 keep-alive interval, u32 time-out (0 keeps the handler's), then the user name
//   106  blocker (threaded): waits until stopped, at most 30 s
//   107  packet log (plain): replies with "<length>[L] " for each request packet
// QV_TEST_LOG_CHECK_MS sets the period of the log checker; QV_TEST_LOOPBACK_PEER_COUNTED_AS names
// the address under which the connections of the peer 127.0.0.1 are counted before they log on
// (so that a test can place that peer in another network than the rest of 127/8).
#include <cstdlib>
#include <string>

#include "messages/qvException.h"
#include "net/qvSecureTCPEndpoint.h"
#include "netobjects/qvNetCrashDump.h"
#include "netobjects/qvNetObjectHandler.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetResConnect.h"
#include "netobjects/qvThreadedNetResponse.h"
#include "netobjects/server/qvServer.h"
#include "qvFlavour.h"
#include "threads/qvThread.h"
#include "util/qvIPv6.h"

namespace
{
std::string rest(qvNetReader& inReader)
{
	std::string theBytes(inReader.remaining(), '\0');
	if (!theBytes.empty())
		inReader.getData(theBytes.data(), static_cast<un32>(theBytes.size()));
	return theBytes;
}

class Connect : public qvNetResConnect
{
public:
	Connect() : qvNetResConnect(0x0301, true, qvServer::isUpdatable(), false) {}
	un16 getType() const override { return 2; }
	std::string getTypeAsString() const override { return "qvNOT_Connect"; }
	std::string getName() const override { return "Connect"; }
};

class Echo : public qvNetResponse
{
public:
	un16 getType() const override { return 100; }
	std::string getName() const override { return "Echo"; }
	bool needsAuthenticatedConnection() const override { return false; }
	un16 doResponse(qvNetReader& inReader) override
	{
		const std::string theBytes = rest(inReader);
		itsWriter.putData(theBytes.data(), static_cast<un32>(theBytes.size()));
		return 0;
	}
};

class ThreadedEcho : public qvThreadedNetResponse
{
public:
	un16 getType() const override { return 101; }
	std::string getName() const override { return "ThreadedEcho"; }
	bool needsAuthenticatedConnection() const override { return false; }
	un16 doThreadedResponse(qvNetReader& inReader) override
	{
		const std::string theBytes = rest(inReader);
		const std::string theReversed(theBytes.rbegin(), theBytes.rend());
		itsWriter.putData(theReversed.data(), static_cast<un32>(theReversed.size()));
		return 0;
	}
};

class Fail : public qvNetResponse
{
public:
	un16 getType() const override { return 102; }
	std::string getName() const override { return "Fail"; }
	bool needsAuthenticatedConnection() const override { return false; }
	un16 doResponse(qvNetReader& inReader) override
	{
		setErrorMessage(1234, "Test failure \"$x\".", 'x', rest(inReader));
		return 1234;
	}
};

class Throw : public qvThreadedNetResponse
{
public:
	un16 getType() const override { return 103; }
	std::string getName() const override { return "Throw"; }
	bool needsAuthenticatedConnection() const override { return false; }
	un16 doThreadedResponse(qvNetReader& inReader) override
	{
		throw qvException(4321, "Thrown on \"$t\".", 't', rest(inReader));
	}
};

class NeedsLogon : public qvNetResponse
{
public:
	un16 getType() const override { return 104; }
	std::string getName() const override { return "NeedsLogon"; }
	un16 doResponse(qvNetReader&) override
	{
		itsWriter.putString("secret");
		return 0;
	}
};

class Logon : public qvNetResponse
{
public:
	un16 getType() const override { return 105; }
	std::string getName() const override { return "Logon"; }
	bool needsAuthenticatedConnection() const override { return false; }
	un16 doResponse(qvNetReader& inReader) override
	{
		const un32 theHello = inReader.getUn32();
		const un32 theTimeout = inReader.getUn32();
		const std::string theUser = inReader.getConstStrPtr();
		qvNetObjectHandler* const theHandler = getNetObjectHandler();
		if (theHello != 0)
			theHandler->setHelloValue(theHello);
		if (theTimeout != 0)
			theHandler->setTimeoutValue(theTimeout);
		theHandler->setUserName(theUser);
		theHandler->setConnectionAuthenticated(true);
		return 0;
	}
};

class Blocker : public qvThreadedNetResponse
{
public:
	un16 getType() const override { return 106; }
	std::string getName() const override { return "Blocker"; }
	bool needsAuthenticatedConnection() const override { return false; }
	un16 doThreadedResponse(qvNetReader&) override
	{
		for (int i = 0; i < 1500 && !needsToStop(); ++i)
			qvThread::sleep(20, getAbortEvent());
		itsWriter.putString("released");
		return 0;
	}
};

class PacketLog : public qvNetResponse
{
public:
	un16 getType() const override { return 107; }
	std::string getName() const override { return "PacketLog"; }
	bool needsAuthenticatedConnection() const override { return false; }
	un16 copyFromNet(const un8* inData, un32 inLength, bool inLast) override
	{
		itsLog += std::to_string(inLength) + (inLast ? "L" : "") + " ";
		return qvNetResponse::copyFromNet(inData, inLength, inLast);
	}
	un16 doResponse(qvNetReader&) override
	{
		itsWriter.putString(itsLog);
		return 0;
	}

private:
	std::string itsLog;
};

template <class T>
qvNetResponse* make(un16)
{
	return new T;
}

class TestServer : public qvServer
{
public:
	TestServer() : qvServer(qv::project{"Test Server", "Test Server", "testserver"}, 4603, 100)
	{
		if (const char* thePeriod = std::getenv("QV_TEST_LOG_CHECK_MS"))
			setLogCheckInterval(static_cast<un32>(std::strtoul(thePeriod, nullptr, 10)));
		if (const char* theCounted = std::getenv("QV_TEST_LOOPBACK_PEER_COUNTED_AS"))
			itsLoopbackCountedAs = qvIPv6::from_string(theCounted);
	}

	void preRun() override
	{
		qvServer::preRun();
		itsResponseFactory[2] = &make<Connect>;
		itsResponseFactory[14] = &qvNetResCrashDump::Make_qvNetResCrashDump;
		itsResponseFactory[100] = &make<Echo>;
		itsResponseFactory[101] = &make<ThreadedEcho>;
		itsResponseFactory[102] = &make<Fail>;
		itsResponseFactory[103] = &make<Throw>;
		itsResponseFactory[104] = &make<NeedsLogon>;
		itsResponseFactory[105] = &make<Logon>;
		itsResponseFactory[106] = &make<Blocker>;
		itsResponseFactory[107] = &make<PacketLog>;
	}

protected:
	qvIPv6 countedAddress(const qvIPv6& inPeer) const override
	{
		return !itsLoopbackCountedAs.isZero() && inPeer == qvIPv6(127, 0, 0, 1) ? itsLoopbackCountedAs : inPeer;
	}

private:
	qvIPv6 itsLoopbackCountedAs;
};
}

int main(int argc, char* argv[])
{
	qvSetLibraryFlavour(qvLibraryFlavour::daemon);
	// A build with the undefined-behaviour sanitizer checks the type behind a virtual call, the
	// first time it meets it, through a pipe of its own. Under the descriptor shortage that the
	// tests make it has none, and it would take the objects of a connection that could not be set
	// up for broken ones: the calls of that path are made once here, while there are descriptors.
	(void)qvException(260).message().buildMessage();
	delete new qvSecureTCPEndpoint(nullptr, 0, false);
	TestServer theServer;
	return theServer.execute(argc, argv);
}

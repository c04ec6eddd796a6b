// The stand-in central server qvstandin: a qvServer that answers the central server's requests
// from an in-memory data set read from a JSON fixture. A test peer for the client, not the
// product.
//   qvstandin -f -x <fixture.json> [-p port] [-a address] [-d datadir] [-k bits] [-n]
// Port 1231 and 127.0.0.1 unless given. The data directory holds the key pair (made on the first
// start with -k bits, 2048 by default) and the request journal. -n: no encryption (tests only).
#pragma once

#include <sys/types.h>

#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "netobjects/server/qvServer.h"
#include "sxDataSet.h"
#include "sxJournal.h"
#include "sxMessagePusher.h"
#include "sxRequest.h"
#include "threads/qvMemMutex.h"

class qvNetObjectHandler;
class qvNetReader;
class qvNetResponse;
class qvThreadedNetResponse;

class sxServer : public qvServer
{
public:
	static constexpr un16 kDefaultPort = 1231;
	static constexpr un32 kConnectionLimit = 100;
	static constexpr un16 kDefaultKeyBits = 2048;

	explicit sxServer(const qv::project& inProject);
	~sxServer() override;

	bool parseMainArgs(std::vector<argument>& ioArguments) override;
	void print_help() override;
	// Reads the fixture and the key pair and registers the answered request types.
	void preRun() override;

	// Every request type the stand-in answers, in type order.
	static const std::vector<sxRequestType>& requestTypes();
	// Names and types as a fixture's faults may give them.
	static std::map<std::string, un16> requestTypeNames();
	// Per request type, the payload fields that an expected payload may name.
	static std::map<un16, std::vector<std::string>> payloadFieldNames();

	// ---- called by the responses
	// The response factory of every answered type.
	static qvNetResponse* makeResponse(un16 inType);
	// Serves one request: counts the call, applies the fixture's fault for it, runs the handler,
	// writes the journal line. inThreaded: the response when it runs on its own thread.
	static un16 serve(qvNetResponse& ioResponse, const sxRequestType& inType, qvNetReader& inReader,
	                  qvThreadedNetResponse* inThreaded);
	// The connection of a new response's handler is known from then on until it ends.
	static void connectionSeen(qvNetObjectHandler* inHandler);

	static sxServer* getCurrentStandin();

	// Sends the text as a pushed message (0x20B4) to every logged-on connection; called by the
	// pusher thread only.
	void pushToLoggedOn(const std::string& inText);

private:
	static void connectionEnded(qvNetObjectHandler* inHandler);
	// Re-reads the fixture when its modification time changed (the data mutex held).
	void refreshFixture();
	un16 answer(qvNetResponse& ioResponse, const sxRequestType& inType, qvNetReader& inReader,
	            qvThreadedNetResponse* inThreaded);
	// Whether the request changes data and the logged-on user is read-only (the data mutex held).
	bool refusedAsReadOnly(const sxRequestType& inType, const sxRequestDetail& inDetail,
	                       const std::string& inUser) const;

	std::string itsFixturePath;
	un16 itsKeyBits = kDefaultKeyBits;
	bool itsEncryption = true;

	qvMemMutex itsDataMutex{"sxServer data"};
	sxDataSet itsData;
	timespec itsFixtureTime{};
	std::map<un16, un32> itsCalls;
	// The calls of each XML command since the fixture was read.
	std::map<std::string, un32> itsCommandCalls;
	sxPushQueue itsPushQueue;
	sxConnections itsConnections;
	un32 itsLastSerial = 0;
	sxJournal itsJournal;
};

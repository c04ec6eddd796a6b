// What the zone and DNS-server thread suites share: a stand-in serving the base data set with a
// case's change, a full login that fills the cache, the names the stand-in journalled since a
// mark, a window that keeps what its thread sent through the pipe, and the messages the owner
// side was told.
#pragma once

#include <json/json.h>

#include <memory>
#include <string>
#include <vector>

#include "controllers/qvPipe.h"
#include "support/qvTempDirectory.h"
#include "xwSessionTest.h"

class xwServer;
class xwZone;

namespace dnsthreadtest
{
// A pipe item as the owner received it.
struct pipeItem
{
	unsigned itsTag = 0;
	unsigned itsItem = 0;
	unsigned itsKind = 0;
	int itsValue = 0;
	std::string itsText;
};

class PipeOwner : public sessiontest::ThreadOwner
{
public:
	explicit PipeOwner(qvControllerSkin* inSkin) : sessiontest::ThreadOwner(inSkin) {}
	void newDataInPipe(qvProgressThread* inThread, const qvPipe::pipeData& inData) override;
	std::vector<pipeItem> itsItems;
	// Called after each item is kept.
	std::function<void(qvProgressThread*, const pipeItem&)> itsOnItem;
};

class DNSThreadTest : public sessiontest::SessionTest
{
protected:
	void SetUp() override;
	void TearDown() override;

	// Starts the stand-in with the base data set and the change (top-level members replaced, XML
	// commands one by one, servers by ID), and logs alice on with the full reload.
	void start(const Json::Value& inChange = Json::Value(Json::objectValue));
	// The request names (XML commands by their own names) journalled since the mark.
	std::vector<std::string> namesSince(size_t inMark) const;
	std::vector<std::string> namesSinceStart() const { return namesSince(itsLoginMark); }
	size_t mark() const;
	// "result=<code>" and the note of each request of that name since the login.
	std::vector<std::string> notes(const std::string& inName) const;
	// The messages reported since the last call, and the console lines (cleared by start).
	static std::vector<std::string> takeMessages();
	static std::vector<std::string> consoleLines();

	static xwZone* zone(un32 inID, un32 inServerID = 0xFFFFFFFF);
	static xwServer* server(un32 inID);
	// A change that answers the XML command with the document, expecting the body.
	static void answer(Json::Value& ioChange, const std::string& inCommand, const std::string& inAnswer,
	                   const std::string& inExpect = std::string());
	// A change with a fault of the request type (or XML command with inCommand) on the call.
	static void fault(Json::Value& ioChange, const std::string& inType, un16 inCode, unsigned inCall = 0,
	                  bool inCommand = false);

	// Runs the thread as the command line does; inOnDone reads it while it still exists. The
	// messages the thread reported are kept in itsMessages.
	sessiontest::outcome run(xwRequestThread* inThread, unsigned inFlags = 9,
	                         const std::function<void(qvProgressThread*)>& inOnDone = nullptr);
	std::vector<std::string> itsMessages;

	Json::Value itsBase;
	qvTempDirectory itsDirectory;
	std::string itsFixture;
	std::unique_ptr<qvtest::StandinProcess> itsStandin;
	size_t itsLoginMark = 0;
};
}

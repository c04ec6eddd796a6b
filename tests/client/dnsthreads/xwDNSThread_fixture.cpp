#include "xwDNSThreadTest.h"

#include <fstream>
#include <sstream>

#include "controllers/xwApplication.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwThreadLauncher.h"
#include "engine/xwZone.h"
#include "util/qvMessageReporter.h"

namespace dnsthreadtest
{
namespace
{
Json::Value readBase()
{
	std::ifstream theStream(std::string(QV_DNSTHREADS_FIXTURE_DIR) + "/dns.json");
	Json::Value theValue;
	Json::CharReaderBuilder theBuilder;
	std::string theErrors;
	EXPECT_TRUE(Json::parseFromStream(theBuilder, theStream, &theValue, &theErrors)) << theErrors;
	return theValue;
}

// Each journal line's name, an XML command by its own name, with its result and note when asked for.
std::vector<std::string> journalEntries(const std::string& inJournal, size_t inFrom, bool inNotes)
{
	std::vector<std::string> theNames;
	std::istringstream theLines(inJournal);
	std::string theLine;
	for (size_t n = 0; std::getline(theLines, theLine); ++n)
	{
		// Every line is counted, even one skipped below for having no name, so that the index
		// agrees with the line count mark() returns.
		if (n < inFrom)
			continue;
		std::string theName;
		// The command is looked for first, so a line with both fields is listed under its command.
		// The offsets 10 and 6 are the lengths of the searched texts. In "3 name=GetDNSData
		// result=0" the field is at 1, the name starts at 7 and the next space is at 17, which
		// gives 17 - 1 - 6 = 10 characters.
		const size_t theCommand = theLine.find(" command=\"");
		const size_t theField = theLine.find(" name=");
		if (theCommand != std::string::npos)
			theName = theLine.substr(theCommand + 10, theLine.find('"', theCommand + 10) - theCommand - 10);
		else if (theField != std::string::npos)
			theName = theLine.substr(theField + 6, theLine.find(' ', theField + 6) - theField - 6);
		else
			continue;
		if (inNotes)
		{
			// "result=<code>" and the handler's note after it.
			const size_t theResult = theLine.find(" result=");
			// Adding 1 drops the leading space of the match, and the rest of the line is kept, as
			// in "InitializeServer result=0 server=1 flag=1".
			theName += theResult == std::string::npos ? "" : " " + theLine.substr(theResult + 1);
		}
		theNames.push_back(theName);
	}
	return theNames;
}
}

void PipeOwner::newDataInPipe(qvProgressThread* inThread, const qvPipe::pipeData& inData)
{
	pipeItem theItem;
	theItem.itsTag = inData.itsUserValue1;
	theItem.itsItem = inData.itsUserValue2;
	theItem.itsKind = inData.itsKind;
	theItem.itsValue = inData.getInt32();
	if (inData.getString())
		theItem.itsText = inData.getString();
	// The item is stored before the callback runs, so the callback finds it in itsItems. It
	// receives the local copy, which stays valid even if it changes the vector.
	itsItems.push_back(theItem);
	if (itsOnItem)
		itsOnItem(inThread, theItem);
}

void DNSThreadTest::SetUp()
{
	sessiontest::SessionTest::SetUp();
	itsBase = readBase();
	itsFixture = itsDirectory / "dns.json";
	takeMessages();
	xwtest::events().clear();
}

void DNSThreadTest::TearDown()
{
	sessiontest::SessionTest::TearDown();
	gConfig.clear();
	gConfig.clearMissingDNSServerAndZones();
	itsStandin.reset();
}

void DNSThreadTest::start(const Json::Value& inChange)
{
	// The change goes into a copy, so itsBase stays intact and tests can take server entries from
	// it to build their change.
	Json::Value theData = itsBase;
	for (const std::string& theKey : inChange.getMemberNames())
	{
		if (theKey == "xmlCommands")
			for (const std::string& theCommand : inChange[theKey]["commands"].getMemberNames())
				theData[theKey]["commands"][theCommand] = inChange[theKey]["commands"][theCommand];
		else if (theKey == "dnsServers")
		{
			// A matching server is replaced as a whole, not member by member, so the change has to
			// carry the complete entry. An ID that the base lacks changes nothing.
			for (const Json::Value& theServer : inChange[theKey])
				for (Json::Value& theOld : theData[theKey])
					if (theOld["id"] == theServer["id"])
						theOld = theServer;
		}
		else
			theData[theKey] = inChange[theKey];
	}
	// The fixture must be written before the process starts, since its path is passed on the
	// command line.
	qvTempDirectory::write(itsFixture, Json::writeString(Json::StreamWriterBuilder(), theData));
	itsStandin = std::make_unique<qvtest::StandinProcess>(QV_STANDIN_BINARY,
	                                                      qvtest::StandinOptions(itsFixture).arguments({"-ll", "7"}));
	ASSERT_TRUE(itsStandin->start());
	const sessiontest::loginRun theLogin =
	    sessiontest::logIn(sessiontest::serverText(*itsStandin), "alice", "alice-pw-7", true);
	ASSERT_TRUE(theLogin.itsOutcome.itsSuccess) << theLogin.itsOutcome.itsText;
	// The mark is taken after the login, so the login's own requests do not appear in
	// namesSinceStart() or notes().
	itsLoginMark = mark();
	takeMessages();
	gApp->clearConsole();
	xwtest::events().clear();
}

size_t DNSThreadTest::mark() const
{
	std::istringstream theLines(itsStandin->journal());
	std::string theLine;
	size_t theCount = 0;
	while (std::getline(theLines, theLine))
		++theCount;
	return theCount;
}

std::vector<std::string> DNSThreadTest::namesSince(size_t inMark) const
{
	return journalEntries(itsStandin->journal(), inMark, false);
}

std::vector<std::string> DNSThreadTest::notes(const std::string& inName) const
{
	std::vector<std::string> theNotes;
	// The space after the name keeps a longer name with the same beginning from matching.
	for (const std::string& theEntry : journalEntries(itsStandin->journal(), itsLoginMark, true))
		if (theEntry.rfind(inName + " ", 0) == 0 || theEntry == inName)
			theNotes.push_back(theEntry.size() > inName.size() ? theEntry.substr(inName.size() + 1) : "");
	return theNotes;
}

std::vector<std::string> DNSThreadTest::takeMessages()
{
	std::vector<std::string> theTexts;
	qvMessageReporter::messageLevel theLevel;
	qvMessage theMessage;
	while (qvMessageReporter::getFirstMessage(theLevel, theMessage))
		theTexts.push_back(theMessage.buildMessage());
	return theTexts;
}

std::vector<std::string> DNSThreadTest::consoleLines()
{
	return gApp->getConsoleLines();
}

xwZone* DNSThreadTest::zone(un32 inID, un32 inServerID)
{
	std::vector<xwZone*> theZones;
	gConfig.getZonesByID(inID, theZones);
	// The same zone ID can exist on several servers. With the default server ID the first zone
	// found is returned, otherwise the one on that server; no match records a failure and gives
	// null.
	for (xwZone* const theZone : theZones)
		if (inServerID == 0xFFFFFFFF || theZone->getServer()->getID() == inServerID)
			return theZone;
	ADD_FAILURE() << "no zone " << inID;
	return nullptr;
}

xwServer* DNSThreadTest::server(un32 inID)
{
	xwServer* const theServer = gConfig.findServerByID(inID);
	EXPECT_TRUE(theServer) << "no server " << inID;
	return theServer;
}

void DNSThreadTest::answer(Json::Value& ioChange, const std::string& inCommand, const std::string& inAnswer,
                           const std::string& inExpect)
{
	Json::Value& theCommand = ioChange["xmlCommands"]["commands"][inCommand];
	theCommand["answer"] = inAnswer;
	if (!inExpect.empty())
		theCommand["expect"] = inExpect;
}

void DNSThreadTest::fault(Json::Value& ioChange, const std::string& inType, un16 inCode, unsigned inCall,
                          bool inCommand)
{
	Json::Value theFault;
	if (inCommand)
		theFault["command"] = inType;
	else
		theFault["type"] = inType;
	// A call number of 0 leaves the field out. With 3, as the server tests use it, the first two
	// requests succeed and the third is refused.
	if (inCall != 0)
		theFault["call"] = inCall;
	theFault["error"]["code"] = inCode;
	theFault["error"]["message"] = "Refused by the test (" + std::to_string(inCode) + ").";
	ioChange["faults"].append(theFault);
}

sessiontest::outcome DNSThreadTest::run(xwRequestThread* inThread, unsigned inFlags,
                                        const std::function<void(qvProgressThread*)>& inOnDone)
{
	// Messages and dialogs of earlier work are discarded before the launch, so that itsMessages
	// holds only what belongs to this run.
	takeMessages();
	xwtest::dialogManager().itsShown.clear();
	sessiontest::ThreadOwner* const theOwner = sessiontest::launch(inThread, inFlags);
	theOwner->itsOnThreadDone = [this, inOnDone](qvProgressThread* inDone) {
		if (inOnDone)
			inOnDone(inDone);
		// The idle steps show what was reported while the thread ran; the rest is still queued.
		itsMessages.clear();
		// The prefix of 7 characters is cut off so that a message already shown reads the same as
		// one still in the queue. Shown messages come first, as they were reported earlier.
		for (const std::string& theShown : xwtest::dialogManager().itsShown)
			itsMessages.push_back(theShown.rfind("Error: ", 0) == 0 ? theShown.substr(7) : theShown);
		for (const std::string& theQueued : takeMessages())
			itsMessages.push_back(theQueued);
	};
	return sessiontest::waitForEnd(theOwner);
}
}

// The open-zone and save-zone threads against the stand-in: what the editor reads after the
// thread, the requests in their order and the cache's zones.
#include <set>

#include "datastruct/qvRecordChangeList.h"
#include "datastruct/qvRecordCollection.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwView.h"
#include "engine/xwZone.h"
#include "threads/xwGetZoneOptionsThread.h"
#include "threads/xwOpenZoneThread.h"
#include "threads/xwSaveZoneThread.h"
#include "xwDNSThreadTest.h"

using namespace dnsthreadtest;

namespace
{
// Opens and saves zones through their threads and checks what an editor would find afterwards:
// records, flags, progress, serial, messages and the zones in gConfig. An openRun holds the
// collections the open thread fills through the pointers it is given, and beside them the values
// that open() copies from the thread object in its done callback. The save tests build a change
// list with createEntry(), and the save thread writes assigned addresses back into that same list.
// Both kinds of caller data must therefore outlive the thread.
struct openRun
{
	sessiontest::outcome itsOutcome;
	qvRecordCollection itsRecords;
	qvRecordCollection itsDirectives;
	// Starts with an ID no reply contains. It is gone after opening, which proves that the thread
	// replaces the set instead of adding to it.
	std::set<un32> itsLocked{999};
	std::vector<bool> itsFlags;
	un32 itsProgressMax = 0;
};

// The record number is the caller's own key: assigned addresses are reported under it. Empty data
// in an A record asks for an address to be assigned.
qvRecordChangeList::entry createEntry(const std::string& inName, qvResRecType inType, const std::string& inData,
                                      int32 inRecNo)
{
	qvRecordChangeList::entry theEntry;
	theEntry.type = qvRecordChangeList::type_create;
	theEntry.newRecNo = inRecNo;
	theEntry.after = qvResourceRecord(nullptr, inName, "300", inType, inData, "", 0, true);
	return theEntry;
}
}

class ZoneEditTest : public DNSThreadTest
{
protected:
	// Opens a zone and waits for the end. The flags and the progress belong to the thread object
	// and are copied in the callback; records, directives and locked IDs are written straight into
	// outRun.
	void open(un32 inZoneID, openRun& outRun)
	{
		auto* const theThread = new xwOpenZoneThread(zone(inZoneID), &outRun.itsRecords, &outRun.itsDirectives,
		                                             outRun.itsLocked);
		sessiontest::ThreadOwner* const theOwner = sessiontest::launch(theThread);
		theOwner->itsOnThreadDone = [&outRun](qvProgressThread* inThread) {
			auto* const theOpen = static_cast<xwOpenZoneThread*>(inThread);
			// The order is responding, then full before partial for apex, wildcard and other. The
			// expected lists in the tests depend on it.
			outRun.itsFlags = {theOpen->itsServersResponding, theOpen->itsApexFullAccess,
			                   theOpen->itsApexPartialAccess, theOpen->itsWildcardFullAccess,
			                   theOpen->itsWildcardPartialAccess, theOpen->itsOtherFullAccess,
			                   theOpen->itsOtherPartialAccess};
			outRun.itsProgressMax = inThread->getProgress().getMaxValue();
		};
		outRun.itsOutcome = sessiontest::waitForEnd(theOwner);
	}
};

TEST_F(ZoneEditTest, OpenReadsRecordsInReplyOrderDirectivesApartLockedIDsAndFlags)
{
	start();
	openRun theRun;
	open(100, theRun);
	ASSERT_TRUE(theRun.itsOutcome.itsSuccess) << theRun.itsOutcome.itsText;
	// Asserted because the loop below asks for records by position.
	ASSERT_EQ(theRun.itsRecords.size(), 4u);
	const std::vector<un32> theIDs{1001, 1002, 1003, 1006};
	for (un32 i = 0; i < theIDs.size(); ++i)
		EXPECT_EQ(theRun.itsRecords.getNthRecord(i)->recordID(), theIDs[i]) << i;
	ASSERT_EQ(theRun.itsDirectives.size(), 2u);
	// Directives must not turn up among the records. They are told apart by their types, 301 and
	// 302, and keep their order.
	EXPECT_EQ(theRun.itsDirectives.getNthRecord(0)->type(), 301);
	EXPECT_EQ(theRun.itsDirectives.getNthRecord(1)->type(), 302);
	EXPECT_EQ(theRun.itsLocked, std::set<un32>{1003});
	// Reply order: responding, then per pair the partial flag before the full one.
	EXPECT_EQ(theRun.itsFlags, (std::vector<bool>{true, true, false, false, true, true, false}));
	// The maximum counts both collections: 4 records and 2 directives make 6.
	EXPECT_EQ(theRun.itsProgressMax, 6u);
}

TEST_F(ZoneEditTest, AnEmptyZoneOpensWithTheReplysFlags)
{
	start();
	openRun theRun;
	open(101, theRun);
	ASSERT_TRUE(theRun.itsOutcome.itsSuccess) << theRun.itsOutcome.itsText;
	EXPECT_EQ(theRun.itsRecords.size(), 0u);
	EXPECT_EQ(theRun.itsDirectives.size(), 0u);
	EXPECT_TRUE(theRun.itsLocked.empty());
	// An empty zone still gets its flags from the reply: not responding, no full access, and
	// partial access for apex, wildcard and other.
	EXPECT_EQ(theRun.itsFlags, (std::vector<bool>{false, false, true, false, true, false, true}));
	EXPECT_EQ(theRun.itsProgressMax, 0u);
}

TEST_F(ZoneEditTest, OpenIsRetriedOnceWhenTheServerTakesNoRequests)
{
	Json::Value theChange;
	// Only the first OpenZone is refused with 1037, so the repeated one can succeed. The caller
	// sees a plain success with the usual four records.
	fault(theChange, "OpenZone", 1037, 1);
	start(theChange);
	openRun theRun;
	open(100, theRun);
	EXPECT_TRUE(theRun.itsOutcome.itsSuccess) << theRun.itsOutcome.itsText;
	EXPECT_EQ(theRun.itsRecords.size(), 4u);
	// The journal shows both attempts, the refused one and its repetition; a third would mean the
	// thread retries more than once.
	EXPECT_EQ(qvclienttest::journalLines(*itsStandin, "OpenZone").size(), 2u);
}

TEST_F(ZoneEditTest, SavingAnExistingZoneWithNoChangesSendsAnUpdateAndReturnsTheSerial)
{
	start();
	qvRecordChangeList theChanges;
	auto* const theThread = new xwSaveZoneThread(zone(100), &theChanges, 0xFFFFFFFF, "nothing");
	std::string theSerial;
	un32 theMax = 0;
	// The serial and the progress are members of the thread, so they are copied in the callback.
	const sessiontest::outcome theOutcome = run(theThread, 15, [&](qvProgressThread* inThread) {
		theSerial = static_cast<xwSaveZoneThread*>(inThread)->itsNewSerial;
		theMax = inThread->getProgress().getMaxValue();
	});
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	// A save without changes still makes a new version of the zone.
	EXPECT_EQ(theSerial, "2024010102");
	EXPECT_EQ(theMax, 3u);
	// A zone the server already knows is saved with UpdateZone, even for an empty change list. A
	// new zone goes through CreateZone, as the last test shows.
	EXPECT_EQ(namesSinceStart(), std::vector<std::string>{"UpdateZone"});
}

TEST_F(ZoneEditTest, UpdateErrorsBecomeConsoleLinesAndAssignedAddressesDottedQuads)
{
	// This is a copy, so the errors added to its first zone do not reach itsBase.
	Json::Value theChange = itsBase["dnsServers"][0u];
	theChange["zones"][0u]["saveErrors"].append("first problem");
	theChange["zones"][0u]["saveErrors"].append("second problem");
	Json::Value theServers;
	theServers["dnsServers"].append(theChange);
	start(theServers);
	qvRecordChangeList theChanges;
	// Two A records without data stand around a TXT record that has some, so a position in the
	// list differs from a position among the assigned addresses. The numbers 7, 8 and 9 also
	// differ from the list positions 0, 1 and 2.
	theChanges.addEntry(createEntry("a1.example.com.", kARecord, "", 7));
	theChanges.addEntry(createEntry("txt.example.com.", kTXTRecord, "\"x\"", 8));
	theChanges.addEntry(createEntry("a2.example.com.", kARecord, "", 9));
	auto* const theThread = new xwSaveZoneThread(zone(100), &theChanges, 50, "with range");
	std::vector<std::pair<un32, std::string>> theAssigned;
	bool theHasErrors = false;
	size_t theNewIDs = 0;
	const sessiontest::outcome theOutcome = run(theThread, 15, [&](qvProgressThread* inThread) {
		auto* const theSave = static_cast<xwSaveZoneThread*>(inThread);
		// Each address is turned into text here, so the comparison below is between dotted quads.
		for (const auto& theAddress : theSave->itsAssignedAddresses)
			theAssigned.emplace_back(theAddress.recPos, qvIPv6(theAddress.address).dottedFormat());
		theHasErrors = theSave->itsHasErrorMessages;
		theNewIDs = theSave->itsNewRecordIDs.size();
	});
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	EXPECT_TRUE(theHasErrors);
	// Every created record gets an ID, the TXT record included, while only the two A records get
	// an address.
	EXPECT_EQ(theNewIDs, 3u);
	// The keys are the record numbers 7 and 9, and the addresses are handed out in list order: 100
	// for the first, 101 for the next. The TXT record between them uses none up.
	EXPECT_EQ(theAssigned, (std::vector<std::pair<un32, std::string>>{{7, "192.0.2.100"}, {9, "192.0.2.101"}}));
	// The caller's own entry now holds the address, so the editor can show it without reading the
	// zone again.
	EXPECT_EQ(theChanges.getNthEntry(0).after.data(), "192.0.2.100");
	EXPECT_EQ(theChanges.getNthEntry(2).after.data(), "192.0.2.101");
	const std::vector<std::string> theLines = consoleLines();
	// The save succeeds although the server reported problems. They are told as console lines,
	// once each, and itsHasErrorMessages is what tells the caller to look.
	EXPECT_EQ(std::count(theLines.begin(), theLines.end(), "first problem"), 1);
	EXPECT_EQ(std::count(theLines.begin(), theLines.end(), "second problem"), 1);
}

TEST_F(ZoneEditTest, ANewZoneWithTwoSlavesAndCloningCreatesThemAndCopiesTheOptions)
{
	start();
	xwServer* const theMaster = server(1);
	xwServer* const theSlaveServer = server(2);
	xwServer* const theNoSource = server(4);
	// Each zone added below takes its own fake ID. It serves until the server has created the zone
	// and given it a real one.
	const un32 theFake = gConfig.getNextFakeZoneID();
	xwZone* const theZone = gConfig.addZone(theMaster->getView(""), "new.example.", theFake, zt_master, true,
	                                        voskZoneCategory_static, false, zxZoneReplication_none, "", false, "", "",
	                                        "", "", false);
	xwZone* const theSlave = gConfig.addZone(theSlaveServer->getView(""), "new.example.", gConfig.getNextFakeZoneID(),
	                                         zt_slave, true, voskZoneCategory_static, false, zxZoneReplication_none, "",
	                                         false, "", "", "", "", false);
	// Not a slave: skipped, but its step is still taken.
	xwZone* const theStub = gConfig.addZone(theNoSource->getView(""), "new.example.", gConfig.getNextFakeZoneID(),
	                                        zt_stub, true, voskZoneCategory_static, false, zxZoneReplication_none, "",
	                                        false, "", "", "", "", false);
	qvRecordChangeList theChanges;
	theChanges.addEntry(createEntry("new.example.", kNSRecord, "ns1.example.com.", 0));
	// Server 1 clones zone 100's options (its "file" is not taken), server 2 clones zone 101's.
	const std::map<un32, un32> theSources{{1, 100}, {2, 101}};
	// The slaves are the real one and the stub, and the sources cover servers 1 and 2 only. Server
	// 4 is thus the case without a source.
	auto* const theThread = new xwSaveZoneThread(theZone, &theChanges, 0xFFFFFFFF, false, "new", {theSlave, theStub},
	                                             {}, theSources);
	un32 theMax = 0;
	un32 theCurrent = 0;
	const sessiontest::outcome theOutcome = run(theThread, 15, [&](qvProgressThread* inThread) {
		theMax = inThread->getProgress().getMaxValue();
		theCurrent = inThread->getProgress().getCurValue();
	});
	ASSERT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	EXPECT_EQ(theMax, 9u);
	// The skipped stub still counts, or the progress would end below its maximum of 9.
	EXPECT_EQ(theCurrent, 9u);
	// The zone and its slave carry the server's IDs now; the stub stays client-only.
	EXPECT_TRUE(theZone->existsOnServer());
	// An ID below 0x80000000 is one from the server, so the fake ID has been replaced.
	EXPECT_LT(theZone->getZoneID(), 0x80000000u);
	EXPECT_TRUE(theSlave->existsOnServer());
	EXPECT_NE(theSlave->getZoneID(), theZone->getZoneID());
	EXPECT_FALSE(theStub->existsOnServer());
	// The lookup by the new ID gives the same object, so pointers to the zone held by a caller
	// stay valid after the save.
	EXPECT_EQ(gConfig.getZoneByID(theZone->getZoneID()), theZone);
	// The master's new ID refreshes the IPAM zone names.
	EXPECT_EQ(namesSinceStart(),
	          (std::vector<std::string>{"CreateZone", "GetIPAMZoneNames", "CreateSlaveZone", "GetZoneOptions",
	                                    "GetZoneOptions", "SaveZoneOptions", "GetZoneOptions", "GetZoneOptions",
	                                    "SaveZoneOptions"}));
	const std::vector<std::string>& theMessages = itsMessages;
	// Counted, not compared as a whole list, so the order of the messages does not matter. Neither
	// failure keeps the save from succeeding.
	EXPECT_EQ(std::count(theMessages.begin(), theMessages.end(),
	                     "Unable to notify the name server on \"ns2.example.com.\" that the zone has been modified.  "
	                     "Make sure that the name server is running."),
	          1);
	// The sources have no entry for server 4, so nothing can be cloned there and the user is told
	// once.
	EXPECT_EQ(std::count(theMessages.begin(), theMessages.end(),
	                     "Unable to clone zone options from zone on server ns4.example.com."),
	          1);

	// The new zone took zone 100's options but kept its own zone file (it has none).
	std::vector<xwZoneOptionsWindow::zoneOptions> theRead(1);
	// The options are read back from the server by a second thread, which proves that they were
	// saved there.
	theRead[0].zone = theZone;
	ASSERT_TRUE(run(new xwGetZoneOptionsThread(theRead)).itsSuccess);
	// The default "-" differs from the expected "none", so a missing option cannot pass for a
	// copied one.
	EXPECT_EQ(theRead[0].options.getStringDef("allow-transfer", "-"), "none");
	EXPECT_FALSE(theRead[0].options.find("file"));
}

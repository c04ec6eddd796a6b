// The slave-zone and zone-option threads against the stand-in.
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwView.h"
#include "engine/xwZone.h"
#include "threads/xwAddSlaveServerThread.h"
#include "threads/xwAddSlaveZoneThread.h"
#include "threads/xwGetZoneOptionsThread.h"
#include "threads/xwSaveZoneOptionsThread.h"
#include "xwDNSThreadTest.h"

using namespace dnsthreadtest;

namespace
{
// Adds slave zones and slave servers, then reads and saves zone options, and judges the threads by
// their requests, their messages and the zones in gConfig. The threads that add zones get views
// and zones looked up after start(). The option threads work on the caller's own record vector, so
// the test reads their results from it and must keep it alive until run() returns. The text below
// is expected whenever a slave zone is created on server 2.
constexpr const char* kNotNotified =
    "Unable to notify the name server on \"ns2.example.com.\" that the zone has been modified.  Make sure that the "
    "name server is running.";

// The thread reads zone and changed and works on options, which stays empty here. One flag serves
// the whole list; a test that needs a mix has to set it per record.
std::vector<xwZoneOptionsWindow::zoneOptions> records(const std::vector<xwZone*>& inZones, bool inChanged)
{
	std::vector<xwZoneOptionsWindow::zoneOptions> theRecords(inZones.size());
	for (size_t i = 0; i < inZones.size(); ++i)
	{
		theRecords[i].zone = inZones[i];
		theRecords[i].changed = inChanged;
	}
	return theRecords;
}
}

class SlaveZoneTest : public DNSThreadTest
{
};

TEST_F(SlaveZoneTest, AddingASlaveZoneInThreeViewsTellsOfTheFailedNotifyOnceAndAddsTheZones)
{
	start();
	// The views lie on three servers, yet just the one on server 2 gives a message. The failed
	// notify does not stop the zones from being added in the other two.
	std::vector<xwView*> theViews{server(2)->getView(""), server(4)->getView(""), server(1)->getView("internal")};
	struct nameCase
	{
		const char* itsGiven;
		const char* itsSent;
	};
	// A name without its closing dot gets one, so "added.example" is found as "added.example."; a
	// name that has the dot is not given a second.
	for (const nameCase& theCase : {nameCase{"added.example", "added.example."}, nameCase{"dot.example.", "dot.example."}})
	{
		SCOPED_TRACE(theCase.itsGiven);
		const sessiontest::outcome theOutcome = run(new xwAddSlaveZoneThread(
		    theCase.itsGiven, zt_slave, false, zxZoneReplication_none, "", false, false, theViews,
		    {qvIPv6(192, 0, 2, 53)}, "slaves"));
		EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
		// The second pass expects a single message again, so the list must not carry over the
		// message of the first run.
		EXPECT_EQ(itsMessages, std::vector<std::string>{kNotNotified});
		std::vector<xwZone*> theZones;
		gConfig.findZonesByName(theCase.itsSent, &theZones, 0);
		// One zone per view: three views make three zones of the same name.
		EXPECT_EQ(theZones.size(), 3u);
		for (const xwZone* const theZone : theZones)
			EXPECT_TRUE(theZone->existsOnServer() && theZone->getType() == zt_slave);
	}
}

TEST_F(SlaveZoneTest, AddingASlaveServerSkipsStubsAndZonesTheViewHolds)
{
	start();
	// Of the four zones, 103 is a stub and 200 is already in this view, so 100 and 101 are left
	// and two requests go out. The skipped zones come first, which shows that skipping does not
	// end the loop.
	const sessiontest::outcome theOutcome = run(
	    new xwAddSlaveServerThread({zone(103), zone(200), zone(100), zone(101)}, server(2)->getView(""), "slave"));
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	EXPECT_EQ(namesSinceStart(), (std::vector<std::string>{"CreateSlaveZone", "CreateSlaveZone"}));
	EXPECT_EQ(itsMessages, std::vector<std::string>{kNotNotified});
	EXPECT_TRUE(server(2)->getView("")->findZoneByName("example.com."));
	EXPECT_TRUE(server(2)->getView("")->findZoneByName("empty.example."));
	// The stub must be missing from the cache as well as from the requests.
	EXPECT_FALSE(server(2)->getView("")->findZoneByName("stub.example."));
}

TEST_F(SlaveZoneTest, ZoneOptionCases)
{
	start();
	// Reading one zone keeps the reply's flag; reading two leaves it false.
	for (const size_t theCount : {size_t(1), size_t(2)})
	{
		std::vector<xwZoneOptionsWindow::zoneOptions> theRecords =
		    records(std::vector<xwZone*>{zone(100), zone(101)}, false);
		theRecords.resize(theCount);
		// Starts as true, so the false expected for two zones must have come from the thread.
		bool theFlag = true;
		EXPECT_TRUE(run(new xwGetZoneOptionsThread(theRecords), 9, [&](qvProgressThread* inThread) {
			            theFlag = static_cast<xwGetZoneOptionsThread*>(inThread)->itsReplyFlag;
		            }).itsSuccess);
		EXPECT_EQ(theFlag, theCount == 1) << theCount;
		// The thread wrote into the caller's records, here the "file" option of zone 100.
		EXPECT_EQ(theRecords[0].options.getStringDef("file", ""), "example.com.db");
	}
	// Unchanged records send nothing.
	const size_t theMark = mark();
	std::vector<xwZoneOptionsWindow::zoneOptions> theUnchanged = records({zone(100), zone(101)}, false);
	EXPECT_TRUE(run(new xwSaveZoneOptionsThread(theUnchanged, "none", true)).itsSuccess);
	EXPECT_TRUE(namesSince(theMark).empty());
	// The second save on a server of subtype 80 carries the time read back after the first.
	std::vector<xwZoneOptionsWindow::zoneOptions> theTimed = records({zone(400), zone(401)}, true);
	theTimed[0].options.putString("file", "one.db");
	theTimed[1].options.putString("file", "two.db");
	EXPECT_TRUE(run(new xwSaveZoneOptionsThread(theTimed, "timed", true)).itsSuccess);
	// The mark is still the one taken before the unchanged save. That save sent nothing, so this
	// list holds the timed run alone.
	EXPECT_EQ(namesSince(theMark), (std::vector<std::string>{"SaveZoneOptions", "GetZoneOptions", "SaveZoneOptions",
	                                                         "GetZoneOptions"}));
	// The first save has no time to send and says "none"; reading the options back yields 1001,
	// which the second save sends. Without the read between them the second save would carry an
	// outdated time.
	EXPECT_EQ(notes("SaveZoneOptions"), (std::vector<std::string>{"result=0 modTime=none", "result=0 modTime=1001"}));
}

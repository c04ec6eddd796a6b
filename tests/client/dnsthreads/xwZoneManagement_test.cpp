// The zone management threads against the stand-in: delete, enable, promote, reload and query.
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwZone.h"
#include "threads/xwDeleteZoneThread.h"
#include "threads/xwEnableZoneThread.h"
#include "threads/xwPromoteZoneThread.h"
#include "threads/xwRecordQueryThread.h"
#include "threads/xwReloadZoneThread.h"
#include "xwDNSThreadTest.h"

using namespace dnsthreadtest;

class ZoneManagementTest : public DNSThreadTest
{
};

TEST_F(ZoneManagementTest, DeletingAScopeWithItsParentSendsTheScopeFirstAndEmptiesTheCacheAfterwards)
{
	start();
	const sessiontest::outcome theOutcome = run(new xwDeleteZoneThread({zone(100), zone(104)}, "gone"));
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	// The zones are given as 100, 104 and sent as 104, 100: the thread reorders them, so the scope
	// goes before its parent whatever order the caller used.
	EXPECT_EQ(notes("DeleteZones"), std::vector<std::string>{"result=0 zones=104,100"});
	std::vector<xwZone*> theLeft;
	EXPECT_FALSE(gConfig.getZonesByID(100, theLeft));
	EXPECT_FALSE(gConfig.getZonesByID(104, theLeft));
}

TEST_F(ZoneManagementTest, ARefusedDeleteLeavesTheZonesInTheCache)
{
	Json::Value theChange;
	fault(theChange, "DeleteZones", 4711);
	start(theChange);
	const sessiontest::outcome theOutcome = run(new xwDeleteZoneThread({zone(102)}, "gone"));
	EXPECT_FALSE(theOutcome.itsSuccess);
	EXPECT_EQ(theOutcome.itsCode, 4711);
	std::vector<xwZone*> theLeft;
	// Removing the zone before the answer came would lose it here, although the server still has
	// it.
	EXPECT_TRUE(gConfig.getZonesByID(102, theLeft));
}

TEST_F(ZoneManagementTest, ADirectoryIntegratedZoneLeavesEveryServerOnlyOnceTheDeleteIsAccepted)
{
	// Zone 200 lives on server 2; the directory replicates it to server 4 under the same ID.
	const struct
	{
		const char* itsName;
		un16 itsFault;
		// The number of instances expected in the cache after the run: none when accepted, both
		// when refused.
		size_t itsLeft;
	} theCases[] = {
	    {"accepted", 0, 0},
	    {"refused", 4711, 2},
	};
	for (const auto& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsName);
		Json::Value theChange;
		if (theCase.itsFault != 0)
			fault(theChange, "DeleteZones", theCase.itsFault);
		start(theChange);
		// Adds the second instance straight to the cache, under the same ID 200 but in the view of
		// server 4.
		ASSERT_TRUE(gConfig.addZone(server(4)->getView(""), "signed.example.", 200, zt_master, true,
		                            voskZoneCategory_static, true, zxZoneReplication_domain, "", false, "", "", "", "",
		                            true));
		std::vector<xwZone*> theInstances;
		ASSERT_TRUE(gConfig.getZonesByID(200, theInstances));
		ASSERT_EQ(theInstances.size(), 2u);
		// The ID alone is ambiguous now, so the second argument picks the instance on server 2.
		const sessiontest::outcome theOutcome = run(new xwDeleteZoneThread({zone(200, 2)}, "gone"));
		EXPECT_EQ(theOutcome.itsSuccess, theCase.itsFault == 0) << theOutcome.itsText;
		EXPECT_EQ(theOutcome.itsCode, theCase.itsFault);
		// One ID goes to the server, however many instances the cache holds.
		EXPECT_EQ(notes("DeleteZones"),
		          std::vector<std::string>{"result=" + std::to_string(theCase.itsFault) +
		                                   (theCase.itsFault == 0 ? " zones=200" : "")});
		// Emptied first, so the size below counts just what this lookup finds.
		theInstances.clear();
		gConfig.getZonesByID(200, theInstances);
		// Deleting the one instance that was passed must also remove its copy on server 4; a
		// refusal must keep both.
		EXPECT_EQ(theInstances.size(), theCase.itsLeft);
		// The next case needs another fault setting and a cache without the added zone, so the
		// fixture is renewed by hand.
		TearDown();
		SetUp();
	}
}

TEST_F(ZoneManagementTest, EnablingSendsOnlyForZonesInTheOtherStateThatTheServerCanSwitch)
{
	start();
	// Already enabled: nothing is sent, the run succeeds.
	EXPECT_TRUE(run(new xwEnableZoneThread({zone(100), zone(101)}, true)).itsSuccess);
	EXPECT_TRUE(namesSinceStart().empty());
	// The stub cannot be switched and keeps the state its server reports.
	const sessiontest::outcome theOutcome = run(new xwEnableZoneThread({zone(100), zone(103)}, false));
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	// Two zones are given and one request goes out, for zone 100. The stub is passed over without
	// an error, so the run still succeeds.
	EXPECT_EQ(namesSinceStart(), std::vector<std::string>{"EnableZone"});
	EXPECT_FALSE(zone(100)->isEnabled());
	EXPECT_TRUE(zone(103)->isEnabled());
}

TEST_F(ZoneManagementTest, PromotingSendsTheCommandPerZoneThenReloadsTheCache)
{
	Json::Value theChange;
	// The last text shows the command for zone 105 with the comment "promote", the same values the
	// thread is given below.
	answer(theChange, "PromoteDNSSlaveZone", "<PromoteDNSSlaveZoneResponse/>",
	       "<PromoteDNSSlaveZone><dnsZoneRef>{#4-#105}</dnsZoneRef><unchangedPrimaryMaster>1</unchangedPrimaryMaster>"
	       "<saveComment>promote</saveComment></PromoteDNSSlaveZone>");
	start(theChange);
	// The reload rebuilds the cache, so this pointer is not used after the run; zone(105) is
	// looked up again at the end.
	std::vector<xwZone*> theZones{zone(105)};
	const sessiontest::outcome theOutcome = run(new xwPromoteZoneThread(theZones, false, "promote"));
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	const std::vector<std::string> theNames = namesSinceStart();
	ASSERT_FALSE(theNames.empty());
	EXPECT_EQ(theNames.front(), "PromoteDNSSlaveZone");
	EXPECT_NE(std::find(theNames.begin(), theNames.end(), "GetDNSData"), theNames.end());
	// The reload brought the zone back.
	EXPECT_TRUE(zone(105));
}

TEST_F(ZoneManagementTest, ReloadingSkipsInaccessibleServersAndGoesOnAfterAFailure)
{
	Json::Value theChange;
	// The second ReloadZone fails. That is the one for zone 101, because zone 300 is skipped and
	// sends nothing.
	fault(theChange, "ReloadZone", 4711, 2);
	start(theChange);
	const sessiontest::outcome theOutcome =
	    run(new xwReloadZoneThread({zone(100), zone(300), zone(101), zone(102)}));
	EXPECT_EQ(notes("ReloadZone"), (std::vector<std::string>{"result=0", "result=4711", "result=0"}));
	EXPECT_EQ(itsMessages, std::vector<std::string>{"Refused by the test (4711)."});
	// Not every zone was reloaded.
	EXPECT_FALSE(theOutcome.itsSuccess);
	// The failure was already told as a message, so the outcome carries no code; itsSuccess alone
	// shows that something was left out.
	EXPECT_EQ(theOutcome.itsCode, 0);
	// Only zones on inaccessible servers: nothing is sent.
	EXPECT_TRUE(run(new xwReloadZoneThread({zone(300)})).itsSuccess);
	// Still the three notes from the first run.
	EXPECT_EQ(notes("ReloadZone").size(), 3u);
}

TEST_F(ZoneManagementTest, TheRecordQueryAppendsItsHitsToTheCallersList)
{
	start();
	vuzRecordQuery theQuery;
	// Upper case on purpose: the hits are in lower case, so the search has to ignore case.
	theQuery.searchText = "WWW";
	// The list starts with one element, which must stay in front. The two hits are appended behind
	// it and make three.
	std::vector<vuzRecordQueryResultElem> theHits(1);
	EXPECT_TRUE(run(new xwRecordQueryThread(&theQuery, {zone(100), zone(101)}, &theHits)).itsSuccess);
	ASSERT_EQ(theHits.size(), 3u);
	// The untouched first element still has its initial zone ID.
	EXPECT_EQ(theHits[0].zoneID, 0xFFFFFFFFu);
	// www by its name, ftp by its data.
	EXPECT_EQ(theHits[1].record.recordID(), 1002u);
	EXPECT_EQ(theHits[2].record.recordID(), 1006u);
	EXPECT_EQ(theHits[2].zoneID, 100u);
}

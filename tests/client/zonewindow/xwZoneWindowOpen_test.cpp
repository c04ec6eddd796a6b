// Opening a zone against the stand-in: the SOA clean-up per server kind, the access levels and
// locked records of the reply, the column preferences, reloading and refreshing, a zone that
// cannot be shown, and new zones with their temporary instances.
#include "xwZoneWindowTest.h"

#include "controllers/xwApplication.h"
#include "dns/qvDNSStringUtils.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwView.h"
#include "engine/xwZone.h"

namespace zonewindowtest
{
namespace
{
std::string soaField(const xwZoneWindow* inWindow, un32 inField)
{
	return inWindow->itsRecords.getNthRecord(0)->getDataField(inField, false);
}
}

class ZoneWindowOpen : public ZoneWindowTest
{
};

TEST_F(ZoneWindowOpen, TheSOAIsCleanedUpAsTheServerKindWants)
{
	start();
	struct soaCase
	{
		un32 itsZone;
		const char* itsRefresh;
		const char* itsRetry;
		const char* itsExpire;
		const char* itsMinimum;
		const char* itsHostmaster;
	};
	// BIND 9 takes the shorthand defaults; a Windows server the seconds, 3600 for the minimum of a
	// directory-integrated zone.
	const soaCase kCases[] = {{100, "8H", "600", "86400", "300", "hostmaster"},
	                          {200, "28800", "7200", "604800", "7200", "hostmaster"},
	                          {201, "28800", "7200", "604800", "3600", "hostmaster"}};
	for (const soaCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsZone);
		const openWindow theWindow = open(theCase.itsZone);
		ASSERT_FALSE(theWindow.gone());
		const xwZoneWindow* const theZoneWindow = theWindow.itsWindow;
		ASSERT_GT(theZoneWindow->itsRecords.countRecords(), 0u);
		EXPECT_EQ(theZoneWindow->itsRecords.getNthRecord(0)->type(), kSOARecord);
		EXPECT_EQ(theZoneWindow->itsRecords.countRecords(kSOARecord), 1u);
		EXPECT_EQ(theZoneWindow->itsRecords.getNthRecord(0)->name(), "");
		EXPECT_EQ(soaField(theZoneWindow, 1), theCase.itsHostmaster);
		EXPECT_EQ(soaField(theZoneWindow, 3), theCase.itsRefresh);
		EXPECT_EQ(soaField(theZoneWindow, 4), theCase.itsRetry);
		EXPECT_EQ(soaField(theZoneWindow, 5), theCase.itsExpire);
		EXPECT_EQ(soaField(theZoneWindow, 6), theCase.itsMinimum);
		// An opened zone keeps an empty SOA TTL.
		EXPECT_FALSE(theWindow.itsWindow->isDirty());
	}
	// The first SOA stays, the second one goes; the serial is read.
	const openWindow theBind = open(100);
	EXPECT_EQ(soaField(theBind.itsWindow, 0), "ns1");
	EXPECT_EQ(soaField(theBind.itsWindow, 2), "2024010101");
	EXPECT_EQ(theBind.itsWindow->itsCurrentSerial, 2024010101u);
	// BIND 9 gets the SOA TTL as the default TTL of the zone.
	EXPECT_EQ(theBind.itsWindow->itsRecords.getDefaultTTL(), "3600");
}

TEST_F(ZoneWindowOpen, SOASettingsAndAnUnreadableSerial)
{
	start();
	// A set refresh counts; 4294967295 stands for none.
	setSetting("SOARecordRefresh", "900");
	setSetting("SOARecordRetry", "4294967295");
	setSetting("SOARecordHostmaster", "dnsadmin");
	const openWindow theBind = open(100);
	// A hostmaster already set stays; an empty one takes the setting.
	EXPECT_EQ(soaField(theBind.itsWindow, 1), "hostmaster");
	EXPECT_EQ(soaField(open(201).itsWindow, 1), "dnsadmin");
	EXPECT_EQ(soaField(theBind.itsWindow, 3), "900");
	EXPECT_EQ(soaField(theBind.itsWindow, 4), "600");
	const openWindow theWindows = open(200);
	EXPECT_EQ(soaField(theWindows.itsWindow, 3), "900");
	EXPECT_EQ(soaField(theWindows.itsWindow, 4), "7200");

	const openWindow theSerial = open(106);
	EXPECT_EQ(soaField(theSerial.itsWindow, 2), std::to_string(qvDNSStringUtils::getNextSerial(0)));
	EXPECT_EQ(theSerial.itsWindow->itsCurrentSerial, qvDNSStringUtils::getNextSerial(0));
}

TEST_F(ZoneWindowOpen, TheReplyGivesAccessLevelsLockedRecordsAndNotification5)
{
	start();
	xwtest::Receiver* const theReceiver = xwtest::makeWindow<xwtest::Receiver>(gApp);
	const openWindow theWindow = open(100);
	EXPECT_FALSE(theWindow.itsWindow->isDirty());
	EXPECT_EQ(theWindow.itsWindow->itsLockedRecordIDs, std::set<un32>({1003}));
	EXPECT_EQ(theWindow.itsWindow->itsApexAccess, 0u);
	EXPECT_EQ(theWindow.itsWindow->itsOtherAccess, 0u);
	EXPECT_TRUE(theWindow.itsWindow->canSave());
	EXPECT_EQ(theReceiver->dataOf(xwZoneWindow::kZoneLoadedNotification).size(), 1u);

	// Flags in reply order: responding, then partial and full access for apex, wildcard and other.
	struct accessCase
	{
		std::vector<bool> itsFlags;
		un32 itsApex, itsWildcard, itsOther;
		bool itsCanSave;
	};
	const accessCase kCases[] = {{{true, true, true, true, true, true, false}, 0, 0, 1, true},
	                             {{true, true, false, false, false, false, true}, 1, 2, 0, true},
	                             {{true, false, false, false, false, false, false}, 2, 2, 2, false}};
	theReceiver->attemptClose(false);
	for (const accessCase& theCase : kCases)
	{
		Json::Value theFlags(Json::arrayValue);
		for (const bool theFlag : theCase.itsFlags)
			theFlags.append(theFlag);
		Json::Value theMembers;
		theMembers["flags"] = theFlags;
		start(zonePatch(104, theMembers));
		const openWindow thePartial = open(104);
		EXPECT_EQ(thePartial.itsWindow->itsApexAccess, theCase.itsApex);
		EXPECT_EQ(thePartial.itsWindow->itsWildcardAccess, theCase.itsWildcard);
		EXPECT_EQ(thePartial.itsWindow->itsOtherAccess, theCase.itsOther);
		EXPECT_EQ(thePartial.itsWindow->canSave(), theCase.itsCanSave);
	}
}

TEST_F(ZoneWindowOpen, ServersNotRespondingShowTheZoneButNeverSaveIt)
{
	start();
	const openWindow theWindow = open(105);
	ASSERT_FALSE(theWindow.gone());
	EXPECT_TRUE(theWindow.itsWindow->itsServersNotResponding);
	EXPECT_FALSE(theWindow.itsWindow->canSave());
	const std::vector<std::string> theMessages = takeMessages();
	ASSERT_EQ(theMessages.size(), 1u);
	EXPECT_EQ(theMessages[0], "The DNS server(s) containing this zone is not responding.  The zone will be displayed "
	                          "but cannot be saved.");
	// Nothing can be saved, so a dirty window may close.
	theWindow.itsWindow->setDirtyFlag(true);
	EXPECT_TRUE(theWindow.itsWindow->wantsToClose(false, 3));
}

TEST_F(ZoneWindowOpen, TheColumnPreferencesAsSpelled)
{
	start();
	struct columnCase
	{
		const char* itsKey;
		const char* itsValue;
		un32 itsZone;
		bool itsSOAVisible, itsShowTTL, itsShowComment;
		std::vector<un32> itsWidths;
	};
	const std::vector<un32> kDefault = {120, 64, 64, 150, 125};
	const columnCase kCases[] = {
	    {"ZoneColumnWidths", "1,2,3,4", 100, true, true, true, kDefault},
	    {"ZoneColumnWidths", "a,b,c,d,e", 100, true, true, true, kDefault},
	    {"ZoneColumnWidths", "10,20,30,40,50", 100, true, true, true, {10, 20, 30, 40, 50}},
	    {"ShowTTLColum", "0", 100, true, false, true, kDefault},
	    // A dynamic zone always shows the TTL; it has no comments.
	    {"ShowTTLColum", "0", 101, true, true, false, kDefault},
	    // The key with the final n is not read.
	    {"ShowTTLColumn", "0", 100, true, true, true, kDefault},
	    {"ShowCommentColum", "0", 100, true, true, false, kDefault},
	    {"SOAVisible", "0", 100, false, true, true, kDefault},
	    // An include zone never shows an SOA.
	    {"SOAVisible", "1", 107, false, true, true, kDefault},
	};
	for (const columnCase& theCase : kCases)
	{
		SCOPED_TRACE(std::string(theCase.itsKey) + "=" + theCase.itsValue + " zone " + std::to_string(theCase.itsZone));
		gApp->getPrefs().putString(theCase.itsKey, theCase.itsValue);
		const openWindow theWindow = open(theCase.itsZone);
		EXPECT_EQ(theWindow.itsSkin->itsSOAVisible, theCase.itsSOAVisible);
		EXPECT_EQ(theWindow.itsSkin->itsShowTTL, theCase.itsShowTTL);
		EXPECT_EQ(theWindow.itsSkin->itsShowComment, theCase.itsShowComment);
		EXPECT_EQ(theWindow.itsSkin->itsWidths, theCase.itsWidths);
		gApp->getPrefs().erase(theCase.itsKey);
	}
}

TEST_F(ZoneWindowOpen, RefreshAndReloadLeaveADirtyWindowAlone)
{
	start();
	const openWindow theWindow = open(100);
	xwZoneWindow* const theZoneWindow = theWindow.itsWindow;
	const auto theOpens = [&](size_t inMark) {
		const std::vector<std::string> theNames = journalSince(inMark);
		return std::count(theNames.begin(), theNames.end(), "OpenZone");
	};

	// A clean refresh reloads.
	size_t theMark = mark();
	theZoneWindow->doUserInitiatedRefresh();
	ASSERT_TRUE(settle(theWindow));
	EXPECT_EQ(theOpens(theMark), 1);

	// A dirty one is refused: twice silently, then with the error text.
	ASSERT_TRUE(theZoneWindow->doSetRecordData(1, "192.0.2.81"));
	theMark = mark();
	dialogs().itsShown.clear();
	theZoneWindow->doUserInitiatedRefresh();
	theZoneWindow->doUserInitiatedRefresh();
	EXPECT_TRUE(dialogs().itsShown.empty());
	theZoneWindow->doUserInitiatedRefresh();
	EXPECT_EQ(dialogs().itsShown,
	          std::vector<std::string>({"Error: You can not reload the zone because it has unsaved changes."}));
	EXPECT_EQ(theOpens(theMark), 0);
	EXPECT_EQ(theZoneWindow->itsRefreshRefusals, 3u);

	// Notification 8 leaves the dirty window alone...
	qvController::sendNotification(xwZoneWindow::kReloadZoneNotification, reinterpret_cast<void*>(std::uintptr_t(100)));
	xwtest::app()->doIdle();
	EXPECT_EQ(theOpens(theMark), 0);
	EXPECT_TRUE(theZoneWindow->isDirty());

	// ...and reloads it once clean; a clean refresh starts the count again.
	theZoneWindow->setDirtyFlag(false);
	qvController::sendNotification(xwZoneWindow::kReloadZoneNotification, reinterpret_cast<void*>(std::uintptr_t(100)));
	xwtest::app()->doIdle();
	ASSERT_TRUE(settle(theWindow));
	EXPECT_EQ(theOpens(theMark), 1);
	EXPECT_EQ(theZoneWindow->itsRecords.getNthRecord(1)->data(), "192.0.2.80");
	// Another zone's ID reloads nothing.
	theMark = mark();
	qvController::sendNotification(xwZoneWindow::kReloadZoneNotification, reinterpret_cast<void*>(std::uintptr_t(101)));
	xwtest::app()->doIdle();
	EXPECT_EQ(theOpens(theMark), 0);
	theZoneWindow->doUserInitiatedRefresh();
	ASSERT_TRUE(settle(theWindow));
	EXPECT_EQ(theZoneWindow->itsRefreshRefusals, 0u);
}

TEST_F(ZoneWindowOpen, AZoneWithoutSOAClosesItsWindow)
{
	start();
	xwtest::Receiver* const theReceiver = xwtest::makeWindow<xwtest::Receiver>(gApp);
	const openWindow theWindow = makeWindow();
	theWindow.itsWindow->openZone(zone(103));
	ASSERT_TRUE(settle(theWindow));
	EXPECT_TRUE(xwtest::idleUntil([&] { return theWindow.gone(); }));
	EXPECT_EQ(theReceiver->dataOf(xwZoneWindow::kZoneNotOpenedNotification).size(), 1u);
	EXPECT_EQ(theReceiver->dataOf(xwZoneWindow::kZoneLoadedNotification).size(), 0u);
	const std::vector<std::string> theMessages = takeMessages();
	ASSERT_EQ(theMessages.size(), 1u);
	EXPECT_NE(theMessages[0].find("nosoa.example."), std::string::npos) << theMessages[0];
	EXPECT_EQ(zone(103)->getZoneWindow(), nullptr);
	theReceiver->attemptClose(false);
}

TEST_F(ZoneWindowOpen, NewZonesGetAnSOAAndTheirNSRecords)
{
	start();
	struct newZoneCase
	{
		un32 itsServer;
		std::vector<un32> itsExtraServers;
		std::vector<std::string> itsLines;
	};
	const newZoneCase kCases[] = {
	    {1, {}, {" SOA", " NS ns1.bind.example."}},
	    // The last extra zone's server stands directly below the SOA.
	    {1, {2}, {" SOA", " NS ns2.win.example.", " NS ns1.bind.example."}},
	    // A server met again (a slave view on the master's own server) adds no second NS record.
	    {1, {1, 2, 1}, {" SOA", " NS ns2.win.example.", " NS ns1.bind.example."}},
	    // A server that makes the apex records itself gets the SOA only.
	    {3, {}, {" SOA"}}};
	for (const newZoneCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsServer);
		xwtest::Receiver* const theReceiver = xwtest::makeWindow<xwtest::Receiver>(gApp);
		xwZone* const theZone = temporaryZone(theCase.itsServer, "new.example.");
		std::vector<xwZone*> theExtras;
		for (const un32 theServer : theCase.itsExtraServers)
			theExtras.push_back(temporaryZone(theServer, "new.example."));
		const openWindow theWindow = makeWindow();
		theWindow.itsWindow->setupNewZone(theZone, theExtras, {}, static_cast<xwZone*>(nullptr));
		EXPECT_TRUE(theWindow.itsWindow->isDirty());
		EXPECT_EQ(theReceiver->dataOf(xwZoneWindow::kNewZoneSetUpNotification).size(), 1u);
		const std::vector<std::string> theLines = recordLines(theWindow);
		ASSERT_EQ(theLines.size(), theCase.itsLines.size());
		for (size_t i = 0; i < theLines.size(); ++i)
			EXPECT_EQ(theLines[i].substr(0, theCase.itsLines[i].size()), theCase.itsLines[i]);
		// The SOA takes the server's name and the defaults; a new zone gets the SOA TTL.
		EXPECT_FALSE(soaField(theWindow.itsWindow, 0).empty());
		EXPECT_FALSE(theWindow.itsWindow->itsRecords.getNthRecord(0)->ttl().empty());

		// Closed unsaved, the zone and its extra instances leave the cache.
		const un32 theCount = gConfig.countZones();
		theWindow.itsWindow->attemptClose(false);
		EXPECT_TRUE(xwtest::idleUntil([&] { return theWindow.gone(); }));
		EXPECT_EQ(gConfig.countZones(), theCount - 1 - theExtras.size());
		theReceiver->attemptClose(false);
	}
}
}

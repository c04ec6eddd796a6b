// The configuration-loading requests: identifiers, payloads, and their readers over reply bytes
// written by hand, into the configuration cache (the DNS part, folders and filters, ranges) or
// the caller's targets.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <stdexcept>

#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwView.h"
#include "engine/xwZone.h"
#include "netrequests/vuzNReqGetADSitesAndSubnets.h"
#include "netrequests/vuzNReqGetCustomFields.h"
#include "netrequests/vuzNReqGetDNSData.h"
#include "netrequests/vuzNReqGetDNSZones.h"
#include "netrequests/vuzNReqGetExternalDataSources.h"
#include "netrequests/vuzNReqGetFiltersAndFolders.h"
#include "netrequests/vuzNReqGetIPAMRanges.h"
#include "netrequests/vuzNReqGetIPAMZoneNames.h"
#include "netrequests/vuzNReqGetSystemSettings.h"
#include "netrequests/vuzNReqSetExternalDataSources.h"
#include "netrequests/vuzNReqSetSystemSettings.h"
#include "support/qvRequestHarness.h"
#include "support/qvWireBytes.h"

using qvtest::WireBytes;

namespace
{
// The checked expression as the client's log quotes it. TheEnabledFlagIsCheckedAgainstTheState
// searches for it character by character, so if the expression changes in the client, even by a
// space, this text has to follow.
constexpr const char* kStateCheck =
    "theIsEnabled || serverState == serverState_disabled || serverState == serverState_unknown";

// A server record as the DNS-data reply carries it, up to its views.
struct ServerRecord
{
	un32 itsID = 5;
	std::string itsName = "ns1.example.com.";
	un8 itsState = 1;
	bool itsEnabled = true;
	un8 itsSubType = 64;
	un16 itsPort = 53;
	bool itsUsable = true;
	// Flags 1 to 9: only the given one set (0: all set).
	unsigned itsOnlyFlag = 0;
	std::vector<std::pair<un32, std::string>> itsValues;
};

// Appends the fields in the order the reader takes them. Nothing in the bytes names a field, so
// one that is moved or written in another width shifts everything after it. The record stops after
// the custom values: the caller must add the count of views, even when it is 0.
WireBytes& serverRecord(WireBytes& ioBytes, const ServerRecord& inServer)
{
	ioBytes.u32(inServer.itsID).text(inServer.itsName).text("proxy").ipv4(192, 0, 2, 53).ipv6(0x53).u8(2)
	    .u8(inServer.itsState).text("status").u16(inServer.itsPort).flag(inServer.itsUsable).flag(inServer.itsEnabled)
	    .u8(2).u8(inServer.itsSubType).text("bind").text("dir").text("extra");
	// With itsOnlyFlag 3, flags 1, 2 and 4 to 9 go out clear and 3 goes out set, so a reader that
	// mixes up two flags is caught.
	for (unsigned i = 1; i <= 9; ++i)
		ioBytes.flag(inServer.itsOnlyFlag == 0 || inServer.itsOnlyFlag == i);
	ioBytes.u32(static_cast<un32>(inServer.itsValues.size()));
	for (const auto& [theField, theValue] : inServer.itsValues)
		ioBytes.u32(theField).text(theValue);
	return ioBytes;
}

// The starting values make an enabled, unsigned zone without custom values; a case sets only the
// fields it is about.
struct ZoneRecord
{
	un32 itsID = 20;
	std::string itsName = "example.com.";
	std::string itsScope;
	un8 itsType = 1;
	un32 itsCategory = 1;
	std::string itsGroup;
	bool itsAD = false;
	bool itsEnabled = true;
	bool itsSigned = false;
	// The six access flags: only the given one clear (0: all set).
	unsigned itsClearFlag = 0;
	std::vector<std::pair<un32, std::string>> itsValues;
};

// Starts at the zone's ID. In a zone list the server's ID and the view's name go ahead of it; in
// the DNS data the zone stands inside its view and needs neither.
WireBytes& zoneRecord(WireBytes& ioBytes, const ZoneRecord& inZone)
{
	ioBytes.u32(inZone.itsID).text(inZone.itsName).text(inZone.itsScope).u8(inZone.itsType).u32(inZone.itsCategory)
	    .text(inZone.itsGroup).flag(inZone.itsAD).flag(inZone.itsEnabled).flag(inZone.itsSigned).text("ksk").text("zsk");
	// The reverse of the server's flags: itsClearFlag 2 sends the second of the six clear and the
	// others set, while 0 matches no i and leaves all six set.
	for (unsigned i = 1; i <= 6; ++i)
		ioBytes.flag(inZone.itsClearFlag != i);
	ioBytes.u32(static_cast<un32>(inZone.itsValues.size()));
	for (const auto& [theField, theValue] : inZone.itsValues)
		ioBytes.u32(theField).text(theValue);
	return ioBytes;
}

// A custom-field definition with nothing but its ID, kind and name.
WireBytes& fieldDefinition(WireBytes& ioBytes, un32 inID, un32 inKind, const std::string& inName)
{
	// The zeros and empty texts have to be written although no case looks at them, since the
	// reader goes by position and the next record starts right behind them.
	return ioBytes.u32(inID).u32(inKind).text(inName).u32(0).flag(false).flag(false).u32(0).text("").flag(false)
	    .flag(false).u32(0).text("").u32(0).u32(0);
}

xwServer* cachedServer(un32 inID, const std::string& inName)
{
	return new xwServer(inID, inName, "", qvIPv6(10, 0, 0, static_cast<un8>(inID)), qvIPv6(), qvPlatform(0),
	                    serverState_ok, "", 53, voskNameServerType_bind, voskNameServerSubType_bind9, "", "", "", true,
	                    true, true, true, true, true, true, true, true, true);
}

// inLoaded tells a zone that came from the server from one created locally, which a reply cannot
// be expected to name.
xwZone* cachedZone(xwView* inView, const std::string& inName, un32 inID, bool inLoaded)
{
	return gConfig.addZone(inView, inName, inID, zt_master, true, voskZoneCategory_static, false,
	                       zxZoneReplication_none, "", false, "", "", "", "", inLoaded);
}

// Only the zone's name is put in lowercase, so inName must be given that way: "example.com." also
// counts a zone stored as "EXAMPLE.com.". Views are not told apart, so the same name in two views
// of a server counts twice.
un32 countZonesNamed(const std::string& inName, const xwServer* inServer)
{
	un32 theCount = 0;
	for (un32 i = 0; i < gConfig.countZones(); ++i)
	{
		const xwZone* const theZone = gConfig.getNthZone(i);
		if (qvStringUtils::lowercase(theZone->getBaseName()) == inName && theZone->getServer() == inServer)
			++theCount;
	}
	return theCount;
}

// For the cases that work on gConfig, which is shared by the whole program: it is emptied before a
// case as well as after, so that zones or ranges left by another suite cannot change the counts.
class LoadingRequestTest : public ::testing::Test
{
protected:
	void SetUp() override { gConfig.clear(); }
	void TearDown() override { gConfig.clear(); }
};
}

TEST(vuzLoadingRequests, IdentifiersNamesAndTypeNames)
{
	// The targets are declared ahead of the table, so they outlive the requests that were made
	// with them.
	std::set<un32> theSet1;
	std::set<un32> theSet2;
	std::vector<xwZoneInfo> theZoneNames;
	vuzSystemSettings theSettings;
	std::vector<vuzExternalDataSource> theSources;
	std::vector<vuzCustomField> theFields;
	std::set<std::string> theTexts;
	bool theFlag = false;
	std::list<xwADForest> theForests;
	std::vector<xwIPAMRange> theRanges;
	const struct
	{
		std::unique_ptr<qvNetRequest> itsRequest;
		un16 itsType;
		const char* itsTypeName;
	} theCases[] = {
	    {std::make_unique<vuzNReqGetDNSZones>(std::vector<un32>{}), 0x2076, "vuzNOT_GetDNSZones"},
	    {std::make_unique<vuzNReqGetADSitesAndSubnets>(theForests), 0x207A, "vuzNOT_GetADSitesAndSubnets"},
	    {std::make_unique<vuzNReqGetDNSData>(theSet1, theSet2), 0x2084, "vuzNOT_GetDNSData"},
	    {std::make_unique<vuzNReqGetIPAMRanges>(theRanges), 0x208E, "vuzNOT_GetIPAMRanges"},
	    {std::make_unique<vuzNReqGetFiltersAndFolders>(), 0x2095, "vuzNOT_GetFiltersAndFolders"},
	    {std::make_unique<vuzNReqGetSystemSettings>(theSettings), 0x20A9, "vuzNOT_GetSystemSettings"},
	    {std::make_unique<vuzNReqSetSystemSettings>(theSettings), 0x20AF, "vuzNOT_SetSystemSettings"},
	    {std::make_unique<vuzNReqGetExternalDataSources>(theSources), 0x2072, "vuzNOT_GetExternalDataSources"},
	    {std::make_unique<vuzNReqSetExternalDataSources>(theSources), 0x2073, "vuzNOT_SetExternalDataSources"},
	    {std::make_unique<vuzNReqGetIPAMZoneNames>(theZoneNames), 0x20D6, "vuzNOT_GetIPAMZoneNames"},
	    {std::make_unique<vuzNReqGetCustomFields>(2, theFields, theTexts, theFlag), 0x20DA, "vuzNOT_GetCustomFields"},
	};
	for (const auto& theCase : theCases)
	{
		EXPECT_EQ(theCase.itsRequest->getType(), theCase.itsType) << theCase.itsTypeName;
		EXPECT_EQ(theCase.itsRequest->getTypeAsString(), theCase.itsTypeName);
		// The name is the type name without its prefix: "GetDNSZones" for "vuzNOT_GetDNSZones".
		EXPECT_EQ("vuzNOT_" + theCase.itsRequest->getName(), theCase.itsTypeName);
	}
}

TEST(vuzLoadingRequests, Payloads)
{
	std::vector<xwIPAMRange> theRanges;
	std::vector<vuzCustomField> theFields;
	std::set<std::string> theTexts;
	bool theFlag = false;
	std::set<un32> theServerIDs;
	std::set<un32> theZoneIDs;
	vuzExternalDataSource theSource;
	theSource.value1 = 1;
	theSource.value4 = 4;
	theSource.text1 = "crm";
	vuzSystemSettings theSettings;
	// These bytes come from the client's own writer, so the "settings" row shows only that the
	// request sends the settings with nothing before or after them. The check on the first four
	// bytes at the end is the one made against a number written by hand.
	const WireBytes theSettingsBytes = [&] {
		qvDynamicNetWriter theWriter(64);
		theWriter << theSettings;
		return WireBytes().raw(std::string(reinterpret_cast<const char*>(theWriter.getBuffer()), theWriter.count()));
	}();
	struct Case
	{
		const char* itsName;
		std::unique_ptr<qvNetRequest> itsRequest;
		std::string itsPayload;
	};
	// An ID list is sent as its count and then the IDs, and a count of 0 asks for all ranges. The
	// DNS data request sends nothing, because its two sets are filled from the reply. The source
	// with value1 = 1 and value4 = 4 goes out as 1, 0, 0, 4 and then its text, so the fields left
	// unset are sent too.
	Case theCases[] = {
	    {"all ranges", std::make_unique<vuzNReqGetIPAMRanges>(theRanges), qvtest::fromHex("00 00 00 00")},
	    {"ranges by ID", std::make_unique<vuzNReqGetIPAMRanges>(std::vector<un32>{7, 9}, theRanges),
	     WireBytes().u32(2).u32(7).u32(9)},
	    {"ranges into the cache", std::make_unique<vuzNReqGetIPAMRanges>(std::vector<un32>{7}), WireBytes().u32(1).u32(7)},
	    {"custom fields", std::make_unique<vuzNReqGetCustomFields>(36, theFields, theTexts, theFlag), WireBytes().u32(36)},
	    {"zones", std::make_unique<vuzNReqGetDNSZones>(std::vector<un32>{20, 21}), WireBytes().u32(2).u32(20).u32(21)},
	    {"DNS data", std::make_unique<vuzNReqGetDNSData>(theServerIDs, theZoneIDs), ""},
	    {"external sources", std::make_unique<vuzNReqSetExternalDataSources>(std::vector<vuzExternalDataSource>{theSource}),
	     WireBytes().u32(1).u32(1).u32(0).u32(0).u32(4).text("crm")},
	    {"settings", std::make_unique<vuzNReqSetSystemSettings>(theSettings), theSettingsBytes},
	};
	for (Case& theCase : theCases)
		EXPECT_EQ(qvtest::payloadOf(*theCase.itsRequest), theCase.itsPayload) << theCase.itsName;
	// The settings start with their count as a 32-bit number. Adding or removing a known setting
	// changes this 97.
	EXPECT_EQ(theSettingsBytes.str().substr(0, 4), WireBytes().u32(97).str());
}

// Servers 5 and 6 and their zones are cached; the reply names server 5 (refreshed), its loaded
// zone 20 (updated in place), a new zone 22, and a new server 9 with a view of its own.
TEST_F(LoadingRequestTest, DNSDataRefreshesAddsAndReportsWhatIsMissing)
{
	xwServer* const theFive = cachedServer(5, "old-name.");
	xwServer* const theSix = cachedServer(6, "ns6.");
	xwView* const theFiveDefault = theFive->getOrCreateView("", 50);
	cachedZone(theFiveDefault, "example.com.", 20, true);
	// Not loaded from the server, so its absence from the reply must not count as missing.
	cachedZone(theFiveDefault, "local.example.", 0x80000001u, false);
	cachedZone(theSix->getOrCreateView("", 60), "six.example.", 31, true);

	WireBytes theReply;
	// Two lists of definitions come first, one of kind 2 and two of kind 4, then the servers. The
	// values further down refer to these by ID: field 1 in server 5, field 2 in zone 20.
	theReply.u32(1);
	fieldDefinition(theReply, 1, 2, "Owner");
	theReply.u32(2);
	fieldDefinition(theReply, 2, 4, "Contact");
	fieldDefinition(theReply, 3, 4, "Cost");
	theReply.u32(2);
	ServerRecord theServer;
	theServer.itsPort = 5353;
	theServer.itsUsable = false;
	theServer.itsOnlyFlag = 3;
	theServer.itsValues = {{1, "ops"}};
	// The server's record is followed by one view, with ID 50 and an empty name, and that view's
	// count of two zones.
	serverRecord(theReply, theServer).u32(1).u32(50).text("").u32(2);
	ZoneRecord theUpdated;
	// Written in other letters than the cached "example.com.", so the zone is found only if case
	// is ignored; otherwise it would be added a second time.
	theUpdated.itsName = "EXAMPLE.com.";
	theUpdated.itsCategory = 3;
	theUpdated.itsSigned = true;
	theUpdated.itsGroup = "rg";
	theUpdated.itsClearFlag = 2;
	theUpdated.itsValues = {{2, "hostmaster"}};
	zoneRecord(theReply, theUpdated);
	ZoneRecord theNew;
	theNew.itsID = 22;
	theNew.itsName = "new.example.";
	theNew.itsEnabled = false;
	zoneRecord(theReply, theNew);
	ServerRecord theNine;
	theNine.itsID = 9;
	theNine.itsName = "ns9.example.";
	theNine.itsSubType = 80;
	serverRecord(theReply, theNine).u32(1).u32(90).text("inside").u32(1);
	ZoneRecord theInside;
	theInside.itsID = 23;
	theInside.itsName = "inside.example.";
	zoneRecord(theReply, theInside);

	// 999 is neither cached nor in the reply. That it is gone afterwards shows that the sets are
	// overwritten, not added to.
	std::set<un32> theMissingServers{999};
	std::set<un32> theMissingZones{999};
	vuzNReqGetDNSData theRequest(theMissingServers, theMissingZones);
	ASSERT_EQ(qvtest::feedReply(theRequest, theReply), 0);

	// Only what the reply left out; the zone created locally is never among them.
	EXPECT_EQ(theMissingServers, std::set<un32>{6});
	EXPECT_EQ(theMissingZones, std::set<un32>{31});

	std::vector<vuzCustomField> theDefinitions;
	ASSERT_TRUE(gConfig.getCustomFieldDefinition(2, theDefinitions));
	ASSERT_EQ(theDefinitions.size(), 1u);
	EXPECT_EQ(theDefinitions[0].name, "Owner");
	theDefinitions.clear();
	ASSERT_TRUE(gConfig.getCustomFieldDefinition(4, theDefinitions));
	EXPECT_EQ(theDefinitions.size(), 2u);

	// Server 5 refreshed in place: the reply's fields in the order of the server's parameters,
	// the flag before "enabled" as the last one.
	ASSERT_EQ(gConfig.findServerByID(5), theFive);
	EXPECT_EQ(theFive->getName(), "ns1.example.com.");
	EXPECT_EQ(theFive->getProxyName(), "proxy");
	EXPECT_EQ(theFive->getAddress(), qvIPv6(192, 0, 2, 53));
	EXPECT_EQ(theFive->getPlatform(), qvPlatform(2));
	EXPECT_EQ(theFive->getStatusText(), "status");
	EXPECT_EQ(theFive->getPort(), 5353);
	EXPECT_FALSE(theFive->isUsable());
	// The 64 that ServerRecord sends by default is read as this value.
	EXPECT_EQ(theFive->getNameServerSubType(), voskNameServerSubType_bind9);
	EXPECT_EQ(theFive->getServerTypeText(), "bind");
	EXPECT_EQ(theFive->getDirectoryText(), "dir");
	EXPECT_EQ(theFive->getExtraText(), "extra");
	for (unsigned i = 1; i <= 9; ++i)
		EXPECT_EQ(theFive->getAccessFlag(i), i == 3) << i;
	ASSERT_EQ(theFive->getCustomFields().size(), 1u);
	EXPECT_EQ(theFive->getCustomFields()[0].value, "ops");

	// Zone 20 updated in place, not added a second time.
	EXPECT_EQ(countZonesNamed("example.com.", theFive), 1u);
	// The lookup uses the old lowercase name although the reply spelled it "EXAMPLE.com.".
	xwZone* const theZone = gConfig.findZone("example.com.", theFive, "");
	ASSERT_NE(theZone, nullptr);
	EXPECT_EQ(theZone->getZoneCategory(), voskZoneCategory_dynamic);
	EXPECT_TRUE(theZone->isSigned());
	EXPECT_EQ(theZone->getKSK(), "ksk");
	EXPECT_EQ(theZone->getZoneReplicationGroupName(), "rg");
	EXPECT_FALSE(theZone->getAccessFlag(2));
	EXPECT_TRUE(theZone->getAccessFlag(1));
	ASSERT_EQ(theZone->getCustomFields().size(), 1u);
	EXPECT_EQ(theZone->getCustomFields()[0].value, "hostmaster");

	xwZone* const theAdded = gConfig.findZone("new.example.", theFive, "");
	ASSERT_NE(theAdded, nullptr);
	EXPECT_EQ(theAdded->getZoneID(), 22u);
	EXPECT_TRUE(theAdded->existsOnServer());
	EXPECT_FALSE(theAdded->isEnabled());
	// The local zone stays: the caller removes what the sets name.
	EXPECT_NE(gConfig.findZone("local.example.", theFive, ""), nullptr);

	xwServer* const theNew9 = gConfig.findServerByID(9);
	ASSERT_NE(theNew9, nullptr);
	EXPECT_EQ(theNew9->getNameServerSubType(), voskNameServerSubType(80));
	// The view arrived as "inside", so view names are matched without regard to case as well.
	ASSERT_NE(theNew9->getView("INSIDE"), nullptr);
	EXPECT_EQ(theNew9->getView("inside")->getID(), 90u);
	EXPECT_NE(gConfig.findZone("inside.example.", theNew9, "inside"), nullptr);
}

// A server in a state other than unknown or disabled with its enabled flag off is stored all the
// same; at debug levels the check reports it once.
TEST_F(LoadingRequestTest, TheEnabledFlagIsCheckedAgainstTheState)
{
	// With the enabled flag off, states 5 and 1 are reported, while 7 and 0 are the two that the
	// check lets pass. The last row has the flag on, which satisfies the check whatever the state
	// is.
	const struct
	{
		un8 itsState;
		bool itsEnabled;
		size_t itsReports;
	} theCases[] = {{5, false, 1}, {1, false, 1}, {7, false, 0}, {0, false, 0}, {5, true, 0}};
	for (const auto& theCase : theCases)
	{
		// Without this, server 5 would remain from the pass before, and the reply would refresh it
		// instead of adding it.
		gConfig.clear();
		WireBytes theReply;
		// No definitions of either kind, then one server.
		theReply.u32(0).u32(0).u32(1);
		ServerRecord theServer;
		theServer.itsState = theCase.itsState;
		theServer.itsEnabled = theCase.itsEnabled;
		serverRecord(theReply, theServer).u32(0);
		std::set<un32> theServers;
		std::set<un32> theZones;
		vuzNReqGetDNSData theRequest(theServers, theZones);
		// The capture has to exist before the reply is read, as the check runs while reading.
		// Level 6 lets its report through; level 5, used at the end of the case, does not.
		qvtest::LogCapture theLog(6);
		ASSERT_EQ(qvtest::feedReply(theRequest, theReply), 0);
		size_t theReports = 0;
		for (const std::string& theLine : theLog.lines())
			if (theLine.find(std::string("Offending command: \"") + kStateCheck + "\"") != std::string::npos)
				++theReports;
		EXPECT_EQ(theReports, theCase.itsReports) << int(theCase.itsState);
		ASSERT_NE(gConfig.findServerByID(5), nullptr);
		EXPECT_EQ(gConfig.findServerByID(5)->getState(), vuzServerState(theCase.itsState));
	}
	// Without debug logging, nothing is reported.
	qvtest::LogCapture theQuiet(5);
	// The cache still holds server 5 from the last pass, so this reply takes the path of a
	// refresh.
	WireBytes theReply;
	theReply.u32(0).u32(0).u32(1);
	ServerRecord theServer;
	theServer.itsState = 5;
	theServer.itsEnabled = false;
	serverRecord(theReply, theServer).u32(0);
	std::set<un32> theServers;
	std::set<un32> theZones;
	vuzNReqGetDNSData theRequest(theServers, theZones);
	ASSERT_EQ(qvtest::feedReply(theRequest, theReply), 0);
	// Looks for the general words, not for kStateCheck, so a report from any other check would
	// fail the case too.
	EXPECT_FALSE(theQuiet.contains("Assertion failed."));
}

// A reply that ends early throws: what was read stays in the cache, the caller's sets keep what
// they held. A count that the rest cannot hold fails at once.
TEST_F(LoadingRequestTest, ShortDNSDataLeavesTheSetsAlone)
{
	WireBytes theReply;
	theReply.u32(0).u32(0).u32(2);
	serverRecord(theReply, ServerRecord()).u32(0);
	ServerRecord theSecond;
	theSecond.itsID = 6;
	// No count of views follows, so the bytes run out right after the second server's own fields,
	// when server 5 is already complete.
	serverRecord(theReply, theSecond);
	// Filled beforehand, as empty sets could not show whether the request had touched them.
	std::set<un32> theServers{1};
	std::set<un32> theZones{2};
	vuzNReqGetDNSData theRequest(theServers, theZones);
	EXPECT_THROW(qvtest::feedReply(theRequest, theReply), std::out_of_range);
	EXPECT_NE(gConfig.findServerByID(5), nullptr);
	EXPECT_EQ(theServers, std::set<un32>{1});
	EXPECT_EQ(theZones, std::set<un32>{2});

	vuzNReqGetDNSData theHuge(theServers, theZones);
	// Here the server count is the one that is too large, with only four bytes left behind it; in
	// the next line it is the very first count of the reply. Both must end in the same exception
	// as a reply that is merely cut short.
	EXPECT_THROW(qvtest::feedReply(theHuge, WireBytes().u32(0).u32(0).u32(0x10000000).u32(0)), std::out_of_range);
	EXPECT_THROW(qvtest::feedReply(theHuge, WireBytes().u32(0xFFFFFFFF)), std::out_of_range);
}

// A record of a server that is not cached is read past whole; the next one is applied. A list of
// missing zones replaces the cache's set only when it is not empty.
TEST_F(LoadingRequestTest, ZoneListSkipsUnknownServersAndReplacesTheMissingSet)
{
	xwServer* const theServer = cachedServer(5, "ns1.");
	// The view exists beforehand; a zone list names its view only by text and carries no view ID.
	theServer->getOrCreateView("inside", 51);
	WireBytes theReply;
	// Each entry is the server's ID, the view's name and the zone's record; the missing zone IDs
	// follow the last entry with a count of their own.
	theReply.u32(2).u32(99).text("inside");
	ZoneRecord theLost;
	theLost.itsID = 30;
	theLost.itsName = "lost.example.";
	// Two values make the skipped record longer. A reader that left them unread would take their
	// bytes for the server ID of the next entry and lose "found.example." as well.
	theLost.itsValues = {{1, "a"}, {2, "b"}};
	zoneRecord(theReply, theLost).u32(5).text("INSIDE");
	ZoneRecord theFound;
	theFound.itsID = 31;
	theFound.itsName = "found.example.";
	zoneRecord(theReply, theFound).u32(1).u32(77);

	// In a batch, as a reload reads its replies: a manager window (there is one once a test of this
	// program has made the test application) acts on the missing IDs at the change it is told of,
	// which the batch holds back until the checks are done.
	xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_none);
	vuzNReqGetDNSZones theRequest({30, 31});
	ASSERT_EQ(qvtest::feedReply(theRequest, theReply), 0);
	// One zone only: "lost.example." was not filed under some other server.
	EXPECT_EQ(gConfig.countZones(), 1u);
	const xwZone* const theZone = gConfig.findZone("found.example.", theServer, "inside");
	ASSERT_NE(theZone, nullptr);
	EXPECT_EQ(theZone->getZoneID(), 31u);
	EXPECT_EQ(gConfig.itsMissingZoneIDs, std::set<un32>{77});

	vuzNReqGetDNSZones theAgain({31});
	// The same zone once more with no missing IDs: the zone is updated, so the count stays at 1,
	// and the 77 from the first reply has to survive.
	WireBytes theSecond;
	theSecond.u32(1).u32(5).text("inside");
	zoneRecord(theSecond, theFound).u32(0);
	ASSERT_EQ(qvtest::feedReply(theAgain, theSecond), 0);
	EXPECT_EQ(gConfig.countZones(), 1u);
	EXPECT_EQ(gConfig.itsMissingZoneIDs, std::set<un32>{77});
}

// The target takes exactly as many entries as the reply counts; a count the reply cannot hold
// leaves it as it was.
TEST(vuzLoadingRequests, ZoneNamesResizeTheTarget)
{
	// More entries than the reply brings, with a text in the last one, so that leftovers would be
	// seen.
	std::vector<xwZoneInfo> theNames(5);
	theNames[4].text1 = "stale";
	vuzNReqGetIPAMZoneNames theRequest(theNames);
	// Each entry is an ID, two texts and a flag. The second has an empty text2, which still takes
	// its place in the bytes.
	ASSERT_EQ(qvtest::feedReply(theRequest, WireBytes().u32(2).u32(20).text("a.").text("ns1").flag(true).u32(21)
	                                            .text("b.").text("").flag(false)),
	          0);
	ASSERT_EQ(theNames.size(), 2u);
	EXPECT_EQ(theNames[0].zoneId, 20u);
	EXPECT_EQ(theNames[0].text2, "ns1");
	EXPECT_TRUE(theNames[0].flag1);
	EXPECT_EQ(theNames[1].text1, "b.");
	EXPECT_FALSE(theNames[1].flag1);

	vuzNReqGetIPAMZoneNames theHuge(theNames);
	// Three entries are announced and one is there. The first could be read in full, yet the
	// target keeps both of its old entries.
	EXPECT_THROW(qvtest::feedReply(theHuge, WireBytes().u32(3).u32(20).text("a.").text("").flag(true)),
	             std::out_of_range);
	EXPECT_EQ(theNames.size(), 2u);
	// The same request object is fed again after the throw. A count of 0 is a valid answer and
	// empties the target.
	EXPECT_EQ(qvtest::feedReply(theHuge, WireBytes().u32(0)), 0);
	EXPECT_TRUE(theNames.empty());
}

// Filters and folders go into the cache; membership entries that share a folder all arrive.
TEST_F(LoadingRequestTest, FiltersFoldersAndTheirMembers)
{
	WireBytes theReply;
	theReply.u32(2).u32(1).flag(false).text("type=A").u32(2).flag(true).text("name=mail*");
	// Each folder is its ID, its parent's ID, an object type and a name. The child 11 comes ahead
	// of its parent 10, so the reader may not rely on parents arriving first; kNoObjectID stands
	// for no parent.
	theReply.u32(2).u32(11).u32(10).u32(4).text("Inner").u32(10).u32(kNoObjectID).u32(4).text("Top");
	// Pairs of folder and member. Folder 10 gets 20, 21 and 20 again, and the count of 3 below
	// includes the repeated pair, so the container has to allow duplicates.
	theReply.u32(4).u32(10).u32(20).u32(10).u32(21).u32(11).u32(40).u32(10).u32(20);
	vuzNReqGetFiltersAndFolders theRequest;
	ASSERT_EQ(qvtest::feedReply(theRequest, theReply), 0);

	std::vector<vuzFilterInfo> theFilters;
	gConfig.getCustomFilters(theFilters);
	ASSERT_EQ(theFilters.size(), 2u);
	EXPECT_EQ(theFilters[1].filter, "name=mail*");
	EXPECT_TRUE(theFilters[1].flag1);
	std::vector<xwFolder> theFolders;
	gConfig.getFolders(theFolders);
	ASSERT_EQ(theFolders.size(), 2u);
	xwFolder theInner;
	ASSERT_TRUE(gConfig.getFolderByID(11, theInner));
	EXPECT_EQ(theInner.itsName, "Inner");
	EXPECT_EQ(theInner.itsParentID, 10u);
	EXPECT_EQ(theInner.itsObjectType, 4u);
	EXPECT_EQ(gConfig.itsFolderMembers.count(10), 3u);
	EXPECT_EQ(gConfig.itsFolderMembers.count(11), 1u);

	// A count beyond the reply fails before the cache is touched.
	vuzNReqGetFiltersAndFolders theShort;
	// No filters, no folders, and three members announced with the bytes of only one pair.
	EXPECT_THROW(qvtest::feedReply(theShort, WireBytes().u32(0).u32(0).u32(3).u32(1).u32(2)), std::out_of_range);
	// The short reply announced zero folders, so the two would be gone if each list were applied
	// as soon as it was read.
	gConfig.getFolders(theFolders);
	EXPECT_EQ(theFolders.size(), 2u);
}

WireBytes& rangeRecord(WireBytes& ioBytes, un32 inID, un8 inLast)
{
	ioBytes.u32(1).u32(inID).u32(2).u32(3).u32(1).ipv4(10, 0, 0, 0).ipv4(10, 0, 0, 63).u32(0).ipv4(10, 0, 0, 0)
	    .ipv4(10, 0, 0, inLast).flag(true).flag(true).flag(false).flag(true).u64(5).flag(false).u32(6).u32(7);
	return ioBytes.u32(0).u32(1700000000);
}

// The target is emptied first; each range takes its eight flags and values.
TEST_F(LoadingRequestTest, RangesReplaceTheTargetOrMergeIntoTheCache)
{
	WireBytes theReply;
	theReply.u32(2);
	// The flags alternate, starting with true, and are followed by one custom value, "Office" for
	// field 3.
	rangeRecord(theReply, 40, 255).flag(true).flag(false).flag(true).flag(false).flag(true).flag(false).flag(true)
	    .flag(false).u32(1).u32(3).text("Office");
	rangeRecord(theReply, 41, 127);
	for (int i = 0; i < 8; ++i)
		theReply.flag(true);
	theReply.u32(0);

	std::vector<xwIPAMRange> theRanges(3, xwIPAMRange(ipamRangeType(0)));
	vuzNReqGetIPAMRanges theRequest(theRanges);
	ASSERT_EQ(qvtest::feedReply(theRequest, theReply), 0);
	ASSERT_EQ(theRanges.size(), 2u);
	const xwIPAMRange& theFirst = theRanges[0];
	EXPECT_EQ(theFirst.rangeId, 40u);
	EXPECT_EQ(theFirst.to, qvIPv6(10, 0, 0, 255));
	EXPECT_EQ(theFirst.addressBlocks.size(), 1u);
	// rangeRecord sends 6 and 7 next to each other, so this also catches the two being swapped.
	EXPECT_EQ(theFirst.utilization2, 7u);
	EXPECT_EQ(theFirst.value64, 5u);
	// The first six flags land in the array, so 0, 2 and 4 are set. The seventh and eighth have
	// members of their own and continue the pattern with true and false.
	for (int i = 0; i < 6; ++i)
		EXPECT_EQ(theFirst.itsAccessFlags[i], i % 2 == 0) << i;
	EXPECT_TRUE(theFirst.itsFlag7);
	EXPECT_FALSE(theFirst.itsFlag8);
	ASSERT_EQ(theFirst.itsCustomFields.size(), 1u);
	EXPECT_EQ(theFirst.itsCustomFields[0].value, "Office");
	EXPECT_TRUE(theRanges[1].itsFlag8);

	// The ID-only form merges into the cache.
	gConfig.setIPAMRanges({});
	// Reads the same bytes as before; only the constructor decides where the ranges go.
	vuzNReqGetIPAMRanges theIntoCache(std::vector<un32>{40, 41});
	ASSERT_EQ(qvtest::feedReply(theIntoCache, theReply), 0);
	std::vector<xwIPAMRange> theCached;
	// The IDs are asked for in the reverse order of the reply. Index 1 below is range 40, the one
	// with "Office", so the result follows the order asked for.
	gConfig.getRangesByID({41, 40}, theCached);
	ASSERT_EQ(theCached.size(), 2u);
	EXPECT_EQ(theCached[1].itsCustomFields.at(0).value, "Office");
	gConfig.setIPAMRanges({});
}

TEST(vuzLoadingRequests, ADForestsSitesAndSubnets)
{
	std::list<xwADForest> theForests(1);
	vuzNReqGetADSitesAndSubnets theRequest(theForests);
	WireBytes theReply;
	// Two forests. The first has its ID, four texts and a flag, then a count of two sites, which
	// stand in full before the second forest begins.
	theReply.u32(2).u32(1).text("ad.example").text("").text("").text("").flag(true).u32(2);
	// A site's three texts are its name, description and location, and the count of its subnets
	// closes the line. The number after its ID is that of its forest.
	theReply.u32(3).u32(1).text("HQ").text("Head office").text("Floor 3").u32(1);
	theReply.u32(4).u32(3).u32(0).text("10.1.0.0/24").text("").text("").text("");
	theReply.u32(5).u32(1).text("Branch").text("").text("").u32(0);
	// The second forest arrives whole only if the sites and the subnet before it were read to
	// their end.
	theReply.u32(9).text("other").text("").text("").text("").flag(false).u32(0);
	ASSERT_EQ(qvtest::feedReply(theRequest, theReply), 0);
	ASSERT_EQ(theForests.size(), 2u);
	const xwADForest& theForest = theForests.front();
	EXPECT_EQ(theForest.getID(), 1u);
	EXPECT_EQ(theForest.getName(), "ad.example");
	ASSERT_EQ(theForest.itsSites.size(), 2u);
	EXPECT_EQ(theForest.itsSites.front().getName(), "HQ");
	EXPECT_EQ(theForest.itsSites.front().getLocation(), "Floor 3");
	ASSERT_EQ(theForest.itsSites.front().itsSubnets.size(), 1u);
	EXPECT_EQ(theForest.itsSites.front().itsSubnets[0].text1, "10.1.0.0/24");
	EXPECT_TRUE(theForests.back().itsSites.empty());
}

// Definitions appended, the texts as a set, the flag.
TEST(vuzLoadingRequests, CustomFieldsTextsAndFlag)
{
	// The target already holds one definition, so the new one is found at index 1.
	std::vector<vuzCustomField> theFields(1);
	std::set<std::string> theTexts{"kept"};
	bool theFlag = false;
	vuzNReqGetCustomFields theRequest(6, theFields, theTexts, theFlag);
	WireBytes theReply;
	theReply.u32(1);
	fieldDefinition(theReply, 3, 6, "Description");
	// "b" is sent twice and kept once, and "kept" stays: the texts are added to the set, which is
	// not emptied first.
	theReply.u32(3).text("b").text("a").text("b").flag(true);
	ASSERT_EQ(qvtest::feedReply(theRequest, theReply), 0);
	ASSERT_EQ(theFields.size(), 2u);
	EXPECT_EQ(theFields[1].name, "Description");
	EXPECT_EQ(theTexts, (std::set<std::string>{"a", "b", "kept"}));
	EXPECT_TRUE(theFlag);
}

// Known names are stored, others skipped; a count the reply cannot hold fails at once.
TEST(vuzLoadingRequests, SystemSettingsFromTheReply)
{
	vuzSystemSettings theSettings;
	vuzNReqGetSystemSettings theRequest(theSettings);
	// The unknown name stands between two known ones. Its value has to be read and dropped with
	// it, or "x" would be taken for the next name and willPing would be lost.
	ASSERT_EQ(qvtest::feedReply(theRequest, WireBytes().u32(3).text("pingTime").text("120").text("aNewerName")
	                                            .text("x").text("willPing").text("0")),
	          0);
	EXPECT_EQ(theSettings.get("pingTime"), "120");
	EXPECT_EQ(theSettings.get("willPing"), "0");
	EXPECT_EQ(theSettings.itsSettings.count("aNewerName"), 0u);
	// A thousand pairs are announced and one is there. pingTime keeps its "120" afterwards, so
	// even the pair that could be read was not stored.
	EXPECT_THROW(qvtest::feedReply(theRequest, WireBytes().u32(1000).text("pingTime").text("1")), std::out_of_range);
	EXPECT_EQ(theSettings.get("pingTime"), "120");

	std::vector<vuzExternalDataSource> theSources;
	vuzNReqGetExternalDataSources theGet(theSources);
	// A count, then four numbers and a text for each source. The numbers all differ, so a value
	// read from the wrong place would show.
	ASSERT_EQ(qvtest::feedReply(theGet, WireBytes().u32(1).u32(1).u32(2).u32(3).u32(4).text("crm")), 0);
	ASSERT_EQ(theSources.size(), 1u);
	EXPECT_EQ(theSources[0].value3, 3u);
	EXPECT_EQ(theSources[0].text1, "crm");
}

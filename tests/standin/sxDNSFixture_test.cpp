// The fixture loader's DNS sections: DNS servers with views, zones and their records (from a
// zone file beside the fixture or listed), address ranges, object history and system-log rows;
// refusals name the file and the key path.
#include <gtest/gtest.h>

#include "messages/qvException.h"
#include "support/qvTempDirectory.h"
#include "sxFixture.h"
#include "sxServer.h"
#include "sxStandinTest.h"

namespace
{
// Checks how sxFixture turns DNS fixture text into an sxDataSet, and how it refuses text it can't
// accept. The load helper reads a fixture from disk, while refusal parses text built in place and
// turns a thrown qvException into a string that can be searched. The server and zone helpers wrap
// a few JSON members in the document around them, so that a case spells out just the part it is
// about. Accepted data is compared field by field, refused text by error code, file name and key
// path. Each test builds its own data and shares no state with the others.
sxDataSet load(const std::string& inPath)
{
	return sxFixture::load(inPath, sxServer::requestTypeNames());
}

// The refusal of a fixture text read as if it were the file at inPath, or empty when it loads.
std::string refusal(const std::string& inText, const std::string& inPath = "test.json")
{
	// Only qvException is turned into text; an exception of another type leaves this function and
	// fails the calling test.
	try
	{
		sxFixture::parse(inText, inPath, sxServer::requestTypeNames());
		// Empty means accepted, so a case that should be refused but loads fails the comparison
		// with the error code.
		return std::string();
	}
	catch (const qvException& theException)
	{
		// The code comes first, followed by one blank; RefusesWithFileAndKeyPath compares exactly
		// these leading characters.
		return std::to_string(theException.code()) + " " + theException.what();
	}
}

// The text before inMembers ends in a comma, so at least one member must be passed, or the JSON is
// malformed. The ID 5 is the key under which the tests find the server in itsDNSContent.
std::string server(const std::string& inMembers)
{
	return R"({"dnsServers": [{"id": 5, "name": "ns1.", )" + inMembers + "}]}";
}
// Goes through server, so every key path of such a case begins with dnsServers[0].zones[0]. The
// zone name ends in a dot because a name without it is refused, which would hide the error a case
// is after. Here too inMembers must not be empty.
std::string zone(const std::string& inMembers)
{
	return server(R"("zones": [{"id": 20, "name": "example.com.", )" + inMembers + "}]");
}
}

TEST(sxDNSFixture, ReadsZonesFromAZoneFileAndFromTheFixture)
{
	const sxDataSet theData = load(sxtest::fixturePath("dns.json"));
	// ASSERT rather than EXPECT, because the lines below index the zones and must not run with
	// fewer than two.
	ASSERT_EQ(theData.itsZones.size(), 2u);
	const sxZone& theFile = theData.itsZones[0];
	EXPECT_EQ(theFile.itsId, 20u);
	EXPECT_EQ(theFile.itsServerId, 5u);
	// The parentheses around the array keep the preprocessor from splitting the macro's arguments
	// at the commas inside the braces.
	EXPECT_EQ(theFile.itsFlags, (std::array<bool, 7>{true, false, true, false, false, true, true}));
	EXPECT_EQ(theFile.itsLockedIds, std::vector<un32>{1002});
	ASSERT_EQ(theFile.itsRecords.size(), 6u);
	struct Expected
	{
		un32 itsId;
		const char* itsName;
		const char* itsTTL;
		un16 itsType;
		const char* itsData;
		const char* itsComment;
	};
	// One row per record in stored order, with IDs counted up by one from 1000. The row of type
	// 300 takes an ID too and holds the 3600; records without a TTL of their own keep an empty one
	// instead of a copy of it. SOA data is one text with tabs between its seven fields, and a
	// comment keeps its leading blank.
	const Expected theExpected[] = {
	    {1000, "", "3600", 300, "", ""},
	    {1001, "example.com.", "", 6, "ns1.example.com.\thostmaster.example.com.\t2024010101\t3600\t600\t86400\t300", ""},
	    {1002, "example.com.", "", 2, "ns1.example.com.", ""},
	    {1003, "www.example.com.", "300", 1, "192.0.2.10", ""},
	    {1004, "mail.example.com.", "", 1, "192.0.2.11", " mail server"},
	    {1005, "ftp.example.com.", "", 5, "www.example.com.", ""},
	};
	// The bound must match both the table and the record count asserted above; a record added to
	// the zone needs all three changed.
	for (size_t i = 0; i < 6; ++i)
	{
		const sxRecord& theRecord = theFile.itsRecords[i];
		EXPECT_EQ(theRecord.itsId, theExpected[i].itsId) << i;
		EXPECT_EQ(theRecord.itsName, theExpected[i].itsName) << i;
		EXPECT_EQ(theRecord.itsTTL, theExpected[i].itsTTL) << i;
		EXPECT_EQ(theRecord.itsType, theExpected[i].itsType) << i;
		EXPECT_EQ(theRecord.itsData, theExpected[i].itsData) << i;
		EXPECT_EQ(theRecord.itsComment, theExpected[i].itsComment) << i;
		EXPECT_TRUE(theRecord.itsEnabled) << i;
	}

	const sxZone& theListed = theData.itsZones[1];
	EXPECT_EQ(theListed.itsView, "inside");
	EXPECT_EQ(theListed.itsCategory, 3u);
	EXPECT_FALSE(theListed.itsOptionsFlag);
	EXPECT_TRUE(theListed.itsReloadFails);
	ASSERT_EQ(theListed.itsRecords.size(), 3u);
	EXPECT_EQ(theListed.itsRecords[2].itsAging, 3600000u);
	EXPECT_FALSE(theListed.itsRecords[2].itsEnabled);
	// New IDs continue above the highest the fixture gave.
	EXPECT_EQ(theData.itsLastZoneId, 21u);
	// The last record ID is kept for the whole data set, not per zone: the zone from the file ends
	// at 1005, so 2002 comes from the listed zone.
	EXPECT_EQ(theData.itsLastRecordId, 2002u);

	ASSERT_EQ(theData.itsIPRanges.size(), 2u);
	EXPECT_EQ(theData.itsIPRanges[0].itsFirst.dottedFormat(), "192.0.2.10");
	// at() throws when server 5 has no content, so a missing entry fails the test here.
	const sxDNSContent& theServer = theData.itsDNSContent.at(5);
	EXPECT_EQ(theServer.itsViews, std::vector<std::string>{"inside"});
	EXPECT_EQ(theServer.itsLogPageSize, 10u);
	EXPECT_TRUE(theServer.itsNotifyFails);
	ASSERT_EQ(theData.itsHistory.size(), 3u);
	EXPECT_EQ(theData.itsHistory[2].itsUserName, "Bob");
	ASSERT_EQ(theData.itsSystemLog.itsRows.size(), 2u);
	// Cells are addressed by row, then column, and each carries its own kind.
	EXPECT_EQ(theData.itsSystemLog.itsRows[0][0].itsKind, sxField::field_time);
	EXPECT_EQ(theData.itsSystemLog.itsRows[1][2].itsText, "Server ns1 reloaded");
}

TEST(sxDNSFixture, ReadsTheReconnectFlagAndTheModTimeOfAServer)
{
	// The first case gives neither member and so pins the defaults, false and 1000; its address is
	// there because server needs some member. The other two cover both ends of the un32 range, 0
	// and 4294967295; one more is refused in the next test.
	const struct
	{
		const char* itsMembers;
		bool itsReconnectFails;
		un32 itsModTime;
	} theCases[] = {
	    {R"("address": "192.0.2.1")", false, 1000},
	    {R"("reconnectFails": true, "modTime": 0)", true, 0},
	    {R"("reconnectFails": false, "modTime": 4294967295)", false, 4294967295u},
	};
	for (const auto& theCase : theCases)
	{
		const sxDataSet theData =
		    sxFixture::parse(server(theCase.itsMembers), "test.json", sxServer::requestTypeNames());
		const sxDNSContent& theServer = theData.itsDNSContent.at(5);
		EXPECT_EQ(theServer.itsReconnectFails, theCase.itsReconnectFails) << theCase.itsMembers;
		EXPECT_EQ(theServer.itsModTime, theCase.itsModTime) << theCase.itsMembers;
	}
}

TEST(sxDNSFixture, RefusesWithFileAndKeyPath)
{
	struct Case
	{
		std::string itsText;
		// A fragment of the message: the key path, mostly followed by the start of the reason.
		// Where the reason is left out, just the path is checked.
		const char* itsPath;
	};
	// Used twice in one list to make a duplicate ID. The first copy is accepted, so the refusal
	// names records[1], the later one.
	const std::string theRecord = R"({"id": 7, "type": 1})";
	// Each text should break just the rule its fragment names, since parsing reports a single
	// error. Limits are tested just outside the range, such as type 8 where 0 to 7 is allowed. IDs
	// for a zone file count up from firstRecordId, so 4294967290 leaves six at most before un32
	// ends.
	const Case theCases[] = {
	    {server(R"("zonez": [])"), "dnsServers[0].zonez: unknown key"},
	    {R"({"dhcpServers": [{"id": 6, "name": "d", "zones": []}]})", "dhcpServers[0].zones: unknown key"},
	    {server(R"("views": ["a", "a"])"), "dnsServers[0].views[1]: a view name"},
	    {server(R"("views": [""])"), "dnsServers[0].views[0]: a view name"},
	    {server(R"("statistics": {"k": 5})"), "dnsServers[0].statistics.k: a text expected"},
	    {server(R"("logPageSize": -1)"), "dnsServers[0].logPageSize: a whole number"},
	    {server(R"("reconnectFails": 1)"), "dnsServers[0].reconnectFails: true or false"},
	    {server(R"("modTime": -1)"), "dnsServers[0].modTime: a whole number"},
	    {server(R"("modTime": "1000")"), "dnsServers[0].modTime: a whole number"},
	    {server(R"("modTime": 4294967296)"), "dnsServers[0].modTime: a whole number"},
	    {server(R"("statistics": {"k": ")" + std::string(17000, 'x') + R"("})"),
	     "dnsServers[0].statistics: at most 16384 bytes"},
	    {server(R"("zones": [{"id": 20}])"), "dnsServers[0].zones[0].name: missing"},
	    {zone(R"("colour": 1)"), "dnsServers[0].zones[0].colour: unknown key"},
	    {server(R"("zones": [{"id": 20, "name": "example.com"}])"), "dnsServers[0].zones[0].name: an absolute zone name"},
	    {zone(R"("view": "outside")"), "dnsServers[0].zones[0].view: a view of the server"},
	    {zone(R"("flags": [true, false])"), "dnsServers[0].zones[0].flags: an array of 7 elements"},
	    {zone(R"("type": 8)"), "dnsServers[0].zones[0].type: a whole number from 0 to 7"},
	    {zone(R"("locked": [7])"), "dnsServers[0].zones[0].locked[0]: no record of the zone has this ID"},
	    {zone(R"("records": [{"type": 1}])"), "dnsServers[0].zones[0].records[0].id: missing"},
	    {zone(R"("records": [{"id": 7}])"), "dnsServers[0].zones[0].records[0].type: missing"},
	    {zone(R"("records": [{"id": 7, "type": 65536}])"), "dnsServers[0].zones[0].records[0].type: a whole number"},
	    {zone(R"("records": [{"id": 7, "type": 1, "enabled": 1}])"),
	     "dnsServers[0].zones[0].records[0].enabled: true or false"},
	    {zone(R"("records": [)" + theRecord + ", " + theRecord + "]"),
	     "dnsServers[0].zones[0].records[1].id: the ID of another record"},
	    {server(R"("zones": [{"id": 20, "name": "a."}, {"id": 20, "name": "b."}])"),
	     "dnsServers[0].zones[1].id: the ID of another zone"},
	    {zone(R"("zoneFile": "dns-example.zone", "records": [])"), "dnsServers[0].zones[0]: zoneFile or records"},
	    {zone(R"("zoneFile": "dns-example.zone")"), "dnsServers[0].zones[0].firstRecordId: missing"},
	    {zone(R"("firstRecordId": 5)"), "dnsServers[0].zones[0].firstRecordId: only with a zoneFile"},
	    {zone(R"("zoneFile": "../fixtures/dns-example.zone", "firstRecordId": 1)"),
	     "dnsServers[0].zones[0].zoneFile: the name of a file beside the fixture"},
	    {zone(R"("zoneFile": "/etc/hosts", "firstRecordId": 1)"), "dnsServers[0].zones[0].zoneFile: the name of a file"},
	    {zone(R"("zoneFile": ".hidden", "firstRecordId": 1)"), "dnsServers[0].zones[0].zoneFile: the name of a file"},
	    {zone(R"("zoneFile": "no-such.zone", "firstRecordId": 1)"), "dnsServers[0].zones[0].zoneFile: the zone file"},
	    {zone(R"("zoneFile": "dns-include.zone", "firstRecordId": 1)"), "dnsServers[0].zones[0].zoneFile: "},
	    {zone(R"("zoneFile": "dns-example.zone", "firstRecordId": 4294967290)"),
	     "dnsServers[0].zones[0].firstRecordId: room for an ID per record"},
	    {R"({"ipam": {"ranges": [{"id": 1, "first": "192.0.2.9"}]}})", "ipam.ranges[0].last: missing"},
	    {R"({"ipam": {"ranges": [{"id": 1, "first": "192.0.2.9", "last": "192.0.2.1"}]}})",
	     "ipam.ranges[0].last: an address of the first's kind"},
	    {R"({"ipam": {"ranges": [{"id": 1, "first": "192.0.2.9", "last": "2001:db8::1"}]}})", "ipam.ranges[0].last"},
	    {R"({"ipam": {"ranges": [{"id": 1, "first": "x", "last": "192.0.2.1"}]}})", "ipam.ranges[0].first: an IPv4"},
	    {R"({"ipam": {"ranges": [{"id": 1, "first": "10.0.0.1", "last": "10.0.0.2"},
	                             {"id": 1, "first": "10.0.0.1", "last": "10.0.0.2"}]}})",
	     "ipam.ranges[1].id: the ID of another range"},
	    {R"({"ipam": {"scopes": []}})", "ipam.scopes: unknown key"},
	    {R"({"history": [{"objectId": 1}]})", "history[0].objectType: missing"},
	    {R"({"history": [{"objectId": 1, "objectType": 41}]})", "history[0].objectType: a whole number from 0 to 40"},
	    {R"({"history": [{"objectId": 1, "objectType": 4, "who": "x"}]})", "history[0].who: unknown key"},
	    {R"({"systemLog": {"columns": ["a", "b"], "rows": [[{"text": "x"}]]}})",
	     "systemLog.rows[0]: an array of one field per column"},
	    {R"({"systemLog": {"columns": ["a"], "rows": [[{"u8": 256}]]}})", "systemLog.rows[0][0].u8: a whole number from 0 to 255"},
	    {R"({"systemLog": {"columns": ["a"], "rows": [[{"i32": 2147483648}]]}})", "systemLog.rows[0][0].i32"},
	    {R"({"systemLog": {"columns": ["a"], "rows": [[{"text": "x", "u8": 1}]]}})", "systemLog.rows[0][0]: exactly one"},
	    {R"({"systemLog": {"columns": ["a"], "rows": [[{"float": 1}]]}})", "systemLog.rows[0][0].float: unknown key"},
	    {R"({"systemLog": {"columns": ["a"], "rows": [[{}]]}})", "systemLog.rows[0][0]: exactly one"},
	};
	// Zone files are looked for beside the fixture the text stands for.
	const std::string thePath = sxtest::fixturePath("test.json");
	for (const Case& theCase : theCases)
	{
		const std::string theText = refusal(theCase.itsText, thePath);
		// Five characters, the blank included, so that a longer code starting with 2049 doesn't
		// match.
		EXPECT_EQ(theText.substr(0, 5), "2049 ") << theCase.itsText << "\n" << theText;
		// The quote, colon and blank after the name show that the file's path is quoted and stands
		// in front of the key path.
		EXPECT_NE(theText.find("test.json\": "), std::string::npos) << theText;
		EXPECT_NE(theText.find(theCase.itsPath), std::string::npos) << theCase.itsText << "\n" << theText;
	}
	// The zone file's own error names the file and the line.
	const std::string theInclude = refusal(zone(R"("zoneFile": "dns-include.zone", "firstRecordId": 1)"), thePath);
	// The table has already checked the key path for this text; these two lines check that the
	// zone file's own error is carried along in the message.
	EXPECT_NE(theInclude.find("dns-include.zone"), std::string::npos) << theInclude;
	EXPECT_NE(theInclude.find("line 2"), std::string::npos) << theInclude;
	// The counterpart to the refused locked case: ID 7 is accepted once the zone has a record 7.
	// It also shows that the text built by the helpers loads when nothing in it is wrong.
	EXPECT_EQ(refusal(zone(R"("records": [{"id": 7, "type": 1}], "locked": [7])")), "");
}

// Uses lower bounds instead of exact counts, so the demo data can grow without a change here.
TEST(sxDNSFixture, TheDemoDataSetHoldsZonesRangesAndHistory)
{
	const sxDataSet theData = load(sxtest::demoFixturePath());
	EXPECT_GE(theData.itsZones.size(), 2u);
	EXPECT_GE(theData.itsIPRanges.size(), 1u);
	EXPECT_GE(theData.itsHistory.size(), 1u);
	EXPECT_FALSE(theData.itsSystemLog.itsColumns.empty());
	// The loop would pass with no zones at all; the count checked above rules that out.
	for (const sxZone& theZone : theData.itsZones)
		EXPECT_FALSE(theZone.itsRecords.empty()) << theZone.itsName;
}

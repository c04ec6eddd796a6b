// The configuration-loading replies (custom fields, DNS data, ranges, AD, IPAM zone names,
// filters and folders, settings, repository update information), byte for byte against reply
// bytes written by hand; payload strictness; the fixture sections they read.
#include <gtest/gtest.h>

#include "messages/qvException.h"
#include "sxFixture.h"
#include "sxServer.h"
#include "sxStandinTest.h"

using sxtest::Bytes;

namespace
{
struct LoadingCase
{
	const char* itsName;
	un16 itsType;
	// Held by value: a Bytes in a case table converts to a reference to its own string, and that
	// temporary is gone once the row is built.
	std::string itsPayload;
	// A file name under the golden directory. Cases whose replies have the same bytes may share
	// one file, as several do with count-zero.txt.
	const char* itsGolden;
};

// Gives the message of the refusal, or an empty text when the parser accepts the input. A caller
// searching for a non-empty path thus fails on accepted input too. Only a qvException is caught;
// another exception fails the test itself.
std::string loadingRefusal(const std::string& inText)
{
	try
	{
		sxFixture::parse(inText, "test.json", sxServer::requestTypeNames());
		return std::string();
	}
	catch (const qvException& theException)
	{
		return theException.what();
	}
}

class sxLoadingGoldenTest : public ::testing::Test
{
protected:
	// Runs once before the first test of the suite. The processes must be running before logOn can
	// connect to them, and a failed ASSERT returns at once, leaving the later pointers null.
	static void SetUpTestSuite()
	{
		// logOn makes a plain connection, hence plain() on the options of both processes.
		sLoadingFilled = new qvtest::StandinProcess(QV_STANDIN_BINARY,
		                                     qvtest::StandinOptions(sxtest::fixturePath("loading.json")).plain());
		sLoadingEmpty = new qvtest::StandinProcess(QV_STANDIN_BINARY,
		                                    qvtest::StandinOptions(sxtest::fixturePath("minimal.json")).plain());
		ASSERT_TRUE(sLoadingFilled->start());
		ASSERT_TRUE(sLoadingEmpty->start());
		// release() takes the handler from its smart pointer, so from here on the static owns it
		// and TearDownTestSuite has to delete it.
		sLoadingUser = sxtest::logOn(*sLoadingFilled, "u", "p").release();
		sLoadingEmptyUser = sxtest::logOn(*sLoadingEmpty, "u", "p").release();
		ASSERT_TRUE(sLoadingUser && sLoadingEmptyUser);
	}
	static void TearDownTestSuite()
	{
		// The connections go first, while the processes at their other end still exist. They are
		// deleted through HandlerDeleter, as the smart pointer they came from would have done.
		for (qvNetObjectHandler* theHandler : {sLoadingUser, sLoadingEmptyUser})
			qvtest::HandlerDeleter()(theHandler);
		delete sLoadingFilled;
		delete sLoadingEmpty;
	}

	// Sends the cases in order over one connection. A request that fails ends the loop through
	// ASSERT, so the cases after it are not run; a reply that differs is only noted and the next
	// case follows.
	static void expectCases(qvNetObjectHandler& inHandler, const LoadingCase* inCases, size_t inCount)
	{
		for (size_t i = 0; i < inCount; ++i)
		{
			std::string theReply;
			std::string theText;
			ASSERT_EQ(sxtest::request(inHandler, inCases[i].itsType, inCases[i].itsPayload, &theReply, &theText), 0)
			    << inCases[i].itsName << ": " << theText;
			// matchGolden returns an empty text on a match, so comparing with "" puts its account
			// of the difference straight into the test's output.
			EXPECT_EQ(sxtest::matchGolden(inCases[i].itsGolden, theReply), "") << inCases[i].itsName;
		}
	}

	static qvtest::StandinProcess* sLoadingFilled;
	static qvtest::StandinProcess* sLoadingEmpty;
	static qvNetObjectHandler* sLoadingUser;
	static qvNetObjectHandler* sLoadingEmptyUser;
};
qvtest::StandinProcess* sxLoadingGoldenTest::sLoadingFilled = nullptr;
qvtest::StandinProcess* sxLoadingGoldenTest::sLoadingEmpty = nullptr;
qvNetObjectHandler* sxLoadingGoldenTest::sLoadingUser = nullptr;
qvNetObjectHandler* sxLoadingGoldenTest::sLoadingEmptyUser = nullptr;
}

TEST_F(sxLoadingGoldenTest, FilledReplies)
{
	// The payload of 0x208E is a count and then that many IDs. A count of 0 asks for all ranges,
	// while a count of 1 with the unknown ID 99 succeeds with the same bytes as an empty list, not
	// with an error.
	const LoadingCase theCases[] = {
	    {"GetCustomFields of DNS servers", 0x20DA, Bytes().u32(2), "getcustomfields-filled.txt"},
	    {"GetCustomFields with texts and flag", 0x20DA, Bytes().u32(6), "getcustomfields-texts.txt"},
	    {"GetCustomFields of a kind without definitions", 0x20DA, Bytes().u32(30), "getcustomfields-empty.txt"},
	    {"GetDNSData", 0x2084, "", "getdnsdata-filled.txt"},
	    {"GetIPAMRanges, all", 0x208E, Bytes().u32(0), "getipamranges-filled.txt"},
	    {"GetIPAMRanges, an unknown ID", 0x208E, Bytes().u32(1).u32(99), "count-zero.txt"},
	    {"GetADSitesAndSubnets", 0x207A, "", "getadsitesandsubnets-filled.txt"},
	    {"GetIPAMZoneNames", 0x20D6, "", "getipamzonenames-filled.txt"},
	    {"GetFiltersAndFolders", 0x2095, "", "getfiltersandfolders-filled.txt"},
	    {"GetSystemSettings", 0x20A9, "", "getsystemsettings-filled.txt"},
	    {"GetRepositoryUpdateInfo", 0x20F1, "", "getrepositoryupdateinfo-filled.txt"},
	};
	expectCases(*sLoadingUser, theCases, std::size(theCases));
}

// A fixture without these sections must still give result 0 and a well-formed reply. Three of the
// requests share count-zero.txt, the others have an empty form of their own.
TEST_F(sxLoadingGoldenTest, EmptyReplies)
{
	const LoadingCase theCases[] = {
	    {"GetCustomFields", 0x20DA, Bytes().u32(2), "getcustomfields-empty.txt"},
	    {"GetDNSData", 0x2084, "", "getdnsdata-empty.txt"},
	    {"GetIPAMRanges", 0x208E, Bytes().u32(0), "getipamranges-empty.txt"},
	    {"GetADSitesAndSubnets", 0x207A, "", "count-zero.txt"},
	    {"GetIPAMZoneNames", 0x20D6, "", "count-zero.txt"},
	    {"GetFiltersAndFolders", 0x2095, "", "getfiltersandfolders-empty.txt"},
	    {"GetSystemSettings", 0x20A9, "", "count-zero.txt"},
	    {"GetRepositoryUpdateInfo", 0x20F1, "", "getrepositoryupdateinfo-empty.txt"},
	};
	expectCases(*sLoadingEmptyUser, theCases, std::size(theCases));
}

// The ranges asked for by ID come in fixture order, whatever the order asked.
TEST_F(sxLoadingGoldenTest, RangesAskedForByID)
{
	std::string theAll;
	ASSERT_EQ(sxtest::request(*sLoadingUser, 0x208E, Bytes().u32(0), &theAll), 0);
	std::string theTwo;
	// Asks for 41, 99 and 40. Equality with the full reply shows that the unknown 99 is left out
	// of the records and of the reply's count, and that the fixture's ranges are just 40 and 41.
	ASSERT_EQ(sxtest::request(*sLoadingUser, 0x208E, Bytes().u32(3).u32(41).u32(99).u32(40), &theTwo), 0);
	EXPECT_EQ(sxtest::hex(theTwo), sxtest::hex(theAll));
	std::string theSecond;
	ASSERT_EQ(sxtest::request(*sLoadingUser, 0x208E, Bytes().u32(1).u32(41), &theSecond), 0);
	// Stops before the substr calls below: substr(4) throws on a reply of fewer than 4 bytes.
	ASSERT_GT(theSecond.size(), 8u);
	// The count, then range 41: the u32 before its ID, its ID.
	EXPECT_EQ(sxtest::hex(theSecond.substr(0, 12)), sxtest::hex(Bytes().u32(1).u32(0).u32(41)));
	// Leaves out the 4 bytes of the count, which differ between the replies (1 and 2). The rest
	// must equal the tail of the full reply, as 41 is the last range there: with a reply of 104
	// bytes, the last 100 bytes of theAll.
	EXPECT_EQ(sxtest::hex(theSecond.substr(4)), sxtest::hex(theAll.substr(theAll.size() - (theSecond.size() - 4))));
}

// Uses the logged-on connection, as without a log-on the result would be 770. It also stays usable
// after each refusal, since all cases are sent over it.
TEST_F(sxLoadingGoldenTest, PayloadsMustBeReadExactly)
{
	// Both directions are covered: three bytes where a u32 is read, or a count of 2 with one ID,
	// end too early; a u32 with one byte after it is too long. Requests that read no payload must
	// refuse even a single 00.
	const struct
	{
		const char* itsName;
		un16 itsType;
		std::string itsPayload;
	} theCases[] = {
	    {"GetCustomFields short", 0x20DA, Bytes().u8(0).u8(0).u8(2)},
	    {"GetCustomFields long", 0x20DA, Bytes().u32(2).u8(0)},
	    {"GetDNSData", 0x2084, Bytes().u8(0)},
	    {"GetIPAMRanges without its count", 0x208E, ""},
	    {"GetIPAMRanges with fewer IDs than counted", 0x208E, Bytes().u32(2).u32(40)},
	    {"GetIPAMRanges with more", 0x208E, Bytes().u32(0).u8(0)},
	    {"GetADSitesAndSubnets", 0x207A, Bytes().u8(0)},
	    {"GetIPAMZoneNames", 0x20D6, Bytes().u8(0)},
	    {"GetFiltersAndFolders", 0x2095, Bytes().u8(0)},
	    {"GetSystemSettings", 0x20A9, Bytes().u8(0)},
	    {"GetRepositoryUpdateInfo", 0x20F1, Bytes().u8(0)},
	};
	for (const auto& theCase : theCases)
		EXPECT_EQ(sxtest::request(*sLoadingUser, theCase.itsType, theCase.itsPayload), 772) << theCase.itsName;
}

// Every loading request needs a log-on.
TEST_F(sxLoadingGoldenTest, RefusedBeforeTheLogOn)
{
	qvConnectionInfo theInfo;
	// connect() alone sends no log-on request, unlike sxtest::logOn.
	qvtest::HandlerPtr theConnection(sLoadingFilled->connect(theInfo));
	ASSERT_TRUE(theConnection);
	for (const un16 theType : {0x207A, 0x2084, 0x2095, 0x20A9, 0x20D6, 0x20F1})
		EXPECT_EQ(sxtest::request(*theConnection, theType, ""), 770) << theType;
	// These two requests read a payload, so they get a valid one: the only ground for refusal left
	// is the missing log-on, not the length.
	EXPECT_EQ(sxtest::request(*theConnection, 0x20DA, Bytes().u32(2)), 770);
	EXPECT_EQ(sxtest::request(*theConnection, 0x208E, Bytes().u32(0)), 770);
}

TEST(sxLoadingFixture, ReadsTheLoadingSections)
{
	const sxDataSet theData = sxFixture::load(sxtest::fixturePath("loading.json"), sxServer::requestTypeNames());
	const sxLoadingData& theLoading = theData.itsLoading;
	// Settings in byte order of their names; names the client does not know are kept.
	ASSERT_EQ(theLoading.itsSettings.size(), 3u);
	// Byte order puts capitals before small letters: 'A' is 0x41 and 'a' is 0x61, so "AuditTrail"
	// is first and "aName..." last.
	EXPECT_EQ(theLoading.itsSettings[0].first, "AuditTrail");
	EXPECT_EQ(theLoading.itsSettings[2].first, "aNameTheClientDoesNotKnow");
	// The lookup gives null for an object kind without definitions, as kind 4 shows below, so it
	// is asserted before the result is dereferenced.
	ASSERT_NE(theLoading.findCustomFields(2), nullptr);
	EXPECT_EQ(theLoading.findCustomFields(2)->itsFields.at(0).itsListItems.at(1).itsText, "dev");
	EXPECT_EQ(theLoading.findCustomFields(4), nullptr);
	// Unlike the settings, these texts are not sorted: "b" stays before "a".
	EXPECT_EQ(theLoading.findCustomFields(6)->itsTexts, (std::vector<std::string>{"b", "a"}));

	const sxDNSContent& theServer = theData.itsDNSContent.at(5);
	EXPECT_EQ(theServer.itsSubType, 64);
	EXPECT_EQ(theServer.itsState, 5);
	EXPECT_FALSE(theServer.itsEnabled);
	EXPECT_EQ(theServer.itsPort, 5353);
	EXPECT_EQ(theServer.itsTexts[2], "extra");
	EXPECT_FALSE(theServer.itsFlags[1]);
	EXPECT_EQ(theServer.itsViewIds, (std::vector<un32>{11}));
	// The default view, 10, is not among the IDs in itsViewIds, which holds 11 alone.
	EXPECT_EQ(theServer.itsDefaultViewId, 10u);
	const sxZone* const theZone = theData.findZone(21);
	ASSERT_NE(theZone, nullptr);
	EXPECT_EQ(theZone->itsZoneScope, "scope");
	EXPECT_TRUE(theZone->itsSigned);
	EXPECT_FALSE(theZone->itsAccess[5]);
	EXPECT_EQ(theZone->itsCustomFieldValues.at(0).itsValue, "v");
	// A zone that gives none of the record's fields has every access flag.
	EXPECT_TRUE(theData.findZone(20)->itsAccess[5]);

	const sxIPRange* const theRange = theData.findRange(40);
	ASSERT_NE(theRange, nullptr);
	// 2 to the power of 32, one more than a un32 can hold; cut to 32 bits it would read as 0.
	EXPECT_EQ(theRange->itsNumber64, 4294967296ull);
	EXPECT_EQ(theRange->itsDiscovery.at(0).itsText4, "d");
	EXPECT_FALSE(theRange->itsFlags[2]);
	// The eight flags default to the first six set.
	EXPECT_TRUE(theData.findRange(41)->itsFlags[5]);
	// Indexes 5 and 6 are the sixth and seventh flags, the two sides of the boundary.
	EXPECT_FALSE(theData.findRange(41)->itsFlags[6]);

	ASSERT_EQ(theLoading.itsFolders.size(), 2u);
	EXPECT_EQ(theLoading.itsFolders[0].itsParentId, 0xFFFFFFFFu);
	EXPECT_EQ(theLoading.itsFolders[0].itsMembers, (std::vector<un32>{20, 21}));
	EXPECT_EQ(theLoading.itsADForests.at(0).itsSites.at(0).itsSubnets.at(0).itsTexts[0], "10.0.0.0/24");
	EXPECT_EQ(theLoading.itsZoneNames.at(0).itsTexts[1], "ns1");
	EXPECT_EQ(theLoading.itsRepository.itsComponents, (std::vector<std::string>{"agent", "console"}));
}

// Each input is meant to fail at one key, and the message must name the full path to it with array
// indexes from 0. For a duplicate the later element is named: two entries of object kind 2 are
// reported at customFields[1], not [0].
TEST(sxLoadingFixture, RefusesWithTheKeyPath)
{
	const struct
	{
		const char* itsText;
		const char* itsPath;
	} theCases[] = {
	    {R"({"settings": {"A": 1}})", "settings.A: a text expected"},
	    {R"({"customFields": [{"fields": []}]})", "customFields[0].objectType: missing"},
	    {R"({"customFields": [{"objectType": 41}]})", "customFields[0].objectType: a whole number from 0 to 40"},
	    {R"({"customFields": [{"objectType": 2}, {"objectType": 2}]})", "customFields[1].objectType: the object kind"},
	    {R"({"customFields": [{"objectType": 2, "fields": [{"id": 1, "name": "a", "size": 3}]}]})",
	     "customFields[0].fields[0].size: unknown key"},
	    {R"({"customFields": [{"objectType": 2, "fields": [{"id": 1, "name": "a"}, {"id": 1, "name": "b"}]}]})",
	     "customFields[0].fields[1].id: the ID of another field"},
	    {R"({"folders": [{"id": 1, "name": "a", "parentId": 2}]})", "folders[0].parentId: no folder has this ID"},
	    {R"({"folders": [{"id": 1, "name": "a", "members": ["x"]}]})", "folders[0].members[0]: a whole number"},
	    {R"({"filters": [{"id": 1}, {"id": 1}]})", "filters[1].id: the ID of another filter"},
	    {R"({"ad": {"forests": [{"id": 1, "sites": [{"id": 2, "subnets": [{"texts": ["a"]}]}]}]}})",
	     "ad.forests[0].sites[0].subnets[0].texts: an array of 4 elements"},
	    {R"({"ipam": {"zoneNames": [{"texts": ["a", "b"]}]}})", "ipam.zoneNames[0].zoneId: missing"},
	    {R"({"ipam": {"ranges": [{"id": 1, "first": "10.0.0.1", "last": "10.0.0.2", "flags": [true]}]}})",
	     "ipam.ranges[0].flags: an array of 8 elements"},
	    {R"({"ipam": {"ranges": [{"id": 1, "first": "10.0.0.1", "last": "10.0.0.2", "number64": -1}]}})",
	     "ipam.ranges[0].number64: a whole number"},
	    {R"({"dnsServers": [{"id": 1, "name": "a", "views": ["v"], "viewIds": [1, 2]}]})",
	     "dnsServers[0].viewIds: one ID per view expected"},
	    {R"({"dnsServers": [{"id": 1, "name": "a", "flags": [true]}]})", "dnsServers[0].flags: an array of 9 elements"},
	    {R"({"dnsServers": [{"id": 1, "name": "a", "subType": 256}]})", "dnsServers[0].subType: a whole number from 0 to 255"},
	    {R"({"dnsServers": [{"id": 1, "name": "a", "zones": [{"id": 2, "name": "z.", "access": [true]}]}]})",
	     "dnsServers[0].zones[0].access: an array of 6 elements"},
	    {R"({"repository": {"version": "1", "components": [1]}})", "repository.components[0]: a text expected"},
	};
	for (const auto& theCase : theCases)
	{
		const std::string theText = loadingRefusal(theCase.itsText);
		// Only a part of the message is compared, so wording around the path and reason may change
		// freely. The whole refusal is printed on failure.
		EXPECT_NE(theText.find(theCase.itsPath), std::string::npos) << theCase.itsText << "\n" << theText;
	}
}

// The range properties checks that need no dialog, over a cache filled in code: the AD site and
// cloud network choices, the AD site, folder and allocation pool checks and the range text's
// leading zeros.
#include <gtest/gtest.h>

#include "controllers/xwIPAMRangePropertiesDialog.h"
#include "engine/xwFolder.h"
#include "../support/xwTestApplication.h"
#include "xwFakeCache.h"

using namespace ipamliststest;

namespace
{
// The tests call static methods of the properties dialog with literal ranges and compare the
// return value, the output arguments, the questions asked and the messages reported. Ranges,
// settings and AD forests go in through FakeCache, while folders and cloud networks are written
// straight into gConfig. Answers are queued in the dialog manager before a call and used up in
// order; takeMessages then returns the texts and empties the record. Because gConfig and the
// dialog manager outlive a test, the fixture clears them around each one.
typedef xwIPAMRangePropertiesDialog d;

class RangeChecksTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		xwtest::app();
		// Messages and answers left by an earlier test would be counted in this one, so both are
		// dropped before the cache is built.
		xwtest::takeMessages();
		xwtest::dialogManager().itsAnswers.clear();
		itsCache = std::make_unique<FakeCache>();
		itsSavedSpace = gConfig.itsCurrentAddressSpace;
	}
	void TearDown() override
	{
		// Folders and cloud networks sit in the global gConfig and not in the fixture, so the next
		// test would find them if they stayed.
		gConfig.setFolders({}, {});
		gConfig.lock();
		gConfig.itsCloudNetworks.clear();
		gConfig.itsCloudAccountSubscriptions.clear();
		gConfig.unlock();
		itsCache.reset();
		xwtest::dialogManager().itsAnswers.clear();
		xwtest::takeMessages();
	}
	// AD sites offered: both settings on, the default address space current, two forests' sites.
	void withADSites()
	{
		itsCache->setting("adSitesAndSubnetsAvailable", "1");
		itsCache->setting("adSitesAndSubnetsEnabled", "1");
		gConfig.lock();
		gConfig.itsCurrentAddressSpace.itsReference = qvObjReference(objectType_addressSpace, 1).asString();
		gConfig.unlock();
		// The sites are given out of alphabetical order, so the expected Amsterdam, berlin, zurich
		// shows that the choice is sorted by name.
		itsCache->forests({makeForest(1, "corp", {{11, "berlin"}, {12, "Amsterdam"}, {13, "zurich"}})});
	}
	// A range with its own and its inherited site.
	static xwIPAMRange siteRange(un32 inID, const char* inFrom, const char* inTo, un32 inOwn, un32 inInherited)
	{
		// value2 holds the range's own site and kNone stands for no site. For a range with a site
		// of its own the tests mostly pass the same ID as inherited, as in 11, 11.
		xwIPAMRange theRange = makeRange(inID, inFrom, inTo);
		theRange.value2 = inOwn;
		theRange.itsInheritedADSiteID = inInherited;
		return theRange;
	}
	void withCloudNetworks()
	{
		xwCloudAccountSubscription theSubscription;
		theSubscription.itsID = 50;
		theSubscription.itsName = "main";
		xwCloudNetwork theFirst;
		theFirst.cloudNetworkID = 31;
		theFirst.itsSubscriptionID = 50;
		theFirst.itsName = "vnet-b";
		// Copying the first network carries over subscription 50. The names are again out of
		// order, so Vnet-a must be moved ahead of vnet-b in the choice.
		xwCloudNetwork theSecond = theFirst;
		theSecond.cloudNetworkID = 32;
		theSecond.itsName = "Vnet-a";
		// The containers are assigned directly, not through a gConfig method, so the lock has to
		// be taken here.
		gConfig.lock();
		gConfig.itsCloudAccountSubscriptions = {theSubscription};
		gConfig.itsCloudNetworks = {theFirst, theSecond};
		gConfig.unlock();
	}
	// Turns a choice into readable text such as "berlin=11". kNone is written as "none" to keep it
	// apart from ID 0, which marks the entries for multiple values and for an inherited site.
	static std::vector<std::string> names(const std::vector<xwNameIDEntry>& inChoice)
	{
		std::vector<std::string> theNames;
		for (const xwNameIDEntry& theEntry : inChoice)
			theNames.push_back(theEntry.itsName + "=" +
			                   (theEntry.itsID == kNone ? std::string("none") : std::to_string(theEntry.itsID)));
		return theNames;
	}
	// The messages reported since the last look, with their levels.
	static std::vector<std::string> reported()
	{
		std::vector<std::string> theTexts;
		qvMessageReporter::messageLevel theLevel;
		qvMessage theMessage;
		// Reads until the queue is empty, so a later call returns just what was reported in
		// between. The level comes first as a number, as in "0 Allocation pools ...".
		while (qvMessageReporter::getFirstMessage(theLevel, theMessage))
			theTexts.push_back(std::to_string(theLevel) + " " + theMessage.buildMessage());
		return theTexts;
	}

	std::unique_ptr<FakeCache> itsCache;
	xwAddressSpace itsSavedSpace;
};

TEST(RangeChecks, LeadingZerosGoFromEveryComponentButTheLastDigitAndThePrefix)
{
	struct row
	{
		const char* itsIn;
		const char* itsOut;
	};
	for (const row& theRow : {row{"010.001.002.000/24", "10.1.2.0/24"}, row{"1.2.3.00/24", "1.2.3.0/24"},
	                          row{"10.1.2.0/024", "10.1.2.0/024"}, row{"10.0.0.0/08", "10.0.0.0/08"},
	                          row{"2001:0db8:0000::/064", "2001:db8:0::/064"}, row{"0.0.0.0", "0.0.0.0"},
	                          row{"010.0.0.1-010.0.0.9", "10.0.0.1-010.0.0.9"}, row{"0010", "0010"},
	                          row{"", ""}})
		EXPECT_EQ(d::stripLeadingZerosFromRange(theRow.itsIn), theRow.itsOut) << theRow.itsIn;
}

TEST_F(RangeChecksTest, TheADSiteChoiceFollowsTheRangesOwnAndInheritedSites)
{
	struct row
	{
		const char* itsCase;
		std::vector<xwIPAMRange> itsRanges;
		const char* itsEnforce; // null: absent
		bool itsOffered;
		std::vector<std::string> itsChoice;
		un32 itsSelected;
		bool itsEnabled;
	};
	const std::vector<std::string> theAll = {"<none>=none", "Amsterdam=12", "berlin=11", "zurich=13"};
	// A selection of kNone means no site, 0 means several values or an inherited site. An
	// inherited site takes the place of its normal entry: with 13 inherited, "zurich
	// (inherited)=0" appears and zurich=13 does not. Enforcement reduces that choice to the
	// inherited entry and disables it. With two inherited sites the full list is shown but
	// disabled, and the root range is disabled even without a site.
	const std::vector<row> theRows = {
	    {"no site at all", {siteRange(1, "10.0.0.0", "10.0.0.255", kNone, kNone)}, nullptr, true, theAll, kNone, true},
	    {"one own site", {siteRange(1, "10.0.0.0", "10.0.0.255", 11, 11)}, nullptr, true, theAll, 11, true},
	    {"two own sites",
	     {siteRange(1, "10.0.0.0", "10.0.0.255", 11, 11), siteRange(2, "10.0.1.0", "10.0.1.255", 12, 12)},
	     nullptr,
	     true,
	     {"<multiple values>=0", "<none>=none", "Amsterdam=12", "berlin=11", "zurich=13"},
	     0,
	     true},
	    {"one inherited site, inheritance not enforced",
	     {siteRange(1, "10.0.0.0", "10.0.0.255", kNone, 13)},
	     "0",
	     true,
	     {"<none>=none", "Amsterdam=12", "berlin=11", "zurich (inherited)=0"},
	     0,
	     true},
	    {"one inherited site, inheritance enforced",
	     {siteRange(1, "10.0.0.0", "10.0.0.255", kNone, 13)},
	     "1",
	     true,
	     {"zurich (inherited)=0"},
	     0,
	     false},
	    {"one inherited site, setting absent",
	     {siteRange(1, "10.0.0.0", "10.0.0.255", kNone, 13)},
	     "",
	     true,
	     {"zurich (inherited)=0"},
	     0,
	     false},
	    {"own and inherited",
	     {siteRange(1, "10.0.0.0", "10.0.0.255", 11, 11), siteRange(2, "10.0.1.0", "10.0.1.255", kNone, 12)},
	     "0",
	     true,
	     {"<multiple values>=0", "<none>=none", "Amsterdam=12", "berlin=11", "zurich=13"},
	     0,
	     true},
	    {"two inherited",
	     {siteRange(1, "10.0.0.0", "10.0.0.255", kNone, 11), siteRange(2, "10.0.1.0", "10.0.1.255", kNone, 12)},
	     "1",
	     true,
	     {"<multiple values>=0", "<none>=none", "Amsterdam=12", "berlin=11", "zurich=13"},
	     0,
	     false},
	    {"the root range",
	     {siteRange(1, "0.0.0.0", "255.255.255.255", kNone, kNone)},
	     nullptr,
	     true,
	     theAll,
	     kNone,
	     false},
	};
	withADSites();
	for (const row& theRow : theRows)
	{
		// Sets this row's ranges in place of the previous row's, which is why the rows can use IDs
		// 1 and 2 again.
		itsCache->ranges(theRow.itsRanges);
		itsCache->setting("enforceADSiteInheritance", theRow.itsEnforce ? theRow.itsEnforce : "");
		std::vector<un32> theIDs;
		for (const xwIPAMRange& theRange : theRow.itsRanges)
			theIDs.push_back(theRange.rangeId);
		std::vector<xwNameIDEntry> theChoice;
		// No row expects 7, so a call that left the selection unset would fail the comparison.
		un32 theSelected = 7;
		bool theEnabled = false;
		EXPECT_EQ(d::getADSiteUIData(theIDs, theChoice, theSelected, theEnabled), theRow.itsOffered) << theRow.itsCase;
		EXPECT_EQ(names(theChoice), theRow.itsChoice) << theRow.itsCase;
		EXPECT_EQ(theSelected, theRow.itsSelected) << theRow.itsCase;
		EXPECT_EQ(theEnabled, theRow.itsEnabled) << theRow.itsCase;
	}
}

TEST_F(RangeChecksTest, NoADSitesOfferNothingAndARangeThatMayNotGetOneDisablesTheChoice)
{
	itsCache->ranges({siteRange(1, "10.0.0.0", "10.0.0.255", 11, 11)});
	// The outputs start with values opposite to the expected ones: one entry, selection 0,
	// enabled. The checks pass only if the method resets them even when it returns false.
	std::vector<xwNameIDEntry> theChoice = {xwNameIDEntry()};
	un32 theSelected = 0;
	bool theEnabled = true;
	EXPECT_FALSE(d::getADSiteUIData({1}, theChoice, theSelected, theEnabled));
	EXPECT_TRUE(theChoice.empty());
	EXPECT_EQ(theSelected, kNone);
	EXPECT_FALSE(theEnabled);

	withADSites();
	xwIPAMRange theRange = siteRange(1, "10.0.0.0", "10.0.0.255", 11, 11);
	// Losing flag 5 does not withdraw the choice: it is still offered with site 11 selected, but
	// it can no longer be changed.
	theRange.itsAccessFlags[5] = false;
	itsCache->ranges({theRange});
	EXPECT_TRUE(d::getADSiteUIData({1}, theChoice, theSelected, theEnabled));
	EXPECT_EQ(theSelected, 11u);
	EXPECT_FALSE(theEnabled);
	EXPECT_FALSE(d::canAssignRangeToADSite(theRange));
}

TEST_F(RangeChecksTest, ARangeMayGetASiteOfItsOwnUnlessItInheritsAnotherUnderEnforcement)
{
	struct row
	{
		un32 itsOwn;
		un32 itsInherited;
		const char* itsEnforce;
		bool itsAllowed;
	};
	// The range is passed in and need not be cached. An own site equal to the inherited one (11,
	// 11) is fine, a different one (12 under 11) is refused under enforcement, and with the
	// setting "0" a range that inherits 11 may get its own.
	for (const row& theRow : {row{kNone, kNone, "", true}, row{11, 11, "", true}, row{kNone, 11, "", false},
	                          row{kNone, 11, "1", false}, row{kNone, 11, "0", true}, row{12, 11, "1", false}})
	{
		itsCache->setting("enforceADSiteInheritance", theRow.itsEnforce);
		EXPECT_EQ(d::canAssignRangeToADSite(siteRange(1, "10.0.0.0", "10.0.0.255", theRow.itsOwn, theRow.itsInherited)),
		          theRow.itsAllowed)
		    << theRow.itsOwn << " " << theRow.itsInherited << " " << theRow.itsEnforce;
	}
}

TEST_F(RangeChecksTest, TheADSiteCheckAsksForANewRangeOutsideEverySiteAndRefusesASiteUnderAnInheritedOne)
{
	withADSites();
	// Three situations for a new subrange: range 1 has no site, range 2 has site 11 of its own,
	// and range 3 inside range 2 merely inherits it.
	itsCache->ranges({siteRange(1, "10.0.0.0", "10.255.255.255", kNone, kNone),
	                  siteRange(2, "172.16.0.0", "172.16.255.255", 11, 11),
	                  siteRange(3, "172.16.1.0", "172.16.1.255", kNone, 11)});
	const std::string theQuestion =
	    "This range is not within an AD site, nor is any of its parent ranges.  Are you sure you want to continue?";
	// The first call uses up the no, the second the yes. Both calls are otherwise equal, so the
	// answer alone decides the result.
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_no, qvDialogManager::answer_yes};
	EXPECT_FALSE(d::verifyADSite(qvIPv6("10.1.0.0"), qvIPv6("10.1.0.255"), kNone, true));
	EXPECT_TRUE(d::verifyADSite(qvIPv6("10.1.0.0"), qvIPv6("10.1.0.255"), kNone, true));
	EXPECT_EQ(xwtest::takeMessages(), std::vector<std::string>({theQuestion, theQuestion}));
	// Not new, or inside a site: nothing asked.
	EXPECT_TRUE(d::verifyADSite(qvIPv6("10.1.0.0"), qvIPv6("10.1.0.255"), kNone, false));
	EXPECT_TRUE(d::verifyADSite(qvIPv6("172.16.2.0"), qvIPv6("172.16.2.255"), kNone, true));
	// Outside every range: nothing to compare with.
	EXPECT_TRUE(d::verifyADSite(qvIPv6("192.168.0.0"), qvIPv6("192.168.0.255"), kNone, true));
	EXPECT_TRUE(xwtest::takeMessages().empty());

	// A site for a range whose parent only inherits its site is refused at the info level.
	EXPECT_FALSE(d::verifyADSite(qvIPv6("172.16.1.0"), qvIPv6("172.16.1.127"), 12, true));
	EXPECT_EQ(reported(), std::vector<std::string>({"4 A subnet must be in the same AD Site as its parent range."}));
	// Site 12 is accepted here although the parent has site 11, because range 2 owns its site and
	// does not inherit it.
	EXPECT_TRUE(d::verifyADSite(qvIPv6("172.16.2.0"), qvIPv6("172.16.2.255"), 12, true));
	itsCache->setting("enforceADSiteInheritance", "0");
	EXPECT_TRUE(d::verifyADSite(qvIPv6("172.16.1.0"), qvIPv6("172.16.1.127"), 12, true));
	// This call asked a question earlier. With inheritance no longer enforced the same arguments
	// pass silently, so the setting governs the question as well as the refusal.
	EXPECT_TRUE(d::verifyADSite(qvIPv6("10.1.0.0"), qvIPv6("10.1.0.255"), kNone, true));
	EXPECT_TRUE(xwtest::takeMessages().empty());
}

TEST_F(RangeChecksTest, ASubrangeIsFiledInItsParentsFolderAsTheSettingSays)
{
	itsCache->ranges({makeRange(1, "10.0.0.0", "10.255.255.255"), makeRange(2, "172.16.0.0", "172.16.255.255")});
	// Range 1 is in both folders. Folder 71 comes first in the assignments but its type is 3 and
	// not objectType_range, so 70 is the folder expected below.
	gConfig.setFolders({xwFolder(70, kNone, "Sites", objectType_range), xwFolder(71, kNone, "Zones", 3)},
	                   {{71, 1}, {70, 1}});
	const std::string theQuestion =
	    "Would you like to have the IP address range placed in the same folder as its parent range?";
	struct row
	{
		const char* itsSetting;
		std::vector<int> itsAnswers;
		un32 itsFolder;
		size_t itsAsked;
	};
	// "0" leaves the range without a folder and "1" takes the parent's folder, both without a
	// question. "2" asks, and a no gives kNone.
	for (const row& theRow : {row{"0", {}, kNone, 0}, row{"1", {}, 70, 0}, row{"", {qvDialogManager::answer_yes}, 70, 1},
	                          row{"2", {qvDialogManager::answer_no}, kNone, 1},
	                          row{"2", {qvDialogManager::answer_yes}, 70, 1}})
	{
		itsCache->setting("placeSubrangesInFolder", theRow.itsSetting);
		xwtest::dialogManager().itsAnswers = theRow.itsAnswers;
		EXPECT_EQ(d::promptForFolder(qvIPv6("10.1.0.0"), qvIPv6("10.1.0.255")), theRow.itsFolder) << theRow.itsSetting;
		// The count and value constructor gives itsAsked copies of the question, so 0 stands for
		// an empty list.
		EXPECT_EQ(xwtest::takeMessages(), std::vector<std::string>(theRow.itsAsked, theQuestion)) << theRow.itsSetting;
	}
	// A parent in no folder of ranges, or no parent: nothing asked.
	itsCache->setting("placeSubrangesInFolder", "2");
	EXPECT_EQ(d::promptForFolder(qvIPv6("172.16.1.0"), qvIPv6("172.16.1.255")), kNone);
	EXPECT_EQ(d::promptForFolder(qvIPv6("192.168.1.0"), qvIPv6("192.168.1.255")), kNone);
	EXPECT_TRUE(xwtest::takeMessages().empty());
}

TEST_F(RangeChecksTest, AllocationPoolsOfANewCloudSubnetLieInsideItAndDoNotOverlap)
{
	const qvIPv6 theFrom("10.0.0.0");
	const qvIPv6 theTo("10.0.0.255");
	auto pool = [](const char* inFrom, const char* inTo) { return qvIPRange(qvIPv6(inFrom), qvIPv6(inTo)); };
	// Without cloud networks nothing is checked.
	EXPECT_TRUE(d::verifyCloudNetwork(theFrom, theTo, 31, {pool("10.0.0.0", "10.0.0.5")}, true, true));
	withCloudNetworks();
	struct row
	{
		std::vector<qvIPRange> itsPools;
		un32 itsNetwork;
		bool itsNew;
		const char* itsMessage; // null: accepted
	};
	const char* const kOutside = "0 Allocation pools must be valid IP address ranges within the subnet.";
	const std::vector<row> theRows = {
	    {{pool("10.0.0.10", "10.0.0.20"), pool("10.0.0.15", "10.0.0.30")},
	     31,
	     true,
	     "0 Allocation pools 10.0.0.10-10.0.0.20 and 10.0.0.15-10.0.0.30 overlap."},
	    {{pool("10.0.0.10", "10.0.0.20"), pool("10.0.0.40", "10.0.0.50"), pool("10.0.0.45", "10.0.0.46")},
	     31,
	     true,
	     "0 Allocation pools 10.0.0.40-10.0.0.50 and 10.0.0.45-10.0.0.46 overlap."},
	    {{pool("10.0.0.0", "10.0.0.20")}, 31, true, kOutside},
	    {{pool("10.0.0.10", "10.0.0.255")}, 31, true, kOutside},
	    {{pool("10.0.0.10", "10.0.1.5")}, 31, true, kOutside},
	    {{qvIPRange(qvIPv6(), qvIPv6("10.0.0.5"))}, 31, true, kOutside},
	    // Each pool is checked against the subnet, then against the later pools.
	    {{pool("10.0.0.1", "10.0.0.254"), pool("10.0.0.0", "10.0.0.1")},
	     31,
	     true,
	     "0 Allocation pools 10.0.0.1-10.0.0.254 and 10.0.0.0-10.0.0.1 overlap."},
	    {{pool("10.0.0.1", "10.0.0.20"), pool("10.0.0.21", "10.0.0.254")}, 31, true, nullptr},
	    // Not new, or in no network: the pools are not checked here.
	    {{pool("10.0.0.0", "10.0.0.20")}, kNone, true, nullptr},
	};
	for (const row& theRow : theRows)
	{
		// A null message stands for acceptance, so one column gives both the expected result and
		// the expected report.
		EXPECT_EQ(d::verifyCloudNetwork(theFrom, theTo, theRow.itsNetwork, theRow.itsPools, theRow.itsNew, false),
		          theRow.itsMessage == nullptr);
		EXPECT_EQ(reported(), theRow.itsMessage ? std::vector<std::string>{theRow.itsMessage}
		                                        : std::vector<std::string>());
	}
	EXPECT_TRUE(d::verifyCloudNetwork(theFrom, theTo, 31, {pool("10.0.0.0", "10.0.0.20")}, false, false));
}

TEST_F(RangeChecksTest, MovingAnExistingRangeToAnotherCloudNetworkIsConfirmed)
{
	withCloudNetworks();
	xwIPAMRange theRange = makeRange(1, "10.0.0.0", "10.0.0.255");
	// value3 is the network the range has now. The check receives bounds and no ID, so the cached
	// range is matched by its from and to addresses.
	theRange.value3 = 31;
	itsCache->ranges({theRange, makeRange(2, "10.1.0.0", "10.1.0.255")});
	const std::string theQuestion(d::kCloudNetworkMoveQuestion);
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_no, qvDialogManager::answer_yes};
	EXPECT_FALSE(d::verifyCloudNetwork(theRange.from, theRange.to, 32, {}, false, true));
	EXPECT_TRUE(d::verifyCloudNetwork(theRange.from, theRange.to, 32, {}, false, true));
	EXPECT_EQ(xwtest::takeMessages(), std::vector<std::string>({theQuestion, theQuestion}));
	// Staying in network 31 asks nothing, and neither do the values 0 and kNone.
	for (const un32 theNetwork : {31u, 0u, kNone})
		EXPECT_TRUE(d::verifyCloudNetwork(theRange.from, theRange.to, theNetwork, {}, false, true));
	// Range 2 has no network yet, so giving it one is not a move and needs no confirmation.
	EXPECT_TRUE(d::verifyCloudNetwork(qvIPv6("10.1.0.0"), qvIPv6("10.1.0.255"), 32, {}, false, true));
	EXPECT_TRUE(xwtest::takeMessages().empty());
}

TEST_F(RangeChecksTest, TheCloudNetworkChoiceIsOfferedOnlyWhileNoRangeHasANetwork)
{
	withCloudNetworks();
	xwIPAMRange theFirst = makeRange(1, "10.0.0.0", "10.0.0.255");
	theFirst.value3 = 31;
	theFirst.addressBlocks = {qvIPRange(qvIPv6("10.0.0.10"), qvIPv6("10.0.0.20"))};
	xwIPAMRange theSecond = makeRange(2, "10.1.0.0", "10.1.0.255");
	theSecond.value3 = 32;
	itsCache->ranges({theFirst, theSecond, makeRange(3, "10.2.0.0", "10.2.0.255")});
	std::vector<xwNameIDEntry> theChoice;
	std::vector<qvIPRange> thePools;
	un32 theSelected = 0;
	// A start value that no case expects, to prove that the text is emptied when there is nothing
	// to show.
	std::string theText = "x";

	// Range 3 has no network, so the method returns true and fills the choice with a none entry
	// and both networks, with none selected.
	EXPECT_TRUE(d::getCloudNetworkUIData({3}, theChoice, thePools, theSelected, theText));
	EXPECT_EQ(names(theChoice), std::vector<std::string>({"<none>=none", "Vnet-a=32", "vnet-b=31"}));
	EXPECT_EQ(theSelected, kNone);
	EXPECT_EQ(theText, "");

	// The return value tells whether a choice is offered, not whether the call succeeded: for
	// false the text, the selection and the pools still describe the range's present network.
	EXPECT_FALSE(d::getCloudNetworkUIData({1}, theChoice, thePools, theSelected, theText));
	EXPECT_TRUE(theChoice.empty());
	EXPECT_EQ(theSelected, 31u);
	EXPECT_EQ(theText, "vnet-b");
	EXPECT_EQ(thePools, theFirst.addressBlocks);

	// thePools still holds range 1's pool from the call before, so its being empty afterwards
	// shows that it was cleared. Two different networks give selection 0 and the text for multiple
	// values.
	EXPECT_FALSE(d::getCloudNetworkUIData({1, 2}, theChoice, thePools, theSelected, theText));
	EXPECT_TRUE(theChoice.empty());
	EXPECT_TRUE(thePools.empty());
	EXPECT_EQ(theSelected, 0u);
	EXPECT_EQ(theText, "<multiple values>");
}
}

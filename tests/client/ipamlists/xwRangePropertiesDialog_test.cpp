// The IP range properties dialog over a cache filled in code: the checks of a single range in
// their order, the labels of the range text, the checkbox states and the values loaded from
// several ranges. Nothing here starts a thread.
#include <gtest/gtest.h>

#include <memory>

#include "controllers/xwEntryException.h"
#include "controllers/xwIPAMRangePropertiesDialog.h"
#include "controllers/xwIPAMRangePropertiesDialogSkinBase.h"
#include "controllers/xwIPAMWindowFactory.h"
#include "engine/xwFolder.h"
#include "../support/xwTestApplication.h"
#include "xwFakeCache.h"

using namespace ipamliststest;

namespace
{
// A recording skin creates the dialog and stores the labels it is sent. The tests set the dialog
// up with ranges, type a range text and then call the check, label or checkbox methods directly.
// verifySingleRange signals a refusal by an xwEntryException, which verify turns into text, while
// questions and reported messages are read through takeMessages. The cache, the folders, the cloud
// networks and the queued answers are shared with the dialog and must be in place before the call
// that reads them.
typedef qvDialogManager q;

// Records what the dialog shows; owns the dialog.
class RecordingRangeSkin : public xwIPAMRangePropertiesDialogSkinBase
{
public:
	// The dialog receives its skin in the constructor and is then handed to the skin. The cast in
	// dialog() relies on exactly this class having been set here.
	RecordingRangeSkin() { setGuts(new xwIPAMRangePropertiesDialog(this, {})); }
	xwIPAMRangePropertiesDialog& dialog() const { return *static_cast<xwIPAMRangePropertiesDialog*>(getGuts()); }
	void updateLabels(const std::string& inUsableRange, const std::string& inCountLabel, const std::string& inCount,
	                  const std::string& inFirst, const std::string& inLast) override
	{
		// Keeps the latest labels and overwrites earlier ones, so a test reads them right after
		// the call it examines.
		itsLabels = {inUsableRange, inCountLabel, inCount, inFirst, inLast};
	}
	void enableDisableStuff() override { ++itsEnables; }
	std::vector<std::string> itsLabels;
	unsigned itsEnables = 0;
};

class RangeDialogTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		xwtest::app();
		xwtest::takeMessages();
		xwtest::dialogManager().itsAnswers.clear();
		itsCache = std::make_unique<FakeCache>();
		itsCache->ranges({makeRange(1, "0.0.0.0", "255.255.255.255"), makeRange(2, "10.0.0.0", "10.255.255.255"),
		                  makeRange(3, "172.16.0.0", "172.16.255.255")});
		itsSkin = std::make_unique<RecordingRangeSkin>();
	}
	void TearDown() override
	{
		// The skin goes first and takes the dialog with it, before the folders, networks and
		// cached ranges the dialog works with are removed.
		itsSkin.reset();
		gConfig.setFolders({}, {});
		gConfig.lock();
		gConfig.itsCloudNetworks.clear();
		gConfig.itsCloudAccountSubscriptions.clear();
		gConfig.unlock();
		itsCache.reset();
		xwtest::dialogManager().itsAnswers.clear();
		xwtest::takeMessages();
	}
	xwIPAMRangePropertiesDialog& dialog() { return itsSkin->dialog(); }
	// A new range with the text typed.
	void newRange(const std::string& inText)
	{
		dialog().setup(xwIPAMRange(0), kNone, kNone);
		dialog().itsRangeText = inText;
	}
	// What verifySingleRange ends with: "ok", or the exception's code and text.
	std::string verify(xwIPAMRange& ioRange)
	{
		try
		{
			return dialog().verifySingleRange(ioRange) ? "ok" : "false";
		}
		catch (const xwEntryException& theError)
		{
			// A refusal whose exception carries no text ends as the code and a space, "2049 ".
			// That is the result after a no to a question and after a fault in the pools, which is
			// reported separately.
			return std::to_string(theError.code()) + " " + theError.message().buildMessage();
		}
	}

	std::unique_ptr<FakeCache> itsCache;
	std::unique_ptr<RecordingRangeSkin> itsSkin;
};

TEST_F(RangeDialogTest, TheRangeTextIsCheckedForItsFormTheSubnetAndTheStartAddress)
{
	const std::string theQuestion = "The subnet mask does not match the address you entered.  Would you like to create "
	                                "the subnet \"10.1.2.0/24\" instead of \"10.1.2.5/24\"?";
	struct row
	{
		const char* itsText;
		std::vector<int> itsAnswers;
		std::string itsResult;
		std::vector<std::string> itsAsked;
		const char* itsTitle; // after a pass
	};
	const std::vector<row> theRows = {
	    {"x", {}, "2049 \"x\" is not a legal IP address.", {}, nullptr},
	    {"10.1.2.5/24", {q::answer_no}, "2049 ", {theQuestion}, nullptr},
	    {"10.1.2.5/24", {q::answer_yes}, "ok", {theQuestion}, "10.1.2.0/24"},
	    {"010.001.002.000/24", {}, "ok", {}, "10.1.2.0/24"},
	    {"1.2.3.00/24", {}, "ok", {}, "1.2.3.0/24"},
	    // Any other form with a '/' than the canonical one asks.
	    {"10.1.2.0/255.255.255.0",
	     {q::answer_yes},
	     "ok",
	     {"The subnet mask does not match the address you entered.  Would you like to create the subnet "
	      "\"10.1.2.0/24\" instead of \"10.1.2.0/255.255.255.0\"?"},
	     "10.1.2.0/24"},
	    {"10.1.2.1-10.1.2.9", {}, "ok", {}, "10.1.2.1-10.1.2.9"},
	    {"0.0.0.0/8", {}, "2049 The IPv4 range is the only range that can start at 0.0.0.0.", {}, nullptr},
	    {"::/64", {}, "2049 The IPv4 range is the only range that can start at 0.0.0.0.", {}, nullptr},
	};
	for (const row& theRow : theRows)
	{
		newRange(theRow.itsText);
		xwtest::dialogManager().itsAnswers = theRow.itsAnswers;
		xwIPAMRange theRange = dialog().getRanges()[0];
		EXPECT_EQ(verify(theRange), theRow.itsResult) << theRow.itsText;
		EXPECT_EQ(xwtest::takeMessages(), theRow.itsAsked) << theRow.itsText;
		if (theRow.itsTitle)
		{
			EXPECT_EQ(theRange.itsTitle, theRow.itsTitle) << theRow.itsText;
		}
	}
	// The root range keeps its bounds.
	xwIPAMRange theRoot(0);
	ASSERT_TRUE(gConfig.getRangeByID(1, theRoot));
	// (Set up as one range without the statistics query, which needs a session.)
	dialog().setup(theRoot, kNone, kNone);
	xwIPAMRange theCopy = theRoot;
	EXPECT_EQ(dialog().itsRangeText, "0.0.0.0/0");
	EXPECT_EQ(verify(theCopy), "ok");
	EXPECT_EQ(theCopy.from, theRoot.from);
	EXPECT_EQ(theCopy.to, theRoot.to);
}

TEST_F(RangeDialogTest, ANewSubrangeIsAskedAboutItsFolderThenItsSiteThenItsPools)
{
	// The folder question, the AD site question and the pools, in that order; each stops what follows.
	itsCache->setting("placeSubrangesInFolder", "2");
	gConfig.setFolders({xwFolder(70, kNone, "Lab", objectType_range)}, {{70, 2}});
	itsCache->setting("adSitesAndSubnetsAvailable", "1");
	itsCache->setting("adSitesAndSubnetsEnabled", "1");
	gConfig.lock();
	gConfig.itsCurrentAddressSpace.itsReference = qvObjReference(objectType_addressSpace, 1).asString();
	xwCloudAccountSubscription theSubscription;
	theSubscription.itsID = 50;
	xwCloudNetwork theNetwork;
	theNetwork.cloudNetworkID = 31;
	theNetwork.itsSubscriptionID = 50;
	theNetwork.itsName = "vnet";
	gConfig.itsCloudAccountSubscriptions = {theSubscription};
	gConfig.itsCloudNetworks = {theNetwork};
	gConfig.unlock();
	itsCache->forests({makeForest(1, "corp", {{11, "berlin"}})});
	const std::string theFolderQuestion =
	    "Would you like to have the IP address range placed in the same folder as its parent range?";
	const std::string theSiteQuestion =
	    "This range is not within an AD site, nor is any of its parent ranges.  Are you sure you want to continue?";

	newRange("10.0.0.0/24");
	xwIPAMRange theRange = dialog().getRanges()[0];
	theRange.value3 = 31;
	// The pools overlap from .15 to .20. This fault is present from the first attempt, so its
	// missing message there proves that the no to the site question ended the checks.
	theRange.addressBlocks = {qvIPRange(qvIPv6("10.0.0.10"), qvIPv6("10.0.0.20")),
	                          qvIPRange(qvIPv6("10.0.0.15"), qvIPv6("10.0.0.30"))};
	xwtest::dialogManager().itsAnswers = {q::answer_yes, q::answer_no};
	EXPECT_EQ(verify(theRange), "2049 ");
	EXPECT_EQ(xwtest::takeMessages(), std::vector<std::string>({theFolderQuestion, theSiteQuestion}));
	// The folder is stored although the check as a whole failed, which is why the attempts below
	// queue one answer and not two.
	EXPECT_EQ(dialog().itsFolderID, 70u);

	// The folder is kept: a second OK does not ask again.
	xwtest::dialogManager().itsAnswers = {q::answer_yes};
	EXPECT_EQ(verify(theRange), "2049 ");
	EXPECT_EQ(xwtest::takeMessages(),
	          std::vector<std::string>({theSiteQuestion, "Allocation pools 10.0.0.10-10.0.0.20 and 10.0.0.15-10.0.0.30 overlap."}));
	// The overlap is gone, but this pool starts at the subnet's first address, .0, so the other
	// pool message follows the site question.
	theRange.addressBlocks = {qvIPRange(qvIPv6("10.0.0.0"), qvIPv6("10.0.0.20"))};
	xwtest::dialogManager().itsAnswers = {q::answer_yes};
	EXPECT_EQ(verify(theRange), "2049 ");
	EXPECT_EQ(xwtest::takeMessages(),
	          std::vector<std::string>({theSiteQuestion, "Allocation pools must be valid IP address ranges within the subnet."}));
	theRange.addressBlocks = {qvIPRange(qvIPv6("10.0.0.10"), qvIPv6("10.0.0.20"))};
	xwtest::dialogManager().itsAnswers = {q::answer_yes};
	// A pool inside .1 to .254 passes. The site question still comes up, since its answer, unlike
	// the folder, is not kept between attempts.
	EXPECT_EQ(verify(theRange), "ok");
	EXPECT_EQ(xwtest::takeMessages(), std::vector<std::string>({theSiteQuestion}));
}

TEST_F(RangeDialogTest, TheLabelsCountUsableAddressesOrSubnets)
{
	struct row
	{
		const char* itsText;
		bool itsSubnet;
		std::vector<std::string> itsLabels;
	};
	const std::vector<row> theRows = {
	    {"10.0.0.0/30", true, {"10.0.0.1 - 10.0.0.2", "# of usable addresses", "2", "10.0.0.0", "10.0.0.3"}},
	    {"10.0.0.0/30", false, {"10.0.0.0 - 10.0.0.3", "# of usable addresses", "4", "N/A", "N/A"}},
	    {"10.0.0.0/31", true, {"10.0.0.0 - 10.0.0.1", "# of usable addresses", "2", "N/A", "N/A"}},
	    {"10.0.0.0/24", true, {"10.0.0.1 - 10.0.0.254", "# of usable addresses", "254", "10.0.0.0", "10.0.0.255"}},
	    {"10.0.0.5-10.0.0.9", true, {"10.0.0.5 - 10.0.0.9", "# of usable addresses", "5", "N/A", "N/A"}},
	    {"2001:db8::/62", true, {"2001:db8::0 - 2001:db8:0:3:ffff:ffff:ffff:ffff", "# of usable subnets", "4", "N/A", "N/A"}},
	    {"nonsense", true, {"-", "# of usable addresses", "-", "-", "-"}},
	};
	for (const row& theRow : theRows)
	{
		newRange(theRow.itsText);
		// Taken after newRange, so that calls made during the setup do not count and exactly one
		// from updateLabels is left.
		const unsigned theEnables = itsSkin->itsEnables;
		dialog().updateLabels(theRow.itsSubnet);
		EXPECT_EQ(itsSkin->itsLabels, theRow.itsLabels) << theRow.itsText;
		EXPECT_EQ(itsSkin->itsEnables, theEnables + 1);
	}
}

TEST_F(RangeDialogTest, SeveralRangesShowMixedValuesAndTheCheckboxStatesFollowTheText)
{
	xwIPAMRange theFirst(0);
	xwIPAMRange theSecond(0);
	ASSERT_TRUE(gConfig.getRangeByID(2, theFirst));
	ASSERT_TRUE(gConfig.getRangeByID(3, theSecond));
	// locked differs between the two ranges and loads as 2, the mixed state; subnet is equal in
	// both and loads as 1.
	theFirst.locked = true;
	theSecond.locked = false;
	theFirst.subnet = theSecond.subnet = true;
	dialog().setup(std::vector<xwIPAMRange>{theFirst, theSecond});
	EXPECT_EQ(dialog().itsRangeText, "");
	EXPECT_EQ(dialog().itsLocked, 2);
	EXPECT_EQ(dialog().itsSubnet, 1);
	EXPECT_EQ(dialog().getSubnetCheckboxState(), 1);
	EXPECT_EQ(dialog().getAutoAssignCheckboxState(), 2);
	EXPECT_FALSE(dialog().canChangeRangeTitle());

	struct row
	{
		const char* itsText;
		un8 itsSubnet;
		un8 itsAutoAssign;
	};
	// The subnet getter gives 2 for an IPv4 block, 0 for a from-to range and for IPv6, and 1 for
	// the root and for a text that cannot be read. The auto-assign getter gives 0 for the root and
	// 2 for the other texts.
	for (const row& theRow : {row{"10.0.0.0/24", 2, 2}, row{"10.0.0.1-10.0.0.5", 0, 2}, row{"2001:db8::/64", 0, 2},
	                          row{"0.0.0.0/0", 1, 0}, row{"x", 1, 2}})
	{
		newRange(theRow.itsText);
		EXPECT_EQ(dialog().getSubnetCheckboxState(), theRow.itsSubnet) << theRow.itsText;
		EXPECT_EQ(dialog().getAutoAssignCheckboxState(), theRow.itsAutoAssign) << theRow.itsText;
	}
}

TEST_F(RangeDialogTest, ANewRangeTakesTheTemplatesBoundsOnlyWhenTheyAreLegal)
{
	// Without a factory nothing is made; the template rules are those of the range handed over.
	struct CapturingFactory : public xwIPAMWindowFactory
	{
		xwDHCPConfigWindow* createDHCPConfigWindow(const std::vector<xwScope>&, const xwIPAMRange&) override
		{
			return nullptr;
		}
		xwIPAMRangeListWindow* createIPAMRangeListWindow(const xwIPAMRange&) override { return nullptr; }
		xwIPAMRangePropertiesDialog* createIPAMRangePropertiesDialog(const std::vector<xwIPAMRange>&, xwWindow*) override
		{
			return nullptr;
		}
		xwIPAMRangePropertiesDialog* createNewIPAMRangePropertiesDialog(const xwIPAMRange& inRange, un32 inFolderID,
		                                                                un32 inCloudNetworkID, xwWindow*) override
		{
			itsRanges.push_back(inRange);
			// Overwritten by each call, so the final check on these IDs concerns the last create
			// alone, while itsRanges keeps the range of every call.
			itsIDs = {inFolderID, inCloudNetworkID};
			return nullptr;
		}
		std::vector<xwIPAMRange> itsRanges;
		std::vector<un32> itsIDs;
	} theFactory;
	EXPECT_EQ(xwIPAMRangePropertiesDialog::create(nullptr, 7, 8, nullptr), nullptr);
	xwIPAMWindowFactory::install(&theFactory);
	xwIPAMRange theTemplate = makeRange(9, "192.168.1.0", "192.168.1.127");
	theTemplate.locked = true;
	// subnet and autoAssign are the reverse of what the fallback range shows below, so it is
	// visible whether they came from this template.
	theTemplate.subnet = false;
	theTemplate.autoAssign = true;
	xwIPAMRangePropertiesDialog::create(&theTemplate, 7, 8, nullptr);
	theTemplate.from = qvIPv6("0.0.0.0");
	xwIPAMRangePropertiesDialog::create(&theTemplate, kNone, kNone, nullptr);
	xwIPAMRangePropertiesDialog::create(nullptr, kNone, kNone, nullptr);
	// The factory is a local object, so it is withdrawn before it goes out of scope. This comes
	// ahead of the ASSERT, which would leave the test at once on failure and keep the pointer
	// installed.
	xwIPAMWindowFactory::install(nullptr);
	ASSERT_EQ(theFactory.itsRanges.size(), 3u);
	const xwIPAMRange& theCopied = theFactory.itsRanges[0];
	// 128 addresses make a /25. The bounds and the three flags come from the template, but its ID
	// 9 does not: the new range has kNone.
	EXPECT_EQ(theCopied.itsTitle, "192.168.1.0/25");
	EXPECT_EQ(theCopied.rangeId, kNone);
	EXPECT_TRUE(theCopied.locked);
	EXPECT_FALSE(theCopied.subnet);
	EXPECT_TRUE(theCopied.autoAssign);
	EXPECT_EQ(theFactory.itsRanges[1].itsTitle, "10.0.0.0/8");
	EXPECT_TRUE(theFactory.itsRanges[1].locked);
	EXPECT_TRUE(theFactory.itsRanges[1].subnet);
	EXPECT_FALSE(theFactory.itsRanges[1].autoAssign);
	EXPECT_EQ(theFactory.itsRanges[2].itsTitle, "10.0.0.0/8");
	EXPECT_FALSE(theFactory.itsRanges[2].locked);
	EXPECT_EQ(theFactory.itsIDs, std::vector<un32>({kNone, kNone}));
}
}

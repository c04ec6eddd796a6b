/*
 * Runs the threads that save, delete and read IPAM ranges against a scripted server, then checks
 * that the cached configuration has followed the server. A save sends a create or modify request
 * and normally reads the ranges back, so the tests compare the exact list of requests before they
 * look into the cache. How the first request ends decides what follows: a conflicting change still
 * leads to a read, while a refused creation ends the thread. Each test starts its own server from
 * the same fixture, so an earlier test's changes on the server do not carry over.
 */
#include "xwDHCPThreadsTest.h"

#include <set>

#include "engine/xwConfiguration.h"
#include "engine/xwIPAMRange.h"
#include "threads/xwDeleteIPAMRangeThread.h"
#include "threads/xwGetIPAMRangeDataThread.h"
#include "threads/xwIPAMSaveRangesThread.h"
#include "users/xwUserInfo.h"

using namespace dhcpthreadstest;

namespace
{
// Uses EXPECT because the fatal assertions of the test library need a function returning void. A
// missing range therefore fails the test but still returns the placeholder built with 0.
xwIPAMRange cachedRange(un32 inID)
{
	xwIPAMRange theRange(0);
	EXPECT_TRUE(gConfig.getRangeByID(inID, theRange)) << inID;
	return theRange;
}

// Sets only the bounds; the range enters the cache when the server has created it and it has been
// read back.
xwIPAMRange newRange(const char* inFrom, const char* inTo)
{
	xwIPAMRange theRange(0);
	theRange.setFromTo(qvIPv6(inFrom), qvIPv6(inTo));
	return theRange;
}

// The messages the idle step has shown, from the scripted dialog manager.
std::vector<std::string> shownSince(size_t inFrom)
{
	// The list of the dialog manager is not cleared, so callers note its size beforehand. With 3
	// messages and a start of 2 the last one is returned, and a start at or past the end gives an
	// empty list.
	const std::vector<std::string>& theShown = xwtest::dialogManager().itsShown;
	return inFrom >= theShown.size() ? std::vector<std::string>()
	                                 : std::vector<std::string>(theShown.begin() + inFrom, theShown.end());
}
}

class IPAMThreadsTest : public StandinSession
{
};

TEST_F(IPAMThreadsTest, ANewRangeInAFolderIsCreatedPlacedAndReadBackFirst)
{
	start();
	const xwIPAMRange theRange = newRange("10.9.0.0", "10.9.0.255");
	const sessiontest::outcome theOutcome =
	    sessiontest::runThread(new xwIPAMSaveRangesThread({theRange}, {theRange}, 7, "new branch"));
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	// The range is placed before it is read back, and the cache then lists it under folder 7.
	EXPECT_EQ(sent(), (std::vector<std::string>{"IPAMCreateRange", "PlaceInFolder", "GetIPAMRanges"}));

	std::set<un32> theObjects;
	std::set<un32> theSubfolders;
	gConfig.getObjectsInFolder(7, theObjects, theSubfolders);
	// The new range has the ID after the highest of the fixture's.
	bool theFound = false;
	for (const un32 theID : theObjects)
	{
		xwIPAMRange theCached(0);
		// The test recognises the new range by its first address instead of its ID, and skips 62,
		// which the fixture already holds.
		if (theID != 62 && gConfig.getRangeByID(theID, theCached))
			theFound = theCached.from == qvIPv6("10.9.0.0");
	}
	EXPECT_TRUE(theFound);
}

TEST_F(IPAMThreadsTest, TwoExistingRangesGoInOneModifyAndAreReadBack)
{
	start();
	const std::vector<xwIPAMRange> theBefore{cachedRange(62), cachedRange(63)};
	// Starts as a copy, so that each range differs from its earlier state in a single flag.
	std::vector<xwIPAMRange> theAfter = theBefore;
	theAfter[0].autoAssign = true;
	theAfter[1].locked = true;
	// kNoObjectID stands for no folder, so no PlaceInFolder request follows.
	const sessiontest::outcome theOutcome =
	    sessiontest::runThread(new xwIPAMSaveRangesThread(theBefore, theAfter, kNoObjectID, ""));
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	EXPECT_EQ(sent(), (std::vector<std::string>{"IPAMModifyRanges", "GetIPAMRanges"}));
	// Read from the cache again, because theAfter is only the test's own copy and would prove
	// nothing.
	EXPECT_TRUE(cachedRange(62).autoAssign);
	EXPECT_TRUE(cachedRange(63).locked);
}

TEST_F(IPAMThreadsTest, AConcurrentChangeIsAMessageAndTheRangesAreStillReadBack)
{
	// The "n" parameter supplies the range name for the client's own wording, which replaces the
	// server's text.
	start(R"([{"type": "IPAMModifyRanges", "error": {"code": 16552, "message": "Changed meanwhile.",
	          "parameters": {"n": "10.2.0.0/24"}}}])");
	const std::vector<xwIPAMRange> theBefore{cachedRange(62)};
	const size_t theShown = xwtest::dialogManager().itsShown.size();
	const sessiontest::outcome theOutcome =
	    sessiontest::runThread(new xwIPAMSaveRangesThread(theBefore, theBefore, kNoObjectID, ""));
	EXPECT_FALSE(theOutcome.itsSuccess);
	// The thread fails with code 0 and no text because the conflict was already shown as a
	// message; an error in the outcome as well would report it twice.
	EXPECT_EQ(theOutcome.itsCode, 0);
	EXPECT_EQ(theOutcome.itsText, "");
	EXPECT_EQ(sent(), (std::vector<std::string>{"IPAMModifyRanges", "GetIPAMRanges"}));
	EXPECT_EQ(shownSince(theShown),
	          (std::vector<std::string>{"Error: Can't save the range \"10.2.0.0/24\" because it has been modified by "
	                                    "another user.  Please close the window and try again."}));
}

TEST_F(IPAMThreadsTest, ARefusedNewRangeKeepsItsErrorAndReadsNothingBack)
{
	start(R"([{"type": "IPAMCreateRange", "error": {"code": 4100, "message": "The range overlaps another."}}])");
	const xwIPAMRange theRange = newRange("10.0.0.0", "10.0.0.255");
	const sessiontest::outcome theOutcome =
	    sessiontest::runThread(new xwIPAMSaveRangesThread({theRange}, {theRange}, 7, ""));
	EXPECT_FALSE(theOutcome.itsSuccess);
	EXPECT_EQ(theOutcome.itsCode, 4100);
	EXPECT_EQ(theOutcome.itsText, "The range overlaps another.");
	// Without a created range there is nothing to place in the folder or to read back.
	EXPECT_EQ(sent(), (std::vector<std::string>{"IPAMCreateRange"}));
}

TEST_F(IPAMThreadsTest, RemovingARangeWithoutIPAMAccessSendsNothing)
{
	start("", "noipam", "noipam-pw-2");
	// A precondition: if this user had access, the checks below would test a different case.
	ASSERT_FALSE(gUser.canAccessIPAM());
	const sessiontest::outcome theOutcome =
	    sessiontest::runThread(new xwDeleteIPAMRangeThread({62}, {}, {}, false, false, ""));
	EXPECT_FALSE(theOutcome.itsSuccess);
	EXPECT_EQ(theOutcome.itsCode, 261);
	EXPECT_NE(theOutcome.itsText.find("Module access error"), std::string::npos) << theOutcome.itsText;
	// The refusal with code 261 comes from the client itself, before a request goes out.
	EXPECT_TRUE(sent().empty());
}

TEST_F(IPAMThreadsTest, RemovingRangesAndScopesUpdatesTheCache)
{
	start();
	ASSERT_TRUE(gUser.canAccessDHCP());
	xwScope theScope;
	ASSERT_TRUE(gConfig.getScope(301, theScope));
	// Scopes only: no range removal, the scopes leave the cache, the ranges named as changed are
	// read again.
	sessiontest::outcome theOutcome =
	    sessiontest::runThread(new xwDeleteIPAMRangeThread({}, {301, 999}, {}, false, false, "gone"));
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	EXPECT_EQ(sent(), (std::vector<std::string>{"DeleteScopes", "GetIPAMRanges"}));
	EXPECT_FALSE(gConfig.getScope(301, theScope));
	// Scope 300 stays, so only the scopes named in the call leave the cache.
	EXPECT_TRUE(gConfig.getScope(300, theScope));

	theOutcome = sessiontest::runThread(new xwDeleteIPAMRangeThread({63}, {}, {}, false, false, ""));
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	xwIPAMRange theRange(0);
	EXPECT_FALSE(gConfig.getRangeByID(63, theRange));
	// Counted instead of compared as a list, because sent() still contains the requests of the
	// first removal.
	EXPECT_EQ(countOf(sent(), "IPAMRemoveRanges"), 1u);
}

TEST_F(IPAMThreadsTest, TheDataThreadReadsTheUtilizationEveryTime)
{
	start();
	// Sets the cached utilization to zero, so that the 155 and 39 checked at the end must come
	// from the server.
	gConfig.updateRangeUtilization(60, 0, 0, false);
	for (int i = 0; i < 2; ++i)
	{
		auto* const theThread = new xwGetIPAMRangeDataThread(cachedRange(60));
		sessiontest::ThreadOwner* const theOwner = sessiontest::launch(theThread);
		size_t theBlocks = 0;
		bool theAccess = false;
		// The results are copied out in the callback, which receives the thread under its base
		// type; the test does not touch the thread after waitForEnd().
		theOwner->itsOnThreadDone = [&](qvProgressThread* inThread) {
			auto* const theData = dynamic_cast<xwGetIPAMRangeDataThread*>(inThread);
			theBlocks = theData->getBlocks().size();
			theAccess = theData->getAccessBits().flag1;
		};
		const sessiontest::outcome theOutcome = sessiontest::waitForEnd(theOwner);
		EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
		EXPECT_EQ(theBlocks, 1u);
		(void)theAccess;
	}
	// The same three requests appear twice, so the second run does not rely on what the first one
	// cached.
	EXPECT_EQ(sent(), (std::vector<std::string>{"IPAMGetRangeAccessBits", "IPAMGetRangeBlocks", "GetRangeUtilization",
	                                            "IPAMGetRangeAccessBits", "IPAMGetRangeBlocks", "GetRangeUtilization"}));
	EXPECT_EQ(cachedRange(60).utilization1, 155u);
	EXPECT_EQ(cachedRange(60).utilization2, 39u);
}

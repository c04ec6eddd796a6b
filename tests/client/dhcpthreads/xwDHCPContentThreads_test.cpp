// The threads that delete an address pool, an exclusion or reservations of a scope and save an
// exclusion, against the stand-in: the request each sends (the journal, and what the stand-in
// keeps afterwards), what it reports when the server does it, and when the server refuses.
#include "netrequests/qdNReqGetScopeContents.h"
#include "threads/xwDHCPDeleteExcludeThread.h"
#include "threads/xwDHCPDeleteIPRangeThread.h"
#include "threads/xwDHCPDeleteReservationThread.h"
#include "threads/xwDHCPSaveExcludeThread.h"
#include "xwDHCPThreadsTest.h"

using namespace dhcpthreadstest;

namespace
{
constexpr un32 kScope = 300;

// What the stand-in keeps in a scope.
struct scopeContents
{
	std::vector<un32> itsPools;
	std::vector<un32> itsExclusions;
	std::vector<un32> itsReservations;
	std::vector<std::string> itsExclusionRanges;
};

class DHCPContentThreadsTest : public StandinSession
{
protected:
	// The fixture with a refusal of the request's second call (4711).
	void startRefusingTheSecond(const std::string& inRequest)
	{
		start(R"([{"type": ")" + inRequest + R"(", "call": 2, "error": {"code": 4711, "message": "Refused."}}])");
	}

	// Runs a thread made twice: the first run is served, the second refused; each sends the one
	// request, whose result the stand-in journals.
	void expectServedThenRefused(const std::function<xwRequestThread*()>& inMake, const std::string& inRequest,
	                             const std::function<void()>& inAfterServed)
	{
		const sessiontest::outcome theServed = sessiontest::runThread(inMake(), 11);
		EXPECT_TRUE(theServed.itsSuccess) << theServed.itsText;
		EXPECT_EQ(theServed.itsCode, 0);
		EXPECT_EQ(theServed.itsText, "");
		EXPECT_EQ(sent(), std::vector<std::string>{inRequest});
		inAfterServed();

		const size_t theBefore = journalNames(*itsStandin).size();
		const sessiontest::outcome theRefused = sessiontest::runThread(inMake(), 11);
		EXPECT_FALSE(theRefused.itsSuccess);
		EXPECT_EQ(theRefused.itsCode, 4711);
		EXPECT_EQ(theRefused.itsText, "Refused.");
		EXPECT_EQ(namesSince(*itsStandin, theBefore), std::vector<std::string>{inRequest});
		const std::vector<std::string> theLines = qvclienttest::journalLines(*itsStandin, inRequest);
		ASSERT_EQ(theLines.size(), 2u) << itsStandin->journal();
		EXPECT_NE(theLines[0].find("result=0"), std::string::npos) << theLines[0];
		EXPECT_NE(theLines[1].find("result=4711"), std::string::npos) << theLines[1];
	}

	// The scope's contents as the stand-in keeps them, read on a worker thread.
	scopeContents contents()
	{
		std::vector<vuzAddressPoolInfo> thePools;
		std::vector<vuzExclusionInfo> theExclusions;
		std::vector<vuzReservationInfo> theReservations;
		const sessiontest::outcome theOutcome =
		    sessiontest::runThread(new sessiontest::FunctionRequestThread([&](sessiontest::FunctionRequestThread& inThread) {
			    qdNReqGetScopeContents theRequest(kScope, false, &thePools, &theExclusions, &theReservations, nullptr);
			    inThread.doRequest(theRequest, true, nullptr, true);
		    }));
		EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
		scopeContents theContents;
		for (const vuzAddressPoolInfo& thePool : thePools)
			theContents.itsPools.push_back(thePool.poolId);
		for (const vuzExclusionInfo& theExclusion : theExclusions)
		{
			theContents.itsExclusions.push_back(theExclusion.exclusionId);
			theContents.itsExclusionRanges.push_back(theExclusion.start.dottedFormat() + "-" +
			                                         theExclusion.end.dottedFormat());
		}
		for (const vuzReservationInfo& theReservation : theReservations)
			theContents.itsReservations.push_back(theReservation.reservationId);
		return theContents;
	}
};
}

TEST_F(DHCPContentThreadsTest, xwDHCPDeleteIPRangeThreadDeletesThePool)
{
	startRefusingTheSecond("DeleteAddressPool");
	ASSERT_EQ(contents().itsPools, std::vector<un32>{400});
	itsLoggedOn = journalNames(*itsStandin).size();
	expectServedThenRefused([] { return new xwDHCPDeleteIPRangeThread(400, 0, "gone"); }, "DeleteAddressPool",
	                        [this] { EXPECT_TRUE(contents().itsPools.empty()); });
	// The pool's deletion always carries the flag set.
	const std::vector<std::string> theLines = qvclienttest::journalLines(*itsStandin, "DeleteAddressPool");
	ASSERT_FALSE(theLines.empty());
	EXPECT_NE(theLines[0].find("flag=1"), std::string::npos) << theLines[0];
}

TEST_F(DHCPContentThreadsTest, xwDHCPDeleteExcludeThreadDeletesTheExclusion)
{
	startRefusingTheSecond("DeleteExcludeRange");
	ASSERT_EQ(contents().itsExclusions, std::vector<un32>{500});
	itsLoggedOn = journalNames(*itsStandin).size();
	expectServedThenRefused([] { return new xwDHCPDeleteExcludeThread(500, 0, "gone"); }, "DeleteExcludeRange",
	                        [this] { EXPECT_TRUE(contents().itsExclusions.empty()); });
}

TEST_F(DHCPContentThreadsTest, xwDHCPDeleteReservationThreadDeletesTheReservations)
{
	startRefusingTheSecond("DeleteReservation");
	ASSERT_EQ(contents().itsReservations, (std::vector<un32>{600, 601}));
	itsLoggedOn = journalNames(*itsStandin).size();
	expectServedThenRefused([] { return new xwDHCPDeleteReservationThread({601}, 0, "gone"); }, "DeleteReservation",
	                        [this] { EXPECT_EQ(contents().itsReservations, std::vector<un32>{600}); });
}

TEST_F(DHCPContentThreadsTest, xwDHCPSaveExcludeThreadSavesTheExclusionAndLeavesItsIDUndefined)
{
	startRefusingTheSecond("SaveExcludeRange");
	itsLoggedOn = journalNames(*itsStandin).size();
	std::vector<un32> theIDs;
	auto theMake = [&theIDs] {
		auto* const theThread = new xwDHCPSaveExcludeThread(
		    vuzExclusionInfo(kNoObjectID, kScope, qvIPAddress("10.0.0.170"), qvIPAddress("10.0.0.175")), "lab printers");
		return theThread;
	};
	// The ID each run leaves, read while the thread still exists.
	auto theRun = [&](bool inServed) {
		sessiontest::ThreadOwner* const theOwner = sessiontest::launch(theMake(), 11);
		theOwner->itsOnThreadDone = [&theIDs](qvProgressThread* inThread) {
			theIDs.push_back(dynamic_cast<xwDHCPSaveExcludeThread*>(inThread)->getExclusionID());
		};
		const sessiontest::outcome theOutcome = sessiontest::waitForEnd(theOwner);
		EXPECT_EQ(theOutcome.itsSuccess, inServed) << theOutcome.itsText;
		EXPECT_EQ(theOutcome.itsCode, inServed ? 0 : 4711);
		EXPECT_EQ(theOutcome.itsText, inServed ? "" : "Refused.");
	};
	theRun(true);
	EXPECT_EQ(sent(), std::vector<std::string>{"SaveExcludeRange"});
	// The stand-in keeps the new exclusion under an ID of its own, which the status-only reply does
	// not carry.
	const scopeContents theContents = contents();
	ASSERT_EQ(theContents.itsExclusions.size(), 2u);
	EXPECT_EQ(theContents.itsExclusions[0], 500u);
	EXPECT_NE(theContents.itsExclusions[1], kNoObjectID);
	EXPECT_EQ(theContents.itsExclusionRanges[1], "10.0.0.170-10.0.0.175");
	const size_t theBefore = journalNames(*itsStandin).size();
	theRun(false);
	EXPECT_EQ(namesSince(*itsStandin, theBefore), std::vector<std::string>{"SaveExcludeRange"});
	EXPECT_EQ(theIDs, (std::vector<un32>{kNoObjectID, kNoObjectID}));
	EXPECT_EQ(contents().itsExclusions.size(), 2u);
}

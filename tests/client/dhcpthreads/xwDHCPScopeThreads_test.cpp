#include "xwDHCPThreadsTest.h"

#include <algorithm>

#include "engine/xwConfiguration.h"
#include "threads/xwDHCPCreateReservationThread.h"
#include "threads/xwDHCPCreateScopeThread.h"
#include "threads/xwDHCPDeleteLeaseThread.h"
#include "threads/xwDHCPGetDataThread.h"
#include "threads/xwDHCPSaveIPRangeThread.h"
#include "threads/xwDHCPSaveReservationThread.h"
#include "threads/xwDHCPSetScopePropertiesThread.h"

using namespace dhcpthreadstest;

namespace
{
// The least a scope needs here. It belongs to server 6, under which the tests look for new scopes
// in the cache, and it gets no scopeInstanceID, since that comes with its creation.
xwScope newScope(const char* inAddress)
{
	xwScope theScope;
	theScope.dhcpServerID = 6;
	theScope.dhcpServerAddress = qvIPv6("192.0.2.67");
	theScope.fromAddress = qvIPAddress(inAddress);
	theScope.toAddress = qvIPAddress("255.255.255.0");
	theScope.name = "New";
	return theScope;
}

xwScope cachedScope(un32 inInstanceID)
{
	xwScope theScope;
	// EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
	// An unknown ID therefore fails the test, which then goes on with a default scope.
	EXPECT_TRUE(gConfig.getScope(inInstanceID, theScope)) << inInstanceID;
	return theScope;
}

// Creates a scope and waits for the end. The out pointers may be null; they are written from the
// callback before waitForEnd returns, so locals of the caller will do.
sessiontest::outcome createScope(const xwScope& inScope, const xwScope& inTemplate, const qvFieldValue& inLease,
                                 const vuzAddressPoolInfo* inPool, xwScope* outCreated = nullptr,
                                 un32* outProgressMax = nullptr)
{
	auto* const theThread =
	    new xwDHCPCreateScopeThread(inScope, kNoObjectID, {}, inTemplate, inLease, false, inPool, kNoObjectID, "");
	sessiontest::ThreadOwner* const theOwner = sessiontest::launch(theThread, 11);
	// The created scope and the progress live in the thread object, so they are copied while the
	// callback still has it. The callback gets the base class, hence the cast for getScope.
	theOwner->itsOnThreadDone = [outCreated, outProgressMax](qvProgressThread* inThread) {
		if (outCreated)
			*outCreated = dynamic_cast<xwDHCPCreateScopeThread*>(inThread)->getScope();
		if (outProgressMax)
			*outProgressMax = inThread->getProgress().getMaxValue();
	};
	return sessiontest::waitForEnd(theOwner);
}

// The notes the stand-in journalled for each request of the name, in order: what follows
// "result=<code>", empty for a refused request.
std::vector<std::string> scopeThreadNotes(const qvtest::StandinProcess& inStandin, const std::string& inName)
{
	std::vector<std::string> theNotes;
	std::istringstream theJournal(inStandin.journal());
	std::string theLine;
	for (size_t n = 0; n < 100000 && std::getline(theJournal, theLine); ++n)
	{
		// The space after the name makes this a match of the whole name: a search for GetOptions
		// does not pick up GetOptionsInfo.
		if (theLine.find(" name=" + inName + " ") == std::string::npos)
			continue;
		const size_t theResult = theLine.find(" result=");
		// The search starts one past the space before "result=", so it finds the space after the
		// code: " result=0 role=1" gives "role=1". The npos test comes first because npos + 1 is 0
		// and would search from the start of the line. A line that ends with the code gives an
		// empty note.
		const size_t theNote = theResult == std::string::npos ? std::string::npos : theLine.find(' ', theResult + 1);
		theNotes.push_back(theNote == std::string::npos ? std::string() : theLine.substr(theNote + 1));
	}
	return theNotes;
}
}

class DHCPScopeThreadsTest : public StandinSession
{
};

TEST_F(DHCPScopeThreadsTest, APlainScopeIsCreatedReadBackAndCachedWithFullRights)
{
	start();
	xwScope theCreated;
	const sessiontest::outcome theOutcome =
	    createScope(newScope("10.8.0.0"), xwScope(), qvFieldValue(), nullptr, &theCreated);
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	// Without template, lease time or pool, creating the scope and reading the ranges is all that
	// is sent.
	EXPECT_EQ(sent(), (std::vector<std::string>{"CreateScope", "GetIPAMRanges"}));
	// The cache is asked for the ID found in the thread's scope after the run, so this also shows
	// that the thread took over the new ID.
	const xwScope theCached = cachedScope(theCreated.scopeInstanceID);
	EXPECT_EQ(theCached.poolSize, 0u);
	EXPECT_EQ(theCached.freePoolAddresses, 0u);
	// newScope sets none of these flags, so the rights are not something the caller has to fill
	// in.
	for (const bool theFlag : {theCached.accessFlag1, theCached.canReadOptions, theCached.canWriteOptions,
	                           theCached.accessFlag4, theCached.accessFlag5, theCached.accessFlag6,
	                           theCached.accessFlag7, theCached.accessFlag8, theCached.accessFlag9})
		EXPECT_TRUE(theFlag);
}

TEST_F(DHCPScopeThreadsTest, ATemplateCopiesOptionsAndOnTheSameAddressTheReservations)
{
	start();
	// Another subnet: options and option 81, no reservations.
	sessiontest::outcome theOutcome = createScope(newScope("10.8.0.0"), cachedScope(300), qvFieldValue(), nullptr);
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	// The general options are read and set in one go, while option 81 is read and set by its
	// single-option requests. All of it follows CreateScope, as the options need a scope to go to.
	EXPECT_EQ(sent(), (std::vector<std::string>{"CreateScope", "GetOptionsInfo", "GetOptions", "SetOptions",
	                                            "GetSingleOption", "SetSingleOption", "GetIPAMRanges"}));

	// The same address on a Microsoft server: one reservation per template reservation, each with
	// its options; option 81 only for the one that has a value.
	const size_t theBefore = journalNames(*itsStandin).size();
	theOutcome = createScope(newScope("10.0.0.0"), cachedScope(300), qvFieldValue(), nullptr);
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	const std::vector<std::string> theSent = namesSince(*itsStandin, theBefore);
	EXPECT_EQ(countOf(theSent, "GetScopeContents"), 1u);
	EXPECT_EQ(countOf(theSent, "CreateReservation"), 2u);
	// One for the scope and one for each of the two reservations.
	EXPECT_EQ(countOf(theSent, "SetOptions"), 3u);
	// One for the scope's option 81 and one for the reservation that has a value.
	EXPECT_EQ(countOf(theSent, "SetSingleOption"), 2u);
}

TEST_F(DHCPScopeThreadsTest, AnEmptyOption81LeaseTimeAndPool)
{
	start();
	// The template's option 81 has an empty value: none is set on the new scope.
	sessiontest::outcome theOutcome = createScope(newScope("10.8.0.0"), cachedScope(301), qvFieldValue(), nullptr);
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	EXPECT_EQ(countOf(sent(), "SetSingleOption"), 0u);

	size_t theBefore = journalNames(*itsStandin).size();
	// The lease time is option 51 in seconds: 691200 is 8 days. It goes out as a single option of
	// its own, after the scope exists.
	theOutcome = createScope(newScope("10.8.1.0"), xwScope(), qvFieldValue("51", "691200"), nullptr);
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	EXPECT_EQ(namesSince(*itsStandin, theBefore),
	          (std::vector<std::string>{"CreateScope", "SetSingleOption", "GetIPAMRanges"}));

	// A pool starting at 0 is not created, one with a start is.
	vuzAddressPoolInfo thePool(kNoObjectID, kNoObjectID, qvIPAddress("0.0.0.0"), qvIPAddress("10.8.2.200"), "", "", "");
	theBefore = journalNames(*itsStandin).size();
	theOutcome = createScope(newScope("10.8.2.0"), xwScope(), qvFieldValue(), &thePool);
	EXPECT_EQ(countOf(namesSince(*itsStandin, theBefore), "SaveAddressPool"), 0u);
	// Of the pool, only the start changes, so the start decides whether SaveAddressPool is sent.
	thePool.start = qvIPAddress("10.8.3.10");
	theBefore = journalNames(*itsStandin).size();
	theOutcome = createScope(newScope("10.8.3.0"), xwScope(), qvFieldValue(), &thePool);
	EXPECT_EQ(countOf(namesSince(*itsStandin, theBefore), "SaveAddressPool"), 1u);
}

TEST_F(DHCPScopeThreadsTest, TheProgressRunsToNineOnlyWhenTheTemplateHasTheScopesAddress)
{
	start();
	const struct
	{
		const char* itsName;
		const char* itsAddress;
		bool itsTemplate;
		un32 itsMax;
	} theCases[] = {
	    {"no template", "10.8.6.0", false, 8},
	    {"a template on another subnet", "10.8.7.0", true, 8},
	    {"a template on the same address", "10.0.0.0", true, 9},
	    // Without a template its address is 0, and so is the new scope's.
	    {"neither has an address", "0.0.0.0", false, 9},
	};
	for (const auto& theCase : theCases)
	{
		// Starts at 0, which no case expects, so a callback that did not run would show as a
		// failure.
		un32 theMax = 0;
		createScope(newScope(theCase.itsAddress), theCase.itsTemplate ? cachedScope(300) : xwScope(), qvFieldValue(),
		            nullptr, nullptr, &theMax);
		EXPECT_EQ(theMax, theCase.itsMax) << theCase.itsName;
	}
}

TEST_F(DHCPScopeThreadsTest, AScopeTheServerCreatedIsCachedWhenALaterStepFails)
{
	// The entry names no call number, so the first SetSingleOption, the one for the lease time, is
	// already refused. CreateScope has succeeded by then.
	start(R"([{"type": "SetSingleOption", "error": {"code": 4200, "message": "Option refused."}}])");
	std::vector<xwScope> theBefore;
	gConfig.getScopesByServerID(6, theBefore);
	const sessiontest::outcome theOutcome =
	    createScope(newScope("10.8.4.0"), xwScope(), qvFieldValue("51", "691200"), nullptr);
	EXPECT_FALSE(theOutcome.itsSuccess);
	EXPECT_EQ(theOutcome.itsCode, 4200);
	std::vector<xwScope> theAfter;
	gConfig.getScopesByServerID(6, theAfter);
	// The failed outcome does not undo the creation. Were the scope left out of the cache, the
	// server would have a scope that the client does not show.
	EXPECT_EQ(theAfter.size(), theBefore.size() + 1);
}

TEST_F(DHCPScopeThreadsTest, ScopePropertiesInTheSingleAndTheMultiForm)
{
	start();
	// Single form without properties: the scope is created and its range placed, nothing stored.
	sessiontest::outcome theOutcome = sessiontest::runThread(new xwDHCPSetScopePropertiesThread(
	    newScope("10.8.5.0"), qdFieldValueMap(), {vuzCustomFieldValuesObjectID{kNoObjectID, {{1, "x"}}}}, "", kNoObjectID,
	    7, 2));
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	EXPECT_EQ(sent(), (std::vector<std::string>{"CreateScope", "PlaceInFolder", "GetIPAMRanges", "GetScopes"}));

	// Multi form: AD site 0 moves nothing, the undefined site takes the ranges out of theirs.
	const qdFieldValueMap theProperties{{300, {qvFieldValue("active", "1")}}};
	// Range 61 is in AD site 5, range 60 in none.
	{
		xwIPAMRange theSited(0);
		ASSERT_TRUE(gConfig.getRangeByID(61, theSited));
		// value2 holds the AD site. If range 61 were in no site, the run with the undefined site
		// would have nothing to remove.
		ASSERT_EQ(theSited.value2, 5u);
	}
	const std::vector<vuzCustomFieldValuesObjectID> theRanges{{60, {}}, {61, {}}};
	// 0 has to come first, while range 61 is still in site 5. After the other run it is in none,
	// and a count of 0 would prove nothing.
	for (const un32 theSite : {0u, kNoObjectID})
	{
		const size_t theBefore = journalNames(*itsStandin).size();
		theOutcome = sessiontest::runThread(
		    new xwDHCPSetScopePropertiesThread({300}, theProperties, theProperties, theRanges, "", theSite, false), 15);
		EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
		const std::vector<std::string> theSent = namesSince(*itsStandin, theBefore);
		EXPECT_EQ(countOf(theSent, "SetScopeProperties"), 1u);
		// Two ranges are passed but one removal is expected, because range 60 is in no site.
		EXPECT_EQ(countOf(theSent, "RemoveFromADSite"), theSite == 0 ? 0u : 1u) << theSite;
		EXPECT_EQ(countOf(theSent, "PlaceInADSite"), 0u);
	}
}

TEST_F(DHCPScopeThreadsTest, TheAutoAssignmentOfScopePropertiesIsStoredOnTheScopesRange)
{
	start();
	const qdFieldValueMap theProperties{{300, {qvFieldValue("active", "1")}}};
	// Reads range 60, the range of scope 300, from the cache anew on each call, so it shows what
	// the last run left there.
	const auto cachedFlag = [] {
		xwIPAMRange theRange(0);
		EXPECT_TRUE(gConfig.getRangeByID(60, theRange));
		return theRange.autoAssign;
	};
	ASSERT_FALSE(cachedFlag());
	// 2 leaves the flag, a value equal to the range's sends nothing; a new value changes the range.
	const struct
	{
		un8 itsAutoAssign;
		size_t itsModifications;
		bool itsFlagAfter;
	} theCases[] = {{2, 0, false}, {0, 0, false}, {1, 1, true}, {1, 0, true}, {2, 0, true}, {0, 1, false}};
	// The rows build on each other: each starts from the flag the row before left. From false, 2
	// and 0 change nothing, the first 1 sets it, the second 1 finds it set, 2 keeps it, and the
	// last 0 clears it. Moving a row changes the expected counts.
	for (const auto& theCase : theCases)
	{
		const size_t theBefore = journalNames(*itsStandin).size();
		const sessiontest::outcome theOutcome = sessiontest::runThread(
		    new xwDHCPSetScopePropertiesThread({300}, theProperties, theProperties, {}, "", 0, theCase.itsAutoAssign),
		    15);
		EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
		const std::vector<std::string> theSent = namesSince(*itsStandin, theBefore);
		// The cast makes a failure print the number; an un8 would be printed as a character.
		EXPECT_EQ(countOf(theSent, "IPAMModifyRanges"), theCase.itsModifications) << int(theCase.itsAutoAssign);
		EXPECT_EQ(cachedFlag(), theCase.itsFlagAfter) << int(theCase.itsAutoAssign);
	}

	// A scope whose range the cache does not know: a yes fails before anything is sent, a no is
	// what was shown.
	xwScope theOrphan = cachedScope(300);
	theOrphan.scopeInstanceID = 399;
	theOrphan.ipRangeID = 99;
	gConfig.addScopeInstance(theOrphan);
	const qdFieldValueMap theOrphanProperties{{399, {qvFieldValue("active", "1")}}};
	size_t theBefore = journalNames(*itsStandin).size();
	sessiontest::outcome theOutcome = sessiontest::runThread(
	    new xwDHCPSetScopePropertiesThread({399}, theOrphanProperties, theOrphanProperties, {}, "", 0, 1), 15);
	EXPECT_FALSE(theOutcome.itsSuccess);
	EXPECT_EQ(theOutcome.itsCode, 16403);
	EXPECT_EQ(theOutcome.itsText, "The range could not be found.");
	// The range is looked up before the first request, so a failure here leaves the scope's
	// properties on the server as they were.
	EXPECT_TRUE(namesSince(*itsStandin, theBefore).empty());
	theBefore = journalNames(*itsStandin).size();
	// The same save with 0 succeeds: a range that is not found counts as one that does not assign,
	// so there is no change to store.
	theOutcome = sessiontest::runThread(
	    new xwDHCPSetScopePropertiesThread({399}, theOrphanProperties, theOrphanProperties, {}, "", 0, 0), 15);
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	EXPECT_EQ(countOf(namesSince(*itsStandin, theBefore), "IPAMModifyRanges"), 0u);
}

TEST_F(DHCPScopeThreadsTest, TheNewScopeFormStoresTheAutoAssignmentOnTheRangeTheServerNames)
{
	start();
	const auto cachedFlag = [] {
		xwIPAMRange theRange(0);
		EXPECT_TRUE(gConfig.getRangeByID(60, theRange));
		return theRange.autoAssign;
	};
	ASSERT_FALSE(cachedFlag());
	// Saves a new scope with the given range ID through the single form. The custom values are
	// filed under kNoObjectID.
	const auto create = [](const char* inAddress, un32 inRangeID, un8 inAutoAssign) {
		xwScope theScope = newScope(inAddress);
		theScope.ipRangeID = inRangeID;
		return sessiontest::runThread(new xwDHCPSetScopePropertiesThread(
		                                  theScope, qdFieldValueMap(),
		                                  {vuzCustomFieldValuesObjectID{kNoObjectID, {{1, "x"}}}}, "", kNoObjectID,
		                                  kNoObjectID, inAutoAssign),
		                              15);
	};
	// New scopes on range 60, which does not assign: as the existing-scope save, 2 leaves the flag
	// and a value equal to the range's sends nothing.
	const struct
	{
		const char* itsAddress;
		un8 itsAutoAssign;
		size_t itsModifications;
		bool itsFlagAfter;
	} theCases[] = {{"10.8.6.0", 2, 0, false}, {"10.8.7.0", 0, 0, false}, {"10.8.8.0", 1, 1, true},
	                {"10.8.9.0", 1, 0, true},  {"10.8.10.0", 2, 0, true}, {"10.8.11.0", 0, 1, false}};
	// As with an existing scope, each row starts from the flag the row before left on range 60.
	// The address differs from row to row because each run creates a scope of its own, which is
	// why CreateScope is expected even where the flag stays as it is.
	for (const auto& theCase : theCases)
	{
		const size_t theBefore = journalNames(*itsStandin).size();
		const sessiontest::outcome theOutcome = create(theCase.itsAddress, 60, theCase.itsAutoAssign);
		EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
		const std::vector<std::string> theSent = namesSince(*itsStandin, theBefore);
		EXPECT_EQ(countOf(theSent, "CreateScope"), 1u);
		EXPECT_EQ(countOf(theSent, "IPAMModifyRanges"), theCase.itsModifications) << theCase.itsAddress;
		EXPECT_EQ(cachedFlag(), theCase.itsFlagAfter) << theCase.itsAddress;
	}

	// A range the central server does not list: a yes kept nowhere fails the save, saying that the
	// scope was made, which is read back and cached like any new scope; a no succeeds.
	size_t theBefore = journalNames(*itsStandin).size();
	// Unlike the save of an existing scope, this one fails after the first request went out. The
	// code is the same 16403, but the text has to tell the user that the scope exists, or they
	// would create it again.
	sessiontest::outcome theOutcome = create("10.8.12.0", kNoObjectID, 1);
	EXPECT_FALSE(theOutcome.itsSuccess);
	EXPECT_EQ(theOutcome.itsCode, 16403);
	EXPECT_EQ(theOutcome.itsText, "The scope was created, but the automatic assignment of IP addresses was not "
	                              "stored: its range could not be found.");
	const std::vector<std::string> theSent = namesSince(*itsStandin, theBefore);
	EXPECT_EQ(countOf(theSent, "CreateScope"), 1u);
	EXPECT_EQ(countOf(theSent, "IPAMModifyRanges"), 0u);
	// The scope is read back after its creation although the save as a whole fails.
	EXPECT_GT(indexOf(theSent, "GetScopes"), indexOf(theSent, "CreateScope"));
	std::vector<xwScope> theScopes;
	gConfig.getScopesByServerID(6, theScopes);
	// Searched by address, since runThread returns an outcome and not the new scope's ID. Exactly
	// 1 means that the scope is cached, and not twice.
	EXPECT_EQ(std::count_if(theScopes.begin(), theScopes.end(),
	                        [](const xwScope& inScope) { return inScope.fromAddress == qvIPAddress("10.8.12.0"); }),
	          1);
	theBefore = journalNames(*itsStandin).size();
	theOutcome = create("10.8.13.0", kNoObjectID, 0);
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	EXPECT_EQ(countOf(namesSince(*itsStandin, theBefore), "IPAMModifyRanges"), 0u);
}

TEST_F(DHCPScopeThreadsTest, AWindowWithoutARangeOfItsOwnUsesTheFirstScopesRangeAndShowsNoBlocks)
{
	start();
	RowReceiver theWindow;
	auto* const theThread = new xwDHCPGetDataThread(60, kNoObjectID, {cachedScope(300)}, &theWindow);
	sessiontest::ThreadOwner* const theOwner = sessiontest::launch(theThread, 11);
	size_t theLeases = 0;
	size_t theReservations = 0;
	// Filled with a block beforehand, so that the empty list at the end must have come from the
	// thread.
	std::vector<xwAddrBlock> theBlocks{{qvIPv6("10.9.9.9"), qvIPv6("10.9.9.9")}};
	theOwner->itsOnThreadDone = [&](qvProgressThread* inThread) {
		auto* const theData = dynamic_cast<xwDHCPGetDataThread*>(inThread);
		// The lists are grouped by scope and one scope was passed, so its rows are at index 0.
		// With at(), a missing entry throws instead of being read out of bounds.
		theLeases = theData->getLeases().at(0).size();
		theReservations = theData->getReservations().at(0).size();
		theBlocks = theData->getBlocks();
	};
	const sessiontest::outcome theOutcome = sessiontest::waitForEnd(theOwner);
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	EXPECT_EQ(theLeases, 3u);
	EXPECT_EQ(theReservations, 2u);
	EXPECT_TRUE(theBlocks.empty());
	EXPECT_EQ(theWindow.addresses(), (std::vector<std::string>{"10.0.0.5", "10.0.0.7"}));
	// IPAMGetRangeBlocks is among the requests, so the blocks are empty although they were asked
	// for.
	EXPECT_EQ(sent(), (std::vector<std::string>{"GetScopeContents", "GetFailoverPeers", "IPAMGetRangeAccessBits",
	                                            "IPAMGetDeviceList", "IPAMGetRangeBlocks", "GetRangeUtilization"}));
}

TEST_F(DHCPScopeThreadsTest, ThreeLeasesGiveThreeDeleteThreads)
{
	start();
	// launchForLeases starts the threads itself, so the owner is made here and handed in, where
	// the other tests get theirs from launch.
	sessiontest::ThreadOwner* const theOwner = xwtest::makeWindow<sessiontest::ThreadOwner>(xwtest::app());
	xwDHCPDeleteLeaseThread::launchForLeases(
	    300, {qvIPAddress("10.0.0.5"), qvIPAddress("10.0.0.6"), qvIPAddress("10.0.0.7")}, 0, theOwner);
	std::vector<sessiontest::outcome> theAll;
	// One owner serves all three threads, so the wait is for three ends. Returning after the first
	// would leave deletions running while the journal is read.
	sessiontest::waitForEnd(theOwner, 3, &theAll);
	ASSERT_EQ(theAll.size(), 3u);
	for (const sessiontest::outcome& theOutcome : theAll)
		EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	EXPECT_EQ(sent(), (std::vector<std::string>(3, "DeleteLease")));
}

TEST_F(DHCPScopeThreadsTest, PoolsWithAndWithoutAPartner)
{
	// SaveAddressPool calls are counted over the whole test: the first run makes call 1, the
	// second run saves its pool with call 2 and its partner with call 3, which is refused, and
	// repeats the partner with call 4.
	start(R"([{"type": "SaveAddressPool", "call": 3, "error": {"code": 5390, "message": "Unknown failover peer."}}])");
	vuzAddressPoolInfo thePool(kNoObjectID, 300, qvIPAddress("10.0.0.210"), qvIPAddress("10.0.0.220"), "", "", "");
	// Starts at a value that differs from kNoObjectID, so the check after the first run shows that
	// the thread's own value was read.
	un32 thePartnerID = 0;
	bool theSaved = false;
	auto run = [&](const vuzAddressPoolInfo* inPartner) {
		qdFailoverPeer thePeer("peer-a");
		thePeer.role = true;
		sessiontest::ThreadOwner* const theOwner =
		    sessiontest::launch(new xwDHCPSaveIPRangeThread(thePool, inPartner, thePeer, ""), 11);
		theOwner->itsOnThreadDone = [&](qvProgressThread* inThread) {
			auto* const theSave = dynamic_cast<xwDHCPSaveIPRangeThread*>(inThread);
			thePartnerID = theSave->getPartnerPoolID();
			theSaved = theSave->getPoolSaved();
		};
		return sessiontest::waitForEnd(theOwner);
	};
	sessiontest::outcome theOutcome = run(nullptr);
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	EXPECT_TRUE(theSaved);
	EXPECT_EQ(thePartnerID, kNoObjectID);
	EXPECT_EQ(sent(), (std::vector<std::string>{"SaveAddressPool"}));

	// The partner's save is refused for its peer once and saved again without one.
	const vuzAddressPoolInfo thePartner(kNoObjectID, 301, qvIPAddress("10.1.0.210"), qvIPAddress("10.1.0.220"), "", "",
	                                    "");
	theOutcome = run(&thePartner);
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	// The refusal that the second attempt made good leaves no trace in the outcome.
	EXPECT_EQ(theOutcome.itsText, "");
	EXPECT_NE(thePartnerID, kNoObjectID);
	EXPECT_EQ(countOf(sent(), "SaveAddressPool"), 4u);
}

TEST_F(DHCPScopeThreadsTest, ThePartnerPoolGetsTheOppositeFailoverRole)
{
	start();
	const vuzAddressPoolInfo thePool(kNoObjectID, 300, qvIPAddress("10.0.0.210"), qvIPAddress("10.0.0.220"), "", "", "");
	const vuzAddressPoolInfo thePartner(kNoObjectID, 301, qvIPAddress("10.1.0.210"), qvIPAddress("10.1.0.220"), "", "",
	                                    "");
	for (const bool theRole : {true, false})
	{
		qdFailoverPeer thePeer("peer-a");
		thePeer.role = theRole;
		const sessiontest::outcome theOutcome =
		    sessiontest::runThread(new xwDHCPSaveIPRangeThread(thePool, &thePartner, thePeer, ""), 11);
		EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	}
	// Each note ends with the role of the peer that came with the pool.
	const std::vector<std::string> theNotes = scopeThreadNotes(*itsStandin, "SaveAddressPool");
	ASSERT_EQ(theNotes.size(), 4u);
	// Two notes per run, the pool before its partner. With role true they are 1 and 0, with role
	// false 0 and 1.
	const char* const theRoles[] = {" role=1", " role=0", " role=0", " role=1"};
	for (size_t i = 0; i < 4; ++i)
	{
		const std::string theRole = theRoles[i];
		// The length is compared first: for a note shorter than the role text the unsigned
		// subtraction would wrap, and compare would throw.
		EXPECT_TRUE(theNotes[i].size() >= theRole.size() &&
		            theNotes[i].compare(theNotes[i].size() - theRole.size(), theRole.size(), theRole) == 0)
		    << i << ": " << theNotes[i];
	}
}

TEST_F(DHCPScopeThreadsTest, SavingAReservationSetsOption81OnlyWhenItsValueIsFlagged)
{
	start();
	vuzReservationInfo theSaved;
	theSaved.reservationId = 600;
	theSaved.scopeValue1 = 6;
	theSaved.scopeValue2 = 300;
	theSaved.name = "printer";
	theSaved.clientIdentifier = "AA:BB:CC:DD:EE:FF";
	theSaved.addresses = {qvIPAddress("10.0.0.20")};
	const struct
	{
		const char* itsName;
		qvFieldValue itsOption81;
		std::vector<std::string> itsSent;
	} theCases[] = {
	    {"an empty value", qvFieldValue("::81", ""), {"SaveReservation"}},
	    // The save looks at the flag, not at the text.
	    {"a value without the flag", qvFieldValue("::81", "fqdn-printer"), {"SaveReservation"}},
	    {"an empty value with the flag", qvFieldValue("::81", "", true), {"SaveReservation", "SetSingleOption"}},
	};
	// The same reservation is saved each time, so a difference in the requests can only come from
	// the option 81 value.
	for (const auto& theCase : theCases)
	{
		const size_t theBefore = journalNames(*itsStandin).size();
		const sessiontest::outcome theOutcome = sessiontest::runThread(
		    new xwDHCPSaveReservationThread({theSaved}, nullptr, theCase.itsOption81, ""), 11);
		EXPECT_TRUE(theOutcome.itsSuccess) << theCase.itsName << ": " << theOutcome.itsText;
		EXPECT_EQ(namesSince(*itsStandin, theBefore), theCase.itsSent) << theCase.itsName;
	}
}

TEST_F(DHCPScopeThreadsTest, ReservationsCreatedWithAndWithoutASource)
{
	start();
	vuzReservationInfo theNew;
	// scopeValue1 takes the server's ID and scopeValue2 the scope's.
	theNew.scopeValue1 = 6;
	theNew.scopeValue2 = 300;
	theNew.name = "camera";
	theNew.clientIdentifier = "AA:BB:CC:00:00:01";
	theNew.addresses = {qvIPAddress("10.0.0.30")};
	std::vector<vuzReservationInfo> theReservations{theNew};
	sessiontest::outcome theOutcome = sessiontest::runThread(
	    new xwDHCPCreateReservationThread(theReservations, nullptr, qvFieldValue("::81", ""), ""), 11);
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	EXPECT_EQ(sent(), (std::vector<std::string>{"CreateReservation"}));
	// The thread writes the new ID back into the caller's vector, which therefore has to live
	// until the run has ended.
	EXPECT_NE(theReservations[0].reservationId, kNoObjectID);

	// A source on the same server and address copies nothing.
	vuzReservationInfo theSource = theNew;
	// The source was copied before the client identifier changes below, so it keeps the server,
	// scope and address of the new reservation and differs in its ID and identifier.
	theSource.reservationId = 600;
	theNew.clientIdentifier = "AA:BB:CC:00:00:02";
	theReservations = {theNew};
	const size_t theBefore = journalNames(*itsStandin).size();
	theOutcome = sessiontest::runThread(
	    new xwDHCPCreateReservationThread(theReservations, &theSource, qvFieldValue("::81", ""), ""), 11);
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	// The source's options are still read, but no SetOptions follows, which is how the test sees
	// that nothing was copied.
	EXPECT_EQ(namesSince(*itsStandin, theBefore),
	          (std::vector<std::string>{"CreateReservation", "GetOptionsInfo", "GetOptions"}));
}

// The DHCP requests of the client against the real stand-in central server, over encrypted
// connections with a logged-on user. The reading suite shares one stand-in; every test of the
// changing suite starts its own, as it changes the data.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/support/qvStandinSession.h"
#include "engine/xwConfiguration.h"
#include "netrequests/qdNReqCreateReservation.h"
#include "netrequests/qdNReqCreateScope.h"
#include "netrequests/qdNReqDeleteLease.h"
#include "netrequests/qdNReqDeleteReservation.h"
#include "netrequests/qdNReqDeleteScopes.h"
#include "netrequests/qdNReqEnableScopes.h"
#include "netrequests/qdNReqGetDHCPData.h"
#include "netrequests/qdNReqGetFailoverPeers.h"
#include "netrequests/qdNReqGetOptions.h"
#include "netrequests/qdNReqGetOptionsInfo.h"
#include "netrequests/qdNReqGetScopeContents.h"
#include "netrequests/qdNReqGetScopeProperties.h"
#include "netrequests/qdNReqGetScopePropertiesInfo.h"
#include "netrequests/qdNReqGetScopes.h"
#include "netrequests/qdNReqGetServerProperties.h"
#include "netrequests/qdNReqGetServerPropertiesInfo.h"
#include "netrequests/qdNReqGetSingleOption.h"
#include "netrequests/qdNReqRestartServers.h"
#include "netrequests/qdNReqSaveAddressPool.h"
#include "netrequests/qdNReqSaveExcludeRange.h"
#include "netrequests/qdNReqSetOptions.h"
#include "netrequests/qdNReqSetScopeProperties.h"
#include "netrequests/qdNReqSetServerProperties.h"
#include "netrequests/qdNReqSetSingleOption.h"
#include "support/qvRequestHarness.h"

namespace
{
// These IDs must agree with the objects in the fixture's dhcp.json.
constexpr un32 kServerID = 6;
constexpr un32 kOfficeID = 300;
constexpr un32 kLabID = 301;

qvtest::StandinOptions dhcpStandin()
{
	return qvtest::StandinOptions(std::string(QV_DHCP_FIXTURE_DIR) + "/dhcp.json");
}

// Runs the request and expects it to succeed.
void expectRuns(qvNetObjectHandler& inHandler, qvNetRequest& ioRequest)
{
	// EXPECT lets the caller go on after a failed request, with whatever its results then hold.
	// That is why tests assert a size before they index.
	std::string theError;
	EXPECT_EQ(qvtest::runRequest(inHandler, ioRequest, &theError), 0) << ioRequest.getName() << ": " << theError;
}

std::vector<xwScope> scopesByID(qvNetObjectHandler& inHandler, const std::vector<un32>& inIDs)
{
	// The five blank entries show that the request sizes the vector to its reply instead of
	// appending or leaving a rest.
	std::vector<xwScope> theScopes(5);
	qdNReqGetScopes theRequest(inIDs, theScopes);
	expectRuns(inHandler, theRequest);
	return theScopes;
}

// The list can be empty if the request fails, and front() on an empty list is undefined, so its
// size should be asserted first.
qvFieldValueList singleOption(qvNetObjectHandler& inHandler, un32 inOption, un32 inScopeID)
{
	qvFieldValueList theValues;
	qdNReqGetSingleOption theRequest(inOption, kServerID, inScopeID, kNoObjectID, theValues);
	expectRuns(inHandler, theRequest);
	return theValues;
}

struct ScopeContents
{
	std::vector<vuzAddressPoolInfo> itsPools;
	std::vector<vuzExclusionInfo> itsExclusions;
	std::vector<vuzReservationInfo> itsReservations;
	std::vector<qvLease> itsLeases;
};

ScopeContents allContents(qvNetObjectHandler& inHandler, un32 inScopeID)
{
	ScopeContents theContents;
	// A pointer that is not null asks for that kind of content and says where it goes; null leaves
	// the kind out. The vectors must therefore live until the request has run.
	qdNReqGetScopeContents theRequest(inScopeID, false, &theContents.itsPools, &theContents.itsExclusions,
	                                  &theContents.itsReservations, &theContents.itsLeases);
	expectRuns(inHandler, theRequest);
	return theContents;
}

class qdDHCPReading : public ::testing::Test
{
protected:
	static void SetUpTestSuite()
	{
		// Held in a static because suite set-up runs without a fixture object; TearDownTestSuite
		// deletes it after the last test, when the tests' handlers are gone.
		sStandin = new qvtest::StandinProcess(QV_STANDIN_BINARY, dhcpStandin());
		ASSERT_TRUE(sStandin->start());
	}
	static void TearDownTestSuite()
	{
		delete sStandin;
		sStandin = nullptr;
	}
	void SetUp() override
	{
		// A stand-in that did not start fails every case with its output.
		ASSERT_NE(sStandin, nullptr);
		ASSERT_TRUE(sStandin->running());
		itsHandler = qvclienttest::loggedOn(*sStandin, "dora", "dora-secret-7");
		ASSERT_TRUE(itsHandler);
	}

	static qvtest::StandinProcess* sStandin;
	qvtest::HandlerPtr itsHandler;
};
qvtest::StandinProcess* qdDHCPReading::sStandin = nullptr;

// A process for each test costs a start, but a scope deleted or an option set in one test cannot
// show up in another.
class qdDHCPChanging : public ::testing::Test
{
protected:
	void SetUp() override
	{
		itsStandin = std::make_unique<qvtest::StandinProcess>(QV_STANDIN_BINARY, dhcpStandin());
		ASSERT_TRUE(itsStandin->start());
		itsHandler = qvclienttest::loggedOn(*itsStandin, "dora", "dora-secret-7");
		ASSERT_TRUE(itsHandler);
	}
	void TearDown() override
	{
		// The connection is dropped while the process still runs. Destroying the members would
		// follow the same order, as the handler is declared last.
		itsHandler.reset();
		itsStandin.reset();
	}

	std::unique_ptr<qvtest::StandinProcess> itsStandin;
	qvtest::HandlerPtr itsHandler;
};
}

TEST_F(qdDHCPReading, DHCPDataFillsServersScopesAndTheServerDefinitionsAndLogsTheChecks)
{
	// One blank entry in each vector shows that the reply replaces what the caller had.
	std::vector<xwDHCPServer> theServers(1);
	std::vector<xwScope> theScopes(1);
	qdNReqGetDHCPData theRequest(theServers, theScopes);
	{
		// The capture has to be in place before the request runs, and the block ends it before the
		// results are checked.
		qvtest::LogCapture theLog(6);
		expectRuns(*itsHandler, theRequest);
		EXPECT_TRUE(theLog.contains("Offending command: \"!canWriteOptions || canReadOptions\""));
		EXPECT_TRUE(theLog.contains(
		    "Offending command: \"!rep_scopes[n+i].canWriteOptions || rep_scopes[n+i].canReadOptions\""));
		// Only failed checks are logged, and no server of the fixture writes class data without
		// reading it.
		EXPECT_FALSE(theLog.contains("!canWriteClassData || canReadClassData"));
	}
	ASSERT_EQ(theServers.size(), 2u);
	EXPECT_EQ(theServers[0].getID(), kServerID);
	EXPECT_EQ(theServers[0].getName(), "dhcp1.example.com.");
	EXPECT_TRUE(theServers[0].getAccessFlag(1));
	EXPECT_TRUE(theServers[0].canCreateScopes());
	EXPECT_FALSE(theServers[0].canReadOptions());
	EXPECT_TRUE(theServers[0].canWriteOptions());
	ASSERT_EQ(theServers[0].getCustomFields().size(), 1u);
	EXPECT_EQ(theServers[0].getCustomFields()[0].value, "Lab");
	EXPECT_TRUE(theServers[1].canReadOptions());
	ASSERT_EQ(theScopes.size(), 2u);
	EXPECT_EQ(theScopes[0].scopeInstanceID, kOfficeID);
	EXPECT_EQ(theScopes[0].poolSize, 100u);
	EXPECT_TRUE(theScopes[0].accessFlag9);
	EXPECT_FALSE(theScopes[1].canReadOptions);
	EXPECT_TRUE(theScopes[1].canWriteOptions);
	std::vector<vuzCustomField> theDefinitions;
	// The request delivers the definitions through the global configuration, while servers and
	// scopes go to the vectors it was given.
	gConfig.getCustomFieldDefinition(objectType_dhcpServer, theDefinitions);
	ASSERT_EQ(theDefinitions.size(), 2u);
	EXPECT_EQ(theDefinitions[0].name, "Location");
	EXPECT_EQ(theDefinitions[1].fieldType, 3u);
}

TEST_F(qdDHCPReading, ScopesByIDWithTheirAccessFlagsAndPoolCounts)
{
	const std::vector<xwScope> theScopes = scopesByID(*itsHandler, {kOfficeID, kLabID});
	ASSERT_EQ(theScopes.size(), 2u) << "the caller's five entries cut to the reply's two";
	const xwScope& theOffice = theScopes[0];
	EXPECT_EQ(theOffice.scopeInstanceID, kOfficeID);
	EXPECT_EQ(theOffice.ipRangeID, 60u);
	EXPECT_EQ(theOffice.dhcpServerID, kServerID);
	EXPECT_EQ(theOffice.fromAddress, qvIPAddress(10, 0, 0, 0));
	EXPECT_EQ(theOffice.toAddress, qvIPAddress(10, 0, 0, 255));
	EXPECT_EQ(theOffice.name, "Office");
	EXPECT_EQ(theOffice.description, "First floor");
	EXPECT_EQ(theOffice.superscope, "Campus");
	EXPECT_EQ(theOffice.enabled, 1u);
	EXPECT_EQ(theOffice.poolSize, 100u);
	EXPECT_EQ(theOffice.freePoolAddresses, 90u);
	EXPECT_TRUE(theOffice.accessFlag1);
	EXPECT_TRUE(theOffice.canReadOptions);
	EXPECT_TRUE(theOffice.canWriteOptions);
	// Flag 8 is off between flags that are on, so reading the flags one place too early or too
	// late would show.
	EXPECT_FALSE(theOffice.accessFlag8);
	EXPECT_TRUE(theOffice.accessFlag9);
	EXPECT_EQ(theScopes[1].name, "Lab");
	EXPECT_EQ(theScopes[1].enabled, 0u);
	// Writing options without reading them is the combination that the DHCP data request logs as a
	// failed check.
	EXPECT_FALSE(theScopes[1].canReadOptions);
	EXPECT_TRUE(theScopes[1].canWriteOptions);
}

TEST_F(qdDHCPReading, TheFixturesFailoverPeersArrive)
{
	// The stale entry must be gone after the request, otherwise the count below would be 3.
	std::vector<qdFailoverPeer> thePeers{qdFailoverPeer("stale")};
	qdNReqGetFailoverPeers theRequest(kServerID, thePeers);
	expectRuns(*itsHandler, theRequest);
	ASSERT_EQ(thePeers.size(), 2u);
	EXPECT_EQ(thePeers[0], qdFailoverPeer("peer-a"));
	// The second peer is checked field by field because its values tell similar fields apart: port
	// 847 against peer port 647, address .68 against peer address .67.
	const qdFailoverPeer& theOther = thePeers[1];
	EXPECT_EQ(theOther.name, "peer-b");
	EXPECT_FALSE(theOther.role);
	EXPECT_EQ(theOther.address, "192.0.2.68");
	EXPECT_EQ(theOther.port, 847);
	EXPECT_EQ(theOther.peerAddress, "192.0.2.67");
	EXPECT_EQ(theOther.peerPort, 647);
	EXPECT_EQ(theOther.maxResponseDelay, 3600u);
	EXPECT_EQ(theOther.maxUnackedUpdates, 5u);
	EXPECT_EQ(theOther.mclt, 60u);
	EXPECT_EQ(theOther.split, 50);
	EXPECT_EQ(theOther.loadBalanceMaxSeconds, 7u);

	// A server without peers is no error: the request succeeds and empties the list of the two
	// peers read before.
	qdNReqGetFailoverPeers theNone(7, thePeers);
	expectRuns(*itsHandler, theNone);
	EXPECT_TRUE(thePeers.empty());
	qdNReqRestartServers theRestart({kServerID, 7});
	expectRuns(*itsHandler, theRestart);
	EXPECT_EQ(qvclienttest::journalLines(*sStandin, "RestartServers").size(), 1u);
}

TEST_F(qdDHCPReading, ScopeContentsHoldOnlyTheKindsAskedFor)
{
	const ScopeContents theAll = allContents(*itsHandler, kOfficeID);
	ASSERT_EQ(theAll.itsPools.size(), 1u);
	EXPECT_EQ(theAll.itsPools[0].poolId, 400u);
	EXPECT_EQ(theAll.itsPools[0].start, qvIPAddress(10, 0, 0, 100));
	ASSERT_EQ(theAll.itsExclusions.size(), 1u);
	EXPECT_EQ(theAll.itsExclusions[0].end, qvIPAddress(10, 0, 0, 159));
	ASSERT_EQ(theAll.itsReservations.size(), 1u);
	EXPECT_EQ(theAll.itsReservations[0].name, "printer");
	ASSERT_EQ(theAll.itsLeases.size(), 2u);
	// The expiry is text and can hold a word in place of a time.
	EXPECT_EQ(theAll.itsLeases[1].expiry, "INACTIVE");

	std::vector<qvLease> theLeases;
	std::vector<vuzExclusionInfo> theExclusions;
	// Pools and reservations are left out, one before and one between the kinds asked for, so
	// exclusions and leases must still reach their own vectors.
	qdNReqGetScopeContents theSome(kOfficeID, false, nullptr, &theExclusions, nullptr, &theLeases);
	expectRuns(*itsHandler, theSome);
	EXPECT_EQ(theExclusions.size(), 1u);
	ASSERT_EQ(theLeases.size(), 2u);
	EXPECT_EQ(theLeases[0].name, "laptop");
	EXPECT_EQ(theLeases[0].address.asIPAddress(), qvIPAddress(10, 0, 0, 5));
}

TEST_F(qdDHCPReading, DefinitionsAndTheFixturesSingleOption)
{
	// The same list serves three requests; a size of 1 after each shows that it is replaced, not
	// extended.
	qvFieldDefList theDefs;
	qdNReqGetOptionsInfo theOptions(kServerID, true, false, theDefs);
	expectRuns(*itsHandler, theOptions);
	ASSERT_EQ(theDefs.size(), 1u);
	// The identifier carries the option number after two colons: option 51 is "::51", here and in
	// the values.
	EXPECT_EQ(theDefs.front().getID(), "::51");
	EXPECT_EQ(theDefs.front().getLabel(), "Lease time");
	EXPECT_EQ(theDefs.front().getDefaultValue(), "691200");

	qdNReqGetServerPropertiesInfo theServer(kServerID, theDefs);
	expectRuns(*itsHandler, theServer);
	ASSERT_EQ(theDefs.size(), 1u);
	EXPECT_EQ(theDefs.front().getID(), "name");

	qdNReqGetScopePropertiesInfo theScope(2, kOfficeID, theDefs);
	expectRuns(*itsHandler, theScope);
	ASSERT_EQ(theDefs.size(), 1u);
	EXPECT_EQ(theDefs.front().getID(), "active");
	EXPECT_EQ(theDefs.front().getType(), 32u);

	// 86400 seconds, one day, differs from the definition's default of 691200, eight days, so the
	// value comes from the scope and not from the default.
	const qvFieldValueList theLease = singleOption(*itsHandler, 51, kOfficeID);
	ASSERT_EQ(theLease.size(), 1u);
	EXPECT_EQ(theLease.front(), qvFieldValue("::51", "86400"));
}

TEST_F(qdDHCPChanging, ACreatedScopeTakesPoolExclusionAndReservationAndLosesTheReservation)
{
	// The scope's own ID, its range ID and the server's address are not filled in; the checks
	// after the request expect them in the scope it returns.
	xwScope theNew;
	theNew.fromAddress = qvIPAddress(10, 2, 0, 0);
	theNew.toAddress = qvIPAddress(10, 2, 0, 255);
	theNew.dhcpServerID = kServerID;
	theNew.name = "Guests";
	theNew.enabled = 1;
	theNew.poolSize = 33;
	theNew.canReadOptions = true;
	qdNReqCreateScope theCreate(theNew, kNoObjectID, {}, "guests");
	expectRuns(*itsHandler, theCreate);
	// Refers into the request object, which must outlive it. The scope combines what was given,
	// such as name and pool size, with what came back from the server.
	const xwScope& theCreated = theCreate.getScope();
	EXPECT_NE(theCreated.scopeInstanceID, kNoObjectID);
	EXPECT_NE(theCreated.scopeInstanceID, kOfficeID);
	EXPECT_NE(theCreated.ipRangeID, kNoObjectID);
	EXPECT_EQ(theCreated.dhcpServerAddress, qvIPv6(qvIPAddress(192, 0, 2, 67)));
	EXPECT_EQ(theCreated.name, "Guests");
	EXPECT_EQ(theCreated.poolSize, 33u) << "kept from the given scope";
	EXPECT_TRUE(theCreated.canReadOptions);
	ASSERT_EQ(theCreate.getValues().size(), 1u);
	const un32 theScopeID = theCreated.scopeInstanceID;

	// The pool needs the ID of the created scope, so it comes after it. Its own ID is passed as
	// kNoObjectID because it is new, and the request holds the assigned one afterwards.
	qdNReqSaveAddressPool thePool(vuzAddressPoolInfo(kNoObjectID, theScopeID, qvIPAddress(10, 2, 0, 10),
	                                                 qvIPAddress(10, 2, 0, 90), "", "", ""),
	                              qdFailoverPeer("peer-a"), true, true, "pool");
	expectRuns(*itsHandler, thePool);
	EXPECT_NE(thePool.getPoolID(), kNoObjectID);
	// The excluded addresses .50 to .55 lie inside the pool's .10 to .90, and the address reserved
	// below, .20, lies in the pool but outside the exclusion.
	qdNReqSaveExcludeRange theExclusion(
	    vuzExclusionInfo(kNoObjectID, theScopeID, qvIPAddress(10, 2, 0, 50), qvIPAddress(10, 2, 0, 55)), "ex");
	expectRuns(*itsHandler, theExclusion);
	vuzReservationInfo theReservation;
	// The two scope values are the server ID and the scope ID, in this order.
	theReservation.scopeValue1 = kServerID;
	theReservation.scopeValue2 = theScopeID;
	theReservation.name = "kiosk";
	theReservation.clientIdentifier = "02:00:00:00:00:01";
	theReservation.addresses = {qvIPAddress(10, 2, 0, 20)};
	// Three made-up IDs must give way to the single ID of the one reservation created.
	std::vector<un32> theReservationIDs{1, 2, 3};
	qdNReqCreateReservation theCreateReservation({theReservation}, "kiosk", theReservationIDs);
	expectRuns(*itsHandler, theCreateReservation);
	ASSERT_EQ(theReservationIDs.size(), 1u);

	// Reading everything back with a separate request shows what the server stored, not just what
	// the creating requests answered.
	ScopeContents theContents = allContents(*itsHandler, theScopeID);
	ASSERT_EQ(theContents.itsPools.size(), 1u);
	EXPECT_EQ(theContents.itsPools[0].poolId, thePool.getPoolID());
	EXPECT_EQ(theContents.itsPools[0].end, qvIPAddress(10, 2, 0, 90));
	ASSERT_EQ(theContents.itsExclusions.size(), 1u);
	EXPECT_EQ(theContents.itsExclusions[0].start, qvIPAddress(10, 2, 0, 50));
	ASSERT_EQ(theContents.itsReservations.size(), 1u);
	EXPECT_EQ(theContents.itsReservations[0].reservationId, theReservationIDs[0]);
	EXPECT_EQ(theContents.itsReservations[0].name, "kiosk");
	EXPECT_TRUE(theContents.itsLeases.empty());

	// Only the reservations asked for: the pool vector given before keeps what it had.
	std::vector<vuzReservationInfo> theOnly;
	qdNReqGetScopeContents theReservationsOnly(theScopeID, false, nullptr, nullptr, &theOnly, nullptr);
	expectRuns(*itsHandler, theReservationsOnly);
	EXPECT_EQ(theOnly.size(), 1u);

	qdNReqDeleteReservation theDelete(theReservationIDs, "gone");
	expectRuns(*itsHandler, theDelete);
	theContents = allContents(*itsHandler, theScopeID);
	EXPECT_TRUE(theContents.itsReservations.empty());
	// Deleting the reservation leaves the pool around its address as it was.
	EXPECT_EQ(theContents.itsPools.size(), 1u);
}

TEST_F(qdDHCPChanging, ADeletedLeaseIsGoneAndTheOtherStays)
{
	// A lease has no ID here; scope and address together name it. The fixture's office scope has
	// two, .5 and .6.
	qdNReqDeleteLease theDelete(kOfficeID, qvIPAddress(10, 0, 0, 5));
	expectRuns(*itsHandler, theDelete);
	const ScopeContents theContents = allContents(*itsHandler, kOfficeID);
	ASSERT_EQ(theContents.itsLeases.size(), 1u);
	EXPECT_EQ(theContents.itsLeases[0].address.asIPAddress(), qvIPAddress(10, 0, 0, 6));
}

TEST_F(qdDHCPChanging, LeaseTimeOptionSetOnTheScopeReadsBack)
{
	// The option is named twice, as the number 51 and in the value's identifier "::51", and the
	// two must agree.
	qdNReqSetSingleOption theSet(51, kServerID, kLabID, kNoObjectID, qvFieldValue("::51", "3600"), "an hour");
	expectRuns(*itsHandler, theSet);
	const qvFieldValueList theValues = singleOption(*itsHandler, 51, kLabID);
	ASSERT_EQ(theValues.size(), 1u);
	EXPECT_EQ(theValues.front(), qvFieldValue("::51", "3600"));
	EXPECT_EQ(singleOption(*itsHandler, 51, kOfficeID).front().getValue(), "86400") << "the other scope keeps its own";
}

TEST_F(qdDHCPChanging, OptionsAndPropertiesRoundTripThroughTheirValueMaps)
{
	qdNumberMap theTags;
	qdFieldValueMap theOptions;
	qdNReqGetOptions theGet(objectType_dhcpScope, {kOfficeID}, false, theTags, theOptions, "");
	expectRuns(*itsHandler, theGet);
	// The maps are keyed by object ID. The extra parentheses are needed because the preprocessor
	// would split the macro's arguments at the comma inside the braces.
	EXPECT_EQ(theTags, (qdNumberMap{{kOfficeID, 2}}));
	ASSERT_EQ(theOptions[kOfficeID].size(), 1u);
	EXPECT_EQ(theOptions[kOfficeID].front(), qvFieldValue("::3", "10.0.0.1"));

	// The new option joins the one just read, so the set request carries both "::3" and "::6", and
	// the later comparison covers the full list.
	theOptions[kOfficeID].push_back(qvFieldValue("::6", "10.0.0.53"));
	theTags[kOfficeID] = 3;
	qdNReqSetOptions theSet(objectType_dhcpScope, theTags, {}, theOptions, {}, "dns", "");
	expectRuns(*itsHandler, theSet);
	// Fresh maps, so that nothing from the first read can pass for the server's answer.
	qdNumberMap theTagsAgain;
	qdFieldValueMap theOptionsAgain;
	qdNReqGetOptions theAgain(objectType_dhcpScope, {kOfficeID, kLabID}, false, theTagsAgain, theOptionsAgain, "");
	expectRuns(*itsHandler, theAgain);
	EXPECT_EQ(theTagsAgain[kOfficeID], 3u);
	EXPECT_EQ(theOptionsAgain[kOfficeID], theOptions[kOfficeID]);

	qdFieldValueMap theScopeProperties{{kLabID, {qvFieldValue("active", "0")}}};
	qdNReqSetScopeProperties theSetScope(theScopeProperties, {}, "off");
	expectRuns(*itsHandler, theSetScope);
	// Object 99 was not asked for, so its entry must vanish for the comparison of the whole map to
	// hold.
	qdFieldValueMap theRead{{99, {}}};
	qdNReqGetScopeProperties theGetScope({kOfficeID, kLabID}, theRead);
	expectRuns(*itsHandler, theGetScope);
	EXPECT_EQ(theRead, (qdFieldValueMap{{kOfficeID, {qvFieldValue("active", "1")}}, {kLabID, {qvFieldValue("active", "0")}}}));

	qdFieldValueMap theServerProperties{{kServerID, {qvFieldValue("name", "b")}}};
	qdNReqSetServerProperties theSetServer({}, theServerProperties, {}, "rename");
	expectRuns(*itsHandler, theSetServer);
	EXPECT_EQ(theSetServer.getResult(), 0);
	// theRead still holds the two scopes' properties; the comparison passes only if the request
	// replaces them with the server's.
	qdNReqGetServerProperties theGetServer({kServerID}, theRead);
	expectRuns(*itsHandler, theGetServer);
	EXPECT_EQ(theRead, theServerProperties);
}

TEST_F(qdDHCPChanging, EnablingAndDeletingScopesShowInTheNextGetScopes)
{
	// The first argument is the new state, 1 for on and 0 for off. The lab scope starts disabled
	// in the fixture, so reading 1 proves the change.
	qdNReqEnableScopes theEnable(1, "on", {kLabID});
	expectRuns(*itsHandler, theEnable);
	// at() throws on an empty reply, which fails the test, where [] would be undefined.
	EXPECT_EQ(scopesByID(*itsHandler, {kLabID}).at(0).enabled, 1u);
	qdNReqEnableScopes theDisable(0, "off", {kOfficeID, kLabID});
	expectRuns(*itsHandler, theDisable);
	for (const xwScope& theScope : scopesByID(*itsHandler, {kOfficeID, kLabID}))
		EXPECT_EQ(theScope.enabled, 0u) << theScope.name;

	std::vector<un32> theDeleted;
	std::vector<un32> theOther;
	qdNReqDeleteScopes theDelete({kLabID}, 1, 0, "bye", theDeleted, theOther);
	expectRuns(*itsHandler, theDelete);
	EXPECT_EQ(theDeleted, std::vector<un32>{kLabID});
	// Asking for a deleted scope along with a living one still succeeds; the reply just has one
	// entry fewer.
	const std::vector<xwScope> theLeft = scopesByID(*itsHandler, {kOfficeID, kLabID});
	ASSERT_EQ(theLeft.size(), 1u);
	EXPECT_EQ(theLeft[0].scopeInstanceID, kOfficeID);
}

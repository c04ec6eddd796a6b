// The reload's requests against the real stand-in central server: after a log-on, the binary
// requests of a reload in their order fill the configuration cache with the fixture's servers,
// views, zones, ranges, AD sites, folders, filters and settings, while the reload's batch holds
// the change notices back; the stand-in's journal shows the sequence; the DNS service kinds of
// the loaded servers answer the capability table; an administrator reads the repository's
// update information.
#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <sstream>

#include "client/support/qvStandinSession.h"
#include "client/support/xwTestApplication.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwView.h"
#include "engine/xwZone.h"
#include "netrequests/vuzNReqGetADSitesAndSubnets.h"
#include "netrequests/vuzNReqGetCustomFields.h"
#include "netrequests/vuzNReqGetDNSData.h"
#include "netrequests/vuzNReqGetFiltersAndFolders.h"
#include "netrequests/vuzNReqGetIPAMRanges.h"
#include "netrequests/vuzNReqGetIPAMZoneNames.h"
#include "netrequests/vuzNReqGetRepositoryUpdateInfo.h"
#include "netrequests/vuzNReqGetSystemSettings.h"
#include "netrequests/vuzNReqGetUserPrivileges.h"
#include "users/xwUserInfo.h"
#include "voskdns/voskDNSServiceCapabilities.h"

namespace
{
// The reload and capability tests log on with this account. It has to match a user of
// loading.json, because a log-on that yields no handler ends those tests at
// ASSERT_TRUE(theHandler).
constexpr const char* kViewer = "viewer";
constexpr const char* kViewerPassword = "viewer-secret-2";

// The counts, names and ids expected by the tests that use these options are the contents of this
// one file, so a change to loading.json has to be matched there. The directory comes in as a build
// macro.
qvtest::StandinOptions loadingOptions()
{
	return qvtest::StandinOptions(std::string(QV_LOADING_FIXTURE_DIR) + "/loading.json");
}

// Runs the request on the connection; a failure fails the test.
void run(qvNetObjectHandler& inHandler, qvNetRequest& ioRequest)
{
	// EXPECT rather than ASSERT: a failed request marks the test as failed but does not return
	// from the caller, so the rest of a reload still goes out and the later checks show what is
	// missing.
	std::string theText;
	EXPECT_EQ(qvtest::runRequest(inHandler, ioRequest, &theText), 0) << ioRequest.getName() << ": " << theText;
}

// The custom-field definitions of a kind, stored as the reload stores them.
void loadCustomFields(qvNetObjectHandler& inHandler, un32 inObjectType)
{
	// The request keeps references to these three locals and fills them from the reply, so they
	// are declared before it and read only after run has returned. They are new for each call,
	// which keeps the fields of one kind out of the next. The texts and the flag are only needed
	// to build the request and are dropped.
	std::vector<vuzCustomField> theFields;
	std::set<std::string> theTexts;
	bool theFlag = false;
	vuzNReqGetCustomFields theRequest(inObjectType, theFields, theTexts, theFlag);
	run(inHandler, theRequest);
	gConfig.setCustomFieldDefinition(inObjectType, theFields);
}

// The binary requests of a reload in their order, their results stored where the reload keeps
// them.
void reload(qvNetObjectHandler& inHandler, std::vector<xwZoneInfo>& outZoneNames)
{
	// AReloadFillsTheCacheInOneBatch compares the journal with exactly this order: kinds 36 and 30
	// before the DNS data, 6 and 8 after it, 20 and 21 at the end. Moving, adding or removing a
	// request here means changing that list too.
	loadCustomFields(inHandler, 36);
	loadCustomFields(inHandler, 30);
	// No store step follows this request: the servers, views and zones are in gConfig once it has
	// run. The two containers handed over are members of gConfig as well, and the tests expect
	// them to be empty after a complete load.
	vuzNReqGetDNSData theDNSData(gConfig.itsMissingServerIDs, gConfig.itsMissingZoneIDs);
	run(inHandler, theDNSData);
	loadCustomFields(inHandler, 6);
	loadCustomFields(inHandler, 8);
	// The ranges take the other way: they are gathered in a local vector and handed to the cache
	// in one step.
	std::vector<xwIPAMRange> theRanges;
	vuzNReqGetIPAMRanges theRangeRequest(theRanges);
	run(inHandler, theRangeRequest);
	gConfig.setIPAMRanges(theRanges);
	// The index is derived from the forests that the request is about to fill. It is emptied first
	// so that it does not describe the old forests meanwhile, and rebuilt only when the new ones
	// are in place.
	gConfig.itsADSiteIndex.clear();
	vuzNReqGetADSitesAndSubnets theAD(gConfig.itsADForests);
	run(inHandler, theAD);
	gConfig.rebuildADSiteIndex();
	// The zone names are not kept in gConfig; they go to the caller's vector, which the tests
	// inspect themselves.
	vuzNReqGetIPAMZoneNames theZoneNames(outZoneNames);
	run(inHandler, theZoneNames);
	// This request is given no destination. Its folders and filters are read back through gConfig.
	vuzNReqGetFiltersAndFolders theFolders;
	run(inHandler, theFolders);
	vuzNReqGetSystemSettings theSettings(gConfig.itsSystemSettings);
	run(inHandler, theSettings);
	loadCustomFields(inHandler, 20);
	loadCustomFields(inHandler, 21);
}

// The requests of the journal after the log-on, as "name" or "name note".
std::vector<std::string> journalSequence(const qvtest::StandinProcess& inStandin)
{
	// A line with " name=GetIPAMRanges size=0 result=0 ranges=all" becomes "GetIPAMRanges
	// ranges=all"; one that ends after its result becomes the bare name.
	std::vector<std::string> theSequence;
	std::istringstream theJournal(inStandin.journal());
	std::string theLine;
	while (std::getline(theJournal, theLine))
	{
		const size_t theName = theLine.find(" name=");
		const size_t theSize = theLine.find(" size=");
		const size_t theResult = theLine.find(" result=");
		// A line without all three marks is no request entry. Skipping it also keeps npos out of
		// the position arithmetic below.
		if (theName == std::string::npos || theSize == std::string::npos || theResult == std::string::npos)
			continue;
		// 6 is the length of " name=", so the text starts behind the mark and ends just before "
		// size=".
		std::string theEntry = theLine.substr(theName + 6, theSize - theName - 6);
		// theResult is the position of the blank in front of "result=", so the search starts one
		// further on and finds the blank that ends the result value. That blank stays part of the
		// note and separates it from the name.
		const size_t theNote = theLine.find(' ', theResult + 1);
		if (theNote != std::string::npos)
			theEntry += theLine.substr(theNote);
		// The log-on's own entries are left out so that the expected list starts with the reload.
		// The whole entry is compared, so a Connect or Login line carrying a note would stay in.
		if (theEntry != "Connect" && theEntry != "Login")
			theSequence.push_back(theEntry);
	}
	return theSequence;
}

// The cache is a global shared by the tests of this process. The fixture therefore empties it
// before and after each test, and owns the window whose received messages show which change
// notices went out.
class LoadingStandinTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The application has to exist before a window can be made on it. The window is made
		// before the cache is emptied, which is why its list of received messages is cleared at
		// the end.
		xwtest::app();
		itsReceiver = xwtest::makeWindow(xwtest::app());
		gConfig.clear();
		gConfig.setIPAMRanges({});
		gConfig.itsMissingServerIDs.clear();
		gConfig.itsMissingZoneIDs.clear();
		// Emptying the cache announced itself.
		itsReceiver->itsReceived.clear();
	}
	void TearDown() override
	{
		// The window is closed and the pending messages are run before the cache is emptied, so
		// the notices of this clean-up come after those of the test.
		itsReceiver->attemptClose(false);
		xwtest::drainMessages();
		gConfig.clear();
		gConfig.setIPAMRanges({});
	}
	// The data value of each change notice received so far; an empty result means that none has
	// arrived.
	std::vector<un32> changes() const
	{
		return itsReceiver->dataOf(xwConfiguration::kChangeNotification);
	}

	// Made anew in SetUp for each test and closed in TearDown; the fixture does not delete it.
	xwtest::Receiver* itsReceiver = nullptr;
};
}

TEST_F(LoadingStandinTest, AReloadFillsTheCacheInOneBatch)
{
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY, loadingOptions());
	ASSERT_TRUE(theStandin.start());
	qvtest::HandlerPtr theHandler = qvclienttest::loggedOn(theStandin, kViewer, kViewerPassword);
	ASSERT_TRUE(theHandler);
	// Five entries are put in beforehand. The check for two further down thus shows that the
	// reader replaces the contents; appending would give seven.
	std::vector<xwZoneInfo> theZoneNames(5);
	{
		// The inner block sets the life of the batch: notices are held until theBatch is destroyed
		// at its closing brace. Without the block the batch would last to the end of the test and
		// the check behind it would find no notice.
		xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_everything);
		reload(*theHandler, theZoneNames);
		// The readers ran on the connection's thread; their notices wait for the batch.
		EXPECT_TRUE(changes().empty());
	}
	// Twelve requests ran inside the batch, yet exactly one notice may come out, carrying the
	// value the batch was opened with.
	EXPECT_EQ(changes(), std::vector<un32>{xwConfiguration::change_everything});

	// Whole vectors are compared, so an extra, missing or swapped request fails as well as a wrong
	// note.
	EXPECT_EQ(journalSequence(theStandin),
	          (std::vector<std::string>{"GetCustomFields objectType=36", "GetCustomFields objectType=30", "GetDNSData",
	                                    "GetCustomFields objectType=6", "GetCustomFields objectType=8",
	                                    "GetIPAMRanges ranges=all", "GetADSitesAndSubnets", "GetIPAMZoneNames",
	                                    "GetFiltersAndFolders", "GetSystemSettings", "GetCustomFields objectType=20",
	                                    "GetCustomFields objectType=21"}));

	// Servers, views and zones.
	ASSERT_EQ(gConfig.countServers(), 4u);
	// SetUp emptied both containers, so an entry found here would have been left by this load.
	EXPECT_TRUE(gConfig.itsMissingServerIDs.empty());
	EXPECT_TRUE(gConfig.itsMissingZoneIDs.empty());
	xwServer* const theBind = gConfig.findServerByID(5);
	ASSERT_NE(theBind, nullptr);
	EXPECT_EQ(theBind->getProxyName(), "agent1");
	EXPECT_EQ(theBind->getServerTypeText(), "BIND 9.18");
	ASSERT_EQ(theBind->getCustomFields().size(), 1u);
	EXPECT_EQ(theBind->getCustomFields()[0].value, "ops");
	ASSERT_NE(theBind->getView("inside"), nullptr);
	EXPECT_EQ(theBind->getView("inside")->getID(), 51u);
	// The lookup takes the zone name with its final dot, the server and the view name, so this
	// also checks that the zone was attached to the right server and view.
	const xwZone* const theInside = gConfig.findZone("inside.example.", theBind, "inside");
	ASSERT_NE(theInside, nullptr);
	EXPECT_TRUE(theInside->isSigned());
	EXPECT_EQ(theInside->getZSK(), "z");
	const xwZone* const theExample = gConfig.findZone("example.com.", theBind, "");
	ASSERT_NE(theExample, nullptr);
	EXPECT_TRUE(theExample->existsOnServer());
	EXPECT_EQ(theExample->getCustomFields().at(0).value, "hostmaster");
	xwServer* const theDC = gConfig.findServerByID(6);
	ASSERT_NE(theDC, nullptr);
	EXPECT_EQ(theDC->getState(), serverState_warning);
	EXPECT_EQ(theDC->getDirectoryText(), "ad.example");
	const xwZone* const theAD = gConfig.findZone("ad.example.", theDC, "");
	ASSERT_NE(theAD, nullptr);
	EXPECT_TRUE(theAD->isADIntegrated());
	EXPECT_EQ(theAD->getZoneReplicationGroupName(), "rg");
	const xwZone* const theCloud = gConfig.findZone("cloud.example.", gConfig.findServerByID(7), "");
	ASSERT_NE(theCloud, nullptr);
	EXPECT_EQ(theCloud->getZoneCategory(), voskZoneCategory_agentFree);
	EXPECT_EQ(gConfig.findServerByID(8)->getState(), serverState_disabled);
	// The four zones looked up above are the whole load; a fifth would be one that was counted
	// twice or read by mistake.
	EXPECT_EQ(gConfig.countZones(), 4u);

	// Custom-field definitions of every kind the reload asks for, and of servers and zones.
	for (const un32 theKind : {2u, 4u, 6u, 8u, 20u, 21u, 30u, 36u})
	{
		// reload sends no GetCustomFields for kinds 2 and 4, so their definitions have to come in
		// with another reply of the reload.
		std::vector<vuzCustomField> theFields;
		EXPECT_TRUE(gConfig.getCustomFieldDefinition(theKind, theFields)) << theKind;
		ASSERT_EQ(theFields.size(), 1u) << theKind;
		EXPECT_EQ(theFields[0].objectType, theKind);
	}

	// Ranges, AD sites, zone names, folders, filters and settings.
	xwIPAMRange theScope(ipamRangeType(0));
	// The range is built with type 0 only to have an object to fill. The type 1 checked next shows
	// that the lookup has overwritten it.
	ASSERT_TRUE(gConfig.getRangeByID(101, theScope));
	EXPECT_EQ(theScope.rangeType, 1u);
	EXPECT_TRUE(theScope.autoAssign);
	EXPECT_EQ(theScope.utilization2, 244u);
	EXPECT_FALSE(theScope.itsAccessFlags[4]);
	EXPECT_TRUE(theScope.itsFlag7);
	xwIPAMRange theTop(ipamRangeType(0));
	ASSERT_TRUE(gConfig.getRangeByID(100, theTop));
	EXPECT_EQ(theTop.itsCustomFields.at(0).value, "Corporate");
	EXPECT_EQ(gConfig.getADSiteName(2, false), "HQ");
	EXPECT_EQ(gConfig.getADSiteName(4, false), "Branch");
	xwADSite theSite;
	ASSERT_TRUE(gConfig.getADSite(2, theSite));
	EXPECT_EQ(theSite.itsSubnets.at(0).text1, "10.1.0.0/24");
	ASSERT_EQ(theZoneNames.size(), 2u);
	EXPECT_EQ(theZoneNames[1].zoneId, 30u);
	EXPECT_EQ(theZoneNames[1].text2, "dc1.ad.example.");
	std::vector<xwFolder> theFolders;
	gConfig.getFolders(theFolders);
	ASSERT_EQ(theFolders.size(), 2u);
	EXPECT_EQ(gConfig.getContainingFolder(4, 40), 10u);
	// The container has one entry for each member under its folder's id, so count(10) is the
	// number of members of folder 10, while size() would count those of all folders.
	EXPECT_EQ(gConfig.itsFolderMembers.count(10), 2u);
	std::vector<vuzFilterInfo> theFilters;
	gConfig.getCustomFilters(theFilters);
	ASSERT_EQ(theFilters.size(), 2u);
	EXPECT_EQ(theFilters[1].filter, "name=mail*");
	EXPECT_EQ(gConfig.itsSystemSettings.get("pingTime"), "120");
	EXPECT_EQ(gConfig.itsSystemSettings.get("willPing"), "0");
	EXPECT_EQ(gConfig.itsSystemSettings.get("SNMPTrapCommunity"), "lagoon");
	// The map itself is asked because the point is that the key is absent, not which value it has:
	// a setting name the client does not know is not stored.
	EXPECT_EQ(gConfig.itsSystemSettings.itsSettings.count("aNameOfANewerServer"), 0u);

	// A second reload refreshes every server and zone in place.
	{
		xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_everything);
		// Only the DNS data is loaded again. Counts that stay at 4 and 4 show that known servers
		// and zones are matched and not added a second time. The server and zone pointers taken
		// above are not used past this point.
		vuzNReqGetDNSData theAgain(gConfig.itsMissingServerIDs, gConfig.itsMissingZoneIDs);
		run(*theHandler, theAgain);
	}
	EXPECT_EQ(gConfig.countServers(), 4u);
	EXPECT_EQ(gConfig.countZones(), 4u);
	EXPECT_TRUE(gConfig.itsMissingServerIDs.empty());
	EXPECT_TRUE(gConfig.itsMissingZoneIDs.empty());
}

// The loaded servers' kinds answer as the capability table says.
TEST_F(LoadingStandinTest, TheLoadedServiceKindsAnswerTheCapabilityTable)
{
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY, loadingOptions());
	ASSERT_TRUE(theStandin.start());
	qvtest::HandlerPtr theHandler = qvclienttest::loggedOn(theStandin, kViewer, kViewerPassword);
	ASSERT_TRUE(theHandler);
	{
		xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_everything);
		// The servers' kinds come with the DNS data, so this test needs no other request of the
		// reload.
		vuzNReqGetDNSData theDNSData(gConfig.itsMissingServerIDs, gConfig.itsMissingZoneIDs);
		run(*theHandler, theDNSData);
	}
	using caps = voskDNSServiceCapabilities;
	// Columns: the servers 5 (BIND 9, 64), 6 (Windows 2012, 4), 7 (Azure DNS, 95), 8 (Unbound, 80).
	const un32 kServers[] = {5, 6, 7, 8};
	// Index i means the same server in kServers, here and in each row's itsAnswers. A fifth server
	// needs an entry in all three; an answer left out of a row would silently count as false.
	const un32 kSubTypes[] = {64, 4, 95, 80};
	// Lambdas without captures convert to the plain function pointer, so calls that need a further
	// argument, such as a zone type or a record type, fit into the same table as the functions
	// named directly. In {true, true, false, true} for supportsClearingDNSCache, only sub type 95
	// answers no.
	const struct
	{
		const char* itsName;
		bool (*itsAsk)(voskNameServerSubType);
		bool itsAnswers[4];
	} theRows[] = {
	    {"isCloudService", [](voskNameServerSubType s) { return caps::isCloudService(s); }, {false, false, true, false}},
	    {"isWinServerType", &caps::isWinServerType, {false, true, false, false}},
	    {"supportsAutoCreatingApexRecords", [](voskNameServerSubType s) { return caps::supportsAutoCreatingApexRecords(s); },
	     {false, false, true, false}},
	    {"supportsDNSSEC", &caps::supportsDNSSEC, {true, true, false, false}},
	    {"supportsDNSSECSigning", &caps::supportsDNSSECSigning, {false, true, false, false}},
	    {"supportsDNSPolicies", &caps::supportsDNSPolicies, {false, false, false, false}},
	    {"supportsShorthandTTL", &caps::supportsShorthandTTL, {true, false, false, false}},
	    {"supportsClearingDNSCache", &caps::supportsClearingDNSCache, {true, true, false, true}},
	    {"supportsClearingDNSCacheRecursively", &caps::supportsClearingDNSCacheRecursively, {false, false, false, true}},
	    {"supportsViewingDNSCache", &caps::supportsViewingDNSCache, {true, true, false, false}},
	    {"supportsEditingServerOptions", &caps::supportsEditingServerOptions, {true, true, false, true}},
	    {"supportsEditingZoneOptions", [](voskNameServerSubType s) { return caps::supportsEditingZoneOptions(zt_master, s); },
	     {true, true, false, true}},
	    {"supportsHavingSlaveInstances", &caps::supportsHavingSlaveInstances, {true, true, false, true}},
	    {"supportsBlankRecords without the flag", [](voskNameServerSubType s) { return caps::supportsBlankRecords(s, false); },
	     {true, true, false, false}},
	    {"supportsBlankRecords with the flag", [](voskNameServerSubType s) { return caps::supportsBlankRecords(s, true); },
	     {false, false, false, false}},
	    {"A", [](voskNameServerSubType s) { return caps::supportsRecordType(qvResRecType(1), s); }, {true, true, true, false}},
	    {"NAPTR", [](voskNameServerSubType s) { return caps::supportsRecordType(qvResRecType(35), s); },
	     {true, true, false, false}},
	    {"DS", [](voskNameServerSubType s) { return caps::supportsRecordType(qvResRecType(43), s); },
	     {true, true, false, false}},
	    {"RRSIG", [](voskNameServerSubType s) { return caps::supportsRecordType(qvResRecType(46), s); },
	     {true, true, false, false}},
	    {"TLSA", [](voskNameServerSubType s) { return caps::supportsRecordType(qvResRecType(52), s); },
	     {true, false, false, false}},
	    {"CAA", [](voskNameServerSubType s) { return caps::supportsRecordType(qvResRecType(105), s); },
	     {true, false, true, false}},
	};
	for (size_t i = 0; i < std::size(kServers); ++i)
	{
		const xwServer* const theServer = gConfig.findServerByID(kServers[i]);
		ASSERT_NE(theServer, nullptr) << kServers[i];
		const voskNameServerSubType theSubType = theServer->getNameServerSubType();
		// This ties the column to the loaded data: with another sub type the answers below would
		// be compared with the wrong column, so the test ends here.
		ASSERT_EQ(theSubType, voskNameServerSubType(kSubTypes[i]));
		for (const auto& theRow : theRows)
			EXPECT_EQ(theRow.itsAsk(theSubType), theRow.itsAnswers[i]) << theRow.itsName << " of " << kSubTypes[i];
		// The server objects ask the same table.
		EXPECT_EQ(theServer->supportsDNSSEC(), theRows[3].itsAnswers[i]);
		// The numbers are positions in theRows: 3 is supportsDNSSEC, 0 isCloudService and 9
		// supportsViewingDNSCache. A row inserted before one of them shifts these indices.
		EXPECT_EQ(theServer->isCloudService(), theRows[0].itsAnswers[i]);
		EXPECT_EQ(theServer->canViewCacheEntries(), theRows[9].itsAnswers[i]);
	}
}

// An administrator's log-on goes on to read the repository's update information.
TEST_F(LoadingStandinTest, AnAdministratorReadsTheRepositoryUpdateInformation)
{
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY, loadingOptions());
	ASSERT_TRUE(theStandin.start());
	qvtest::HandlerPtr theHandler = qvclienttest::loggedOn(theStandin, "admin", "admin-secret-1");
	ASSERT_TRUE(theHandler);
	// The privileges have to be read first, since the check that follows asks gUser and not the
	// request.
	vuzNReqGetUserPrivileges thePrivileges;
	run(*theHandler, thePrivileges);
	// Any one of the five rights is enough.
	ASSERT_TRUE(gUser.canAdminDNS() || gUser.canAdminDHCP() || gUser.canAdminIPAM() || gUser.canAdminAppliances() ||
	            gUser.isAdmin());
	std::string theVersion;
	std::vector<std::string> theComponents;
	vuzNReqGetRepositoryUpdateInfo theRequest(theVersion, theComponents);
	run(*theHandler, theRequest);
	EXPECT_EQ(theVersion, "8.2.1");
	EXPECT_EQ(theComponents, (std::vector<std::string>{"dns-agent", "dhcp-agent"}));
	// One journal line means that the request above was the only one: neither the log-on nor the
	// privileges request sent it as well.
	EXPECT_EQ(qvclienttest::journalLines(theStandin, "GetRepositoryUpdateInfo").size(), 1u);
}

// The demo data set serves a whole reload.
TEST_F(LoadingStandinTest, TheDemoDataSetServesAReload)
{
	// QV_DEMO_FIXTURE is the path of the file itself, not a directory as in loadingOptions. The
	// counts and names below belong to that data set and change with it.
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY, qvtest::StandinOptions(QV_DEMO_FIXTURE));
	ASSERT_TRUE(theStandin.start());
	qvtest::HandlerPtr theHandler = qvclienttest::loggedOn(theStandin, "admin", "demo-admin-password");
	ASSERT_TRUE(theHandler);
	std::vector<xwZoneInfo> theZoneNames;
	{
		xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_everything);
		reload(*theHandler, theZoneNames);
	}
	EXPECT_EQ(gConfig.countServers(), 4u);
	EXPECT_EQ(gConfig.countZones(), 21u);
	// Checked with ASSERT because the next line calls through the pointer.
	ASSERT_NE(gConfig.findServerByID(1), nullptr);
	EXPECT_EQ(gConfig.findServerByID(1)->getNameServerSubType(), voskNameServerSubType_bind9);
	EXPECT_NE(gConfig.findZone("corp.example.", gConfig.findServerByID(1), "internal"), nullptr);
	xwIPAMRange theRange(ipamRangeType(0));
	EXPECT_TRUE(gConfig.getRangeByID(50, theRange));
	EXPECT_EQ(gConfig.getADSiteName(1, false), "Head office");
	EXPECT_EQ(theZoneNames.size(), 2u);
	// This counts the members of all folders together, not the folders.
	EXPECT_EQ(gConfig.itsFolderMembers.size(), 3u);
	EXPECT_EQ(gConfig.itsSystemSettings.get("pingTime"), "300");
}

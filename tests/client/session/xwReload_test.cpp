// The full login with the configuration reload against the stand-in, and the reload's and the cloud
// step's cases: each case rewrites the stand-in's fixture (read again before the next request) with
// a change to the base data set, reloads on a request thread and looks at the cache and the journal.
#include <json/json.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "controllers/xwApplication.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwZone.h"
#include "support/qvRequestHarness.h"
#include "support/qvTempDirectory.h"
#include "threads/qvStMutex.h"
#include "netrequests/vuzNReqGetUserConfiguration.h"
#include "threads/xwCommandThread.h"
#include "threads/xwDisconnectThread.h"
#include "users/xwUserInfo.h"
#include "xwSessionTest.h"

using namespace sessiontest;

namespace
{
Json::Value readJson(const std::string& inPath)
{
	std::ifstream theStream(inPath);
	Json::Value theValue;
	Json::CharReaderBuilder theBuilder;
	std::string theErrors;
	EXPECT_TRUE(Json::parseFromStream(theBuilder, theStream, &theValue, &theErrors)) << inPath << theErrors;
	return theValue;
}

// The journal as (name, session mark) pairs: an XML command by its own name.
std::vector<std::string> journalNames(const std::string& inJournal, size_t inFrom = 0)
{
	std::vector<std::string> theNames;
	std::istringstream theLines(inJournal);
	std::string theLine;
	for (size_t n = 0; std::getline(theLines, theLine); ++n)
	{
		if (n < inFrom)
			continue;
		const size_t theCommand = theLine.find(" command=\"");
		if (theCommand != std::string::npos)
		{
			const size_t theEnd = theLine.find('"', theCommand + 10);
			const bool theSession = theLine.find(" session=yes ", theEnd) != std::string::npos;
			theNames.push_back(theLine.substr(theCommand + 10, theEnd - theCommand - 10) + (theSession ? "+" : "-"));
			continue;
		}
		const size_t theName = theLine.find(" name=");
		if (theName != std::string::npos)
			theNames.push_back(theLine.substr(theName + 6, theLine.find(' ', theName + 6) - theName - 6));
	}
	return theNames;
}

size_t journalSize(const qvtest::StandinProcess& inStandin)
{
	return journalNames(inStandin.journal()).size();
}

size_t countName(const std::vector<std::string>& inNames, const std::string& inName)
{
	return static_cast<size_t>(std::count(inNames.begin(), inNames.end(), inName));
}

// The stand-in serves a copy of the reload fixture that each case may change.
class ReloadTest : public SessionTest
{
protected:
	void SetUp() override
	{
		SessionTest::SetUp();
		itsBase = readJson(fixturePath("reload.json"));
		itsFixture = itsDirectory / "reload.json";
		writeFixture(Json::Value(Json::objectValue), false);
		itsStandin = std::make_unique<qvtest::StandinProcess>(
		    QV_STANDIN_BINARY, qvtest::StandinOptions(itsFixture).arguments({"-ll", "7"}));
		ASSERT_TRUE(itsStandin->start());
		xwtest::dialogManager().itsShown.clear();
	}
	void TearDown() override
	{
		SessionTest::TearDown();
		gConfig.clear();
		gConfig.clearMissingDNSServerAndZones();
		itsStandin.reset();
	}

	// The base data set with the change: top-level members replaced, XML commands replaced one by one.
	void writeFixture(const Json::Value& inChange, bool inTouch = true)
	{
		Json::Value theData = itsBase;
		for (const std::string& theKey : inChange.getMemberNames())
		{
			if (theKey == "xmlCommands")
				for (const std::string& theCommand : inChange[theKey]["commands"].getMemberNames())
					theData[theKey]["commands"][theCommand] = inChange[theKey]["commands"][theCommand];
			else
				theData[theKey] = inChange[theKey];
		}
		qvTempDirectory::write(itsFixture, Json::writeString(Json::StreamWriterBuilder(), theData));
		if (inTouch)
			moveFixtureTime();
	}
	// A later modification time, which the stand-in sees before the next request.
	void moveFixtureTime()
	{
		struct stat theStat{};
		ASSERT_EQ(::stat(itsFixture.c_str(), &theStat), 0);
		timeval theTimes[2];
		theTimes[0].tv_sec = theStat.st_mtim.tv_sec + (++itsTouches) * 10;
		theTimes[0].tv_usec = 0;
		theTimes[1] = theTimes[0];
		ASSERT_EQ(::utimes(itsFixture.c_str(), theTimes), 0);
	}
	static Json::Value answer(const std::string& inCommand, const std::string& inDocument)
	{
		Json::Value theChange;
		theChange["xmlCommands"]["commands"][inCommand]["answer"] = inDocument;
		return theChange;
	}
	static Json::Value fault(const char* inKey, const std::string& inName, un16 inCode)
	{
		Json::Value theFault;
		theFault[inKey] = inName;
		theFault["error"]["code"] = inCode;
		theFault["error"]["message"] = "Refused by the test.";
		Json::Value theChange;
		theChange["faults"].append(theFault);
		return theChange;
	}

	loginRun fullLogin(const std::string& inUser, const std::string& inPassword)
	{
		return logIn(serverText(*itsStandin), inUser, inPassword, true);
	}
	static outcome reload()
	{
		gConfig.clearMissingDNSServerAndZones();
		return runThread(new FunctionRequestThread([](FunctionRequestThread&) { gConfig.reloadFromWexhold(); }));
	}

	Json::Value itsBase;
	qvTempDirectory itsDirectory;
	std::string itsFixture;
	int itsTouches = 0;
	std::unique_ptr<qvtest::StandinProcess> itsStandin;
};

bool hasCloudRights(un32 inID, bool inEdit, bool inHistory, bool inCreate)
{
	xwCloudService theService;
	return gConfig.getCloudService(inID, theService) && theService.canEditProperties() == inEdit &&
	       theService.canViewHistory() == inHistory && theService.canCreateNetwork() == inCreate;
}
}

TEST_F(ReloadTest, AFullLogin)
{
	xwtest::Receiver* const theListener = xwtest::makeWindow(xwtest::app());
	xwtest::app()->setRepositoryUpdateList({});
	const loginRun theRun = fullLogin("alice", "alice-pw-7");
	ASSERT_TRUE(theRun.itsOutcome.itsSuccess) << theRun.itsOutcome.itsText;
	EXPECT_EQ(theRun.itsOutcome.itsCode, 0) << theRun.itsOutcome.itsText;

	const std::vector<std::string> theExpected = {
	    "Connect", "Login", "GetSessionInfo", "GetUserPrivileges", "GetAddressSpaces+", "GetCurrentAddressSpace+",
	    "GetCustomFields", "GetCustomFields", "GetCloudServices+", "GetCloudAccountSubscriptions+", "GetCloudNetworks+",
	    "HasAccess+", "HasAccess+", "HasAccess+", "HasAccess+", "HasAccess+", "HasAccess+", "GetDNSData",
	    "GetCustomFields", "GetCustomFields", "GetIPAMRanges", "GetADSitesAndSubnets", "GetIPAMZoneNames",
	    "GetZoneReplicationGroups+", "GetFiltersAndFolders", "GetSystemSettings", "GetUpdateStatus-", "GetDHCPData",
	    "GetDHCPFailoverRelationships+", "qv_GetAppliances+", "GetCustomFields", "GetCustomFields", "GetSNMPProfiles-",
	    "GetUserConfiguration", "GetRepositoryUpdateInfo"};
	EXPECT_EQ(journalNames(itsStandin->journal()), theExpected) << itsStandin->journal();
	EXPECT_EQ(theRun.itsTexts,
	          (std::vector<std::string>{"Connecting to server ...", "Authenticating User...", "Loading data ...",
	                                    "Reading preferences ...", "Checking versions of components ...",
	                                    "Cleaning up..."}));

	// One change of everything, and the end of the reload.
	ASSERT_TRUE(xwtest::idleUntil([&] { return theListener->itsReceived.size() >= 2; }));
	xwtest::idleUntil([] { return false; }, 100);
	size_t theChanges = 0, theEverything = 0, theReloads = 0;
	for (const auto& theNotification : theListener->itsReceived)
	{
		theChanges += theNotification.itsID == xwConfiguration::kChangeNotification;
		theEverything += theNotification.itsID == xwConfiguration::kChangeNotification &&
		                 theNotification.itsData == reinterpret_cast<void*>(xwConfiguration::change_everything);
		theReloads += theNotification.itsID == 11;
	}
	EXPECT_EQ(theChanges, 1u);
	EXPECT_EQ(theEverything, 1u);
	EXPECT_EQ(theReloads, 1u);

	// The user and the cache hold the data set.
	EXPECT_EQ(gUser.getCurrentUserName(), "alice");
	EXPECT_EQ(gUser.getSessionInfo().userId, 7u);
	EXPECT_TRUE(gUser.canAdminAll());
	EXPECT_EQ(xwtest::app()->getPrefs().getStringDef("Columns", ""), "name");
	EXPECT_EQ(xwtest::app()->getRepositoryUpdateList(), (std::list<std::string>{"dhcp-agent", "dns-agent"}));
	EXPECT_EQ(gConfig.itsAddressSpaces.size(), 2u);
	EXPECT_EQ(gConfig.itsCurrentAddressSpace.itsReference, "{#25-#1}");
	EXPECT_EQ(gConfig.countServers(), 2u);
	EXPECT_NE(gConfig.getZoneByID(100), nullptr);
	EXPECT_EQ(gConfig.itsDHCPServers.size(), itsBase["dhcpServers"].size());
	EXPECT_EQ(gConfig.itsScopes.size(), 2u);
	// The scope range that no scope uses is gone; the plain range stays.
	xwIPAMRange theRange(0);
	EXPECT_TRUE(gConfig.getRangeByID(50, theRange));
	EXPECT_FALSE(gConfig.getRangeByID(51, theRange));
	EXPECT_EQ(gConfig.itsIPAMZoneNames.size(), itsBase["ipam"]["zoneNames"].size());
	EXPECT_EQ(gConfig.itsUmbrellaVersion, "9.1.0");
	EXPECT_FALSE(gConfig.itsSubnetDiscoveryEnabled);
	EXPECT_TRUE(gConfig.itsAppliancesEnabled);
	EXPECT_EQ(gConfig.itsAppliances.size(), 1u);
	// Replication groups: the member of an uncached zone is left out, the group without members is
	// skipped and the one after it is kept.
	ASSERT_EQ(gConfig.itsZoneReplicationGroups.size(), 2u);
	EXPECT_EQ(gConfig.itsZoneReplicationGroups[0].itsName, "Pair");
	ASSERT_EQ(gConfig.itsZoneReplicationGroups[0].itsMembers.size(), 1u);
	EXPECT_EQ(gConfig.itsZoneReplicationGroups[0].itsMembers[0].itsZoneID, 100u);
	EXPECT_FALSE(gConfig.itsZoneReplicationGroups[0].itsMembers[0].isInSync);
	EXPECT_EQ(gConfig.itsZoneReplicationGroups[1].itsName, "Later");
	// Failover: the scope that is cached, by its address.
	std::vector<qdFailoverRelationship> theRelationships;
	ASSERT_TRUE(gConfig.getFailoverRelationships(10, theRelationships));
	ASSERT_EQ(theRelationships.size(), 1u);
	EXPECT_EQ(theRelationships[0].failoverMode, 1u);
	EXPECT_EQ(theRelationships[0].failoverServerType, 0u);
	EXPECT_EQ(theRelationships[0].secondaryServerID, 11u);
	EXPECT_EQ(theRelationships[0].scopeAddresses, std::vector<qvIPv6>{qvIPv6("10.10.0.0")});
	std::string theName;
	EXPECT_TRUE(gConfig.getScopeFailoverRelationshipName(1, theName));
	EXPECT_EQ(theName, "dhcp-pair");
	// Clouds: two services although the reply counts one; rights as answered, false when not.
	EXPECT_EQ(gConfig.itsCloudServices.size(), 2u);
	EXPECT_TRUE(hasCloudRights(1, true, false, true));
	EXPECT_TRUE(hasCloudRights(2, false, true, false));
	ASSERT_EQ(gConfig.itsCloudNetworks.size(), 1u);
	EXPECT_TRUE(gConfig.itsCloudNetworks[0].canEditProperties());
	EXPECT_TRUE(gConfig.itsCloudNetworks[0].canViewHistory());
	EXPECT_FALSE(gConfig.itsCloudNetworks[0].canDelete());
	EXPECT_EQ(gConfig.itsCloudNetworks[0].itsAddressBlocks, "10.0.0.0/16,10.1.0.0/16");
	EXPECT_EQ(gConfig.itsCloudAccountSubscriptions.size(), 1u);

	// The log-off empties the cache.
	theListener->itsReceived.clear();
	const outcome theOff = runThread(new xwDisconnectThread(false), 11);
	EXPECT_EQ(gConfig.countServers(), 0u);
	EXPECT_FALSE(gUser.isLoggedIn());
	theListener->attemptClose(false);
}

TEST_F(ReloadTest, LoginsThatLoadData)
{
	struct loginCase
	{
		const char* itsUser;
		const char* itsPassword;
		bool itsInitialState;
		un16 itsCode;
	};
	const loginCase theCases[] = {{"carol", "carol-pw-8", false, 0},
	                              {"dave", "dave-pw-9", false, 16393},
	                              {"dave", "dave-pw-9", true, 0}};
	for (const loginCase& theCase : theCases)
	{
		SCOPED_TRACE(std::string(theCase.itsUser) + (theCase.itsInitialState ? " initial state" : ""));
		Json::Value theChange;
		theChange["server"] = itsBase["server"];
		theChange["server"]["initialState"] = theCase.itsInitialState;
		writeFixture(theChange);
		const loginRun theRun = fullLogin(theCase.itsUser, theCase.itsPassword);
		EXPECT_EQ(theRun.itsOutcome.itsCode, theCase.itsCode) << theRun.itsOutcome.itsText;
		EXPECT_EQ(theRun.itsOutcome.itsSuccess, theCase.itsCode == 0);
		EXPECT_EQ(gUser.isLoggedIn(), theCase.itsCode == 0);
		if (theCase.itsCode == 16393)
		{
			EXPECT_EQ(theRun.itsOutcome.itsText, "You do not have permission to log in through this client.");
		}
		logOff();
	}
	// Without DNS admin no replication groups are asked for.
	ASSERT_TRUE(fullLogin("erin", "erin-pw-10").itsOutcome.itsSuccess);
	EXPECT_TRUE(qvclienttest::journalLines(*itsStandin, "XMLCommand command=\"GetZoneReplicationGroups\"").empty());
	logOff();
	// Components all hidden: the update list stays as it was.
	xwtest::app()->setRepositoryUpdateList({"earlier"});
	ASSERT_TRUE(fullLogin("frank", "frank-pw-11").itsOutcome.itsSuccess);
	EXPECT_EQ(xwtest::app()->getRepositoryUpdateList(), std::list<std::string>{"earlier"});
}

TEST_F(ReloadTest, ReloadCases)
{
	ASSERT_TRUE(fullLogin("alice", "alice-pw-7").itsOutcome.itsSuccess);
	struct reloadCase
	{
		const char* itsWhat;
		Json::Value itsChange;
		un16 itsCode;
		std::function<void(const std::vector<std::string>&)> itsCheck;
	};
	Json::Value theDropped;
	theDropped["dnsServers"].append(itsBase["dnsServers"][0]);
	Json::Value theOtherForm = answer(
	    "HasAccess", "<HasAccessResponse><hasAccessEntries><hasAccessEntry><ref>{CloudService-#2}</ref><hasAccess>1"
	                 "</hasAccess></hasAccessEntry><hasAccessEntry><ref>{#35-#9}</ref><hasAccess>1</hasAccess>"
	                 "</hasAccessEntry></hasAccessEntries></HasAccessResponse>");
	const reloadCase theCases[] = {
	    {"no address spaces", answer("GetAddressSpaces", "<GetAddressSpacesResponse/>"), 2049,
	     [](const std::vector<std::string>& inSent) {
		     EXPECT_TRUE(gConfig.itsAddressSpaces.empty());
		     EXPECT_EQ(gConfig.itsUmbrellaVersion, "before");
		     EXPECT_EQ(inSent, std::vector<std::string>{"GetAddressSpaces+"});
	     }},
	    {"an unknown current address space",
	     answer("GetCurrentAddressSpace",
	            "<GetCurrentAddressSpaceResponse><addressSpaceRef>{#25-#9}</addressSpaceRef></GetCurrentAddressSpaceResponse>"),
	     0, [](const std::vector<std::string>&) { EXPECT_EQ(gConfig.itsCurrentAddressSpace.itsReference, "{#25-#1}"); }},
	    {"a failed update status", fault("command", "GetUpdateStatus", 4711), 0,
	     [](const std::vector<std::string>&) { EXPECT_EQ(gConfig.itsUmbrellaVersion, "Unknown"); }},
	    {"an update status refused as cancelled", fault("command", "GetUpdateStatus", 257), 0,
	     [](const std::vector<std::string>& inSent) {
		     EXPECT_EQ(gConfig.itsUmbrellaVersion, "Unknown");
		     EXPECT_EQ(countName(inSent, "GetSNMPProfiles-"), 1u);
	     }},
	    {"failover relationships failing", fault("command", "GetDHCPFailoverRelationships", 4711), 4711,
	     [](const std::vector<std::string>& inSent) {
		     // None of the relationships loaded before is left.
		     std::vector<qdFailoverRelationship> theRelationships;
		     EXPECT_FALSE(gConfig.getFailoverRelationships(10, theRelationships));
		     std::string theName;
		     EXPECT_FALSE(gConfig.getScopeFailoverRelationshipName(1, theName));
		     EXPECT_EQ(countName(inSent, "qv_GetAppliances+"), 0u);
	     }},
	    {"DHCP data refused", fault("type", "GetDHCPData", 1028), 0,
	     [](const std::vector<std::string>& inSent) {
		     EXPECT_TRUE(gConfig.itsDHCPServers.empty());
		     EXPECT_TRUE(gConfig.itsScopes.empty());
		     EXPECT_EQ(countName(inSent, "GetSNMPProfiles-"), 1u);
		     const auto& theShown = xwtest::dialogManager().itsShown;
		     EXPECT_NE(std::find(theShown.begin(), theShown.end(), "Error: Refused by the test."), theShown.end());
	     }},
	    {"DHCP data cancelled", fault("type", "GetDHCPData", 257), 257,
	     [](const std::vector<std::string>& inSent) {
		     EXPECT_EQ(countName(inSent, "GetDHCPFailoverRelationships+"), 0u);
	     }},
	    {"appliances refused", fault("command", "qv_GetAppliances", 1028), 0,
	     [](const std::vector<std::string>&) {
		     EXPECT_FALSE(gConfig.itsAppliancesEnabled);
		     EXPECT_EQ(gConfig.itsAppliances.size(), 1u);
	     }},
	    {"appliances failing", fault("command", "qv_GetAppliances", 4711), 4711,
	     [](const std::vector<std::string>& inSent) {
		     EXPECT_TRUE(gConfig.itsAppliances.empty());
		     EXPECT_EQ(countName(inSent, "GetSNMPProfiles-"), 0u);
	     }},
	    {"SNMP profiles failing", fault("command", "GetSNMPProfiles", 4711), 0,
	     [](const std::vector<std::string>&) { EXPECT_TRUE(gConfig.itsSubnetDiscoveryEnabled); }},
	    {"access in another text form", theOtherForm, 0,
	     [](const std::vector<std::string>&) { EXPECT_TRUE(hasCloudRights(2, true, true, true)); }},
	    {"a server dropped by the data set", theDropped, 0,
	     [](const std::vector<std::string>&) {
		     // The reload marks it missing; the manager window, told of the reload, lets it go.
		     EXPECT_TRUE(gConfig.itsMissingServerIDs.empty());
		     EXPECT_EQ(gConfig.findServerByID(2), nullptr);
	     }},
	    {"no cloud services",
	     answer("GetCloudServices", "<GetCloudServicesResponse><cloudServices/></GetCloudServicesResponse>"), 0,
	     [](const std::vector<std::string>& inSent) {
		     EXPECT_TRUE(gConfig.itsCloudServices.empty());
		     EXPECT_EQ(gConfig.itsCloudAccountSubscriptions.size(), 1u);
		     EXPECT_EQ(countName(inSent, "GetCloudAccountSubscriptions+"), 1u);
		     EXPECT_EQ(countName(inSent, "GetCloudNetworks+"), 0u);
		     EXPECT_EQ(countName(inSent, "HasAccess+"), 0u);
	     }},
	    {"no service list", answer("GetCloudServices", "<GetCloudServicesResponse/>"), 0,
	     [](const std::vector<std::string>& inSent) {
		     EXPECT_TRUE(gConfig.itsCloudServices.empty());
		     EXPECT_TRUE(gConfig.itsCloudAccountSubscriptions.empty());
		     EXPECT_EQ(countName(inSent, "GetCloudAccountSubscriptions+"), 0u);
	     }},
	    {"no count of services",
	     answer("GetCloudServices", "<GetCloudServicesResponse><cloudServices><cloudService><ref>{#35-#1}</ref>"
	                                "</cloudService><cloudService><ref>{#35-#2}</ref></cloudService>"
	                                "<cloudService><ref>{#35-#3}</ref></cloudService></cloudServices>"
	                                "</GetCloudServicesResponse>"),
	     0,
	     [](const std::vector<std::string>&) {
		     EXPECT_EQ(gConfig.itsCloudServices.size(), 3u);
		     EXPECT_TRUE(hasCloudRights(1, true, false, true));
		     EXPECT_TRUE(hasCloudRights(3, false, false, false));
	     }},
	};
	for (const reloadCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsWhat);
		writeFixture(theCase.itsChange);
		gConfig.itsUmbrellaVersion = "before";
		xwtest::dialogManager().itsShown.clear();
		const size_t theBefore = journalSize(*itsStandin);
		const outcome theOutcome = reload();
		EXPECT_EQ(theOutcome.itsCode, theCase.itsCode) << theOutcome.itsText;
		EXPECT_EQ(theOutcome.itsSuccess, theCase.itsCode == 0);
		if (theCase.itsCode == 2049)
		{
			EXPECT_EQ(theOutcome.itsText, "No address spaces found.");
		}
		theCase.itsCheck(journalNames(itsStandin->journal(), theBefore));
		// Back to the base data set for the next case.
		writeFixture(Json::Value(Json::objectValue));
		ASSERT_EQ(reload().itsCode, 0);
	}
}

TEST_F(ReloadTest, TheSixRightsInTheirOrder)
{
	ASSERT_TRUE(fullLogin("alice", "alice-pw-7").itsOutcome.itsSuccess);
	std::vector<std::string> theAsked;
	{
		qvtest::LogCapture theLog(7);
		ASSERT_EQ(reload().itsCode, 0);
		for (const std::string& theLine : theLog.lines())
		{
			const size_t theStart = theLine.find("<HasAccess><session>");
			if (theStart == std::string::npos)
				continue;
			const size_t theName = theLine.find("<accessName>", theStart) + 12;
			theAsked.push_back(theLine.substr(theName, theLine.find('<', theName) - theName));
		}
	}
	EXPECT_EQ(theAsked, (std::vector<std::string>{"Edit cloud properties", "View cloud history", "Create cloud network",
	                                              "Edit cloud network properties", "View cloud network history",
	                                              "Delete cloud network"}));
}

TEST_F(ReloadTest, AMasterZoneGetsItsIDOnARequestThread)
{
	ASSERT_TRUE(fullLogin("alice", "alice-pw-7").itsOutcome.itsSuccess);
	xwZone* const theZone = gConfig.getZoneByID(100);
	ASSERT_NE(theZone, nullptr);
	ASSERT_EQ(theZone->getType(), zt_master);
	for (const bool theFails : {false, true})
	{
		SCOPED_TRACE(theFails ? "the zone names refused" : "the zone names read");
		if (theFails)
			writeFixture(fault("type", "GetIPAMZoneNames", 4711));
		const un32 theNewID = theFails ? 160 : 150;
		xwtest::Receiver* const theListener = xwtest::makeWindow(xwtest::app());
		const size_t theBefore = journalSize(*itsStandin);
		const outcome theOutcome = runThread(new FunctionRequestThread(
		    [theZone, theNewID](FunctionRequestThread&) { gConfig.updateZoneID(theZone, theNewID); }));
		EXPECT_EQ(theOutcome.itsCode, theFails ? 4711 : 0) << theOutcome.itsText;
		EXPECT_EQ(theZone->getZoneID(), theNewID);
		EXPECT_EQ(gConfig.getZoneByID(theNewID), theZone);
		EXPECT_EQ(countName(journalNames(itsStandin->journal(), theBefore), "GetIPAMZoneNames"), 1u);
		xwtest::idleUntil([] { return false; }, 100);
		size_t theZoneChanges = 0;
		for (const auto& theNotification : theListener->itsReceived)
			theZoneChanges += theNotification.itsID == xwConfiguration::kChangeNotification &&
			                  theNotification.itsData == reinterpret_cast<void*>(xwConfiguration::change_zones);
		EXPECT_EQ(theZoneChanges, theFails ? 0u : 1u);
		theListener->attemptClose(false);
	}
}

TEST_F(ReloadTest, ASlowDHCPReplyDoesNotHoldTheCache)
{
	ASSERT_TRUE(fullLogin("alice", "alice-pw-7").itsOutcome.itsSuccess);
	Json::Value theChange;
	theChange["faults"][0]["type"] = "GetDHCPData";
	theChange["faults"][0]["delay"] = 3000;
	writeFixture(theChange);
	const size_t theBefore = journalSize(*itsStandin);
	ThreadOwner* const theOwner = launch(
	    new FunctionRequestThread([](FunctionRequestThread&) { gConfig.reloadFromWexhold(); }));
	// Past the step before the DHCP data: the reply is on its way.
	ASSERT_TRUE(xwtest::idleUntil(
	    [&] { return countName(journalNames(itsStandin->journal(), theBefore), "GetUpdateStatus-") == 1; }, 20000));
	qvThread::sleep(300);
	const auto theStart = std::chrono::steady_clock::now();
	{
		qvStMutex theLock(gConfig.itsMutex);
	}
	EXPECT_LT(std::chrono::steady_clock::now() - theStart, std::chrono::milliseconds(1000));
	EXPECT_TRUE(theOwner->itsOutcomes.empty()) << "the reload ended before the reader looked";
	const outcome theOutcome = waitForEnd(theOwner);
	EXPECT_EQ(theOutcome.itsCode, 0) << theOutcome.itsText;
	EXPECT_EQ(gConfig.itsScopes.size(), 2u);
}

TEST_F(ReloadTest, NoSecretReachesTheLog)
{
	qvTempDirectory theDirectory;
	const std::string theLogFile = theDirectory / "client.log";
	const int theLevel = qvInfoLog::itsCurrentLogLevel;
	qvInfoLog::open("qvcmd", qvInfoLog::file, theLogFile);
	qvInfoLog::itsCurrentLogLevel = 7;
	const loginRun theRun = fullLogin("alice", "alice-pw-7");
	const outcome theReload = reload();
	qvInfoLog::itsCurrentLogLevel = theLevel;
	qvInfoLog::open("", qvInfoLog::console);
	ASSERT_TRUE(theRun.itsOutcome.itsSuccess) << theRun.itsOutcome.itsText;
	EXPECT_EQ(theReload.itsCode, 0);
	// The secrets were received and are in memory.
	ASSERT_EQ(gConfig.itsCloudServices.size(), 2u);
	EXPECT_EQ(gConfig.itsCloudServices[0].getDetailField("secretAccessKey"), "aws-secret-key-2");
	const std::string theLog = qvTempDirectory::read(theLogFile);
	EXPECT_NE(theLog.find("GetDHCPFailoverRelationshipsResponse"), std::string::npos) << "the answers were not logged";
	for (const char* theSecret : {"alice-pw-7", "failover-shared-secret-3", "AKIA-SECRET-ACCESS-1", "aws-secret-key-2"})
		EXPECT_EQ(theLog.find(theSecret), std::string::npos) << theSecret;
}

TEST_F(ReloadTest, TheReloadFlagReloadsAfterTheQueue)
{
	ASSERT_TRUE(fullLogin("alice", "alice-pw-7").itsOutcome.itsSuccess);
	const size_t theBefore = journalSize(*itsStandin);
	qvProperties theConfiguration;
	const outcome theOutcome =
	    runThread(new xwCommandThread(new vuzNReqGetUserConfiguration(7, theConfiguration), true, true));
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	const std::vector<std::string> theSent = journalNames(itsStandin->journal(), theBefore);
	ASSERT_GE(theSent.size(), 5u);
	EXPECT_EQ(std::vector<std::string>(theSent.begin(), theSent.begin() + 4),
	          (std::vector<std::string>{"GetUserConfiguration", "GetSessionInfo", "GetUserPrivileges",
	                                    "GetAddressSpaces+"}));
	EXPECT_EQ(theSent.back(), "GetSNMPProfiles-");
	EXPECT_EQ(theConfiguration.getStringDef("Columns", ""), "name");
}

TEST_F(ReloadTest, TheMainThreadReadsTheCacheWhileAWorkerReloads)
{
	ASSERT_TRUE(fullLogin("alice", "alice-pw-7").itsOutcome.itsSuccess);
	// The answers before the cloud lists and the ranges are replaced come late, so that the main
	// thread is reading by then.
	Json::Value theChange;
	theChange["faults"][0]["command"] = "GetCloudNetworks";
	theChange["faults"][0]["delay"] = 200;
	theChange["faults"][1]["type"] = "GetIPAMRanges";
	theChange["faults"][1]["delay"] = 200;
	writeFixture(theChange);
	const qvIPv6 theAddress("192.0.2.150");
	// The main thread does nothing but read while the reload runs (no idle step, no other lock
	// taken in between), so that a lookup that reads a list without the cache's mutex meets the
	// reload's replacement of that list unordered. Every read sees a list before the replacement
	// or after it, never one half-replaced.
	// The number of reads that found something other than the data set holds.
	const auto theRead = [&]() -> size_t {
		size_t theWrong = 0;
		xwCloudAccountSubscription theSubscription;
		if (gConfig.getCloudAccountSubscription(1, theSubscription))
			theWrong += theSubscription.itsName != "Demo account";
		xwIPAMRange theRange(0);
		if (gConfig.getRangeByTitle("192.0.2.100-192.0.2.199", theRange))
			theWrong += theRange.rangeId != 50u;
		const un32 theContaining = gConfig.getRangeContaining(theAddress, theAddress);
		theWrong += theContaining != 50u && theContaining != 0xFFFFFFFFu;
		// The zone window's check of the list that the reload rebuilds.
		gConfig.canIPAMAutoAssign();
		return theWrong;
	};
	size_t theReads = 0;
	for (int theRound = 0; theRound < 3; ++theRound)
	{
		SCOPED_TRACE(theRound);
		gConfig.clearMissingDNSServerAndZones();
		// The thread is deleted by an idle step after it has ended, and there is none before the
		// loop has seen it end.
		FunctionRequestThread* const theReload =
		    new FunctionRequestThread([](FunctionRequestThread&) { gConfig.reloadFromWexhold(); });
		ThreadOwner* const theOwner = launch(theReload);
		ASSERT_NE(theOwner, nullptr);
		const auto theLimit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
		size_t theRoundReads = 0;
		size_t theWrong = 0;
		for (; theRoundReads < 50000000 && !theReload->getDoneEvent()->isRaised(); ++theRoundReads)
		{
			theWrong += theRead();
			if (std::chrono::steady_clock::now() > theLimit)
				break;
		}
		const outcome theOutcome = waitForEnd(theOwner);
		EXPECT_EQ(theOutcome.itsCode, 0) << theOutcome.itsText;
		EXPECT_EQ(theWrong, 0u) << "of " << theRoundReads << " reads";
		theReads += theRoundReads;
	}
	EXPECT_GT(theReads, 0u);
	xwCloudAccountSubscription theSubscription;
	ASSERT_TRUE(gConfig.getCloudAccountSubscription(1, theSubscription));
	EXPECT_EQ(theSubscription.itsName, "Demo account");
}

TEST_F(ReloadTest, AZoneAndItsScopesStayApartAcrossReloads)
{
	// example.com. with two zone scopes of it on the same server and view: one named like the
	// zone, one not; each with flags of its own.
	Json::Value theChange;
	theChange["dnsServers"] = itsBase["dnsServers"];
	Json::Value& theZones = theChange["dnsServers"][0]["zones"];
	Json::Value theNamedLikeIt;
	theNamedLikeIt["id"] = 103;
	theNamedLikeIt["name"] = "example.com.";
	theNamedLikeIt["zoneScope"] = "example.com";
	theNamedLikeIt["signed"] = true;
	theNamedLikeIt["ksk"] = "KSK of the scope";
	theZones.append(theNamedLikeIt);
	Json::Value theOther;
	theOther["id"] = 104;
	theOther["name"] = "example.com.";
	theOther["zoneScope"] = "Branch";
	theOther["enabled"] = false;
	for (const bool theFlag : {true, true, true, true, false, true})
		theOther["access"].append(theFlag);
	theZones.append(theOther);
	writeFixture(theChange);

	struct instance
	{
		un32 itsID;
		const char* itsScope;
		bool itsEnabled;
		bool itsSigned;
		const char* itsKSK;
		bool itsMayDelete;
	};
	const instance theExpected[] = {{100, "", true, false, "", true},
	                                {103, "example.com", true, true, "KSK of the scope", true},
	                                {104, "Branch", false, false, "", false}};
	std::vector<xwZone*> theFirst;
	un32 theCount = 0;
	ASSERT_TRUE(fullLogin("alice", "alice-pw-7").itsOutcome.itsSuccess);
	for (int theLoad = 0; theLoad < 3; ++theLoad)
	{
		SCOPED_TRACE(theLoad == 0 ? "the login's load" : "reload " + std::to_string(theLoad));
		if (theLoad > 0)
		{
			ASSERT_EQ(reload().itsCode, 0);
		}
		std::vector<xwZone*> theInstances;
		gConfig.findZonesByName("example.com.", &theInstances, 0);
		ASSERT_EQ(theInstances.size(), 3u);
		std::vector<xwZone*> theByID;
		for (const instance& theOne : theExpected)
		{
			SCOPED_TRACE(theOne.itsID);
			std::vector<xwZone*> theWithID;
			ASSERT_TRUE(gConfig.getZonesByID(theOne.itsID, theWithID));
			ASSERT_EQ(theWithID.size(), 1u);
			xwZone* const theZone = theWithID[0];
			EXPECT_EQ(theZone->getZoneScope(), theOne.itsScope);
			EXPECT_EQ(theZone->isEnabled(), theOne.itsEnabled);
			EXPECT_EQ(theZone->isSigned(), theOne.itsSigned);
			EXPECT_EQ(theZone->getKSK(), theOne.itsKSK);
			EXPECT_EQ(theZone->getAccessFlag(5), theOne.itsMayDelete);
			EXPECT_EQ(gConfig.findZone("example.com.", theZone->getServer(), "", theOne.itsScope), theZone);
			theByID.push_back(theZone);
		}
		EXPECT_TRUE(gConfig.hasZoneScopes());
		EXPECT_FALSE(theByID[0]->isZoneScope());
		EXPECT_TRUE(theByID[0]->isRepresentativeZoneWithScopes());
		// A reload updates the instances it has, in place, and adds none.
		if (theLoad == 0)
		{
			theFirst = theByID;
			theCount = gConfig.countZones();
		}
		EXPECT_EQ(theByID, theFirst);
		EXPECT_EQ(gConfig.countZones(), theCount);
	}
}

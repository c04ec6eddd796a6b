/*
 * Checks how the global configuration cache, gConfig, stores and finds custom fields, AD sites and
 * forests, address spaces and appliances. The small builders make cached objects with IDs chosen
 * by the caller; a test puts them into gConfig, directly or through its setters, and reads them
 * back through the getters. Sites are looked up after rebuildADSiteIndex(), which the test calls
 * after each direct change to itsADForests. Appliance updates also change marks on the cached DNS
 * and DHCP servers. Where a lookup or update is expected to assert, a qvAssertionCapture is
 * searched for the text of the failed condition.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/folders/xwFolderCacheFixture.h"
#include "engine/xwConfiguration.h"
#include "support/qvAssertionCapture.h"

using namespace xwtest;

namespace
{
vuzCustomField fieldDefinition(un32 inID, un32 inObjectType, const std::string& inName)
{
	vuzCustomField theField;
	theField.fieldId = inID;
	theField.objectType = inObjectType;
	theField.name = inName;
	return theField;
}

// value1 carries the site's own ID and value2 that of its forest, which need not be the forest the
// site is later listed in. Each site gets one default subnet, hence the subnet count of 1 checked
// further down.
xwADSite adSite(un32 inID, un32 inForestID, const std::string& inName)
{
	vuzADSiteInfo theInfo;
	theInfo.value1 = inID;
	theInfo.value2 = inForestID;
	theInfo.text1 = inName;
	return xwADSite(theInfo, {vuzADSubnetInfo()});
}

xwADForest adForest(un32 inID, const std::string& inName, const std::list<xwADSite>& inSites)
{
	vuzADForestInfo theInfo;
	theInfo.forestId = inID;
	theInfo.text1 = inName;
	return xwADForest(theInfo, inSites);
}

xwAppliance appliance(un32 inID, const std::string& inName, un32 inDNSServerID, un32 inDHCPServerID)
{
	xwAppliance theAppliance(inID, inName, qvIPv6(192, 0, 2, static_cast<un8>(inID)));
	theAppliance.itsDNSServerID = inDNSServerID;
	theAppliance.itsDHCPServerID = inDHCPServerID;
	return theAppliance;
}

xwDHCPServer dhcpServer(un32 inID, const std::string& inName)
{
	return xwDHCPServer(inID, inName, "", qvIPv6(10, 2, 0, static_cast<un8>(inID)), qvIPv6(),
	                    voskDHCPServerType_isc, voskDHCPServerSubType(0), serverState_ok, "", true, true, true, true,
	                    true, true, true, true, true, "");
}

xwIPAMRange ipRange(un32 inID, un8 inThird, const std::vector<vuzCustomFieldValue>& inValues)
{
	ipamRange theRange;
	theRange.rangeId = inID;
	theRange.from = qvIPv6(10, 0, inThird, 0);
	theRange.to = qvIPv6(10, 0, inThird, 255);
	return xwIPAMRange(theRange, inValues, true, true, true, true, true, true, false, false);
}

// The names keep the order of the cache, so one comparison checks both which appliances are held
// and where a merge put them.
std::vector<std::string> applianceNames()
{
	std::vector<xwAppliance> theAppliances;
	gConfig.getAppliances(theAppliances);
	std::vector<std::string> theNames;
	for (const xwAppliance& theAppliance : theAppliances)
		theNames.push_back(theAppliance.itsName);
	return theNames;
}
}

TEST_F(ObjectCacheTest, CustomFieldDefinitionsOfTwoKinds)
{
	gConfig.setCustomFieldDefinition(2, {fieldDefinition(1, 2, "Owner"), fieldDefinition(2, 2, "Site")});
	gConfig.setCustomFieldDefinition(4, {fieldDefinition(3, 4, "Contact")});
	// Setting an empty list must look the same to a reader as never setting the kind at all; the
	// loop below compares kind 6 with kind 7, which is never set.
	gConfig.setCustomFieldDefinition(6, {});
	// The stale entry shows that the getter replaces the output: kind 2 gives two definitions, not
	// three.
	std::vector<vuzCustomField> theDefinitions = {fieldDefinition(9, 9, "stale")};
	EXPECT_TRUE(gConfig.getCustomFieldDefinition(2, theDefinitions));
	ASSERT_EQ(theDefinitions.size(), 2u);
	EXPECT_EQ(theDefinitions[1].name, "Site");
	EXPECT_TRUE(gConfig.getCustomFieldDefinition(4, theDefinitions));
	ASSERT_EQ(theDefinitions.size(), 1u);
	EXPECT_EQ(theDefinitions[0].name, "Contact");
	// The vector still holds "Contact" when the loop starts, so the pass for kind 6 also shows
	// that a failed lookup empties the output.
	for (un32 theKind : {6u, 7u})
	{
		EXPECT_FALSE(gConfig.getCustomFieldDefinition(theKind, theDefinitions)) << theKind;
		EXPECT_TRUE(theDefinitions.empty()) << theKind;
		EXPECT_FALSE(gConfig.hasCustomFieldDefinition(theKind)) << theKind;
	}
	EXPECT_TRUE(gConfig.hasCustomFieldDefinition(2));
	// Replacing one kind leaves the other.
	gConfig.setCustomFieldDefinition(2, {fieldDefinition(5, 2, "Rack")});
	EXPECT_TRUE(gConfig.getCustomFieldDefinition(2, theDefinitions));
	EXPECT_EQ(theDefinitions.size(), 1u);
	EXPECT_TRUE(gConfig.hasCustomFieldDefinition(4));
}

TEST_F(ObjectCacheTest, CustomFieldValuesOfObjects)
{
	xwServer* const theServer = makeFolderTestServer(5, "ns1.example.com.");
	theServer->setCustomFields({{1, "alice"}});
	xwView* const theView = theServer->getOrCreateView("", 50);
	xwZone* const theZone = makeFolderTestZone(theView, "a.com.", 10);
	theZone->setCustomFields({{3, "bob"}, {4, "x"}});
	// Only server 9 gets values. Server 8 is then the known object without values and ID 4 the
	// unknown one; both come back with an empty list, but the unknown ID also asserts.
	gConfig.itsDHCPServers = {dhcpServer(8, "dhcp1"), dhcpServer(9, "dhcp2")};
	gConfig.itsDHCPServers[1].setCustomFields({{6, "carol"}});
	gConfig.setIPAMRanges({ipRange(30, 1, {{7, "lab"}}), ipRange(31, 2, {})});

	// itsExpected lists what the call appends, and itsAssertion is the condition text that must
	// have fired, or null when no assertion may fire.
	struct objectsCase
	{
		un32 itsKind;
		std::vector<un32> itsIDs;
		std::vector<vuzCustomFieldValuesObjectID> itsExpected;
		const char* itsAssertion;
	};
	// An ID that is not found still gets an entry, with no values, so the output matches the IDs
	// asked in number and order: {9, 8, 4} gives entries 9, 8 and 4. Kinds 6 and 7 both read the
	// IP ranges, as range 30 answers "lab" under either. Kinds 8 and 13 append nothing, the first
	// with an assertion and the second without.
	const std::vector<objectsCase> theCases = {
	    {4, {10, 77}, {{10, {{3, "bob"}, {4, "x"}}}, {77, {}}}, "theZone"},
	    {2, {5, kNoObjectID}, {{5, {{1, "alice"}}}, {kNoObjectID, {}}}, "theDNSServer"},
	    {3, {9, 8, 4}, {{9, {{6, "carol"}}}, {8, {}}, {4, {}}}, "theResult"},
	    {6, {30, 31}, {{30, {{7, "lab"}}}, {31, {}}}, nullptr},
	    {7, {30, 32}, {{30, {{7, "lab"}}}, {32, {}}}, "theResult"},
	    {8, {1, 2}, {}, "false"},
	    {13, {1}, {}, nullptr},
	};
	for (const objectsCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsKind);
		qvAssertionCapture theAssertions;
		// Appended after what the output holds.
		std::vector<vuzCustomFieldValuesObjectID> theValues = {{1234, {}}};
		gConfig.getCustomFieldsForObjects(theCase.itsKind, theCase.itsIDs, theValues);
		// The extra one is the entry 1234 placed there beforehand, which also shifts the index
		// below by one. The check is fatal because the loop would otherwise read past the end.
		ASSERT_EQ(theValues.size(), theCase.itsExpected.size() + 1);
		EXPECT_EQ(theValues[0].objectId, 1234u);
		for (size_t i = 0; i < theCase.itsExpected.size(); ++i)
		{
			EXPECT_EQ(theValues[i + 1].objectId, theCase.itsExpected[i].objectId);
			ASSERT_EQ(theValues[i + 1].values.size(), theCase.itsExpected[i].values.size());
			for (size_t j = 0; j < theCase.itsExpected[i].values.size(); ++j)
			{
				EXPECT_EQ(theValues[i + 1].values[j].fieldId, theCase.itsExpected[i].values[j].fieldId);
				EXPECT_EQ(theValues[i + 1].values[j].value, theCase.itsExpected[i].values[j].value);
			}
		}
		if (theCase.itsAssertion)
			EXPECT_TRUE(theAssertions.saw(theCase.itsAssertion));
		else
			EXPECT_EQ(theAssertions.count(), 0u);
	}
}

TEST_F(ObjectCacheTest, ADSiteNamesWithOneAndTwoForests)
{
	// With a single forest cached, the forest suffix is left out even when it is asked for; it
	// appears once a second forest makes site names ambiguous.
	gConfig.itsADForests = {adForest(1, "corp.example", {adSite(11, 1, "Oslo"), adSite(12, 1, "Bergen")})};
	gConfig.rebuildADSiteIndex();
	EXPECT_EQ(gConfig.getADSiteName(11, true), "Oslo");
	EXPECT_EQ(gConfig.getADSiteName(11, false), "Oslo");
	EXPECT_EQ(gConfig.getADSiteName(99, true), "");

	// Site 22 is listed in forest 2 but carries forest ID 7, which is not cached, and site 12
	// repeats an ID already used in forest 1.
	gConfig.itsADForests.push_back(
	    adForest(2, "lab.example", {adSite(21, 2, "Lab"), adSite(22, 7, "Stray"), adSite(12, 2, "Bergen2")}));
	gConfig.rebuildADSiteIndex();
	struct nameCase
	{
		un32 itsSite;
		bool itsWithForest;
		const char* itsExpected;
	};
	for (const nameCase& theCase : std::vector<nameCase>{{11, true, "Oslo [corp.example]"},
	                                                     {11, false, "Oslo"},
	                                                     {21, true, "Lab [lab.example]"},
	                                                     // The later site of an ID wins.
	                                                     {12, true, "Bergen2 [lab.example]"},
	                                                     // A site whose forest is not cached has no suffix.
	                                                     {22, true, "Stray"}})
		EXPECT_EQ(gConfig.getADSiteName(theCase.itsSite, theCase.itsWithForest), theCase.itsExpected)
		    << theCase.itsSite;

	// Unlike the lookup by ID, the list keeps both sites numbered 12: two from the first forest
	// and three from the second, in forest order, each with the name of its own forest.
	std::vector<xwNameIDEntry> theSites;
	EXPECT_TRUE(gConfig.getADSites(theSites, true));
	ASSERT_EQ(theSites.size(), 5u);
	EXPECT_EQ(theSites[0].itsName, "Oslo [corp.example]");
	EXPECT_EQ(theSites[1].itsID, 12u);
	EXPECT_EQ(theSites[1].itsName, "Bergen [corp.example]");
	EXPECT_EQ(theSites[4].itsName, "Bergen2 [lab.example]");

	xwADSite theSite;
	ASSERT_TRUE(gConfig.getADSite(21, theSite));
	EXPECT_EQ(theSite.getName(), "Lab");
	EXPECT_EQ(theSite.itsSubnets.size(), 1u);
	EXPECT_FALSE(gConfig.getADSite(99, theSite));
	xwADForest theForest;
	ASSERT_TRUE(gConfig.getADForestBySiteID(21, theForest));
	EXPECT_EQ(theForest.getName(), "lab.example");
	EXPECT_EQ(theForest.itsSites.size(), 3u);
	// The forest is found through the forest ID the site carries, 7 here, and not through the list
	// the site stands in.
	EXPECT_FALSE(gConfig.getADForestBySiteID(22, theForest));
	EXPECT_FALSE(gConfig.getADForestBySiteID(kNoObjectID, theForest));
	std::string theName;
	EXPECT_TRUE(gConfig.getADForestName(1, theName));
	EXPECT_EQ(theName, "corp.example");
	EXPECT_FALSE(gConfig.getADForestName(7, theName));

	gConfig.itsADForests.clear();
	gConfig.rebuildADSiteIndex();
	EXPECT_FALSE(gConfig.getADSites(theSites, true));
	EXPECT_TRUE(theSites.empty());
}

TEST_F(ObjectCacheTest, AddressSpaces)
{
	// The number after the second # is the ID: 1 finds "{#25-#1}", while 25, the leading number of
	// both references, finds nothing.
	gConfig.itsAddressSpaces = {{"{#25-#3}", "Lab", ""}, {"{#25-#1}", "Default", "the default"}};
	gConfig.itsCurrentAddressSpace = gConfig.itsAddressSpaces[0];
	xwAddressSpace theSpace;
	ASSERT_TRUE(gConfig.getAddressSpace(1, theSpace));
	EXPECT_EQ(theSpace.itsName, "Default");
	EXPECT_FALSE(gConfig.getAddressSpace(2, theSpace));
	EXPECT_FALSE(gConfig.getAddressSpace(25, theSpace));
	std::vector<xwAddressSpace> theSpaces;
	EXPECT_EQ(gConfig.getAddressSpaces(theSpaces), 2u);
	gConfig.getCurrentAddressSpace(theSpace);
	EXPECT_EQ(theSpace.itsName, "Lab");
}

TEST_F(ObjectCacheTest, AppliancesMergeAndMarkTheirServers)
{
	// No appliance below names DNS server 7, so it has to stay unmarked while 5 and 6 gain their
	// marks.
	xwServer* const theOnAppliance = makeFolderTestServer(5, "ns1.example.com.");
	xwServer* const theLater = makeFolderTestServer(6, "ns2.example.com.");
	xwServer* const theOther = makeFolderTestServer(7, "ns3.example.com.");
	gConfig.itsDHCPServers = {dhcpServer(8, "dhcp1"), dhcpServer(9, "dhcp2"), dhcpServer(10, "dhcp3")};
	// Reads the marks anew at each call, in the order of servers 8, 9 and 10.
	const auto dhcpMarks = [] {
		std::vector<bool> theMarks;
		for (const xwDHCPServer& theServer : gConfig.itsDHCPServers)
			theMarks.push_back(theServer.isOnAppliance());
		return theMarks;
	};

	// An empty cache takes the list as it is, even without the replace-all flag.
	gConfig.updateAppliances({appliance(1, "a1", 5, 8), appliance(2, "a2", kNoObjectID, 9)}, false);
	EXPECT_EQ(applianceNames(), (std::vector<std::string>{"a1", "a2"}));
	EXPECT_TRUE(theOnAppliance->isOnAppliance());
	EXPECT_FALSE(theLater->isOnAppliance());
	EXPECT_EQ(dhcpMarks(), (std::vector<bool>{true, true, false}));

	// Merged: a2 updated in place (now on DNS server 6 and DHCP server 10), a3 appended, a1 kept.
	gConfig.updateAppliances({appliance(3, "a3", kNoObjectID, kNoObjectID), appliance(2, "a2 new", 6, 10)}, false);
	EXPECT_EQ(applianceNames(), (std::vector<std::string>{"a1", "a2 new", "a3"}));
	xwAppliance theAppliance;
	ASSERT_TRUE(gConfig.getApplianceByID(2, theAppliance));
	EXPECT_EQ(theAppliance.itsDNSServerID, 6u);
	EXPECT_TRUE(theLater->isOnAppliance());
	EXPECT_FALSE(theOther->isOnAppliance());
	// a2 moved from DHCP server 9 to 10, so 9 loses its mark and 10 gains one; 8 keeps its mark
	// because a1 is still cached.
	EXPECT_EQ(dhcpMarks(), (std::vector<bool>{true, false, true}));

	// Replaced: the DNS servers keep their mark, the DHCP servers no appliance names lose it.
	gConfig.updateAppliances({appliance(4, "a4", kNoObjectID, 9)}, true);
	EXPECT_EQ(applianceNames(), (std::vector<std::string>{"a4"}));
	EXPECT_TRUE(theOnAppliance->isOnAppliance());
	EXPECT_TRUE(theLater->isOnAppliance());
	EXPECT_EQ(dhcpMarks(), (std::vector<bool>{false, true, false}));
	EXPECT_FALSE(gConfig.getApplianceByID(2, theAppliance));

	qvAssertionCapture theAssertions;
	// The undefined ID trips the assertion, but the appliance is cached all the same, which the
	// last check of this test relies on.
	gConfig.updateAppliances({appliance(kNoObjectID, "broken", kNoObjectID, kNoObjectID)}, false);
	EXPECT_TRUE(theAssertions.saw("inAppliances[i].getID() != qvConst_undefined"));
	theAssertions.reset();
	// One bad ID does not stop the rest: the undefined one trips the first assertion, 99 is not
	// cached and trips "foundIt", and 4 is still removed, leaving only "broken".
	gConfig.removeAppliances({kNoObjectID, 99, 4});
	EXPECT_TRUE(theAssertions.saw("inApplianceIDs[i] != qvConst_undefined"));
	EXPECT_TRUE(theAssertions.saw("foundIt"));
	EXPECT_EQ(applianceNames(), (std::vector<std::string>{"broken"}));
}

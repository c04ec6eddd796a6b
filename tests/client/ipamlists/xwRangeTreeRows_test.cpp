// The cells and flags of the range and scope rows over a cache filled in code.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ManagerLists/xwManagerAddressRangeList.h"
#include "engine/ManagerLists/xwManagerScopeList.h"
#include "../support/xwTestApplication.h"
#include "xwFakeCache.h"
#include "xwListWindow.h"

using namespace ipamliststest;

namespace
{
// Fills a fake cache with ranges, servers, scopes and settings, lets the range or scope list
// rebuild its tree with doUpdate, and compares the cells, grey flags, icons and columns that
// result. Data flows one way, from the cache through doUpdate into the tree rows, so a test
// finishes its changes to the cache before the doUpdate whose rows it checks. Rows are looked up
// by range ID and single cells by column name, since settings and custom fields decide which
// columns exist and where they stand.
class RangeRowsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		xwtest::app();
		itsCache.rangeFields();
		itsSkin = std::make_unique<CountingManagerSkin>();
	}
	xwManagerAddressRangeList& ranges() { return *itsSkin->window()->getAddressRangeList(); }
	xwManagerScopeList& scopes() { return *itsSkin->window()->getScopeList(); }
	// The cell of the column named so in the range's row; "<no column>" or "<no row>" else.
	std::string cell(xwManagerAddressRangeList& inList, un32 inID, const std::string& inColumn)
	{
		xwTree::node* const theRow = rowOf(inList, inID);
		if (!theRow)
			return "<no row>";
		// The column is looked up on every call because an update can add or drop columns.
		// 0xFFFFFFFF means the name is absent and must not reach getCol; the marker text keeps a
		// missing column apart from an empty cell.
		const unsigned theColumn = inList.getTree()->getColByName(inColumn);
		return theColumn == 0xFFFFFFFF ? "<no column>" : theRow->getCol(theColumn);
	}
	void withADSites()
	{
		itsCache.setting("adSitesAndSubnetsAvailable", "1");
		itsCache.setting("adSitesAndSubnetsEnabled", "1");
		gConfig.itsCurrentAddressSpace.itsReference = "{#25-#1}";
	}

	FakeCache itsCache;
	// Declared after the cache and so destroyed before it: the skin goes while the cache still
	// exists.
	std::unique_ptr<CountingManagerSkin> itsSkin;
};
}

TEST_F(RangeRowsTest, TheCellsOfARangeAfterItsTitleAndItsGreyedFlag)
{
	xwIPAMRange theMeasured = makeRange(1, "10.0.0.0", "10.0.0.255");
	theMeasured.utilization1 = 120;
	theMeasured.utilization2 = 37;
	// Stored in reverse order on purpose: the cells follow the field definitions, so field 1
	// (Office) still comes before field 2.
	theMeasured.itsCustomFields = {{2, "First floor\nEast"}, {1, "Office"}};
	xwIPAMRange theUnknown = makeRange(2, "10.1.0.0", "10.1.0.255");
	theUnknown.utilization1 = 120;
	theUnknown.itsFlag7 = true;
	// Range 3 is locked too, yet shows No and stays ungreyed, so the Yes and the grey of this row
	// come from itsFlag7 and not from the lock.
	theUnknown.locked = true;
	xwIPAMRange theContainer = makeRange(3, "172.16.0.0", "172.31.255.255", 2);
	theContainer.locked = true;
	xwIPAMRange theFreeUnknown = makeRange(4, "10.2.0.0", "10.2.0.255", 1);
	theFreeUnknown.utilization2 = 5;
	itsCache.ranges({theMeasured, theUnknown, theContainer, theFreeUnknown});
	itsCache.setting("monitorDHCPScopes", "0");
	ranges().doUpdate();

	const struct
	{
		un32 itsID;
		const char* itsText;
		bool itsGreyed;
		un32 itsIcon;
	} kCases[] = {
	    // Title and Description from the built-in fields; the line break becomes a blank; no tab
	    // follows the last cell.
	    {1, "10.0.0.0/24\tRange\tNo\t120\t37%\tOffice\tFirst floor East", false, 9},
	    {2, "10.1.0.0/24\tRange\tYes\t\t\t\t", true, 9},
	    {3, "172.16.0.0/12\tContainer\tNo\t\t\t\t", false, 15},
	    {4, "10.2.0.0/24\tScope\tNo\t\t5%\t\t", false, 7},
	};
	for (const auto& theCase : kCases)
	{
		xwTree::node* const theRow = rowOf(ranges(), theCase.itsID);
		ASSERT_NE(theRow, nullptr) << theCase.itsID;
		EXPECT_EQ(theRow->getStr(), theCase.itsText) << theCase.itsID;
		EXPECT_EQ(theRow->inactive, theCase.itsGreyed) << theCase.itsID;
		EXPECT_EQ(theRow->color, theCase.itsGreyed ? xwTree::color_grey : xwTree::color_normal) << theCase.itsID;
		EXPECT_EQ(theRow->icon, theCase.itsIcon) << theCase.itsID;
	}
	// Only the custom (not built-in) definitions keep their columns, after the static ones.
	EXPECT_EQ(ranges().getTree()->countCols(), 7u);
}

TEST_F(RangeRowsTest, CustomFieldsFollowTheSystemColumnsWithoutATrailingTab)
{
	itsCache.rangeFields({"Owner", "Notes"});
	xwIPAMRange theRange = makeRange(1, "10.0.0.0", "10.0.0.255");
	// Two values for the same field: the later one wins, so the Owner cell reads net.
	theRange.itsCustomFields = {{3, "ops"}, {3, "net"}};
	itsCache.ranges({theRange});
	ranges().doUpdate();
	// Ten cells, nine tabs. The final tab only separates net from the empty Notes cell. The No
	// before net belongs to Monitoring, a column the previous test does not have with
	// monitorDHCPScopes at 0.
	EXPECT_EQ(rowOf(ranges(), 1)->getStr(), "10.0.0.0/24\tRange\tNo\t\t\t\t\tNo\tnet\t");
	EXPECT_EQ(ranges().getTree()->getColName(7), "Monitoring");
	EXPECT_EQ(ranges().getTree()->getColName(8), "Owner");
	EXPECT_EQ(ranges().getTree()->getColName(9), "Notes");
}

TEST_F(RangeRowsTest, TheADSiteCellNamesAnInheritedSiteAndTheForestWhenThereAreTwo)
{
	withADSites();
	xwIPAMRange theOwn = makeRange(1, "10.0.0.0", "10.255.255.255");
	// Its own site and the inherited one are both 11; the own site takes precedence, so the cell
	// carries no "(inherited)" suffix. The second range has just the inherited ID and gets the
	// suffix.
	theOwn.value2 = 11;
	theOwn.itsInheritedADSiteID = 11;
	xwIPAMRange theInherited = makeRange(2, "10.1.0.0", "10.1.0.255");
	theInherited.itsInheritedADSiteID = 11;
	xwIPAMRange theNone = makeRange(3, "192.168.0.0", "192.168.0.255");
	const struct
	{
		std::vector<xwADForest> itsForests;
		const char* itsOwn;
		const char* itsInherited;
	} kCases[] = {
	    {{makeForest(1, "corp", {{11, "Berlin"}})}, "Berlin", "Berlin (inherited)"},
	    {{makeForest(1, "corp", {{11, "Berlin"}}), makeForest(2, "lab", {{21, "Lab"}})}, "Berlin [corp]",
	     "Berlin [corp] (inherited)"},
	};
	for (const auto& theCase : kCases)
	{
		itsCache.forests(theCase.itsForests);
		itsCache.ranges({theOwn, theInherited, theNone});
		ranges().doUpdate();
		EXPECT_EQ(cell(ranges(), 1, "AD Site"), theCase.itsOwn);
		EXPECT_EQ(cell(ranges(), 2, "AD Site"), theCase.itsInherited);
		EXPECT_EQ(cell(ranges(), 3, "AD Site"), "");
	}
}

TEST_F(RangeRowsTest, DiscoveryCellsJoinTheRecordsAndTheVRFColumnFollowsItsSetting)
{
	gConfig.itsSubnetDiscoveryEnabled = true;
	xwIPAMRange theRange = makeRange(1, "10.0.0.0", "10.0.0.255");
	// The second record has no description and the first no VLAN and no VRF, which shows how each
	// column treats gaps: descriptions keep an empty place ("uplink, "), while VLAN 0 and an empty
	// VRF name are left out ("12", "blue").
	theRange.discovery = {{"r1", qvIPv6("10.0.0.1"), 7, "ge-0/0/1", "uplink", 0, ""},
	                      {"r2", qvIPv6("10.0.0.2"), 8, "ge-0/0/2", "", 12, "blue"}};
	theRange.time = qvDateTime(1, 2, 2024, 3, 4, 5);
	itsCache.ranges({theRange});
	// An empty setting counts like "1": the VRF column appears only when the scan is explicitly
	// not disabled. All three passes use the same tree, so the column has to come in on an update.
	const struct
	{
		const char* itsSetting;
		bool itsVrf;
	} kCases[] = {{"", false}, {"1", false}, {"0", true}};
	for (const auto& theCase : kCases)
	{
		itsCache.setting("disableVrfScan", theCase.itsSetting);
		ranges().doUpdate();
		EXPECT_EQ(cell(ranges(), 1, "Router Name"), "r1, r2") << theCase.itsSetting;
		EXPECT_EQ(cell(ranges(), 1, "Gateway"), "10.0.0.1, 10.0.0.2");
		EXPECT_EQ(cell(ranges(), 1, "Interface ID"), "7, 8");
		EXPECT_EQ(cell(ranges(), 1, "Interface Name"), "ge-0/0/1, ge-0/0/2");
		EXPECT_EQ(cell(ranges(), 1, "Interface Description"), "uplink, ");
		EXPECT_EQ(cell(ranges(), 1, "VLAN ID"), "12");
		EXPECT_EQ(cell(ranges(), 1, "VRF Name"), theCase.itsVrf ? "blue" : "<no column>") << theCase.itsSetting;
		EXPECT_EQ(cell(ranges(), 1, "Creation Time"), theRange.time.asString(qvDate::format_auto, true, false, true));
	}
	// The scope list never shows discovery.
	itsCache.ranges({makeRange(1, "10.0.0.0", "10.0.0.255", 1)});
	// Discovery is still enabled in gConfig here, so the column is missing because of the kind of
	// list and not because of the setting.
	scopes().doUpdate();
	EXPECT_EQ(scopes().getTree()->getColByName("Router Name"), 0xFFFFFFFFu);
}

TEST_F(RangeRowsTest, TheServerCellOfAScopeNamesItsInstancesByHowTheyAreServed)
{
	itsCache.servers({makeServer(1, "A", voskDHCPServerType_microsoft, voskDHCPServerSubType_win2012R2),
	                  makeServer(2, "B", voskDHCPServerType_microsoft, voskDHCPServerSubType_win2012R2),
	                  makeServer(3, "C", voskDHCPServerType_isc), makeServer(4, "D", voskDHCPServerType_isc)});
	itsCache.ranges({makeRange(10, "10.0.0.0", "10.0.0.255", 1), makeRange(11, "10.1.0.0", "10.1.0.255", 1),
	                 makeRange(12, "10.2.0.0", "10.2.0.255", 1), makeRange(13, "10.3.0.0", "10.3.0.255", 1),
	                 makeRange(14, "10.4.0.0", "10.4.0.255", 1), makeRange(15, "10.5.0.0", "10.5.0.255", 1)});
	// Arguments are scope ID, range ID and server ID, then 0 for a disabled instance and the
	// superscope name. Range 15 gets no scope at all.
	itsCache.scopes({makeScope(100, 10, 1, 1, "Campus"), makeScope(110, 11, 1), makeScope(111, 11, 2),
	                 makeScope(120, 12, 3), makeScope(121, 12, 4, 0), makeScope(130, 13, 3, 0),
	                 makeScope(131, 13, 4, 0), makeScope(140, 14, 1), makeScope(141, 14, 2, 1, "campus")});
	// Only one of the two scopes of range 14 is entered, which is enough to label the whole range
	// as failover.
	itsCache.failover(140, "pair");
	scopes().doUpdate();
	// Two enabled instances on the Microsoft servers read as a split scope, those on the ISC
	// servers as multiple instances. A row is greyed when no instance is enabled, which includes
	// range 15 with none. Icon 8 goes with two instances, icon 7 with one or none.
	const struct
	{
		un32 itsID;
		const char* itsServer;
		bool itsGreyed;
		un32 itsIcon;
	} kCases[] = {
	    {10, "A", false, 7},
	    {11, "Split scope (A, B)", false, 8},
	    {12, "Multiple instances (C, disabled on D)", false, 8},
	    {13, "Multiple instances (Disabled on C, D)", true, 8},
	    {14, "Failover (A, B)", false, 8},
	    {15, "Multiple instances ()", true, 7},
	};
	for (const auto& theCase : kCases)
	{
		EXPECT_EQ(cell(scopes(), theCase.itsID, "Server"), theCase.itsServer) << theCase.itsID;
		EXPECT_EQ(rowOf(scopes(), theCase.itsID)->inactive, theCase.itsGreyed) << theCase.itsID;
		EXPECT_EQ(rowOf(scopes(), theCase.itsID)->icon, theCase.itsIcon) << theCase.itsID;
	}
	EXPECT_EQ(cell(scopes(), 10, "Superscope"), "Campus");
	EXPECT_EQ(cell(scopes(), 14, "Failover Relationship"), "pair");
	EXPECT_EQ(cell(scopes(), 11, "Failover Relationship"), "");
	EXPECT_EQ(scopes().getTree()->getColName(8), "Failover Relationship");
}

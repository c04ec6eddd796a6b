// The zone list's command rules over the zones the stand-in loaded: per selection, for the
// left-hand zone buckets, and on a zone folder.
#include <map>

#include "controllers/xwFolderFilter.h"
#include "controllers/xwManagerWindow.h"
#include "engine/ManagerLists/xwManagerZoneList.h"
#include "engine/xwConfiguration.h"
#include "engine/xwZone.h"
#include "xwDNSListTest.h"

using namespace dnslisttest;

namespace
{
typedef xwManagerWindow zcmd;

// Each test asks the zone list of the running manager window to fill a command map and then reads
// that map. Selections are made on the list's own tree, so they outlast a single call and have to
// be reset between cases.
class ZoneListCommandsTest : public DNSListTest
{
protected:
	xwManagerZoneList* zoneList()
	{
		xwManagerZoneList* const theList = gApp->getManagerWindow()->getZoneList();
		EXPECT_TRUE(theList);
		theList->doUpdate();
		return theList;
	}
	// The commands written for a selection of these zones.
	xwManagerWindow::commandMap commandsFor(const std::vector<un32>& inZoneIDs)
	{
		// zoneList() updates the list first, so the rows searched below are current. The selection
		// is then emptied, as rows left selected by an earlier case would change which commands
		// are enabled.
		xwManagerZoneList* const theList = zoneList();
		theList->getTree()->deselectAll();
		for (const un32 theID : inZoneIDs)
		{
			bool theFound = false;
			for (xwTree::node* const theRow : theList->getRowsInZoneOrder())
				if (theList->nodeToZone(theRow)->getZoneID() == theID)
				{
					// The search stops at the first row with this ID, so a zone ID that occurs on
					// several servers still selects just one row.
					theList->getTree()->selectNode(theRow, true, false, false);
					theFound = true;
					break;
				}
			// A missing row is recorded as a failure but does not end the loop; the map returned
			// then covers only the zones that were found.
			EXPECT_TRUE(theFound) << "no row of zone " << theID;
		}
		xwManagerWindow::commandMap theMap;
		// The map starts empty, so it holds only what the list writes for the selection. The false
		// asks for the selection's rules; the test of the left-hand buckets passes true.
		theList->getEnabledCommands(theMap, false, nullptr);
		return theMap;
	}
	// A command that was never written counts as off, so an expected false is met both by a
	// disabled entry and by an absent one. The command is an int because the tables of expected
	// values use int keys.
	static bool isOn(const xwManagerWindow::commandMap& inMap, int inCommand)
	{
		const auto theFound = inMap.find(static_cast<xwManagerWindow::commandType>(inCommand));
		return theFound != inMap.end() && theFound->second;
	}
};
}

TEST_F(ZoneListCommandsTest, RulesPerSelection)
{
	xwZone* const theMaster = zone(100);
	xwZone* const theSigned = zone(103);
	xwZone* const theFirstOfPair = zone(104);
	// The table below relies on these properties of the loaded zones. Asserting them first ends
	// the test here if the data set changes, instead of giving misleading failures per command.
	ASSERT_TRUE(theMaster && theSigned && theFirstOfPair);
	ASSERT_TRUE(theSigned->supportsDNSSECSigning() && theSigned->isSigned());
	ASSERT_TRUE(theFirstOfPair->supportsZoneReplication());
	ASSERT_EQ(theFirstOfPair->getZoneReplicationGroupName(), "Pair");
	// Disabling both zones is expected only if each of them supports switching, so the expected
	// value is computed from the zones and not fixed.
	const bool theBothSwitch = theMaster->supportsEnableDisableZone() && zone(102)->supportsEnableDisableZone();
	struct ruleCase
	{
		const char* itsWhat;
		std::vector<un32> itsZones;
		// Only the commands listed here are compared; others that the list writes for the
		// selection are not looked at.
		std::map<int, bool> itsExpected;
	};
	// Zones 104 and 105 share a replication group, so the group command is on and adding to a
	// group is off. With 104 and 106 two groups are involved and both are off. Zones 100 and 200
	// have no group, so adding depends on both supporting replication.
	const ruleCase kCases[] = {
	    {"a master and a slave",
	     {100, 102},
	     {{zcmd::cmd_promoteZone, false}, {zcmd::cmd_history, false}, {zcmd::cmd_open, true},
	      {zcmd::cmd_enable, false}, {zcmd::cmd_disable, theBothSwitch}, {zcmd::cmd_new, true}}},
	    {"the slave alone", {102}, {{zcmd::cmd_promoteZone, true}, {zcmd::cmd_history, false}}},
	    {"the master alone", {100}, {{zcmd::cmd_history, true}, {zcmd::cmd_duplicate, true}, {zcmd::cmd_signZone, theMaster->supportsDNSSECSigning()}}},
	    {"a signed master",
	     {103},
	     {{zcmd::cmd_zoneCommand71, true}, {zcmd::cmd_zoneCommand72, true}, {zcmd::cmd_signZone, false}}},
	    {"two zones of one replication group",
	     {104, 105},
	     {{zcmd::cmd_replicationGroupCommand79, true}, {zcmd::cmd_addToReplicationGroup, false}}},
	    {"two replication groups",
	     {104, 106},
	     {{zcmd::cmd_replicationGroupCommand79, false}, {zcmd::cmd_addToReplicationGroup, false}}},
	    {"zones in no replication group",
	     {100, 200},
	     {{zcmd::cmd_replicationGroupCommand79, false},
	      {zcmd::cmd_addToReplicationGroup, theMaster->supportsZoneReplication() && zone(200)->supportsZoneReplication()}}},
	    {"a cloud zone beside a master",
	     {100, 300},
	     {{zcmd::cmd_options, false}, {zcmd::cmd_zoneCommand4, false}, {zcmd::cmd_enable, false},
	      {zcmd::cmd_disable, false}, {zcmd::cmd_signZone, false}, {zcmd::cmd_zoneCommand71, false},
	      {zcmd::cmd_zoneCommand72, false}, {zcmd::cmd_zoneCommand99, false}, {zcmd::cmd_open, true}}},
	};
	for (const ruleCase& theCase : kCases)
	{
		const xwManagerWindow::commandMap theMap = commandsFor(theCase.itsZones);
		for (const auto& [theCommand, theEnabled] : theCase.itsExpected)
			EXPECT_EQ(isOn(theMap, theCommand), theEnabled) << theCase.itsWhat << ": command " << theCommand;
	}
}

TEST_F(ZoneListCommandsTest, TheLeftHandBucketsKeepTheMap)
{
	xwManagerZoneList* const theList = zoneList();
	// The map is filled beforehand to show that the call respects existing entries: one enabled
	// and two disabled.
	xwManagerWindow::commandMap theMap{{zcmd::cmd_open, true}, {zcmd::cmd_delete, false}, {zcmd::cmd_newZone, false}};
	theList->getEnabledCommands(theMap, true, nullptr);
	EXPECT_TRUE(isOn(theMap, zcmd::cmd_open));
	EXPECT_FALSE(isOn(theMap, zcmd::cmd_delete));
	// Disabled before, so it stays disabled.
	EXPECT_FALSE(isOn(theMap, zcmd::cmd_newZone));
	for (const int theCommand : {zcmd::cmd_newZone95, zcmd::cmd_createFolder, zcmd::cmd_zoneCommand76})
		EXPECT_TRUE(isOn(theMap, theCommand)) << theCommand;
	// Three entries were there before, so six were added. The count notices an extra or lost
	// command that the checks by name would miss.
	EXPECT_EQ(theMap.size(), 9u);
}

TEST_F(ZoneListCommandsTest, AFolderOfGoneZonesWritesOnlyTheFolderCommands)
{
	xwManagerZoneList* const theList = zoneList();
	// The expected commands stand in the order in which the map yields its keys, because the
	// vectors are compared element by element. Folder 501 differs from 500 only by the additional
	// access control command.
	for (const auto& [theFolder, theExpected] :
	     std::vector<std::pair<un32, std::vector<int>>>{
	         {500, {zcmd::cmd_delete, zcmd::cmd_createFolder, zcmd::cmd_renameFolder}},
	         {501, {zcmd::cmd_delete, zcmd::cmd_accessControl, zcmd::cmd_createFolder, zcmd::cmd_renameFolder}}})
	{
		xwFolderFilter theFilter(objectType_dnsZone, theFolder);
		// The tree is handed the address of a filter that lives only for this pass of the loop, so
		// it must be removed again before the pass ends.
		theList->getTree()->addFilter(&theFilter);
		xwManagerWindow::commandMap theMap;
		theList->getEnabledCommandsOnFolder(theMap, &theFilter);
		theList->getTree()->removeFilter(&theFilter);
		std::vector<int> theWritten;
		// The keys are collected whatever their value, so this checks which commands were written,
		// not whether they are enabled.
		for (const auto& theEntry : theMap)
			theWritten.push_back(theEntry.first);
		EXPECT_EQ(theWritten, theExpected) << theFolder;
	}
}

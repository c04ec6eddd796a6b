// The zone list's answers about which commands apply to the selected zones, to a zone folder and
// to the left-hand zone buckets, and the commands it runs on a folder. Every rule narrows the map
// through setCommandEnable, so a command is enabled only when every selected zone allows it.
#include <vector>

#include "controllers/xwFolderFilter.h"
#include "debug/qvInfoLog.h"
#include "engine/ManagerLists/xwManagerZoneList.h"
#include "engine/xwConfiguration.h"
#include "engine/xwCustomFieldClipboard.h"
#include "engine/xwView.h"
#include "engine/xwZone.h"
#include "users/xwUserInfo.h"

namespace
{
typedef xwManagerWindow zoneCmd;

// Either right is enough. The per-zone rules use this as theAdmin, except where a rule asks
// gUser.isAdmin() directly.
bool zoneListAdministers()
{
	return gUser.isAdmin() || gUser.canAdminDNS();
}

// The right to view all history is tested first, so it wins even for a user whose hasNoHistory()
// is true. Any other user needs history not to be barred and access flag 2 on this particular
// zone.
bool zoneHistoryAllowed(const xwZone* inZone)
{
	if (gUser.canViewAllHistory())
		return true;
	return !gUser.hasNoHistory() && inZone->getAccessFlag(2);
}

// What the walk over the selection keeps.
struct zoneSelectionState
{
	// The "all" and "none" flags start true and a single zone can clear them for good. The "some"
	// flags start false and are raised by the first zone that fits.
	bool allReplication = true;
	bool allInGroup = true;
	bool allSameGroup = true;
	bool noneInGroup = true;
	bool allEnableDisable = true;
	bool someDisabled = false;
	bool someEnabled = false;
	bool someMaster = false;
	bool someMissing = false;
	// Masters and other zones are tracked apart because different commands read them. With no
	// master in the selection this stays true, so it has to be read together with someMaster.
	bool mastersWithFlag1 = true;
	bool othersWithFlag1 = true;
	bool someWithSlaves = false;
};

// Called once per selected zone, in selection order. Rules that one zone can settle go straight
// into ioMap; those that need the whole selection are gathered in ioState and turned into commands
// by getEnabledCommands after the last call. inFirst is the zone itself on the first call, and
// inPrevious is null then.
void applyZoneRules(xwManagerList::commandMap& ioMap, xwZone* inZone, const xwZone* inFirst, const xwZone* inPrevious,
                    bool inOneSelected, bool inServerBucket, zoneSelectionState& ioState)
{
	typedef xwManagerList l;
	const bool theAdmin = zoneListAdministers();
	const bool theExists = inZone->existsOnServer();
	const bool theCloud = inZone->isCloudZone();
	const bool theMaster = inZone->getType() == zt_master;
	const bool theSlave = inZone->getType() == zt_slave;
	const bool theScope = inZone->isZoneScope();
	const bool theAD = inZone->isADIntegrated();

	l::setCommandEnable(ioMap, zoneCmd::cmd_open, true);
	l::setCommandEnable(ioMap, zoneCmd::cmd_zoneCommand2, inZone->getType() != zt_forward && !theAD);
	l::setCommandEnable(ioMap, zoneCmd::cmd_delete, theExists && inZone->getAccessFlag(5));
	l::setCommandEnable(ioMap, zoneCmd::cmd_promoteZone, inOneSelected && theSlave && theAdmin && theExists && !theCloud);
	// The zone's type counts only for a single selection: one slave fails here, while two slaves
	// both pass if the user administers and they exist and are not cloud zones.
	if (inOneSelected)
		l::setCommandEnable(ioMap, zoneCmd::cmd_reload,
		                    !theSlave && inZone->getType() != zt_forward && theAdmin && theExists && !theCloud);
	else
		l::setCommandEnable(ioMap, zoneCmd::cmd_reload, theAdmin && theExists && !theCloud);
	// Being able to administer DNS is not enough here, unlike for the rules that use theAdmin.
	l::setCommandEnable(ioMap, zoneCmd::cmd_zoneCommand16,
	                    inZone->getZoneCategory() != voskZoneCategory_static && !theCloud && gUser.isAdmin());
	l::setCommandEnable(ioMap, zoneCmd::cmd_history, theMaster && theExists && zoneHistoryAllowed(inZone));
	// Differs from the next rule only in refusing zone scopes.
	l::setCommandEnable(ioMap, zoneCmd::cmd_options, theExists && inZone->getAccessFlag(4) && !theScope);
	l::setCommandEnable(ioMap, zoneCmd::cmd_zoneCommand4, theExists && inZone->getAccessFlag(4));
	l::setCommandEnable(ioMap, zoneCmd::cmd_zoneCommand66, theMaster && inZone->supportsHavingSlaveInstances());
	l::setCommandEnable(ioMap, zoneCmd::cmd_properties, theMaster && theExists && inZone->getAccessFlag(6));
	l::setCommandEnable(ioMap, zoneCmd::cmd_zoneCommand99, theAdmin && theMaster && theAD && !theScope);
	// A slave seen by a user who doesn't administer falls through to the last branch, which
	// refuses command 114 as well.
	if (theSlave && theAdmin)
	{
		if (inZone->getZoneCategory() == voskZoneCategory_static && !inZone->isSigned() && !theCloud && !theAD)
			l::setCommandEnable(ioMap, zoneCmd::cmd_zoneCommand113, true);
		l::setCommandEnable(ioMap, zoneCmd::cmd_zoneCommand114, false);
	}
	else if (theMaster)
		l::setCommandEnable(ioMap, zoneCmd::cmd_zoneCommand114,
		                    !theAD && !inZone->isRepresentativeZoneWithScopes() && !theScope);
	else
		l::setCommandEnable(ioMap, zoneCmd::cmd_zoneCommand114, false);
	l::setCommandEnable(ioMap, zoneCmd::cmd_analyzeZone,
	                    inOneSelected && theMaster && theExists && gUser.canAnalyzeZones());
	l::setCommandEnable(ioMap, zoneCmd::cmd_duplicate, inOneSelected && theMaster && theExists);
	// Signing state can't be combined across zones, so a larger selection takes the else branch
	// and loses all three commands.
	if (inZone->supportsDNSSECSigning() && inOneSelected && theMaster && theExists)
	{
		// Splits the commands: an unsigned zone can be offered signing, a signed one commands 71
		// and 72, never both. Membership in a replication group rules out signing.
		const bool theSigned = inZone->isSigned();
		l::setCommandEnable(ioMap, zoneCmd::cmd_signZone,
		                    !theSigned && !theScope && inZone->getZoneReplicationGroupName().empty());
		l::setCommandEnable(ioMap, zoneCmd::cmd_zoneCommand71, theSigned && !theScope);
		l::setCommandEnable(ioMap, zoneCmd::cmd_zoneCommand72, theSigned && !theScope);
	}
	else
		for (const l::commandType theCommand : {zoneCmd::cmd_signZone, zoneCmd::cmd_zoneCommand71, zoneCmd::cmd_zoneCommand72})
			l::setCommandEnable(ioMap, theCommand, false);
	// Each zone is compared with the first by the name index of its view, not by the view object.
	// A zone without a view fails, and the null tests must precede the getNameIndex() calls.
	l::setCommandEnable(ioMap, zoneCmd::cmd_reverseZoneCommand123,
	                    theMaster && inZone->getReverseKind() != xwZone::reverse_forward && inFirst->getView() &&
	                        inZone->getView() && inZone->getView()->getNameIndex() == inFirst->getView()->getNameIndex());
	l::setCommandEnable(ioMap, zoneCmd::cmd_zoneScopes, inZone->supportsZoneScopes());
	for (const l::commandType theCommand : {zoneCmd::cmd_dnsPolicy5, zoneCmd::cmd_dnsPolicy7, zoneCmd::cmd_dnsPolicy9})
		l::setCommandEnable(ioMap, theCommand, inZone->supportsDNSPolicies());
	l::setCommandEnable(ioMap, zoneCmd::cmd_dnsPolicy8, false);

	// The accumulators.
	const std::string& theGroup = inZone->getZoneReplicationGroupName();
	ioState.allReplication = ioState.allReplication && inZone->supportsZoneReplication();
	ioState.allInGroup = ioState.allInGroup && !theGroup.empty();
	// Comparing neighbours is enough because equality carries along the list: for groups A, A, B
	// the second pair clears the flag, and it stays cleared.
	ioState.allSameGroup =
	    ioState.allSameGroup && (!inPrevious || inPrevious->getZoneReplicationGroupName() == theGroup);
	ioState.noneInGroup = ioState.noneInGroup && theGroup.empty();
	const bool theEnableDisable = inZone->supportsEnableDisableZone();
	ioState.allEnableDisable = ioState.allEnableDisable && theEnableDisable;
	// A zone that doesn't support the switch raises neither flag; it has already cleared
	// allEnableDisable.
	if (theEnableDisable)
		(inZone->isEnabled() ? ioState.someEnabled : ioState.someDisabled) = true;
	ioState.someMaster = ioState.someMaster || theMaster;
	ioState.someMissing = ioState.someMissing || !theExists;
	if (theMaster)
		ioState.mastersWithFlag1 = ioState.mastersWithFlag1 && theExists && inZone->getAccessFlag(1);
	else
		ioState.othersWithFlag1 = ioState.othersWithFlag1 && theExists && inZone->getAccessFlag(1);
	// In a server bucket the row itself must be a non-master. Elsewhere the configuration is asked
	// whether the zone has a non-master instance.
	ioState.someWithSlaves =
	    ioState.someWithSlaves || (inServerBucket ? !theMaster : gConfig.hasNonMasterInstance(inZone));

	// This comes after the accumulators so that it overrides them. The map entries for enable and
	// disable are assigned again after the loop, so for those two it is the cleared flag that
	// counts.
	if (theCloud)
	{
		for (const l::commandType theCommand :
		     {zoneCmd::cmd_disable, zoneCmd::cmd_zoneCommand99, zoneCmd::cmd_enable, zoneCmd::cmd_options,
		      zoneCmd::cmd_zoneCommand4, zoneCmd::cmd_signZone, zoneCmd::cmd_zoneCommand72, zoneCmd::cmd_zoneCommand71})
			l::setCommandEnable(ioMap, theCommand, false);
		// A cloud zone can be neither enabled nor disabled, whatever the other zones allow: with
		// "all support enable/disable" cleared, 7 and 8 stay off.
		ioState.allEnableDisable = false;
		// A later zone may raise this again, but allEnableDisable can't become true again, so both
		// commands stay off.
		ioState.someDisabled = false;
	}
}
}

bool xwManagerZoneList::supportsCommandInToolbar(commandType inCommand)
{
	if (inCommand == zoneCmd::cmd_options || inCommand == zoneCmd::cmd_history)
		return true;
	return xwManagerList::supportsCommandInToolbar(inCommand);
}

// The left-hand list is answered from the configuration and user rights alone and returns early.
// For the main list the base class fills the map first, then the selected zones narrow it, and
// last the results for the whole selection are written.
void xwManagerZoneList::getEnabledCommands(commandMap& ioMap, bool inIsInLeftHandList, xwTree::filter* inFilter)
{
	qvAssert(!inFilter && "!inBucketFilter");
	if (inIsInLeftHandList)
	{
		const bool theMasters = gConfig.canCreateMasterZones();
		const bool theSlaves = gConfig.canCreateSlaveZones();
		setCommandEnable(ioMap, zoneCmd::cmd_newZone, theMasters);
		setCommandEnable(ioMap, zoneCmd::cmd_newZone95, theMasters);
		setCommandEnable(ioMap, zoneCmd::cmd_newZone84, theSlaves);
		setCommandEnable(ioMap, zoneCmd::cmd_newZone85, theSlaves);
		setCommandEnable(ioMap, zoneCmd::cmd_newZone86, theSlaves);
		setCommandEnable(ioMap, zoneCmd::cmd_createFolder, gUser.canAdminDNS());
		setCommandEnable(ioMap, zoneCmd::cmd_zoneCommand76, gUser.canAdminDNS());
		return;
	}
	xwManagerList::getEnabledCommands(ioMap, inIsInLeftHandList, inFilter);
	// Read after the base class has filled the map, so cmd_new follows its answer. Using find
	// avoids adding an entry for cmd_newZone when there is none.
	const auto theNewZone = ioMap.find(zoneCmd::cmd_newZone);
	ioMap[zoneCmd::cmd_new] = theNewZone != ioMap.end() && theNewZone->second;
	setCommandEnable(ioMap, zoneCmd::cmd_removeFromFolder, gUser.canAdminDNS());

	xwTree::nodeVector theRows;
	itsTree->getSelectedNodes(theRows);
	if (gConfig.countServers() != 0 && !theRows.empty())
	{
		std::vector<xwZone*> theZones;
		// Rows that give no zone are dropped, and the single-selection test counts zones rather
		// than rows: one zone plus one such row still counts as one.
		for (xwTree::node* const theRow : theRows)
			if (xwZone* const theZone = nodeToZone(theRow))
				theZones.push_back(theZone);
		const bool theServerBucket = dynamic_cast<filterByServerID*>(getBucketFilter()) != nullptr;
		// Set before the loop, so that without custom-field definitions no zone's own rule can
		// bring the command back.
		setCommandEnable(ioMap, zoneCmd::cmd_properties, gConfig.hasCustomFieldDefinition(objectType_dnsZone));
		zoneSelectionState theState;
		const xwZone* thePrevious = nullptr;
		for (xwZone* const theZone : theZones)
		{
			applyZoneRules(ioMap, theZone, theZones.front(), thePrevious, theZones.size() == 1, theServerBucket,
			               theState);
			thePrevious = theZone;
		}
		// Pasting depends on cmd_properties as all selected zones left it, so this has to follow
		// the loop.
		const auto theProperties = ioMap.find(zoneCmd::cmd_properties);
		setCommandEnable(ioMap, zoneCmd::cmd_pasteCustomFields,
		                 theProperties != ioMap.end() && theProperties->second &&
		                     gCustomFieldClipboard.canPaste(objectType_dnsZone));
		// These are plain assignments that replace any earlier entry, since the answers hold for
		// the selection as a whole.
		ioMap[zoneCmd::cmd_addToReplicationGroup] = theState.allReplication && theState.noneInGroup;
		ioMap[zoneCmd::cmd_replicationGroupCommand79] =
		    theState.allReplication && theState.allInGroup && theState.allSameGroup;
		// A mixed selection can be enabled but not disabled: with one enabled and one disabled
		// zone, someDisabled turns this off and the next line on.
		ioMap[zoneCmd::cmd_disable] = theState.allEnableDisable && theState.someEnabled && !theState.someDisabled;
		ioMap[zoneCmd::cmd_enable] = theState.allEnableDisable && theState.someDisabled;
		// A slave without flag 1 doesn't block access control, though it does block command 69. A
		// zone missing from its server blocks both.
		ioMap[zoneCmd::cmd_accessControl] = theState.someMaster && theState.mastersWithFlag1 && !theState.someMissing;
		ioMap[zoneCmd::cmd_zoneCommand69] =
		    theState.someWithSlaves && theState.othersWithFlag1 && !theState.someMissing;
	}
	setCommandEnable(ioMap, zoneCmd::cmd_zoneCommand76, gUser.canAdminDNS());
}

// Narrows over the zones in the folder instead of a selection. IDs without a cached zone are
// skipped, so a folder with none leaves access control as it was.
void xwManagerZoneList::getEnabledCommandsOnFolder(commandMap& ioMap, xwFolderFilter* inFolderFilter)
{
	if (inFolderFilter)
	{
		const bool theDefinitions = gConfig.hasCustomFieldDefinition(objectType_dnsZone);
		for (const un32 theID : inFolderFilter->getObjectIDs())
		{
			const xwZone* const theZone = gConfig.getZoneByID(theID);
			if (!theZone)
				continue;
			setCommandEnable(ioMap, zoneCmd::cmd_accessControl, theZone->existsOnServer() && theZone->getAccessFlag(1));
			if (theDefinitions)
				setCommandEnable(ioMap, zoneCmd::cmd_properties,
				                 theZone->getType() == zt_master && theZone->existsOnServer() &&
				                     theZone->getAccessFlag(6));
		}
	}
	// These depend on the user alone, so they are set even without a folder filter.
	setCommandEnable(ioMap, zoneCmd::cmd_createFolder, gUser.canAdminDNS());
	setCommandEnable(ioMap, zoneCmd::cmd_delete, gUser.canAdminDNS());
	setCommandEnable(ioMap, zoneCmd::cmd_renameFolder, gUser.canAdminDNS());
}

bool xwManagerZoneList::doCommandOnFolder(commandType inCommand, xwFolderFilter* inFolderFilter)
{
	// The custom-field and access-control dialogs do not exist in this client: the commands are
	// taken without action.
	if (inFolderFilter && (inCommand == zoneCmd::cmd_properties || inCommand == zoneCmd::cmd_accessControl))
		return true;
	return xwManagerList::doCommandOnFolder(inCommand, inFolderFilter);
}

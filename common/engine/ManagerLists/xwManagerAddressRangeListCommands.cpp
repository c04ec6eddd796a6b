// The commands of the address range list: which apply to the selected ranges, in the bucket tree
// and on folders, and the operations behind them.
#include <tinyxml.h>

#include <set>

#include "controllers/xwApplication.h"
#include "controllers/xwDHCPConfigWindow.h"
#include "controllers/xwFolderFilter.h"
#include "controllers/xwIPAMRangeListWindow.h"
#include "controllers/xwIPAMRangePropertiesDialog.h"
#include "controllers/xwSaveCommentDialog.h"
#include "controllers/xwDialogBox.h"
#include "debug/qvInfoLog.h"
#include "engine/ManagerLists/xwListCheck.h"
#include "engine/ManagerLists/xwManagerAddressRangeList.h"
#include "engine/ManagerLists/xwManagerBucket.h"
#include "engine/ManagerLists/xwManagerScopeList.h"
#include "engine/ManagerLists/xwManagerListRights.h"
#include "engine/xwConfiguration.h"
#include "engine/xwCustomFieldClipboard.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvMessage.h"
#include "netobjects/qvNetRequestXMLCommand.h"
#include "netrequests/vuzNReqGetIPAMRanges.h"
#include "netrequests/vuzNReqRemoveFromADSite.h"
#include "netrequests/vuzNReqRemoveScopeMonitors.h"
#include "threads/xwCommandThread.h"
#include "users/xwUserInfo.h"
#include "util/qvIPAddress.h"
#include "util/qvStringUtils.h"

namespace
{
typedef xwManagerWindow w;
constexpr un32 kNoID = 0xFFFFFFFF;
// Prefix lengths in this file count 128 bits for IPv4 ranges as well, so 128 means a single
// address.
constexpr un16 kWholeAddress = 128;
// An IPv4-mapped address adds 96 to its IPv4 prefix length, so 112 to 126 correspond to IPv4 /16
// to /30.
constexpr un16 kFirstScopePrefix = 112;
constexpr un16 kLastScopePrefix = 126;
constexpr unsigned kFolderRuleLimit = 99;

enum rangeKind : un32
{
	kind_range = 0,
	kind_scope = 1,
	kind_container = 2
};

// Access flags 1 to 6 of a range.
bool flag(const xwIPAMRange& inRange, unsigned inFlag)
{
	// The flags are numbered from 1: flag 1 is element 0 of the array. A 0 would index outside it.
	return inRange.itsAccessFlags[inFlag - 1];
}

bool isRoot(const xwIPAMRange& inRange)
{
	return xwIPAMRange::isRootRange(inRange.from, inRange.to);
}

un16 prefixOf(const xwIPAMRange& inRange)
{
	return qvIPv6::getSubnetMask(inRange.from, inRange.to);
}

// Exactly one CIDR block of more than one address.
bool isOneBlock(const xwIPAMRange& inRange)
{
	if (inRange.isIPv4())
	{
		const qvIPAddress theFirst = inRange.from.asIPAddress();
		const qvIPAddress theLast = inRange.to.asIPAddress();
		const qvIPAddress theMask = qvIPAddress::getSubnetMask(qvIPAddress::getSubnetMask(theFirst, theLast));
		// A mask of all ones is a single address, which does not count as a block here.
		if (theMask.getAddress() == qvIPAddress(255, 255, 255, 255).getAddress())
			return false;
		return ((theFirst.getAddress() & theMask.getAddress()) | ~theMask.getAddress()) == theLast.getAddress();
	}
	// Both ends are computed again from the prefix and must equal the range's own. From 2001:db8::
	// to 2001:db8::ffff the prefix is 112 and both ends match, so it is one block.
	const un16 thePrefix = prefixOf(inRange);
	return thePrefix < kWholeAddress && qvIPv6::getNetworkAddress(inRange.from, thePrefix) == inRange.from &&
	       qvIPv6::getBroadcastAddress(inRange.from, thePrefix) == inRange.to;
}

std::vector<un32> idsOf(const std::vector<xwIPAMRange>& inRanges)
{
	std::vector<un32> theIDs;
	for (const xwIPAMRange& theRange : inRanges)
		theIDs.push_back(theRange.rangeId);
	return theIDs;
}

// A command thread with no first request that owns its requests and reloads nothing afterwards.
xwCommandThread* newCommandThread()
{
	return new xwCommandThread(nullptr, true, false, std::string(), 0);
}

// The first open window at or below the root that works with the range and is of the class.
template <class Window>
Window* windowWorkingWith(xwWindow* inRoot, un32 inRangeID)
{
	struct search
	{
		un32 itsID;
		Window* itsFound;
	} theSearch{inRangeID, nullptr};
	if (!inRoot)
		return nullptr;
	// The lambda captures nothing, so that it can be passed as a plain callback; the ID and the
	// result travel through the data pointer.
	inRoot->doForEachWindow(
	    [](xwWindow* inWindow, void* inData) {
		    auto* const theSearch = static_cast<search*>(inData);
		    // A closed window may still be found by the walk, but it must not be brought to the
		    // front again.
		    if (inWindow->getState() == qvController::state_closed ||
		        !inWindow->isWorkingWith(objectType_range, theSearch->itsID))
			    return false;
		    // A window of another class that works with the same range gives null here, and the
		    // search goes on. Only a match of the wanted class ends it.
		    theSearch->itsFound = dynamic_cast<Window*>(inWindow);
		    return theSearch->itsFound != nullptr;
	    },
	    &theSearch, nullptr);
	return theSearch.itsFound;
}
}

// ---- enabled commands

void xwManagerAddressRangeList::getEnabledCommands(commandMap& ioMap, bool inIsInLeftHandList,
                                                   xwTree::filter* inFilter)
{
	// A filter passed in here is reported, but the method goes on with it.
	if (inFilter)
		xwListCheckFailed(__FILE__, __LINE__, "!inBucketFilter");
	// In the bucket tree no range is selected, so just the commands that create something are set,
	// by the user's rights alone.
	if (inIsInLeftHandList)
	{
		setCommandEnable(ioMap, w::cmd_newRange, gUser.canAccessIPAM());
		setCommandEnable(ioMap, w::cmd_ipamCommand92, gUser.canAccessIPAM());
		setCommandEnable(ioMap, w::cmd_createFolder, canAdminListType());
	}
	else
	{
		xwManagerList::getEnabledCommands(ioMap, false, inFilter);
		// The settings are copied under the lock and read from the copy, so the lock is held
		// briefly and theMonitor stays valid to the end of the block.
		vuzSystemSettings theSettings;
		gConfig.lock();
		theSettings = gConfig.itsSystemSettings;
		gConfig.unlock();
		if (itsObjectType != objectType_dhcpScope)
		{
			// For ranges, New follows the state of New Range. The lookup uses find, because
			// reading with [] would add an entry to the map.
			const auto theNewRange = ioMap.find(w::cmd_newRange);
			ioMap[w::cmd_new] = theNewRange != ioMap.end() && theNewRange->second;
		}
		setCommandEnable(ioMap, w::cmd_removeFromFolder, canAdminListType());
		setCommandEnable(ioMap, w::cmd_toggleTrailingGaps, supportsTrailingGap());
		setCommandEnable(ioMap, w::cmd_toggleHierarchial, supportsTrailingGap());
		std::vector<xwAddressSpace> theSpaces;
		setCommandEnable(ioMap, w::cmd_moveToAddressSpace, gConfig.getAddressSpaces(theSpaces) > 1);
		const std::string& theMonitor = theSettings.get("monitorDHCPScopes");
		// A missing or empty setting counts as on. "0" turns monitoring off, and so does text that
		// is no number, as it falls back to 0. The IPAM administration right is needed as well.
		const bool theMonitoring =
		    (theMonitor.empty() || qvStringUtils::strToUn32Def(theMonitor.c_str(), 0) != 0) && gUser.canAdminIPAM();
		setCommandEnable(ioMap, w::cmd_setMonitoring, theMonitoring);
		setCommandEnable(ioMap, w::cmd_removeMonitoring, theMonitoring);

		std::vector<un32> theIDs;
		// Without selected ranges the rules for single ranges are skipped; expand and collapse
		// work from the tree's own selection and are set either way.
		if (getSelectedObjects(false, inFilter, theIDs))
			getEnabledCommandsForRanges(ioMap, theIDs);
		getEnabledExpandCollapse(ioMap);
	}
	// Drilling down goes with containers: it is enabled exactly when the rules above left the
	// container properties enabled.
	const auto theContainer = ioMap.find(w::cmd_containerProperties);
	if (theContainer != ioMap.end() && theContainer->second)
		ioMap[w::cmd_drillDown] = true;
	// The scope list's shared rules run last, for both sides of the window, and so see the map as
	// the rules above left it.
	xwManagerScopeList::_getEnabledCommands(this, ioMap, inIsInLeftHandList, inFilter);
}

void xwManagerAddressRangeList::getEnabledCommandsForRanges(commandMap& ioMap, const std::vector<un32>& inIDs)
{
	std::vector<xwIPAMRange> theRanges;
	// The rules below go by the ranges that the cache returned, so their count is used and not the
	// number of selected IDs.
	gConfig.getRangesByID(inIDs, theRanges);
	// Written straight into the map as a starting value; the loop below then applies flag 1 of
	// each range.
	ioMap[w::cmd_accessControl] = true;
	setCommandEnable(ioMap, w::cmd_addressUtilization, theRanges.size() == 1);
	for (const commandType theCommand : {w::cmd_rangeCommand48, w::cmd_rangeCommand49, w::cmd_rangeCommand50,
	                                     w::cmd_rangeCommand51})
		setCommandEnable(ioMap, theCommand, true);
	if (theRanges.size() == 1)
	{
		const xwIPAMRange& theRange = theRanges.front();
		const bool theHasChildren = gConfig.hasChildren(theRange.rangeId);
		// A plain range offers its address utilization only as a leaf outside any scope: it has no
		// children and is neither a scope nor related to one by the cache's test.
		if (theRange.rangeType == kind_range)
			setCommandEnable(ioMap, w::cmd_addressUtilization,
			                 !theHasChildren && !gConfig.isAncestorOrSelfScope(theRange.rangeId));
		// Needs flag 3 and a leaf that is no scope and covers exactly one block.
		if (flag(theRange, 3) && theRange.rangeType != kind_scope && !theHasChildren && isOneBlock(theRange))
			setCommandEnable(ioMap, w::cmd_rangeCommand28, true);
	}
	else if (theRanges.size() > 1)
	{
		// Several ranges at once exclude the commands that work on one range, among them creating
		// a scope.
		setCommandEnable(ioMap, w::cmd_rangeCommand27, false);
		setCommandEnable(ioMap, w::cmd_rangeCommand29, true);
		setCommandEnable(ioMap, w::cmd_createScope, false);
	}

	// The folder's own objects are collected once before the loop, which then needs just a set
	// lookup per range. Without a folder bucket the set stays empty and theInFolder false.
	std::set<un32> theFolderObjects;
	bool theInFolder = false;
	if (itsSelectedBucket && itsSelectedBucket->getFolderID(true) != kNoID)
	{
		std::set<un32> theSubfolders;
		gConfig.getObjectsInFolder(itsSelectedBucket->getFolderID(true), theFolderObjects, theSubfolders);
		theInFolder = true;
	}

	// These answers do not depend on the range, so they are asked for once and not for each
	// selected row.
	const bool theIPAMAdmin = gUser.canAdminIPAM();
	const bool theCanCreateScopes = gConfig.canCreateScopes();
	const bool theCanCreateMasters = gConfig.canCreateMasterZones();
	const bool theCanPaste = gCustomFieldClipboard.canPaste(objectType_range);
	for (const xwIPAMRange& theRange : theRanges)
	{
		// From here on every selected range applies its conditions to the same map. The root range
		// is kept out of deletion, subnet commands and reverse zones.
		const bool theRoot = isRoot(theRange);
		const un16 thePrefix = prefixOf(theRange);
		setCommandEnable(ioMap, w::cmd_rangeProperties, theRange.rangeType == kind_range);
		setCommandEnable(ioMap, w::cmd_containerProperties, theRange.rangeType == kind_container);
		// The size test comes first, so that with 100 or more ranges the two cache lookups per
		// range are not made and this rule turns nothing off. With up to 99, a plain range that
		// has children or is tied to a scope disables the four commands.
		if (theRanges.size() <= kFolderRuleLimit && theRange.rangeType == kind_range &&
		    (gConfig.hasChildren(theRange.rangeId) || gConfig.isAncestorOrSelfScope(theRange.rangeId)))
			for (const commandType theCommand : {w::cmd_rangeCommand48, w::cmd_rangeCommand49,
			                                     w::cmd_rangeCommand50, w::cmd_rangeCommand51})
				setCommandEnable(ioMap, theCommand, false);
		// A container only groups other ranges, so the commands for scopes, monitoring and
		// utilization do not apply to it. Command 33 is the one meant for containers and needs
		// flag 5 and a range other than the root.
		if (theRange.rangeType == kind_container)
		{
			for (const commandType theCommand :
			     {w::cmd_rangeCommand121, w::cmd_rangeCommand122, w::cmd_addressUtilization, w::cmd_rangeCommand48,
			      w::cmd_rangeCommand49, w::cmd_rangeCommand50, w::cmd_rangeCommand51, w::cmd_rangeCommand29,
			      w::cmd_setMonitoring, w::cmd_removeMonitoring, w::cmd_createScope, w::cmd_rangeCommand32})
				setCommandEnable(ioMap, theCommand, false);
			setCommandEnable(ioMap, w::cmd_containerCommand33, !theRoot && flag(theRange, 5));
		}
		else
			setCommandEnable(ioMap, w::cmd_containerCommand33, false);
		// value3 is the range's cloud network, and a range that belongs to one is excluded here.
		setCommandEnable(ioMap, w::cmd_rangeCommand32,
		                 theRange.rangeType == kind_range && !theRoot && flag(theRange, 5) && theRange.value3 == kNoID);
		setCommandEnable(ioMap, w::cmd_history, xwManagerListRights::historyAllowed(flag(theRange, 2)));
		setCommandEnable(ioMap, w::cmd_delete, flag(theRange, 4) && !theRoot);
		// An IPv4 /24 has prefix 96 + 24 = 120 and qualifies. A /8 with 104 is too large and a /31
		// with 127 too small. Flag 4 and the right to create scopes are needed too.
		setCommandEnable(ioMap, w::cmd_createScope,
		                 thePrefix >= kFirstScopePrefix && thePrefix <= kLastScopePrefix &&
		                     theRange.rangeType == kind_range && flag(theRange, 4) && theCanCreateScopes);
		setCommandEnable(ioMap, w::cmd_scopeCommand39, theRange.rangeType == kind_scope && flag(theRange, 4));
		setCommandEnable(ioMap, w::cmd_pasteCustomFields, flag(theRange, 5) && theCanPaste);
		// A single address has prefix 128 and is excluded.
		setCommandEnable(ioMap, w::cmd_rangeCommand27, thePrefix < kWholeAddress && flag(theRange, 3));
		// Which right counts depends on the kind: DHCP access for a scope, IPAM access for a plain
		// range. A container has no window of its own to open.
		setCommandEnable(ioMap, w::cmd_open,
		                 theRange.rangeType == kind_scope   ? gUser.canAccessDHCP()
		                 : theRange.rangeType == kind_range ? gUser.canAccessIPAM()
		                                                    : false);
		// The range must itself be among the folder's objects; being listed while the folder is
		// selected is not enough.
		setCommandEnable(ioMap, w::cmd_removeFromFolder, theInFolder && theFolderObjects.count(theRange.rangeId) != 0);
		// value2 is the range's own AD site, so there must be one to remove, and flag 6 has to
		// allow it.
		setCommandEnable(ioMap, w::cmd_removeFromADSite, flag(theRange, 6) && theRange.value2 != kNoID);
		setCommandEnable(ioMap, w::cmd_removeFromCloudNetwork, theRange.value3 != kNoID);
		// The two subnet commands apply to IPv4 ranges other than the root and need the IPAM
		// administration right.
		const bool theSubnetCommands = theRange.isIPv4() && !theRoot && theIPAMAdmin;
		setCommandEnable(ioMap, w::cmd_rangeCommand121, theSubnetCommands);
		setCommandEnable(ioMap, w::cmd_rangeCommand122, theSubnetCommands);
		setCommandEnable(ioMap, w::cmd_accessControl, flag(theRange, 1));
		setCommandEnable(ioMap, w::cmd_reverseZoneCommand123, theCanCreateMasters && !theRoot);
		setCommandEnable(ioMap, w::cmd_reverseZoneCommand124, theCanCreateMasters && !theRoot);
	}
}

void xwManagerAddressRangeList::getEnabledExpandCollapse(commandMap& ioMap)
{
	xwTree::nodeVector theSelected;
	itsTree->getSelectedNodes(theSelected);
	// With one closed and one open row only Expand is offered, with open rows alone only Collapse,
	// and with rows that have no children neither.
	bool theAnyCollapsed = false;
	bool theAnyExpanded = false;
	for (xwTree::node* theNode : theSelected)
	{
		if (theNode->children.empty())
			continue;
		(theNode->expanded ? theAnyExpanded : theAnyCollapsed) = true;
	}
	setCommandEnable(ioMap, w::cmd_expand, theAnyCollapsed);
	setCommandEnable(ioMap, w::cmd_collapse, theAnyExpanded && !theAnyCollapsed);
}

void xwManagerAddressRangeList::getEnabledCommandsOnFolder(commandMap& ioMap, xwFolderFilter* inFolderFilter)
{
	// The base's rules come first; the conditions of the folder's ranges and of the administration
	// right follow, and the scope list's shared rules come last.
	xwManagerList::getEnabledCommandsOnFolder(ioMap, inFolderFilter);
	if (inFolderFilter)
	{
		const std::set<un32>& theIDs = inFolderFilter->getObjectIDs();
		std::vector<xwIPAMRange> theRanges;
		// The set is copied into a vector, as the cache lookup takes its IDs that way.
		gConfig.getRangesByID(std::vector<un32>(theIDs.begin(), theIDs.end()), theRanges);
		for (const xwIPAMRange& theRange : theRanges)
		{
			setCommandEnable(ioMap, w::cmd_rangeProperties, theRange.rangeType == kind_range);
			setCommandEnable(ioMap, w::cmd_accessControl, flag(theRange, 1));
		}
	}
	const bool theAdmin = canAdminListType();
	setCommandEnable(ioMap, w::cmd_createFolder, theAdmin);
	setCommandEnable(ioMap, w::cmd_delete, theAdmin);
	setCommandEnable(ioMap, w::cmd_renameFolder, theAdmin);
	xwManagerScopeList::_getEnabledCommandsOnFolder(this, ioMap, inFolderFilter);
}

bool xwManagerAddressRangeList::supportsCommandInToolbar(commandType inCommand)
{
	switch (inCommand)
	{
	case w::cmd_toggleHierarchial:
		// The toggle is offered just while the current bucket allows a hierarchy, which those of
		// AD sites and cloud networks do not.
		return supportsHierMode();
	case w::cmd_addressUtilization:
	case w::cmd_history:
		return true;
	default:
		return xwManagerList::supportsCommandInToolbar(inCommand);
	}
}

// ---- commands

bool xwManagerAddressRangeList::doCommand(commandType inCommand, bool inIsInLeftHandList,
                                          xwTree::filter* inBucketFilter)
{
	if (inBucketFilter)
		xwListCheckFailed(__FILE__, __LINE__, "!inBucketFilter");
	// A bucket of one DHCP server passes that server's ID on to the command. With another filter,
	// or none, the cast gives null and the ID stays 0xFFFFFFFF.
	const auto* const theServerFilter = dynamic_cast<xwManagerScopeList::filterByServerID*>(getBucketFilter());
	const un32 theServerID = theServerFilter ? theServerFilter->itsServerID : kNoID;
	// The scope list's shared handler gets each command first, and the base sees only what it did
	// not handle.
	if (xwManagerScopeList::_doCommand(this, inCommand, theServerID, inIsInLeftHandList, inBucketFilter))
		return true;
	return xwManagerList::doCommand(inCommand, inIsInLeftHandList, inBucketFilter);
}

bool xwManagerAddressRangeList::doCommandOnFolder(commandType inCommand, xwFolderFilter* inFolderFilter)
{
	// The command works on the ranges in the folder, whatever rows are selected in the list.
	if (inFolderFilter && inCommand == w::cmd_rangeProperties)
	{
		const std::set<un32>& theIDs = inFolderFilter->getObjectIDs();
		std::vector<xwIPAMRange> theRanges;
		gConfig.getRangesByID(std::vector<un32>(theIDs.begin(), theIDs.end()), theRanges);
		openRangePropertiesWindow(theRanges);
		return true;
	}
	// Answering true keeps the command from the base.
	if (inFolderFilter && inCommand == w::cmd_accessControl)
		// The access-control dialog has no action in this client.
		return true;
	return xwManagerList::doCommandOnFolder(inCommand, inFolderFilter);
}

// ---- windows

xwIPAMRangeListWindow* xwManagerAddressRangeList::openRangeWindow(un32 inRangeID)
{
	if (!itsManagerWindow)
		return nullptr;
	// A range has at most one window brought up here: an open range window is reused, and an open
	// scope window for the same range takes its place.
	if (xwIPAMRangeListWindow* const theOpen = windowWorkingWith<xwIPAMRangeListWindow>(itsManagerWindow, inRangeID))
	{
		theOpen->bringToFront(true);
		return theOpen;
	}
	if (xwDHCPConfigWindow* const theScopeWindow =
	        windowWorkingWith<xwDHCPConfigWindow>(itsManagerWindow, inRangeID))
	{
		// The caller gets null although a window was shown, because the scope window is of another
		// class. Null therefore does not prove a failure.
		theScopeWindow->bringToFront(true);
		return nullptr;
	}
	xwIPAMRange theRange(0);
	// A new window needs the range's data, so an ID that the cache does not know opens nothing.
	if (!gConfig.getRangeByID(inRangeID, theRange))
		return nullptr;
	xwIPAMRangeListWindow* const theWindow = xwIPAMRangeListWindow::create(theRange);
	if (theWindow)
		theWindow->bringToFront(true);
	return theWindow;
}

xwDHCPConfigWindow* xwManagerAddressRangeList::openScopeWindow(const std::vector<xwScope>& inScopes, un32 inRangeID)
{
	// This must be tested first, as the first scope is read below to find the key.
	if (inScopes.empty())
	{
		xwListCheckFailed(__FILE__, __LINE__, "!inScopes.empty()");
		return nullptr;
	}
	if (!itsManagerWindow)
		return nullptr;
	// Without a range ID the first scope's own range identifies the window to look for.
	const un32 theKey = inRangeID == kNoID ? inScopes.front().ipRangeID : inRangeID;
	if (xwDHCPConfigWindow* const theFound =
	        windowWorkingWith<xwDHCPConfigWindow>(itsManagerWindow, theKey))
	{
		theFound->bringToFront(true);
		return theFound;
	}
	// A range window is looked for only with a range ID from the caller, not with the key taken
	// from the scope.
	if (inRangeID != kNoID)
		if (xwIPAMRangeListWindow* const theRangeWindow = windowWorkingWith<xwIPAMRangeListWindow>(itsManagerWindow, inRangeID))
		{
			theRangeWindow->bringToFront(true);
			return nullptr;
		}
	xwIPAMRange theRange(kind_range);
	// Without an ID, or after a failed lookup, the window is created with a blank plain range; the
	// assignment makes sure that nothing from the lookup is left in it.
	if (inRangeID != kNoID && !gConfig.getRangeByID(inRangeID, theRange))
		theRange = xwIPAMRange(kind_range);
	xwDHCPConfigWindow* const theWindow = xwDHCPConfigWindow::create(inScopes, theRange);
	if (theWindow)
		theWindow->bringToFront(true);
	return theWindow;
}

xwDHCPConfigWindow* xwManagerAddressRangeList::openScopeWindow(un32 inScopeRangeID, un32 inRangeID)
{
	if (!itsManagerWindow)
		return nullptr;
	// The range's ID identifies the window if there is one, else the ID of the scope's range. Both
	// searches below use this key, whereas the overload above looks for a range window by the
	// caller's ID alone.
	const un32 theKey = inRangeID == kNoID ? inScopeRangeID : inRangeID;
	if (xwDHCPConfigWindow* const theFound =
	        windowWorkingWith<xwDHCPConfigWindow>(itsManagerWindow, theKey))
	{
		theFound->bringToFront(true);
		return theFound;
	}
	if (xwIPAMRangeListWindow* const theRangeWindow = windowWorkingWith<xwIPAMRangeListWindow>(itsManagerWindow, theKey))
	{
		theRangeWindow->bringToFront(true);
		return nullptr;
	}
	// The scopes are fetched only when no open window could be reused.
	std::vector<xwScope> theScopes;
	gConfig.getScopesByRangeID(inScopeRangeID, theScopes);
	// No scopes for the ID means that the cache does not match what the caller saw. A reload is
	// started and no window opens, so the command has to be given again.
	if (theScopes.empty())
	{
		itsManagerWindow->doReloadFromWexhold();
		return nullptr;
	}
	xwIPAMRange theRange(kind_range);
	if (inRangeID != kNoID && !gConfig.getRangeByID(inRangeID, theRange))
		theRange = xwIPAMRange(kind_range);
	xwDHCPConfigWindow* const theWindow = xwDHCPConfigWindow::create(theScopes, theRange);
	if (theWindow)
		theWindow->bringToFront(true);
	return theWindow;
}

void xwManagerAddressRangeList::openRangePropertiesWindow(const std::vector<xwIPAMRange>& inRanges)
{
	// The dialog works on ranges fetched anew, not on the copies passed in, which serve only for
	// their IDs.
	std::vector<xwIPAMRange> theFresh;
	xwCommandThread* const theThread = newCommandThread();
	theThread->addRequest(new vuzNReqGetIPAMRanges(idsOf(inRanges), theFresh), true, true);
	qvProgressThread* const theRunning = xwThreadLauncher::launchThread(
	    theThread, qvMessage("Loading Range Properties"), itsManagerWindow, xwThreadLauncher::flags_window);
	// theFresh is filled by the request on the other thread, so it is read only after the wait has
	// succeeded. A failed or cancelled load opens no dialog.
	if (!itsManagerWindow || !itsManagerWindow->waitOnThread(theRunning, nullptr))
		return;
	// The cache takes the fetched ranges before the dialog opens, so that the list and the dialog
	// agree.
	gConfig.updateIPAMRanges(theFresh);
	xwDialogBox::handler theDialog(xwIPAMRangePropertiesDialog::create(theFresh, itsManagerWindow));
	theDialog.showModalDialog();
}

// ---- removals

void xwManagerAddressRangeList::doRemoveFromADSite(const std::vector<un32>& inRangeIDs)
{
	// The right is checked before the comment dialog, so that nobody types a comment in vain.
	if (!gUser.canAdminIPAM())
		return;
	std::string theComment;
	// Cancelling the dialog ends the command before anything is sent.
	if (!xwSaveCommentDialog::doSaveCommentDialog(theComment, xwSaveCommentDialog::RemoveFromADSite, std::string(),
	                                              std::string()))
		return;
	std::vector<xwIPAMRange> theFresh;
	xwCommandThread* const theThread = newCommandThread();
	// The removal is queued ahead of the fetch, so that the ranges come back with their changed
	// site.
	theThread->addRequest(new vuzNReqRemoveFromADSite(inRangeIDs, theComment), true, true);
	theThread->addRequest(new vuzNReqGetIPAMRanges(inRangeIDs, theFresh), true, true);
	qvProgressThread* const theRunning = xwThreadLauncher::launchThread(
	    theThread, qvMessage("Changing association(s)"), itsManagerWindow, xwThreadLauncher::flags_window);
	// The cache changes only after both requests went through; otherwise it keeps the ranges as
	// they were.
	if (itsManagerWindow && itsManagerWindow->waitOnThread(theRunning, nullptr))
		gConfig.updateIPAMRanges(theFresh);
}

void xwManagerAddressRangeList::doRemoveFromCloudNetwork(const std::vector<un32>& inRangeIDs)
{
	std::string theComment;
	if (!xwSaveCommentDialog::doSaveCommentDialog(theComment, xwSaveCommentDialog::Clouds, std::string(),
	                                              std::string()))
		return;
	// The request is a RemoveFromCloudNetwork element with a rangeRefs list, one ref for each
	// range, followed by the comment.
	auto* const theCommand = new qvNetRequestXMLCommand();
	theCommand->doWriteStartElement("RemoveFromCloudNetwork");
	theCommand->doWriteStartElement("rangeRefs");
	for (const un32 theID : inRangeIDs)
		theCommand->writeElementString("ref", qvObjReference(objectType_range, theID).asString().c_str());
	// Closes rangeRefs, so that saveComment becomes its sibling; the second end element below
	// closes the command itself. A missing or misplaced one would change the structure.
	theCommand->doWriteEndElement();
	theCommand->writeElementString("saveComment", theComment.c_str());
	theCommand->doWriteEndElement();

	std::vector<xwIPAMRange> theFresh;
	xwCommandThread* const theThread = newCommandThread();
	theThread->addRequest(theCommand, true, true);
	// Fetches the ranges after the change, as doRemoveFromADSite does, so that the cache gets
	// their new cloud network value.
	theThread->addRequest(new vuzNReqGetIPAMRanges(inRangeIDs, theFresh), true, true);
	qvProgressThread* const theRunning = xwThreadLauncher::launchThread(
	    theThread, qvMessage("Changing association(s)"), itsManagerWindow, xwThreadLauncher::flags_window);
	if (itsManagerWindow && itsManagerWindow->waitOnThread(theRunning, nullptr))
		gConfig.updateIPAMRanges(theFresh);
}

void xwManagerAddressRangeList::doRemoveScopeMonitorCommand(const std::vector<un32>& inRangeIDs)
{
	// The removal is the thread's first request and the fetch its second. Unlike the two removals
	// above, this one asks for no comment and does not wait: it returns once the thread is
	// launched, so no local variable may receive the result.
	auto* const theThread =
	    new xwCommandThread(new vuzNReqRemoveScopeMonitors(inRangeIDs), true, false, std::string(), 0);
	// This form of the request stores the ranges it fetches in the cache itself.
	theThread->addRequest(new vuzNReqGetIPAMRanges(inRangeIDs), true, true);
	// The application's manager window is preferred as the owner of the progress display; the
	// list's own window is used when there is none.
	xwThreadLauncher::launchThread(theThread, qvMessage("Removing subnet monitor settings"),
	                               gApp && gApp->getManagerWindow() ? gApp->getManagerWindow() : itsManagerWindow,
	                               xwThreadLauncher::flags_window);
}

// ---- XML and titles

void xwManagerAddressRangeList::asXML(TiXmlElement* ioElement)
{
	// Works on a copy, so the cache is not locked while the XML is built.
	rangesAsXML(copyOfRanges(), ioElement);
}

void xwManagerAddressRangeList::rangesAsXML(const std::vector<xwIPAMRange>& inRanges, TiXmlElement* ioParent)
{
	if (!ioParent)
		return;
	// InsertEndChild stores a copy and returns the node in the document. The ranges must go into
	// that returned node, as additions to the temporary would be lost. An empty list still gives
	// an empty output element.
	TiXmlElement* const theOutput = ioParent->InsertEndChild(TiXmlElement("output"))->ToElement();
	for (const xwIPAMRange& theRange : inRanges)
	{
		// All attributes are set before the element is inserted, because the insertion copies it
		// and later changes would not reach the document.
		TiXmlElement theElement("iprange");
		theElement.SetAttribute("id", std::to_string(theRange.rangeId));
		theElement.SetAttribute("name", theRange.itsTitle);
		theElement.SetAttribute("from", theRange.from.dottedFormat(true));
		theElement.SetAttribute("to", theRange.to.dottedFormat(true));
		theElement.SetAttribute("subnet", theRange.subnet ? 1 : 0);
		theElement.SetAttribute("locked", theRange.locked ? 1 : 0);
		theOutput->InsertEndChild(theElement);
	}
}

void xwManagerAddressRangeList::autoAssignRangesAsXML(TiXmlElement* ioParent)
{
	std::vector<xwIPAMRange> theRanges;
	// The lock covers just the copying; the XML is built after it has been released.
	gConfig.lock();
	theRanges = gConfig.itsAutoAssignRanges;
	gConfig.unlock();
	rangesAsXML(theRanges, ioParent);
}

std::string xwManagerAddressRangeList::getAppropriateWindowTitle(const std::vector<un32>& inRangeIDs,
                                                                 const std::string& inBaseText) const
{
	// A text without the placeholder is reported and then used as it is.
	if (inBaseText.find("$x") == std::string::npos)
		xwListCheckFailed(__FILE__, __LINE__, "inBaseText has $x");
	std::string theValue;
	xwIPAMRange theRange(0);
	// With the base text "Rights of $x", one cached range titled Office gives Rights of "Office",
	// and three ranges give Rights of 3 IP address ranges.
	if (inRangeIDs.size() == 1 && gConfig.getRangeByID(inRangeIDs.front(), theRange))
		theValue = "\"" + theRange.itsTitle + "\"";
	else
		theValue = std::to_string(inRangeIDs.size()) + " " + itsPluralName;
	// The replacement works on a string it may change, so the caller's constant text is copied
	// first.
	std::string theText = inBaseText;
	return qvStringUtils::replaceParam(theText, 'x', theValue);
}

/*
 * Fills the scope list with one row per range that has scopes, and decides which scope commands a
 * selection or folder allows. Rows, filters and selections carry range IDs, not instance IDs, so
 * the rules look up a range's instances in gConfig each time they need them. The static rule
 * functions take the asking list as a parameter and keep no state of their own. They record their
 * answers through setCommandEnable, where a false entry is final, so the result for several
 * instances is the AND of their single answers. The filters share the range ID sets with the
 * status line.
 */
#include "engine/ManagerLists/xwManagerScopeList.h"

#include <algorithm>

#include "controllers/xwFolderFilter.h"
#include "debug/qvInfoLog.h"
#include "engine/ManagerLists/xwListCheck.h"
#include "engine/ManagerLists/xwManagerBucket.h"
#include "engine/xwConfiguration.h"
#include "users/xwUserInfo.h"
#include "util/qvStringUtils.h"

namespace
{
typedef xwManagerWindow w;
// Stands for "no particular server" where a server ID is expected: the answer when no server
// bucket is selected, and the argument for a folder's properties.
constexpr un32 kNoServer = 0xFFFFFFFF;
// Index into kScopeCols, counted from 0: Scope is 0, Server 1, Superscope 2. It has to move with
// the table.
constexpr unsigned kSuperscopeColumn = 2;

// The instance's right to be enabled or disabled.
bool canEnableDisable(const xwScope& inScope)
{
	return inScope.accessFlag4;
}

}

// The order of the two types does not matter. ISC and Kea give true with inAllowISCAndKea set and
// false without it; two equal types give true either way.
bool equivalentServerTypes(voskDHCPServerType inA, voskDHCPServerType inB, bool inAllowISCAndKea)
{
	if (inA == inB)
		return true;
	return inAllowISCAndKea && ((inA == voskDHCPServerType_isc && inB == voskDHCPServerType_kea) ||
	                            (inA == voskDHCPServerType_kea && inB == voskDHCPServerType_isc));
}

// The null name ends the table. filterBySuperscope reads the Superscope column by its position, so
// a column inserted before it also needs a new kSuperscopeColumn.
const xwTree::columnInfo xwManagerScopeList::kScopeCols[] = {
	{"Scope", 0xFFFFFFFF},
	{"Server", 110},
	{"Superscope", 80},
	{"Schedule", 50},
	{"Free", 50},
	{"Utilization", 100},
	{"Title", 100},
	{"Description", 100},
	{nullptr, 0},
};

xwManagerScopeList::xwManagerScopeList(xwManagerWindow* inWindow)
    : xwManagerAddressRangeList(inWindow, objectType_dhcpScope, kScopeCols, "scope", "scopes",
                                "ZNRQ:ManagerWindow:ScopeTree")
{
	itsTitle = "DHCP Scopes";
	itsTree->setType(xwTree::type_list);
	// The custom-field columns of scopes are those of IP ranges.
	itsCustomFieldObjectType = objectType_range;
	// The list can be built without a window, so each use of itsManagerWindow in this class tests
	// it first. doCommand turns the general New command into the one registered here.
	if (itsManagerWindow)
		itsManagerWindow->addHandledCommand(w::cmd_newScope, this);
}

// ---- filters

void xwManagerScopeList::filterByServerID::preRun()
{
	// The set is rebuilt on each run, so the rows are tested against the current configuration and
	// matches stays a plain set lookup. getStatusString reads the size of the same set as its
	// total.
	itsRangeIDs.clear();
	gConfig.getRangeIDsOfScopesOnServer(itsServerID, itsRangeIDs);
}

bool xwManagerScopeList::filterByServerID::matches(xwTree::node* inNode)
{
	return itsRangeIDs.count(userDataAsID(inNode->userData)) != 0;
}

bool xwManagerScopeList::filterBySuperscope::matches(xwTree::node* inNode)
{
	// Guards the fixed column index: a tree whose third column has another title would have the
	// filter compare the wrong cells.
	if (itsTree && itsTree->countCols() > kSuperscopeColumn && itsTree->getColName(kSuperscopeColumn) != "Superscope")
		xwListCheckFailed(__FILE__, __LINE__, "column 2 is Superscope");
	return qvStringUtils::stringCompare(inNode->getCol(kSuperscopeColumn).c_str(), itsName.c_str(), false) == 0;
}

bool xwManagerScopeList::searchWizardFilter::matches(xwTree::node* inNode)
{
	return itsRangeIDs.count(userDataAsID(inNode->userData)) != 0;
}

void xwManagerScopeList::searchWizardFilter::wasRemoved(xwTree* inTree)
{
	// The base class handles the removal first, then the IDs go, so a later use of the filter
	// cannot start with an old selection.
	xwTree::filter::wasRemoved(inTree);
	itsRangeIDs.clear();
}

// ---- the list

bool xwManagerScopeList::matches(bucketfilterType inType)
{
	return inType == w::bucketfilter_all || inType == w::bucketfilter_ipam;
}

bool xwManagerScopeList::canAdminListType()
{
	return gUser.canAdminDHCP();
}

bool xwManagerScopeList::supportsCommandInToolbar(commandType inCommand)
{
	// The first two commands are offered whatever the range list says. The hierarchy toggle is
	// refused because this list is flat.
	switch (inCommand)
	{
	case w::cmd_options:
	case w::cmd_addressUtilization:
		return true;
	case w::cmd_toggleHierarchial:
		return false;
	default:
		return xwManagerAddressRangeList::supportsCommandInToolbar(inCommand);
	}
}

bool xwManagerScopeList::doCommand(commandType inCommand, bool inIsInLeftHandList, xwTree::filter* inBucketFilter)
{
	// New means New Scope in this list; other commands reach the range list unchanged.
	// _getEnabledCommands mirrors this by giving both commands the same state.
	return xwManagerAddressRangeList::doCommand(inCommand == w::cmd_new ? w::cmd_newScope : inCommand,
	                                            inIsInLeftHandList, inBucketFilter);
}

void xwManagerScopeList::update()
{
	treeUpdateHelper theHelper(this, false);
	std::vector<xwIPAMRange> theRanges;
	gConfig.getRangesWithScopes(theRanges);
	// Both counts are stored before the early return, so an empty configuration leaves them at 0
	// and not at the values of the previous update.
	itsRowCount = static_cast<un32>(theRanges.size());
	itsRangeCount = itsRowCount;
	if (theRanges.empty())
		return;
	// Exactly one top-level node is added per range, which is what lets the loop step through the
	// nodes without a bounds check.
	auto theNode = itsTree->addNodes(nullptr, itsRowCount);
	for (const xwIPAMRange& theRange : theRanges)
		theHelper.rangeToNode(theRange, *theNode++);
}

std::string xwManagerScopeList::getStatusString()
{
	const un32 theVisible = itsTree->countVisibleChildren(nullptr);
	un32 theTotal = itsRowCount;
	std::string theSuffix;
	// Under a server bucket the total is the number of ranges on that server, not of the whole
	// list. With 3 visible rows out of 10 the text is "3 of 10 scopes on" and the server's name;
	// with all 10 visible it is "10 scopes on" and the name. If the server can't be found, the
	// total stays the full row count and the suffix is left out.
	if (const auto* const theFilter = dynamic_cast<filterByServerID*>(getBucketFilter()))
	{
		xwDHCPServer theServer;
		if (gConfig.getDHCPServerByID(theFilter->itsServerID, theServer))
		{
			theTotal = static_cast<un32>(theFilter->itsRangeIDs.size());
			theSuffix = " on " + theServer.getName();
		}
	}
	std::string theText = theVisible != theTotal ? std::to_string(theVisible) + " of " : std::string();
	return theText + std::to_string(theTotal) + " " + (theTotal == 1 ? itsSingularName : itsPluralName) + theSuffix;
}

void xwManagerScopeList::setExclusiveFilter(const std::set<un32>& inRangeIDs)
{
	if (!itsManagerWindow)
		return;
	// The bucket is switched before the IDs are stored: should the switch drop this filter while
	// it is active, wasRemoved would empty the set. The window gets a pointer to a member, so the
	// list has to outlive the filter's use.
	itsManagerWindow->switchToBucket(itsManagerWindow->getBaseBucket(objectType_dhcpScope));
	itsExclusiveFilter.itsRangeIDs = inRangeIDs;
	itsManagerWindow->applyExclusiveFilter(&itsExclusiveFilter, "Scope filtering active");
}

void xwManagerScopeList::clearExclusiveFilter()
{
	itsExclusiveFilter.itsRangeIDs.clear();
	if (itsManagerWindow)
		itsManagerWindow->clearExclusiveFilter();
}

un32 xwManagerScopeList::getFilteredDHCPServerID() const
{
	// The cast gives null both without a selected bucket and for a bucket of another kind, such as
	// a superscope, so both yield kNoServer.
	const auto* const theFilter = dynamic_cast<filterByServerID*>(getBucketFilter());
	return theFilter ? theFilter->itsServerID : kNoServer;
}

// ---- the scope rules

void xwManagerScopeList::_getEnabledCommands(xwManagerAddressRangeList* inList, commandMap& ioMap,
                                             bool inIsInLeftHandList, xwTree::filter* inBucketFilter)
{
	if (inBucketFilter)
		xwListCheckFailed(__FILE__, __LINE__, "!inBucketFilter");
	// The window's hook that hides the failover action does nothing in this client; the command
	// is still entered.
	const auto finish = [&ioMap] { ioMap.emplace(w::cmd_failoverCommand35, false); };
	// The left-hand list has no selected ranges to examine, so only the right to create scopes
	// counts there.
	if (inIsInLeftHandList)
	{
		setCommandEnable(ioMap, w::cmd_newScope, gConfig.canCreateScopes());
		finish();
		return;
	}
	// Only the scope list ties New to New Scope; for another list New keeps its own state. A
	// missing New Scope entry is added as disabled first, and New then copies it.
	if (inList->getObjectType() == objectType_dhcpScope)
		ioMap[w::cmd_new] = ioMap.emplace(w::cmd_newScope, false).first->second;

	std::vector<un32> theRangeIDs;
	if (!inList->getSelectedObjects(false, nullptr, theRangeIDs))
	{
		finish();
		return;
	}
	// Properties starts as allowed, unless an earlier rule has disabled it, and the instances
	// below can only take it away.
	setCommandEnable(ioMap, w::cmd_properties, true);
	// These commands work on one range. Disabling them before the loop is enough, since a later
	// true cannot bring them back.
	if (theRangeIDs.size() > 1)
		for (const commandType theCommand : {w::cmd_groups, w::cmd_reconcileScopes, w::cmd_failoverCommand37,
		                                     w::cmd_failoverCommand38, w::cmd_policies, w::cmd_duplicate})
			setCommandEnable(ioMap, theCommand, false);

	const bool theDHCPAdmin = gUser.canAdminDHCP();
	bool theHaveFirst = false;
	xwDHCPServer theFirstServer;
	bool theCompatible = true;
	bool theStrict = true;
	bool theSameServer = true;
	bool theAllowed = true;
	bool theAnyDisabled = false;
	bool theAnyEnabled = false;
	std::set<un32> theSeenServers;
	for (size_t theIndex = 0; theIndex < theRangeIDs.size(); ++theIndex)
	{
		std::vector<xwScope> theScopes;
		gConfig.getScopesByRangeID(theRangeIDs[theIndex], theScopes);
		// A range without instances is a plain range, so the scope commands go. A range with
		// instances loses the two range commands instead. A mixed selection therefore loses both
		// groups.
		if (theScopes.empty())
			for (const commandType theCommand : {w::cmd_properties, w::cmd_options, w::cmd_duplicate, w::cmd_migrateScope})
				setCommandEnable(ioMap, theCommand, false);
		else
		{
			setCommandEnable(ioMap, w::cmd_rangeCommand29, false);
			setCommandEnable(ioMap, w::cmd_rangeCommand27, false);
		}
		for (const xwScope& theScope : theScopes)
		{
			xwDHCPServer theServer;
			gConfig.getDHCPServerByID(theScope.dhcpServerID, theServer);
			if (!theHaveFirst)
			{
				theFirstServer = theServer;
				theHaveFirst = true;
			}
			// Two levels of agreement are kept, both against the first instance's server. With ISC
			// first and Kea second, theStrict turns false and rules out migration, while
			// theCompatible stays true and still permits properties and options.
			if (theServer.getServerType() != theFirstServer.getServerType())
			{
				theStrict = false;
				theCompatible = theCompatible &&
				                equivalentServerTypes(theServer.getServerType(), theFirstServer.getServerType(), true);
			}
			theSameServer = theSameServer && theScope.dhcpServerID == theFirstServer.getID();
			std::string theRelationship;
			const bool theHasFailover = gConfig.getScopeFailoverRelationshipName(theScope.scopeInstanceID, theRelationship);
			const bool theScopeLevel = theServer.supportsFailoverOnScopeLevel();
			// Creating a failover needs all instances on one server, none of them in a
			// relationship yet. For a range split over servers 5 and 6, the second instance makes
			// theSameServer false and so disables the command. The three commands below need the
			// opposite: a relationship on each instance.
			setCommandEnable(ioMap, w::cmd_createFailover, theSameServer && !theHasFailover && theScopeLevel);
			for (const commandType theCommand : {w::cmd_failoverCommand35, w::cmd_failoverCommand37, w::cmd_failoverCommand38})
				setCommandEnable(ioMap, theCommand, theHasFailover && theScopeLevel);
			theAnyDisabled = theAnyDisabled || theScope.enabled == 0;
			theAnyEnabled = theAnyEnabled || theScope.enabled != 0;
			setCommandEnable(ioMap, w::cmd_options, theCompatible && theScope.canReadOptions);
			setCommandEnable(ioMap, w::cmd_properties, theCompatible);
			setCommandEnable(ioMap, w::cmd_groups, theServer.supportsGroups());
			setCommandEnable(ioMap, w::cmd_migrateScope, theDHCPAdmin && theStrict);
			setCommandEnable(ioMap, w::cmd_reconcileScopes, theDHCPAdmin && theServer.supportsReconcileScope());
			setCommandEnable(ioMap, w::cmd_policies, theServer.supportsScopePolicies());
			theAllowed = theAllowed && canEnableDisable(theScope);
			// Duplicate depends on the servers of the first range only; with more ranges selected
			// it has already been disabled above.
			if (theIndex == 0)
				setCommandEnable(ioMap, w::cmd_duplicate, theServer.isAccessible() && theServer.getAccessFlag(3));
			theSeenServers.insert(theScope.dhcpServerID);
		}
	}
	// Whether servers of the type remain can only be asked once theSeenServers is complete, and is
	// asked only if migration survived the loop.
	const auto theMigrate = ioMap.find(w::cmd_migrateScope);
	if (theMigrate != ioMap.end() && theMigrate->second)
		theMigrate->second =
		    gConfig.hasRemainingServersOfType(theFirstServer.getServerType(), theSeenServers, true);
	// A mixed selection offers Enable but not Disable: with one enabled and one disabled instance,
	// theAnyDisabled blocks the first and permits the second. One instance without the right
	// blocks both.
	setCommandEnable(ioMap, w::cmd_disable, theAnyEnabled && theAllowed && !theAnyDisabled);
	setCommandEnable(ioMap, w::cmd_enable, theAllowed && theAnyDisabled);
	finish();
}

void xwManagerScopeList::_getEnabledCommandsOnFolder(xwManagerAddressRangeList* inList, commandMap& ioMap,
                                                     xwFolderFilter* inFolderFilter)
{
	if (inFolderFilter)
	{
		const std::set<un32>& theIDs = inFolderFilter->getObjectIDs();
		std::vector<xwScope> theScopes;
		gConfig.getScopesByRangeIDs(std::vector<un32>(theIDs.begin(), theIDs.end()), theScopes);
		voskDHCPServerType theReference = voskDHCPServerType_unknown;
		for (const xwScope& theScope : theScopes)
		{
			xwDHCPServer theServer;
			gConfig.getDHCPServerByID(theScope.dhcpServerID, theServer);
			// The first known server type becomes the reference for the folder. The comparison is
			// strict, so unlike in a selection, ISC and Kea together disable properties, and a
			// later match does not restore it.
			if (theReference == voskDHCPServerType_unknown)
			{
				theReference = theServer.getServerType();
				setCommandEnable(ioMap, w::cmd_properties, true);
			}
			else
				setCommandEnable(ioMap, w::cmd_properties, theServer.getServerType() == theReference);
		}
	}
	ioMap.emplace(w::cmd_failoverCommand35, false);
}

bool xwManagerScopeList::_doCommand(xwManagerAddressRangeList* inList, commandType inCommand, un32 inServerID,
                                    bool inIsInLeftHandList, xwTree::filter* inBucketFilter)
{
	if (inBucketFilter)
		xwListCheckFailed(__FILE__, __LINE__, "!inBucketFilter");
	return false;
}

bool xwManagerScopeList::_doCommandOnFolder(xwManagerAddressRangeList* inList, commandType inCommand,
                                            xwFolderFilter* inFolderFilter)
{
	if (inCommand != w::cmd_properties || !inFolderFilter)
		return false;
	const std::set<un32>& theIDs = inFolderFilter->getObjectIDs();
	doScopeProperties(inList, std::vector<un32>(theIDs.begin(), theIDs.end()), kNoServer);
	return true;
}

void xwManagerScopeList::doScopeProperties(xwManagerAddressRangeList* inList, const std::vector<un32>& inRangeIDs,
                                           un32 inServerID)
{
	std::vector<xwScope> theScopes;
	gConfig.getScopesByRangeIDs(inRangeIDs, theScopes);
}

// ---- scope instances

void xwManagerScopeList::getAllScopeInstances(const std::vector<un32>& inRangeIDs, std::vector<un32>& outInstanceIDs)
{
	outInstanceIDs.clear();
	// The set removes duplicates and gives the ascending order that the result promises.
	std::set<un32> theIDs;
	for (const un32 theRangeID : inRangeIDs)
	{
		std::vector<xwScope> theScopes;
		gConfig.getScopesByRangeID(theRangeID, theScopes);
		if (theScopes.empty())
			xwListCheckFailed(__FILE__, __LINE__, "!theScopeInstances.empty()");
		for (const xwScope& theScope : theScopes)
			theIDs.insert(theScope.scopeInstanceID);
	}
	outInstanceIDs.assign(theIDs.begin(), theIDs.end());
	if (!inRangeIDs.empty() && outInstanceIDs.empty())
		xwListCheckFailed(__FILE__, __LINE__, "inRangeIDs.empty() || !outScopeInstanceIDs.empty()");
}

bool xwManagerScopeList::getEnableDisableCommandStatus(const std::vector<un32>& inRangeIDs, bool& outCanEnable,
                                                       bool& outCanDisable, bool& outHasDisabledInstances,
                                                       bool& outHasEnabledInstances,
                                                       std::vector<xwNameIDEntry>& outDisabledServers,
                                                       std::vector<xwNameIDEntry>& outEnabledServers)
{
	outCanEnable = outCanDisable = outHasDisabledInstances = outHasEnabledInstances = false;
	outDisabledServers.clear();
	outEnabledServers.clear();
	bool theResult = !inRangeIDs.empty();
	bool theSawMultiple = false;
	bool theTracking = true;
	std::set<un32> theReference;
	for (const un32 theRangeID : inRangeIDs)
	{
		std::vector<xwScope> theScopes;
		gConfig.getScopesByRangeID(theRangeID, theScopes);
		// The first range with several instances sets the reference servers and fills both name
		// lists. Later ones must have the same set of servers: after {1, 2}, another {1, 2}
		// passes, but {1, 3} empties the lists and ends the tracking for good. Ranges with a
		// single instance don't take part in this comparison.
		if (theScopes.size() > 1 && theTracking)
		{
			if (!theSawMultiple)
			{
				theSawMultiple = true;
				for (const xwScope& theScope : theScopes)
				{
					theReference.insert(theScope.dhcpServerID);
					(theScope.enabled == 0 ? outDisabledServers : outEnabledServers)
					    .push_back({theScope.dhcpServerID, gConfig.getDHCPServerName(theScope.dhcpServerID)});
				}
			}
			else
			{
				std::set<un32> theServers;
				for (const xwScope& theScope : theScopes)
					theServers.insert(theScope.dhcpServerID);
				if (theServers != theReference)
				{
					outDisabledServers.clear();
					outEnabledServers.clear();
					theTracking = false;
				}
			}
		}
		for (const xwScope& theScope : theScopes)
		{
			outCanEnable = outCanEnable || (canEnableDisable(theScope) && theScope.enabled == 0);
			outCanDisable = outCanDisable || (canEnableDisable(theScope) && theScope.enabled != 0);
			xwDHCPServer theServer;
			gConfig.getDHCPServerByID(theScope.dhcpServerID, theServer);
			theResult = theResult && theServer.supportsDisabledScopes();
		}
	}
	// The caller is to choose among the instances, so the two general answers are withdrawn and
	// the name lists tell which states occur.
	if (theSawMultiple && theTracking)
	{
		outCanEnable = outCanDisable = false;
		outHasDisabledInstances = !outDisabledServers.empty();
		outHasEnabledInstances = !outEnabledServers.empty();
		return true;
	}
	if (theResult)
	{
		// Enable takes precedence when both would be possible, so a mixed selection is first
		// brought to one state. An empty selection, or one server that does not support disabled
		// scopes, skips this branch and permits neither.
		outCanDisable = outCanDisable && !outCanEnable;
		return false;
	}
	outCanEnable = outCanDisable = false;
	return false;
}

bool xwManagerScopeList::getSingleScopeInstance(un32 inRangeID, un32& outScopeID, std::string& outText)
{
	std::vector<xwScope> theScopes;
	gConfig.getScopesByRangeID(inRangeID, theScopes);
	return true;
}

void xwManagerScopeList::doDuplicateCommand(un32 inRangeID)
{
	std::vector<xwScope> theScopes;
	gConfig.getScopesByRangeID(inRangeID, theScopes);
	if (theScopes.empty())
		xwListCheckFailed(__FILE__, __LINE__, "!theScopeInstances.empty()");
}

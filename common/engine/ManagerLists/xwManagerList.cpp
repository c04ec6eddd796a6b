/*
 * Provides what the manager window's lists share: a tree of rows, the bucket selected for it,
 * default command rights and the rebuild sequence. A rebuild goes through doUpdate(), which resets
 * columns and filters before the virtual update() adds the rows. Command rights start from a
 * cleared map and are narrowed by subclasses, since setCommandEnable() lets a refusal stand. The
 * list owns its tree, but the window and the buckets belong to others, so bucketDeleted() must be
 * called before a selected bucket goes away.
 */
#include "engine/ManagerLists/xwManagerList.h"

#include <algorithm>

#include "controllers/xwCustomFilter.h"
#include "controllers/xwFolderFilter.h"
#include "debug/qvInfoLog.h"
#include "engine/ManagerLists/xwManagerBucket.h"
#include "engine/xwConfiguration.h"
#include "users/xwUserInfo.h"
#include "voskdns/vuzNetTypes.h"

// The column table is kept by pointer and read again at each rebuild, so it must outlive the list;
// the subclasses pass static tables. Custom fields use the object type unless
// itsCustomFieldObjectType is changed later.
xwManagerList::xwManagerList(xwManagerWindow* inWindow, const std::string& inTitle, objectType inType,
                             const xwTree::columnInfo* inColumns, const std::string& inSingularName,
                             const std::string& inPluralName, const std::string& inTreeKey)
    : itsTitle(inTitle),
      itsObjectType(inType),
      itsCustomFieldObjectType(inType),
      itsManagerWindow(inWindow),
      itsTree(new xwTree(inTreeKey, xwTree::type_list, inColumns, kTreeFlags, 0)),
      itsSingularName(inSingularName),
      itsPluralName(inPluralName),
      itsColumnTable(inColumns)
{
}

xwManagerList::~xwManagerList()
{
	// The buckets are the window's: each tells its list when it goes.
	delete itsTree;
}

// Takes ownership of inTree, which must not be the tree already held, since that one is deleted
// first. Node pointers from the old tree become invalid.
void xwManagerList::replaceTree(xwTree* inTree)
{
	delete itsTree;
	itsTree = inTree;
}

bool xwManagerList::matches(bucketfilterType inType)
{
	return inType == xwManagerWindow::bucketfilter_all;
}

bool xwManagerList::supportsCommandInToolbar(commandType inCommand)
{
	// Only the commands named here are expected. A subclass with others must answer them before
	// passing the call on, or the assertion is reached.
	switch (inCommand)
	{
	case xwManagerWindow::cmd_delete:
	case xwManagerWindow::cmd_new:
		return true;
	case xwManagerWindow::cmd_options:
	case xwManagerWindow::cmd_history:
	case xwManagerWindow::cmd_log:
	case xwManagerWindow::cmd_stats:
	case xwManagerWindow::cmd_toggleHierarchial:
	case xwManagerWindow::cmd_addressUtilization:
		return false;
	default:
		qvAssert(false);
		return false;
	}
}

// Combines answers with a logical AND: the first call for a command stores its value, and later
// ones can only turn true into false. The calls true, false, true leave false, whatever their
// order, so one refusing object decides for a whole selection.
void xwManagerList::setCommandEnable(commandMap& ioMap, commandType inCommand, bool inEnable)
{
	const auto iter = ioMap.find(inCommand);
	if (iter == ioMap.end())
		ioMap.emplace(inCommand, inEnable);
	else if (iter->second)
		iter->second = inEnable;
}

void xwManagerList::getEnabledCommands(commandMap& ioMap, bool inIsInLeftHandList, xwTree::filter* inFilter)
{
	typedef xwManagerWindow w;
	// Drops the answers of an earlier selection; without this an old false could never become true
	// again. Subclasses must therefore call this before adding their own entries.
	ioMap.clear();
	const bool theRows = itsTree->countSelectedNodes() != 0;
	const bool theMasters = gConfig.canCreateMasterZones();
	const bool theSlaves = gConfig.canCreateSlaveZones();
	setCommandEnable(ioMap, w::cmd_listCommand81, !inIsInLeftHandList);
	setCommandEnable(ioMap, w::cmd_listCommand96, true);
	setCommandEnable(ioMap, w::cmd_copy, theRows);
	setCommandEnable(ioMap, w::cmd_newZone, theMasters);
	setCommandEnable(ioMap, w::cmd_newZone95, theMasters);
	setCommandEnable(ioMap, w::cmd_newZone84, theSlaves);
	setCommandEnable(ioMap, w::cmd_newZone85, theSlaves);
	setCommandEnable(ioMap, w::cmd_newZone86, theSlaves);
	setCommandEnable(ioMap, w::cmd_newDNSServer, gUser.canAdminDNS());
	setCommandEnable(ioMap, w::cmd_newRange, gUser.canAccessIPAM());
	setCommandEnable(ioMap, w::cmd_ipamCommand92, gUser.canAccessIPAM());
	setCommandEnable(ioMap, w::cmd_newScope, gConfig.canCreateScopes());
	setCommandEnable(ioMap, w::cmd_newDHCPServer, gUser.canAdminDHCP());
	setCommandEnable(ioMap, w::cmd_newAppliance, gUser.canAdminAppliances());
	// Removing from a folder needs a selected bucket with a folder ID other than 0xFFFFFFFF and at
	// least one selected row.
	setCommandEnable(ioMap, w::cmd_newCloudService, gUser.canAdminCloud());
	setCommandEnable(ioMap, w::cmd_removeFromFolder,
	                 itsSelectedBucket && itsSelectedBucket->getFolderID(true) != 0xFFFFFFFF && theRows);
}

void xwManagerList::getEnabledCommandsOnFilter(commandMap& ioMap, xwCustomFilter* inCustomFilter)
{
	if (!inCustomFilter)
		return;
	// Written directly instead of through setCommandEnable(), so the filter's own state replaces
	// any earlier answer, even a false one.
	const bool theEditable = !inCustomFilter->getInfoFlag();
	ioMap[xwManagerWindow::cmd_editSavedFilter] = theEditable;
	ioMap[xwManagerWindow::cmd_delete] = theEditable;
}

bool xwManagerList::doCommand(commandType inCommand, bool inIsInLeftHandList, xwTree::filter* inBucketFilter)
{
	// A bucket filter has meaning only for the left-hand list, so callers must not pass one for
	// the main list.
	qvAssertAs(inIsInLeftHandList || !inBucketFilter, "inIsInLeftHandList || !inBucketFilter");
	return true;
}

bool xwManagerList::doCommandOnFolder(commandType inCommand, xwFolderFilter* inFolderFilter)
{
	if (!inFolderFilter)
		return false;
	// The result tells the caller whether the command was one for folders; false leaves it free to
	// handle the command otherwise. The handled cases need a manager window.
	switch (inCommand)
	{
	case xwManagerWindow::cmd_delete:
		itsManagerWindow->doCmdDeleteFolder(inFolderFilter->getFolderID());
		return true;
	case xwManagerWindow::cmd_createFolder:
		itsManagerWindow->doCmdCreateFolder(inFolderFilter->getFolderID(), inFolderFilter->getObjectType());
		return true;
	case xwManagerWindow::cmd_renameFolder:
		itsManagerWindow->doCmdRenameFolder(inFolderFilter->getFolderID());
		return true;
	default:
		return false;
	}
}

bool xwManagerList::doCommandOnFilter(commandType inCommand, xwCustomFilter* inCustomFilter)
{
	switch (inCommand)
	{
	case xwManagerWindow::cmd_delete:
		itsManagerWindow->delCustomFilter(inCustomFilter);
		return true;
	case xwManagerWindow::cmd_editSavedFilter:
		itsManagerWindow->editCustomFilter(inCustomFilter);
		return true;
	default:
		return false;
	}
}

// Ignores both the side and the filter and reports the selected rows; lists whose buckets stand
// for objects override it.
bool xwManagerList::getSelectedObjects(bool, xwTree::filter*, std::vector<un32>& outIDs)
{
	outIDs.clear();
	xwTree::nodeVector theNodes;
	itsTree->getSelectedNodes(theNodes);
	for (xwTree::node* theNode : theNodes)
		outIDs.push_back(getObjID(theNode));
	return !outIDs.empty();
}

void xwManagerList::bucketSelected(xwManagerBucket* inBucket)
{
	itsSelectedBucket = inBucket;
}

void xwManagerList::bucketDeleted(xwManagerBucket* inBucket)
{
	// Clears the pointer only if it is this bucket, so that deleting another one does not lose the
	// selection.
	if (itsSelectedBucket == inBucket)
		itsSelectedBucket = nullptr;
}

int xwManagerList::compareNodes(xwTree::node* inA, xwTree::node* inB, unsigned inColumn)
{
	// Column 0xFFFFFFFF treats all rows as equal, so no column decides their order.
	if (inColumn == 0xFFFFFFFF)
		return 0;
	return itsTree->compareNodes(inA, inB, inColumn);
}

std::string xwManagerList::getStatusString()
{
	const un64 theTotal = getTotalCountInList();
	const un64 theVisible = itsTree->countVisibleChildren(nullptr);
	std::string theText;
	un64 theLast = 0;
	// A total of 0 means no count is available, so the visible count stands alone. With 12 in
	// total and 5 visible the text is "5 of 12 servers", and with 1 and 0 it is "0 of 1 server",
	// as the total decides between singular and plural.
	if (theTotal == 0 || theTotal == theVisible)
	{
		theLast = theTotal == 0 ? theVisible : theTotal;
		theText = std::to_string(theLast);
	}
	else
	{
		theLast = theTotal;
		theText = std::to_string(theVisible) + " of " + std::to_string(theTotal);
	}
	return theText + " " + (theLast == 1 ? itsSingularName : itsPluralName);
}

un32 xwManagerList::getObjID(xwTree::node* inNode)
{
	return userDataAsID(inNode->userData);
}

int xwManagerList::getOverlayIcon(xwTree::node* inNode)
{
	return hasWarnings(getObjID(inNode)) ? kWarningOverlayIcon : kNoOverlayIcon;
}

un64 xwManagerList::getTotalCountInList()
{
	// Without a window this gives 0, which getStatusString() takes as no total.
	return itsManagerWindow ? itsManagerWindow->getQuickFilter().getDistinctCount() : 0;
}

void xwManagerList::preUpdate()
{
	// Columns go back to the default table before the custom ones are appended, so a changed set
	// of definitions is picked up at each rebuild and custom cells follow the default cells.
	// Filters are refreshed once the columns are in place.
	itsTree->clear();
	itsTree->setColumns(itsColumnTable);
	std::vector<vuzCustomField> theDefinitions;
	if (gConfig.getCustomFieldDefinition(itsCustomFieldObjectType, theDefinitions))
		for (const vuzCustomField& theField : theDefinitions)
			itsTree->addColumn(theField.name, kCustomFieldColumnWidth, 0xFFFFFFFF);
	itsTree->updateFilters();
}

void xwManagerList::doUpdate()
{
	// The begin and end calls enclose the whole rebuild, and preUpdate() must run before update(),
	// because it clears the tree.
	itsTree->beginRebuild();
	preUpdate();
	update();
	postUpdate();
	itsTree->endRebuild();
}

unsigned xwManagerList::getDefaultColCount() const
{
	unsigned theCount = 0;
	// Counts up to the entry with a null name, so each table must end with one; a null table
	// counts as 0.
	if (itsColumnTable)
		while (itsColumnTable[theCount].name)
			++theCount;
	return theCount;
}

xwTree::filter* xwManagerList::getBucketFilter() const
{
	return itsSelectedBucket ? itsSelectedBucket->getFilter() : nullptr;
}

bool xwManagerList::setWarningIDs(const std::vector<un32>& inIDs)
{
	// Compares order as well as content, so the same IDs in another order count as a change and
	// reload the list.
	if (inIDs == itsWarningIDs)
		return false;
	itsWarningIDs = inIDs;
	if (itsManagerWindow)
		itsManagerWindow->reloadList(this);
	return true;
}

bool xwManagerList::hasWarnings(un32 inID) const
{
	// A linear search, run for each row whose overlay icon is asked for.
	return std::find(itsWarningIDs.begin(), itsWarningIDs.end(), inID) != itsWarningIDs.end();
}

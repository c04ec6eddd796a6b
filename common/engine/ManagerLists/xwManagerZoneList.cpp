/*
 * Fills the tree of zone rows from the configuration's cache and decides which rows show, how they
 * sort and what the total is. update() fetches the zones, drops repeated IDs, adds one row for
 * each that is left and keeps the rows in itsRowsInZoneOrder, which the selection queries and the
 * duplicate filter walk later. The list's own filters are attached to the tree once, in the
 * constructor; those that keep zone IDs prepare their set in preRun(), so a run has to begin there
 * before rows are asked. The ID range and the removal count noted by update() serve these sets and
 * the duplicate filter's shortcut.
 */
#include "engine/ManagerLists/xwManagerZoneList.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "controllers/xwFolderFilter.h"
#include "debug/qvInfoLog.h"
#include "engine/ManagerLists/xwManagerBucket.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwView.h"
#include "engine/xwZone.h"
#include "engine/xwZoneFilter.h"
#include "users/xwUserInfo.h"
#include "util/qvStringUtils.h"

// An entry's position is its column number: the zoneColumn values below point into this table, so
// moving an entry means changing them too. The entry with the null name closes the table, which is
// handed on without a count.
const xwTree::columnInfo xwManagerZoneList::kDefaultCols[] = {
	{"Zone Name", 0xFFFFFFFF},
	{"View Name", 120},
	{"Authority", 120},
	{"Zone Scope", 120},
	{"Type", 80},
	{"DNSSEC", 100},
	{"KSK/SSK", 100},
	{"ZSK", 100},
	{nullptr, 0},
};

// Indexed by the numeric zone type, so the order of the entries has to follow that enumeration.
const un32 xwManagerZoneList::kIconIDs[8] = {1, 2, 0, 3, 4, 3, 3, 1};

namespace
{
enum zoneColumn : unsigned
{
	zoneColumn_viewName = 1,
	zoneColumn_zoneScope = 3,
	zoneColumn_dnssec = 5,
	zoneColumn_ksk = 6,
	zoneColumn_zsk = 7
};

// The lowest and the highest ID of the zones (1 and 0 for none), the window of a zone-ID set for them.
std::pair<un32, un32> zoneIDRange(const std::vector<xwZone*>& inZones)
{
	if (inZones.empty())
		return {1, 0};
	// Starting from the opposite extremes lets the first zone set both ends: the IDs 7, 3 and 9
	// give {3, 9}.
	un32 theLowest = 0xFFFFFFFF;
	un32 theHighest = 0;
	for (const xwZone* theZone : inZones)
	{
		theLowest = std::min(theLowest, theZone->getZoneID());
		theHighest = std::max(theHighest, theZone->getZoneID());
	}
	return {theLowest, theHighest};
}

// A setting shows the key tags unless it is a number equal to 0.
bool keyTagsShown(const std::string& inValue)
{
	if (inValue.empty())
		return true;
	try
	{
		return qvStringUtils::strToUn32(inValue.c_str()) != 0;
	}
	catch (const std::exception&)
	{
		// Text that strToUn32() rejects by throwing counts as shown, like the empty setting; "0"
		// hides the tags.
		return true;
	}
}

xwTree::columnVisibility availableWhen(bool inAvailable)
{
	return inAvailable ? xwTree::visibility_visible : xwTree::visibility_unavailable;
}

bool sameViewName(const xwZone* inA, const xwZone* inB)
{
	const xwView* const theA = inA->getView();
	const xwView* const theB = inB->getView();
	// A zone without a view agrees only with another zone without one.
	if (!theA || !theB)
		return theA == theB;
	// An equal name index settles the matter without touching the strings.
	if (theA->getNameIndex() == theB->getNameIndex())
		return true;
	// ASCII letters folded, as the upper-case copies would be, without making them.
	const std::string& theNameA = theA->getName(false);
	const std::string& theNameB = theB->getName(false);
	// The lengths go first, so names of different length are told apart without comparing letters.
	return theNameA.size() == theNameB.size() &&
	       qvStringUtils::stringCompare(theNameA.c_str(), theNameB.c_str(), false) == 0;
}

// Stricter than sameViewName(): zones without a view match nothing here, not even each other, and
// view names are compared by index alone.
bool sameViewNameIndex(const xwZone* inA, const xwZone* inB)
{
	const xwView* const theA = inA->getView();
	const xwView* const theB = inB->getView();
	return theA && theB && theA->getNameIndex() == theB->getNameIndex();
}
}

// ---- the zone filters

bool xwManagerZoneList::zoneFilter::matches(xwTree::node* inNode)
{
	// A row of another node class, or one without a zone, is turned away here, so matchesZone()
	// gets a zone that is not null.
	xwZoneTree::node* const theRow = dynamic_cast<xwZoneTree::node*>(inNode);
	xwZone* const theZone = theRow ? theRow->getZone() : nullptr;
	return theZone && matchesZone(theZone);
}

xwManagerZoneList::filterByServerID::filterByServerID(un32 inServerID) : itsServerID(inServerID)
{
	// Ahead of the duplicate filter, which has order_last: a master that is not on this server is
	// then out already and cannot hide the server's slave copy.
	order = order_first;
}

bool xwManagerZoneList::filterByServerID::matchesZone(xwZone* inZone)
{
	// Asks for the ID and not for the zone's own server. update() keeps one row for a zone seen on
	// several servers, so the row may hold another server's instance and still belong here.
	return itsZoneIDs.contains(inZone->getZoneID());
}

void xwManagerZoneList::filterByServerID::preRun()
{
	// Emptied before the server is looked up: with an unknown server, or one without zones, the
	// set stays empty and no row passes.
	itsZoneIDs.clear();
	const xwServer* const theServer = gConfig.findServerByID(itsServerID);
	if (!theServer)
		return;
	xwZoneFilterByServer theFilter(theServer);
	std::vector<xwZone*> theZones;
	gConfig.getZones(theZones, &theFilter, false);
	if (theZones.empty())
		return;
	const std::pair<un32, un32> theRange = zoneIDRange(theZones);
	// The range is taken from the same zones that are inserted next, so each of their IDs lies
	// within the set's window.
	itsZoneIDs.reset(theRange.first, theRange.second, theZones.size());
	for (const xwZone* theZone : theZones)
		itsZoneIDs.insert(theZone->getZoneID());
}

xwManagerZoneList::filterByViewName::filterByViewName(un32 inViewNameIndex) : itsViewNameIndex(inViewNameIndex)
{
	order = order_first;
}

bool xwManagerZoneList::filterByViewName::matchesZone(xwZone* inZone)
{
	// A zone without a view belongs to no view bucket and is filtered out.
	return inZone->getView() && inZone->getView()->getNameIndex() == itsViewNameIndex;
}

xwManagerZoneList::filterByWorkSet::filterByWorkSet(xwManagerWindow* inWindow) : itsWindow(inWindow)
{
	order = order_first;
}

bool xwManagerZoneList::filterByWorkSet::matches(xwTree::node* inNode)
{
	// No window or an empty work set means no restriction. The base check is skipped as well, so
	// even a row without a zone passes then.
	if (!itsWindow || itsWindow->getWorkSetIDs().empty())
		return true;
	return zoneFilter::matches(inNode);
}

bool xwManagerZoneList::filterByWorkSet::matchesZone(xwZone* inZone)
{
	return itsWindow->isInWorkSet(inZone->getServer());
}

xwManagerZoneList::duplZoneFilter::duplZoneFilter(xwManagerZoneList* inList) : itsList(inList)
{
	// Last, because a master may hide its copies only after it got past the other filters itself.
	order = order_last;
}

void xwManagerZoneList::duplZoneFilter::preRun()
{
	// While this is false, matches() collects the masters as they pass; it turns true only after
	// the walk below is complete.
	itsRunning = false;
	itsZoneIDs.reset(itsList->getLowestRowZoneID(), itsList->getHighestRowZoneID(),
	                 itsList->getRowsInZoneOrder().size());
	// The masters that reach this filter, found in zone order before any row is asked, so that the
	// order the rows are shown in never changes which slave copies are hidden. Only a master with
	// other instances of its name can hide a row. When the run itself asks the rows in zone order
	// with the masters first, each master is taken as it passes, before any row it could hide.
	if (!itsTree || (itsTree == itsList->getTree() && itsList->rowsMeetMastersFirst()))
		return;
	for (xwTree::node* theRow : itsList->getRowsInZoneOrder())
	{
		xwZone* const theZone = static_cast<xwZoneTree::node*>(theRow)->getZone();
		// matches() searches backwards from a row through getPrevInstance(), so a master with no
		// later instance cannot be reached from another row and need not be recorded.
		if (!theZone || theZone->getType() != zt_master || !theZone->getNextInstance())
			continue;
		// Only the filters in front of this one are asked: a master that the server filter drops,
		// for example, must not hide the copies that remain visible.
		if (itsTree->matchesFiltersBefore(theRow, this))
			itsZoneIDs.insert(theZone->getZoneID());
	}
	itsRunning = true;
}

void xwManagerZoneList::duplZoneFilter::postRun()
{
	// Back to the collecting state with nothing known, so that the masters of one run do not carry
	// over into the next.
	itsRunning = false;
	itsZoneIDs.clear();
}

bool xwManagerZoneList::duplZoneFilter::matches(xwTree::node* inNode)
{
	xwZoneTree::node* const theRow = dynamic_cast<xwZoneTree::node*>(inNode);
	xwZone* const theZone = theRow ? theRow->getZone() : nullptr;
	if (!theZone)
		return false;
	if (theZone->getType() == zt_master)
	{
		// After the walk ahead the set holds every master that passes the filters in front, as
		// this one did; only a master with a later instance can be asked for, and it is there.
		if (!itsRunning)
			itsZoneIDs.insert(theZone->getZoneID());
		// Masters are never hidden by this filter, however many instances the name has.
		return true;
	}
	if (itsZoneIDs.empty())
		return true;
	// Rows of any type but master get here, stub and forward zones too. Take a master with ID 5 in
	// the set and a slave with ID 9: if the walk back from 9 meets 5 and both views share a name
	// index, row 9 is hidden; with different indexes it stays.
	for (const xwZone* theInstance = theZone; theInstance; theInstance = theInstance->getPrevInstance())
		if (itsZoneIDs.contains(theInstance->getZoneID()) && sameViewNameIndex(theInstance, theZone))
			return false;
	return true;
}

bool xwManagerZoneList::countMasterAndUniqueSlaveZones::matchesZone(xwZone* inZone)
{
	// The total is the size of the set, so this filter lets each zone through and only decides
	// whether its ID is added. A master adds its own ID; another zone adds its ID unless a master
	// already counted stands among its earlier instances in a view of the same name. Master 5
	// followed by its slaves 9 and 12 counts 1; the two slaves without a master count 2.
	if (inZone->getType() == zt_master)
	{
		itsZoneIDs.insert(inZone->getZoneID());
		return true;
	}
	for (const xwZone* theInstance = inZone; theInstance; theInstance = theInstance->getPrevInstance())
		if (theInstance->getType() == zt_master && itsZoneIDs.contains(theInstance->getZoneID()) &&
		    sameViewName(theInstance, inZone))
			return true;
	itsZoneIDs.insert(inZone->getZoneID());
	return true;
}

void xwManagerZoneList::countMasterAndUniqueSlaveZones::setIDRange(un32 inLowest, un32 inHighest)
{
	itsLowestID = inLowest;
	itsHighestID = inHighest;
}

void xwManagerZoneList::countMasterAndUniqueSlaveZones::preRun()
{
	// Resetting also starts the count again, as getCount() is the size of this set. The range is
	// the one update() passed to setIDRange(); the number of root rows is the expected size.
	itsZoneIDs.reset(itsLowestID, itsHighestID, itsTree ? itsTree->getRootNodes().size() : 0);
}

// ---- the list

xwManagerZoneList::xwManagerZoneList(xwManagerWindow* inWindow)
    : xwManagerList(inWindow, "DNS Zones", objectType_dnsZone, kDefaultCols, "zone", "zones",
                    "ZNRQ:ManagerWindow:DNSZoneTree"),
      itsWorkSetFilter(inWindow),
      itsDuplicateFilter(this)
{
	// In front of the duplicate filter, so the total does not depend on which copies that filter
	// hides.
	itsCounter.order = xwTree::filter::order_first;
	// Has to come before the filters are added, as they belong on the new tree. getZoneTree() and
	// the static casts of rows rely on the tree being an xwZoneTree.
	replaceTree(new xwZoneTree("ZNRQ:ManagerWindow:DNSZoneTree", xwTree::type_list, kDefaultCols, kTreeFlags, 0));
	itsTree->addFilter(&itsDuplicateFilter);
	itsTree->addFilter(&itsCounter);
	itsTree->addFilter(&itsWorkSetFilter);
	if (inWindow)
		for (const commandType theCommand : {xwManagerWindow::cmd_newZone, xwManagerWindow::cmd_newZone95,
		                                     xwManagerWindow::cmd_newZone84, xwManagerWindow::cmd_newZone85,
		                                     xwManagerWindow::cmd_newZone86})
			inWindow->addHandledCommand(theCommand, this);
}

xwManagerZoneList::~xwManagerZoneList()
{
	// The own filters go before the tree: it must not ask them as it goes.
	itsTree->clearAllFilters();
	itsRowsInZoneOrder.clear();
}

bool xwManagerZoneList::matches(bucketfilterType inType)
{
	return inType == xwManagerWindow::bucketfilter_dns || inType == xwManagerWindow::bucketfilter_all;
}

bool xwManagerZoneList::doCommand(commandType inCommand, bool inIsInLeftHandList, xwTree::filter* inBucketFilter)
{
	qvAssert(inIsInLeftHandList || !inBucketFilter);
	switch (inCommand)
	{
	case xwManagerWindow::cmd_newZone:
	case xwManagerWindow::cmd_newZone95:
	case xwManagerWindow::cmd_newZone84:
	case xwManagerWindow::cmd_newZone85:
	case xwManagerWindow::cmd_newZone86:
		// The front end's zone commands create zones; the numbers stay reserved.
		return true;
	default:
		return xwManagerList::doCommand(inCommand, inIsInLeftHandList, inBucketFilter);
	}
}

bool xwManagerZoneList::getSelectedObjects(bool inIsInLeftHandList, xwTree::filter*, std::vector<un32>& outIDs)
{
	qvAssertAs(!inIsInLeftHandList, "!inIsInLeftHandList");
	xwTree::nodeVector theRows;
	getSelectedRows(theRows);
	for (xwTree::node* theRow : theRows)
		if (xwZone* const theZone = nodeToZone(theRow))
			outIDs.push_back(theZone->getZoneID());
	// Callers pass an empty vector: the IDs are appended, and the result looks at the whole
	// vector, not at what was added here.
	return !outIDs.empty();
}

bool xwManagerZoneList::isAllowedToDrag()
{
	if (!gUser.canAdminDNS())
		return false;
	xwTree::nodeVector theRows;
	getSelectedRows(theRows);
	if (theRows.empty())
		return false;
	for (xwTree::node* theRow : theRows)
	{
		const xwZone* const theZone = nodeToZone(theRow);
		if (!theZone)
			return false;
		// A single row of another type forbids dragging the whole selection.
		switch (theZone->getType())
		{
		case zt_master:
		case zt_slave:
		case zt_stub:
		case zt_forward:
			break;
		default:
			return false;
		}
	}
	return true;
}

void xwManagerZoneList::bucketSelected(xwManagerBucket* inBucket)
{
	xwManagerList::bucketSelected(inBucket);
	// Both are reset first because updateFilterData() sets at most one of them and leaves the
	// other alone while a zone filter is selected.
	itsServerFilterID = 0xFFFFFFFF;
	itsViewFilterIndex = 0xFFFFFFFF;
	// Null for a bucket whose filter is not a zoneFilter; the list then acts as if no zone filter
	// were selected.
	itsCurrentZoneFilter = inBucket ? dynamic_cast<zoneFilter*>(inBucket->getFilter()) : nullptr;
	updateFilterData();
}

void xwManagerZoneList::bucketDeleted(xwManagerBucket* inBucket)
{
	// Forgotten before the base class handles the bucket, so the pointer does not outlive the
	// bucket's filter.
	if (inBucket && itsCurrentZoneFilter && inBucket->getFilter() == itsCurrentZoneFilter)
		itsCurrentZoneFilter = nullptr;
	xwManagerList::bucketDeleted(inBucket);
}

int xwManagerZoneList::compareNodes(xwTree::node* inA, xwTree::node* inB, unsigned inColumn)
{
	// Two zones in the name column are ordered by xwZone::compare(); other columns, and rows
	// without a zone, are left to the base class.
	if (inColumn == 0)
	{
		const xwZone* const theA = nodeToZone(inA);
		const xwZone* const theB = nodeToZone(inB);
		if (theA && theB)
			return xwZone::compare(theA, theB, false);
	}
	return xwManagerList::compareNodes(inA, inB, inColumn);
}

std::string xwManagerZoneList::getStatusString()
{
	std::string theText = xwManagerList::getStatusString();
	// 0xFFFFFFFF stands for no filter. A bucket sets either the view or the server, so at most one
	// of the two endings is added.
	if (itsViewFilterIndex != 0xFFFFFFFF)
		theText += " in " + xwView::lookupViewName(itsViewFilterIndex, true);
	if (itsServerFilterID != 0xFFFFFFFF)
		if (const xwServer* const theServer = gConfig.findServerByID(itsServerFilterID))
			theText += " on " + theServer->getName();
	return theText;
}

void xwManagerZoneList::updateCustomFields(const std::vector<vuzCustomFieldValuesObjectID>& inValues)
{
	if (!gConfig.hasCustomFieldDefinition(objectType_dnsZone))
		return;
	// Values for an ID that has no zone in the cache are passed over.
	for (const vuzCustomFieldValuesObjectID& theEntry : inValues)
		if (xwZone* const theZone = gConfig.getZoneByID(theEntry.objectId))
			theZone->setCustomFields(theEntry.values);
	doUpdate();
}

int xwManagerZoneList::getOverlayIcon(xwTree::node* inNode)
{
	if (const xwZone* const theZone = nodeToZone(inNode))
	{
		// The first test that holds wins, so the order is a ranking: a directory-integrated master
		// gets 21 and never reaches the 19 for plain masters and slaves.
		if (theZone->isZoneScope())
			return 17;
		if (theZone->isADIntegrated())
			return 21;
		if (theZone->getZoneCategory() == voskZoneCategory_dynamic)
			return 20;
		if (!theZone->getZoneReplicationGroupName().empty())
			return 22;
		if (theZone->getType() == zt_master || theZone->getType() == zt_slave)
			return 19;
	}
	return xwManagerList::getOverlayIcon(inNode);
}

un64 xwManagerZoneList::getTotalCountInList()
{
	// The result of the counter's latest run; it changes when the filters run again, not when this
	// is called.
	return itsCounter.getCount();
}

bool xwManagerZoneList::getCustomFields(xwTree::node* inNode, std::vector<vuzCustomFieldValue>& outValues)
{
	const xwZone* const theZone = nodeToZone(inNode);
	if (!theZone)
		return false;
	outValues = theZone->getCustomFields();
	return true;
}

void xwManagerZoneList::update()
{
	xwZoneTree* const theTree = getZoneTree();
	// Emptied before the tree's update begins, so that no pointers to old rows are left here to be
	// walked.
	itsRowsInZoneOrder.clear();
	theTree->startUpdate();
	// Taken before the zones are: a zone let go from here on is not the one its row was made for.
	itsRowsRemovalCount = gConfig.getZoneRemovalCount();
	std::vector<xwZone*> theZones;
	gConfig.getZones(theZones, nullptr, true);
	theTree->setColVisibility(zoneColumn_viewName, availableWhen(gConfig.hasViews()));
	theTree->setColVisibility(zoneColumn_zoneScope, availableWhen(gConfig.hasZoneScopes()));

	// A zone seen on several servers under one ID (directory-integrated) gives one row: the first.
	std::tie(itsLowestRowZoneID, itsHighestRowZoneID) = zoneIDRange(theZones);
	itsSeenZoneIDs.reset(itsLowestRowZoneID, itsHighestRowZoneID, theZones.size());
	// insert() returns false for an ID it already holds, and the order of the remaining zones is
	// kept: the IDs 4, 7, 4 leave 4, 7.
	theZones.erase(std::remove_if(theZones.begin(), theZones.end(),
	                              [this](const xwZone* inZone) { return !itsSeenZoneIDs.insert(inZone->getZoneID()); }),
	               theZones.end());
	itsSeenZoneIDs.clear();
	itsCounter.setIDRange(itsLowestRowZoneID, itsHighestRowZoneID);
	// Holds until the loop below meets a master behind a zone of another type.
	itsMasterRowsFirst = true;

	const bool theSigned = std::any_of(theZones.begin(), theZones.end(), [](const xwZone* inZone) {
		return inZone->getType() == zt_master && inZone->isSigned();
	});
	// The setting matters only if some master is signed. Without one all three DNSSEC columns are
	// unavailable; with one and the setting at 0, only the two key columns are.
	const bool theKeyTags = theSigned && keyTagsShown(gConfig.itsSystemSettings.get("showDNSSECKeyTags"));
	theTree->setColVisibility(zoneColumn_dnssec, availableWhen(theSigned));
	theTree->setColVisibility(zoneColumn_ksk, availableWhen(theKeyTags));
	theTree->setColVisibility(zoneColumn_zsk, availableWhen(theKeyTags));

	if (!theZones.empty())
	{
		// All rows are made in one call, and the returned iterator moves in step with the zones,
		// one row for each.
		auto theRow = theTree->addNodes(nullptr, static_cast<unsigned>(theZones.size()));
		itsRowsInZoneOrder.reserve(theZones.size());
		bool theOtherSeen = false;
		for (xwZone* theZone : theZones)
		{
			xwZoneTree::node* const theNode = static_cast<xwZoneTree::node*>(*theRow++);
			theNode->setZone(theZone);
			theNode->userData = idAsUserData(theZone->getZoneID());
			if (!theZone->isEnabled())
			{
				theNode->inactive = true;
				theNode->color = xwTree::color_grey;
			}
			const unsigned theType = theZone->getType();
			// The order master, slave, master clears itsMasterRowsFirst at the third row; master,
			// master, slave leaves it set.
			if (theType != zt_master)
				theOtherSeen = true;
			else if (theOtherSeen)
				itsMasterRowsFirst = false;
			qvAssertAs(theType < sizeof(kIconIDs) / sizeof(un32), "z->getType() < sizeof(kIconIDs) / sizeof(qvUn32)");
			// The index is tested here as well as in the assertion; a type beyond the table gets
			// icon 0.
			theNode->icon = theType < sizeof(kIconIDs) / sizeof(kIconIDs[0]) ? kIconIDs[theType] : 0;
			itsRowsInZoneOrder.push_back(theNode);
		}
	}
	updateFilterData();
}

bool xwManagerZoneList::rowsMeetMastersFirst() const
{
	// The two cheap tests go first, so the row vectors are compared element by element only if
	// both hold.
	return itsMasterRowsFirst && gConfig.getZoneRemovalCount() == itsRowsRemovalCount &&
	       itsTree->getRootNodes() == itsRowsInZoneOrder;
}

void xwManagerZoneList::updateFilterData()
{
	// A zone filter that is neither of the two kinds below leaves both values as they are, which
	// is why bucketSelected() resets them beforehand.
	if (!itsCurrentZoneFilter)
	{
		itsServerFilterID = 0xFFFFFFFF;
		itsViewFilterIndex = 0xFFFFFFFF;
	}
	else if (const filterByServerID* const theServer = dynamic_cast<const filterByServerID*>(itsCurrentZoneFilter))
		itsServerFilterID = theServer->getServerID();
	else if (const filterByViewName* const theView = dynamic_cast<const filterByViewName*>(itsCurrentZoneFilter))
		itsViewFilterIndex = theView->getViewNameIndex();
}

xwZone* xwManagerZoneList::nodeToZone(xwTree::node* inNode)
{
	xwZoneTree::node* const theRow = dynamic_cast<xwZoneTree::node*>(inNode);
	xwZone* const theZone = theRow ? theRow->getZone() : nullptr;
	// A row without a zone is reported by the assertion, and null can still be returned, so
	// callers test the result.
	qvAssertAs(theZone, "zNode && zNode->itsZone");
	return theZone;
}

void xwManagerZoneList::getSelectedRows(xwTree::nodeVector& outRows) const
{
	outRows.clear();
	// Walks the list's own vector, so the selection comes out in zone order, however the rows are
	// sorted on screen.
	for (xwTree::node* theRow : itsRowsInZoneOrder)
		if (itsTree->isSelected(theRow))
			outRows.push_back(theRow);
}

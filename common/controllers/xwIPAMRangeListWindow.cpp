/*
 * Shows the addresses of an IP range, or the devices a query found, as rows over a map of entries
 * keyed by address; a row's userData points at its entry in the map. A range loads in two steps:
 * finishThread takes the blocks and access bits from the first thread, builds the columns and free
 * rows, and starts the second, whose entries arrive through addIPAMEntry. The rows must stay in
 * address order for the binary searches. Entries that belong in the middle wait in itsPendingRows
 * until insertPendingRows places them together.
 */
#include "controllers/xwIPAMRangeListWindow.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <variant>
#include <vector>

#include "controllers/qvDialogManager.h"
#include "controllers/qvProgressThread.h"
#include "controllers/xwApplication.h"
#include "controllers/xwCustomFieldUtil.h"
#include "controllers/xwHistoryQueryWindow.h"
#include "controllers/xwIPAMAddressCommands.h"
#include "controllers/xwIPAMRangeListWindowSkinBase.h"
#include "controllers/xwIPAMWindowFactory.h"
#include "controllers/xwManagerWindow.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvException.h"
#include "messages/qvMessage.h"
#include "netrequests/vuzNReqIPAMGetDeviceList.h"
#include "threads/xwCommandThread.h"
#include "threads/xwGetIPAMRangeDataThread.h"
#include "threads/xwRemoveAddressesThread.h"
#include "users/xwUserInfo.h"
#include "util/qvMessageReporter.h"
#include "util/qvScopedFlag.h"

namespace
{
// The values of rangeType that isScope and isContainer test for.
constexpr un32 kRangeKindScope = 1;
constexpr un32 kRangeKindContainer = 2;
constexpr unsigned kLaunchFlags = xwThreadLauncher::flags_window;
}

// appendEntryText writes its fields in this order. doCommonSetup adds the last-seen pair and the
// custom fields behind these eleven columns, so a column added here also moves
// kIPAMRangeListLastSeenColumnPlace.
const xwTree::columnInfo xwIPAMRangeListWindow::kColumns[] = {
    {"Address", 0xFFFFFFFF},          {"Type", 0xFFFFFFFF},           {"DNS Names", 0xFFFFFFFF},
    {"PTR Status", 0xFFFFFFFF},       {"Aging", 0xFFFFFFFF},          {"Device", 0xFFFFFFFF},
    {"Interface", 0xFFFFFFFF},        {"Platform", 0xFFFFFFFF},       {"State", 0xFFFFFFFF},
    {"Cloud DNS Name", 0xFFFFFFFF},   {"Public IP Address", 0xFFFFFFFF}, {nullptr, 0}};

// ---- entry storage

template <class E>
xwIPAMRangeListInterface::entry& xwIPAMRangeListWindow::entryStorage::store(E&& inEntry)
{
	// A copy of the address: the entry's contents may be moved away below.
	const qvIPv6 theAddress = inEntry.addr;
	// Entries mostly arrive in address order: past the last one the place is known.
	if (itsEntries.empty() || itsEntries.rbegin()->first < theAddress)
		return itsEntries.emplace_hint(itsEntries.end(), theAddress, std::forward<E>(inEntry))->second;
	// Here the address is not past the last entry. With .1 and .3 stored, .3 finds its own entry
	// and overwrites it in place, so that row pointers to it stay valid; .2 finds .3 and is
	// inserted before it.
	const auto theFound = itsEntries.lower_bound(theAddress);
	if (theFound != itsEntries.end() && !(theAddress < theFound->first))
	{
		// The caller may pass the stored entry itself; moving it onto itself could empty its
		// texts.
		if (&theFound->second != &inEntry)
			theFound->second = std::forward<E>(inEntry);
		return theFound->second;
	}
	return itsEntries.emplace_hint(theFound, theAddress, std::forward<E>(inEntry))->second;
}

xwIPAMRangeListInterface::entry& xwIPAMRangeListWindow::entryStorage::addIPAMEntry(const entry& inEntry)
{
	return store(inEntry);
}

xwIPAMRangeListInterface::entry& xwIPAMRangeListWindow::entryStorage::addIPAMEntry(entry&& inEntry)
{
	return store(std::move(inEntry));
}

xwIPAMRangeListInterface::entry* xwIPAMRangeListWindow::entryStorage::find(const qvIPv6& inAddress)
{
	const auto theFound = itsEntries.find(inAddress);
	return theFound == itsEntries.end() ? nullptr : &theFound->second;
}

const xwIPAMRangeListInterface::entry* xwIPAMRangeListWindow::entryStorage::find(const qvIPv6& inAddress) const
{
	const auto theFound = itsEntries.find(inAddress);
	return theFound == itsEntries.end() ? nullptr : &theFound->second;
}

xwIPAMRangeListInterface::entry* xwIPAMRangeListWindow::entryStorage::find(const qvIPv6& inAddress, bool inCreate)
{
	if (!inCreate)
		return find(inAddress);
	// The map makes a default entry for an address it lacks. Such an entry does not know its key,
	// so the address is set here; for an existing entry this changes nothing.
	entry& theEntry = itsEntries[inAddress];
	theEntry.addr = inAddress;
	return &theEntry;
}

// ---- filter and sort handler

bool xwIPAMRangeListWindow::filterEmptyAddresses::matches(xwTree::node* inNode)
{
	return itsWin && itsWin->isInUse(inNode);
}

// Compares the times of the entries, because texts such as "Today at" and "Yesterday at" do not
// sort by time. The entries are found through the address in column 0; a row without a readable
// address or a stored entry counts as equal to the other.
int xwIPAMRangeListWindow::compareLastSeenDatesHandler::compareNodes(const xwTree* inTree, xwTree::node* inA,
                                                                     xwTree::node* inB, unsigned inCol) const
{
	if (!inA || !inB)
		return 0;
	qvIPv6 theA;
	qvIPv6 theB;
	if (!theA.set(inA->getCol(0)) || !theB.set(inB->getCol(0)))
		return 0;
	return compareLastSeen(itsWindow->itsEntryStorage.find(theA), itsWindow->itsEntryStorage.find(theB));
}

int xwIPAMRangeListWindow::compareLastSeen(const entry* inA, const entry* inB)
{
	if (!inA || !inB)
		return 0;
	const un32 theSeenA = inA->lastSeen.getTimeAsSecSince1970();
	const un32 theSeenB = inB->lastSeen.getTimeAsSecSince1970();
	// Compared rather than subtracted: the seconds are unsigned, and a difference could wrap.
	return theSeenA < theSeenB ? -1 : theSeenA > theSeenB ? 1 : 0;
}

xwTree::textColor xwIPAMRangeListWindow::lastSeenColor(const entry& inEntry)
{
	// An address never seen gets 2, one seen before its last check gets 3, any other gets 4. Seen
	// at 100 and checked at 200 gives 3; seen and checked at 200 gives 4.
	un32 theColor = 4;
	if (inEntry.lastSeen.empty())
		theColor = 2;
	else if (inEntry.lastSeen.getTimeAsSecSince1970() < inEntry.lastChecked.getTimeAsSecSince1970())
		theColor = 3;
	return static_cast<xwTree::textColor>(theColor);
}

void xwIPAMRangeListWindow::appendDNSNames(std::string& ioText, const entry& inEntry)
{
	for (size_t i = 0; i < inEntry.dnsNames.size(); ++i)
	{
		if (i != 0)
			ioText += ',';
		ioText += inEntry.dnsNames[i];
	}
}

const char* xwIPAMRangeListWindow::ptrStatusText(int32 inStatus)
{
	switch (inStatus)
	{
	case 0:
		return "";
	case 1:
		return "OK";
	case 2:
		return "Verify";
	default:
		return "Unknown";
	}
}

// ---- construction and creation

xwIPAMRangeListWindow::xwIPAMRangeListWindow(qvControllerSkin* inSkin, const xwIPAMRange& inRange)
    : xwWindow(inSkin), itsRange(inRange), itsIsIPv4(inRange.rangeId == kNoObjectID || inRange.isIPv4()),
      itsTree("ZNRQ:IPAMRangeListWindow:RangeTree", xwTree::type_list, kColumns, 47, 0), itsLastSeenHandler(this)
{
	// The window is working with its range from the start; the set-up loads it.
	itsRangeID = inRange.rangeId;
	// The filter is only made ready here; toggleShowEmptyAddresses attaches it. Without the window
	// it would pass no row.
	itsEmptyAddressFilter.itsWin = this;
	itsTree.addFilter(&itsQuickFilter);
	itsTree.applyFilters();
	resetCursor();
}

xwIPAMRangeListWindow::~xwIPAMRangeListWindow()
{
	// This filter is attached only while empty addresses are hidden, hence the test. The quick
	// filter has been attached since the constructor.
	if (itsTree.hasFilter(&itsEmptyAddressFilter))
		itsTree.removeFilter(&itsEmptyAddressFilter);
	itsTree.removeFilter(&itsQuickFilter);
	// The rows point into the storage: they go first.
	itsPendingRows.clear();
	itsTree.clear();
}

xwIPAMRangeListWindow* xwIPAMRangeListWindow::create(const xwIPAMRange& inRange)
{
	xwIPAMWindowFactory* const theFactory = xwIPAMWindowFactory::get();
	return theFactory ? theFactory->createIPAMRangeListWindow(inRange) : nullptr;
}

xwIPAMRangeListWindow* xwIPAMRangeListWindow::create(const query& inQuery)
{
	xwIPAMWindowFactory* const theFactory = xwIPAMWindowFactory::get();
	xwIPAMRangeListWindow* const theWindow = theFactory ? theFactory->createIPAMRangeQueryWindow() : nullptr;
	if (theWindow)
		theWindow->setup(inQuery);
	return theWindow;
}

void xwIPAMRangeListWindow::setupWindow(const xwIPAMRange& inRange)
{
	if (!getOwner() && gApp && gApp->getManagerWindow())
		setOwner(gApp->getManagerWindow());
	setup(inRange);
}

void xwIPAMRangeListWindow::setup(const xwIPAMRange& inRange)
{
	// The ID and the query mode must be set before doRefresh, which returns at once in query mode
	// and reads the range from the configuration by itsRangeID. The access bits of the range come
	// later, through setRangeInfo.
	itsRange = inRange;
	itsQueryMode = false;
	itsIsIPv4 = inRange.isIPv4();
	itsRangeID = inRange.rangeId;
	itsHistoryAllowed = inRange.itsAccessFlags[1];
	setWindowTitle('r', inRange.itsTitle);
	doRefresh();
}

void xwIPAMRangeListWindow::setup(const query& inQuery)
{
	if (!getOwner() && gApp && gApp->getManagerWindow())
		setOwner(gApp->getManagerWindow());
	// A query has no range-data thread to bring access bits, so they are set here, and
	// doCommonSetup is called directly. It has to run before the request starts, because the
	// arriving entries need the columns.
	itsQueryMode = true;
	itsRangeID = kNoObjectID;
	itsQuery = inQuery;
	qvAssertAs(gUser.canAdminIPAM(), "gUser.canAdminIPAM()");
	itsAccessBits.flag1 = itsAccessBits.flag2 = true;
	itsAccessBits.editAddressData = itsAccessBits.editDNSData = true;
	itsAccessBits.ping = true;
	itsHistoryAllowed = true;
	setWindowTitle("Query results");
	doCommonSetup();
	xwCommandThread* const theThread =
	    new xwCommandThread(new vuzNReqIPAMGetDeviceList(this, itsQuery), true, false, std::string(), 0);
	startRequestThread(theThread, nullptr, nullptr);
}

bool xwIPAMRangeListWindow::isWorkingWith(objectType inType, unsigned inID) const
{
	// A query window has no range of its own and so never answers for one.
	return !itsQueryMode && inType == objectType_range && inID == itsRangeID;
}

xwIPAMRangeListWindowSkinBase* xwIPAMRangeListWindow::rangeSkin() const
{
	return dynamic_cast<xwIPAMRangeListWindowSkinBase*>(getSkin());
}

void xwIPAMRangeListWindow::reloadTreeInSkin()
{
	// The pending rows go in first, so that the filters are applied to them too before the skin
	// shows the tree.
	insertPendingRows();
	itsTree.applyFilters();
	if (xwIPAMRangeListWindowSkinBase* const theSkin = rangeSkin())
		theSkin->reloadTree(&itsTree);
}

// The cursor is the row where the next entry is expected; showStoredEntry tries it before
// searching. At the number of rows it points at none, so the next entry is searched for or
// appended.
void xwIPAMRangeListWindow::resetCursor()
{
	itsNextNode = itsTree.getRootNodes().size();
}

void xwIPAMRangeListWindow::insertPendingRows()
{
	takeReceivedRows();
	if (itsPendingRows.empty())
		return;
	std::vector<entry*> thePending;
	thePending.swap(itsPendingRows);
	std::sort(thePending.begin(), thePending.end(),
	          [](const entry* inA, const entry* inB) { return inA->addr < inB->addr; });
	// An address that arrived twice waits here twice with the same pointer. Sorting brings the two
	// together, and dropping one keeps it from getting two rows.
	thePending.erase(std::unique(thePending.begin(), thePending.end()), thePending.end());
	// The places of the new rows, found in one walk over the rows in step with the entries; an
	// entry that has lost its data since, or has got a row at the end since, gets none.
	const xwTree::nodeVector& theRows = itsTree.getRootNodes();
	std::vector<size_t> thePlaces;
	std::vector<entry*> theNew;
	thePlaces.reserve(thePending.size());
	theNew.reserve(thePending.size());
	size_t theRow = 0;
	for (entry* const theEntry : thePending)
	{
		if (!showInTree(*theEntry))
			continue;
		// Rows and pending entries are both in address order, so theRow only moves forward and the
		// walk passes over the rows once.
		while (theRow < theRows.size())
		{
			const entry* const theRowEntry = static_cast<const entry*>(theRows[theRow]->userData);
			if (!theRowEntry || std::memcmp(theRowEntry->addr.getAddress(), theEntry->addr.getAddress(), 16) >= 0)
				break;
			++theRow;
		}
		if (theRow < theRows.size() && theRows[theRow]->userData == theEntry)
			continue;
		// Places are indexes into the rows as they are before the insertion. With rows .1 and .4
		// and new entries .2 and .3, both places are 1. A cursor at 1, on .4, then moves by two to
		// 3, where .4 is afterwards.
		thePlaces.push_back(theRow);
		theNew.push_back(theEntry);
	}
	if (theNew.empty())
		return;
	// The cursor keeps its row.
	if (itsNextNode != kNoRow)
		itsNextNode += static_cast<size_t>(std::upper_bound(thePlaces.begin(), thePlaces.end(), itsNextNode) -
		                                   thePlaces.begin());
	xwTree::nodeVector theNodes;
	itsTree.insertNodes(nullptr, thePlaces, theNodes);
	for (size_t i = 0; i < theNew.size(); ++i)
		buildRow(*theNew[i], theNodes[i]);
}

// ---- rows

std::string xwIPAMRangeListWindow::discoveryKindText(int32 inKind)
{
	switch (inKind)
	{
	case 1:
		return "Ping";
	case 2:
		return "ARP";
	case 3:
		return "Lease";
	case 20:
		return "Custom";
	default:
		// A kind not listed has no text, and lastSeenText then adds no suffix.
		return std::string();
	}
}

std::string xwIPAMRangeListWindow::lastSeenText(const entry& inEntry, const qvDate& inToday)
{
	const std::string theKind = discoveryKindText(inEntry.discoveryType);
	const std::string theSuffix = theKind.empty() ? std::string() : " " + theKind;
	// Calendar days are compared, not hours: an address seen at 23:59 is "Yesterday" one minute
	// later. A day after today, as clocks that differ can give, matches neither case and is shown
	// as a full date. Adding 1 to the seen day avoids an unsigned wrap.
	const un32 theToday = inToday.daysSince1900();
	const un32 theSeenDay = inEntry.lastSeen.getDate().daysSince1900();
	const std::string theTime = inEntry.lastSeen.getTime().asString(":", true, true);
	if (theSeenDay == theToday)
		return "Today at " + theTime + theSuffix;
	if (theSeenDay + 1 == theToday)
		return "Yesterday at " + theTime + theSuffix;
	return inEntry.lastSeen.asString(static_cast<qvDate::dateFormat>(0), true, false, true) + theSuffix;
}

std::string xwIPAMRangeListWindow::entryText(const entry& inEntry, const qvDate& inToday) const
{
	std::string theText;
	theText.reserve(96);
	appendEntryText(inEntry, inToday, theText);
	return theText;
}

// Each fixed column writes its tab even when its field is empty; otherwise the fields behind it
// would move one column to the left. The optional parts depend on the same members that
// doCommonSetup uses to add their columns.
void xwIPAMRangeListWindow::appendEntryText(const entry& inEntry, const qvDate& inToday, std::string& ioText) const
{
	char theBuffer[64];
	ioText += inEntry.addr.dottedFormat(theBuffer, true);
	ioText += '\t';
	ioText += inEntry.typeText;
	ioText += '\t';
	appendDNSNames(ioText, inEntry);
	ioText += '\t';
	qvAssertAs(inEntry.ptrStatus >= 0 && inEntry.ptrStatus <= 2, "ptrStatus is 0, 1 or 2");
	ioText += ptrStatusText(inEntry.ptrStatus);
	ioText += '\t';
	if (inEntry.aging != 0)
		ioText += agingAsString(inEntry.aging);
	ioText += '\t';
	ioText += inEntry.deviceName;
	ioText += '\t';
	ioText += inEntry.interfaceName;
	ioText += '\t';
	ioText += inEntry.platform;
	ioText += '\t';
	ioText += inEntry.state;
	ioText += '\t';
	ioText += inEntry.cloudDNSName;
	ioText += '\t';
	if (inEntry.publicAddress.isLegal())
		ioText += inEntry.publicAddress.dottedFormat(theBuffer, true);
	ioText += '\t';
	if (itsShowLastSeen)
	{
		// Two tabs, because this stands for both columns: "Never" for Last Seen and an empty MAC
		// address.
		if (inEntry.lastSeen.empty())
			ioText += "Never\t\t";
		else
		{
			ioText += lastSeenText(inEntry, inToday);
			ioText += '\t';
			ioText += inEntry.macAddress;
			ioText += '\t';
		}
	}
	if (!itsCustomFieldDefs.empty())
		ioText += xwCustomFieldUtil::buildString(itsCustomFieldDefs, inEntry.customValues, '\t');
}

void xwIPAMRangeListWindow::entryToNode(const entry& inEntry, xwTree::node* inNode)
{
	qvAssertAs(inNode, "inNode");
	if (!inNode)
		return;
	// The given entry may be a temporary of the caller. The row therefore points at the stored
	// entry of the same address, made if missing, while the text comes from the given one.
	fillRow(inEntry, itsEntryStorage.find(inEntry.addr, true), inNode);
}

void xwIPAMRangeListWindow::buildRow(entry& inStored, xwTree::node* inNode)
{
	fillRow(inStored, &inStored, inNode);
}

void xwIPAMRangeListWindow::fillRow(const entry& inEntry, entry* inStored, xwTree::node* inNode)
{
	// Built in the kept text: the node copies it into its own room.
	itsRowText.clear();
	appendEntryText(inEntry, today(), itsRowText);
	inNode->setStr(itsRowText);
	// A row may be filled many times, so the colour of its earlier contents must go first.
	inNode->columnColors.clear();
	if (itsShowLastSeen)
		inNode->columnColors[kIPAMRangeListLastSeenColumnPlace] = lastSeenColor(inEntry);
	inNode->icon = inEntry.claimed ? 1 : 0;
	inNode->userData = inStored;
}

xwTree::nodeVector::const_iterator xwIPAMRangeListWindow::lower_bound(const qvIPv6& inAddress) const
{
	// Completing can insert rows, which makes iterators taken earlier invalid. showStoredEntry
	// calls rowLowerBound directly instead, since it works on the rows as they are.
	completeRows();
	return rowLowerBound(inAddress);
}

xwTree::nodeVector::const_iterator xwIPAMRangeListWindow::rowLowerBound(const qvIPv6& inAddress) const
{
	const xwTree::nodeVector& theRows = itsTree.getRootNodes();
	return std::lower_bound(theRows.begin(), theRows.end(), inAddress,
	                        [](const xwTree::node* inNode, const qvIPv6& inAddr) {
		                        const entry* const theEntry = static_cast<const entry*>(inNode->userData);
		                        // A row without an entry counts as not less, so the search does
		                        // not go past it.
		                        return theEntry && std::memcmp(theEntry->addr.getAddress(), inAddr.getAddress(), 16) < 0;
	                        });
}

xwTree::nodeVector::const_iterator xwIPAMRangeListWindow::find(const qvIPv6& inAddress) const
{
	const auto theFound = lower_bound(inAddress);
	const xwTree::nodeVector& theRows = itsTree.getRootNodes();
	// The lower bound may be the next higher address, so the address itself is compared before the
	// row is taken.
	if (theFound != theRows.end())
	{
		const entry* const theEntry = static_cast<const entry*>((*theFound)->userData);
		if (theEntry && theEntry->addr == inAddress)
			return theFound;
	}
	return theRows.end();
}

xwIPAMRangeListInterface::entry* xwIPAMRangeListWindow::findNodeEntry(const xwTree::node* inNode) const
{
	qvAssertAs(inNode, "inNode");
	return inNode ? static_cast<entry*>(inNode->userData) : nullptr;
}

bool xwIPAMRangeListWindow::hasDataOrIsClaimed(const qvIPv6& inAddress) const
{
	completeRows();
	const entry* const theEntry = itsEntryStorage.find(inAddress);
	return theEntry && !theEntry->empty();
}

bool xwIPAMRangeListWindow::showInTree(const entry& inEntry) const
{
	// A row is due to an entry with data, to one in use, and to any entry when the window lists
	// free addresses too.
	return !inEntry.empty() || inEntry.inUse || showsEveryAddress();
}

bool xwIPAMRangeListWindow::contains(const qvIPv6& inAddress) const
{
	qvAssertAs(!itsAddressBlocks.empty(), "!itsAddressBlocks.empty()");
	// Both ends belong to the block: one from .10 to .20 contains .10 and .20.
	for (const xwAddrBlock& theBlock : itsAddressBlocks)
		if (!(inAddress < theBlock.from) && !(theBlock.to < inAddress))
			return true;
	return false;
}

bool xwIPAMRangeListWindow::isContainer() const
{
	if (itsRangeID == kNoObjectID)
		return false;
	// Asked of the configuration on each call, not of itsRange; a range it does not find is no
	// container.
	xwIPAMRange theRange(0);
	return gConfig.getRangeByID(itsRangeID, theRange) && theRange.rangeType == kRangeKindContainer;
}

bool xwIPAMRangeListWindow::isScope() const
{
	if (itsRangeID == kNoObjectID)
		return false;
	xwIPAMRange theRange(0);
	return gConfig.getRangeByID(itsRangeID, theRange) && theRange.rangeType == kRangeKindScope;
}

std::string xwIPAMRangeListWindow::getDefaultAddressPrefix() const
{
	if (itsQueryMode || itsAddressBlocks.empty())
		return std::string();
	// Takes the start of the first block and the end of the last, so the result depends on the
	// blocks being in address order.
	return xwIPAMRange::getCommonPrefix(itsAddressBlocks.front().from, itsAddressBlocks.back().to);
}

// ---- receiving

// The storing of rows on the main thread is marked (itsStoringRows), so that the readers of the
// rows it calls do not take further handed-over rows in the middle of it.
void xwIPAMRangeListWindow::addIPAMEntry(const entry& inEntry)
{
	// When the hand-over takes the row, neither the storage nor the tree is touched now;
	// takeReceivedRows stores it later.
	if (itsReceivedRows.handOver(inEntry))
		return;
	// Rows that came earlier are stored first, or an older entry would later overwrite this one
	// for the same address.
	takeReceivedRows();
	const qvScopedFlag theStoring(itsStoringRows);
	showStoredEntry(itsEntryStorage.addIPAMEntry(inEntry));
}

void xwIPAMRangeListWindow::addPingReply(const qvIPv6& inAddress, bool inReplied)
{
	if (itsReceivedRows.handOver(inAddress, inReplied))
		return;
	// The entry this reply belongs to may still be waiting; storePingReply drops a reply whose
	// address is not stored.
	takeReceivedRows();
	const qvScopedFlag theStoring(itsStoringRows);
	storePingReply(inAddress, inReplied);
}

void xwIPAMRangeListWindow::takeReceivedRows()
{
	if (itsStoringRows)
		return;
	std::vector<xwIPAMRowHandOver::row> theRows;
	if (!itsReceivedRows.take(theRows))
		return;
	const qvScopedFlag theStoring(itsStoringRows);
	// Entries and ping replies are handled in the order they were handed over, so a reply finds
	// the entry that came before it.
	for (xwIPAMRowHandOver::row& theRow : theRows)
	{
		if (entry* const theEntry = std::get_if<entry>(&theRow))
			showStoredEntry(itsEntryStorage.addIPAMEntry(std::move(*theEntry)));
		else
		{
			const xwIPAMRowHandOver::pingReply& theReply = std::get<xwIPAMRowHandOver::pingReply>(theRow);
			storePingReply(theReply.itsAddress, theReply.itsReplied);
		}
	}
}

// Finds the row for an entry just stored and rebuilds, removes, appends or postpones it. With rows
// .1, .2 and .4, the entry .2 is rebuilt and leaves the cursor on .4, so that .4 is met next
// without a search. The entry .3 waits as pending, and .9 is appended at once.
void xwIPAMRangeListWindow::showStoredEntry(entry& inStored)
{
	const xwTree::nodeVector& theRows = itsTree.getRootNodes();
	const entry* const theLast = theRows.empty() ? nullptr : findNodeEntry(theRows.back());
	if (theLast && !(theLast->addr < inStored.addr))
	{
		if (itsNextNode != kNoRow && itsNextNode < theRows.size() && theRows[itsNextNode]->userData == &inStored)
			buildRow(inStored, theRows[itsNextNode]);
		else if (!showsEveryAddress())
		{
			itsNextNode = static_cast<size_t>(rowLowerBound(inStored.addr) - theRows.begin());
			const bool theShown = showInTree(inStored);
			if (itsNextNode < theRows.size() && theRows[itsNextNode]->userData == &inStored)
			{
				// The entry has lost what gave it a row. After the removal the cursor names no
				// row, and the next entry is searched for.
				if (!theShown)
				{
					itsTree.removeNode(theRows[itsNextNode]);
					itsNextNode = kNoRow;
					return;
				}
				buildRow(inStored, theRows[itsNextNode]);
			}
			else if (theShown)
			{
				// Its row comes with the others that arrive out of order (insertPendingRows): one
				// insertion into the middle of the rows moves all the rows after it. The cursor
				// stays on the row after its place.
				itsPendingRows.push_back(&inStored);
				return;
			}
		}
		else
		{
			// With a row for each address of the blocks, nothing is inserted here: an address
			// without a row lies outside them and stays in the storage only.
			const auto theFound = find(inStored.addr);
			itsNextNode = static_cast<size_t>(theFound - theRows.begin());
			if (theFound == theRows.end())
				return;
			buildRow(inStored, *theFound);
		}
		if (itsNextNode != kNoRow && itsNextNode < theRows.size())
			++itsNextNode;
	}
	else if (showInTree(inStored))
	{
		// Past the last row, or into an empty tree, a row can be appended without moving others.
		// theRows refers to the tree's own list, so its size already includes the new row.
		buildRow(inStored, *itsTree.addNodes(nullptr, 1));
		itsNextNode = theRows.size() - 1;
	}
}

void xwIPAMRangeListWindow::addIPAMEntry(un32 inID, const qvIPv6& inAddress)
{
	takeReceivedRows();
	const qvScopedFlag theStoring(itsStoringRows);
	// For a known address only the ID changes; its other data stays. A new address is stored with
	// nothing but its ID, which counts as empty, so it gets a row only where free addresses are
	// listed.
	if (entry* const theStored = itsEntryStorage.find(inAddress))
	{
		theStored->id = inID;
		showStoredEntry(*theStored);
		return;
	}
	entry theNew;
	theNew.addr = inAddress;
	theNew.id = inID;
	qvAssertAs(theNew.empty(), "newEntry.empty()");
	showStoredEntry(itsEntryStorage.addIPAMEntry(std::move(theNew)));
}

void xwIPAMRangeListWindow::storePingReply(const qvIPv6& inAddress, bool inReplied)
{
	entry* const theStored = itsEntryStorage.find(inAddress);
	if (!theStored)
		return;
	theStored->pingState = inReplied ? ping_reply : ping_noReply;
	// Only the row of exactly this address: an address without a row changes none.
	const auto theRow = find(inAddress);
	if (theRow != itsTree.getRootNodes().end())
		buildRow(*theStored, *theRow);
}

void xwIPAMRangeListWindow::clearDeletedAddresses(const std::vector<qvIPv6>& inAddresses)
{
	const bool theEvery = showsEveryAddress();
	for (const qvIPv6& theAddress : inAddresses)
	{
		const auto theRow = find(theAddress);
		// A list without free rows loses the row. One with free rows keeps it and shows the entry
		// without its ID, claim, PTR status, names and custom values.
		if (!theEvery)
		{
			if (theRow != itsTree.getRootNodes().end())
				itsTree.removeNode(*theRow);
			continue;
		}
		const entry* const theStored = itsEntryStorage.find(theAddress);
		if (!theStored)
			continue;
		entry theCleared = *theStored;
		theCleared.id = kNoObjectID;
		theCleared.claimed = false;
		theCleared.ptrStatus = 0;
		theCleared.dnsNames.clear();
		theCleared.customValues.clear();
		// The address is already stored, so its entry is overwritten in place. Only the storage
		// changes here, and theRow is still valid for the rebuild.
		entry& theNew = itsEntryStorage.addIPAMEntry(theCleared);
		if (theRow != itsTree.getRootNodes().end())
			buildRow(theNew, *theRow);
	}
	// Removed rows have shifted the indexes behind them, so the old cursor could name a different
	// row.
	resetCursor();
}

// ---- set-up

un32 xwIPAMRangeListWindow::calcAddressCount(const std::vector<xwAddrBlock>& inBlocks)
{
	un64 theSum = 0;
	for (const xwAddrBlock& theBlock : inBlocks)
	{
		const un64 theCount = qvIPv6::addressesInRange(theBlock.from, theBlock.to);
		// The single count is tested first, so the 64-bit sum cannot overflow. Two blocks of 256
		// addresses give 512; a total of 0x100000000 or more gives 0xFFFFFFFF, which stands for
		// "too many".
		if (theCount >= 0x100000000ull || theSum + theCount >= 0x100000000ull)
			return 0xFFFFFFFF;
		theSum += theCount;
	}
	return static_cast<un32>(theSum);
}

void xwIPAMRangeListWindow::setRangeInfo(bool inLocked, bool inShowLastSeen, const std::vector<xwAddrBlock>& inBlocks,
                                         const xwIPAMRangeAccessBits& inAccessBits, bool inIsCloud)
{
	qvAssertAs(!itsQueryMode, "!itsQueryMode");
	itsIsCloudRange = inIsCloud;
	itsAccessBits = inAccessBits;
	itsShowLastSeen = inShowLastSeen;
	// A lock takes away the editing rights only; the other bits, such as ping, stay as the server
	// gave them.
	if (inLocked)
		itsAccessBits.flag2 = itsAccessBits.editAddressData = itsAccessBits.editDNSData = false;
	itsAddressBlocks = inBlocks;
	// IPv6 addresses are not counted; the total gets the value calcAddressCount uses for too many.
	itsTotalAddresses = itsIsIPv4 ? calcAddressCount(inBlocks) : 0xFFFFFFFF;
	// Comes last, because it reads the flags, the blocks and the total set above.
	doCommonSetup();
}

std::string xwIPAMRangeListWindow::deleteCommandName(bool inEditAddressData, bool inEditDNSData)
{
	// The long names stand for exactly one of the two rights; with both or neither the command is
	// just "Delete...".
	if (inEditAddressData && !inEditDNSData)
		return "Delete IP Address Data...";
	if (inEditDNSData && !inEditAddressData)
		return "Delete DNS Data...";
	return "Delete...";
}

void xwIPAMRangeListWindow::doCommonSetup()
{
	// What arrived before the set-up is stored first, as it would have been at its arrival.
	takeReceivedRows();
	itsTree.setColumns(kColumns);
	qvAssertAs(itsTree.countCols() == kIPAMRangeListLastSeenColumnPlace,
	           "itsTree.countCols() == kIPAMRangeListLastSeenColumnPlace");
	// The columns are added in the order appendEntryText writes them: last seen, MAC address, then
	// the custom fields. The handler sorts by time instead of by text.
	if (itsShowLastSeen)
	{
		const unsigned theColumn = itsTree.addColumn("Last Seen", 0xFFFFFFFF, 0xFFFFFFFF);
		itsTree.setColFormat(theColumn, &itsLastSeenHandler);
		itsTree.addColumn("Last Known MAC Address", 0xFFFFFFFF, 0xFFFFFFFF);
	}
	// Made unavailable rather than left out: appendEntryText writes these four fields for every
	// range, and without their columns the later fields would land in the wrong ones.
	if (!itsIsCloudRange)
		for (const char* theName : {"Platform", "State", "Cloud DNS Name", "Public IP Address"})
			itsTree.setColVisibility(itsTree.getColByName(theName), xwTree::visibility_unavailable);
	itsCustomFieldDefs.clear();
	gConfig.getCustomFieldDefinition(objectType_ipAddress, itsCustomFieldDefs);
	for (const vuzCustomField& theField : itsCustomFieldDefs)
		itsTree.addColumn(theField.name, 0xFFFFFFFF, 0xFFFFFFFF);
	itsTree.setColFormat(0, xwTree::format_ip);
	// Pending pointers and rows both refer to entries in the storage, so they must be gone before
	// it is cleared below.
	itsPendingRows.clear();
	itsTree.clear();
	// Free rows are made only for a range that is small enough and no container. A query, a large
	// range or a container gets rows only as entries arrive.
	itsShowsEveryAddress = !itsQueryMode && itsTotalAddresses <= kMaxAddressesWithFreeRows && !isContainer();
	if (itsShowsEveryAddress)
	{
		qvAssertAs(itsRangeID != kNoObjectID, "itsRangeID != qvConst_undefined");
		itsEntryStorage.clear();
		for (const xwAddrBlock& theBlock : itsAddressBlocks)
		{
			const un32 theCount = calcAddressCount({theBlock});
			if (theCount == 0)
				continue;
			// The rows of a block are added in one go and then filled by index, starting at the
			// first new one.
			auto theRow = itsTree.addNodes(nullptr, theCount);
			const size_t theFirst = static_cast<size_t>(theRow - itsTree.getRootNodes().begin());
			entry theFree;
			theFree.addr = theBlock.from;
			theFree.typeText = "Free";
			size_t theFilled = 0;
			while (theFilled < theCount)
			{
				// theFree is passed as an lvalue and copied, so it can be stepped to the next
				// address and stored again.
				buildRow(itsEntryStorage.addIPAMEntry(theFree), itsTree.getRootNodes()[theFirst + theFilled]);
				++theFilled;
				// Tested before the step, so that a block reaching up to the highest address does
				// not go beyond it. A block from .254 to .255 fills two rows and stops here.
				if (theFree.addr == theBlock.to)
					break;
				theFree.addr.increment(1);
				if (!theFree.addr.isLegal())
					break;
			}
			// Rows the block could not fill (an address that stepped out of range) go again.
			while (itsTree.getRootNodes().size() > theFirst + theFilled)
				itsTree.removeNode(itsTree.getRootNodes()[theFirst + theFilled]);
		}
	}
	resetCursor();
	if (xwIPAMRangeListWindowSkinBase* const theSkin = rangeSkin())
		theSkin->setDeleteCommandName(deleteCommandName(itsAccessBits.editAddressData, itsAccessBits.editDNSData));
	reloadTreeInSkin();
	itsQuickFilter.syncColNames();
}

void xwIPAMRangeListWindow::toggleShowEmptyAddresses(bool inShow)
{
	// Done first, so that the filter change below is applied to the waiting rows as well.
	insertPendingRows();
	if (inShow)
	{
		qvAssertAs(!itsQueryMode, "! itsQueryMode");
		if (itsTree.hasFilter(&itsEmptyAddressFilter))
			itsTree.removeFilter(&itsEmptyAddressFilter);
	}
	else if (!itsTree.hasFilter(&itsEmptyAddressFilter))
		itsTree.addFilter(&itsEmptyAddressFilter);
	itsTree.applyFilters();
}

un32 xwIPAMRangeListWindow::countUsedRows() const
{
	completeRows();
	un32 theCount = 0;
	for (const xwTree::node* const theRow : itsTree.getRootNodes())
		if (isInUse(theRow))
			++theCount;
	return theCount;
}

bool xwIPAMRangeListWindow::getStatusString(std::string& outText) const
{
	// kNoObjectID here means "not counted yet". While a thread of the window runs, the count may
	// be out of date, so no text is given then either.
	if (itsUsedAddresses == kNoObjectID || countThreads() != 0)
		return false;
	outText = std::to_string(itsUsedAddresses);
	// An IPv4 range reads like "12 addresses of 256 are in use". For IPv6 the total is no real
	// count and is left out.
	if (itsQueryMode)
		outText += " devices found";
	else if (itsIsIPv4)
		outText += " addresses of " + std::to_string(itsTotalAddresses) + " are in use";
	else
		outText += " addresses are in use";
	return true;
}

int xwIPAMRangeListWindow::getOverlayIcon(const xwTree::node* inNode, pingStateType inState)
{
	// fillRow gives a claimed address a non-zero icon, so claimed rows get 17 or 18 and others 19
	// or 20. With no ping result, -1 means no overlay.
	const bool theIcon = inNode && inNode->icon != 0;
	switch (inState)
	{
	case ping_reply:
		return theIcon ? 17 : 19;
	case ping_noReply:
		return theIcon ? 18 : 20;
	default:
		return -1;
	}
}

bool xwIPAMRangeListWindow::isBlankStr(const std::string& inText)
{
	// Only tabs count as blank: a row of empty columns is blank, one holding a space is not.
	return inText.find_first_not_of('\t') == std::string::npos;
}

// ---- loading

void xwIPAMRangeListWindow::doRefresh()
{
	if (itsQueryMode)
		return;
	xwIPAMRange theRange(0);
	// If the configuration no longer has the range, the rows on show are left as they are.
	if (!gConfig.getRangeByID(itsRangeID, theRange))
		return;
	// What was handed over before goes into the storage now, and its rows are dropped with the
	// rest, so that none of them turns up in the emptied tree.
	takeReceivedRows();
	itsPendingRows.clear();
	itsTree.clear();
	resetCursor();
	reloadTreeInSkin();
	xwThreadLauncher::launchThread(new xwGetIPAMRangeDataThread(theRange), qvMessage("Getting devices in range"),
	                               this, kLaunchFlags);
}

void xwIPAMRangeListWindow::startRequestThread(xwCommandThread* inThread, const std::vector<un32>* inIDs,
                                               const std::string* inMessage)
{
	qvAssertAs(inThread, "inThread");
	if (!inThread)
		return;
	// The status line waits for the rows the thread changes to be counted again.
	itsUsedAddresses = kNoObjectID;
	const qvMessage theMessage(inMessage ? *inMessage : std::string());
	// Without a message a null pointer is passed, and the helper puts in its own text.
	xwIPAMAddressCommands::startRequestThread(*this, *this, inThread, inIDs, inMessage ? &theMessage : nullptr);
}

void xwIPAMRangeListWindow::reloadAddresses(const std::vector<un32>& inIDs)
{
	std::vector<un32> theIDs;
	// An address without an object has no ID to ask for: from kNoObjectID and 7 only 7 remains.
	for (const un32 theID : inIDs)
		if (theID != kNoObjectID)
			theIDs.push_back(theID);
	// No thread starts in this case, so no threadIsDone will count the rows and show the tree; it
	// is done here.
	if (theIDs.empty())
	{
		// No row changed; the status line is counted again.
		itsUsedAddresses = countUsedRows();
		reloadTreeInSkin();
		return;
	}
	startRequestThread(new xwCommandThread(nullptr, true, false, std::string(), 0), &theIDs, nullptr);
}

void xwIPAMRangeListWindow::loadDevicesOfRange()
{
	startRequestThread(new xwCommandThread(new vuzNReqIPAMGetDeviceList(this, itsRangeID), true, false, std::string(), 0),
	                   nullptr, nullptr);
}

bool xwIPAMRangeListWindow::askLargeRange(const xwIPAMRange& inRange, const std::vector<xwAddrBlock>& inBlocks)
{
	// Once settled, a refresh of the same window does not ask again. An answer of no leaves the
	// flag unset.
	if (!itsIsIPv4 || itsLargeRangeSettled)
		return true;
	const un32 theCount = calcAddressCount(inBlocks);
	if (theCount > kMaxAddressesWithFreeRows &&
	    !qvDialogManager::askUser(qvMessage("The range \"$n\" can contain up to $d devices.  Loading it may take a "
	                                        "long time.  Do you want to continue?",
	                                        'n', inRange.itsTitle, 'd', std::to_string(theCount))))
		return false;
	itsLargeRangeSettled = true;
	return true;
}

void xwIPAMRangeListWindow::threadIsDone(qvProgressThread* inThread)
{
	// The rows this thread delivered are placed before the base class and finishThread work with
	// the tree.
	insertPendingRows();
	xwWindow::threadIsDone(inThread);
	// The window may be on its way out by now, and no further thread should be started on it.
	if (getState() >= state_closing)
		return;
	// False means that finishThread has asked the window to close, so a waiting jump is dropped.
	if (!finishThread(inThread))
		return;
	xwIPAMAddressCommands::jumpIfPending(*this, inThread, itsPendingJumpAddress, itsEndingThread,
	                                     [this](const qvIPv6& inAddress) { doJumpTo(inAddress); });
}

bool xwIPAMRangeListWindow::finishThread(qvProgressThread* inThread)
{
	auto* const theRangeData = dynamic_cast<xwGetIPAMRangeDataThread*>(inThread);
	const auto* const theRemove = dynamic_cast<const xwRemoveAddressesThread*>(inThread);
	// Only a remove thread sets the flag; it stays true for the others, which then report nothing
	// about deleting.
	if (theRemove)
		itsDeleteSucceeded = theRemove->getResult();
	// Checked and cleared before the success test, so that a failed move does not leave a pointer
	// to an ended thread.
	const bool theMove = inThread == itsMoveThread;
	if (theMove)
		itsMoveThread = nullptr;
	if (!inThread->getSuccess())
	{
		// After a move that failed the whole range is read again.
		if (theMove)
		{
			doRefresh();
			return true;
		}
		// Without the range data there are no blocks or access bits to build the window from, so
		// it closes.
		if (theRangeData)
		{
			attemptClose(false);
			return false;
		}
		if (!itsDeleteSucceeded)
		{
			qvMessageReporter::reportMessage(qvMessage("Failed to delete one or more of the IP addresses. Please check "
			                                           "if you have permissions to delete all resources using the IP "
			                                           "address."));
			// Set back after the report, or the end of the next thread would report the same
			// failure again.
			itsDeleteSucceeded = true;
		}
		// The rows of the addresses were cleared before the delete was sent: they are read again
		// as the server holds them.
		if (theRemove)
			reloadAddresses(theRemove->getAddressIDs());
		return true;
	}
	// The thread itself succeeded, but its result says that not every address could be deleted;
	// hence a message of its own.
	if (!itsDeleteSucceeded)
	{
		qvMessageReporter::reportMessage(qvMessage("Unable to delete one or more of the selected devices."));
		itsDeleteSucceeded = true;
	}
	if (theRangeData)
	{
		const xwIPAMRange& theRange = theRangeData->getRange();
		// Asked before setRangeInfo builds any rows; a refusal closes the window.
		if (!askLargeRange(theRange, theRangeData->getBlocks()))
		{
			attemptClose(false);
			return false;
		}
		// Must come before the devices are requested: it makes the columns and the free rows that
		// the arriving entries fill. The count of used addresses waits for the end of that second
		// thread.
		setRangeInfo(theRange.locked, theRangeData->getBlocksFlag(), theRangeData->getBlocks(),
		             theRangeData->getAccessBits(), theRange.value3 != kNoObjectID);
		loadDevicesOfRange();
		return true;
	}
	// Counted after the pending rows were inserted at the start of threadIsDone, so late arrivals
	// are included.
	itsUsedAddresses = countUsedRows();
	qvAssertAs(itsQueryMode || itsUsedAddresses <= itsTotalAddresses,
	           "itsQueryMode || itsUsedAddresses <= itsTotalAddresses");
	resetCursor();
	reloadTreeInSkin();
	// A move that succeeded also reads the range again, after the rows at hand have been counted
	// and shown.
	if (theMove)
		doRefresh();
	return true;
}

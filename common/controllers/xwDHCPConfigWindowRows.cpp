// The DHCP configuration window's address rows: the dense entries, the rows of every page merged
// from the instances' pools, exclusions, reservations and leases, and the tree nodes.
#include <algorithm>
#include <map>
#include <utility>
#include <variant>
#include <vector>

#include "controllers/xwCustomFieldUtil.h"
#include "controllers/xwDHCPConfigWindow.h"
#include "controllers/xwDHCPConfigWindowSkinBase.h"
#include "controllers/xwIPAMRangeListWindow.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "util/qvStringParser.h"
#include "util/qvStringUtils.h"

namespace
{
// The first and last address of an IPv4 block as numbers; false for a block that is not IPv4 or
// is reversed.
bool blockNumbers(const xwAddrBlock& inBlock, un32& outFrom, un32& outTo)
{
	// Nothing is written for a block that is not IPv4, yet a reversed block has both numbers
	// written before it is refused. Callers must therefore go by the return value and not by the
	// outputs.
	if (!inBlock.from.isIPv4() || !inBlock.to.isIPv4())
	{
		qvAssertAs(false, "iter->from.isIPv4() && iter->to.isIPv4()");
		return false;
	}
	outFrom = inBlock.from.asIPAddress().asNumber();
	outTo = inBlock.to.asIPAddress().asNumber();
	if (outTo < outFrom)
	{
		qvAssertAs(false, "iter->from <= iter->to");
		return false;
	}
	return true;
}

un64 blocksSize(const std::vector<xwAddrBlock>& inBlocks)
{
	un64 theSum = 0;
	for (const xwAddrBlock& theBlock : inBlocks)
	{
		un32 theFrom = 0;
		un32 theTo = 0;
		if (blockNumbers(theBlock, theFrom, theTo))
			theSum += static_cast<un64>(theTo - theFrom) + 1;
	}
	return theSum;
}

// Saturates instead of wrapping: a plain cast would turn 2^32 into 0, and a huge range would then
// pass the size limit in buildAddressNodes.
un32 clampCount(un64 inCount)
{
	return inCount > 0xFFFFFFFFull ? 0xFFFFFFFF : static_cast<un32>(inCount);
}

// The expiry text may hold this word in place of a date. Such a lease is still marked as leased
// but does not become active.
bool isInactive(const std::string& inExpiry)
{
	return qvStringUtils::stringCompare(inExpiry.c_str(), "INACTIVE", false) == 0;
}

// Text that cannot be parsed gives an empty string, with any partial result cleared.
// buildAddressNodes relies on that: an empty MAC address on a reserved row lets the lease supply
// its own.
std::string normalizedMAC(const std::string& inText)
{
	std::string theMAC;
	if (!qvStringParser::getNormalizedMACAddress(inText, theMAC))
		theMAC.clear();
	return theMAC;
}
}

// ---- the Last Seen sort

int xwDHCPConfigWindow::compareLastSeenDatesHandler::compareNodes(const xwTree* inTree, xwTree::node* inA,
                                                                  xwTree::node* inB, unsigned inCol) const
{
	if (!inA || !inB)
		return 0;
	// A node's user data is its row index, the index of its entry too. Without both entries (a
	// reload under way) the rows are level.
	const size_t theA = reinterpret_cast<size_t>(inA->userData);
	const size_t theB = reinterpret_cast<size_t>(inB->userData);
	const size_t theCount = std::min(itsWindow->itsEntries.size(), itsWindow->itsLastSeenSeconds.size());
	if (theA >= theCount || theB >= theCount)
		return 0;
	// Compared unsigned, as the IP range window compares them.
	const un32 theSeenA = itsWindow->itsLastSeenSeconds[theA];
	const un32 theSeenB = itsWindow->itsLastSeenSeconds[theB];
	// Compared rather than subtracted, since an unsigned difference wraps: 1 - 2 would come out as
	// a huge positive number.
	return theSeenA < theSeenB ? -1 : theSeenA > theSeenB ? 1 : 0;
}

// ---- addresses, rows and entries

un32 xwDHCPConfigWindow::getAddressCount() const
{
	if (isSubrangeMode())
	{
		// Address blocks take precedence over the subrange's own ends, because the rows are built
		// from the blocks.
		if (!itsAddressBlocks.empty())
			return clampCount(blocksSize(itsAddressBlocks));
		un64 theSize = qvIPv6::addressesInRange(itsSubrange.from, itsSubrange.to);
		// A subnet loses its network and broadcast address, so 4 addresses leave 2. Sizes below 2
		// give 0 because the unsigned subtraction would wrap.
		if (itsSubrange.subnet)
			theSize = theSize >= 2 ? theSize - 2 : 0;
		return clampCount(theSize);
	}
	if (itsScopes.empty())
		return 0;
	// The subnet's size without its network and broadcast address.
	const un32 theHostBits = itsScopes.front().fromAddress.asNumber() ^ itsScopes.front().toAddress.asNumber();
	return theHostBits == 0 ? 0 : theHostBits - 1;
}

// Turns an address into its row number, the shared index of itsEntries and of each page in
// itsAddresses. With blocks .10 to .12 and .20 to .25, address .21 passes the first block (sum 3)
// and gives 3 + 1 = 4, while .15 lies in the gap and gives kNoObjectID. Callers compare the result
// with a row count, so kNoObjectID has to stay above any such count.
un32 xwDHCPConfigWindow::indexOf(un32 inAddress) const
{
	if (itsScopes.empty())
		return kNoObjectID;
	if (itsAddressBlocks.empty())
	{
		if (inAddress < firstShown() || inAddress > lastShown() ||
		    inAddress <= itsScopes.front().fromAddress.asNumber())
			return kNoObjectID;
		return inAddress - firstShown();
	}
	un32 theSum = 0;
	for (const xwAddrBlock& theBlock : itsAddressBlocks)
	{
		un32 theFrom = 0;
		un32 theTo = 0;
		if (!blockNumbers(theBlock, theFrom, theTo))
			continue;
		// Stopping here is right only while the blocks are in ascending order: an address below
		// this block cannot be in a later one.
		if (inAddress < theFrom)
			return kNoObjectID;
		if (inAddress <= theTo)
			return theSum + (inAddress - theFrom);
		theSum += theTo - theFrom + 1;
	}
	return kNoObjectID;
}

un32 xwDHCPConfigWindow::getAddressIndex(const qvIPv6& inAddress) const
{
	return inAddress.isIPv4() ? indexOf(inAddress.asIPAddress().asNumber()) : kNoObjectID;
}

// The index matches the entry only once makeDenseEntries has given each shown address a row. An
// address that is not shown fails the assertion, and at() then throws std::out_of_range.
xwIPAMRangeListInterface::entry& xwDHCPConfigWindow::getEntry(const qvIPAddress& inAddress)
{
	const un32 theIndex = indexOf(inAddress.asNumber());
	qvAssertAs(theIndex < itsEntries.size(), "theIndex < itsEntries.size()");
	return itsEntries.at(theIndex);
}

const xwIPAMRangeListInterface::entry& xwDHCPConfigWindow::findNodeEntry(const qvIPAddress& inAddress) const
{
	const un32 theIndex = indexOf(inAddress.asNumber());
	qvAssertAs(theIndex < itsEntries.size(), "theIndex < itsEntries.size()");
	return itsEntries.at(theIndex);
}

// Reads the row number that fillNode stored in the node. Null means no node, a page that is not
// valid or a row past the entries, so callers must test the result.
const xwIPAMRangeListInterface::entry* xwDHCPConfigWindow::findNodeEntry(const xwTree::node* inNode) const
{
	if (!inNode || !pageIsValid())
		return nullptr;
	const size_t theIndex = reinterpret_cast<size_t>(inNode->userData);
	return theIndex < itsEntries.size() ? &itsEntries[theIndex] : nullptr;
}

// The address must be a shown one, since the lookup throws otherwise.
un32 xwDHCPConfigWindow::getIPAddressID(const qvIPAddress& inAddress) const
{
	return findNodeEntry(inAddress).id;
}

bool xwDHCPConfigWindow::getAddress(const qvIPAddress& inAddress, un32 inPage, xwAddressNode& outNode) const
{
	// Both comparisons are strict, which keeps out the network and broadcast address. The first
	// instance's bounds serve for every page, as the row numbers do.
	if (itsScopes.empty() || !(itsScopes.front().fromAddress < inAddress) || !(inAddress < itsScopes.front().toAddress))
		return false;
	const un32 theIndex = indexOf(inAddress.asNumber());
	// The second test also catches kNoObjectID, and the first a page whose rows have not been
	// built.
	if (inPage >= itsAddresses.size() || theIndex >= itsAddresses[inPage].size())
		return false;
	outNode = itsAddresses[inPage][theIndex];
	return true;
}

bool xwDHCPConfigWindow::contains(const qvIPv6& inAddress) const
{
	if (!isSubrangeMode())
	{
		if (itsScopes.empty() || !inAddress.isIPv4())
			return false;
		const qvIPAddress theAddress = inAddress.asIPAddress();
		return itsScopes.front().fromAddress < theAddress && theAddress < itsScopes.front().toAddress;
	}
	// Block ends are inclusive here, unlike the subnet's ends above. Comparing as qvIPv6 needs no
	// conversion, so an address that is not IPv4 can be tested too.
	for (const xwAddrBlock& theBlock : itsAddressBlocks)
		if (!(inAddress < theBlock.from) && !(theBlock.to < inAddress))
			return true;
	return false;
}

// Until the page is valid an entry's emptiness proves nothing, so the answer is then true.
bool xwDHCPConfigWindow::hasData(const entry& inEntry) const
{
	return !pageIsValid() || !inEntry.empty();
}

// On a page that is not valid findNodeEntry gives null, so this overload answers false where the
// one taking an entry answers true.
bool xwDHCPConfigWindow::hasData(const xwTree::node* inNode) const
{
	if (countBlockingThreads() != 0)
		return false;
	const entry* const theEntry = findNodeEntry(inNode);
	return theEntry && hasData(*theEntry);
}

bool xwDHCPConfigWindow::isClaimed(const xwTree::node* inNode) const
{
	if (countBlockingThreads() != 0)
		return false;
	const entry* const theEntry = findNodeEntry(inNode);
	return theEntry && theEntry->claimed;
}

xwIPAMRangeListInterface::pingStateType xwDHCPConfigWindow::getPingState(const xwTree::node* inNode) const
{
	if (countBlockingThreads() != 0)
		return ping_none;
	const entry* const theEntry = findNodeEntry(inNode);
	return theEntry ? theEntry->pingState : ping_none;
}

// Searches by address instead of by index, so it also works while itsEntries holds only the device
// rows received so far. It needs the entries sorted by address; an address without an entry gives
// false.
bool xwDHCPConfigWindow::hasDataOrIsClaimed(const qvIPv6& inAddress) const
{
	const auto theFound = std::lower_bound(itsEntries.begin(), itsEntries.end(), inAddress,
	                                       [](const entry& inEntry, const qvIPv6& inAddr) { return inEntry.addr < inAddr; });
	if (theFound == itsEntries.end() || !(theFound->addr == inAddress))
		return false;
	if (!pageIsValid() || !theFound->empty())
		return true;
	return theFound->claimed;
}

// ---- receiving

void xwDHCPConfigWindow::addIPAMEntry(const entry& inEntry)
{
	// True means the hand-over has kept the row for a later takeReceivedRows. Otherwise the row is
	// stored at once, but after those already waiting, so that an older row for the same address
	// cannot overwrite it.
	if (itsReceivedRows.handOver(inEntry))
		return;
	takeReceivedRows();
	storeEntry(entry(inEntry));
}

void xwDHCPConfigWindow::addPingReply(const qvIPv6& inAddress, bool inReplied)
{
	if (itsReceivedRows.handOver(inAddress, inReplied))
		return;
	takeReceivedRows();
	storePingReply(inAddress, inReplied);
}

// Rows and ping replies are stored in the order they were handed over. That order matters: a row
// replaces the whole entry of its address, ping state included, so a reply has to follow the row
// it belongs to.
void xwDHCPConfigWindow::takeReceivedRows()
{
	std::vector<xwIPAMRowHandOver::row> theRows;
	if (!itsReceivedRows.take(theRows))
		return;
	for (xwIPAMRowHandOver::row& theRow : theRows)
	{
		if (entry* const theEntry = std::get_if<entry>(&theRow))
			storeEntry(std::move(*theEntry));
		else
		{
			const xwIPAMRowHandOver::pingReply& theReply = std::get<xwIPAMRowHandOver::pingReply>(theRow);
			storePingReply(theReply.itsAddress, theReply.itsReplied);
		}
	}
}

void xwDHCPConfigWindow::storeEntry(entry&& inEntry)
{
	// Rows mostly arrive in address order: past the last one the place is known.
	if (itsEntries.empty() || itsEntries.back().addr < inEntry.addr)
	{
		itsEntries.push_back(std::move(inEntry));
		return;
	}
	const auto theFound = std::lower_bound(itsEntries.begin(), itsEntries.end(), inEntry.addr,
	                                       [](const entry& inStored, const qvIPv6& inAddr) { return inStored.addr < inAddr; });
	if (theFound != itsEntries.end() && theFound->addr == inEntry.addr)
		*theFound = std::move(inEntry);
	else
		itsEntries.insert(theFound, std::move(inEntry));
}

// Goes by row number, so it finds the right entry only when the entries are dense. A reply for an
// address without a row is dropped.
void xwDHCPConfigWindow::storePingReply(const qvIPv6& inAddress, bool inReplied)
{
	const un32 theIndex = getAddressIndex(inAddress);
	if (theIndex < itsEntries.size())
		itsEntries[theIndex].pingState = inReplied ? ping_reply : ping_noReply;
}

// Merges the sorted device rows with the shown addresses so that the entry at index i belongs to
// the i-th shown address, as indexOf assumes. For .1 to .4 with devices at .2 and .4 the result is
// a free row, the device .2, a free row and the device .4.
void xwDHCPConfigWindow::makeDenseEntries()
{
	std::vector<entry> theDevices;
	// Leaves itsEntries empty to be refilled in order. The device rows now live in the local
	// vector, so a return at the size limit below drops them.
	theDevices.swap(itsEntries);
	un64 theCount = 0;
	if (isSubrangeMode())
		theCount = blocksSize(itsAddressBlocks);
	else if (!itsScopes.empty() && firstShown() <= lastShown() &&
	         itsScopes.front().fromAddress < itsScopes.front().toAddress)
		theCount = static_cast<un64>(lastShown() - firstShown()) + 1;
	if (theCount > kMaxAddresses + 1)
		return;
	itsEntries.reserve(static_cast<size_t>(theCount));
	const auto theAppend = [&](un32 inFrom, un32 inTo) {
		const qvIPv6 theStart(qvIPAddress::fromNumber(inFrom));
		// Device rows of addresses before the block are not shown.
		auto theDevice = std::lower_bound(theDevices.begin(), theDevices.end(), theStart,
		                                  [](const entry& inStored, const qvIPv6& inAddr) { return inStored.addr < inAddr; });
		for (un64 theNumber = inFrom; theNumber <= inTo; ++theNumber)
		{
			const qvIPv6 theAddress(qvIPAddress::fromNumber(static_cast<un32>(theNumber)));
			// Both sequences ascend, so the device position only moves forward and the merge takes
			// one pass.
			while (theDevice != theDevices.end() && theDevice->addr < theAddress)
				++theDevice;
			if (theDevice != theDevices.end() && theDevice->addr == theAddress)
			{
				itsEntries.push_back(std::move(*theDevice));
				++theDevice;
				continue;
			}
			entry& theFree = itsEntries.emplace_back();
			theFree.addr = theAddress;
			theFree.typeText = "Free";
			theFree.typeCode = 0;
			theFree.inUse = false;
		}
	};
	if (isSubrangeMode())
	{
		for (const xwAddrBlock& theBlock : itsAddressBlocks)
		{
			un32 theFrom = 0;
			un32 theTo = 0;
			if (blockNumbers(theBlock, theFrom, theTo))
				theAppend(theFrom, theTo);
		}
	}
	else if (theCount != 0)
		theAppend(firstShown(), lastShown());
}

// ---- rows

void xwDHCPConfigWindow::buildAddressNodes()
{
	// Over the limit, or without a scope, the rows stay as they were.
	if (getAddressCount() > kMaxAddresses + 1 || itsScopes.empty())
		return;
	// Device rows received after loading may have landed on the network or broadcast address.
	if (!itsEntries.empty() && itsEntries.front().addr == qvIPv6(itsScopes.front().fromAddress))
		itsEntries.erase(itsEntries.begin());
	if (!itsEntries.empty() && itsEntries.back().addr == qvIPv6(itsScopes.front().toAddress))
		itsEntries.pop_back();
	const un32 theRows = static_cast<un32>(itsEntries.size());
	itsAddresses.resize(itsScopes.size());
	const un32 theLow = firstShown();
	const un32 theHigh = lastShown();
	for (size_t p = 0; p < itsScopes.size(); ++p)
	{
		const xwScope& theScope = itsScopes[p];
		std::vector<xwAddressNode>& thePage = itsAddresses[p];
		// Every row starts blank on a rebuild. The type flags below are only ever added, so old
		// ones would otherwise survive.
		thePage.assign(theRows, xwAddressNode());

		// Each reserved address to the first reservation that lists it.
		std::map<un32, const vuzReservationInfo*> theReserved;
		// emplace leaves an existing key alone, which is how the first reservation wins. The map
		// holds pointers into itsReservations, which must not change while the page is built.
		for (const vuzReservationInfo& theReservation : itsReservations[p])
			for (const qvIPAddress& theAddress : theReservation.addresses)
				theReserved.emplace(theAddress.asNumber(), &theReservation);

		for (un32 i = 0; i < theRows; ++i)
		{
			xwAddressNode& theRow = thePage[i];
			theRow.ip = itsEntries[i].addr.asIPAddress();
			theRow.serverAddress = theScope.dhcpServerAddress;
			theRow.scopeAddress = theScope.fromAddress;
		}

		// Clamped to the first instance's shown addresses; rows not shown skipped.
		const auto theForEachShown = [&](const qvIPAddress& inStart, const qvIPAddress& inEnd, auto&& inDo) {
			const un32 theStart = std::max(inStart.asNumber(), theLow);
			const un32 theEnd = std::min(inEnd.asNumber(), theHigh);
			// The 64-bit counter again allows an end of 255.255.255.255. A range wholly outside
			// the shown addresses has its start above its end after clamping and does nothing.
			for (un64 a = theStart; a <= theEnd; ++a)
			{
				const un32 theIndex = indexOf(static_cast<un32>(a));
				if (theIndex < theRows)
					inDo(thePage[theIndex]);
			}
		};
		// Where pools overlap, the later one sets the failover peer and the secondary flag.
		for (const vuzAddressPoolInfo& thePool : itsPools[p])
		{
			const bool theSecondary = thePool.text3 == "secondary";
			theForEachShown(thePool.start, thePool.end, [&](xwAddressNode& ioRow) {
				ioRow.type |= atPool;
				ioRow.failoverPeer = thePool.text1;
				ioRow.isSecondary = theSecondary;
			});
		}
		for (const vuzExclusionInfo& theExclusion : itsExclusions[p])
			theForEachShown(theExclusion.start, theExclusion.end,
			                [&](xwAddressNode& ioRow) { ioRow.type |= atExcluded; });

		const un32 theScopeFrom = theScope.fromAddress.asNumber();
		const un32 theScopeTo = theScope.toAddress.asNumber();
		// Reservations come after the pools and before the leases: a lease fills only the name,
		// protocol and MAC address that a reservation left empty, and the active test needs both
		// the pool and the reserved flag settled.
		for (const auto& [theNumber, theReservation] : theReserved)
		{
			if (theNumber <= theScopeFrom || theNumber >= theScopeTo)
				continue;
			const un32 theIndex = indexOf(theNumber);
			if (theIndex >= theRows)
				continue;
			xwAddressNode& theRow = thePage[theIndex];
			theRow.type |= atReserved;
			theRow.scopeAddress = theScope.fromAddress;
			theRow.serverAddress = theScope.dhcpServerAddress;
			theRow.leaseMACAddress = normalizedMAC(theReservation->clientIdentifier);
			theRow.leaseName = theReservation->name;
			theRow.ddnsHostName = theReservation->ddnsHostName;
			theRow.leaseDescription = theReservation->description;
			theRow.protocol = theReservation->protocol;
		}
		for (const qvLease& theLease : itsLeases[p])
		{
			if (!theLease.address.isIPv4())
				continue;
			const un32 theNumber = theLease.address.asIPAddress().asNumber();
			if (theNumber <= theScopeFrom || theNumber >= theScopeTo)
				continue;
			const un32 theIndex = indexOf(theNumber);
			if (theIndex >= theRows)
				continue;
			xwAddressNode& theRow = thePage[theIndex];
			theRow.type |= atLeased;
			if (theRow.leaseName.empty())
				theRow.leaseName = theLease.name;
			// Overwritten by each lease, unlike the name: with two leases for one address the
			// first non-empty name stays but the last expiry counts.
			theRow.leaseExpires = theLease.expiry;
			if (theRow.protocol.empty())
				theRow.protocol = theLease.text2;
			if (theRow.leaseMACAddress.empty())
				theRow.leaseMACAddress = normalizedMAC(theLease.clientIdentifier.getValue());
			// With a pool of .100 to .200, a dated lease at .150 becomes active. One at .50, one
			// marked INACTIVE or one without an expiry is leased but not active, and a reserved
			// address is not marked active at all.
			if ((theRow.type & atPool) && !(theRow.type & atReserved) && !theRow.leaseExpires.empty() &&
			    !isInactive(theRow.leaseExpires))
				theRow.type |= atActive;
		}
	}
	checkSyntax();
}

std::string xwDHCPConfigWindow::typeText(const xwAddressNode& inRow, const entry& inEntry)
{
	std::string theText;
	appendTypeText(inRow, inEntry, theText);
	return theText;
}

// The first match wins, so an address both reserved and leased reads "Reserved". Only unclaimed
// rows get a suffix, where an exclusion beats a pool: a free address in both reads "Free
// (Excluded)".
void xwDHCPConfigWindow::appendTypeText(const xwAddressNode& inRow, const entry& inEntry, std::string& ioText)
{
	if (inRow.type & atReserved)
		ioText += "Reserved";
	else if (inRow.type & atLeased)
		ioText += (inRow.type & atActive) ? "Leased" : "Leased (inactive)";
	else if (inEntry.claimed)
		ioText += "Claimed";
	else
	{
		ioText += inEntry.typeText;
		if (inRow.type & atExcluded)
			ioText += " (Excluded)";
		else if (inRow.type & atPool)
			ioText += " (Pool)";
	}
}

// Cells are separated by tabs and matched to columns by position. An empty value still needs its
// tab, and a change in the order here needs the same change in kScopeColumns.
void xwDHCPConfigWindow::appendRowText(const xwAddressNode& inRow, const entry& inEntry, const qvDate& inToday,
                                       std::string& ioText) const
{
	char theBuffer[64];
	ioText += inRow.ip.dottedFormat(theBuffer);
	ioText += '\t';
	appendTypeText(inRow, inEntry, ioText);
	for (const std::string* theText :
	     {&inRow.leaseName, &inRow.leaseDescription, &inRow.leaseMACAddress, &inRow.ddnsHostName, &inRow.leaseExpires})
	{
		ioText += '\t';
		ioText += *theText;
	}
	ioText += '\t';
	xwIPAMRangeListWindow::appendDNSNames(ioText, inEntry);
	ioText += '\t';
	ioText += xwIPAMRangeListWindow::ptrStatusText(inEntry.ptrStatus);
	ioText += '\t';
	if (inEntry.aging != 0)
		ioText += agingAsString(inEntry.aging);
	ioText += '\t';
	ioText += inEntry.deviceName;
	ioText += '\t';
	ioText += inEntry.interfaceName;
	ioText += '\t';
	// Both branches write two cells, last seen and MAC address. The tab after "Never" keeps the
	// custom fields from moving one column to the left.
	if (inEntry.lastSeen.empty())
		ioText += "Never\t";
	else
	{
		ioText += xwIPAMRangeListWindow::lastSeenText(inEntry, inToday);
		ioText += '\t';
		ioText += inEntry.macAddress;
	}
	if (!itsCustomFieldDefs.empty())
	{
		ioText += '\t';
		ioText += xwCustomFieldUtil::buildString(itsCustomFieldDefs, inEntry.customValues, '\t');
	}
}

// Columns that do not apply are made unavailable, not removed, because appendRowText writes their
// cells regardless. The custom fields come last and in definition order, as in the row text.
void xwDHCPConfigWindow::setUpColumns()
{
	itsCustomFieldDefs.clear();
	gConfig.getCustomFieldDefinition(objectType_ipAddress, itsCustomFieldDefs);
	for (xwTree& theTree : itsTrees)
	{
		theTree.setColumns(kScopeColumns);
		theTree.setColFormat(0, xwTree::format_ip);
		theTree.setColFormat(theTree.getColByName("Lease Expires"), xwTree::format_dateTime);
		if (itsServerType == voskDHCPServerType_kea || itsServerType == voskDHCPServerType_kea2)
			theTree.setColVisibility(theTree.getColByName("Lease Name"), xwTree::visibility_unavailable);
		if (itsServerType == voskDHCPServerType_microsoft)
			theTree.setColVisibility(theTree.getColByName("DDNS Host Name"), xwTree::visibility_unavailable);
		if (itsShowLastSeen)
			theTree.setColFormat(kLastSeenColumn, &itsLastSeenHandler);
		else
		{
			theTree.setColVisibility(kLastSeenColumn, xwTree::visibility_unavailable);
			theTree.setColVisibility(theTree.getColByName("Last Known MAC Address"), xwTree::visibility_unavailable);
		}
		for (const vuzCustomField& theField : itsCustomFieldDefs)
			theTree.addColumn(theField.name, 0xFFFFFFFF, 0xFFFFFFFF);
	}
	itsQuickFilter.syncColNames();
}

void xwDHCPConfigWindow::fillNode(un32 inRow, const xwAddressNode& inAddress, const entry& inEntry,
                                  const qvDate& inToday, xwTree::node* inNode)
{
	// Built in the kept text: the node copies it into its own room.
	itsRowText.clear();
	appendRowText(inAddress, inEntry, inToday, itsRowText);
	inNode->setStr(itsRowText);
	inNode->icon = static_cast<un32>(xwIPAMRangeListWindow::getIcon(inEntry.claimed, inAddress.syntaxResult != 0));
	inNode->columnColors.clear();
	inNode->columnColors[kLastSeenColumn] = xwIPAMRangeListWindow::lastSeenColor(inEntry);
	// The row number links the node to its entry for findNodeEntry and the Last Seen sort, even
	// after the tree is sorted. Inserting or erasing entries shifts the numbers, so the nodes must
	// then be refilled.
	inNode->userData = reinterpret_cast<void*>(static_cast<size_t>(inRow));
}

void xwDHCPConfigWindow::buildAllTrees()
{
	// Waiting rows go in first, so that the address rows, the dates and the nodes below are all
	// built from the same entries.
	takeReceivedRows();
	// Has to be read before buildAddressNodes fills the pages, or the columns would not be set up.
	const bool theFirstBuild = itsAddresses.empty() || itsAddresses.front().empty();
	buildAddressNodes();
	for (xwTree& theTree : itsTrees)
	{
		theTree.beginRebuild();
		theTree.clear();
	}
	if (theFirstBuild)
		setUpColumns();
	const qvDate& theToday = itsToday.get();
	// Runs parallel to itsEntries, so that sorting compares stored numbers instead of converting
	// dates for each pair of nodes.
	itsLastSeenSeconds.resize(itsEntries.size());
	for (size_t j = 0; j < itsEntries.size(); ++j)
		itsLastSeenSeconds[j] = itsEntries[j].lastSeen.getTimeAsSecSince1970();
	xwDHCPConfigWindowSkinBase* const theSkin = scopeSkin();
	for (size_t p = 0; p < itsTrees.size(); ++p)
	{
		xwTree& theTree = itsTrees[p];
		const std::vector<xwAddressNode>& theRows = itsAddresses[p];
		qvAssertAs(theRows.size() == itsEntries.size(), "theRows.size() == itsEntries.size()");
		// The smaller size bounds the loop, so a mismatch between rows and entries cannot read
		// past either one.
		const un32 theCount = static_cast<un32>(std::min(theRows.size(), itsEntries.size()));
		if (theCount != 0)
		{
			auto theNode = theTree.addNodes(nullptr, theCount);
			for (un32 j = 0; j < theCount; ++j, ++theNode)
			{
				qvAssertAs(qvIPv6(theRows[j].ip) == itsEntries[j].addr, "theRows[j].ip == itsEntries[j].addr");
				fillNode(j, theRows[j], itsEntries[j], theToday, *theNode);
			}
		}
		theTree.endRebuild();
		// Told only after endRebuild, when the tree's rows are complete.
		if (theSkin)
			theSkin->reloadTree(&theTree);
	}
	buildStatisticsTree();
}

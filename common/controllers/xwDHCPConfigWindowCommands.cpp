// The DHCP configuration window's commands on the active page's selection: what is available,
// claiming and releasing, pinging, copying, history, the jump to an address and the move into
// another address space.
#include <algorithm>
#include <exception>

#include "controllers/qvProgressThread.h"
#include "controllers/xwApplication.h"
#include "controllers/xwDHCPConfigWindow.h"
#include "controllers/xwDHCPConfigWindowSkinBase.h"
#include "controllers/xwIPAMAddressCommands.h"
#include "controllers/xwObjectXMLCommands.h"
#include "debug/qvInfoLog.h"
#include "engine/ManagerLists/xwManagerListRights.h"
#include "engine/xwConfiguration.h"
#include "engine/xwCustomFieldClipboard.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvException.h"
#include "messages/qvMessage.h"
#include "netobjects/qvNetRequestXMLCommand.h"
#include "threads/xwCommandThread.h"
#include "users/xwUserInfo.h"
#include "util/qvMessageReporter.h"

namespace
{
// The command numbers are those of the IP range list window, so both windows use the same values.
typedef xwIPAMRangeListWindow w;
}

// ---- selection and IDs

void xwDHCPConfigWindow::getSelectedRows(xwTree::nodeVector& outNodes) const
{
	// Clearing comes before the page test, so an invalid page gives an empty list rather than the
	// caller's old content.
	outNodes.clear();
	if (!pageIsValid())
		return;
	itsTrees[itsPageIndex].getSelectedNodes(outNodes);
	// The selection is a set of nodes: row order makes it the same on every run.
	std::sort(outNodes.begin(), outNodes.end(), [](const xwTree::node* inA, const xwTree::node* inB) {
		// userData holds the row number itself, stored in the pointer field. The same number
		// indexes the page's address list, which is how getSelectedAddresses and
		// getEnabledCommands get from a node to its row.
		return reinterpret_cast<size_t>(inA->userData) < reinterpret_cast<size_t>(inB->userData);
	});
}

bool xwDHCPConfigWindow::getSelectedAddresses(std::vector<qvIPAddress>& outAddresses) const
{
	outAddresses.clear();
	xwTree::nodeVector theRows;
	getSelectedRows(theRows);
	const std::vector<xwAddressNode>* const thePage = pageIsValid() && itsPageIndex < itsAddresses.size()
	                                                      ? &itsAddresses[itsPageIndex]
	                                                      : nullptr;
	for (const xwTree::node* const theRow : theRows)
	{
		const size_t theIndex = reinterpret_cast<size_t>(theRow->userData);
		// A node whose number lies beyond the page's list is skipped, so the result can be shorter
		// than the selection. False means that no address is left.
		if (thePage && theIndex < thePage->size())
			outAddresses.push_back((*thePage)[theIndex].ip);
	}
	return !outAddresses.empty();
}

// Unlike the overload without IDs this one is not const, because resolving can create address
// objects and write their IDs into the entries. Code that needs just the addresses should call the
// other one.
bool xwDHCPConfigWindow::getSelectedAddresses(std::vector<qvIPAddress>& outAddresses, std::vector<un32>& outIDs)
{
	outIDs.clear();
	if (!getSelectedAddresses(outAddresses))
		return false;
	return getAddressIDs(outAddresses, outIDs);
}

bool xwDHCPConfigWindow::getAddressIDs(const std::vector<qvIPAddress>& inAddresses, std::vector<un32>& outIDs)
{
	// Rows already received are stored before the lookup, so that their IDs are found and not
	// requested again.
	takeReceivedRows();
	const std::vector<qvIPv6> theAddresses(inAddresses.begin(), inAddresses.end());
	// The creation thread's end rebuilds nothing here (itsQuietThreads); rows that arrived during
	// the wait are stored first, as they came.
	xwIPAMAddressCommands::resolveAddressIDs(
	    *this, theAddresses, outIDs,
	    [this](const qvIPv6& inAddress) {
		    // An address outside the entries reports kNoObjectID, the same as an entry that has no
		    // ID yet.
		    const un32 theIndex = indexOf(inAddress.asIPAddress().asNumber());
		    return theIndex < itsEntries.size() ? itsEntries[theIndex].id : kNoObjectID;
	    },
	    [&](bool inCreated) {
		    takeReceivedRows();
		    if (!inCreated)
			    return;
		    // outIDs runs parallel to inAddresses. Writing the new IDs back lets the next lookup
		    // of the same address find them in the entries.
		    for (size_t i = 0; i < inAddresses.size(); ++i)
		    {
			    const un32 theIndex = indexOf(inAddresses[i].asNumber());
			    if (theIndex < itsEntries.size())
				    itsEntries[theIndex].id = outIDs[i];
		    }
	    },
	    &itsQuietThreads);
	return true;
}

// ---- availability

void xwDHCPConfigWindow::getEnabledCommands(commandMap& ioCommands)
{
	// While a blocking thread runs the map stays as it came in. doCommand starts from an empty map
	// and treats a missing command as disabled, so nothing can be started then.
	if (countBlockingThreads() != 0)
		return;
	const bool theEdit = itsAccessBits.editAddressData || itsAccessBits.editDNSData;
	ioCommands[w::command_refresh] = true;
	ioCommands[w::command_selectAll] = true;
	ioCommands[w::command_utilization] = !isSubrangeMode();
	ioCommands[w::command_findNextFree] = theEdit && pageIsValid();
	xwTree::nodeVector theRows;
	getSelectedRows(theRows);
	if (theRows.empty())
		return;
	const std::vector<xwAddressNode>& thePage = itsAddresses[itsPageIndex];
	const auto theRowOf = [&](const xwTree::node* inNode) -> const xwAddressNode* {
		const size_t theIndex = reinterpret_cast<size_t>(inNode->userData);
		return theIndex < thePage.size() ? &thePage[theIndex] : nullptr;
	};
	const entry* const theFirst = findNodeEntry(theRows.front());
	const bool theOne = theRows.size() == 1;
	ioCommands[w::command_release] = false;
	// This is a starting value from the first row. The loop below withdraws it as soon as a row is
	// claimed or holds data, so claiming needs a selection of free addresses.
	ioCommands[w::command_claim] = itsAccessBits.editAddressData && theFirst && theFirst->empty() && !theFirst->claimed;
	// Custom fields can be edited on a single address that holds data. A reserved address
	// qualifies too, even if its entry is still empty.
	bool theFieldEdit = theEdit && theOne && theFirst && !theFirst->empty();
	if (!theFieldEdit && theEdit && theOne)
	{
		const xwAddressNode* const theRow = theRowOf(theRows.front());
		theFieldEdit = theRow && (theRow->type & atReserved);
	}
	ioCommands[w::command_editCustomFields] = theFieldEdit;
	ioCommands[w::command_history] = xwManagerListRights::historyAllowed(itsHistoryAllowed);
	ioCommands[w::command_copy] = true;
	// Several rows can be edited together just when custom fields are defined.
	ioCommands[w::command_edit] = theEdit && (theOne || !itsCustomFieldDefs.empty());
	ioCommands[w::command_ping] = itsAccessBits.ping;
	ioCommands[w::command_pasteCustomFields] = itsAccessBits.editAddressData && !itsCustomFieldDefs.empty() &&
	                                           gCustomFieldClipboard.canPaste(objectType_ipAddress);
	bool theAnyClaimed = false;
	bool theAnyData = false;
	// One claimed row is enough to enable the release and to block claiming and deletion. With two
	// free rows and one claimed row selected, release is on and claim is off. Rows without an
	// entry do not change the outcome.
	for (const xwTree::node* const theNode : theRows)
	{
		const entry* const theEntry = findNodeEntry(theNode);
		if (!theEntry)
			continue;
		if (theEntry->claimed)
		{
			theAnyClaimed = true;
			ioCommands[w::command_claim] = false;
			ioCommands[w::command_release] = itsAccessBits.editAddressData;
		}
		if (!theEntry->empty())
		{
			theAnyData = true;
			ioCommands[w::command_claim] = false;
		}
	}
	ioCommands[w::command_delete] = theEdit && !theAnyClaimed && theAnyData;
	if (theOne)
	{
		// The device privilege, as the IP range window reads it.
		const bool theDevicePrivilege = gUser.canAdminAppliances();
		// Without an entry for the row all three device commands stay off: a new device needs an
		// entry without a device, the other two need an entry with one.
		const bool theDevice = theFirst && theFirst->deviceID != kNoObjectID;
		ioCommands[w::command_newDevice] = theDevicePrivilege && theFirst && !theDevice;
		ioCommands[w::command_showDevice] = theDevicePrivilege && theDevice;
		ioCommands[w::command_editDevice] = theDevicePrivilege && theDevice;
	}
}

// ---- running

bool xwDHCPConfigWindow::doCommand(int inCommand)
{
	// Availability is worked out again at the time of the call, so a command that became disabled
	// since the buttons were last updated is refused with false.
	commandMap theCommands;
	getEnabledCommands(theCommands);
	const auto theFound = theCommands.find(inCommand);
	if (theFound == theCommands.end() || !theFound->second)
		return false;
	std::vector<qvIPAddress> theAddresses;
	std::vector<un32> theIDs;
	switch (inCommand)
	{
	case w::command_edit:
	case w::command_pasteCustomFields:
	case w::command_editCustomFields:
		// Completed by a graphical front end: here only the IDs are resolved.
		getSelectedAddresses(theAddresses, theIDs);
		return true;
	case w::command_claim:
	case w::command_release:
		if (getSelectedAddresses(theAddresses, theIDs))
			claimReleaseAddresses(theIDs, inCommand == w::command_claim);
		return true;
	case w::command_history:
		// One history view opens per selected address. The two lists are parallel, and the double
		// bound keeps the loop inside the shorter one.
		if (getSelectedAddresses(theAddresses, theIDs))
			for (size_t i = 0; i < theAddresses.size() && i < theIDs.size(); ++i)
				viewHistory(theAddresses[i], theIDs[i]);
		return true;
	case w::command_refresh:
		doRefresh();
		return true;
	case w::command_copy:
		doCopy();
		return true;
	case w::command_selectAll:
		doSelectAll();
		return true;
	case w::command_ping:
		doPing();
		return true;
	default:
		// The deletion and commands 14 to 18 have no action in this window.
		return false;
	}
}

void xwDHCPConfigWindow::claimReleaseAddresses(const std::vector<un32>& inIDs, bool inClaim)
{
	// Claim and release share one path, told apart by inClaim. No message of its own is passed,
	// unlike for the ping.
	startRequestThread(xwIPAMAddressCommands::makeClaimThread(inIDs, inClaim), &inIDs, nullptr);
}

void xwDHCPConfigWindow::startRequestThread(xwCommandThread* inThread, const std::vector<un32>* inIDs,
                                            const qvMessage* inMessage)
{
	xwIPAMAddressCommands::startRequestThread(*this, *this, inThread, inIDs, inMessage);
}

void xwDHCPConfigWindow::doCopy()
{
	xwTree::nodeVector theRows;
	getSelectedRows(theRows);
	// Without a selection nothing changes here, the custom-field clipboard included.
	xwIPAMAddressCommands::copyRows(theRows, theRows.size() == 1 ? findNodeEntry(theRows.front()) : nullptr, false);
}

void xwDHCPConfigWindow::doSelectAll()
{
	if (!pageIsValid())
		return;
	xwTree& theTree = itsTrees[itsPageIndex];
	theTree.selectAll();
	if (xwDHCPConfigWindowSkinBase* const theSkin = scopeSkin())
	{
		// The selection was changed in the tree behind the skin, so the display has to be
		// reloaded, and the buttons too, since availability depends on the selected rows.
		theSkin->reloadTree(&theTree);
		theSkin->enableDisableButtons();
	}
}

void xwDHCPConfigWindow::doPing()
{
	std::vector<qvIPAddress> theAddresses;
	// The overload without IDs is used on purpose of need: a ping works on the address alone, so
	// no address object is created for a free address.
	if (!getSelectedAddresses(theAddresses))
		return;
	const qvMessage theMessage("Pinging host(s)");
	startRequestThread(
	    xwIPAMAddressCommands::makePingThread(std::vector<qvIPv6>(theAddresses.begin(), theAddresses.end()), this),
	    nullptr, &theMessage);
}

// ---- jumping and moving

void xwDHCPConfigWindow::doJumpTo(const qvIPv6& inAddress)
{
	// A copy: the address may be the pending one, which is cleared below.
	const qvIPv6 theAddress = inAddress;
	// Device rows land in the entries while the loading thread runs: the rows exist only once no
	// blocking thread is left.
	const unsigned theRunning = xwIPAMAddressCommands::countOtherBlockingThreads(*this, itsEndingThread);
	// Received rows are stored before the test for emptiness, so that rows which have just arrived
	// can satisfy the jump.
	takeReceivedRows();
	if (itsEntries.empty() || theRunning != 0)
	{
		// The jump is postponed, not dropped. A later request that is postponed as well replaces
		// this address.
		itsPendingJumpAddress = theAddress;
		return;
	}
	try
	{
		// The range test comes first, before the address is converted to IPv4 and looked up. A
		// failed test throws, and the handler below displays the message.
		if (!contains(theAddress))
			xwIPAMRangeListWindow::throwNotShown(itsRangeID, theAddress);
		itsPendingJumpAddress = qvIPv6();
		std::vector<un32> theIDs;
		getAddressIDs({theAddress.asIPAddress()}, theIDs);
	}
	catch (const std::exception& inException)
	{
		// The pending address is cleared on failure too, otherwise the same failing jump could be
		// tried again.
		itsPendingJumpAddress = qvIPv6();
		qvExceptionHandler::displayException(inException);
	}
}

void xwDHCPConfigWindow::moveToAddressSpace(un32 inAddressSpaceID)
{
	std::vector<qvIPAddress> theAddresses;
	std::vector<un32> theIDs;
	// The move covers the whole selection or nothing: a single address without an ID cancels it
	// before a thread is created.
	if (!getSelectedAddresses(theAddresses, theIDs) ||
	    std::find(theIDs.begin(), theIDs.end(), kNoObjectID) != theIDs.end())
		return;
	xwCommandThread* const theThread = new xwCommandThread(
	    xwObjectXMLCommands::moveToAddressSpace(objectType_ipAddress, theIDs, inAddressSpaceID), true, true,
	    std::string(), 0);
	// The rows reload once the move has ended (threadIsDone): a load started now could read the
	// scope from before the move.
	itsMoveThread = xwThreadLauncher::launchThread(theThread, qvMessage(""), this, xwThreadLauncher::flags_window);
}

// The IP range window's commands on the selected addresses, the jump to an address and the move
// into another address space.
#include <exception>

#include "controllers/qvDialogManager.h"
#include "controllers/xwApplication.h"
#include "controllers/xwHistoryQueryWindow.h"
#include "controllers/xwIPAMAddressCommands.h"
#include "controllers/xwIPAMRangeListWindow.h"
#include "controllers/xwIPAMRangeListWindowSkinBase.h"
#include "controllers/xwObjectXMLCommands.h"
#include "controllers/xwSaveCommentDialog.h"
#include "debug/qvInfoLog.h"
#include "engine/ManagerLists/xwManagerListRights.h"
#include "engine/xwAddressSpace.h"
#include "engine/xwConfiguration.h"
#include "engine/xwCustomFieldClipboard.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvException.h"
#include "messages/qvMessage.h"
#include "netobjects/qvNetRequestXMLCommand.h"
#include "threads/xwCommandThread.h"
#include "threads/xwRemoveAddressesThread.h"
#include "users/xwUserInfo.h"
#include "util/qvMessageReporter.h"

namespace
{
// Turns the selected rows into addresses and IDs and hands them to threads, dialogs or the
// clipboard. Most commands start at getSelectedAddresses, whose second form also has getAddressIDs
// create missing entries. getEnabledCommands derives what is offered from access bits, range state
// and the selected entries; doCommand runs a command without consulting it. Deleting, claiming,
// pinging and moving only start a thread here. A jump that comes too early is parked in
// itsPendingJumpAddress.
constexpr un16 kInvalidInput = 2049;
}

// ---- selection and IDs

bool xwIPAMRangeListWindow::getSelectedAddresses(std::vector<qvIPv6>& outAddresses) const
{
	// Cleared before the first return, so a false result leaves an empty list and not the caller's
	// old one.
	outAddresses.clear();
	completeRows();
	if (itsTree.countSelectedNodes() == 0)
		return false;
	// In the order of the rows, which is address order.
	for (xwTree::node* const theRow : itsTree.getRootNodes())
		if (itsTree.isSelected(theRow))
			if (const entry* const theEntry = findNodeEntry(theRow))
				outAddresses.push_back(theEntry->addr);
	// Rows without an entry are skipped above, so even a selection can end in false. Callers may
	// take true as a promise of at least one address.
	return !outAddresses.empty();
}

// Fills two parallel lists: outIDs[i] belongs to outAddresses[i]. It is not const like the other
// form, because resolving the IDs may add entries to the window.
bool xwIPAMRangeListWindow::getSelectedAddresses(std::vector<qvIPv6>& outAddresses, std::vector<un32>& outIDs)
{
	// Has to come before the early return, or an empty selection would leave old IDs next to an
	// empty address list.
	outIDs.clear();
	if (!getSelectedAddresses(outAddresses))
		return false;
	getAddressIDs(outAddresses, outIDs);
	return true;
}

bool xwIPAMRangeListWindow::getAddressIDs(const std::vector<qvIPv6>& inAddresses, std::vector<un32>& outIDs)
{
	insertPendingRows();
	// An address without a stored entry gets a default one; the new IDs are recorded in the
	// entries, which rebuilds their rows.
	xwIPAMAddressCommands::resolveAddressIDs(
	    *this, inAddresses, outIDs,
	    [this](const qvIPv6& inAddress) { return itsEntryStorage.find(inAddress, true)->id; },
	    [&](bool inCreated) {
		    // outIDs is captured by reference and read by index, so this relies on one ID per
		    // address, in the same order, being in place when the callback runs.
		    if (inCreated)
			    for (size_t i = 0; i < inAddresses.size(); ++i)
				    addIPAMEntry(outIDs[i], inAddresses[i]);
	    },
	    nullptr);
	return true;
}

// ---- enabled commands

void xwIPAMRangeListWindow::getEnabledCommands(commandMap& ioCommands)
{
	// Commands that are not assigned on the way keep the value the caller put into the map. The
	// branches with and without a selection set different commands: command_addDevice is written
	// only without one, command_delete only with one.
	const bool theContainer = isContainer();
	const bool theEdit = canEdit();
	ioCommands[command_refresh] = countBlockingThreads() == 0;
	ioCommands[command_selectAll] = true;
	// Needs a stored range that is no container. Child ranges rule it out too, unless the range is
	// a scope.
	ioCommands[command_utilization] =
	    !theContainer && itsRangeID != kNoObjectID && (!gConfig.hasChildren(itsRangeID) || isScope());
	ioCommands[command_findNextFree] = theEdit && !theContainer;
	insertPendingRows();
	xwTree::nodeVector theSelected;
	itsTree.getSelectedNodes(theSelected);
	if (!theSelected.empty())
	{
		// The first selected row in the order of the rows.
		xwTree::node* theFirst = nullptr;
		// Walks the root nodes because nothing here relies on theSelected being in row order. The
		// entry found decides the device commands and the starting value of claim and custom-field
		// editing.
		for (xwTree::node* const theRow : itsTree.getRootNodes())
			if (itsTree.isSelected(theRow))
			{
				theFirst = theRow;
				break;
			}
		const entry* const theFirstEntry = theFirst ? findNodeEntry(theFirst) : nullptr;
		const bool theOne = theSelected.size() == 1;
		const bool theDevice = theFirstEntry && theFirstEntry->deviceID != kNoObjectID;
		// The further privilege that opens the device commands: the appliance administration.
		const bool theDevicePrivilege = gUser.canAdminAppliances();
		// Starts as false and is raised in the loop below as soon as one claimed address turns up.
		ioCommands[command_release] = false;
		// A first answer from the first row only; the loop withdraws it when another selected
		// address is claimed or holds data.
		ioCommands[command_claim] = !theContainer && itsAccessBits.editAddressData && !isClaimed(theFirstEntry) &&
		                            !hasData(theFirstEntry);
		ioCommands[command_editCustomFields] = theEdit && theOne && hasData(theFirstEntry);
		ioCommands[command_history] = xwManagerListRights::historyAllowed(itsHistoryAllowed);
		ioCommands[command_copy] = true;
		// Several addresses can be edited together only if custom fields are defined; a single one
		// needs just the edit right.
		ioCommands[command_edit] = theEdit && (theOne || !itsCustomFieldDefs.empty());
		ioCommands[command_ping] = itsAccessBits.ping;
		ioCommands[command_delete] = theEdit;
		ioCommands[command_pasteCustomFields] = itsAccessBits.editAddressData && !itsCustomFieldDefs.empty() &&
		                                        gCustomFieldClipboard.canPaste(objectType_ipAddress);
		ioCommands[command_newDevice] = theOne && theDevicePrivilege && !theDevice;
		ioCommands[command_showDevice] = theOne && theDevice;
		ioCommands[command_editDevice] = theOne && theDevicePrivilege && theDevice;
		bool theDeletable = false;
		// The flags move in one direction only, so the order of the rows does not matter. With one
		// empty, one filled and one claimed address selected, claim and delete end as false, and
		// release follows editAddressData.
		for (xwTree::node* const theRow : theSelected)
		{
			const entry* const theEntry = findNodeEntry(theRow);
			if (!theEntry)
				continue;
			if (theEntry->claimed)
			{
				ioCommands[command_claim] = false;
				ioCommands[command_delete] = false;
				ioCommands[command_release] = itsAccessBits.editAddressData;
			}
			if (theEntry->claimed || !theEntry->empty())
			{
				ioCommands[command_claim] = false;
				theDeletable = true;
			}
		}
		// Deleting needs at least one address with something to remove. A claimed one sets
		// theDeletable as well, but has already switched the command off, so it must be released
		// first.
		ioCommands[command_delete] = ioCommands[command_delete] && theDeletable;
	}
	else
	{
		// Without address blocks there is nowhere to put a device or an address, so both commands
		// stay off until the range has some.
		ioCommands[command_addDevice] = theEdit && !theContainer && !itsAddressBlocks.empty();
		ioCommands[command_assignAddress] = itsAccessBits.editAddressData && !theContainer && !itsAddressBlocks.empty();
	}
	// Comes last so that it overrides whatever either branch has allowed.
	if (itsQueryMode)
		for (const int theCommand : {int(command_findNextFree), int(command_utilization), int(command_refresh),
		                             int(command_claim), int(command_assignAddress), int(command_addDevice)})
			ioCommands[theCommand] = false;
}

// ---- commands

bool xwIPAMRangeListWindow::doCommand(int inCommand)
{
	// The bounds depend on the order of the enumeration: a command numbered after
	// command_editDevice is refused here.
	if (inCommand <= command_none || inCommand > command_editDevice)
		return false;
	try
	{
		std::vector<qvIPv6> theAddresses;
		std::vector<un32> theIDs;
		switch (inCommand)
		{
		case command_edit:
		case command_pasteCustomFields:
		case command_editCustomFields:
			getSelectedAddresses(theAddresses, theIDs);
			break;
		case command_delete:
			deleteSelectedAddresses();
			break;
		case command_claim:
		case command_release:
			if (getSelectedAddresses(theAddresses, theIDs))
				claimReleaseAddresses(theIDs, inCommand == command_claim);
			break;
		case command_history:
			if (getSelectedAddresses(theAddresses, theIDs))
				for (size_t i = 0; i < theAddresses.size(); ++i)
					viewHistory(theAddresses[i], theIDs[i]);
			break;
		case command_refresh:
			doRefresh();
			break;
		case command_copy:
			doCopy();
			break;
		case command_selectAll:
			doSelectAll();
			break;
		case command_ping:
			doPing();
			break;
		// A number within the bounds but without a case still leads to true. The result says that
		// no exception occurred, not that something was done.
		default:
			break;
		}
	}
	catch (const std::exception& inException)
	{
		// Exceptions derived from std::exception end here as a message, so the caller sees only
		// false.
		qvExceptionHandler::displayException(inException);
		return false;
	}
	return true;
}

void xwIPAMRangeListWindow::deleteSelectedAddresses()
{
	std::vector<qvIPv6> theAddresses;
	std::vector<un32> theIDs;
	if (!getSelectedAddresses(theAddresses, theIDs))
		return;
	// Two steps can stop the deletion, this question and the comment dialog. Declining either
	// returns before a thread is started.
	if (!qvDialogManager::askUser(std::string("Are you sure you want to delete the selected address(es)?")))
		return;
	std::string theComment;
	if (!xwSaveCommentDialog::doSaveCommentDialog(theComment, xwSaveCommentDialog::DeleteDevice,
	                                              "Delete IP Address(es)", std::string()))
		return;
	std::vector<qvIPv6> theKeptAddresses;
	std::vector<un32> theKeptIDs;
	// "Kept" means kept for the request, not spared: these are the addresses to be deleted. Of
	// five selected addresses with two holding data or claimed, two IDs are sent.
	for (size_t i = 0; i < theAddresses.size(); ++i)
		if (hasDataOrIsClaimed(theAddresses[i]))
		{
			theKeptAddresses.push_back(theAddresses[i]);
			theKeptIDs.push_back(theIDs[i]);
		}
	// Decides between the two threads below. In a container with itsUsedAddresses at 3, three kept
	// addresses take the first form, which also gets the range ID and this window; two take the
	// plain removal.
	const size_t theKept = theKeptAddresses.size();
	clearDeletedAddresses(theKeptAddresses);
	itsDeleteSucceeded = true;
	// The thread keeps the server's answer itself; itsDeleteSucceeded takes it when the thread has
	// ended (threadIsDone), so no other thread writes the window's flag.
	if (isContainer() && itsUsedAddresses != kNoObjectID && theKept >= itsUsedAddresses)
		startRequestThread(new xwRemoveAddressesThread(theKeptIDs, itsRangeID, this, theComment), nullptr, nullptr);
	else
		startRequestThread(new xwRemoveAddressesThread(theKeptIDs, theComment), &theKeptIDs, nullptr);
}

void xwIPAMRangeListWindow::claimReleaseAddresses(const std::vector<un32>& inIDs, bool inClaim)
{
	startRequestThread(xwIPAMAddressCommands::makeClaimThread(inIDs, inClaim), &inIDs, nullptr);
}

void xwIPAMRangeListWindow::viewHistory(const qvIPv6& inAddress, un32 inID)
{
	xwHistoryQueryWindow::createOrBringToFront(this, objectType_ipAddress, inID, inAddress.dottedFormat());
}

void xwIPAMRangeListWindow::doCopy()
{
	insertPendingRows();
	// The skin is asked first because it knows the order in which the rows are shown; tree order
	// is the fallback without a skin. Only a single row hands its entry to copyRows, several rows
	// pass null.
	xwTree::nodeVector theRows;
	if (xwIPAMRangeListWindowSkinBase* const theSkin = rangeSkin())
		theSkin->getSelectedTreeNodesInSortedOrder(&itsTree, theRows);
	else
		itsTree.getSelectedNodesInTreeOrder(theRows);
	// Without a selection the custom-field clipboard is cleared here.
	xwIPAMAddressCommands::copyRows(theRows, theRows.size() == 1 ? findNodeEntry(theRows.front()) : nullptr, true);
}

void xwIPAMRangeListWindow::doSelectAll()
{
	// Rows still pending would miss the selection if they were inserted after it.
	insertPendingRows();
	itsTree.selectAll();
	reloadTreeInSkin();
	if (xwIPAMRangeListWindowSkinBase* const theSkin = rangeSkin())
		theSkin->enableDisableButtons();
}

void xwIPAMRangeListWindow::doPing()
{
	// Uses the form without IDs, so pinging does not create entries for empty addresses.
	std::vector<qvIPv6> theAddresses;
	if (!getSelectedAddresses(theAddresses))
		return;
	const std::string theMessage = "Pinging host(s)";
	startRequestThread(xwIPAMAddressCommands::makePingThread(theAddresses, this), nullptr, &theMessage);
}

// ---- jumping

void xwIPAMRangeListWindow::throwNotShown(un32 inRangeID, const qvIPv6& inAddress)
{
	const std::string theText = inAddress.dottedFormat();
	{
		xwIPAMRange theRange(0);
		if (!gConfig.getRangeByID(inRangeID, theRange))
			throw qvException(kInvalidInput, "Unable to load IP address range for address \"$a\"", 'a', theText);
		if (theRange.subnet && inAddress == theRange.from)
			throw qvException(kInvalidInput, "You can not edit the address \"$a\" because it is a network address", 'a',
			                  theText);
		if (theRange.subnet && inAddress == theRange.to)
			throw qvException(kInvalidInput, "You can not edit the address \"$a\" because it is a broadcast address",
			                  'a', theText);
		throw qvException(kInvalidInput,
		                  "You can not edit the address \"$a\", probably because it is within a subnet you do not have "
		                  "access to",
		                  'a', theText);
	}
}

void xwIPAMRangeListWindow::checkJumpAllowed(const qvIPv6& inAddress) const
{
	// Tested before the edit right, because throwNotShown can give a more exact reason. Returning
	// normally means the jump is allowed.
	if (!contains(inAddress))
		throwNotShown(itsRangeID, inAddress);
	const std::string theText = inAddress.dottedFormat();
	if (!canEdit())
		throw qvException(kInvalidInput, "You do not have access to edit the address \"$a\"", 'a', theText);
}

void xwIPAMRangeListWindow::doJumpTo(const qvIPv6& inAddress)
{
	// A copy: the address may be the pending one, which is cleared below.
	const qvIPv6 theAddress = inAddress;
	// While the range loads (no blocks yet) or another blocking thread runs (the device list among
	// them) the jump waits: the address object it may create would race the rows being read.
	if (itsAddressBlocks.empty() || xwIPAMAddressCommands::countOtherBlockingThreads(*this, itsEndingThread) != 0)
	{
		// Only one jump can wait; a later one replaces it. The ending thread is left out of the
		// count above, so it does not hold back a jump made while it finishes.
		itsPendingJumpAddress = theAddress;
		return;
	}
	try
	{
		checkJumpAllowed(theAddress);
		itsPendingJumpAddress = qvIPv6();
		std::vector<un32> theIDs;
		getAddressIDs({theAddress}, theIDs);
	}
	catch (const qvException& inException)
	{
		// Forgets a refused address too, so the same jump is not tried and reported again.
		itsPendingJumpAddress = qvIPv6();
		qvExceptionHandler::displayException(inException);
	}
}

// ---- address spaces

void xwIPAMRangeListWindow::moveToAddressSpace(un32 inAddressSpaceID)
{
	std::vector<qvIPv6> theAddresses;
	std::vector<un32> theIDs;
	if (!getSelectedAddresses(theAddresses, theIDs))
		return;
	// Holds because getSelectedAddresses returns true only with a filled list; front() below
	// depends on it.
	qvAssertAs(!theAddresses.empty(), "!selAddr.empty()");
	xwAddressSpace theSpace;
	gConfig.getAddressSpace(inAddressSpaceID, theSpace);
	const qvMessage theQuestion =
	    theAddresses.size() == 1
	        ? qvMessage("Are you sure you want to move \"$o\" into \"$s\"?", 'o', theAddresses.front().dottedFormat(),
	                    's', theSpace.itsName)
	        : qvMessage("Are you sure you want to move the selected objects into \"$s\"?", 's', theSpace.itsName);
	if (!qvDialogManager::askUser(theQuestion))
		return;
	xwCommandThread* const theThread = new xwCommandThread(
	    xwObjectXMLCommands::moveToAddressSpace(objectType_ipAddress, theIDs, inAddressSpaceID), true, false,
	    std::string(), 0);
	// The rows are reloaded once the move has ended (threadIsDone).
	itsMoveThread = xwThreadLauncher::launchThread(theThread, qvMessage(""), this, xwThreadLauncher::flags_window);
}

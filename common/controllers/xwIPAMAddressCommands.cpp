/*
 * Carries out the address commands for a window that passes itself in, and keeps no state of its
 * own. The thread makers only build a thread; startRequestThread launches it, and
 * resolveAddressIDs builds, launches and waits in one call. The jump helpers use the window's
 * count of blocking threads, corrected for the thread that is just ending, to decide whether a
 * waiting jump may run.
 */
#include "controllers/xwIPAMAddressCommands.h"

#include <string>

#include "controllers/qvController.h"
#include "controllers/qvProgressThread.h"
#include "controllers/xwApplication.h"
#include "debug/qvInfoLog.h"
#include "engine/xwCustomFieldClipboard.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvMessage.h"
#include "netrequests/vuzNReqIPAMClaimAddresses.h"
#include "netrequests/vuzNReqIPAMCreateIPAddress.h"
#include "netrequests/vuzNReqIPAMGetDeviceList.h"
#include "qvConstants.h"
#include "threads/xwCommandThread.h"

namespace
{
const char kLoadingDeviceData[] = "Loading device data";
}

void xwIPAMAddressCommands::resolveAddressIDs(qvController& inWindow, const std::vector<qvIPv6>& inAddresses,
                                              std::vector<un32>& outIDs,
                                              const std::function<un32(const qvIPv6&)>& inStoredID,
                                              const std::function<void(bool)>& inAfterWait,
                                              std::set<const qvProgressThread*>* ioQuietThreads)
{
	outIDs.assign(inAddresses.size(), kNoObjectID);
	bool theMissing = false;
	for (size_t i = 0; i < inAddresses.size(); ++i)
	{
		outIDs[i] = inStoredID(inAddresses[i]);
		theMissing = theMissing || outIDs[i] == kNoObjectID;
	}
	// With every ID known no thread is started and inAfterWait is not called. With stored IDs 5,
	// none and 7, one thread with a single create request is launched, and its reply fills slot 1.
	if (!theMissing)
		return;
	// The replies write the new IDs into the slots, which stay where they are until the wait ends.
	xwCommandThread* const theThread = new xwCommandThread(nullptr, true, false, std::string(), 0);
	for (size_t i = 0; i < inAddresses.size(); ++i)
		if (outIDs[i] == kNoObjectID)
			theThread->addRequest(new vuzNReqIPAMCreateIPAddress(inAddresses[i], outIDs[i]), false, true);
	// Entered before the launch, so that the window already knows the thread as quiet however soon
	// it ends.
	if (ioQuietThreads)
		ioQuietThreads->insert(theThread);
	qvProgressThread* const theLaunched = xwThreadLauncher::launchThread(
	    theThread, qvMessage(kLoadingDeviceData), &inWindow, xwThreadLauncher::flags_window);
	if (!theLaunched)
	{
		// No thread runs, so its pointer must not stay in the set. The missing IDs remain
		// kNoObjectID and inAfterWait is not called.
		if (ioQuietThreads)
			ioQuietThreads->erase(theThread);
		return;
	}
	const bool theCreated = inWindow.waitOnThread(theLaunched, nullptr);
	inAfterWait(theCreated);
}

xwCommandThread* xwIPAMAddressCommands::makeClaimThread(const std::vector<un32>& inIDs, bool inClaim)
{
	xwCommandThread* const theThread = new xwCommandThread(nullptr, true, false, std::string(), 0);
	theThread->addRequest(new vuzNReqIPAMClaimAddresses(inIDs, inClaim), true, true);
	return theThread;
}

xwCommandThread* xwIPAMAddressCommands::makePingThread(const std::vector<qvIPv6>& inAddresses,
                                                       vuzNReqPing::responseDelegate* inDelegate)
{
	return new xwCommandThread(new vuzNReqPing(inAddresses, inDelegate), true, false, std::string(), 0);
}

void xwIPAMAddressCommands::startRequestThread(qvController& inWindow, xwIPAMRangeListInterface& inReceiver,
                                               xwCommandThread* inThread, const std::vector<un32>* inIDs,
                                               const qvMessage* inMessage)
{
	qvAssertAs(inThread, "inThread");
	if (!inThread)
		return;
	// The list goes in last, behind the requests that change the addresses.
	if (inIDs)
		inThread->addRequest(new vuzNReqIPAMGetDeviceList(&inReceiver, *inIDs), true, true);
	xwThreadLauncher::launchThread(inThread, inMessage ? *inMessage : qvMessage(kLoadingDeviceData), &inWindow,
	                               xwThreadLauncher::flags_window);
}

void xwIPAMAddressCommands::copyRows(const xwTree::nodeVector& inRows,
                                     const xwIPAMRangeListInterface::entry* inSingleEntry,
                                     bool inClearFieldsWithoutRows)
{
	// With the flag set, an empty selection goes on: the text stays empty, so the application's
	// clipboard is left alone, and only the custom-field clipboard is cleared.
	if (inRows.empty() && !inClearFieldsWithoutRows)
		return;
	std::string theText;
	for (xwTree::node* const theRow : inRows)
	{
		theText += theRow->getStr();
		theText += '\n';
	}
	if (!theText.empty() && gApp)
		gApp->setClipboard(theText);
	// Both conditions are needed: with two rows selected the custom-field clipboard is cleared
	// even if an entry was passed.
	if (inRows.size() == 1 && inSingleEntry)
		gCustomFieldClipboard.copy(objectType_ipAddress, inSingleEntry->customValues);
	else
		gCustomFieldClipboard.clear();
}

unsigned xwIPAMAddressCommands::countOtherBlockingThreads(const qvController& inWindow,
                                                          const qvProgressThread* inEnding)
{
	// With two blocking threads counted and the ending one among them, the result is 1. If the
	// window no longer owns the ending thread, or it is not a blocking one, it is not in the count
	// and nothing is taken off. The test for zero keeps the unsigned count from wrapping.
	unsigned theRunning = inWindow.countBlockingThreads();
	if (theRunning != 0 && inEnding && inWindow.ownsThread(inEnding) &&
	    (inEnding->getFlags() & qvProgressThread::flag_blocking))
		--theRunning;
	return theRunning;
}

void xwIPAMAddressCommands::jumpIfPending(const qvController& inWindow, const qvProgressThread* inEnding,
                                          const qvIPv6& inPending, const qvProgressThread*& ioEndingThread,
                                          const std::function<void(const qvIPv6&)>& inJump)
{
	// An address that is not legal stands for "no jump is waiting".
	if (!inPending.isLegal() || countOtherBlockingThreads(inWindow, inEnding) != 0)
		return;
	// A copy: the jump clears the window's pending address.
	const qvIPv6 theAddress = inPending;
	ioEndingThread = inEnding;
	inJump(theAddress);
	// Outside the end of a thread, the note must name none, or a later count would leave out a
	// thread wrongly.
	ioEndingThread = nullptr;
}

// What the IP range window and the DHCP scope window do alike with their selected addresses:
// resolving the addresses' IDs (the missing address objects created first), the threads that
// claim, release and ping them, launching a request thread on the window, copying rows, and the
// jump that waits for the window's threads. Where the two windows differ, the difference is a
// parameter the window passes.
#pragma once

#include <functional>
#include <set>
#include <vector>

#include "controllers/xwTree.h"
#include "engine/xwIPAMRangeListInterface.h"
#include "netrequests/vuzNReqPing.h"
#include "qvTypes.h"
#include "util/qvIPv6.h"

class qvController;
class qvMessage;
class qvProgressThread;
class xwCommandThread;

class xwIPAMAddressCommands
{
public:
	// The IDs of the addresses, in their order: inStoredID gives the ID the window holds for an
	// address (kNoObjectID when it has no address object). The missing objects are created on one
	// thread of the window (flags 11, "Loading device data"), which the window waits for; each
	// reply writes its slot of outIDs, which stays kNoObjectID when the creation failed. After the
	// wait inAfterWait is called with whether the creation succeeded, so that the window records
	// the new IDs. ioQuietThreads, when given, holds the thread from its launch on: the DHCP scope
	// window rebuilds nothing when it ends; the IP range window passes none.
	static void resolveAddressIDs(qvController& inWindow, const std::vector<qvIPv6>& inAddresses,
	                              std::vector<un32>& outIDs, const std::function<un32(const qvIPv6&)>& inStoredID,
	                              const std::function<void(bool)>& inAfterWait,
	                              std::set<const qvProgressThread*>* ioQuietThreads);

	// A thread without a first request that claims (or releases) the addresses of the IDs.
	static xwCommandThread* makeClaimThread(const std::vector<un32>& inIDs, bool inClaim);
	// A thread that pings the addresses; each reply goes to the delegate.
	static xwCommandThread* makePingThread(const std::vector<qvIPv6>& inAddresses,
	                                       vuzNReqPing::responseDelegate* inDelegate);
	// Launches the thread on the window with flags 11 and the message ("Loading device data"
	// without one). With IDs, a device list of those addresses into inReceiver follows the thread's
	// own requests, so that their rows are read again. The IP range window forgets its count of
	// used addresses first (its status line shows none until the thread's end counts them again);
	// the DHCP scope window has no such count.
	static void startRequestThread(qvController& inWindow, xwIPAMRangeListInterface& inReceiver,
	                               xwCommandThread* inThread, const std::vector<un32>* inIDs,
	                               const qvMessage* inMessage);

	// The rows, in the order shown, onto the application's clipboard: each row's text followed by
	// "\n", when there is any text. The custom-field values of inSingleEntry (the entry of the one
	// selected row) go onto the custom-field clipboard; with no such entry it is cleared. Without
	// rows the two windows differ: the DHCP scope window leaves the custom-field clipboard as it was
	// (inClearFieldsWithoutRows false), the IP range window clears it (true).
	static void copyRows(const xwTree::nodeVector& inRows, const xwIPAMRangeListInterface::entry* inSingleEntry,
	                     bool inClearFieldsWithoutRows);

	// The blocking threads of the window, without the one whose end it is handling (which may
	// still be counted among them); inEnding may be null.
	static unsigned countOtherBlockingThreads(const qvController& inWindow, const qvProgressThread* inEnding);

	// The last step of both windows at the end of each of their threads (inEnding), whether it
	// succeeded or failed: a jump that waited (inPending, when legal) runs through inJump once no
	// other blocking thread of the window runs. While it runs, ioEndingThread (the window's note of
	// the ending thread) names inEnding, so that the jump's own count leaves it out.
	static void jumpIfPending(const qvController& inWindow, const qvProgressThread* inEnding, const qvIPv6& inPending,
	                          const qvProgressThread*& ioEndingThread,
	                          const std::function<void(const qvIPv6&)>& inJump);
};

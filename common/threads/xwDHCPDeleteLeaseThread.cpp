/*
 * Deletes leases with one request per thread, each request naming a scope instance and a single
 * address. The threads share no state, as each holds its own copy of the address.
 */
#include "threads/xwDHCPDeleteLeaseThread.h"

#include "engine/xwThreadLauncher.h"
#include "messages/qvMessage.h"
#include "netrequests/qdNReqDeleteLease.h"

xwDHCPDeleteLeaseThread::xwDHCPDeleteLeaseThread(un32 inScopeInstanceID, const qvIPAddress& inLeaseAddress, un32 inScopeIndex)
    : itsScopeInstanceID(inScopeInstanceID), itsLeaseAddress(inLeaseAddress), itsScopeIndex(inScopeIndex)
{
}

xwDHCPDeleteLeaseThread::~xwDHCPDeleteLeaseThread()
{
	stopAndWait(stopReason_none);
}

void xwDHCPDeleteLeaseThread::run()
{
	setProgressValues(0, 1, 0);
	qdNReqDeleteLease theRequest(itsScopeInstanceID, itsLeaseAddress);
	doRequest(theRequest, true, nullptr, true);
	completeProgress();
	setSuccess(true);
}

void xwDHCPDeleteLeaseThread::launchForLeases(un32 inScopeInstanceID, const std::vector<qvIPAddress>& inLeaseAddresses,
                                              un32 inScopeIndex, qvController* inOwner)
{
	// Three addresses start three threads and an empty list starts none. The loop keeps no pointer
	// to a thread and does not wait for one to end.
	for (const qvIPAddress& theAddress : inLeaseAddresses)
		xwThreadLauncher::launchThread(new xwDHCPDeleteLeaseThread(inScopeInstanceID, theAddress, inScopeIndex),
		                               qvMessage("Deleting lease."), inOwner, xwThreadLauncher::flags_window);
}

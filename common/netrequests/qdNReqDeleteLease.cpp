/*
 * Sends the scope instance ID and the lease address, converted to IPv6 form for the wire.
 */
#include "netrequests/qdNReqDeleteLease.h"

#include "util/qvIPv6.h"

qdNReqDeleteLease::qdNReqDeleteLease(un32 inScopeInstanceID, const qvIPAddress& inLeaseAddress)
{
	itsWriter.putUn32(inScopeInstanceID);
	itsWriter.putIPv6(qvIPv6(inLeaseAddress));
}

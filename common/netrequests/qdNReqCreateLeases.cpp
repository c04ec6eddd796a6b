/*
 * Writes one number and then the lease list as the request.
 */
#include "netrequests/qdNReqCreateLeases.h"

#include "voskdns/vuzNetTypes.h"

qdNReqCreateLeases::qdNReqCreateLeases(un32 inValue, const std::vector<qvLease>& inLeases)
{
	itsWriter.putUn32(inValue);
	vuzWriteList(itsWriter, inLeases);
}

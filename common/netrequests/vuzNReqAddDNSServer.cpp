/*
 * Writes two names, an IPv6 address, a u16 port, the type as u32 and the custom field values; the
 * constructor's parameters list type and port the other way round.
 */
#include "netrequests/vuzNReqAddDNSServer.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqAddDNSServer::vuzNReqAddDNSServer(const std::string& inName, const std::string& inProxyName,
                                         const qvIPv6& inAddress, voskNameServerType inType, un16 inPort,
                                         const std::vector<vuzCustomFieldValue>& inValues)
{
	itsWriter.putString(inName);
	itsWriter.putString(inProxyName);
	itsWriter.putIPv6(inAddress);
	// The port travels before the type.
	itsWriter.putUn16(inPort);
	itsWriter.putUn32(static_cast<un32>(inType));
	vuzWriteList(itsWriter, inValues);
}

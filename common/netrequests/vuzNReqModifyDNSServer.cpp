/*
 * Writes a DNS server's new settings into the payload at construction: ID, name, proxy name, IPv6
 * address, then 16-bit port.
 */
#include "netrequests/vuzNReqModifyDNSServer.h"

vuzNReqModifyDNSServer::vuzNReqModifyDNSServer(un32 inServerID, const std::string& inName,
                                               const std::string& inProxyName, const qvIPv6& inAddress, un16 inPort)
{
	itsWriter.putUn32(inServerID);
	itsWriter.putString(inName);
	itsWriter.putString(inProxyName);
	itsWriter.putIPv6(inAddress);
	itsWriter.putUn16(inPort);
}

/*
 * Sends the server's ID with its new name, proxy name and address, and replaces the caller's lines
 * with those of the reply.
 */
#include "netrequests/vuzNReqModifyDHCPServer.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqModifyDHCPServer::vuzNReqModifyDHCPServer(un32 inServerID, const std::string& inName,
                                                 const std::string& inProxyName, const qvIPv6& inAddress,
                                                 std::vector<std::string>& outLines)
    : itsLines(outLines)
{
	itsWriter.putUn32(inServerID);
	itsWriter.putString(inName);
	itsWriter.putString(inProxyName);
	itsWriter.putIPv6(inAddress);
}

un16 vuzNReqModifyDHCPServer::doResponse(qvNetReader& inReader)
{
	// The old lines go only once a reply is being read; if none arrives, the caller still has
	// them.
	itsLines.clear();
	vuzReadList(inReader, itsLines);
	vuzAssertEndOfReply(inReader);
	return 0;
}

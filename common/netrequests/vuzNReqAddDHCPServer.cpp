/*
 * Writes the server's names, address, type, credentials, security and custom field values, and
 * reads back the new ID followed by log lines.
 */
#include "netrequests/vuzNReqAddDHCPServer.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqAddDHCPServer::vuzNReqAddDHCPServer(const std::string& inName, const std::string& inProxyName,
                                           const qvIPv6& inAddress, voskDHCPServerType inType,
                                           const std::string& inUserName, const std::string& inPassword,
                                           const std::string& inEnablePassword, voskDHCPServerSecurity inSecurity,
                                           const std::vector<vuzCustomFieldValue>& inValues,
                                           std::vector<std::string>* outLogLines)
    : itsLogLines(outLogLines)
{
	itsWriter.putString(inName);
	itsWriter.putString(inProxyName);
	itsWriter.putIPv6(inAddress);
	itsWriter.putUn32(static_cast<un32>(inType));
	itsWriter.putString(inUserName);
	itsWriter.putString(inPassword);
	itsWriter.putString(inEnablePassword);
	itsWriter.putUn32(static_cast<un32>(inSecurity));
	vuzWriteList(itsWriter, inValues);
}

vuzNReqAddDHCPServer::~vuzNReqAddDHCPServer()
{
	// The payload holds the user name and both passwords. This body runs before the base class is
	// destroyed, while the writer still exists.
	vuzWipeWriter(itsWriter);
}

un16 vuzNReqAddDHCPServer::doResponse(qvNetReader& inReader)
{
	itsNewServerID = inReader.getUn32();
	// Only the pointer was kept, so a given vector must still exist here. Both branches read the
	// lines, because they stand between the ID and the end of the reply.
	if (itsLogLines)
		vuzReadList(inReader, *itsLogLines);
	else
	{
		std::vector<std::string> theLines;
		vuzReadList(inReader, theLines);
		vuzLogServerLinesToConsole(theLines);
	}
	vuzAssertEndOfReply(inReader);
	return 0;
}

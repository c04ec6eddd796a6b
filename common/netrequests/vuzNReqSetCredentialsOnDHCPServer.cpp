/*
 * Writes server IDs, user name, two passwords and the security setting as a 32-bit number, one set
 * of credentials for the whole list. The destructor then wipes the writer.
 */
#include "netrequests/vuzNReqSetCredentialsOnDHCPServer.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqSetCredentialsOnDHCPServer::vuzNReqSetCredentialsOnDHCPServer(const std::vector<un32>& inServerIDs,
                                                                     const std::string& inUserName,
                                                                     const std::string& inPassword,
                                                                     const std::string& inEnablePassword,
                                                                     voskDHCPServerSecurity inSecurity)
{
	vuzWriteList(itsWriter, inServerIDs);
	itsWriter.putString(inUserName);
	itsWriter.putString(inPassword);
	itsWriter.putString(inEnablePassword);
	itsWriter.putUn32(static_cast<un32>(inSecurity));
}

vuzNReqSetCredentialsOnDHCPServer::~vuzNReqSetCredentialsOnDHCPServer()
{
	// The payload holds both passwords, so it is wiped before the base class and its writer are
	// destroyed.
	vuzWipeWriter(itsWriter);
}

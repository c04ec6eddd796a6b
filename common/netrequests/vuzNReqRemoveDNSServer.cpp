/*
 * Writes the server ID, then the save comment, at construction.
 */
#include "netrequests/vuzNReqRemoveDNSServer.h"

vuzNReqRemoveDNSServer::vuzNReqRemoveDNSServer(un32 inServerID, const std::string& inSaveComment)
{
	itsWriter.putUn32(inServerID);
	itsWriter.putString(inSaveComment);
}

/*
 * Sends a server ID with a save comment and reads the reply's IDs into the caller's vector, which
 * must outlive the request.
 */
#include "netrequests/vuzNReqRemoveDHCPServer.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqRemoveDHCPServer::vuzNReqRemoveDHCPServer(un32 inServerID, const std::string& inSaveComment,
                                                 std::vector<un32>& outIDs)
    : itsIDs(outIDs)
{
	// Leaves no old IDs behind if no reply comes.
	itsIDs.clear();
	itsWriter.putUn32(inServerID);
	itsWriter.putString(inSaveComment);
}

un16 vuzNReqRemoveDHCPServer::doResponse(qvNetReader& inReader)
{
	vuzReadList(inReader, itsIDs);
	vuzAssertEndOfReply(inReader);
	return 0;
}

/*
 * Asks for the failover peers of one server by its ID and rebuilds the caller's vector from the
 * reply.
 */
#include "netrequests/qdNReqGetFailoverPeers.h"

#include "netrequests/qdNetRequest.h"

qdNReqGetFailoverPeers::qdNReqGetFailoverPeers(un32 inServerID, std::vector<qdFailoverPeer>& outPeers)
    : itsPeers(outPeers)
{
	itsWriter.putUn32(inServerID);
}

un16 qdNReqGetFailoverPeers::doResponse(qvNetReader& inReader)
{
	itsPeers.clear();
	const un32 theCount = vuzReadListCount(inReader, vuzMinWireSize<qdFailoverPeer>());
	itsPeers.reserve(theCount);
	for (un32 i = 0; i < theCount; ++i)
	{
		// Each record is read into a fresh peer, so nothing carries over from the one before.
		qdFailoverPeer thePeer("");
		inReader >> thePeer;
		itsPeers.push_back(std::move(thePeer));
	}
	qdAssertEndOfReply(inReader);
	return 0;
}

/*
 * Writes the server ID, the old peer, the new peer and the save comment; both peers have one type,
 * so the compiler would not notice a swap.
 */
#include "netrequests/qdNReqUpdateFailoverPeer.h"

qdNReqUpdateFailoverPeer::qdNReqUpdateFailoverPeer(un32 inServerID, const qdFailoverPeer& inOldPeer,
                                                 const qdFailoverPeer& inNewPeer, const std::string& inSaveComment)
{
	itsWriter.putUn32(inServerID);
	itsWriter << inOldPeer << inNewPeer;
	itsWriter.putString(inSaveComment);
}

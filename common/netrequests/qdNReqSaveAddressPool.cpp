/*
 * Writes the pool, its peer, two flag bytes and the comment, and keeps the u32 at the start of the
 * reply.
 */
#include "netrequests/qdNReqSaveAddressPool.h"

qdNReqSaveAddressPool::qdNReqSaveAddressPool(const vuzAddressPoolInfo& inPool, const qdFailoverPeer& inPeer,
                                             bool inFlag1, bool inFlag2, const std::string& inSaveComment)
{
	itsWriter << inPool << inPeer;
	itsWriter.putUn8(inFlag1 ? 1 : 0);
	itsWriter.putUn8(inFlag2 ? 1 : 0);
	itsWriter.putString(inSaveComment);
}

// Read without the end-of-reply check.
un16 qdNReqSaveAddressPool::doResponse(qvNetReader& inReader)
{
	// Until this has run, getPoolID gives kNoObjectID.
	itsPoolID = inReader.getUn32();
	return 0;
}

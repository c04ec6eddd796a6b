/*
 * Writes the pool ID, a flag byte of 0 or 1 and the save comment, in that order.
 */
#include "netrequests/qdNReqDeleteAddressPool.h"

qdNReqDeleteAddressPool::qdNReqDeleteAddressPool(un32 inPoolID, bool inFlag, const std::string& inSaveComment)
{
	itsWriter.putUn32(inPoolID);
	itsWriter.putUn8(inFlag ? 1 : 0);
	itsWriter.putString(inSaveComment);
}

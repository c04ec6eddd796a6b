#include "netobjects/qvServerNetRequest.h"

qvServerNetRequest::qvServerNetRequest() : qvServerNetRequest(kNoServer)
{
}

qvServerNetRequest::qvServerNetRequest(un32 inServerID) : itsServerID(inServerID)
{
	itsWriter.putUn32(inServerID);
}

void qvServerNetRequest::setServerID(un32 inServerID)
{
	itsServerID = inServerID;
	if (itsWriter.count() < 4)
		return;
	// The writer's buffer is the request's own; only its first four bytes change.
	un8* const theBytes = const_cast<un8*>(itsWriter.getBuffer());
	theBytes[0] = static_cast<un8>(inServerID >> 24);
	theBytes[1] = static_cast<un8>(inServerID >> 16);
	theBytes[2] = static_cast<un8>(inServerID >> 8);
	theBytes[3] = static_cast<un8>(inServerID);
}

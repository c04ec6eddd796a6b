/*
 * Writes the object type, its ID and two strings as the request, then reads the new group's ID as
 * the whole content of the reply.
 */
#include "netrequests/qdNReqCreateDHCPGroup.h"

#include "netrequests/qdNetRequest.h"

qdNReqCreateDHCPGroup::qdNReqCreateDHCPGroup(objectType inObjectType, un32 inID, const std::string& inText1,
                                             const std::string& inText2)
{
	itsWriter.putUn32(static_cast<un32>(inObjectType));
	itsWriter.putUn32(inID);
	itsWriter.putString(inText1);
	itsWriter.putString(inText2);
}

un16 qdNReqCreateDHCPGroup::doResponse(qvNetReader& inReader)
{
	itsGroupID = inReader.getUn32();
	qdAssertEndOfReply(inReader);
	return 0;
}

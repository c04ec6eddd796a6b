/*
 * Writes the group ID, then the two texts in the order given.
 */
#include "netrequests/qdNReqUpdateDHCPGroup.h"

qdNReqUpdateDHCPGroup::qdNReqUpdateDHCPGroup(un32 inGroupID, const std::string& inText1, const std::string& inText2)
{
	itsWriter.putUn32(inGroupID);
	itsWriter.putString(inText1);
	itsWriter.putString(inText2);
}

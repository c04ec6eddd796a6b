/*
 * Writes the group ID, the flag byte unchanged, then the save comment.
 */
#include "netrequests/qdNReqDeleteDHCPGroup.h"

qdNReqDeleteDHCPGroup::qdNReqDeleteDHCPGroup(un32 inGroupID, un8 inFlag, const std::string& inSaveComment)
{
	itsWriter.putUn32(inGroupID);
	itsWriter.putUn8(inFlag);
	itsWriter.putString(inSaveComment);
}

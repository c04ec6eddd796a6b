/*
 * Writes the ID of the exclusion, followed by the save comment.
 */
#include "netrequests/qdNReqDeleteExcludeRange.h"

qdNReqDeleteExcludeRange::qdNReqDeleteExcludeRange(un32 inExclusionID, const std::string& inSaveComment)
{
	itsWriter.putUn32(inExclusionID);
	itsWriter.putString(inSaveComment);
}

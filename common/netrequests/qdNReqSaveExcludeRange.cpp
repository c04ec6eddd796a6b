/*
 * Writes the exclusion record first and the save comment after it.
 */
#include "netrequests/qdNReqSaveExcludeRange.h"

qdNReqSaveExcludeRange::qdNReqSaveExcludeRange(const vuzExclusionInfo& inExclusion, const std::string& inSaveComment)
{
	itsWriter << inExclusion;
	itsWriter.putString(inSaveComment);
}

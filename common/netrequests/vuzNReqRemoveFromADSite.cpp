/*
 * Writes the object IDs followed by the save comment; no site ID is sent.
 */
#include "netrequests/vuzNReqRemoveFromADSite.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqRemoveFromADSite::vuzNReqRemoveFromADSite(const std::vector<un32>& inObjectIDs, const std::string& inSaveComment)
{
	vuzWriteList(itsWriter, inObjectIDs);
	itsWriter.putString(inSaveComment);
}

/*
 * Builds the payload for placing objects in a site: site ID, object IDs, the flag as one byte,
 * save comment.
 */
#include "netrequests/vuzNReqPlaceInADSite.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqPlaceInADSite::vuzNReqPlaceInADSite(un32 inSiteID, const std::vector<un32>& inObjectIDs, bool inFlag,
                                           const std::string& inSaveComment)
{
	itsWriter.putUn32(inSiteID);
	vuzWriteList(itsWriter, inObjectIDs);
	itsWriter.putUn8(inFlag ? 1 : 0);
	itsWriter.putString(inSaveComment);
}

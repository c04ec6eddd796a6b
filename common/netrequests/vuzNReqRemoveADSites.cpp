/*
 * Writes the site IDs as one list into the payload.
 */
#include "netrequests/vuzNReqRemoveADSites.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqRemoveADSites::vuzNReqRemoveADSites(const std::vector<un32>& inSiteIDs)
{
	vuzWriteList(itsWriter, inSiteIDs);
}

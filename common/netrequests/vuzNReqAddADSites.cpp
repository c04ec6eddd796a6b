/*
 * Writes the given sites into the request as a single list.
 */
#include "netrequests/vuzNReqAddADSites.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqAddADSites::vuzNReqAddADSites(const std::vector<vuzADSiteInfo>& inSites)
{
	vuzWriteList(itsWriter, inSites);
}

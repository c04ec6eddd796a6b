/*
 * Writes the whole payload in the constructor: the ID list, then the claim-or-release flag.
 */
#include "netrequests/vuzNReqIPAMClaimAddresses.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqIPAMClaimAddresses::vuzNReqIPAMClaimAddresses(const std::vector<un32>& inAddressIDs, bool inClaim)
{
	// The flag goes last.
	vuzWriteList(itsWriter, inAddressIDs);
	itsWriter.putBool(inClaim);
}

/*
 * Decodes the identities of the reply into the caller's set, held by reference, which must outlive
 * the request.
 */
#include "netrequests/vuzNReqGetNamedIdentities.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqGetNamedIdentities::vuzNReqGetNamedIdentities(std::set<vuzNamedIdentity>& outIdentities)
    : itsIdentities(outIdentities)
{
}

un16 vuzNReqGetNamedIdentities::doResponse(qvNetReader& inReader)
{
	vuzReadSet(inReader, itsIdentities);
	vuzAssertEndOfReply(inReader);
	return 0;
}

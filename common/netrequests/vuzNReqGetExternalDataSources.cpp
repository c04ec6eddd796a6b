/*
 * Reads the reply's one list straight into the caller's vector.
 */
#include "netrequests/vuzNReqGetExternalDataSources.h"

#include "netrequests/vuzNetRequest.h"

un16 vuzNReqGetExternalDataSources::doResponse(qvNetReader& inReader)
{
	vuzReadList(inReader, itsSources);
	vuzAssertEndOfReply(inReader);
	return 0;
}

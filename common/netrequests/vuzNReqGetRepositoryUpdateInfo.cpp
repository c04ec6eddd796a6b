/*
 * Decodes the reply in wire order: first the text, then the list of names.
 */
#include "netrequests/vuzNReqGetRepositoryUpdateInfo.h"

#include "netrequests/vuzNetRequest.h"

un16 vuzNReqGetRepositoryUpdateInfo::doResponse(qvNetReader& inReader)
{
	itsText = inReader.getConstStrPtr();
	vuzReadList(inReader, itsNames);
	vuzAssertEndOfReply(inReader);
	return 0;
}

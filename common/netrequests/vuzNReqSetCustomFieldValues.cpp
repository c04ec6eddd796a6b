/*
 * Sends the object type, the save comment and the caller's objects, then refills that vector from
 * the reply.
 */
#include "netrequests/vuzNReqSetCustomFieldValues.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqSetCustomFieldValues::vuzNReqSetCustomFieldValues(objectType inObjectType,
                                                         std::vector<vuzCustomFieldValuesObjectID>& ioValues,
                                                         const std::string& inSaveComment)
    : itsValues(ioValues)
{
	itsWriter.putUn32(static_cast<un32>(inObjectType));
	itsWriter.putString(inSaveComment);
	vuzWriteList(itsWriter, itsValues);
}

un16 vuzNReqSetCustomFieldValues::doResponse(qvNetReader& inReader)
{
	// The old content is already in the payload, so emptying the vector loses nothing that was to
	// be sent.
	itsValues.clear();
	vuzReadList(inReader, itsValues);
	return 0;
}

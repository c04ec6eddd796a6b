/*
 * Sends one object type and the object IDs, then reads the matching list of values into the
 * caller's vector.
 */
#include "netrequests/vuzNReqGetCustomFieldValues.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqGetCustomFieldValues::vuzNReqGetCustomFieldValues(objectType inObjectType, const std::vector<un32>& inObjectIDs,
                                                         std::vector<vuzCustomFieldValuesObjectID>& outValues)
    : itsValues(outValues)
{
	itsWriter.putUn32(static_cast<un32>(inObjectType));
	vuzWriteList(itsWriter, inObjectIDs);
}

un16 vuzNReqGetCustomFieldValues::doResponse(qvNetReader& inReader)
{
	// Nothing is cleared first, so entries already there stay.
	vuzReadList(inReader, itsValues);
	vuzAssertEndOfReply(inReader);
	return 0;
}

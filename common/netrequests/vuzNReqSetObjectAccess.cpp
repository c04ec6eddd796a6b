/*
 * Writes the object's type and ID, two access lists and a text into the payload.
 */
#include "netrequests/vuzNReqSetObjectAccess.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqSetObjectAccess::vuzNReqSetObjectAccess(objectType inObjectType, un32 inObjectID,
                                               const std::vector<vuzIdentityAccess>& inAccess1,
                                               const std::vector<vuzIdentityAccess>& inAccess2,
                                               const std::string& inText)
{
	itsWriter.putUn32(static_cast<un32>(inObjectType));
	itsWriter.putUn32(inObjectID);
	// Both lists have the same type, so only this order tells them apart in the payload.
	vuzWriteList(itsWriter, inAccess1);
	vuzWriteList(itsWriter, inAccess2);
	itsWriter.putString(inText);
}

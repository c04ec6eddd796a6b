/*
 * Sends an object's type and ID, then decodes the reply into targets held by reference, which must
 * outlive the request.
 */
#include "netrequests/vuzNReqGetObjectAccess.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqGetObjectAccess::vuzNReqGetObjectAccess(objectType inObjectType, un32 inObjectID,
                                               std::vector<std::string>& outTexts, un32& outValue,
                                               std::vector<vuzIdentityAccess>& outAccess)
    : itsTexts(outTexts),
      itsValue(outValue),
      itsAccess(outAccess)
{
	itsWriter.putUn32(static_cast<un32>(inObjectType));
	itsWriter.putUn32(inObjectID);
}

un16 vuzNReqGetObjectAccess::doResponse(qvNetReader& inReader)
{
	vuzReadList(inReader, itsTexts);
	// The number lies between the two lists, so it can be read only after the texts.
	itsValue = inReader.getUn32();
	vuzReadList(inReader, itsAccess);
	vuzAssertEndOfReply(inReader);
	return 0;
}

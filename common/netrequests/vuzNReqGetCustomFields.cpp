/*
 * Sends an object type and takes a three-part reply apart into the caller's vector, set and flag.
 */
#include "netrequests/vuzNReqGetCustomFields.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqGetCustomFields::vuzNReqGetCustomFields(un32 inObjectType, std::vector<vuzCustomField>& outFields,
                                               std::set<std::string>& outTexts, bool& outFlag)
    : itsFields(outFields), itsTexts(outTexts), itsFlag(outFlag)
{
	itsWriter.putUn32(inObjectType);
}

un16 vuzNReqGetCustomFields::doResponse(qvNetReader& inReader)
{
	// The order of these reads is the order of the reply.
	vuzReadList(inReader, itsFields);
	vuzReadSet(inReader, itsTexts);
	itsFlag = inReader.getBool();
	vuzAssertEndOfReply(inReader);
	return 0;
}

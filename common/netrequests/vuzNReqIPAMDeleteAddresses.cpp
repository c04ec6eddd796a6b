/*
 * Sends the address IDs and the save comment, then stores the reply's flag through the caller's
 * reference.
 */
#include "netrequests/vuzNReqIPAMDeleteAddresses.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqIPAMDeleteAddresses::vuzNReqIPAMDeleteAddresses(const std::vector<un32>& inAddressIDs,
                                                       const std::string& inSaveComment, bool& outFlag)
    : itsFlag(outFlag)
{
	vuzWriteList(itsWriter, inAddressIDs);
	itsWriter.putString(inSaveComment);
}

un16 vuzNReqIPAMDeleteAddresses::doResponse(qvNetReader& inReader)
{
	// The constructor does not set the caller's bool, so it keeps its old value until this line.
	itsFlag = inReader.getBool();
	vuzAssertEndOfIPAMReply(inReader);
	return 0;
}

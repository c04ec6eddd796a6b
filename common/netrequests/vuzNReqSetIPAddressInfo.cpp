/*
 * Sends an address ID with two pairs of host and custom-field lists, and keeps the texts of the
 * reply in the request itself.
 */
#include "netrequests/vuzNReqSetIPAddressInfo.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqSetIPAddressInfo::vuzNReqSetIPAddressInfo(un32 inAddressID, const std::vector<vuzHostInfo>& inHosts1,
                                                 const std::vector<vuzCustomFieldValue>& inValues1,
                                                 const std::vector<vuzHostInfo>& inHosts2,
                                                 const std::vector<vuzCustomFieldValue>& inValues2, bool inFlag,
                                                 const std::string& inSaveComment)
{
	itsWriter.putUn32(inAddressID);
	// The flag travels second.
	itsWriter.putUn8(inFlag ? 1 : 0);
	// Each host list is followed by its value list. The two pairs have the same types, so the
	// compiler would not notice if they were swapped.
	vuzWriteList(itsWriter, inHosts1);
	vuzWriteList(itsWriter, inValues1);
	vuzWriteList(itsWriter, inHosts2);
	vuzWriteList(itsWriter, inValues2);
	itsWriter.putString(inSaveComment);
}

un16 vuzNReqSetIPAddressInfo::doResponse(qvNetReader& inReader)
{
	vuzReadList(inReader, itsTexts);
	vuzAssertEndOfReply(inReader);
	return 0;
}

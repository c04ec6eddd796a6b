/*
 * Sends an address ID and decodes the answer straight into four targets held by reference, which
 * must therefore outlive the request.
 */
#include "netrequests/vuzNReqGetIPAddressInfo.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqGetIPAddressInfo::vuzNReqGetIPAddressInfo(un32 inAddressID, std::vector<vuzHostInfo>& outHosts, bool& outFlag,
                                                 std::vector<vuzCustomFieldValue>& outValues,
                                                 std::vector<vuzReservationInfo>& outReservations)
    : itsHosts(outHosts),
      itsFlag(outFlag),
      itsValues(outValues),
      itsReservations(outReservations)
{
	itsWriter.clear();
	itsWriter.putUn32(inAddressID);
}

un16 vuzNReqGetIPAddressInfo::doResponse(qvNetReader& inReader)
{
	vuzReadList(inReader, itsHosts);
	// The flag sits between the first and the second list, so these reads must keep their order.
	itsFlag = inReader.getBool();
	vuzReadList(inReader, itsValues);
	vuzReadList(inReader, itsReservations);
	vuzAssertEndOfReply(inReader);
	return 0;
}

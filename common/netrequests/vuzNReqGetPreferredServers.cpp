/*
 * Sends a list of IDs and decodes the server IDs and then one flag from the reply, into targets
 * that must outlive the request.
 */
#include "netrequests/vuzNReqGetPreferredServers.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqGetPreferredServers::vuzNReqGetPreferredServers(const std::vector<un32>& inIDs, std::vector<un32>& outServerIDs,
                                                       bool& outFlag)
    : itsServerIDs(outServerIDs),
      itsFlag(outFlag)
{
	vuzWriteList(itsWriter, inIDs);
}

un16 vuzNReqGetPreferredServers::doResponse(qvNetReader& inReader)
{
	vuzReadList(inReader, itsServerIDs);
	itsFlag = inReader.getBool();
	vuzAssertEndOfReply(inReader);
	return 0;
}

/*
 * Sends a range ID and stores the reply's flag and blocks through two references, which must stay
 * valid until the reply is read.
 */
#include "netrequests/vuzNReqIPAMGetRangeBlocks.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqIPAMGetRangeBlocks::vuzNReqIPAMGetRangeBlocks(un32 inRangeID, bool& outFlag, std::vector<xwAddrBlock>& outBlocks)
    : itsFlag(outFlag),
      itsBlocks(outBlocks)
{
	itsWriter.putUn32(inRangeID);
}

un16 vuzNReqIPAMGetRangeBlocks::doResponse(qvNetReader& inReader)
{
	itsFlag = inReader.getBool();
	vuzReadAddressBlocks(inReader, itsBlocks);
	vuzAssertEndOfIPAMReply(inReader);
	return 0;
}

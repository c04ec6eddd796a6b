/*
 * Sends the target range, the address, a save comment and a flag; the lines of the reply are
 * logged and not returned to the caller.
 */
#include "netrequests/vuzNReqIPAMMoveDevice.h"

#include <vector>

#include "netrequests/vuzNetRequest.h"

vuzNReqIPAMMoveDevice::vuzNReqIPAMMoveDevice(un32 inRangeID, const qvIPv6& inAddress, const std::string& inSaveComment,
                                             bool inFlag)
{
	itsWriter.putUn32(inRangeID);
	itsWriter.putIPv6(inAddress);
	itsWriter.putString(inSaveComment);
	itsWriter.putBool(inFlag);
}

un16 vuzNReqIPAMMoveDevice::doResponse(qvNetReader& inReader)
{
	std::vector<std::string> theLines;
	vuzReadList(inReader, theLines);
	// The texts do not affect the result: doResponse returns 0 whatever they say.
	vuzLogServerLinesToConsole(theLines);
	return 0;
}

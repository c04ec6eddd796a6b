#include "netrequests/vuzNReqIPAMCreateRange.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqIPAMCreateRange::vuzNReqIPAMCreateRange(const xwIPAMRange& inRange, const std::string& inSaveComment)
{
	// The range's kind, bounds, flags, the two values after its ID, its blocks and custom values: its
	// ID and the rest of the wire record are the server's to give.
	itsWriter.putUn32(inRange.rangeType);
	itsWriter.putIPv6(inRange.from);
	itsWriter.putIPv6(inRange.to);
	itsWriter.putUn8(inRange.autoAssign ? 1 : 0);
	itsWriter.putUn8(inRange.subnet ? 1 : 0);
	itsWriter.putUn8(inRange.locked ? 1 : 0);
	itsWriter.putUn32(inRange.value2);
	itsWriter.putUn32(inRange.value3);
	itsWriter.putUn32(static_cast<un32>(inRange.addressBlocks.size()));
	for (const qvIPRange& theBlock : inRange.addressBlocks)
	{
		itsWriter.putIPv6(theBlock.from);
		itsWriter.putIPv6(theBlock.to);
	}
	vuzWriteList(itsWriter, inRange.itsCustomFields);
	itsWriter.putString(inSaveComment);
}

un16 vuzNReqIPAMCreateRange::doResponse(qvNetReader& inReader)
{
	itsNewRangeID = inReader.getUn32();
	vuzReadList(inReader, itsIDs);
	return 0;
}

/*
 * Sends a zone ID and walks through the rows of the reply, dropping each one.
 */
#include "netrequests/vuzNReqAnalyzeZone.h"

#include "datastruct/qvRecordChangeList.h"
#include "netrequests/vuzNetRequest.h"

vuzNReqAnalyzeZone::vuzNReqAnalyzeZone(xwDNSExpertResultWindow* inWindow, un32 inZoneID) : itsWindow(inWindow)
{
	itsWriter.putUn32(inZoneID);
}

un16 vuzNReqAnalyzeZone::doResponse(qvNetReader& inReader)
{
	vuzReadToEnd(inReader, [&inReader] {
		// These reads only move the reader across the row; leaving one out would shift the fields
		// that follow.
		inReader.getUn32();
		inReader.getUn32();
		inReader.getConstStrPtr();
		inReader.getConstStrPtr();
		inReader.getUn32();
		inReader.getConstStrPtr();
		qvRecordChangeList theChanges;
		inReader >> theChanges;
	});
	vuzAssertEndOfReply(inReader);
	return 0;
}

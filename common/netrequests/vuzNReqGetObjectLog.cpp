/*
 * Keeps the query in members until prepareForWrite turns them into the payload, then decodes the
 * reply entry by entry into the caller's list. Call getObjectLog before the request is queued,
 * since it supplies the object and the target.
 */
#include "netrequests/vuzNReqGetObjectLog.h"

#include "netrequests/vuzNetRequest.h"

void vuzNReqGetObjectLog::getObjectLog(un32 inObjectID, objectType inObjectType,
                                       std::list<xwObjectLogEntry>* outObjectLog)
{
	vuzAssertTarget(outObjectLog);
	itsObjectID = inObjectID;
	itsObjectType = inObjectType;
	itsObjectLog = outObjectLog;
}

void vuzNReqGetObjectLog::prepareForWrite()
{
	// Starting from an empty payload keeps a second call from adding the fields twice.
	itsWriter.clear();
	itsWriter.putUn32(itsObjectID);
	itsWriter.putUn32(static_cast<un32>(itsObjectType));
	itsWriter.putString(itsUserName);
	itsWriter.putDateTime(itsStart);
	itsWriter.putDateTime(itsEnd);
	itsWriter.putUn32(itsLimit);
	itsWriter.putString(itsData);
	qvNetRequest::prepareForWrite();
}

un16 vuzNReqGetObjectLog::doResponse(qvNetReader& inReader)
{
	vuzReadToEnd(inReader, [this, &inReader] {
		xwObjectLogEntry theEntry;
		inReader >> theEntry;
		// Without a target the entry is still decoded, so that the reader moves on.
		if (itsObjectLog)
			itsObjectLog->push_back(std::move(theEntry));
	});
	vuzAssertEndOfReply(inReader);
	return 0;
}

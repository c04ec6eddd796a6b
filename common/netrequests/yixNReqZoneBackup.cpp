/*
 * Sends a zone ID and turns the reply, a counted list of records, into entries of the caller's
 * collection.
 */
#include "netrequests/yixNReqZoneBackup.h"

#include "netrequests/vuzNetRequest.h"

namespace
{
// Four texts of one byte, type, aging, flag and ID.
constexpr un32 kMinBackupRecordBytes = 1 + 1 + 2 + 1 + 1 + 4 + 1 + 4;
}

yixNReqZoneBackup::yixNReqZoneBackup(un32 inZoneID, qvRecordCollection& outCollection) : itsCollection(outCollection)
{
	itsWriter.putUn32(inZoneID);
}

un16 yixNReqZoneBackup::doResponse(qvNetReader& inReader)
{
	// Uses the operator below, which writes straight into the caller's object, so that must
	// outlive the request.
	inReader >> itsCollection;
	return vuzStrictEndOfReply(inReader);
}

qvNetReader& operator>>(qvNetReader& ioReader, qvRecordCollection& ioCollection)
{
	// The smallest record takes 1+1+2+1+1+4+1+4 = 15 bytes.
	const un32 theCount = vuzReadListCount(ioReader, kMinBackupRecordBytes);
	qvResourceRecord theRecord;
	for (un32 i = 0; i < theCount; ++i)
	{
		ioReader.getResourceRecord(theRecord);
		ioCollection.addRecord(theRecord, -1, kAnswerSection);
	}
	return ioReader;
}

/*
 * Requests a zone by ID and sorts the reply into targets that openZone registers, so openZone must
 * run before the reply is read. The reply is read strictly in order: seven flags, the records,
 * then the locked IDs.
 */
#include "netrequests/vuzNReqOpenZone.h"

#include "netrequests/vuzNetRequest.h"
#include "threads/qvProgress.h"

namespace
{
// Block byte of each wire position.
constexpr un32 kFlagPlace[vuzNReqOpenZone::kFlagCount] = {0, 2, 1, 4, 3, 6, 5};
// ID, five texts of one byte, type, aging and the flag.
constexpr un32 kMinRecordBytes = 4 + 1 + 1 + 2 + 1 + 1 + 4 + 1;
}

vuzNReqOpenZone::vuzNReqOpenZone()
{
	// A std::array member starts with indeterminate bytes, so getFlags would be unreadable before
	// a reply without this.
	itsFlags.fill(0);
}

void vuzNReqOpenZone::openZone(un32 inZoneID, qvRecordCollection* outRecordCollection,
                               qvRecordCollection* outControlRecords, std::set<un32>* outLockedRecordIDs)
{
	vuzAssertTarget(outRecordCollection);
	itsRecordCollection = outRecordCollection;
	itsControlRecords = outControlRecords;
	itsLockedRecordIDs = outLockedRecordIDs;
	// Drops an earlier zone's ID when the object is used again.
	itsWriter.clear();
	itsWriter.putUn32(inZoneID);
}

un16 vuzNReqOpenZone::doResponse(qvNetReader& inReader)
{
	for (un32 i = 0; i < kFlagCount; ++i)
		itsFlags[kFlagPlace[i]] = inReader.getBool() ? 1 : 0;

	// The minimum is 15 bytes, the sum for the eight fields read below.
	const un32 theCount = vuzReadListCount(inReader, kMinRecordBytes);
	if (itsProgress)
		itsProgress->setValues(0, theCount, 0);
	qvResourceRecord theRecord;
	for (un32 i = 0; i < theCount; ++i)
	{
		theRecord.setRecordID(inReader.getUn32());
		theRecord.setName(inReader.getConstStrPtr());
		theRecord.setTTL(inReader.getConstStrPtr());
		theRecord.setType(static_cast<qvResRecType>(inReader.getUn16()));
		theRecord.setData(inReader.getConstStrPtr());
		theRecord.setComment(inReader.getConstStrPtr());
		theRecord.setAging(inReader.getUn32());
		theRecord.setEnabled(inReader.getBool());
		const bool theControl = theRecord.type() == kControlInclude || theRecord.type() == kControlGenerate;
		qvRecordCollection* theTarget = theControl ? itsControlRecords : itsRecordCollection;
		// Without a second collection, control records are dropped, but their fields have been
		// read, so the next record starts at the right byte.
		if (theTarget)
			theTarget->addRecord(theRecord, -1, kAnswerSection);
		if (itsProgress)
			itsProgress->setCurValue(i + 1);
	}

	vuzCheckTarget(itsLockedRecordIDs, "itsLockedRecordIDs", __LINE__);
	const un32 theLocked = vuzReadListCount(inReader, 4);
	for (un32 i = 0; i < theLocked; ++i)
	{
		// Read even without a target set, to keep the reader in step.
		const un32 theID = inReader.getUn32();
		if (itsLockedRecordIDs)
			itsLockedRecordIDs->insert(theID);
	}
	vuzAssertEndOfReply(inReader);
	return 0;
}

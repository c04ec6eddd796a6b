/*
 * The constructor writes the whole query and keeps a pointer to the caller's list, to which
 * doResponse appends hits one by one. Hits already in the list stay.
 */
#include "netrequests/xwNReqRecordQuery.h"

#include "netrequests/vuzNetRequest.h"
#include "netrequests/xwNetRequest.h"

namespace
{
// Zone ID, record ID, four texts of one byte, type and the flag.
constexpr un32 kMinHitBytes = 4 + 4 + 1 + 1 + 2 + 1 + 1 + 1;
constexpr int kEndCheckLine = 244;
}

xwNReqRecordQuery::xwNReqRecordQuery(const vuzRecordQuery& inQuery, const std::vector<un32>& inZoneIDs,
                                     std::vector<vuzRecordQueryResultElem>* outHits)
    : itsHits(outHits)
{
	// The type goes first, although the struct holds it between the criteria.
	itsWriter.putUn16(static_cast<un16>(inQuery.recordType));
	// Only the low eight bits travel: a criterion of 256 would arrive as 0.
	itsWriter.putUn8(static_cast<un8>(inQuery.criterion1));
	itsWriter.putUn8(static_cast<un8>(inQuery.criterion2));
	itsWriter.putString(inQuery.searchText);
	itsWriter.putUn8(inQuery.flag ? 1 : 0);
	vuzWriteList(itsWriter, inZoneIDs);
}

un16 xwNReqRecordQuery::doResponse(qvNetReader& inReader)
{
	// With four empty texts a hit takes 15 bytes, the minimum passed here.
	const un32 theCount = vuzReadListCount(inReader, kMinHitBytes);
	for (un32 i = 0; i < theCount; ++i)
	{
		vuzRecordQueryResultElem theHit;
		theHit.zoneID = inReader.getUn32();
		theHit.record.setRecordID(inReader.getUn32());
		theHit.record.setName(inReader.getConstStrPtr());
		theHit.record.setTTL(inReader.getConstStrPtr());
		theHit.record.setType(static_cast<qvResRecType>(inReader.getUn16()));
		theHit.record.setData(inReader.getConstStrPtr());
		theHit.record.setComment(inReader.getConstStrPtr());
		theHit.record.setEnabled(inReader.getBool());
		// Without a list the hit is still read, since the next one starts where it ends.
		if (itsHits)
			itsHits->push_back(std::move(theHit));
	}
	vuzCheckEndOfReply(inReader, kZoneRequestSource, kEndCheckLine);
	return 0;
}

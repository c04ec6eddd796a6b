// Searches records of the given zones by record type (255 for any) and a text; each hit is the
// zone's ID and the record (without its aging value).
#pragma once

#include <string>
#include <vector>

#include "datastruct/qvResourceRecord.h"
#include "netobjects/qvNetRequest.h"

// What a record search asks for. The record type travels as u16 and the two criteria as one byte.
struct vuzRecordQuery
{
	un32 criterion1 = 0;
	un32 recordType = kAnyRecordType;
	un32 criterion2 = 0;
	std::string searchText;
	bool flag = false;
};

struct vuzRecordQueryResultElem
{
	un32 zoneID = 0xFFFFFFFF;
	qvResourceRecord record;
};

class xwNReqRecordQuery : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x208A;

	xwNReqRecordQuery(const vuzRecordQuery& inQuery, const std::vector<un32>& inZoneIDs,
	                  std::vector<vuzRecordQueryResultElem>* outHits);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_RecordQuery"; }
	std::string getName() const override { return "RecordQuery"; }

private:
	std::vector<vuzRecordQueryResultElem>* itsHits;
};

// Reads a zone's records for a backup, in putResourceRecord order, into the caller's collection
// (which is not emptied first).
#pragma once

#include <string>

#include "datastruct/qvRecordCollection.h"
#include "netobjects/qvNetRequest.h"

class yixNReqZoneBackup : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20B5;

	yixNReqZoneBackup(un32 inZoneID, qvRecordCollection& outCollection);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_ZoneBackup"; }
	std::string getName() const override { return "ZoneBacup"; }

private:
	qvRecordCollection& itsCollection;
};

// u32 count, then the records in putResourceRecord order, each added at the end of the answer
// section (a $TTL record sets the default TTL).
qvNetReader& operator>>(qvNetReader& ioReader, qvRecordCollection& ioCollection);

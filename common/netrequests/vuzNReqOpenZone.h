// Opens a zone: every record of the zone with its ID, in a record form of its own, and the IDs of
// the records that other users hold locked. $INCLUDE and $GENERATE statements go to the second
// collection, every other record to the first; the collections make the names relative to the
// zone. The seven flags of the reply are kept in one block for the open-zone thread to copy.
#pragma once

#include <array>
#include <set>
#include <string>

#include "datastruct/qvRecordCollection.h"
#include "netobjects/qvNetRequest.h"

class vuzNReqOpenZone : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x2089;
	static constexpr un32 kFlagCount = 7;
	typedef std::array<un8, kFlagCount> flagBlock;

	vuzNReqOpenZone();

	void openZone(un32 inZoneID, qvRecordCollection* outRecordCollection, qvRecordCollection* outControlRecords,
	              std::set<un32>* outLockedRecordIDs);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_OpenZone"; }
	std::string getName() const override { return "OpenZone"; }

	// The reply's flags: the first in place, each following pair in reverse order.
	const flagBlock& getFlags() const { return itsFlags; }

private:
	flagBlock itsFlags;
	qvRecordCollection* itsRecordCollection = nullptr;
	qvRecordCollection* itsControlRecords = nullptr;
	std::set<un32>* itsLockedRecordIDs = nullptr;
};

// Loads every record of a zone for the zone editor: the records into the editor's collection,
// the $INCLUDE and $GENERATE statements into the second one, the IDs of records other users hold
// locked, whether the zone's servers answered, and the user's access to apex, wildcard and other
// records. The flags hold only after a successful run.
#pragma once

#include <set>

#include "threads/xwRequestThread.h"

class qvRecordCollection;
class xwZone;

class xwOpenZoneThread : public xwRequestThread
{
public:
	xwOpenZoneThread(xwZone* inZone, qvRecordCollection* outRecordCollection, qvRecordCollection* outDirectiveRecords,
	                 std::set<un32>& outLockedRecordIDs);
	~xwOpenZoneThread() override;

	void run() override;

	xwZone* itsZone;
	qvRecordCollection* itsRecords;
	qvRecordCollection* itsDirectiveRecords;
	std::set<un32>& itsLockedRecordIDs;
	bool itsServersResponding = false;
	bool itsApexFullAccess = true;
	bool itsApexPartialAccess = true;
	bool itsWildcardFullAccess = true;
	bool itsWildcardPartialAccess = true;
	bool itsOtherFullAccess = true;
	bool itsOtherPartialAccess = true;
};

/*
 * Writes the whole request body in the constructor: the target server, view and zone first, then a
 * counted record list.
 */
#include "netrequests/yixNReqZoneRestore.h"

yixNReqZoneRestore::yixNReqZoneRestore(un32 inServerID, const std::string& inViewName, const std::string& inZoneName,
                                       bool inDirectoryIntegrated, const qvRecordCollection& inCollection)
{
	itsWriter.putUn32(inServerID);
	itsWriter.putString(inViewName);
	itsWriter.putString(inZoneName);
	itsWriter.putBool(inDirectoryIntegrated);
	// One more than the collection's size, for the $TTL record sent ahead of the others: 3 records
	// give a count of 4.
	itsWriter.putUn32(inCollection.size() + 1);
	itsWriter.putResourceRecord(inCollection.getDefaultTTLRecord());
	for (un32 i = 0; i < inCollection.size(); ++i)
		if (const qvResourceRecord* theRecord = inCollection.getNthRecord(i))
			itsWriter.putResourceRecord(*theRecord);
}

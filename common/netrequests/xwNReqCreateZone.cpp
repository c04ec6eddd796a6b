/*
 * Sends a new zone with its records and reads back the zone's ID, serial, record ID pairs and
 * assigned addresses. createZone() must run first: it keeps the caller's two output pointers and
 * the number of entries sent. doResponse() fills those targets and uses the number to check the
 * addresses, so the targets must live until the reply has been handled.
 */
#include "netrequests/xwNReqCreateZone.h"

#include "netrequests/vuzNetRequest.h"
#include "netrequests/xwNetRequest.h"

void xwNReqCreateZone::createZone(un32 inServerID, const std::string& inViewName, const std::string& inZoneName,
                                  const qvRecordChangeList* inChangeList, bool inDirectoryIntegrated,
                                  zxZoneReplication inReplication, const std::string& inPartition,
                                  const std::string& inSaveComment, un32 inAddressRangeID, bool inFlagA,
                                  bool inFlagB, const std::vector<vuzCustomFieldValue>& inCustomFieldValues,
                                  std::vector<std::pair<un32, un32>>* outRecordIDs,
                                  std::list<std::pair<un32, qvIPv6>>* outAssignedAddresses)
{
	// This only reports a null; execution goes on, so each later use of either pointer handles
	// null itself.
	vuzCheck(inChangeList && outAssignedAddresses, "inChangeList && outAssignedAddresses", kZoneRequestSource, 79);
	itsRecordIDs = outRecordIDs;
	itsAssignedAddresses = outAssignedAddresses;
	itsEntryCount = inChangeList ? inChangeList->size() : kAnyEntry;
	itsWriter.clear();
	itsWriter.putUn32(inServerID);
	itsWriter.putString(inViewName);
	itsWriter.putString(inZoneName);
	itsWriter.putBool(inDirectoryIntegrated);
	itsWriter.putString(inSaveComment);
	itsWriter.putUn32(inAddressRangeID);
	itsWriter.putBool(inFlagA);
	itsWriter.putBool(inFlagB);
	vuzWriteList(itsWriter, inCustomFieldValues);
	// A missing change list is sent as count 0, so the fields after it keep their place.
	itsWriter.putUn32(inChangeList ? inChangeList->size() : 0);
	if (inChangeList)
	{
		// The request of a large zone is megabytes: its room is made once, not doubled into.
		un64 theRoom = 1 + inPartition.size() + 1;
		// For a partition of 10 characters theRoom starts at 12: the replication byte, the text
		// and one byte more, which are written after the records. Each record then adds its own
		// room.
		for (const qvRecordChangeList::entry& theEntry : *inChangeList)
			theRoom += qvNetWriter::resourceRecordRoom(theEntry.afterRecord());
		itsWriter.reserve(theRoom);
		for (const qvRecordChangeList::entry& theEntry : *inChangeList)
			itsWriter.putResourceRecord(theEntry.afterRecord());
	}
	itsWriter.putUn8(inReplication);
	itsWriter.putString(inPartition);
}

un16 xwNReqCreateZone::doResponse(qvNetReader& inReader)
{
	// These take the lists when the caller gave no target: their bytes must be consumed either way
	// to reach the end of the reply.
	std::vector<std::pair<un32, un32>> theNoIDs;
	std::list<std::pair<un32, qvIPv6>> theNoAddresses;
	itsZoneID = inReader.getUn32();
	itsSerial = inReader.getConstStrPtr();
	xwReadPairs(inReader, itsRecordIDs ? *itsRecordIDs : theNoIDs);
	// An address for an entry that was not sent is a malformed reply.
	if (!xwReadAssignedAddresses(inReader, itsEntryCount, itsAssignedAddresses ? *itsAssignedAddresses : theNoAddresses))
		return kUnexpectedDataError;
	return vuzStrictEndOfReply(inReader);
}

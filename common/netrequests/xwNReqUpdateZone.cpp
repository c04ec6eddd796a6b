/*
 * updateZone stores the caller's targets and writes the change list; doResponse fills the targets
 * in the reply's order. The entry count links the two, as it bounds the indexes that the assigned
 * addresses may carry.
 */
#include "netrequests/xwNReqUpdateZone.h"

#include "netrequests/vuzNetRequest.h"
#include "netrequests/xwNetRequest.h"

void xwNReqUpdateZone::updateZone(un32 inZoneID, const qvRecordChangeList* inChangeList,
                                  const std::string& inSaveComment, un32 inAddressRangeID, bool inFlagA,
                                  bool inFlagB, bool inReplaced, std::vector<std::pair<un32, un32>>* outRecordIDs,
                                  std::list<std::pair<un32, qvIPv6>>* outAssignedAddresses,
                                  std::vector<std::string>* outErrorMessages)
{
	vuzCheck(inChangeList && outAssignedAddresses && outErrorMessages,
	         "inChangeList && outAssignedAddresses && outErrorMessages", kZoneRequestSource, 302);
	// Keeps a reused request from showing the category of an earlier save.
	itsZoneCategory = voskZoneCategory_unknown;
	itsRecordIDs = outRecordIDs;
	itsAssignedAddresses = outAssignedAddresses;
	// Taken from the list as sent: with 3 entries, indexes 0 to 2 pass and 3 makes doResponse
	// return kUnexpectedDataError. Without a list the index check is off.
	itsEntryCount = inChangeList ? inChangeList->size() : kAnyEntry;
	itsErrorMessages = outErrorMessages;
	itsWriter.clear();
	itsWriter.putUn32(inZoneID);
	itsWriter.putString(inSaveComment);
	itsWriter.putUn32(inAddressRangeID);
	itsWriter.putUn8(inFlagA ? 1 : 0);
	itsWriter.putUn8(inFlagB ? 1 : 0);
	itsWriter.putUn8(inReplaced ? 1 : 0);
	// The body ends with a change list in either case, an empty one standing for null.
	if (inChangeList)
		itsWriter << *inChangeList;
	else
		itsWriter << qvRecordChangeList();
}

un16 xwNReqUpdateZone::doResponse(qvNetReader& inReader)
{
	std::vector<std::pair<un32, un32>> theNoIDs;
	std::list<std::pair<un32, qvIPv6>> theNoAddresses;
	std::vector<std::string> theNoMessages;
	// Category, serial and record IDs are already stored if the addresses are then refused; the
	// error texts stay unread in that case.
	itsZoneCategory = static_cast<voskZoneCategory>(inReader.getUn32());
	itsSerial = inReader.getConstStrPtr();
	xwReadPairs(inReader, itsRecordIDs ? *itsRecordIDs : theNoIDs);
	// An address for an entry that was not sent is a malformed reply.
	if (!xwReadAssignedAddresses(inReader, itsEntryCount, itsAssignedAddresses ? *itsAssignedAddresses : theNoAddresses))
		return kUnexpectedDataError;
	vuzReadList(inReader, itsErrorMessages ? *itsErrorMessages : theNoMessages);
	return vuzStrictEndOfReply(inReader);
}

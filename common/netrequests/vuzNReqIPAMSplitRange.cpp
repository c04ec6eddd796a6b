/*
 * Writes all the settings of the split in the constructor and adds the replied IDs to the caller's
 * vector, which must outlive the request.
 */
#include "netrequests/vuzNReqIPAMSplitRange.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqIPAMSplitRange::vuzNReqIPAMSplitRange(un32 inRangeID, un8 inSplitValue, bool inFlag1, bool inFlag2, bool inFlag3,
                                             const yixSchedule& inSchedule,
                                             const std::vector<vuzCustomFieldValue>& inValues,
                                             const std::string& inSaveComment, std::vector<un32>& outIDs)
    : itsIDs(outIDs)
{
	itsWriter.putUn32(inRangeID);
	itsWriter.putUn8(inSplitValue);
	// The three flags are adjacent values of one type, so a change in their order would still
	// produce a well-formed payload, but with the flags' meanings exchanged.
	itsWriter.putBool(inFlag1);
	itsWriter.putBool(inFlag2);
	itsWriter.putBool(inFlag3);
	itsWriter << inSchedule;
	vuzWriteList(itsWriter, inValues);
	itsWriter.putString(inSaveComment);
}

un16 vuzNReqIPAMSplitRange::doResponse(qvNetReader& inReader)
{
	vuzReadList(inReader, itsIDs);
	vuzAssertEndOfIPAMReply(inReader);
	return 0;
}

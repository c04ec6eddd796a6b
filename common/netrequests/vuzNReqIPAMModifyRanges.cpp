/*
 * Writes each range's old and new state as an adjacent pair and collects the IDs that the server
 * returns. The payload is complete once the constructor returns, so later changes to the caller's
 * vectors have no effect on it.
 */
#include "netrequests/vuzNReqIPAMModifyRanges.h"

#include "messages/qvException.h"
#include "messages/qvStandardTexts.h"
#include "netrequests/vuzNetRequest.h"

vuzNReqIPAMModifyRanges::vuzNReqIPAMModifyRanges(const std::vector<xwIPAMRange>& inBeforeRanges,
                                                 const std::vector<xwIPAMRange>& inAfterRanges,
                                                 const std::string& inSaveComment)
{
	vuzCheck(inBeforeRanges.size() == inAfterRanges.size(), "inBeforeRanges.size() == inAfterRanges.size()",
	         kIPAMSourceName, __LINE__);
	// A pair without its other half cannot be written.
	if (inBeforeRanges.size() != inAfterRanges.size())
		throw qvException(qvStandardTexts::makeInternalErrorAt(kIPAMSourceName, __LINE__));
	// This counts pairs, not records: two changed ranges give 2, followed by four range records,
	// each with its own custom-field list.
	itsWriter.putUn32(static_cast<un32>(inBeforeRanges.size()));
	for (size_t i = 0; i < inBeforeRanges.size(); ++i)
	{
		// Pairs are formed by position alone, so the caller must keep both vectors in the same
		// order.
		vuzCheck(inBeforeRanges[i].rangeId == inAfterRanges[i].rangeId,
		         "inBeforeRanges[i].getRangeID() == inAfterRanges[i].getRangeID()", kIPAMSourceName, __LINE__);
		// The cast selects the stream operator for the ipamRange part, so the custom fields are
		// written separately after it.
		itsWriter << static_cast<const ipamRange&>(inBeforeRanges[i]);
		vuzWriteList(itsWriter, inBeforeRanges[i].itsCustomFields);
		itsWriter << static_cast<const ipamRange&>(inAfterRanges[i]);
		vuzWriteList(itsWriter, inAfterRanges[i].itsCustomFields);
	}
	itsWriter.putString(inSaveComment);
}

un16 vuzNReqIPAMModifyRanges::doResponse(qvNetReader& inReader)
{
	vuzReadList(inReader, itsIDs);
	vuzAssertEndOfIPAMReply(inReader);
	return 0;
}

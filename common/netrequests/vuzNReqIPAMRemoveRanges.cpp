/*
 * Sends a flag, the range IDs and a save comment, and passes the replied IDs back through the
 * caller's vector.
 */
#include "netrequests/vuzNReqIPAMRemoveRanges.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqIPAMRemoveRanges::vuzNReqIPAMRemoveRanges(const std::vector<un32>& inRangeIDs, const std::string& inSaveComment,
                                                 bool inFlag, std::vector<un32>& outIDs)
    : itsIDs(outIDs)
{
	// The flag goes first.
	itsWriter.putBool(inFlag);
	vuzWriteList(itsWriter, inRangeIDs);
	itsWriter.putString(inSaveComment);
}

un16 vuzNReqIPAMRemoveRanges::doResponse(qvNetReader& inReader)
{
	// The vector is not emptied first: 2 IDs already in it and 3 in the reply give 5.
	vuzReadList(inReader, itsIDs);
	return 0;
}

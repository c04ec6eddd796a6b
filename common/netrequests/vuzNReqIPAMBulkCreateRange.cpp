/*
 * Sends the ranges from the constructor and stores the refused elements in the caller's vector,
 * which must outlive the request.
 */
#include "netrequests/vuzNReqIPAMBulkCreateRange.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqIPAMBulkCreateRange::vuzNReqIPAMBulkCreateRange(const std::vector<vuzIpamRangeWithCustomFieldValues>& inRanges,
                                                       std::vector<vuzImportDataCreateFailure>& outFailures)
    : itsFailures(outFailures)
{
	vuzWriteList(itsWriter, inRanges);
}

un16 vuzNReqIPAMBulkCreateRange::doResponse(qvNetReader& inReader)
{
	// vuzReadList appends, so failures from an earlier import would otherwise stay in front.
	itsFailures.clear();
	vuzReadList(inReader, itsFailures);
	return 0;
}

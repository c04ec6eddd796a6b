/*
 * Sends the caller's groups and writes the serials of the reply back into that same vector,
 * matched by position.
 */
#include "netrequests/vuzNReqModifyGroups.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqModifyGroups::vuzNReqModifyGroups(std::vector<vuzGroupInfo>& ioGroups) : itsGroups(ioGroups)
{
	vuzWriteList(itsWriter, ioGroups);
}

un16 vuzNReqModifyGroups::doResponse(qvNetReader& inReader)
{
	std::vector<un32> theSerials;
	vuzReadList(inReader, theSerials);
	vuzAssertEndOfReply(inReader);
	vuzCheck(theSerials.size() == itsGroups.size(), "serials.size() == rep_groups.size()", __LINE__);
	// Bounded by both sizes: two serials for three groups would set only the first two.
	for (size_t i = 0; i < theSerials.size() && i < itsGroups.size(); ++i)
		itsGroups[i].value1 = theSerials[i];
	return 0;
}

/*
 * Sends two u32 values and a text, and reads the ID list of the reply straight into the caller's
 * vector.
 */
#include "netrequests/qdNReqSelectFilteredScopeOption.h"

#include "netrequests/qdNetRequest.h"

// Only a reference to outIDs is kept, so the vector must still exist when doResponse runs.
qdNReqSelectFilteredScopeOption::qdNReqSelectFilteredScopeOption(un32 inValue1, un32 inValue2,
                                                                 const std::string& inText,
                                                                 std::vector<un32>& outIDs)
    : itsIDs(outIDs)
{
	itsWriter.putUn32(inValue1);
	itsWriter.putUn32(inValue2);
	itsWriter.putString(inText);
}

un16 qdNReqSelectFilteredScopeOption::doResponse(qvNetReader& inReader)
{
	vuzReadList(inReader, itsIDs);
	qdAssertEndOfReply(inReader);
	return 0;
}

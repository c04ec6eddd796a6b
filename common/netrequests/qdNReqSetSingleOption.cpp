/*
 * Builds the request for one option on one or many targets; the constructor for a single target
 * wraps its arguments in one-element lists and delegates, so both forms share one wire layout.
 */
#include "netrequests/qdNReqSetSingleOption.h"

#include "netrequests/qdNetRequest.h"

// With server 7, scope instance 3 and reservation 12 the lists become {7}, {3} and {12}, and the
// payload ends with a count of 1 and one byte 4.
qdNReqSetSingleOption::qdNReqSetSingleOption(un32 inOption, un32 inServerID, un32 inScopeInstanceID,
                                             un32 inReservationID, const qvFieldValue& inValue,
                                             const std::string& inSaveComment)
    : qdNReqSetSingleOption(inOption, std::vector<un32>{inServerID}, std::vector<un32>{inScopeInstanceID},
                            std::vector<un32>{inReservationID}, qvFieldValueList{inValue}, inSaveComment)
{
}

qdNReqSetSingleOption::qdNReqSetSingleOption(un32 inOption, const std::vector<un32>& inServerIDs,
                                             const std::vector<un32>& inScopeInstanceIDs,
                                             const std::vector<un32>& inReservationIDs,
                                             const qvFieldValueList& inValues, const std::string& inSaveComment)
{
	itsWriter.putUn32(inOption);
	itsWriter << inServerIDs << inScopeInstanceIDs << inReservationIDs;
	itsWriter.putUn32(static_cast<un32>(inValues.size()));
	for (const qvFieldValue& theValue : inValues)
		itsWriter << theValue;
	itsWriter.putString(inSaveComment);
	// Sized by the server list alone, whatever the lengths of the other lists.
	qdWriteServerBytes(itsWriter, inServerIDs.size());
}

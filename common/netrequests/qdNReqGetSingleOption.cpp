/*
 * Fetches the values of one option for one target or many. The single-target constructor wraps its
 * IDs in one-element lists and delegates, so both forms give the same layout: option, three ID
 * lists, then what qdWriteServerBytes adds.
 */
#include "netrequests/qdNReqGetSingleOption.h"

#include "netrequests/qdNetRequest.h"

qdNReqGetSingleOption::qdNReqGetSingleOption(un32 inOption, un32 inServerID, un32 inScopeInstanceID,
                                             un32 inReservationID, qvFieldValueList& outValues)
    : qdNReqGetSingleOption(inOption, std::vector<un32>{inServerID}, std::vector<un32>{inScopeInstanceID},
                            std::vector<un32>{inReservationID}, outValues)
{
}

qdNReqGetSingleOption::qdNReqGetSingleOption(un32 inOption, const std::vector<un32>& inServerIDs,
                                             const std::vector<un32>& inScopeInstanceIDs,
                                             const std::vector<un32>& inReservationIDs,
                                             qvFieldValueList& outValues)
    : itsValues(outValues)
{
	itsWriter.putUn32(inOption);
	itsWriter << inServerIDs << inScopeInstanceIDs << inReservationIDs;
	// The server list supplies the count for all targets, since the three lists run in parallel.
	qdWriteServerBytes(itsWriter, inServerIDs.size());
}

un16 qdNReqGetSingleOption::doResponse(qvNetReader& inReader)
{
	const un32 theCount = vuzReadListCount(inReader, vuzMinWireSize<qvFieldValue>());
	for (un32 i = 0; i < theCount; ++i)
	{
		// Without a clear before the loop, several requests can gather values in one list: 2
		// values held and 3 in the reply make 5.
		itsValues.emplace_back();
		inReader >> itsValues.back();
	}
	qdAssertEndOfReply(inReader);
	return 0;
}

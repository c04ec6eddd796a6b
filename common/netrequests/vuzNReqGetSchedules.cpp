/*
 * Sends the object IDs followed by the one type they share, and decodes the schedules of the reply
 * into the vector held by reference.
 */
#include "netrequests/vuzNReqGetSchedules.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqGetSchedules::vuzNReqGetSchedules(const std::vector<un32>& inObjectIDs, objectType inObjectType,
                                         std::vector<yixSchedule>& outSchedules)
    : itsSchedules(outSchedules)
{
	vuzWriteList(itsWriter, inObjectIDs);
	itsWriter.putUn32(static_cast<un32>(inObjectType));
}

un16 vuzNReqGetSchedules::doResponse(qvNetReader& inReader)
{
	vuzReadList(inReader, itsSchedules);
	vuzAssertEndOfReply(inReader);
	return 0;
}

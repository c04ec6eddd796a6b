/*
 * Sends a list of reservations followed by a save comment, and takes a list of reservation IDs
 * from the reply.
 */
#include "netrequests/qdNReqCreateReservation.h"

#include "netrequests/qdNetRequest.h"

qdNReqCreateReservation::qdNReqCreateReservation(const std::vector<vuzReservationInfo>& inReservations,
                                                 const std::string& inSaveComment,
                                                 std::vector<un32>& outReservationIDs)
    : itsReservationIDs(outReservationIDs)
{
	vuzWriteList(itsWriter, inReservations);
	itsWriter.putString(inSaveComment);
}

un16 qdNReqCreateReservation::doResponse(qvNetReader& inReader)
{
	// Emptied first so that the list ends up with the reply's IDs alone.
	itsReservationIDs.clear();
	vuzReadList(inReader, itsReservationIDs);
	qdAssertEndOfReply(inReader);
	return 0;
}

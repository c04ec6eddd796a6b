/*
 * Writes the reservations as one list, followed by a single save comment for the whole list.
 */
#include "netrequests/qdNReqSaveReservation.h"

qdNReqSaveReservation::qdNReqSaveReservation(const std::vector<vuzReservationInfo>& inReservations,
                                             const std::string& inSaveComment)
{
	vuzWriteList(itsWriter, inReservations);
	itsWriter.putString(inSaveComment);
}

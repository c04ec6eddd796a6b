/*
 * Writes the reservation IDs as one list, then the save comment; an empty list is not refused
 * here.
 */
#include "netrequests/qdNReqDeleteReservation.h"

#include "netrequests/qdNetRequest.h"

qdNReqDeleteReservation::qdNReqDeleteReservation(const std::vector<un32>& inReservationIDs,
                                                 const std::string& inSaveComment)
{
	itsWriter << inReservationIDs;
	itsWriter.putString(inSaveComment);
}

/*
 * Puts the server IDs into the request as one counted list; {5, 9} travels as 2, 5, 9.
 */
#include "netrequests/qdNReqRestartServers.h"

#include "netrequests/qdNetRequest.h"

qdNReqRestartServers::qdNReqRestartServers(const std::vector<un32>& inServerIDs)
{
	itsWriter << inServerIDs;
}

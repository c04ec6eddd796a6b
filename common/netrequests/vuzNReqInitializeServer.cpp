/*
 * The payload is the server's ID and the flag as one byte, 1 or 0.
 */
#include "netrequests/vuzNReqInitializeServer.h"

vuzNReqInitializeServer::vuzNReqInitializeServer(un32 inServerID, bool inFlag)
{
	itsWriter.putUn32(inServerID);
	itsWriter.putUn8(inFlag ? 1 : 0);
}

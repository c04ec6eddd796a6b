/*
 * clearLog() only fills the payload; clearing first lets the same object be refilled.
 */
#include "netrequests/xwNReqClearServerLog.h"

void xwNReqClearServerLog::clearLog(un32 inServerID, const std::string& inSaveComment)
{
	itsWriter.clear();
	itsWriter.putUn32(inServerID);
	itsWriter.putString(inSaveComment);
}

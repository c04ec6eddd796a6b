/*
 * Sends one backup request from the worker thread; setSuccess is reached only when that request
 * has not thrown.
 */
#include "threads/xwBackupThread.h"

#include "netrequests/vuzNReqBackup.h"

xwBackupThread::xwBackupThread(const std::string& inText, bool inFlag) : itsText(inText), itsFlag(inFlag) {}

xwBackupThread::~xwBackupThread()
{
	stopAndWait(stopReason_none);
}

void xwBackupThread::run()
{
	vuzNReqBackup theRequest(itsText, itsFlag);
	doRequest(theRequest, true, nullptr, true);
	setSuccess(true);
}

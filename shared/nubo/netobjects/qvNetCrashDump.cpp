/*
 * The request copies the reply's text and then its date-time into variables that must outlive it,
 * while the response logs and returns an error without reading its input.
 */
#include "netobjects/qvNetCrashDump.h"

#include "debug/qvInfoLog.h"
#include "netobjects/qvNetReader.h"

un16 qvNetReqCrashDump::doResponse(qvNetReader& inReader)
{
	itsText = inReader.getConstStrPtr();
	itsDateTime = inReader.getDateTime();
	return 0;
}

un16 qvNetResCrashDump::doResponse(qvNetReader& inReader)
{
	setErrorMessage(771, "Crash dumping is not supported.");
	qvInfoLog::slog(0, "%s: %s", getName().c_str(), itsErrorMessage.buildMessage().c_str());
	return 771;
}

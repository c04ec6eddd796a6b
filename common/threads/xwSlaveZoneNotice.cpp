/*
 * Reports an error naming the server that could not be told of the zone change; the flag is set
 * before reporting, so later notifyFailed calls return silently.
 */
#include "threads/xwSlaveZoneNotice.h"

#include "util/qvMessageReporter.h"

void xwSlaveZoneNotice::notifyFailed(const std::string& inServerName)
{
	if (itsReported)
		return;
	itsReported = true;
	report(inServerName);
}

void xwSlaveZoneNotice::report(const std::string& inServerName)
{
	qvMessageReporter::reportMessage(
	    qvMessageReporter::level_error,
	    qvMessage("Unable to notify the name server on \"$s\" that the zone has been modified.  Make sure that the "
	              "name server is running.",
	              's', inServerName));
}

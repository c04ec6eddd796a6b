/*
 * Sends one reconnect request per DHCP server, reusing a single request object, and reloads the
 * cache at the end. The thread works on its own copies of the servers, so the caller's vector may
 * go once the constructor has returned.
 */
#include "threads/xwReconnectDHCPThread.h"

#include "engine/xwConfiguration.h"
#include "messages/qvMessage.h"
#include "netrequests/vuzNReqReconnect.h"
#include "util/qvMessageReporter.h"

xwReconnectDHCPThread::xwReconnectDHCPThread(const std::vector<xwDHCPServer>& inServers) : itsServers(inServers) {}

xwReconnectDHCPThread::~xwReconnectDHCPThread()
{
	stopAndWait(stopReason_none);
}

void xwReconnectDHCPThread::run()
{
	xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_dhcpServers);
	setProgressValues(0, static_cast<un32>(itsServers.size()) + 1, 0);
	vuzNReqReconnect theRequest;
	for (const xwDHCPServer& theServer : itsServers)
	{
		// Resets the state left by the previous server before the object is sent again.
		theRequest.clear();
		theRequest.reconnect(theServer.getID(), false);
		doRequest(theRequest, true, nullptr, true);
		// Reached when the request itself succeeded: a false result concerns this one server and
		// the loop goes on, while a failed request has already thrown and ended the run.
		if (!theRequest.getResult())
			qvMessageReporter::reportMessage(qvMessageReporter::level_error,
			                                 qvMessage("Unable to connect to the server \"$s\".", 's',
			                                           theServer.getName()));
		moveProgress(1);
	}
	gConfig.reloadFromWexhold();
	completeProgress();
	setSuccess(true);
}

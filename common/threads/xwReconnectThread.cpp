/*
 * Sends one reconnect request per DNS server and reloads the cache inside one batch. Since the
 * thread is given pointers to server objects, run first copies the IDs and names it needs and
 * works from these copies while the requests are under way.
 */
#include "threads/xwReconnectThread.h"

#include <string>
#include <utility>

#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "netrequests/vuzNReqReconnect.h"
#include "util/qvMessageReporter.h"

xwReconnectThread::xwReconnectThread(const std::vector<xwServer*>& inServers) : itsServers(inServers) {}

xwReconnectThread::~xwReconnectThread()
{
	stopAndWait(stopReason_none);
}

void xwReconnectThread::run()
{
	xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_servers);
	// The extra step stands for the reload: 2 servers give a range of 0 to 3, and completeProgress
	// takes the last step.
	setProgressValues(0, static_cast<un32>(itsServers.size()) + 1, 0);
	std::vector<std::pair<un32, std::string>> theServers;
	for (const xwServer* const theServer : itsServers)
		theServers.emplace_back(theServer->getID(), theServer->getName());
	vuzNReqReconnect theRequest;
	for (const auto& [theID, theName] : theServers)
	{
		theRequest.reconnect(theID, true);
		doRequest(theRequest, true, nullptr, true);
		// An unreachable server is reported and the next one is tried; a request that fails
		// outright throws instead and skips the reload.
		if (!theRequest.getResult())
			qvMessageReporter::reportMessage(qvMessageReporter::level_error,
			                                 qvMessage("Unable to connect to the server \"$s\".", 's', theName));
		moveProgress(1);
	}
	gConfig.reloadFromWexhold();
	completeProgress();
	setSuccess(true);
}

/*
 * Walks two containers in step, so that the first server gets the first property set, the second
 * server the second, and so on. Each pair becomes one save request, and a save that fails throws,
 * leaving the later servers unsaved. The copied containers hold pointers, so the servers and
 * property sets themselves must live until the thread has ended.
 */
#include "threads/xwSaveServerOptionsThread.h"

#include "controllers/xwApplication.h"
#include "debug/qvInfoLog.h"
#include "engine/xwServer.h"
#include "netrequests/xwNReqSetServerOptions.h"

xwSaveServerOptionsThread::xwSaveServerOptionsThread(const std::list<xwServer*>& inServers,
                                                     const std::vector<qvProperties*>& inProperties,
                                                     const std::string& inSaveComment, bool inFlag)
    : itsServers(inServers), itsProperties(inProperties), itsFlag(inFlag), itsSaveComment(inSaveComment)
{
	// The pairing rests on position alone, so both containers must have the same length.
	qvAssert(itsServers.size() == itsProperties.size());
}

xwSaveServerOptionsThread::~xwSaveServerOptionsThread()
{
	stopAndWait(stopReason_none);
}

void xwSaveServerOptionsThread::run()
{
	auto theProperties = itsProperties.begin();
	for (auto theServer = itsServers.begin(); theServer != itsServers.end() && theProperties != itsProperties.end();
	     ++theServer, ++theProperties)
	{
		// Starts as false for each server and is handed to the request, which reports through it
		// that the options were saved but the reload failed; that is logged and does not end the
		// loop.
		bool theCouldNotReload = false;
		xwNReqSetServerOptions theRequest((*theServer)->getID(), **theProperties, itsFlag, itsSaveComment,
		                                  theCouldNotReload);
		theRequest.setProgress(&itsProgress);
		doRequest(theRequest, true, nullptr, true);
		if (theCouldNotReload && gApp)
			gApp->logToConsole(qvMessage("Unable to reload the DNS Server $s", 's', (*theServer)->getName()));
	}
}

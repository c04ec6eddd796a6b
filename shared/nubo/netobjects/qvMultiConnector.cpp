/*
 * The connect runs on the thread and leaves its result in itsHandler, which the connector owns
 * until takeHandler passes it on.
 */
#include "netobjects/qvMultiConnector.h"

#include "netobjects/qvNetObjectHandler.h"

qvMultiConnector::qvMultiConnector(const qvIPv6& inAddress, un16 inPort, const std::string& inServerName,
                                   un16 inRequiredVersion, bool inCompress)
    : itsAddress(inAddress), itsPort(inPort), itsServerName(inServerName), itsRequiredVersion(inRequiredVersion),
      itsCompress(inCompress)
{
}

qvMultiConnector::~qvMultiConnector()
{
	// The thread must have ended first, because run assigns itsHandler and uses other members.
	stopAndWait(stopReason_none);
	if (itsHandler)
	{
		qvNetObjectHandler::stopHandler(itsHandler);
		delete itsHandler;
		itsHandler = nullptr;
	}
}

// Clearing the member keeps the destructor from deleting the handler, which now belongs to the
// caller.
qvNetObjectHandler* qvMultiConnector::takeHandler()
{
	qvNetObjectHandler* const theHandler = itsHandler;
	itsHandler = nullptr;
	return theHandler;
}

void qvMultiConnector::run()
{
	// The wish is kept; the attempt always asks for compression.
	itsHandler = qvNetObjectHandler::connectToServer(std::string(), itsAddress, itsPort, itsServerName, getAbortEvent(),
	                                                 itsRequiredVersion, nullptr, itsConnectionInfo, true);
}

/*
 * Joins the library's response classes to the server. When a response is given its connection
 * handler, the base class is told first and then the server, which lists the connection. The
 * payload goes to sxServer::serve, which runs the type's handler; only the threaded class passes
 * itself along, so that a delay can be waited for and broken off.
 */
#include "sxResponse.h"

#include "netobjects/qvNetReader.h"
#include "sxServer.h"

void sxPlainResponse::setNetObjectHandler(qvNetObjectHandler* inHandler)
{
	qvNetResponse::setNetObjectHandler(inHandler);
	sxServer::connectionSeen(inHandler);
}

un16 sxPlainResponse::doResponse(qvNetReader& inReader)
{
	return sxServer::serve(*this, itsType, inReader, nullptr);
}

void sxThreadedResponse::setNetObjectHandler(qvNetObjectHandler* inHandler)
{
	qvThreadedNetResponse::setNetObjectHandler(inHandler);
	sxServer::connectionSeen(inHandler);
}

un16 sxThreadedResponse::doThreadedResponse(qvNetReader& inReader)
{
	return sxServer::serve(*this, itsType, inReader, this);
}

sxConnectResponse::sxConnectResponse(const sxRequestType& inType, const sxServerSettings& inSettings)
    : qvNetResConnect(inSettings.itsProtocolVersion, !inSettings.itsInitialState, qvServer::isUpdatable(), false),
      itsType(inType)
{
	itsInfo.itsBuildVersion = inSettings.itsBuild;
}

void sxConnectResponse::setNetObjectHandler(qvNetObjectHandler* inHandler)
{
	qvNetResConnect::setNetObjectHandler(inHandler);
	sxServer::connectionSeen(inHandler);
}

un16 sxConnectResponse::doResponse(qvNetReader& inReader)
{
	return sxServer::serve(*this, itsType, inReader, nullptr);
}

un16 sxConnectResponse::answer(sxRequest& ioRequest)
{
	// The request is the one byte of the client's tracing wish.
	if (ioRequest.itsReader.size() != 1)
		return 772;
	auto& theResponse = static_cast<sxConnectResponse&>(ioRequest.itsResponse);
	// The qualified call runs the library's code directly. An unqualified one would reach the
	// override above, which calls serve and so comes back here.
	return theResponse.qvNetResConnect::doResponse(ioRequest.itsReader);
}

/*
 * Describes this process to a peer that is connecting. The description is gathered when the
 * response is constructed, and four of its values are then replaced by the constructor's
 * arguments. doResponse settles whether the peer takes part in tracing and writes the stored
 * description, so a preference changed after construction does not show in that reply.
 */
#include "netobjects/qvNetResConnect.h"

#include "datastruct/qvGUID.h"
#include "netobjects/qvNetObjectHandler.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/server/qvServer.h"
#include "qvBuildInfo.h"
#include "qvFlavour.h"
#include "qvPlatform.h"
#include "threads/qvStMutex.h"

qvNetResConnect::qvNetResConnect(un16 inProtocolVersion, bool inHasFingerPrint, bool inUpdatable, bool inAuxFlag)
{
	getConnectionInfo(itsInfo);
	// The overrides must follow getConnectionInfo, which assigns these four fields itself and
	// would undo them.
	itsInfo.itsProtocolVersion = inProtocolVersion;
	itsInfo.itsHasFingerPrint = inHasFingerPrint;
	itsInfo.itsUpdatable = inUpdatable;
	itsInfo.itsAuxFlag = inAuxFlag;
}

void qvNetResConnect::getConnectionInfo(qvConnectionInfo& outConnectionInfo)
{
	outConnectionInfo.itsProtocolVersion = kProtocolVersion;
	outConnectionInfo.itsBuildVersion = qv::build_info::getVersion();
	outConnectionInfo.itsBuildId = static_cast<un32>(qv::build_info::getId());
	outConnectionInfo.itsPlatform = platform_linux64;
	outConnectionInfo.itsPlatformDescription = qvGetCurrentPlatformDescription();
	outConnectionInfo.itsPeerKind = 1;
	outConnectionInfo.itsAuxFlag = false;
	outConnectionInfo.itsTracing = qvServer::isTracingEnabled();
	outConnectionInfo.itsHasFingerPrint = false;
	outConnectionInfo.itsUpdatable = false;
	outConnectionInfo.itsInstanceGUID.clear();
	// A client build keeps the defaults set above: empty GUID, no fingerprint, not updatable. The
	// server preferences are not read.
	if (qvIsClientFlavour())
		return;

	outConnectionInfo.itsUpdatable = qvServer::isUpdatable();
	qvServer* const theServer = qvServer::getCurrentServer();
	if (!theServer)
		return;
	qvPreferences& thePreferences = theServer->getPreferences();
	// Reading the GUID, making it and storing it happen under one lock, so that connections
	// answered at the same time report the same GUID.
	qvStMutex theLock(thePreferences.itsMutex);
	const bool theReadable = thePreferences.readPreferences();
	// Only the presence of the property is reported, not its value.
	outConnectionInfo.itsHasFingerPrint = theReadable && thePreferences.itsProperties.find("FingerPrint");
	std::string theGUID;
	if (theReadable && thePreferences.itsProperties.getString("GUID", theGUID))
	{
		outConnectionInfo.itsInstanceGUID = theGUID;
		return;
	}
	theGUID = qvGUID(qvGUID::init_generate).asString(true);
	if (thePreferences.setString("GUID", theGUID))
		outConnectionInfo.itsInstanceGUID = theGUID;
	else
		// Not stored: later answers must not report a GUID that the next start would not know.
		thePreferences.itsProperties.erase("GUID");
}

un16 qvNetResConnect::doResponse(qvNetReader& inReader)
{
	bool thePeerTracing = false;
	// An empty request is valid: nothing is parsed and the peer counts as not tracing.
	if (inReader.size() > 0)
	{
		qvClientInfo theClient;
		theClient.read(inReader);
		// The peer's flag counts only while tracing is enabled on this side too.
		thePeerTracing = qvServer::isTracingEnabled() ? theClient.itsTracing : false;
	}
	if (itsNetObjectHandler)
		itsNetObjectHandler->setPeerTracing(thePeerTracing);
	itsInfo.write(itsWriter);
	return 0;
}

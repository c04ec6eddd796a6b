#include "common/netobjects/yqNetResponseLogin.h"

#include "common/yqLogOnBackoff.h"
#include "debug/qvInfoLog.h"
#include "messages/qvMessage.h"
#include "netobjects/qvNetObjectHandler.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/server/qvServer.h"
#include "threads/qvStMutex.h"
#include "util/qvPreferences.h"

namespace
{
constexpr const char* kFingerPrintKey = "fingerPrint";
}

bool yqNResLogin::holdBackFailure()
{
	qvNetObjectHandler* const theHandler = getNetObjectHandler();
	if (!theHandler)
		return true;
	if (theHandler->addFailedLogOn() >= kMaxFailuresPerConnection)
		itsEndsConnection = true;
	un32 theWait = 0;
	if (!yqLogOnBackoff::daemonWide().failed(theHandler->getPeerAddress(), theWait))
	{
		if (qvInfoLog::wants(2))
		{
			const qvMessage theLine("Too many failed log-ons from [$d]: its connection is closed.", 'd',
			                        getConnectionDescription());
			qvNetObjectHandler::logBeforeLogOn(qvNetObjectHandler::line_failedLogOns, 2, theLine.buildMessage(), theHandler->getPeerAddress());
		}
		// No answer: the connection ends before it is sent.
		theHandler->stop(qvThread::stopReason_none);
		return false;
	}
	if (theWait > 0)
		qvThread::sleep(theWait, theHandler->getAbortEvent());
	return true;
}

void yqNResLogin::done()
{
	// After the answer to the last failure the connection allows went out.
	if (itsEndsConnection && getNetObjectHandler())
		getNetObjectHandler()->stop(qvThread::stopReason_none);
	qvNetResponse::done();
}

yqNResConnect::yqNResConnect() : qvNetResConnect(kProtocolVersion, true, qvServer::isUpdatable(), false) {}

un16 yqNResLogin::doResponse(qvNetReader& inReader)
{
	// 1.
	const std::string theUserName = inReader.getConstStrPtr();
	inReader.getConstStrPtr(); // the password, not used
	const std::string theFingerPrint = inReader.getConstStrPtr();
	const un32 theHelloValue = inReader.getUn32();
	const un32 theTimeoutValue = inReader.getUn32();

	// 2.
	if (qvInfoLog::wants(4))
		qvInfoLog::slog(4, qvMessage("Login request from [$d].", 'd', getConnectionDescription()));
	qvAssert(inReader.good() && (inReader.count() == inReader.size()));

	// 3. to 5. Reading, comparing and storing the fingerprint are one step.
	qvServer* const theServer = qvServer::getCurrentServer();
	if (!theServer)
	{
		setErrorMessage(1031, "Unable to set fingerprint on server.");
		return getErrorCode();
	}
	qvPreferences& thePreferences = theServer->getPreferences();
	un16 theRefusal = 0;
	bool theStoreFailed = false;
	{
		qvStMutex theLock(thePreferences.itsMutex);
		std::string theStored;
		const bool theOwned = thePreferences.readPreferences() &&
		                      thePreferences.itsProperties.getString(kFingerPrintKey, theStored) && !theStored.empty();
		if (theOwned)
		{
			if (theStored != theFingerPrint)
				theRefusal = 1035;
		}
		// An empty fingerprint names no central server: it is never stored.
		else if (theFingerPrint.empty())
			theRefusal = 1031;
		else if (!thePreferences.setString(kFingerPrintKey, theFingerPrint))
			theStoreFailed = true;
	}
	// A wrong or empty fingerprint is answered later at each try from the same address, outside the
	// preference mutex; a fingerprint that cannot be stored is a fault of this side.
	if (theRefusal != 0 && !holdBackFailure())
		return 0;
	if (theRefusal == 1035)
	{
		setErrorMessage(1035, "Unable to log onto the server \"$s\" because it is being used by another "
		                      "Stellix Central.");
		return getErrorCode();
	}
	if (theRefusal != 0 || theStoreFailed)
	{
		setErrorMessage(1031, "Unable to set fingerprint on server.");
		qvInfoLog::slog(0, "%s: %s", getName().c_str(), getErrorMessage().buildMessage().c_str());
		return getErrorCode();
	}

	// 6.
	qvNetObjectHandler* const theHandler = getNetObjectHandler();
	if (theHandler)
	{
		yqLogOnBackoff::daemonWide().succeeded(theHandler->getPeerAddress());
		if (theHelloValue != 0)
			theHandler->setHelloValue(theHelloValue);
		if (theTimeoutValue != 0)
			theHandler->setTimeoutValue(theTimeoutValue);
		theHandler->setConnectionAuthenticated(true);
		theHandler->setUserName(theUserName);
	}
	itsWriter.clear();

	// 7.
	if (qvInfoLog::wants(4))
		qvInfoLog::slog(4, qvMessage("Logged in from [$d].", 'd', getConnectionDescription()));
	return 0;
}

/*
 * Adds a DHCP server through the central server and then brings the client's own state up to date.
 * addServer sends the request and turns a failure into readable text through mapAddFailure, and
 * run completes the message with the server's name where it has none. Only after a successful add
 * are the session information and then the configuration read again, as an exception skips both.
 */
#include "threads/xwDHCPServerSetupThread.h"

#include "debug/qvInfoLog.h"
#include "controllers/xwApplication.h"
#include "engine/xwConfiguration.h"
#include "messages/qvException.h"
#include "netrequests/vuzNReqAddDHCPServer.h"
#include "users/xwUserInfo.h"

xwDHCPServerSetupThread::xwDHCPServerSetupThread(const std::string& inServerName, const std::string& inProxyName,
                                                 const qvIPv6& inAddress, voskDHCPServerType inServerType,
                                                 const std::string& inUserName, const std::string& inPassword,
                                                 const std::string& inEnablePassword,
                                                 voskDHCPServerSecurity inSecurity,
                                                 const std::vector<vuzCustomFieldValue>& inValues)
    : itsServerName(inServerName), itsProxyName(inProxyName), itsAddress(inAddress), itsServerType(inServerType),
      itsUserName(inUserName), itsPassword(inPassword), itsEnablePassword(inEnablePassword), itsSecurity(inSecurity),
      itsCustomFieldValues(inValues)
{
	// The user must be logged in with DHCP administration rights before the thread is even made.
	qvAssert(gUser.isLoggedIn() && gUser.canAdminDHCP());
}

xwDHCPServerSetupThread::~xwDHCPServerSetupThread()
{
	stopAndWait(stopReason_none);
}

// Works from the error code and whether a proxy was really used. Code 5376 with an empty proxy
// name gives the direct text, and with a separate proxy the text naming both. Code 515 is reworded
// only when a proxy was used; otherwise it passes through unchanged.
qvException xwDHCPServerSetupThread::mapAddFailure(const qvErrorMessage& inError, const std::string& inServerName,
                                                   const std::string& inProxyName)
{
	// A proxy of the server's own name, or the local one, means the server was reached directly.
	const bool theProxyUsed = !inProxyName.empty() && inProxyName != kLocalProxy && inProxyName != inServerName;
	const un16 theCode = inError.itsErrorCode;
	if (theCode == kCannotConnect || theCode == kCannotConnectOther)
	{
		if (!theProxyUsed)
			return qvException(theCode,
			                   "Unable to connect to the server \"$s\". Make sure that you selected the correct server "
			                   "type and that the server is configured correctly.",
			                   's', inServerName);
		return qvException(theCode,
		                   "Unable to connect to the server \"$s\" (through the proxy \"$p\"). Make sure that you "
		                   "selected the correct server type and that the server is configured correctly.",
		                   's', inServerName, 'p', inProxyName);
	}
	// Here 's' holds the proxy's name, so the check in run finds the parameter present and adds
	// nothing.
	if (theProxyUsed && (theCode == kProxyUnreachable || theCode == kProxyUnreachableOther))
		return qvException(theCode, "Unable to connect to the proxy server \"$s\".", 's', inProxyName);
	return qvException(inError);
}

void xwDHCPServerSetupThread::addServer()
{
	std::vector<std::string> theLines;
	vuzNReqAddDHCPServer theRequest(itsServerName, itsProxyName, itsAddress, itsServerType, itsUserName, itsPassword,
	                                itsEnablePassword, itsSecurity, itsCustomFieldValues, &theLines);
	// Passing false returns the failure here instead of raising it, which gives mapAddFailure the
	// chance to reword it.
	if (!doRequest(theRequest, false, nullptr, true))
		throw mapAddFailure(getThreadError(), itsServerName, itsProxyName);
	// The log lines are shown only after a successful add, and dropped when there is no
	// application object.
	if (!theLines.empty() && gApp)
		gApp->logToConsole(theLines);
}

void xwDHCPServerSetupThread::run()
{
	// Stands outside the try block, so a broken connection is reported as it is, without the new
	// server's name.
	throwIfWexholdConnectionBroken();
	setProgressValues(0, 3, 0);
	try
	{
		addServer();
	}
	catch (qvException& theException)
	{
		// Every failure of the add names the server it was about.
		if (!theException.itsMessage.hasParam('s'))
		{
			// Works on a copy of the message and throws a new exception; a message that already
			// has 's' is passed on untouched by the bare throw.
			qvErrorMessage theMessage = theException.message();
			theMessage.addParam('s', itsServerName);
			throw qvException(theMessage);
		}
		throw;
	}
	moveProgress(1);
	gUser.requestSessionInfo(this, true);
	moveProgress(1);
	gConfig.reloadFromWexhold();
	completeProgress();
	setSuccess(true);
}

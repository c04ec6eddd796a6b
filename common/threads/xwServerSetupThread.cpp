/*
 * Sends one request that adds a DNS server, then refreshes the user's session information and the
 * configuration. Connection errors that run recognises become messages naming the server or the
 * proxy; others are passed on unchanged. Each failure throws before the refresh, so neither the
 * session nor the configuration is reloaded then.
 */
#include "threads/xwServerSetupThread.h"

#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "messages/qvException.h"
#include "netrequests/vuzNReqAddDNSServer.h"
#include "users/xwUserInfo.h"

namespace
{
constexpr un16 kCannotConnectToServer = 4688;
constexpr un16 kHostUnreachable = 515;
constexpr un16 kHostUnknown = 518;
constexpr const char* kLocalProxy = "127.0.0.1";
}

xwServerSetupThread::xwServerSetupThread(const std::string& inServerName, const std::string& inProxyName,
                                         const qvIPv6& inAddress, un16 inPort, voskNameServerType inType,
                                         const std::vector<vuzCustomFieldValue>& inValues)
    : itsServerName(inServerName), itsProxyName(inProxyName), itsAddress(inAddress), itsPort(inPort), itsType(inType),
      itsCustomFieldValues(inValues)
{
	qvAssert(!itsServerName.empty() && itsServerName.back() == '.');
	qvAssert(gUser.isLoggedIn() && gUser.canAdminDNS());
}

xwServerSetupThread::~xwServerSetupThread()
{
	stopAndWait(stopReason_none);
}

void xwServerSetupThread::run()
{
	throwIfWexholdConnectionBroken();
	setProgressValues(0, 4, 0);
	vuzNReqAddDNSServer theRequest(itsServerName, itsProxyName, itsAddress, itsType, itsPort, itsCustomFieldValues);
	if (!doRequest(theRequest, false, nullptr, true))
	{
		const un16 theCode = getThreadError().itsErrorCode;
		// The local address counts as no proxy, so the message for code 4688 then names the server
		// alone.
		const bool theProxyUsed = !itsProxyName.empty() && itsProxyName != kLocalProxy;
		if (theCode == kCannotConnectToServer && !theProxyUsed)
			throw qvException(kCannotConnectToServer,
			                  "Unable to connect to the server \"$s\". Make sure that you selected the correct server "
			                  "type and that the server is configured correctly.",
			                  's', itsServerName);
		if (theCode == kCannotConnectToServer)
			throw qvException(kCannotConnectToServer,
			                  "Unable to connect to the server \"$s\" (through the proxy \"$p\"). Make sure that you "
			                  "selected the correct server type and that the server is configured correctly.",
			                  's', itsServerName, 'p', itsProxyName);
		// With a proxy in use, codes 515 and 518 are put down to the proxy. Without one, the same
		// codes fall through to the general throw below and keep their own text.
		if (theProxyUsed && (theCode == kHostUnreachable || theCode == kHostUnknown))
			throw qvException(theCode, "Unable to connect to the proxy server \"$s\".", 's', itsProxyName);
		throw qvException(getThreadError());
	}
	moveProgress(1);
	gUser.requestSessionInfo(this, true);
	moveProgress(1);
	gConfig.reloadFromWexhold();
	// Covers what is left of the four steps, as only two were moved one by one.
	completeProgress();
	setSuccess(true);
}

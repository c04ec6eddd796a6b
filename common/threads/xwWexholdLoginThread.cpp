/*
 * Carries out one login attempt and reports it through the success flag, the owner's loginResult
 * and thrown exceptions. The steps in login depend on their order: until userHasLoggedIn the
 * connection belongs to this thread alone, afterwards gUser shares it with other workers. Each
 * catch block and the stopped exit therefore go through closeConnection, which decides from
 * itsHandedOver and itsCallerHoldsGuard whether to lock. The progress text is read by other
 * threads and has its own mutex.
 */
#include "threads/xwWexholdLoginThread.h"

#include <cxxabi.h>

#include <algorithm>
#include <iterator>
#include <list>
#include <mutex>
#include <vector>

#include "controllers/xwApplication.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "messages/qvException.h"
#include "net/qvNameLookuper.h"
#include "netobjects/qvConnectionInfo.h"
#include "netobjects/qvNetObjectHandler.h"
#include "netrequests/vuzNReqGetRepositoryUpdateInfo.h"
#include "netrequests/vuzNReqGetUserConfiguration.h"
#include "netrequests/xwNResMessage.h"
#include "qvAuthenticator.h"
#include "qvBuildInfo.h"
#include "threads/qvStMutex.h"
#include "users/xwUserInfo.h"

namespace
{
constexpr un32 kMinimumTimeout = 240000;
constexpr un16 kInvalidCredentials = 16394;
constexpr const char* kNotLegalHost = "\"$s\" is not a legal hostname.";
constexpr const char* kCannotConnectTo = "Unable to connect to the server \"$s\".";

struct protocolName
{
	un16 itsVersion;
	const char* itsName;
};
constexpr protocolName kProtocolNames[] = {{0x0104, "4.0"}, {0x0400, "4.5"}, {0x0408, "4.6"}};
}

xwWexholdLoginThread::xwWexholdLoginThread(const std::string& inServer, const std::string& inUserName,
                                           const std::string& inPassword, vuzClientType inClientType,
                                           loginResult& outResult, bool inSingleSignOn, bool inCheckVersion,
                                           bool inLoadData)
    : itsHost(inServer), itsServerText(inServer), itsUserName(inUserName), itsPassword(inPassword),
      itsClientType(inClientType), itsSingleSignOn(inSingleSignOn), itsCheckVersion(inCheckVersion),
      itsLoadData(inLoadData), itsLoginInfoMutex(nullptr), itsResult(outResult)
{
	// The user name may be empty for single sign-on, because login then fills it in.
	qvAssert(! inServer.empty() && (! inUserName.empty() || inSingleSignOn));
}

xwWexholdLoginThread::~xwWexholdLoginThread()
{
	stopAndWait(stopReason_none);
	// Done after the join, as the running thread reads the password and, with single sign-on,
	// writes it.
	std::fill(itsPassword.begin(), itsPassword.end(), '\0');
}

void xwWexholdLoginThread::setLoginInfo(const std::string& inText)
{
	{
		// The inner block releases the mutex before the progress is bumped, so the lock covers
		// just the copy.
		qvStMutex theLock(itsLoginInfoMutex);
		itsLoginInfo = inText;
	}
	itsProgress.bump();
}

void xwWexholdLoginThread::getLoginInfo(std::string& outText) const
{
	qvStMutex theLock(itsLoginInfoMutex);
	outText = itsLoginInfo;
}

std::string xwWexholdLoginThread::serverVersionText(const qvConnectionInfo& inInfo)
{
	// With an empty build text, protocol 0x0408 gives "4.6" from the table, and a number not
	// listed there gives "(unknown)".
	if (!inInfo.itsBuildVersion.empty() && inInfo.itsBuildVersion.size() <= 12)
		return inInfo.itsBuildVersion;
	for (const protocolName& theName : kProtocolNames)
		if (theName.itsVersion == inInfo.itsProtocolVersion)
			return theName.itsName;
	return "(unknown)";
}

void xwWexholdLoginThread::throwBetterVersionMismatchException(const qvConnectionInfo& inInfo,
                                                               const std::string& inHost)
{
	throw qvException(775,
	                  "Unable to connect to the Corvane Central server at \"$s\" because it is version $r but this copy "
	                  "of the Corvane Management Console is version $l.",
	                  's', inHost, 'r', serverVersionText(inInfo), 'l', qv::build_info::getVersion());
}

void xwWexholdLoginThread::closeConnection(qvNetObjectHandler* inConnection)
{
	// Null when the failure came before a connection was made.
	if (!inConnection)
		return;
	// Once it is gUser's, other worker threads may be using it.
	if (itsHandedOver && !itsCallerHoldsGuard)
	{
		// Waits until no other thread uses the connection. Another thread may have closed or
		// replaced it during that wait, so it is closed only if gUser still stores it.
		std::unique_lock<std::shared_mutex> theExclusive(gUser.getConnectionGuard());
		if (gUser.getWexholdConnection() == inConnection)
			gUser.closeWexholdConnection(inConnection);
		return;
	}
	// Here the connection is either not shared yet or the caller already holds the guard. gUser
	// must not store a different one, which closeWexholdConnection asserts.
	gUser.closeWexholdConnection(inConnection);
}

void xwWexholdLoginThread::run()
{
	qvAssert(! gUser.isLoggedIn());
	// Listeners hear one change of everything when the login ends, whatever it loaded.
	xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_everything);
	gConfig.configurationHasChanged(xwConfiguration::change_everything);
	setProgressValues(0, 8, 1);
	// The result belongs to the owner, who must keep it alive while the thread runs; values from
	// an earlier attempt are cleared here.
	itsResult.itsInitialState = false;
	itsResult.itsReplyFlag = false;
	itsResult.itsReplyText.clear();
	login();
}

void xwWexholdLoginThread::login()
{
	// Declared outside the try block so that the handlers can close whatever was opened.
	qvNetObjectHandler* theConnection = nullptr;
	try
	{
		setLoginInfo("Connecting to server ...");
		un16 thePort = xwUserInfo::kDefaultPort;
		std::string theHost;
		// Without a port in the text, thePort keeps the default. Afterwards itsHost holds the bare
		// host, while itsServerText keeps what was typed.
		if (!qvNameLookuper::splitHostAndPort(itsHost, theHost, thePort) || theHost.empty())
			throw qvException(518, kNotLegalHost, 's', itsHost);
		itsHost = theHost;

		qvConnectionInfo theInfo;
		theConnection = qvNetObjectHandler::connectToAnyServer(itsHost, qvIPv6(), thePort, itsHost, getAbortEvent(), 0,
		                                                       &itsProgress, theInfo, true);
		theConnection->setResponseFactory({{xwNResMessage::kType, &xwNResMessage::Make_xwNResMessage}});
		// The versions must be equal: a newer server is refused just like an older one.
		if (theInfo.itsProtocolVersion != kProtocolVersion)
			throwBetterVersionMismatchException(theInfo, itsHost);

		un32 theTimeout = kMinimumTimeout;
		// The constant serves as both default and lower limit, so a preference of 60000 still
		// gives 240000 and a hello value of 80000.
		if (gApp)
			theTimeout = gApp->getLocalPrefs().getUn32Def("ConnectionTimeout", kMinimumTimeout, kMinimumTimeout,
			                                              0xFFFFFFFFu);
		theConnection->setTimeoutValue(theTimeout);
		theConnection->setHelloValue(theTimeout / 3);

		if (itsSingleSignOn)
		{
			setLoginInfo("Performing Single Sign-on ...");
			if (!qvAuthenticator::getCurrentUser(itsUserName, itsPassword))
				throw qvException(16387, "Error getting information about current user.");
		}

		// Set before the logon request, because the handler for refused credentials reads it when
		// that request throws.
		itsResult.itsInitialState = !theInfo.itsHasFingerPrint;
		{
			vuzNReqLogin theLogin(itsUserName, itsPassword, itsClientType, itsSingleSignOn, itsResult.itsReplyText,
			                      itsResult.itsReplyFlag);
			// The connection is passed explicitly since gUser does not have it yet; later requests
			// pass null instead.
			doRequest(theLogin, true, theConnection, false);
		}

		setLoginInfo("Authenticating User...");
		theConnection->setConnectionAuthenticated(true);
		// Publishes the connection, so it is marked authenticated first. The hand-over flag
		// follows at once, making any later failure close it under the guard.
		gUser.userHasLoggedIn(static_cast<qvPlatform>(theInfo.itsPlatform), itsHost, thePort, itsPassword,
		                      itsClientType, itsSingleSignOn, theConnection);
		itsHandedOver = true;
		moveProgress(1);

		if (itsLoadData)
		{
			// Comes first because the steps below need the user ID and the privileges that it
			// fetches.
			gUser.requestSessionInfo(this, false);
			moveProgress(1);

			setLoginInfo("Loading data ...");
			gConfig.reloadFromWexhold();
			moveProgress(1);

			setLoginInfo("Reading preferences ...");
			qvAssert(gUser.getSessionInfo().userId != kNoObjectID);
			if (gApp)
			{
				// A failure leaves the preferences as they are.
				vuzNReqGetUserConfiguration thePreferences(gUser.getSessionInfo().userId, gApp->getPrefs());
				doRequest(thePreferences, false, nullptr, true);
			}

			// Access to one of the three parts is enough, and an initial server or a set reply
			// flag waives the test. The user already counts as logged on here, so the throw relies
			// on the handler to close the connection and log off.
			if (!gUser.canAccessDNS() && !gUser.canAccessIPAM() && !gUser.canAccessDHCP() &&
			    !itsResult.itsInitialState && !itsResult.itsReplyFlag)
				throw qvException(16393, "You do not have permission to log in through this client.");

			setLoginInfo("Checking versions of components ...");
			checkVersions();
		}
	}
	catch (abi::__forced_unwind&)
	{
		// Thread cancellation unwinds through this exception with glibc; it must be rethrown, or
		// the process is aborted.
		closeConnection(theConnection);
		throw;
	}
	catch (const qvException& theException)
	{
		closeConnection(theConnection);
		// Replaces the text of code 773 with one that names the host.
		if (theException.code() == 773)
			throw qvException(773, kCannotConnectTo, 's', itsHost);
		if (theException.code() == kInvalidCredentials && itsResult.itsInitialState)
		{
			// The owner offers the default account of a server in its initial state.
			itsErrorMessage.clear();
			return;
		}
		throw;
	}
	catch (...)
	{
		closeConnection(theConnection);
		throw;
	}

	setLoginInfo("Cleaning up...");
	completeProgress();
	// A stop request can arrive after the last step has succeeded, so it is tested once more
	// before success is set.
	if (needsToStop())
	{
		// A stopped login reports failure, so it leaves no connection behind either.
		closeConnection(theConnection);
		return;
	}
	setSuccess(true);
}

void xwWexholdLoginThread::checkVersions()
{
	// One admin privilege of any kind is enough to go on.
	if (!gUser.canAdminDNS() && !gUser.canAdminAppliances() && !gUser.canAdminDHCP() && !gUser.canAdminIPAM() &&
	    !gUser.isAdmin())
		return;
	std::vector<std::string> theReported;
	{
		vuzNReqGetRepositoryUpdateInfo theRequest(itsServerVersion, theReported);
		// Errors are not thrown here, so a failed check does not spoil the login.
		doRequest(theRequest, false, nullptr, true);
	}
	std::vector<std::string> theHidden;
	if (gApp)
		gApp->getPrefs().getStringVector("HideVersionUpdates", theHidden, '\t');
	// set_difference needs both lists sorted the same way. If A and B are reported and B is
	// hidden, only A is shown.
	std::sort(theReported.begin(), theReported.end());
	std::sort(theHidden.begin(), theHidden.end());
	std::list<std::string> theShown;
	std::set_difference(theReported.begin(), theReported.end(), theHidden.begin(), theHidden.end(),
	                    std::back_inserter(theShown));
	if (!theShown.empty() && gApp)
		gApp->setRepositoryUpdateList(theShown);
}

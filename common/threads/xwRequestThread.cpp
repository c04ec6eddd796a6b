#include "threads/xwRequestThread.h"

#include <cxxabi.h>

#include <exception>
#include <memory>

#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "netobjects/qvNetObjectHandler.h"
#include "netobjects/qvNetRequest.h"
#include "threads/xwWexholdLoginThread.h"
#include "users/xwUserInfo.h"

namespace
{
// A connection that dies again right after each re-login is given up after this many.
constexpr int kReLoginTries = 3;
constexpr const char* kHandlerEndedText = "Unable to complete operation. Netobject handler not running.";

// The server text of a re-login: the saved host and the port of the first login.
std::string serverText(const std::string& inHost, un16 inPort)
{
	const std::string thePort = std::to_string(inPort);
	if (inHost.find(':') != std::string::npos)
		return "[" + inHost + "]:" + thePort;
	return inHost + ":" + thePort;
}
}

xwRequestThread::~xwRequestThread() = default;

bool xwRequestThread::doRequest(qvNetRequest& ioRequest, bool inThrowOnError, qvNetObjectHandler* inConnection,
                                bool inRetryOnReconnect)
{
	qvAssert(qvThread::getCurrentThread() != qvThread::getMainThread());
	for (int theAttempt = 1;; ++theAttempt)
	{
		std::shared_lock<std::shared_mutex> theUse;
		qvNetObjectHandler* theConnection = inConnection;
		if (!theConnection)
		{
			theUse = useUserConnection();
			theConnection = gUser.getWexholdConnection();
		}

		bool theQueued = true;
		try
		{
			ioRequest.execute(theConnection);
		}
		catch (const qvException& theException)
		{
			// Refused before it was queued (the handler has ended, or the request would not be
			// written): it is in a final state and the handler does not know it.
			theQueued = false;
			if (ioRequest.getErrorCode() == 0)
				ioRequest.getErrorMessage() = theException.message();
		}
		if (theQueued)
		{
			ioRequest.waitFor(qvNetRequest::kNoLimit, getAbortEvent());
			if (!ioRequest.isInFinalState())
			{
				// Stopped while waiting: the handler lets go of the request before it leaves this frame.
				ioRequest.cancel();
				ioRequest.waitFor(qvNetRequest::kNoLimit, nullptr);
			}
		}
		if (needsToStop())
			throw qvException(257, "");
		if (ioRequest.successful())
			return true;

		if (inRetryOnReconnect && ioRequest.getErrorCode() == kNoIncomingRequests)
		{
			if (theUse.owns_lock())
				theUse.unlock();
			// The user's connection is closed also when the request went on a connection given to
			// this call: the next request of any thread reaches the server set through a new one.
			// A given connection that was the user's is gone with it and cannot be tried again.
			const bool theGivenGone = inConnection ? closeUserConnectionBesides(inConnection) : false;
			if (!inConnection)
				closeUserConnection(theConnection);
			if (theAttempt == 1 && !theGivenGone)
			{
				ioRequest.clear();
				continue;
			}
		}
		else if (!inConnection && theConnection && !theConnection->isConnectionActive())
		{
			// The connection's handler ended under the request (the peer gave no sign of life
			// within the time-out, or the connection broke): the session is over, as after a
			// closed connection, and nothing more is sent to a handler that is not running.
			theUse.unlock();
			closeUserConnection(theConnection);
		}
		break;
	}
	itsErrorMessage = ioRequest.getErrorMessage();
	// Cancelled without an error of its own (by the server, or by a connection that ended without
	// one): it still fails with a message, as an empty one would be reported by nobody and would
	// read as no error at all.
	if (itsErrorMessage.itsErrorCode == 0)
		itsErrorMessage = qvErrorMessage(773, kHandlerEndedText);
	if (inThrowOnError)
		throw qvException(itsErrorMessage);
	return false;
}

std::shared_lock<std::shared_mutex> xwRequestThread::useUserConnection()
{
	for (int theTry = 0; theTry < kReLoginTries; ++theTry)
	{
		std::shared_lock<std::shared_mutex> theShared(gUser.getConnectionGuard());
		if (gUser.isWexholdConnectionActive())
			return theShared;
		theShared.unlock();
		throwIfWexholdConnectionBroken();
	}
	throw qvException(kConnectionClosed, kConnectionClosedText);
}

void xwRequestThread::throwIfWexholdConnectionBroken()
{
	std::unique_lock<std::shared_mutex> theExclusive(gUser.getConnectionGuard());
	// Another thread may have re-logged in while this one waited for the guard.
	if (gUser.isWexholdConnectionActive())
		return;
	reLogIn();
}

void xwRequestThread::reLogIn()
{
	gUser.closeWexholdConnection(nullptr);
	// Nobody has logged on yet: there is nothing to log on again with.
	if (gUser.getHost().empty())
		throw qvException(kConnectionClosed, kConnectionClosedText);
	xwWexholdLoginThread::loginResult theResult;
	bool theFailed = false;
	try
	{
		auto theLogin = std::make_unique<xwWexholdLoginThread>(
		    serverText(gUser.getHost(), gUser.getPort()), gUser.getCurrentUserName(), gUser.getPassword(),
		    gUser.getClientType(), theResult, gUser.getSingleSignOn(), false, false);
		theLogin->setCallerHoldsConnectionGuard();
		theLogin->setName("re-login");
		theLogin->start();
		// A stop of this thread stops the re-login too.
		qvMultiEvent theEvents(theLogin->getDoneEvent(), getAbortEvent());
		while (!theLogin->getDoneEvent()->isRaised())
		{
			if (getAbortEvent()->isRaised())
			{
				theLogin->stop(stopReason_requested, false);
				break;
			}
			qvThread::sleep(qvNetRequest::kNoLimit, &theEvents);
		}
		theLogin->stopAndWait(stopReason_none);
		if (!theLogin->getErrorMessage().empty() && qvInfoLog::wants(2))
			qvInfoLog::slog(2, "The silent re-login failed: %s", theLogin->getErrorMessage().buildMessage().c_str());
		theFailed = !theLogin->getSuccess();
	}
	catch (abi::__forced_unwind&)
	{
		throw;
	}
	catch (const std::exception& theException)
	{
		// Whatever ended it, the caller hears that the connection is closed.
		if (qvInfoLog::wants(2))
			qvInfoLog::slog(2, "The silent re-login failed: %s", theException.what());
		theFailed = true;
	}
	catch (...)
	{
		if (qvInfoLog::wants(2))
			qvInfoLog::slog(2, "The silent re-login failed with an exception of an unknown type");
		theFailed = true;
	}
	if (theFailed || !gUser.isWexholdConnectionActive())
		throw qvException(kConnectionClosed, kConnectionClosedText);
}

bool xwRequestThread::closeUserConnectionBesides(qvNetObjectHandler* inGiven)
{
	std::unique_lock<std::shared_mutex> theExclusive(gUser.getConnectionGuard());
	const bool theWasGiven = gUser.getWexholdConnection() == inGiven;
	if (gUser.getWexholdConnection())
		gUser.closeWexholdConnection(nullptr);
	return theWasGiven;
}

void xwRequestThread::closeUserConnection(qvNetObjectHandler* inConnection)
{
	std::unique_lock<std::shared_mutex> theExclusive(gUser.getConnectionGuard());
	if (gUser.getWexholdConnection() == inConnection)
		gUser.closeWexholdConnection(nullptr);
}

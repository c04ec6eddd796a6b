// The calling side of a connection: connecting to one address or host name, or to the first
// answering address of several, and completing the connect handshake.
#include <cxxabi.h>

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "net/qvSecureTCPEndpoint.h"
#include "net/qvServerKeyStore.h"
#include "netobjects/qvConnectionInfo.h"
#include "netobjects/qvMultiConnector.h"
#include "netobjects/qvNetObjectHandler.h"
#include "netobjects/qvNetReqConnect.h"
#include "threads/qvProgress.h"
#include "util/qvTimer.h"

namespace
{
constexpr un32 kConnectTimeout = 60000;
constexpr un32 kRetryInterval = 5000;
constexpr const char* kCannotConnect = "Unable to connect to the server \"$s\".";
constexpr const char* kCannotLocate = "Unable to locate the server \"$s\".";

void advance(qvProgress* inProgress)
{
	if (inProgress)
		inProgress->incCurValue(1);
}

// Runs one connect request on the handler and waits for it without a time limit (also for the
// abort event); a request left unfinished is cancelled and waited for.
void exchangeConnect(qvNetObjectHandler* inHandler, qvNetReqConnect& ioRequest, qvConnectionInfo* outInfo,
                     qvEvent* inAbortEvent)
{
	ioRequest.connect(outInfo);
	ioRequest.execute(inHandler);
	ioRequest.waitFor(qvNetRequest::kNoLimit, inAbortEvent);
	if (!ioRequest.isInFinalState())
	{
		ioRequest.cancel();
		ioRequest.waitFor(qvNetRequest::kNoLimit, nullptr);
	}
}

bool isRaised(const qvEvent* inEvent)
{
	return inEvent && inEvent->isRaised();
}

// A server at its connection limit answers with 1030 and closes the connection: the caller is told
// so, whether the refusal ended the connect request or came before the request could be sent.
void throwIfRefused(qvNetObjectHandler* inHandler, const std::string& inServerName)
{
	inHandler->stopAndWait(qvThread::stopReason_none);
	if (inHandler->getErrorMessage().itsErrorCode == 1030)
		throw qvException(1030, "Unable to connect to the server \"$s\". Too many open connections.", 's',
		                  inServerName);
}
}

qvNetObjectHandler* qvNetObjectHandler::connectToServer(const std::string& inHostName, const qvIPv6& inAddress,
                                                        un16 inPort, const std::string& inServerName,
                                                        qvEvent* inAbortEvent, un16 inRequiredVersion,
                                                        qvProgress* inProgress, qvConnectionInfo& outConnectionInfo,
                                                        bool inCompress)
{
	auto* const theEndpoint = new qvSecureTCPEndpoint(inAbortEvent, kConnectTimeout, inCompress);
	qvIPv6 theAddress = inAddress;
	if (!theAddress.isLegal())
		theAddress.set(inHostName);
	const un16 theStatus = theAddress.isLegal() ? theEndpoint->connect(theAddress, inPort)
	                                            : theEndpoint->connectByName(inHostName.c_str(), inPort);
	if (theStatus != 0 || !theEndpoint->isOpen())
	{
		// A server whose key is not the one trusted for it is told as such.
		const qvErrorMessage theKeyError = theEndpoint->getKeyError();
		theEndpoint->close();
		delete theEndpoint;
		if (!theKeyError.empty())
			throw qvException(theKeyError);
		if (theStatus == qvNetStatus::kUnresolvable)
			throw qvException(518, kCannotLocate, 's', inServerName);
		throw qvException(515, kCannotConnect, 's', inServerName);
	}
	advance(inProgress);

	// The request outlives the handler's use of it: on every way out the handler is stopped first.
	qvNetReqConnect theConnect;
	qvNetObjectHandler* const theHandler =
	    new qvNetObjectHandler(qvThread::getMainThread(), theEndpoint, theEndpoint->getCompress(), kDefaultMaxDataSize);
	try
	{
		theHandler->start();
		advance(inProgress);
		try
		{
			exchangeConnect(theHandler, theConnect, &outConnectionInfo, inAbortEvent);
		}
		catch (const qvException&)
		{
			// The handler may be ending with the server's refusal, before or while the request was
			// added: it is waited for, so that the refusal it read is what the caller hears (a
			// handler that is still serving is stopped, as every failure here stops it anyway).
			throwIfRefused(theHandler, inServerName);
			throw;
		}
		if (isRaised(inAbortEvent))
			throw qvException(257, "");
		advance(inProgress);
		if (theConnect.getCurrentState() != qvNetObject::state_done || theConnect.getErrorCode() != 0)
		{
			throwIfRefused(theHandler, inServerName);
			throw qvException(515, kCannotConnect, 's', inServerName);
		}
		if (inRequiredVersion != 0)
		{
			if (outConnectionInfo.itsProtocolVersion > inRequiredVersion)
				throw qvException(775, "The server is a newer version. Please download a new program from Corvane.");
			if (outConnectionInfo.itsProtocolVersion < inRequiredVersion)
				throw qvException(775,
				                  "The client is a newer version than the server \"$s\". Please download a new program "
				                  "from Corvane.",
				                  's', inServerName);
		}
		advance(inProgress);
		return theHandler;
	}
	catch (abi::__forced_unwind&)
	{
		stopHandler(theHandler);
		delete theHandler;
		throw;
	}
	catch (...)
	{
		stopHandler(theHandler);
		delete theHandler;
		throw;
	}
}

qvNetObjectHandler* qvNetObjectHandler::connectToAnyServer(const std::string& inHostName, const qvIPv6& inAddress,
                                                           un16 inPort, const std::string& inServerName,
                                                           qvEvent* inAbortEvent, un16 inRequiredVersion,
                                                           qvProgress* inProgress,
                                                           qvConnectionInfo& outConnectionInfo, bool inCompress)
{
	qvIPv6 theAddress = inAddress;
	if (!theAddress.isLegal())
		theAddress.set(inHostName);
	if (theAddress.isLegal())
		return connectToServer(std::string(), theAddress, inPort, inServerName, inAbortEvent, inRequiredVersion,
		                       inProgress, outConnectionInfo, inCompress);

	const qvTimer theStart(qvTimer::init_start);
	std::vector<qvIPv6> theAddresses;
	qvIPEndpoint::getHostAddresses(inHostName.c_str(), theAddresses);
	if (theAddresses.empty())
		throw qvException(518, kCannotLocate, 's', inServerName);
	if (theAddresses.size() == 1)
		return connectToServer(std::string(), theAddresses[0], inPort, inServerName, inAbortEvent, inRequiredVersion,
		                       inProgress, outConnectionInfo, inCompress);
	if (theAddresses.size() == 2 && theAddresses[0].isLegal() && theAddresses[1].isLegal() &&
	    theAddresses[0].isIPv4() != theAddresses[1].isIPv4())
		return connectToServer(inHostName, inAddress, inPort, inServerName, inAbortEvent, inRequiredVersion,
		                       inProgress, outConnectionInfo, inCompress);

	// In parallel: one connector per address, ordered by the address bytes.
	typedef std::array<un8, 16> addressKey;
	std::map<addressKey, std::pair<qvIPv6, std::unique_ptr<qvMultiConnector>>> theConnectors;
	for (const qvIPv6& theEntry : theAddresses)
	{
		addressKey theKey;
		std::memcpy(theKey.data(), theEntry.getAddress(), 16);
		theConnectors.emplace(theKey, std::make_pair(theEntry, nullptr));
	}
	qvTimer theRetry;
	qvMultiConnector* theWinner = nullptr;
	// The first refusal of a server's key, told when no address answers.
	qvErrorMessage theKeyError;
	size_t theKeyRefusals = 0;
	try
	{
		while (!theWinner && theKeyRefusals < theConnectors.size())
		{
			const un32 theElapsed = theStart.msecElapsed();
			if (isRaised(inAbortEvent) || theElapsed > kConnectTimeout)
				break;
			if (theRetry.isCleared() || theRetry.msecElapsed() >= kRetryInterval)
			{
				for (auto& theEntry : theConnectors)
				{
					if (theEntry.second.second)
						continue;
					theEntry.second.second = std::make_unique<qvMultiConnector>(
					    theEntry.second.first, inPort, inServerName, inRequiredVersion, inCompress);
					if (qvInfoLog::wants(6))
						qvInfoLog::slog(6, "qvNetObjectHandler::connectToAnyServer connecting to %s",
						                theEntry.second.first.dottedFormat(true).c_str());
					theEntry.second.second->start();
				}
				theRetry.markTime();
			}
			const un32 theLeft = theElapsed >= kConnectTimeout ? 0 : kConnectTimeout - theElapsed;
			const un32 theRetryElapsed = theRetry.msecElapsed();
			const un32 theUntilRetry = theRetryElapsed >= kRetryInterval ? 0 : kRetryInterval - theRetryElapsed;
			qvMultiEvent theEvents(inAbortEvent);
			for (auto& theEntry : theConnectors)
				if (theEntry.second.second && !theEntry.second.second->itsChecked &&
				    !theEntry.second.second->itsKeyRefused)
					theEvents.addEvent(theEntry.second.second->getDoneEvent());
			qvThread::sleep(std::min(theLeft, theUntilRetry), &theEvents);

			for (auto& theEntry : theConnectors)
			{
				qvMultiConnector* const theConnector = theEntry.second.second.get();
				if (!theConnector || theConnector->itsKeyRefused || theConnector->getState() != qvThread::stopped)
					continue;
				qvNetObjectHandler* const theHandler = theConnector->getHandler();
				if (!theHandler && qvServerKeyStore::isMismatchMessage(theConnector->getErrorMessage()))
				{
					// Refused again at every retry: kept as it is.
					theConnector->itsKeyRefused = true;
					++theKeyRefusals;
					if (theKeyError.empty())
						theKeyError = theConnector->getErrorMessage();
					continue;
				}
				if (!theHandler || !theHandler->isConnectionActive())
				{
					// Tried again at a later retry.
					theEntry.second.second.reset();
					continue;
				}
				if (!theConnector->getConnectionInfo().itsAuxFlag)
				{
					theWinner = theConnector;
					break;
				}
				if (!theConnector->itsChecked)
				{
					theConnector->itsChecked = true;
					continue;
				}
				if (qvInfoLog::wants(6))
					qvInfoLog::slog(6, "qvNetObjectHandler::connectToAnyServer re-checking %s",
					                theEntry.second.first.dottedFormat(true).c_str());
				try
				{
					qvNetReqConnect theCheck;
					exchangeConnect(theHandler, theCheck, &theConnector->getConnectionInfo(), inAbortEvent);
				}
				catch (const std::exception& theException)
				{
					// The answer of this exchange decides; a failure only leaves the address unchosen.
					qvInfoLog::slog(6, "qvNetObjectHandler::connectToAnyServer re-check failed: %s", theException.what());
				}
				if (!theConnector->getConnectionInfo().itsAuxFlag)
				{
					theWinner = theConnector;
					break;
				}
			}
		}
	}
	catch (abi::__forced_unwind&)
	{
		theConnectors.clear();
		throw;
	}
	catch (const std::exception& theException)
	{
		qvInfoLog::slog(6, "qvNetObjectHandler::connectToAnyServer: %s", theException.what());
		theWinner = nullptr;
	}

	if (!theWinner)
	{
		theConnectors.clear();
		if (isRaised(inAbortEvent))
			throw qvException(257, "");
		if (!theKeyError.empty())
			throw qvException(theKeyError);
		throw qvException(515, kCannotConnect, 's', inServerName);
	}
	if (qvInfoLog::wants(6))
		qvInfoLog::slog(6, "qvNetObjectHandler::connectToAnyServer found a healthy connection at %s",
		                theWinner->getAddress().dottedFormat(true).c_str());
	outConnectionInfo = theWinner->getConnectionInfo();
	qvNetObjectHandler* const theHandler = theWinner->takeHandler();
	// Stops and deletes the other connectors with their handlers.
	theConnectors.clear();
	return theHandler;
}

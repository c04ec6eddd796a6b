/*
 * Turns a server text into a checked host and port, and names into addresses or back. Text checks
 * run on the calling thread; resolver work goes to a qvLookupThread that runLookup starts and
 * waits for. After runLookup returns true the caller still owns the thread, copies the result and
 * must call qvLookup::finish(); after false or a throw the thread is already handed over.
 */
#include "net/qvNameLookuper.h"

#include "messages/qvException.h"
#include "net/qvLookupThread.h"
#include "net/qvNetEndpoint.h"
#include "threads/qvEvent.h"
#include "threads/qvThread.h"
#include "util/qvStringParser.h"
#include "util/qvStringUtils.h"

namespace
{
constexpr un16 kBadParameter = 2049;
constexpr const char* kNotLegalHost = "\"$s\" is not a legal host name";

bool isLegalAddressText(const std::string& inText)
{
	qvIPv6 theAddress;
	return !inText.empty() && theAddress.set(inText.c_str()) && theAddress.isLegal();
}

bool isHostName(const std::string& inText)
{
	return qvStringParser::isNonStrictDomainName(inText.c_str(), inText.size());
}

// Starts the lookup and waits for it or for the abort event. True: the lookup has finished
// without error (the caller takes its result and finishes it). False: aborted; the lookup is left
// to finish on its own and its result is never used. A failed lookup throws its error.
bool runLookup(qvLookupThread* inLookup, qvEvent* inAbortEvent)
{
	try
	{
		inLookup->start();
	}
	catch (...)
	{
		qvLookup::finish(inLookup);
		throw;
	}
	qvMultiEvent theEvents(inLookup->getDoneEvent(), inAbortEvent, nullptr, nullptr);
	qvThread::sleep(kNoTimeout, &theEvents, 0, false);
	// The done event, not the reason for waking, decides what happens to the thread: one still
	// running may be inside the resolver and cannot be deleted without waiting for it, so it is
	// abandoned.
	if (!inLookup->getDoneEvent()->isRaised())
	{
		qvLookup::abandon(inLookup);
		return false;
	}
	// When both events are raised the abort wins, but the thread has ended and can be joined at
	// once.
	if (inAbortEvent != nullptr && inAbortEvent->isRaised())
	{
		qvLookup::finish(inLookup);
		return false;
	}
	// Copied out first because finish() deletes the object that holds it.
	const qvErrorMessage theError = inLookup->getErrorMessage();
	if (theError.itsErrorCode != 0)
	{
		qvLookup::finish(inLookup);
		throw qvException(theError);
	}
	return true;
}
}

bool qvNameLookuper::splitHostAndPort(const std::string& inText, std::string& outHost, un16& ioPort)
{
	if (inText.empty())
	{
		outHost.clear();
		return false;
	}
	std::vector<std::string> thePieces;
	if (inText[0] == '[')
	{
		// "[::1]:80" splits into "[::1" and ":80": the port is read after the colon, and the host
		// loses its leading bracket. What stands between the brackets is not checked here.
		qvStringUtils::strToStrVector(inText, thePieces, ']', false, 0xFFFFFFFF);
		if (thePieces.size() != 2)
			return false;
		if (!thePieces[1].empty())
		{
			un16 thePort = 0;
			if (thePieces[1][0] != ':' || !qvStringUtils::strToUn16(thePieces[1].c_str() + 1, thePort))
				return false;
			ioPort = thePort;
		}
		outHost = thePieces[0].substr(1);
		return true;
	}
	// Tested before the split at colons, since a bare IPv6 address such as "fe80::1" contains
	// colons that are not port separators.
	if (isLegalAddressText(inText))
	{
		outHost = inText;
		return true;
	}
	qvStringUtils::strToStrVector(inText, thePieces, ':', false, 0xFFFFFFFF);
	if (thePieces.size() > 2 || thePieces.empty())
		return false;
	if (thePieces.size() == 2)
	{
		// Parsed into a local so that a bad port, as in "host:abc", leaves the caller's port and
		// host unchanged.
		un16 thePort = 0;
		if (!qvStringUtils::strToUn16(thePieces[1].c_str(), thePort))
			return false;
		ioPort = thePort;
	}
	outHost = thePieces[0];
	return true;
}

void qvNameLookuper::parseConnectionParams(const std::string& inServer, const std::string& inLocalAddress,
                                           const std::string& inSecondHost, un16 inDefaultPort, std::string& outHost,
                                           qvIPv6& outLocalAddress, un16& outPort)
{
	std::string theHost = inServer;
	// The local address and port are set before any check and so change even when this throws;
	// outHost is written only at the end.
	outLocalAddress = qvIPv6();
	outPort = inDefaultPort;
	if (inServer.empty())
		throw qvException(kBadParameter, "Server name is missing");
	if (!splitHostAndPort(inServer, theHost, outPort))
		throw qvException(kBadParameter, kNotLegalHost, 's', inServer);
	if (!isHostName(theHost) && !isLegalAddressText(theHost))
		throw qvException(kBadParameter, kNotLegalHost, 's', theHost);
	if (!inSecondHost.empty() && !isHostName(inSecondHost) && !isLegalAddressText(inSecondHost))
		throw qvException(kBadParameter, kNotLegalHost, 's', inSecondHost);
	if (!inLocalAddress.empty())
	{
		if (!outLocalAddress.set(inLocalAddress.c_str()) || !outLocalAddress.isLegal())
		{
			outLocalAddress = qvIPv6();
			throw qvException(kBadParameter, "\"$a\" is not a legal IP address", 'a', inLocalAddress);
		}
	}
	if (!isLegalAddressText(theHost))
		theHost = qvStringUtils::qualifyName(theHost, kEmptyString);
	outHost = theHost;
}

void qvNameLookuper::resolveHostAddresses(const std::string& inName, std::vector<qvIPv6>& outAddresses,
                                          qvEvent* inAbortEvent, bool inRequireQualified)
{
	if (inName.empty())
		throw qvException(qvNetStatus::kUnresolvable, "\"$s\" is not a legal hostname.", 's', inName);
	qvIPv6 theAddress;
	if (theAddress.set(inName.c_str()) && theAddress.isLegal())
	{
		outAddresses.push_back(theAddress);
		return;
	}
	// Must follow the address test: "::1" has no dot and would be refused here.
	if (inRequireQualified && inName.find('.') == std::string::npos)
		throw qvException(qvNetStatus::kUnresolvable, "You must enter a fully qualified host name for the server.");
	getHostAddresses(inName.c_str(), outAddresses, inAbortEvent);
	// An aborted getHostAddresses returns normally with the vector untouched, so the event is
	// checked before the emptiness test; otherwise an abort could be reported as an unknown host.
	if (inAbortEvent != nullptr && inAbortEvent->isRaised())
		throw qvException(qvNetStatus::kUnblocked, "");
	if (outAddresses.empty())
		throw qvException(qvNetStatus::kUnresolvable, "Unable to locate the server \"$s\".", 's', inName);
}

void qvNameLookuper::getHostAddresses(const char* inHost, std::vector<qvIPv6>& outAddresses, qvEvent* inAbortEvent)
{
	qvThread* const theCaller = qvThread::getCurrentThread();
	if (theCaller != nullptr && theCaller->needsToStop())
		throw qvException(qvNetStatus::kUnblocked, "");
	// Building a std::string from a null pointer is undefined, so null becomes an empty host.
	qvLookupThread* const theLookup = new qvLookupThread(std::string(inHost != nullptr ? inHost : ""));
	if (!runLookup(theLookup, inAbortEvent))
		return;
	// The thread wrote only into its own vector; the caller's is filled once it has finished.
	outAddresses = theLookup->getAddresses();
	qvLookup::finish(theLookup);
}

void qvNameLookuper::getHostName(const qvIPv6& inAddress, std::vector<std::string>& outNames, qvEvent* inAbortEvent)
{
	if (!inAddress.isLegal())
		return;
	qvLookupThread* const theLookup = new qvLookupThread(inAddress);
	if (!runLookup(theLookup, inAbortEvent))
		return;
	// The caller's names stay as they were when the lookup produced no name for the address.
	if (!theLookup->getHostNames().empty())
		outNames = theLookup->getHostNames();
	qvLookup::finish(theLookup);
}

bool qvNameLookuper::getFirstLegalAddress(const std::vector<qvIPv6>& inList, qvIPv6& outAddress, bool inAllowLoopback)
{
	// The first match in list order wins, so the order the list came in acts as the preference;
	// outAddress is untouched on false.
	for (const qvIPv6& theAddress : inList)
		if (theAddress.isLegal() && (inAllowLoopback || !theAddress.isLocal()))
		{
			outAddress = theAddress;
			return true;
		}
	return false;
}

bool qvNameLookuper::getFirstLegalIPv4Address(const std::vector<qvIPv6>& inList, qvIPv6& outAddress,
                                              bool inAllowLoopback)
{
	for (const qvIPv6& theAddress : inList)
		if (theAddress.isLegal() && theAddress.isIPv4() && (inAllowLoopback || !theAddress.isLocal()))
		{
			outAddress = theAddress;
			return true;
		}
	return false;
}

bool qvNameLookuper::getFirstLegalMatch(const std::vector<qvIPv6>& inList1, const std::vector<qvIPv6>& inList2,
                                        qvIPv6& outAddress, bool inIPv4Only, bool inAllowLoopback)
{
	// The order of the first list decides: {A, B} against {B, A} gives A. Filtering that list
	// alone is enough, as the match in the second is equal to it.
	for (const qvIPv6& theAddress : inList1)
	{
		if (!theAddress.isLegal() || (!inAllowLoopback && theAddress.isLocal()) || (inIPv4Only && !theAddress.isIPv4()))
			continue;
		for (const qvIPv6& theOther : inList2)
			if (theAddress == theOther)
			{
				outAddress = theAddress;
				return true;
			}
	}
	return false;
}

/*
 * Implements stream, datagram, raw and local endpoints on POSIX sockets. An endpoint either
 * listens on itsListenSockets, filled by startListen or startListenLocal, or talks through
 * itsSocket, set by the connect functions or by adoptSocket. accept turns a waiting connection
 * into a new endpoint that owns its socket. Waiting for readiness goes through waitOnSockets,
 * which leaves the conditions found in itsSocketEvents and ends early when the unblock event is
 * raised. Results are qvNetStatus codes, with the system's error number kept in itsLastError where
 * one was stored. close releases both kinds of socket.
 */
#include "net/qvIPEndpoint.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "net/qvLookupThread.h"
#include "threads/qvEvent.h"
#include "threads/qvThread.h"

// Init adds one and Cleanup takes one away; neither does anything else.
int qvIPEndpoint::itsInitCounter = 0;

namespace
{
// The longest queue of connections not yet accepted that the system allows: under a flood of
// connections a shorter one leaves a peer's connection waiting in retransmissions.
constexpr int kListenBacklog = SOMAXCONN;
// On Linux sun_path has 108 bytes, so 107 characters leave room for the terminating zero.
constexpr size_t kLocalPathLimit = 107;
// Owner and group may connect to a listening local socket, nobody else.
constexpr mode_t kLocalSocketMode = 0660;

// The form given to getaddrinfo, which under AI_NUMERICHOST accepts nothing but numeric addresses;
// getHostName also compares against it.
std::string numericText(const qvIPv6& inAddress)
{
	return inAddress.dottedFormat(true);
}

bool fillLocalAddress(const char* inPath, sockaddr_un& outAddress)
{
	std::memset(&outAddress, 0, sizeof(outAddress));
	outAddress.sun_family = AF_UNIX;
	std::strncpy(outAddress.sun_path, inPath, kLocalPathLimit);
	outAddress.sun_path[kLocalPathLimit] = '\0';
	return true;
}

const char* familyName(int inFamily)
{
	return inFamily == AF_INET ? "PF_INET" : "PF_INET6";
}
}

qvIPEndpoint::qvIPEndpoint(qvEvent* inUnblockEvent, un32 inTimeout) : qvNetEndpoint(inUnblockEvent, inTimeout)
{
}

qvIPEndpoint::~qvIPEndpoint()
{
	// In a destructor an override in a derived class can no longer run, and the qualified name
	// says so. After an earlier close this call finds nothing left to release.
	qvIPEndpoint::close();
}

qvTCPEndpoint::qvTCPEndpoint(qvEvent* inUnblockEvent, un32 inTimeout) : qvIPEndpoint(inUnblockEvent, inTimeout)
{
	// initHint, connect, netRead and netWrite choose their behaviour by this field, so it must be
	// set before the endpoint is opened.
	itsProtocol = protocol_stream;
}

// accept creates its result through this virtual function, so a stream listener produces stream
// endpoints. The caller owns the new object.
qvNetEndpoint* qvTCPEndpoint::createEndpoint(qvEvent* inUnblockEvent, un32 inTimeout)
{
	return new qvTCPEndpoint(inUnblockEvent, inTimeout);
}

qvUDPEndpoint::qvUDPEndpoint(qvEvent* inUnblockEvent, un32 inTimeout) : qvIPEndpoint(inUnblockEvent, inTimeout)
{
	itsProtocol = protocol_datagram;
}

qvNetEndpoint* qvUDPEndpoint::createEndpoint(qvEvent* inUnblockEvent, un32 inTimeout)
{
	return new qvUDPEndpoint(inUnblockEvent, inTimeout);
}

qvNetEndpoint* qvIPEndpoint::createEndpoint(qvEvent* inUnblockEvent, un32 inTimeout)
{
	return new qvIPEndpoint(inUnblockEvent, inTimeout);
}

// ---- static helpers

bool qvIPEndpoint::Init()
{
	++itsInitCounter;
	return true;
}

bool qvIPEndpoint::Cleanup()
{
	--itsInitCounter;
	return true;
}

// Clearing errno keeps an old error from being reported for a later failure that sets none.
int qvIPEndpoint::getLastErrorAndClear()
{
	const int theError = errno;
	errno = 0;
	return theError;
}

std::string qvIPEndpoint::getErrorString(int inError)
{
	char theBuffer[256] = {0};
	// The GNU form returns the text, which may or may not be in the buffer.
	const char* const theText = strerror_r(inError, theBuffer, sizeof(theBuffer));
	return theText != nullptr ? theText : "";
}

// Belongs directly after the failing call: logging or closing a socket in between may overwrite
// errno.
void qvIPEndpoint::storeLastError()
{
	itsLastError = getLastErrorAndClear();
}

// Searches for "teredo" anywhere in the name, without regard to case.
bool qvIPEndpoint::isTeredoTuneling(const std::string& inInterfaceName)
{
	static const char kTeredo[] = "teredo";
	if (inInterfaceName.size() < sizeof(kTeredo) - 1)
		return false;
	// sizeof counts the terminating zero, so the pattern length is 7 - 1 = 6. A name of 8
	// characters is tried at the offsets 0, 1 and 2.
	for (size_t i = 0; i + sizeof(kTeredo) - 1 <= inInterfaceName.size(); ++i)
	{
		size_t j = 0;
		// The cast matters because std::tolower is undefined for negative values other than EOF,
		// which a plain char above 127 could be.
		while (j < sizeof(kTeredo) - 1 &&
		       std::tolower(static_cast<unsigned char>(inInterfaceName[i + j])) == kTeredo[j])
			++j;
		if (j == sizeof(kTeredo) - 1)
			return true;
	}
	return false;
}

void qvIPEndpoint::closeSocket(int inSocket)
{
	// -1 stands for "no socket" throughout this class. For a real one, shutdown announces the end
	// of the outgoing data before the descriptor is given up.
	if (inSocket == -1)
		return;
	::shutdown(inSocket, SHUT_WR);
	::close(inSocket);
}

bool qvIPEndpoint::setIOBlocking(int inSocket, bool inBlocking)
{
	const int theFlags = ::fcntl(inSocket, F_GETFL, 0);
	// Changes the one flag and keeps the others. A failed F_GETFL is carried on as -1, so the test
	// below skips F_SETFL and both failures share one error branch.
	const int theNewFlags = theFlags < 0 ? -1 : (inBlocking ? (theFlags & ~O_NONBLOCK) : (theFlags | O_NONBLOCK));
	if (theNewFlags < 0 || ::fcntl(inSocket, F_SETFL, theNewFlags) < 0)
	{
		// The error number goes to the log and is cleared from errno; itsLastError is not changed.
		const int theError = getLastErrorAndClear();
		qvInfoLog::slog(6, "qvIPEndpoint::setIOBlocking: error setting socket option; error 0x%04X <%s>", theError,
		                getErrorString(theError).c_str());
		return false;
	}
	return true;
}

// For a null address or another family both outputs are reset and the result is false, after a
// debug check. Callers that may meet other families test for them first.
bool qvIPEndpoint::getAddressAndPort(const sockaddr* inAddress, qvIPv6& outAddress, un16& outPort)
{
	if (inAddress != nullptr && inAddress->sa_family == AF_INET)
	{
		const sockaddr_in* const theAddress = reinterpret_cast<const sockaddr_in*>(inAddress);
		const un8* const theBytes = reinterpret_cast<const un8*>(&theAddress->sin_addr.s_addr);
		outAddress = qvIPv6(theBytes[0], theBytes[1], theBytes[2], theBytes[3]);
		outPort = ntohs(theAddress->sin_port);
		return true;
	}
	if (inAddress != nullptr && inAddress->sa_family == AF_INET6)
	{
		const sockaddr_in6* const theAddress = reinterpret_cast<const sockaddr_in6*>(inAddress);
		outAddress = qvIPv6(theAddress->sin6_addr.s6_addr);
		outPort = ntohs(theAddress->sin6_port);
		return true;
	}
	outAddress = qvIPv6();
	outPort = 0;
	qvAssert(false);
	return false;
}

void qvIPEndpoint::addressAndPortToStorage(const qvIPv6& inAddress, un16 inPort, sockaddr_storage& outStorage)
{
	std::memset(&outStorage, 0, sizeof(outStorage));
	// An address that is not legal leaves the storage all zero, and thus with the family
	// AF_UNSPEC.
	if (!inAddress.isLegal())
		return;
	if (inAddress.isIPv4())
	{
		sockaddr_in* const theAddress = reinterpret_cast<sockaddr_in*>(&outStorage);
		theAddress->sin_family = AF_INET;
		theAddress->sin_port = htons(inPort);
		// An IPv4 address sits in the last 4 of the 16 address bytes, hence the offset 12.
		std::memcpy(&theAddress->sin_addr.s_addr, inAddress.getAddress() + 12, 4);
		return;
	}
	sockaddr_in6* const theAddress = reinterpret_cast<sockaddr_in6*>(&outStorage);
	theAddress->sin6_family = AF_INET6;
	theAddress->sin6_port = htons(inPort);
	std::memcpy(theAddress->sin6_addr.s6_addr, inAddress.getAddress(), 16);
}

// Returns a list that the caller must release with freeaddrinfo. Failure is reported by exception,
// never by a null result: kNotOpen for a null or empty name, kUnresolvable when the lookup fails.
addrinfo* qvIPEndpoint::getAddressInfo(const char* inHost)
{
	if (inHost == nullptr || *inHost == '\0')
		throw qvException(qvNetStatus::kNotOpen, "qvIPEndpoint::getAddressInfo: No hostname provided");
	addrinfo theHints;
	std::memset(&theHints, 0, sizeof(theHints));
	theHints.ai_family = AF_UNSPEC;
	// Without a socket type getaddrinfo would usually list each address several times, once for
	// each type.
	theHints.ai_socktype = SOCK_STREAM;
	theHints.ai_protocol = IPPROTO_TCP;
	addrinfo* theResult = nullptr;
	const int theCode = ::getaddrinfo(inHost, nullptr, &theHints, &theResult);
	if (theCode != 0 || theResult == nullptr)
	{
		if (theResult != nullptr)
			::freeaddrinfo(theResult);
		const int theError = getLastErrorAndClear();
		// The text holds both numbers, because getaddrinfo reports through its own return code and
		// errno means something only for some of those codes.
		const std::string theText = "qvIPEndpoint::getAddressInfo: error " + std::to_string(theCode) +
		                            " getting address info for " + inHost + " (" + std::to_string(theError) +
		                            ", <" + getErrorString(theError) + ">)";
		// The exception copies the text into its message, so the local string may go out of scope.
		throw qvException(qvNetStatus::kUnresolvable, theText.c_str());
	}
	return theResult;
}

// Turns the exceptions of getAddressInfo into status codes. On failure outAddresses keeps its old
// content, since it is cleared only after a successful lookup.
un16 qvIPEndpoint::getHostAddresses(const char* inHost, std::vector<qvIPv6>& outAddresses)
{
	addrinfo* theList = nullptr;
	try
	{
		theList = getAddressInfo(inHost);
	}
	catch (const qvException& theException)
	{
		// A failed lookup is logged; a null or empty host name just returns its code.
		if (theException.code() == qvNetStatus::kUnresolvable)
			qvInfoLog::log(1, theException.what());
		return theException.code();
	}
	outAddresses.clear();
	for (const addrinfo* theEntry = theList; theEntry != nullptr; theEntry = theEntry->ai_next)
	{
		if (theEntry->ai_family != AF_INET && theEntry->ai_family != AF_INET6)
			continue;
		qvIPv6 theAddress;
		un16 thePort = 0;
		if (getAddressAndPort(theEntry->ai_addr, theAddress, thePort))
			outAddresses.push_back(theAddress);
	}
	::freeaddrinfo(theList);
	return qvNetStatus::kOK;
}

// Returns 0 or the error code of getnameinfo, not a qvNetStatus. outName is written only when a
// real name was found.
int qvIPEndpoint::getHostName(const qvIPv6& inAddress, std::string& outName)
{
	sockaddr_storage theStorage;
	addressAndPortToStorage(inAddress, 0, theStorage);
	const socklen_t theLength =
	    theStorage.ss_family == AF_INET ? sizeof(sockaddr_in) : static_cast<socklen_t>(sizeof(sockaddr_in6));
	char theHost[1025] = {0};
	char theService[32] = {0};
	const int theCode = ::getnameinfo(reinterpret_cast<const sockaddr*>(&theStorage), theLength, theHost,
	                                  sizeof(theHost), theService, sizeof(theService), NI_NUMERICSERV);
	if (theCode != 0)
		return theCode;
	// Without a name for the address getnameinfo succeeds and delivers the numeric text; that is
	// not passed on as a name, and outName keeps its value.
	if (numericText(inAddress) != theHost)
		outName = theHost;
	return 0;
}

// Lists the addresses of interfaces that are up, running and not loopback. When the system call
// fails the list is empty.
void qvIPEndpoint::getAllLocalIPAddresses(std::vector<qvIPv6>& outAddresses, bool inIPv4Only)
{
	outAddresses.clear();
	ifaddrs* theList = nullptr;
	if (::getifaddrs(&theList) != 0)
		return;
	for (const ifaddrs* theEntry = theList; theEntry != nullptr; theEntry = theEntry->ifa_next)
	{
		// getifaddrs may deliver entries that have no address.
		if (theEntry->ifa_addr == nullptr)
			continue;
		const unsigned theFlags = theEntry->ifa_flags;
		if ((theFlags & IFF_UP) == 0 || (theFlags & IFF_RUNNING) == 0 || (theFlags & IFF_LOOPBACK) != 0)
			continue;
		const int theFamily = theEntry->ifa_addr->sa_family;
		// Packet-level entries and the like are dropped here, before getAddressAndPort, whose
		// debug check would report them.
		if (theFamily != AF_INET && theFamily != AF_INET6)
			continue;
		qvIPv6 theAddress;
		un16 thePort = 0;
		getAddressAndPort(theEntry->ifa_addr, theAddress, thePort);
		qvInfoLog::slog(6, "qvIPEndpoint::getAllLocalIPAddresses: found address <%s:%i>",
		                numericText(theAddress).c_str(), thePort);
		if (inIPv4Only && !theAddress.isIPv4())
			continue;
		outAddresses.push_back(theAddress);
	}
	::freeifaddrs(theList);
}

un16 qvIPEndpoint::getHostDNSServers(std::vector<qvIPv6>&)
{
	return qvNetStatus::kNotImplemented;
}

// ---- waiting

un16 qvIPEndpoint::waitOnSockets(const std::vector<int>& inSocketVec, un16 inEvents, un32 inTimeout)
{
	qvAssert(!inSocketVec.empty());
	// Sized like the input, so itsSocketEvents[i] belongs to inSocketVec[i]; on an early return
	// the entries are all 0.
	itsSocketEvents.assign(inSocketVec.size(), 0);
	itsSelectResult = 0;

	qvThread* const theThread = qvThread::getCurrentThread();
	// Registers the unblock event with the current thread before the wait. A non-null result means
	// there is no need to wait at all.
	if (theThread != nullptr && theThread->beginBlocking(itsUnblockEvent) != nullptr)
		return qvNetStatus::kUnblocked;
	// A thread without a qvThread object has no control pipe; for it the event is looked at just
	// before and just after the wait.
	if (theThread == nullptr && isUnblocked())
		return qvNetStatus::kUnblocked;

	std::vector<qvThread::selectInfo> theList;
	theList.reserve(inSocketVec.size() + 1);
	// Failure and exception conditions are requested whatever the caller asked for, as the checks
	// below depend on them.
	for (const int theSocket : inSocketVec)
		theList.push_back(qvThread::selectInfo(theSocket, static_cast<un16>(inEvents | kWaitFailed | kException)));
	// Readable control pipe data ends the select, so a notification can interrupt the wait. The
	// entry is added last, which keeps the indexes of the sockets equal to those of inSocketVec.
	if (theThread != nullptr)
		theList.push_back(qvThread::selectInfo(theThread->getControlPipeReadFD(), kReadable));

	itsSelectResult = qvThread::select(theList, inTimeout);

	if (theThread != nullptr)
	{
		// Ends the registration made by beginBlocking, on each path that reached the select. An
		// unblock outranks whatever the sockets report.
		if (theThread->endBlocking(itsUnblockEvent) != nullptr)
			return qvNetStatus::kUnblocked;
	}
	else if (isUnblocked())
		return qvNetStatus::kUnblocked;

	if (itsSelectResult & kWaitFailed)
		return qvNetStatus::kSocketError;
	// Only the sockets' own conditions count: a byte in the control pipe without a notification
	// for the unblock event is no reason to read or write.
	un16 theSocketBits = 0;
	// Runs over inSocketVec and not theList, which leaves the control pipe entry out.
	for (size_t i = 0; i < inSocketVec.size(); ++i)
	{
		itsSocketEvents[i] = theList[i].itsFound;
		theSocketBits |= theList[i].itsFound;
	}
	if (theSocketBits & (kWaitFailed | kException))
		return qvNetStatus::kSocketError;
	// Covers both a wait that ran out and one that was ended by the control pipe alone, so
	// kTimeout may come before the full time has passed.
	if (theSocketBits == 0)
		return qvNetStatus::kTimeout;
	return qvNetStatus::kOK;
}

un16 qvIPEndpoint::waitOnSocket(int inSocket, un16 inEvents, un32 inTimeout)
{
	return waitOnSockets(std::vector<int>{inSocket}, inEvents, inTimeout);
}

// ---- connecting and listening

void qvIPEndpoint::initHint(addrinfo& outHints, const qvIPv6& inAddress) const
{
	std::memset(&outHints, 0, sizeof(outHints));
	switch (itsProtocol)
	{
	case protocol_datagram:
		outHints.ai_socktype = SOCK_DGRAM;
		outHints.ai_protocol = IPPROTO_UDP;
		break;
	case protocol_stream:
		outHints.ai_socktype = SOCK_STREAM;
		outHints.ai_protocol = IPPROTO_TCP;
		break;
	default:
		// Raw endpoints speak ICMP, whose protocol number differs between IPv4 and IPv6, so the
		// address must be known and legal here.
		qvAssert(inAddress.isLegal());
		outHints.ai_socktype = SOCK_RAW;
		outHints.ai_protocol = inAddress.isIPv4() ? static_cast<int>(IPPROTO_ICMP) : static_cast<int>(IPPROTO_ICMPV6);
		break;
	}
	// Numeric hosts only: getaddrinfo then never asks a name server, which could block for a long
	// time.
	outHints.ai_flags = AI_NUMERICHOST;
	// A family set on the endpoint wins over that of the address. With neither, AF_UNSPEC lets
	// getaddrinfo offer both families.
	if (itsFamily != 0)
		outHints.ai_family = static_cast<int>(itsFamily);
	else if (inAddress.isIPv4())
		outHints.ai_family = AF_INET;
	else if (inAddress.isLegal())
		outHints.ai_family = AF_INET6;
	else
		outHints.ai_family = AF_UNSPEC;
}

// Opens one listening socket for each usable address that getaddrinfo lists and succeeds when at
// least one of them works. The endpoint must not be open yet.
un16 qvIPEndpoint::startListen(un16 inPort, const qvIPv6& inAddress)
{
	qvAssert(!isOpen());
	itsLocalPort = inPort;

	addrinfo theHints;
	initHint(theHints, inAddress);
	// Together with a null host this asks for the wildcard address, so the endpoint listens on all
	// interfaces.
	theHints.ai_flags |= AI_PASSIVE;
	const std::string thePort = std::to_string(inPort);
	const std::string theHost = numericText(inAddress);
	// Without a legal address the host is left out; its text would not name an address to bind to.
	const bool theWithHost = theHints.ai_family != AF_UNSPEC && inAddress.isLegal();
	addrinfo* theList = nullptr;
	const int theCode = ::getaddrinfo(theWithHost ? theHost.c_str() : nullptr, thePort.c_str(), &theHints, &theList);
	if (theCode != 0)
	{
		storeLastError();
		qvInfoLog::slog(6, "qvIPEndpoint::startListen: error getting address info (0x%04X, <%s>)", theCode,
		                ::gai_strerror(theCode));
		return qvNetStatus::kNotOpen;
	}

	bool theSocketFailed = false;
	for (const addrinfo* theEntry = theList; theEntry != nullptr; theEntry = theEntry->ai_next)
	{
		if (theEntry->ai_family != AF_INET && theEntry->ai_family != AF_INET6)
			continue;
		if (itsFamily != 0 && static_cast<un32>(theEntry->ai_family) != itsFamily)
			continue;
		const int theSocket = ::socket(theEntry->ai_family, theEntry->ai_socktype | SOCK_CLOEXEC, theEntry->ai_protocol);
		if (theSocket < 0)
		{
			storeLastError();
			qvInfoLog::slog(6, "qvIPEndpoint::startListen: error creating socket (0x%04X, <%s>)", itsLastError,
			                getErrorString(itsLastError).c_str());
			// Remembered for the result below: a system that cannot create a socket is told apart
			// from an address that cannot be bound.
			theSocketFailed = true;
			continue;
		}
		if (itsProtocol == protocol_stream)
		{
			const int theOn = 1;
			// With the wildcard address both an IPv6 and an IPv4 socket are bound to the same
			// port. Unless the IPv6 one is restricted to its own family it may claim the IPv4 port
			// too, and the other bind would fail. A failure here is logged and the socket is still
			// tried.
			if (theEntry->ai_family == AF_INET6 &&
			    ::setsockopt(theSocket, IPPROTO_IPV6, IPV6_V6ONLY, &theOn, sizeof(theOn)) != 0)
			{
				storeLastError();
				qvInfoLog::slog(6, "qvIPEndpoint::startListen(%i) error setsockopt IPPROTO_IPV6 (0x%04X, <%s>)",
				                theSocket, itsLastError, getErrorString(itsLastError).c_str());
			}
			// Lets a restarted server bind its port while connections of the earlier run are still
			// in TIME_WAIT.
			if (::setsockopt(theSocket, SOL_SOCKET, SO_REUSEADDR, &theOn, sizeof(theOn)) != 0)
			{
				storeLastError();
				qvInfoLog::slog(6, "qvIPEndpoint::startListen(%i) error setsockopt SO_REUSEADDR (0x%04X, <%s>)",
				                theSocket, itsLastError, getErrorString(itsLastError).c_str());
				closeSocket(theSocket);
				continue;
			}
		}
		if (::bind(theSocket, theEntry->ai_addr, theEntry->ai_addrlen) != 0)
		{
			storeLastError();
			qvInfoLog::slog(6, "qvIPEndpoint::startListen(%i) error binding socket (0x%04X, <%s>)", theSocket,
			                itsLastError, getErrorString(itsLastError).c_str());
			closeSocket(theSocket);
			continue;
		}
		// Datagram sockets receive as soon as they are bound and have no listen step.
		if (itsProtocol == protocol_stream && ::listen(theSocket, kListenBacklog) != 0)
		{
			storeLastError();
			qvInfoLog::slog(6, "qvIPEndpoint::startListen(%i) error listening (0x%04X, <%s>)", theSocket,
			                itsLastError, getErrorString(itsLastError).c_str());
			closeSocket(theSocket);
			continue;
		}
		itsListenSockets.push_back(theSocket);
	}
	::freeaddrinfo(theList);

	if (!itsListenSockets.empty())
		return qvNetStatus::kOK;
	qvInfoLog::log(6, "qvIPEndpoint::startListen unable to bind endpoint");
	// Reached when no socket was left over: kNotOpen if at least one could not be created,
	// otherwise kSocketError.
	return theSocketFailed ? qvNetStatus::kNotOpen : qvNetStatus::kSocketError;
}

// Listens on a socket file. The order is fixed: clear away an old socket, bind, set the rights of
// the file, and only then listen, since a stream client cannot connect before that.
un16 qvIPEndpoint::startListenLocal(const char* inLocalName)
{
	qvAssert(!isOpen() && inLocalName && *inLocalName);
	if (inLocalName == nullptr || *inLocalName == '\0')
		return qvNetStatus::kNotOpen;
	// close removes the file named here, so the failure paths below clear the name again;
	// otherwise close would remove a file that this endpoint does not serve.
	itsLocalName = inLocalName;
	const int theSocket =
	    ::socket(AF_UNIX, (itsProtocol == protocol_datagram ? SOCK_DGRAM : SOCK_STREAM) | SOCK_CLOEXEC, 0);
	if (theSocket < 0)
	{
		storeLastError();
		itsLocalName.clear();
		return qvNetStatus::kNotOpen;
	}
	sockaddr_un theAddress;
	fillLocalAddress(inLocalName, theAddress);
	// Only a socket left behind by an earlier run is removed; any other file at the path stays.
	struct stat theOld;
	// lstat looks at the path itself, so a symbolic link counts as "no socket" and is left in
	// place, even when it points to one.
	if (::lstat(theAddress.sun_path, &theOld) == 0)
	{
		if (!S_ISSOCK(theOld.st_mode))
		{
			qvInfoLog::slog(1, "qvIPEndpoint::startListenLocal: \"%s\" exists and is no socket.", theAddress.sun_path);
			// lstat succeeded, so errno says nothing about this case; it is set by hand for
			// storeLastError to pick up.
			errno = EEXIST;
			storeLastError();
			::close(theSocket);
			itsLocalName.clear();
			return qvNetStatus::kNotOpen;
		}
		::unlink(theAddress.sun_path);
	}
	// The socket file never has more than owner and group rights, whatever the process umask (which
	// is left alone: other threads create files meanwhile); it is set exactly before anybody can
	// connect.
	(void)::fchmod(theSocket, kLocalSocketMode);
	if (::bind(theSocket, reinterpret_cast<const sockaddr*>(&theAddress), sizeof(theAddress)) != 0)
	{
		storeLastError();
		::close(theSocket);
		itsLocalName.clear();
		return qvNetStatus::kNotOpen;
	}
	// Gives the new file its exact rights by path. From here on a failure must also remove the
	// file, because bind has created it.
	if (::fchmodat(AT_FDCWD, theAddress.sun_path, kLocalSocketMode, AT_SYMLINK_NOFOLLOW) != 0)
	{
		storeLastError();
		::close(theSocket);
		::unlink(theAddress.sun_path);
		itsLocalName.clear();
		return qvNetStatus::kNotOpen;
	}
	if (itsProtocol != protocol_datagram && ::listen(theSocket, kListenBacklog) != 0)
	{
		storeLastError();
		::close(theSocket);
		::unlink(theAddress.sun_path);
		itsLocalName.clear();
		return qvNetStatus::kNotOpen;
	}
	itsListenSockets.push_back(theSocket);
	return qvNetStatus::kOK;
}

// Takes over an accepted socket; from now on close and the destructor of this endpoint release it.
void qvIPEndpoint::adoptSocket(int inSocket, const sockaddr_storage& inPeer)
{
	itsSocket = inSocket;
	itsRemoteAddress = inPeer;
	if (inPeer.ss_family == AF_INET || inPeer.ss_family == AF_INET6)
		getAddressAndPort(reinterpret_cast<const sockaddr*>(&inPeer), itsRemoteHost, itsRemotePort);
	else
	{
		// A local socket: the peer is this machine.
		itsRemoteHost = qvIPv6(127, 0, 0, 1);
		itsRemotePort = 0;
	}
}

// Recognises the lack of descriptors in the process (EMFILE) or the system (ENFILE) and of buffers
// or memory. Such an accept may succeed later, when something has been released.
bool qvIPEndpoint::isResourceShortage(int inError)
{
	return inError == EMFILE || inError == ENFILE || inError == ENOBUFS || inError == ENOMEM;
}

// Returns a new endpoint owned by the caller, or null for a timeout, an unblock or a failure.
// itsLastError is 0 unless a system call failed, and can be given to isResourceShortage.
qvNetEndpoint* qvIPEndpoint::accept()
{
	// The error of this accept only: a caller that gets nothing can tell a shortage from the rest.
	itsLastError = 0;
	if (itsListenSockets.empty())
	{
		qvInfoLog::log(6, "qvIPEndpoint::accept error no sockets to listen to...");
		return nullptr;
	}
	const un16 theStatus = waitOnSockets(itsListenSockets, kReadable, itsTimeout);
	if (theStatus != qvNetStatus::kOK)
	{
		qvInfoLog::slog(6, "qvIPEndpoint::accept we had an error while waiting 0x%04X", theStatus);
		return nullptr;
	}
	// Takes one connection from the first listener that yields one. Connections waiting on other
	// listeners stay queued, and those listeners are still readable at the next call.
	for (size_t i = 0; i < itsListenSockets.size(); ++i)
	{
		const int theListener = itsListenSockets[i];
		const un32 theBits = itsSocketEvents[i];
		if ((theBits & kReadable) == 0)
		{
			if (theBits != 0)
				qvInfoLog::slog(6, "qvIPEndpoint::accept(%i) event reported!!!! 0x%04X", theListener, theBits);
			continue;
		}
		sockaddr_storage thePeer;
		std::memset(&thePeer, 0, sizeof(thePeer));
		socklen_t theLength = sizeof(thePeer);
		// SOCK_CLOEXEC is set together with the creation, so a program started by another thread
		// at that moment cannot inherit the socket.
		const int theSocket = ::accept4(theListener, reinterpret_cast<sockaddr*>(&thePeer), &theLength, SOCK_CLOEXEC);
		if (theSocket < 0)
		{
			storeLastError();
			qvInfoLog::slog(6, "qvIPEndpoint::accept(%i) failed 0x%04X <%s>", theListener, itsLastError,
			                getErrorString(itsLastError).c_str());
			continue;
		}
		// An endpoint limited to one family drops a connection of another and goes on with the
		// next listener.
		if (itsFamily != 0 && static_cast<un32>(thePeer.ss_family) != itsFamily)
		{
			qvInfoLog::slog(6, "qvIPEndpoint::accept rejecting connection from protocol %s, incorrect protocol family %s.",
			                "TCP", familyName(thePeer.ss_family));
			closeSocket(theSocket);
			continue;
		}
		// The new endpoint has the same kind, unblock event and timeout as the listener.
		qvIPEndpoint* const theEndpoint = dynamic_cast<qvIPEndpoint*>(createEndpoint(itsUnblockEvent, itsTimeout));
		if (theEndpoint == nullptr)
		{
			qvInfoLog::slog(6, "qvIPEndpoint::accept(%i) error creating new socket", theListener);
			closeSocket(theSocket);
			continue;
		}
		// The endpoint owns the socket from here, so no later step in this function may close it.
		theEndpoint->adoptSocket(theSocket, thePeer);
		return theEndpoint;
	}
	return nullptr;
}

// Tries the addresses listed for inAddress until one works. For a stream this makes the
// connection; for datagram and raw endpoints it creates a socket and remembers the peer, and
// nothing is sent.
un16 qvIPEndpoint::connect(const qvIPv6& inAddress, un16 inPort)
{
	qvAssert(!isOpen());
	// Recorded before the attempt, so host and port name the intended peer even after a failure.
	itsRemoteHost = inAddress;
	itsRemotePort = inPort;

	addrinfo theHints;
	initHint(theHints, inAddress);
	if (itsProtocol == protocol_raw)
		theHints.ai_flags |= AI_PASSIVE;
	const std::string theHost = numericText(inAddress);
	const std::string thePort = std::to_string(inPort);
	addrinfo* theList = nullptr;
	// Port 0 means no port, and getaddrinfo then gets no service name.
	const int theCode = ::getaddrinfo(theHost.c_str(), inPort != 0 ? thePort.c_str() : nullptr, &theHints, &theList);
	if (theCode != 0)
	{
		storeLastError();
		qvInfoLog::slog(6, "qvIPEndpoint::connect: error getting address info (0x%04X, <%s>)", theCode,
		                ::gai_strerror(theCode));
		return qvNetStatus::kNotOpen;
	}
	if (isOpen())
	{
		::freeaddrinfo(theList);
		return qvNetStatus::kOK;
	}

	int theConnected = -1;
	const addrinfo* theUsed = nullptr;
	for (const addrinfo* theEntry = theList; theEntry != nullptr && theConnected == -1; theEntry = theEntry->ai_next)
	{
		if (theEntry->ai_family != AF_INET && theEntry->ai_family != AF_INET6)
			continue;
		if (itsFamily != 0 && static_cast<un32>(theEntry->ai_family) != itsFamily)
			continue;
		const int theSocket = ::socket(theEntry->ai_family, theEntry->ai_socktype | SOCK_CLOEXEC, theEntry->ai_protocol);
		if (theSocket < 0)
		{
			storeLastError();
			qvInfoLog::slog(6, "qvIPEndpoint::connect: error creating socket (0x%04X, <%s>)", itsLastError,
			                getErrorString(itsLastError).c_str());
			continue;
		}
		if (itsProtocol == protocol_stream)
		{
			// A blocking connect could not keep to itsTimeout or notice the unblock event, so the
			// socket is non-blocking until the connection stands.
			if (!setIOBlocking(theSocket, false))
			{
				::close(theSocket);
				continue;
			}
			const int theResult = ::connect(theSocket, theEntry->ai_addr, theEntry->ai_addrlen);
			// EINPROGRESS is the normal answer of a non-blocking connect that is under way. One
			// that succeeds at once takes the same path, as its socket is writable immediately.
			if (theResult != 0 && errno != EAGAIN && errno != EINPROGRESS)
			{
				storeLastError();
				qvInfoLog::slog(6, "qvIPEndpoint::connect(%i) failed waiting for connect; error 0x%04X <%s>",
				                theSocket, itsLastError, getErrorString(itsLastError).c_str());
				::close(theSocket);
				continue;
			}
			const un16 theWait = waitOnSocket(theSocket, kWritable, itsTimeout);
			if (theWait != qvNetStatus::kOK)
			{
				::close(theSocket);
				// An unblock ends the whole attempt, while a timeout or an error moves on to the
				// next address.
				if (theWait == qvNetStatus::kUnblocked)
				{
					::freeaddrinfo(theList);
					return qvNetStatus::kUnblocked;
				}
				continue;
			}
			int theError = 0;
			socklen_t theLength = sizeof(theError);
			// A writable socket only says that the attempt is over; SO_ERROR tells whether it
			// succeeded. The socket also returns to blocking mode here, which netWrite counts on
			// when it sends.
			if (!setIOBlocking(theSocket, true) ||
			    ::getsockopt(theSocket, SOL_SOCKET, SO_ERROR, &theError, &theLength) != 0 || theError != 0)
			{
				itsLastError = theError;
				::close(theSocket);
				continue;
			}
		}
		else if (itsProtocol == protocol_raw)
		{
			// All zero apart from the family: the wildcard address and no port.
			std::memset(&itsBindAddress, 0, sizeof(itsBindAddress));
			itsBindAddress.ss_family = static_cast<sa_family_t>(theEntry->ai_family);
			const socklen_t theLength =
			    theEntry->ai_family == AF_INET ? sizeof(sockaddr_in) : static_cast<socklen_t>(sizeof(sockaddr_in6));
			if (::bind(theSocket, reinterpret_cast<const sockaddr*>(&itsBindAddress), theLength) != 0)
			{
				storeLastError();
				qvInfoLog::slog(6, "qvIPEndpoint::connect(%i) failed binding socket; error 0x%04X <%s>", theSocket,
				                itsLastError, getErrorString(itsLastError).c_str());
				::close(theSocket);
				continue;
			}
		}
		theConnected = theSocket;
		theUsed = theEntry;
	}

	if (theConnected != -1)
	{
		itsSocket = theConnected;
		// Must happen before the list is freed, as theUsed points into it. netWrite sends
		// datagrams to this address, and setTTL and getTTL take the family from it.
		std::memset(&itsRemoteAddress, 0, sizeof(itsRemoteAddress));
		const size_t theLength = theUsed->ai_family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
		std::memcpy(&itsRemoteAddress, theUsed->ai_addr, std::min<size_t>(theLength, theUsed->ai_addrlen));
	}
	::freeaddrinfo(theList);
	if (theConnected == -1)
	{
		qvInfoLog::slog(6, "qvIPEndpoint::connect: unable to connect to host %s port %u", theHost.c_str(),
		                static_cast<unsigned>(inPort));
		return qvNetStatus::kNotOpen;
	}
	return qvNetStatus::kOK;
}

// Resolves the name in a separate thread and connects to the addresses found, in their order.
// itsTimeout applies to the lookup and again to each stream connection attempt: a name with three
// silent addresses can take about four times that long.
un16 qvIPEndpoint::connectByName(const char* inHost, un16 inPort)
{
	qvAssert(!isOpen());
	if (inPort == 0)
		return qvNetStatus::kNotOpen;
	const std::string theHost = inHost != nullptr ? inHost : "";
	qvIPv6 theLiteral;
	// A numeric address needs no lookup and no thread.
	if (!theHost.empty() && theLiteral.set(theHost.c_str()) && theLiteral.isLegal())
		return connect(theLiteral, inPort);

	// getaddrinfo cannot be interrupted, so it runs in a thread that can be left behind. Each path
	// below gives the lookup up exactly once, by finish or by abandon, and must not use it
	// afterwards.
	qvConnectLookupThread* const theLookup = new qvConnectLookupThread(theHost);
	try
	{
		theLookup->start();
	}
	catch (const qvException& theException)
	{
		qvLookup::finish(theLookup);
		qvInfoLog::log(1, theException.what());
		return theException.code();
	}
	// Wakes for whichever comes first, the end of the lookup or the unblock event.
	qvMultiEvent theEvents(theLookup->getDoneEvent(), itsUnblockEvent, nullptr, nullptr);
	const bool theTimedOut = qvThread::sleep(itsTimeout, &theEvents, 0, false);
	// Asked separately because the lookup may finish just as the time runs out; its result is then
	// still used.
	const bool theDone = theLookup->getDoneEvent()->isRaised();
	if (theTimedOut && !theDone)
	{
		// The resolver may be inside getaddrinfo: let it finish on its own.
		qvLookup::abandon(theLookup);
		return qvNetStatus::kTimeout;
	}
	if (!theDone)
	{
		qvInfoLog::slog(2, "qvIPEndpoint::Resolver did not complete when resolving address for \"%s\"", theHost.c_str());
		qvLookup::abandon(theLookup);
		// Neither finished nor timed out: normally the unblock event ended the sleep.
		return isUnblocked() ? qvNetStatus::kUnblocked : qvNetStatus::kUnresolvable;
	}
	// Message and address list are taken out before finish gives the lookup up. takeResult hands
	// the list to this function, so each return below has to free it unless it is null.
	const qvErrorMessage theError = theLookup->getErrorMessage();
	addrinfo* const theList = theLookup->takeResult();
	qvLookup::finish(theLookup);
	if (theError.itsErrorCode != 0)
	{
		if (theList != nullptr)
			::freeaddrinfo(theList);
		qvInfoLog::slog(1, theError);
		return theError.itsErrorCode;
	}
	// The event may have been raised while the lookup was finishing, so it is checked again before
	// connecting.
	if (isUnblocked())
	{
		if (theList != nullptr)
			::freeaddrinfo(theList);
		return qvNetStatus::kUnblocked;
	}
	if (theList == nullptr)
	{
		qvInfoLog::slog(2, "qvIPEndpoint::Failed to resolve address for \"%s\"", theHost.c_str());
		return qvNetStatus::kUnresolvable;
	}

	un16 theStatus = qvNetStatus::kNotOpen;
	for (const addrinfo* theEntry = theList; theEntry != nullptr; theEntry = theEntry->ai_next)
	{
		qvIPv6 theAddress;
		un16 thePort = 0;
		if (theEntry->ai_family == AF_INET)
		{
			getAddressAndPort(theEntry->ai_addr, theAddress, thePort);
			theStatus = theAddress.isLegal() ? connect(theAddress, inPort) : qvNetStatus::kNotOpen;
		}
		else if (theEntry->ai_family == AF_INET6)
		{
			getAddressAndPort(theEntry->ai_addr, theAddress, thePort);
			theStatus = theAddress.isLegal() ? connect(theAddress, inPort) : qvNetStatus::kNotOpen;
		}
		else
			continue;
		// Stops at the first success or at an unblock. Otherwise the status of the last address
		// tried is returned, and kNotOpen if none could be tried.
		if (theStatus == qvNetStatus::kOK || theStatus == qvNetStatus::kUnblocked)
			break;
	}
	::freeaddrinfo(theList);
	return theStatus;
}

un16 qvIPEndpoint::connectLocal(const char* inPath)
{
	itsRemoteHost = qvIPv6(127, 0, 0, 1);
	itsRemotePort = 0;
	if (inPath == nullptr || *inPath == '\0')
		return qvNetStatus::kNotOpen;
	const int theSocket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if (theSocket < 0)
	{
		storeLastError();
		return qvNetStatus::kNotOpen;
	}
	sockaddr_un theAddress;
	fillLocalAddress(inPath, theAddress);
	// Without a time limit a plain blocking connect does; the non-blocking sequence below is
	// needed only to keep to itsTimeout.
	if (itsTimeout == kNoTimeout)
	{
		if (::connect(theSocket, reinterpret_cast<const sockaddr*>(&theAddress), sizeof(theAddress)) != 0)
		{
			storeLastError();
			::close(theSocket);
			return qvNetStatus::kSocketError;
		}
		itsSocket = theSocket;
		return qvNetStatus::kOK;
	}
	if (!setIOBlocking(theSocket, false))
	{
		::close(theSocket);
		return qvNetStatus::kSocketError;
	}
	if (::connect(theSocket, reinterpret_cast<const sockaddr*>(&theAddress), sizeof(theAddress)) != 0 &&
	    errno != EAGAIN && errno != EINPROGRESS)
	{
		storeLastError();
		::close(theSocket);
		return qvNetStatus::kSocketError;
	}
	int theError = 0;
	socklen_t theLength = sizeof(theError);
	// The same sequence as in connect: wait until writable, go back to blocking, then ask SO_ERROR
	// for the outcome. The order of the conditions matters, as SO_ERROR says nothing final before
	// the wait has succeeded. A timeout and an unblock both come back as kSocketError.
	if (waitOnSocket(theSocket, kWritable, itsTimeout) == qvNetStatus::kOK && setIOBlocking(theSocket, true) &&
	    ::getsockopt(theSocket, SOL_SOCKET, SO_ERROR, &theError, &theLength) == 0 && theError == 0)
	{
		itsSocket = theSocket;
		return qvNetStatus::kOK;
	}
	::close(theSocket);
	return qvNetStatus::kSocketError;
}

// ---- reading and writing

un16 qvIPEndpoint::netRead(void* outData, un32& ioCount)
{
	// ioCount brings in the room in outData and takes out the bytes read; clearing it first makes
	// each failure report 0. The room must be above 0, because a stream read of zero bytes returns
	// 0, which means the end of the connection here.
	const un32 theRoom = ioCount;
	ioCount = 0;
	if (!isOpen())
		return qvNetStatus::kNotOpen;
	ssize_t theCount = 0;
	// Bytes that are there already are taken without the wait and its bookkeeping (a frame's pieces
	// come one read after the other); the wait follows only when there are none.
	if (itsProtocol == protocol_stream && !isUnblocked())
	{
		// MSG_DONTWAIT makes just this call non-blocking; the mode of the socket itself stays as
		// it is.
		theCount = ::recv(itsSocket, outData, theRoom, MSG_DONTWAIT);
		if (theCount > 0)
		{
			ioCount = static_cast<un32>(theCount);
			return qvNetStatus::kOK;
		}
		// The end of the connection or an error is taken as the wait would have taken it.
		if (theCount == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
			return readFailed(theCount);
		// Nothing there, and no time to wait for it.
		if (itsTimeout == 0 && errno != EINTR)
			return qvNetStatus::kTimeout;
	}
	// Looks without waiting first, so data already there, an unblock and an error are noticed even
	// with a timeout of 0. The real wait follows only when nothing was found.
	un16 theStatus = waitOnSocket(itsSocket, kReadable, 0);
	if (theStatus == qvNetStatus::kUnblocked || theStatus == qvNetStatus::kSocketError)
		return theStatus;
	if (theStatus == qvNetStatus::kTimeout)
	{
		if (itsTimeout == 0)
			return qvNetStatus::kTimeout;
		theStatus = waitOnSocket(itsSocket, kReadable, itsTimeout);
		if (theStatus != qvNetStatus::kOK)
			return theStatus;
	}
	// Reads only when the last wait reported this socket readable; otherwise the recv below could
	// block past the timeout.
	if ((itsSocketEvents.empty() ? 0 : itsSocketEvents[0] & kReadable) == 0)
		return qvNetStatus::kTimeout;

	for (;;)
	{
		if (itsProtocol == protocol_stream)
			theCount = ::recv(itsSocket, outData, theRoom, 0);
		else
		{
			sockaddr_storage theSender;
			socklen_t theLength = sizeof(theSender);
			theCount = ::recvfrom(itsSocket, outData, theRoom, 0, reinterpret_cast<sockaddr*>(&theSender), &theLength);
			if (theCount > 0)
			{
				un16 thePort = 0;
				qvIPv6 theAddress;
				if (theSender.ss_family == AF_INET || theSender.ss_family == AF_INET6)
				{
					getAddressAndPort(reinterpret_cast<const sockaddr*>(&theSender), theAddress, thePort);
					// The host follows the sender of the last datagram, while itsRemoteAddress, to
					// which netWrite sends, stays as it was.
					itsRemoteHost = theAddress;
				}
			}
		}
		// A signal that reaches this thread during the call is no reason to give up the connection.
		if (theCount < 0 && errno == EINTR && !isUnblocked())
			continue;
		break;
	}
	if (theCount > 0)
	{
		ioCount = static_cast<un32>(theCount);
		return qvNetStatus::kOK;
	}
	return readFailed(theCount);
}

// Turns a read that brought no bytes into a status. It looks at errno, so it must be called before
// anything else can change it.
un16 qvIPEndpoint::readFailed(ssize_t inCount)
{
	// The peer closed the connection (0 bytes), or the read failed.
	const bool theMayBeUnblocked = inCount == 0 || errno == EAGAIN || errno == EINPROGRESS;
	// After an orderly close errno holds nothing about this read, so 0 is stored instead.
	if (inCount == 0)
		itsLastError = 0;
	else
		storeLastError();
	// An ended connection counts as an unblock when the event is raised, since the endpoint was
	// then meant to stop anyway.
	if (theMayBeUnblocked && isUnblocked())
		return qvNetStatus::kUnblocked;
	qvInfoLog::slog(6, "qvIPEndpoint::netRead(%i) failed reading; error 0x%04X <%s>", itsSocket, itsLastError,
	                getErrorString(itsLastError).c_str());
	return qvNetStatus::kBroken;
}

// Sends until all bytes are taken or the write fails. After kUnblocked or kBroken a part may
// already have gone out, and the caller is not told how much.
un16 qvIPEndpoint::netWrite(const void* inData, un32 inCount)
{
	if (!isOpen())
		return qvNetStatus::kNotOpen;
	if (inCount == 0)
		return qvNetStatus::kOK;
	const un8* theData = static_cast<const un8*>(inData);
	size_t theLeft = inCount;
	while (theLeft > 0)
	{
		// MSG_NOSIGNAL: a peer that has gone makes the write fail with EPIPE instead of raising
		// SIGPIPE, so the process goes on.
		const ssize_t theCount =
		    itsProtocol == protocol_stream
		        ? ::send(itsSocket, theData, theLeft, MSG_NOSIGNAL)
		        : ::sendto(itsSocket, theData, theLeft, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&itsRemoteAddress),
		                   itsRemoteAddress.ss_family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6));
		if (theCount >= 0)
		{
			// send may take fewer bytes than offered: of 1000 bytes with 600 taken, the next round
			// starts at offset 600 with 400 left.
			theData += theCount;
			theLeft -= static_cast<size_t>(theCount);
			// Checked only while something is left, so a write that has been completed returns kOK
			// even when the event is raised.
			if (theLeft > 0 && isUnblocked())
				return qvNetStatus::kUnblocked;
			continue;
		}
		// These errors do not harm the connection, so the same bytes are offered again unless the
		// event asks to stop.
		if (errno == EAGAIN || errno == EINPROGRESS || errno == EINTR)
		{
			errno = 0;
			if (isUnblocked())
				return qvNetStatus::kUnblocked;
			continue;
		}
		storeLastError();
		qvInfoLog::slog(6, "qvIPEndpoint::netWrite(%i) failed writing; error 0x%04X <%s>", itsSocket, itsLastError,
		                getErrorString(itsLastError).c_str());
		return qvNetStatus::kBroken;
	}
	return qvNetStatus::kOK;
}

un16 qvIPEndpoint::close()
{
	// Comes first, as pending output can only go out while the socket is open.
	flush();
	if (isOpen())
	{
		closeSocket(itsSocket);
		// Together with clearing the name and the list this makes a second close harmless, such as
		// the one from the destructor.
		itsSocket = -1;
	}
	// Only an endpoint that listens on a socket file has a name here; connectLocal sets none, so a
	// client never removes the server's file.
	if (!itsLocalName.empty())
	{
		::unlink(itsLocalName.c_str());
		itsLocalName.clear();
	}
	for (const int theSocket : itsListenSockets)
		closeSocket(theSocket);
	itsListenSockets.clear();
	return qvNetStatus::kOK;
}

// Refused for a stream, whose peer is fixed by its connection. For the others it redirects the
// following writes and keeps the port.
bool qvIPEndpoint::setRemoteHost(const qvIPv6& inAddress)
{
	if (itsProtocol == protocol_stream)
		return false;
	itsRemoteHost = inAddress;
	addressAndPortToStorage(inAddress, itsRemotePort, itsRemoteAddress);
	return true;
}

// Asks the system for the address the open socket really uses. When there is no open socket, or it
// has no IP address, as with a local socket, the stored itsLocalHost is returned.
qvIPv6 qvIPEndpoint::getLocalHost() const
{
	if (isOpen())
	{
		sockaddr_storage theStorage;
		std::memset(&theStorage, 0, sizeof(theStorage));
		socklen_t theLength = sizeof(theStorage);
		if (::getsockname(itsSocket, reinterpret_cast<sockaddr*>(&theStorage), &theLength) == 0 &&
		    (theStorage.ss_family == AF_INET || theStorage.ss_family == AF_INET6))
		{
			qvIPv6 theAddress;
			un16 thePort = 0;
			getAddressAndPort(reinterpret_cast<const sockaddr*>(&theStorage), theAddress, thePort);
			if (theAddress.isLegal())
				return theAddress;
		}
	}
	return itsLocalHost;
}

un16 qvIPEndpoint::setTTL(std::int16_t inTTL)
{
	if (!isOpen())
		return qvNetStatus::kNotOpen;
	// The option is passed as an int, so the 16-bit value is widened first.
	const int theValue = inTTL;
	// The option's level and name depend on the family, taken from the peer address; for IPv6 the
	// hop limit plays the part of the TTL.
	const bool theIPv4 = itsRemoteAddress.ss_family == AF_INET;
	if (::setsockopt(itsSocket, theIPv4 ? IPPROTO_IP : IPPROTO_IPV6, theIPv4 ? IP_TTL : IPV6_UNICAST_HOPS, &theValue,
	                 sizeof(theValue)) != 0)
	{
		storeLastError();
		qvInfoLog::slog(6, "qvIPEndpoint::setTTL: error setting socket option; error 0x%04X <%s>", itsLastError,
		                getErrorString(itsLastError).c_str());
		return qvNetStatus::kSocketError;
	}
	return qvNetStatus::kOK;
}

// outTTL is written only on success.
un16 qvIPEndpoint::getTTL(std::int16_t& outTTL)
{
	if (!isOpen())
		return qvNetStatus::kNotOpen;
	int theValue = 0;
	socklen_t theLength = sizeof(theValue);
	const bool theIPv4 = itsRemoteAddress.ss_family == AF_INET;
	if (::getsockopt(itsSocket, theIPv4 ? IPPROTO_IP : IPPROTO_IPV6, theIPv4 ? IP_TTL : IPV6_UNICAST_HOPS, &theValue,
	                 &theLength) != 0)
	{
		storeLastError();
		return qvNetStatus::kSocketError;
	}
	// The narrowing loses nothing, as a TTL or hop limit is at most 255.
	outTTL = static_cast<std::int16_t>(theValue);
	return qvNetStatus::kOK;
}

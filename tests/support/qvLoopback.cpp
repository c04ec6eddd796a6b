/*
 * Gives tests plain sockets on the loopback address, for IPv4 and IPv6, without going through the
 * library's own networking. The factory functions return a RawSocket that owns its descriptor, and
 * a failure at any step comes back as an invalid one instead of an exception. Listening and
 * reserved sockets are bound to port 0, so the system picks a free port, which port() then reads
 * for the peer to connect to. The waiting calls are bounded by poll, so a silent peer cannot hang
 * a test.
 */
#include "support/qvLoopback.h"

#include <arpa/inet.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace qvtest
{
namespace
{
// Takes the port in host order. The length returned is that of the family's own structure, which
// bind and connect expect, not that of the larger storage.
socklen_t fillLoopback(int inFamily, unsigned short inPort, sockaddr_storage& outAddress)
{
	std::memset(&outAddress, 0, sizeof(outAddress));
	if (inFamily == AF_INET6)
	{
		sockaddr_in6* const theAddress = reinterpret_cast<sockaddr_in6*>(&outAddress);
		theAddress->sin6_family = AF_INET6;
		theAddress->sin6_addr = in6addr_loopback;
		theAddress->sin6_port = htons(inPort);
		return sizeof(sockaddr_in6);
	}
	sockaddr_in* const theAddress = reinterpret_cast<sockaddr_in*>(&outAddress);
	theAddress->sin_family = AF_INET;
	theAddress->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	theAddress->sin_port = htons(inPort);
	return sizeof(sockaddr_in);
}

// Never negative, because poll takes a negative timeout as waiting without end.
int millisecondsLeft(std::chrono::steady_clock::time_point inEnd)
{
	const auto theLeft =
	    std::chrono::duration_cast<std::chrono::milliseconds>(inEnd - std::chrono::steady_clock::now()).count();
	return theLeft < 0 ? 0 : static_cast<int>(theLeft);
}
}

// Creating the socket is not enough: a system may know the family and still have no ::1 address,
// which only bind shows.
bool hasIPv6Loopback()
{
	const int theSocket = ::socket(AF_INET6, SOCK_STREAM, 0);
	if (theSocket < 0)
		return false;
	sockaddr_storage theAddress;
	const socklen_t theLength = fillLoopback(AF_INET6, 0, theAddress);
	const bool theBound = ::bind(theSocket, reinterpret_cast<sockaddr*>(&theAddress), theLength) == 0;
	::close(theSocket);
	return theBound;
}

const char* loopbackText(int inFamily)
{
	return inFamily == AF_INET6 ? "::1" : "127.0.0.1";
}

// Closes the descriptor held so far, then takes over the other's. The test for self-assignment
// keeps a socket from closing itself.
RawSocket& RawSocket::operator=(RawSocket&& inOther) noexcept
{
	if (this != &inOther)
	{
		close();
		itsSocket = inOther.release();
	}
	return *this;
}

void RawSocket::close()
{
	if (itsSocket >= 0)
		::close(itsSocket);
	// Makes a second close harmless; otherwise it could hit a descriptor opened since under the
	// same number.
	itsSocket = -1;
}

RawSocket RawSocket::listenLoopback(int inFamily, int inBacklog)
{
	RawSocket theSocket(::socket(inFamily, SOCK_STREAM | SOCK_CLOEXEC, 0));
	if (!theSocket.isValid())
		return theSocket;
	const int theOn = 1;
	::setsockopt(theSocket.get(), SOL_SOCKET, SO_REUSEADDR, &theOn, sizeof(theOn));
	sockaddr_storage theAddress;
	const socklen_t theLength = fillLoopback(inFamily, 0, theAddress);
	if (::bind(theSocket.get(), reinterpret_cast<sockaddr*>(&theAddress), theLength) != 0 ||
	    ::listen(theSocket.get(), inBacklog) != 0)
		theSocket.close();
	return theSocket;
}

// Bound but not listening: the port is held, while a connection to it is refused. Tests get a port
// on which surely nobody answers.
RawSocket RawSocket::reserveLoopback(int inFamily)
{
	RawSocket theSocket(::socket(inFamily, SOCK_STREAM | SOCK_CLOEXEC, 0));
	if (!theSocket.isValid())
		return theSocket;
	const int theOn = 1;
	sockaddr_storage theAddress;
	const socklen_t theLength = fillLoopback(inFamily, 0, theAddress);
	if (::setsockopt(theSocket.get(), SOL_SOCKET, SO_REUSEADDR, &theOn, sizeof(theOn)) != 0 ||
	    ::bind(theSocket.get(), reinterpret_cast<sockaddr*>(&theAddress), theLength) != 0)
		theSocket.close();
	return theSocket;
}

RawSocket RawSocket::connectLoopback(int inFamily, unsigned short inPort, const char* inSource)
{
	RawSocket theSocket(::socket(inFamily, SOCK_STREAM | SOCK_CLOEXEC, 0));
	if (!theSocket.isValid())
		return theSocket;
	if (inSource)
	{
		sockaddr_storage theSource;
		const socklen_t theSourceLength = fillLoopback(inFamily, 0, theSource);
		void* const theHost = inFamily == AF_INET6
		                          ? static_cast<void*>(&reinterpret_cast<sockaddr_in6*>(&theSource)->sin6_addr)
		                          : static_cast<void*>(&reinterpret_cast<sockaddr_in*>(&theSource)->sin_addr);
		// inet_pton gives 1 for success alone; 0 means the text is no address of this family.
		if (::inet_pton(inFamily, inSource, theHost) != 1 ||
		    ::bind(theSocket.get(), reinterpret_cast<sockaddr*>(&theSource), theSourceLength) != 0)
		{
			theSocket.close();
			return theSocket;
		}
	}
	sockaddr_storage theAddress;
	const socklen_t theLength = fillLoopback(inFamily, inPort, theAddress);
	if (::connect(theSocket.get(), reinterpret_cast<sockaddr*>(&theAddress), theLength) != 0)
		theSocket.close();
	return theSocket;
}

// The port in host order, or 0 when the socket has no address to read.
unsigned short RawSocket::port() const
{
	sockaddr_storage theAddress;
	socklen_t theLength = sizeof(theAddress);
	if (::getsockname(itsSocket, reinterpret_cast<sockaddr*>(&theAddress), &theLength) != 0)
		return 0;
	if (theAddress.ss_family == AF_INET6)
		return ntohs(reinterpret_cast<sockaddr_in6*>(&theAddress)->sin6_port);
	return ntohs(reinterpret_cast<sockaddr_in*>(&theAddress)->sin_port);
}

// An invalid socket stands for a timeout, a failed poll and a failed accept4 alike.
RawSocket RawSocket::accept(int inTimeoutMs) const
{
	pollfd thePoll{itsSocket, POLLIN, 0};
	if (::poll(&thePoll, 1, inTimeoutMs) != 1)
		return RawSocket();
	return RawSocket(::accept4(itsSocket, nullptr, nullptr, SOCK_CLOEXEC));
}

bool RawSocket::sendAll(const void* inData, size_t inCount) const
{
	const char* theData = static_cast<const char*>(inData);
	while (inCount > 0)
	{
		// send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
		// into an error return where SIGPIPE would end the test process.
		const ssize_t theSent = ::send(itsSocket, theData, inCount, MSG_NOSIGNAL);
		if (theSent <= 0)
			return false;
		theData += theSent;
		inCount -= static_cast<size_t>(theSent);
	}
	return true;
}

// Returns fewer bytes than asked for on a timeout, an error or the peer's close, so callers have
// to check the size.
std::string RawSocket::recvExact(size_t inCount, int inTimeoutMs) const
{
	std::string theData;
	// One deadline for the whole call: a peer that sends byte by byte cannot extend it.
	const auto theEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(inTimeoutMs);
	while (theData.size() < inCount)
	{
		pollfd thePoll{itsSocket, POLLIN, 0};
		if (::poll(&thePoll, 1, millisecondsLeft(theEnd)) != 1)
			break;
		char theBuffer[4096];
		// Never reads past the count, so later bytes wait for the next call. For 5000 bytes the
		// first read takes at most 4096, and after a full one the next at most 904.
		const ssize_t theCount = ::recv(itsSocket, theBuffer, std::min(sizeof(theBuffer), inCount - theData.size()), 0);
		if (theCount <= 0)
			break;
		theData.append(theBuffer, static_cast<size_t>(theCount));
	}
	return theData;
}

// Data that still arrives is read and thrown away, since the end of the stream comes only after
// it.
bool RawSocket::waitForClose(int inTimeoutMs) const
{
	const auto theEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(inTimeoutMs);
	for (;;)
	{
		pollfd thePoll{itsSocket, POLLIN, 0};
		if (::poll(&thePoll, 1, millisecondsLeft(theEnd)) != 1)
			return false;
		char theBuffer[256];
		const ssize_t theCount = ::recv(itsSocket, theBuffer, sizeof(theBuffer), 0);
		// A reset connection counts as closed too, not just an orderly end.
		if (theCount <= 0)
			return true;
	}
}
}

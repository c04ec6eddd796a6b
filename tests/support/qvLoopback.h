// Raw loopback sockets for tests that play the peer of an endpoint byte for byte.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <string>
#include <vector>

namespace qvtest
{
// True when the machine has the IPv6 loopback address ::1.
bool hasIPv6Loopback();

// One socket, closed by the destructor.
class RawSocket
{
public:
	RawSocket() = default;
	explicit RawSocket(int inSocket) : itsSocket(inSocket) {}
	RawSocket(RawSocket&& inOther) noexcept : itsSocket(inOther.release()) {}
	RawSocket& operator=(RawSocket&& inOther) noexcept;
	RawSocket(const RawSocket&) = delete;
	RawSocket& operator=(const RawSocket&) = delete;
	~RawSocket() { close(); }

	// A listening socket on the loopback address of the family (AF_INET or AF_INET6) and a free port.
	static RawSocket listenLoopback(int inFamily, int inBacklog = 16);
	// A socket bound (with SO_REUSEADDR, not listening) to the loopback address of the family and
	// a free port, for a server started in another process: while it is held, no other bind to
	// port 0 and no outgoing connection takes the port, but a server with SO_REUSEADDR can bind it.
	static RawSocket reserveLoopback(int inFamily);
	// A connected socket to the loopback address of the family, from the source address when one
	// is given (another loopback address such as "127.0.0.2"); invalid on failure.
	static RawSocket connectLoopback(int inFamily, unsigned short inPort, const char* inSource = nullptr);

	bool isValid() const { return itsSocket >= 0; }
	int get() const { return itsSocket; }
	int release()
	{
		const int theSocket = itsSocket;
		itsSocket = -1;
		return theSocket;
	}
	void close();
	unsigned short port() const;

	// Waits up to inTimeoutMs for a connection; invalid on time-out.
	RawSocket accept(int inTimeoutMs = 5000) const;
	bool sendAll(const void* inData, size_t inCount) const;
	bool sendAll(const std::string& inData) const { return sendAll(inData.data(), inData.size()); }
	// Reads exactly inCount bytes, waiting at most inTimeoutMs in all; what arrived is returned
	// (shorter on time-out or end of stream).
	std::string recvExact(size_t inCount, int inTimeoutMs = 5000) const;
	// True when the peer closed the connection within the time (nothing more to read).
	bool waitForClose(int inTimeoutMs = 5000) const;

private:
	int itsSocket = -1;
};

// The loopback address as text for a family: "127.0.0.1" or "::1".
const char* loopbackText(int inFamily);
}

// Endpoints over BSD sockets for IPv4 and IPv6: raw ICMP (this class), datagram (qvUDPEndpoint)
// and stream (qvTCPEndpoint) sockets, and local (Unix-domain) sockets named by a path. Every
// wait is one select on the sockets and the calling thread's control pipe, so raising the
// unblock event ends it at once.
#pragma once

#include <netdb.h>
#include <sys/socket.h>

#include <string>
#include <vector>

#include "net/qvNetEndpoint.h"

class qvIPEndpoint : public qvNetEndpoint
{
public:
	// Event bits of a wait.
	static constexpr un16 kWaitFailed = 1;
	static constexpr un16 kReadable = 2;
	static constexpr un16 kWritable = 4;
	static constexpr un16 kException = 8;

	qvIPEndpoint(qvEvent* inUnblockEvent, un32 inTimeout);
	~qvIPEndpoint() override;

	un16 connect(const qvIPv6& inAddress, un16 inPort) override;
	un16 connectByName(const char* inHost, un16 inPort) override;
	un16 connectLocal(const char* inPath) override;
	un16 startListen(un16 inPort, const qvIPv6& inAddress) override;
	un16 startListenLocal(const char* inPath) override;
	qvNetEndpoint* accept() override;
	un16 close() override;
	bool setRemoteHost(const qvIPv6& inAddress) override;
	qvIPv6 getLocalHost() const override;
	bool isOpen() const override { return itsSocket != -1; }
	qvNetEndpoint* createEndpoint(qvEvent* inUnblockEvent, un32 inTimeout) override;
	un16 netWrite(const void* inData, un32 inCount) override;
	un16 netRead(void* outData, un32& ioCount) override;

	virtual un16 setTTL(std::int16_t inTTL);
	virtual un16 getTTL(std::int16_t& outTTL);

	// Address-family filter: 0 any, AF_INET (2) or AF_INET6 (10) only.
	void setFamily(un32 inFamily) { itsFamily = inFamily; }
	un32 getFamily() const { return itsFamily; }
	int getSocket() const { return itsSocket; }
	const std::vector<int>& getListenSockets() const { return itsListenSockets; }
	int getLastError() const { return itsLastError; }
	// Whether an error number says that the process or the system is out of descriptors or memory
	// (EMFILE, ENFILE, ENOBUFS, ENOMEM): an accept that failed so leaves the connection pending,
	// and trying again at once fails the same way.
	static bool isResourceShortage(int inError);

	static bool Init();
	static bool Cleanup();
	static int getInitCounter() { return itsInitCounter; }

	// The resolver's list for a host (to be freed with freeaddrinfo); throws qvException 515 for
	// an empty host and 518 when the name does not resolve.
	static addrinfo* getAddressInfo(const char* inHost);
	// Replaces the vector with the host's addresses in resolver order; returns a status.
	static un16 getHostAddresses(const char* inHost, std::vector<qvIPv6>& outAddresses);
	// The name of an address; returns the resolver's error number (0 on success). The name is
	// changed only when the resolver gives more than the numeric text.
	static int getHostName(const qvIPv6& inAddress, std::string& outName);
	static void getAllLocalIPAddresses(std::vector<qvIPv6>& outAddresses, bool inIPv4Only);
	static un16 getHostDNSServers(std::vector<qvIPv6>& outAddresses);
	static bool getAddressAndPort(const sockaddr* inAddress, qvIPv6& outAddress, un16& outPort);
	static void addressAndPortToStorage(const qvIPv6& inAddress, un16 inPort, sockaddr_storage& outStorage);
	static bool setIOBlocking(int inSocket, bool inBlocking);
	static void closeSocket(int inSocket);
	static int getLastErrorAndClear();
	static std::string getErrorString(int inError);
	static bool isTeredoTuneling(const std::string& inInterfaceName);

private:
	// The status of a stream read that gave 0 bytes (the peer closed) or failed (errno set).
	un16 readFailed(ssize_t inCount);

protected:
	un16 waitOnSockets(const std::vector<int>& inSocketVec, un16 inEvents, un32 inTimeout);
	un16 waitOnSocket(int inSocket, un16 inEvents, un32 inTimeout);
	void selectEvents() {}
	// The hints of a resolver call for this endpoint's kind and family filter.
	void initHint(addrinfo& outHints, const qvIPv6& inAddress) const;
	// Gives a freshly accepted socket and its peer to this (new) endpoint.
	void adoptSocket(int inSocket, const sockaddr_storage& inPeer);
	void storeLastError();

	int itsSocket = -1;
	un32 itsFamily = 0;
	sockaddr_storage itsRemoteAddress{};
	sockaddr_storage itsBindAddress{};
	std::string itsLocalName;
	int itsLastError = 0;
	un16 itsSelectResult = 0;
	std::vector<un32> itsSocketEvents;
	std::vector<int> itsListenSockets;

	static int itsInitCounter;
};

class qvTCPEndpoint : public qvIPEndpoint
{
public:
	qvTCPEndpoint(qvEvent* inUnblockEvent, un32 inTimeout);
	qvNetEndpoint* createEndpoint(qvEvent* inUnblockEvent, un32 inTimeout) override;
};

class qvUDPEndpoint : public qvIPEndpoint
{
public:
	qvUDPEndpoint(qvEvent* inUnblockEvent, un32 inTimeout);
	qvNetEndpoint* createEndpoint(qvEvent* inUnblockEvent, un32 inTimeout) override;
};

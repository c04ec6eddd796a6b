// Host names: splitting a server text into host and port, checking connection parameters,
// resolving names and addresses on a thread of their own (so that an abort event can end the
// wait while the system resolver is busy), and picking addresses out of lists.
#pragma once

#include <string>
#include <vector>

#include "qvTypes.h"
#include "util/qvIPv6.h"

class qvEvent;

class qvNameLookuper
{
public:
	// "host", "host:port", "[v6 address]", "[v6 address]:port" or a bare address. The port is
	// changed only when the text holds one. An empty text gives an empty host and false.
	static bool splitHostAndPort(const std::string& inText, std::string& outHost, un16& ioPort);
	// Checks what a user gave for a connection; throws qvException 2049 on invalid input.
	static void parseConnectionParams(const std::string& inServer, const std::string& inLocalAddress,
	                                  const std::string& inSecondHost, un16 inDefaultPort, std::string& outHost,
	                                  qvIPv6& outLocalAddress, un16& outPort);
	// Appends the addresses of a name (or the address it is); throws on failure.
	static void resolveHostAddresses(const std::string& inName, std::vector<qvIPv6>& outAddresses,
	                                 qvEvent* inAbortEvent, bool inRequireQualified);
	// Replaces the vector with the host's addresses; throws on failure or abort.
	static void getHostAddresses(const char* inHost, std::vector<qvIPv6>& outAddresses, qvEvent* inAbortEvent);
	// Replaces the names with the address's name; throws on failure or abort.
	static void getHostName(const qvIPv6& inAddress, std::vector<std::string>& outNames, qvEvent* inAbortEvent);

	static bool getFirstLegalAddress(const std::vector<qvIPv6>& inList, qvIPv6& outAddress, bool inAllowLoopback);
	static bool getFirstLegalIPv4Address(const std::vector<qvIPv6>& inList, qvIPv6& outAddress, bool inAllowLoopback);
	static bool getFirstLegalMatch(const std::vector<qvIPv6>& inList1, const std::vector<qvIPv6>& inList2,
	                               qvIPv6& outAddress, bool inIPv4Only, bool inAllowLoopback);
};

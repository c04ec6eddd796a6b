// One DHCP scope instance: one scope on one DHCP server.
#pragma once

#include <string>

#include "qvTypes.h"
#include "util/qvIPv6.h"

class qvNetWriter;
class qvNetReader;

// The undefined ID of the system.
constexpr un32 kUndefinedScopeID = 0xFFFFFFFF;

class qvScope
{
public:
	// Whether two records describe the same scope unchanged; the name "[[qvMagic]]" matches any
	// name and any description. The IDs and the server address are not compared.
	static bool areIdentical(const qvScope& inA, const qvScope& inB);

	qvIPv6 fromAddress;
	qvIPv6 toAddress;
	un32 scopeInstanceID = kUndefinedScopeID;
	un32 ipRangeID = kUndefinedScopeID;
	un32 dhcpServerID = kUndefinedScopeID;
	qvIPv6 dhcpServerAddress;
	std::string name;
	std::string description;
	// Nonzero: the scope is active.
	un32 enabled = 0;
	std::string superscope;
	// Addresses in the scope's pools (0: it has none), and how many of them are free.
	un32 poolSize = 0;
	un32 freePoolAddresses = 0;
	// Kept with the scope; not on the wire.
	un32 localID = kUndefinedScopeID;
	// Kept with the scope; the client always sends 0.
	un32 lastValue = 0;
};

// The thirteen members in order (localID is not sent).
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvScope& inScope);
qvNetReader& operator>>(qvNetReader& ioReader, qvScope& outScope);

// The older wire form: the same length and order, with the last value always sent as 0 and not
// taken when read (the target keeps its own). Each form reads the other's scopes.
qvNetWriter& writeOlderForm(qvNetWriter& ioWriter, const qvScope& inScope);
qvNetReader& readOlderForm(qvNetReader& ioReader, qvScope& outScope);

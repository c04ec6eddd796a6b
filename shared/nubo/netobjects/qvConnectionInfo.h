// What the two sides of a new connection tell each other in the connect handshake: the connecting
// side's wish for tracing (qvClientInfo), and the answering side's description of itself
// (qvConnectionInfo): protocol version, build, platform, whether it can be updated and its
// instance GUID.
#pragma once

#include <string>

#include "qvTypes.h"

class qvNetReader;
class qvNetWriter;

class qvClientInfo
{
public:
	// The tracing wish of this process (always false in this system).
	qvClientInfo();

	// One byte; any non-zero byte reads as true.
	void write(qvNetWriter& ioWriter) const;
	void read(qvNetReader& ioReader);

	bool itsTracing = false;
};

class qvConnectionInfo
{
public:
	qvConnectionInfo() = default;

	// The eleven fields in wire order.
	void write(qvNetWriter& ioWriter) const;
	// Accepts the shorter answers of older peers: the first five fields are required, the later
	// ones are read while bytes remain (their defaults stay otherwise).
	void read(qvNetReader& ioReader);

	bool operator==(const qvConnectionInfo& inOther) const = default;

	un16 itsProtocolVersion = 0;
	std::string itsBuildVersion;
	un32 itsBuildId = 0;
	bool itsHasFingerPrint = false;
	bool itsAuxFlag = false;
	un32 itsPlatform = 0;
	std::string itsPlatformDescription;
	un32 itsPeerKind = 2;
	bool itsUpdatable = false;
	std::string itsInstanceGUID;
	bool itsTracing = false;
};

// A request addressed to one server behind the peer: the server's 32-bit identifier is also the
// first four bytes of the payload (big-endian); 0xFFFFFFFF means no server.
#pragma once

#include "netobjects/qvNetRequest.h"

class qvServerNetRequest : public qvNetRequest
{
public:
	static constexpr un32 kNoServer = 0xFFFFFFFF;

	qvServerNetRequest();
	explicit qvServerNetRequest(un32 inServerID);

	// Stores the identifier and overwrites the first four payload bytes in place.
	void setServerID(un32 inServerID);
	un32 getServerID() const { return itsServerID; }

protected:
	un32 itsServerID;
};

// A lease of a DHCP server: the leased address, five texts and the client's identifier.
#pragma once

#include <string>

#include "dhcp/qvClientIdentifier.h"
#include "util/qvIPv6.h"

class qvNetWriter;
class qvNetReader;

class qvLease
{
public:
	bool operator==(const qvLease& inOther) const;
	bool operator!=(const qvLease& inOther) const { return !(*this == inOther); }

	qvIPv6 address;
	std::string name;
	std::string text2;
	// "INACTIVE" (any case) for an inactive lease.
	std::string expiry;
	std::string text4;
	std::string text5;
	qv::ClientIdentifier clientIdentifier;
};

// A lease with one more address.
class qvLeaseEx : public qvLease
{
public:
	qvIPv6 extraAddress;
};

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvLease& inLease);
qvNetReader& operator>>(qvNetReader& ioReader, qvLease& outLease);
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvLeaseEx& inLease);
qvNetReader& operator>>(qvNetReader& ioReader, qvLeaseEx& outLease);

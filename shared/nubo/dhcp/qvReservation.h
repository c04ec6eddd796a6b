// A fixed address reserved for one DHCP client.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "dhcp/qvClientIdentifier.h"
#include "util/qvIPRange.h"
#include "util/qvIPv6.h"

class qvNetWriter;
class qvNetReader;

namespace qv
{
class Reservation
{
public:
	bool hasAddress(const qvIPv6& inAddress) const;
	// The single address; the all-zero address unless there is exactly one.
	const qvIPv6& getAddress() const;
	// Whether an address lies strictly inside one of the ranges (both ends excluded).
	bool hasAddressInScopes(const std::vector<qvIPRange>& inRanges) const;
	bool hasAddressInScopes(const std::list<qvIPRange>& inRanges) const;

	std::string name;
	std::vector<qvIPv6> addresses;
	ClientIdentifier clientIdentifier{ClientIdentifier::MAC};
	std::string text1;
	std::string text2;
	// Not on the wire.
	bool flag = true;
	std::string text3;
	std::string text4;
	std::string text5;
	std::string text6;
	// Not on the wire.
	qvIPv6 address;
	// Not on the wire.
	std::string text7;
};
}

// Name, u32 count and addresses, two texts, four texts, client identifier.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qv::Reservation& inReservation);
qvNetReader& operator>>(qvNetReader& ioReader, qv::Reservation& outReservation);
// u32 count, then the reservations.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const std::vector<qv::Reservation>& inReservations);
qvNetReader& operator>>(qvNetReader& ioReader, std::vector<qv::Reservation>& outReservations);

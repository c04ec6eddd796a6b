/*
 * Answers address questions about a reservation and moves single reservations and whole lists over
 * the wire. A list is a count followed by the records, and its operators call the single ones for
 * each element. Both readers build a local object first and move it into the target at the end, so
 * the old contents are replaced as a whole. Counts from the message bound the loops, but never the
 * memory reserved in advance.
 */
#include "dhcp/qvReservation.h"

#include <algorithm>

#include "debug/qvInfoLog.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"

namespace
{
// The smallest reservation on the wire: empty name, no address, six empty texts, type and empty value.
constexpr un32 kMinReservationBytes = 1 + 4 + 6 + 2;

// A template so that the vector and the list overloads share one loop.
template <typename Ranges>
bool anyInside(const std::vector<qvIPv6>& inAddresses, const Ranges& inRanges)
{
	// Both comparisons are strict: with a range from 10 to 20, address 11 matches while 10 and 20
	// do not. No addresses or no ranges gives false.
	for (const qvIPv6& theAddress : inAddresses)
		for (const qvIPRange& theRange : inRanges)
			if (theRange.from < theAddress && theAddress < theRange.to)
				return true;
	return false;
}
}

namespace qv
{
bool Reservation::hasAddress(const qvIPv6& inAddress) const
{
	return std::find(addresses.begin(), addresses.end(), inAddress) != addresses.end();
}

const qvIPv6& Reservation::getAddress() const
{
	// Static because a reference is returned, which must outlive the call when there is no single
	// address to refer to.
	static const qvIPv6 sNoAddress;
	qvAssert(addresses.size() == 1);
	return addresses.size() == 1 ? addresses.front() : sNoAddress;
}

bool Reservation::hasAddressInScopes(const std::vector<qvIPRange>& inRanges) const
{
	return anyInside(addresses, inRanges);
}

bool Reservation::hasAddressInScopes(const std::list<qvIPRange>& inRanges) const
{
	return anyInside(addresses, inRanges);
}
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qv::Reservation& inReservation)
{
	ioWriter.putString(inReservation.name);
	ioWriter.putUn32(static_cast<un32>(inReservation.addresses.size()));
	for (const qvIPv6& theAddress : inReservation.addresses)
		ioWriter.putIPv6(theAddress);
	ioWriter.putString(inReservation.text1);
	ioWriter.putString(inReservation.text2);
	ioWriter.putString(inReservation.text3);
	ioWriter.putString(inReservation.text4);
	ioWriter.putString(inReservation.text5);
	ioWriter.putString(inReservation.text6);
	ioWriter << inReservation.clientIdentifier;
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, qv::Reservation& outReservation)
{
	// Starting from a fresh object also puts the members that are not on the wire back to their
	// defaults, such as flag to true.
	qv::Reservation theReservation;
	theReservation.name = ioReader.getConstStrPtr();
	const un32 theCount = ioReader.getUn32();
	// Reserve no more than the rest of the message can hold.
	theReservation.addresses.reserve(std::min<un32>(theCount, ioReader.remaining() / 16));
	for (un32 i = 0; i < theCount; ++i)
		theReservation.addresses.push_back(ioReader.getIPv6());
	theReservation.text1 = ioReader.getConstStrPtr();
	theReservation.text2 = ioReader.getConstStrPtr();
	theReservation.text3 = ioReader.getConstStrPtr();
	theReservation.text4 = ioReader.getConstStrPtr();
	theReservation.text5 = ioReader.getConstStrPtr();
	theReservation.text6 = ioReader.getConstStrPtr();
	ioReader >> theReservation.clientIdentifier;
	outReservation = std::move(theReservation);
	return ioReader;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const std::vector<qv::Reservation>& inReservations)
{
	ioWriter.putUn32(static_cast<un32>(inReservations.size()));
	for (const qv::Reservation& theReservation : inReservations)
		ioWriter << theReservation;
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, std::vector<qv::Reservation>& outReservations)
{
	const un32 theCount = ioReader.getUn32();
	std::vector<qv::Reservation> theReservations;
	// The minimum record is 13 bytes, so with 1300 bytes left at most 100 places are reserved,
	// whatever the count says.
	theReservations.reserve(std::min<un32>(theCount, ioReader.remaining() / kMinReservationBytes));
	for (un32 i = 0; i < theCount; ++i)
	{
		theReservations.emplace_back();
		ioReader >> theReservations.back();
	}
	outReservations = std::move(theReservations);
	return ioReader;
}

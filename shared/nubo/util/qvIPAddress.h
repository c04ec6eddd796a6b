// One IPv4 address, with its text forms and the CIDR arithmetic of address ranges.
#pragma once

#include <compare>
#include <cstddef>
#include <iosfwd>
#include <string>

#include "qvTypes.h"

class qvIPAddress
{
public:
	qvIPAddress() = default;
	// The word as it stands in a socket address (network byte order).
	explicit qvIPAddress(unsigned int inNetworkWord) : itsAddress(inNetworkWord) {}
	explicit qvIPAddress(int inNetworkWord) : itsAddress(static_cast<un32>(inNetworkWord)) {}
	qvIPAddress(un8 inA, un8 inB, un8 inC, un8 inD) { setParts(inA, inB, inC, inD); }
	// Parses the text; 0.0.0.0 when it does not parse.
	explicit qvIPAddress(const char* inText) { set(inText); }
	explicit qvIPAddress(const std::string& inText) { set(inText); }

	void setParts(un8 inA, un8 inB, un8 inC, un8 inD);
	// Octet number inIndex (1 = first), the index taken modulo 4.
	void setPart(un32 inIndex, un8 inOctet);
	un8 getPart(un32 inIndex) const;

	bool set(const char* inText);
	bool set(const std::string& inText);
	// The dotted quad a.b.c.d or the reverse form d.c.b.a.in-addr.arpa. (letters in either case,
	// octets without leading zeros). On failure the address becomes 0.0.0.0.
	bool parseString(const char* inText, size_t inLength);

	// Adds inCount to the address as a 32-bit number, wrapping.
	void increment(int32 inCount);

	// The word in network byte order, and the address as the number a·2^24 + b·2^16 + c·2^8 + d.
	un32 getAddress() const { return itsAddress; }
	un32 asNumber() const;
	static qvIPAddress fromNumber(un32 inNumber);
	bool isZero() const { return itsAddress == 0; }

	std::string dottedFormat() const;
	// Writes the dotted quad into a buffer of at least 16 bytes.
	char* dottedFormat(char* outBuffer) const;
	std::string arpaFormat() const;
	// Writes the reverse-zone name into a buffer of at least 30 bytes.
	char* arpaFormat(char* outBuffer) const;
	// The reverse-zone name of the /24 network that holds the address.
	std::string subnetName() const;
	char* subnetName(char* outBuffer) const;
	// The quoted 32-digit hexadecimal form of the IPv4-mapped address.
	std::string sqlFormat() const;

	// The netmask with that many leading one bits (32 and more: all ones).
	static qvIPAddress getSubnetMask(un16 inLength);
	// The leading one bits of the mask (0 for 0.0.0.0); 33 when its one bits are not contiguous,
	// which means that it is no mask.
	static un16 getSubnetMask(const qvIPAddress& inMask);
	// The prefix length when first..last is exactly one CIDR block, else 33.
	static un16 getSubnetMask(const qvIPAddress& inFirst, const qvIPAddress& inLast);
	static qvIPAddress getNetworkAddress(const qvIPAddress& inAddress, un16 inLength);
	static qvIPAddress getBroadcastAddress(const qvIPAddress& inAddress, un16 inLength);
	static bool overlaps(const qvIPAddress& inA1, const qvIPAddress& inA2, const qvIPAddress& inB1,
	                     const qvIPAddress& inB2);
	// The range a1..a2 contains b1..b2.
	static bool contains(const qvIPAddress& inA1, const qvIPAddress& inA2, const qvIPAddress& inB1,
	                     const qvIPAddress& inB2);
	// A single address, an address with a prefix length, or (when allowed) first-last.
	static bool parseSubnetMaskStr(const std::string& inText, qvIPAddress& outFirst, qvIPAddress& outLast,
	                               bool inAllowRange);

	// A text whose parse gives 0.0.0.0 names the zero address only when the IPv4 validator takes it for
	// a dotted quad and all its octets are zero (00.0.0.0 does; 01.2.3.4 and 10.1 do not).
	static bool namesZeroAddress(const std::string& inText);

	static bool isStateMachineSetUp();
	static void setupStateMachine();

	bool operator==(const qvIPAddress& inOther) const { return itsAddress == inOther.itsAddress; }
	std::strong_ordering operator<=>(const qvIPAddress& inOther) const { return asNumber() <=> inOther.asNumber(); }

private:
	un32 itsAddress = 0;

	static un8 IPAddrStateMachine[21 * 18];
	static un8 IPAddrStateMachineInputs[256];
};

// Writes the 34 characters of sqlFormat.
std::ostream& operator<<(std::ostream& ioStream, const qvIPAddress& inAddress);

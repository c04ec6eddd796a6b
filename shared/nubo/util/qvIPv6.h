// The general IP address: 16 bytes in network order, IPv4 held as the IPv4-mapped ::ffff:a.b.c.d,
// with its text and reverse-zone forms and the range arithmetic of address management.
#pragma once

#include <compare>
#include <cstring>
#include <iosfwd>
#include <string>
#include <vector>

#include "util/qvIPAddress.h"

class qvIPv6
{
public:
	qvIPv6() = default;
	// 16 raw bytes in network order.
	explicit qvIPv6(const un8* inBytes) { std::memcpy(itsAddress, inBytes, 16); }
	explicit qvIPv6(const qvIPAddress& inAddress) { set(inAddress); }
	qvIPv6(un8 inA, un8 inB, un8 inC, un8 inD) { set(inA, inB, inC, inD); }
	// Parses the text; all zero when it does not parse.
	explicit qvIPv6(const char* inText) { set(inText); }
	explicit qvIPv6(const std::string& inText) { set(inText.c_str()); }

	// Parses an IPv6 text, a dotted IPv4 address or either reverse-zone name. A null text, and a
	// nibble name of the wrong length, give true with the address ::, which is not legal.
	bool set(const char* inText);
	bool set(const std::string& inText) { return set(inText.c_str()); }
	void set(const qvIPAddress& inAddress);
	void set(un8 inA, un8 inB, un8 inC, un8 inD);
	// Throws std::invalid_argument when the text is not a legal address.
	static qvIPv6 from_string(const std::string& inText);

	const un8* getAddress() const { return itsAddress; }
	bool isIPv4() const;
	qvIPAddress asIPAddress() const;
	bool isLegal() const;
	bool isLocal() const;
	bool isZero() const { return isZero(itsAddress, 16); }

	// Eight groups of hexadecimal digits; with compress one run of zero groups becomes "::".
	std::string dottedIPv6Format(bool inCompress, bool inStripZeros) const;
	// Writes into a buffer of at least 40 bytes.
	char* dottedIPv6Format(char* outBuffer, bool inCompress, bool inStripZeros) const;
	// The display form: the dotted quad for an IPv4-mapped address, else the IPv6 form without
	// leading zeros.
	std::string dottedFormat(bool inCompress = true) const;
	char* dottedFormat(char* outBuffer, bool inCompress = true) const;
	// The reverse-zone name; the buffer form needs at least 74 bytes.
	std::string arpaFormat() const;
	char* arpaFormat(char* outBuffer) const;
	// The quoted 32-digit hexadecimal form.
	std::string sqlFormat() const;

	static un64 addressesInRange(const qvIPv6& inFirst, const qvIPv6& inLast);
	static un64 subnetsInRange(const qvIPv6& inFirst, const qvIPv6& inLast);
	static bool overlaps(const qvIPv6& inA1, const qvIPv6& inA2, const qvIPv6& inB1, const qvIPv6& inB2);
	// The prefix length when first..last is exactly one CIDR block, else 129.
	static un16 getSubnetMask(const qvIPv6& inFirst, const qvIPv6& inLast);
	static qvIPv6 getNetworkAddress(const qvIPv6& inAddress, un16 inLength);
	// The network whose peers count together where a server counts what peers do by network: all
	// loopback addresses (127/8 and ::1) are one network, given as 127.0.0.0; an IPv4 address
	// counts with its /24, any other with its /64, given as the network's address.
	static qvIPv6 getPeerNetwork(const qvIPv6& inPeer);
	static qvIPv6 getBroadcastAddress(const qvIPv6& inAddress, un16 inLength);
	// IPv4 only: address OR NOT mask.
	static qvIPv6 getBroadcastAddress(const qvIPv6& inAddress, const qvIPv6& inSubnetMask);
	// The network address and prefix length of first..last when it is one CIDR block.
	static bool makeSubnetNumber(const qvIPv6& inFirst, const qvIPv6& inLast, std::string& outText);
	// Appends first..last in ascending order.
	static void getAddressVector(const qvIPv6& inFirst, const qvIPv6& inLast, std::vector<qvIPv6>& outAddresses);
	// Appends the inCount addresses that begin at first.
	static void getAddressVector(const qvIPv6& inFirst, un64 inCount, std::vector<qvIPv6>& outAddresses);
	static void getIPAddressVector(const std::vector<qvIPv6>& inAddresses, std::vector<qvIPAddress>& outAddresses);
	static void getIPv6Vector(const std::vector<qvIPAddress>& inAddresses, std::vector<qvIPv6>& outAddresses);

	// Adds inCount with exact carries; an IPv4-mapped address changes only in its IPv4 part,
	// modulo 2^32, any other modulo 2^128.
	void increment(int64 inCount);
	void decrement(int64 inCount);

	// The text form of RFC 4291 and a strict dotted quad; the output is written only on success.
	static bool inet_pton6(const char* inText, un8* outBytes);
	static bool inet_pton4(const char* inText, un8* outBytes);

	bool operator==(const qvIPv6& inOther) const { return std::memcmp(itsAddress, inOther.itsAddress, 16) == 0; }
	std::strong_ordering operator<=>(const qvIPv6& inOther) const
	{
		return std::memcmp(itsAddress, inOther.itsAddress, 16) <=> 0;
	}

private:
	static bool isZero(const un8* inBytes, size_t inLength);

	un8 itsAddress[16] = {0};
};

// Writes the 34 characters of sqlFormat.
std::ostream& operator<<(std::ostream& ioStream, const qvIPv6& inAddress);

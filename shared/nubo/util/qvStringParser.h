// Checks and conversions of the texts that users and zone files give for DNS and address
// management values: TTLs, IP ranges and subnets, MAC addresses and client identifiers, domain
// names, IPv4 addresses with a prefix length, file sizes, hex lists and LOC record fields.
#pragma once

#include <cstddef>
#include <string>

#include "qvFlavour.h"
#include "util/qvIPRange.h"
#include "util/qvIPv6.h"

class qvStringParser
{
public:
	qvStringParser() = delete;

	// Groups of a number and a unit W, D, H, M or S (either case), or a bare number of seconds,
	// at most 2147483647 in all. A refused text gives false with outSeconds -1; an empty one
	// leaves outSeconds untouched.
	static bool parseTTLString(const char* inText, size_t inLength, int32& outSeconds);
	static bool isTTL(const char* inText, size_t inLength);

	// A single address, first-last, or an address with a prefix length or netmask. The prefix
	// length is given in IPv6 terms: 0 to 128 for a block, 128 for one address, 129 for first-last.
	// The outputs are written only on success (the prefix length may change on failure). The
	// client's rules differ from the daemon's; the forms without a flavour follow the program's.
	static bool parseIPRange(const std::string& inText, qvIPv6& outFirst, qvIPv6& outLast, un16& outPrefixLength);
	static bool parseIPRange(const std::string& inText, qvIPv6& outFirst, qvIPv6& outLast);
	static bool parseIPRange(const std::string& inText, qvIPv6& outFirst, qvIPv6& outLast, un16& outPrefixLength,
	                         qvLibraryFlavour inFlavour);
	// A network address with its prefix length in canonical form (10.0.0.0/8).
	static bool isSubnet(const std::string& inText);

	static std::string ipRangeToSubnetMaskFormat(const qvIPv6& inAddress, un16 inPrefixLength);
	// The network with its prefix length when first..last is one block (true), else first-last.
	static bool ipRangeToSubnetMaskFormat(const qvIPAddress& inFirst, const qvIPAddress& inLast, std::string& outText);
	static bool ipRangeToSubnetMaskFormat(const qvIPv6& inFirst, const qvIPv6& inLast, std::string& outText);
	static std::string ipRangeToSubnetMaskFormat(const qvIPv6& inFirst, const qvIPv6& inLast);
	static std::string ipRangeToSubnetMaskFormat(const qvIPRange& inRange);
	static std::string ipRangeToSubnetMaskFormat(const qvIPAddress& inFirst, const qvIPAddress& inLast);

	// A dotted quad (octets 0 to 255, up to three digits); with the wildcard also 10.1.* and *.
	static bool isIPAddress(const char* inText, size_t inLength);
	static bool isWildcardIPAddress(const char* inText, size_t inLength);
	// A complete dotted quad, or a partial address with a prefix length of at most 32 (10/8).
	static bool parseIPAddressAndSubnetMaskSuffix(const std::string& inText, std::string& outAddress, un32& outLength);
	static bool isIPAddressWithSubnetMaskSuffix(const std::string& inText);
	// The network address of such a text with its prefix length (10.1.2.3/16 gives 10.1.0.0/16).
	static bool stripIPAddressWithSubnetMaskSuffix(const std::string& inText, std::string& outText);

	// Twelve hexadecimal digits among the separators tab, blank, '-', '.' and ':'; out becomes
	// AA:BB:CC:DD:EE:FF.
	static bool getNormalizedMACAddress(const std::string& inText, std::string& outText);
	// The normal form, or the text unchanged when it is no MAC address.
	static std::string getNormalizedMACAddress(const std::string& inText);
	// The same check; out becomes AA.BBCC.DDEE.FF.
	static bool getdDottedMACAddress(const std::string& inText, std::string& outText);
	// The text without separators, lower case; not validated.
	static std::string getStrippedMACAddress(const std::string& inText);
	static bool isClientIdentifier(const std::string& inText);
	static bool isValidHexString(const std::string& inText);
	// Equal once separators are skipped and case is ignored; separators left at the end of b count.
	static bool isEqualClientIdentifier(const char* inA, const char* inB);
	// Groups of one or two hexadecimal digits separated by single ':'.
	static bool isHexList(const char* inText, size_t inLength);

	static bool isDomainName(const char* inText, size_t inLength);
	static bool isNonStrictDomainName(const char* inText, size_t inLength);
	// A decimal un32, optionally followed by K, M or G.
	static bool isFileSize(const std::string& inText);
	// One field of LOC record data: 0 latitude, 1 longitude, 2 altitude, 3 size, 4 horizontal and
	// 5 vertical precision.
	static bool isLOCRecord(un32 inField, const char* inText, size_t inLength, bool inEmptyAllowed);

private:
	static bool parseIPRangeDaemon(const std::string& inText, qvIPv6& outFirst, qvIPv6& outLast,
	                               un16& outPrefixLength);
	static bool parseIPRangeClient(const std::string& inText, qvIPv6& outFirst, qvIPv6& outLast,
	                               un16& outPrefixLength);
};

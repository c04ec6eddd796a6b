/*
 * Runs the parsers and formatters of qvStringParser over tables of texts and compares both the
 * return value and the output with each row. Address ranges go through checkRanges, with one table
 * that both library flavours must read alike and one further table for each flavour. Outputs are
 * filled beforehand with values that the parser would not produce for the text, so a result that
 * was not written, or was written after a rejection, shows up. One test switches the library
 * flavour for the program and has to switch it back, because later calls that name no flavour
 * depend on it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "util/qvStringParser.h"

namespace
{
// The parser takes a length and not a terminated string; strlen hands it the whole text without
// the terminator.
bool ttl(const char* inText, int32& outSeconds)
{
	return qvStringParser::parseTTLString(inText, std::strlen(inText), outSeconds);
}

// No accepted range row expects 7 as its prefix length, so an accepted row cannot pass with the
// length left unwritten.
constexpr un16 kUntouchedLength = 7;
}

TEST(qvStringParser, TTLTexts)
{
	struct Case
	{
		const char* itsText;
		bool itsAccepted;
		// A rejected text that is not empty must set the output to -1, which is why those rows
		// hold -1 and not the starting value.
		int32 itsSeconds;
	};
	// Each number is multiplied by its unit and added up, in any order and with repeats:
	// 1W2d3H4m5S is 604800 + 172800 + 10800 + 240 + 5 = 788645. A number without a unit passes by
	// itself but not after a unit, so 1h30 fails. The total must fit int32: 3550w is 2147040000,
	// which leaves 443647 seconds, enough for 5d (432000) but not for 6d (518400).
	const Case kCases[] = {
	    {"3600", true, 3600},
	    {"1h", true, 3600},
	    {"1H", true, 3600},
	    {"1h30m", true, 5400},
	    {"1W2d3H4m5S", true, 788645},
	    {"0", true, 0},
	    {"1d1d", true, 172800},
	    {"30m1h", true, 5400},
	    {"1h30", false, -1},
	    {"h", false, -1},
	    {"1hm", false, -1},
	    {"1x", false, -1},
	    {"-5", false, -1},
	    {"1 h", false, -1},
	    {" 1", false, -1},
	    {"2147483647", true, 2147483647},
	    {"2147483648", false, -1},
	    {"99999999999999999999", false, -1},
	    {"3550w", true, 2147040000},
	    {"3551w", false, -1},
	    {"24855d", true, 2147472000},
	    {"24856d", false, -1},
	    {"596523h", true, 2147482800},
	    {"596524h", false, -1},
	    {"35791394m", true, 2147483640},
	    {"35791395m", false, -1},
	    {"3550w6d", false, -1}, // the sum overflows
	    {"3550w5d", true, 2147472000},
	    {"2147483647s", true, 2147483647},
	};
	for (const auto& theCase : kCases)
	{
		// Starts at a value that no row expects, so the -1 of a rejected text must come from the
		// parser.
		int32 theSeconds = 12345;
		EXPECT_EQ(ttl(theCase.itsText, theSeconds), theCase.itsAccepted) << theCase.itsText;
		EXPECT_EQ(theSeconds, theCase.itsSeconds) << theCase.itsText;
		// isTTL has to give the same verdict as the parser, for overflowing sums too.
		EXPECT_EQ(qvStringParser::isTTL(theCase.itsText, std::strlen(theCase.itsText)), theCase.itsAccepted)
		    << theCase.itsText;
	}
	int32 theSeconds = 12345;
	// Empty text is the exception among the failures: the output keeps its old value and does not
	// become -1.
	EXPECT_FALSE(qvStringParser::parseTTLString("", 0, theSeconds));
	EXPECT_EQ(theSeconds, 12345);
	// Only the given length is read.
	EXPECT_TRUE(qvStringParser::parseTTLString("1hx", 2, theSeconds));
	EXPECT_EQ(theSeconds, 3600);
}

namespace
{
// Rejected rows carry empty bounds and length 0 as fillers; checkRanges does not look at them.
struct RangeCase
{
	const char* itsText;
	bool itsAccepted;
	const char* itsFirst;
	const char* itsLast;
	// Counted over the 128 bits of an IPv6 address, so an IPv4 prefix gains 96: /24 becomes 120
	// and /0 becomes 96. A single address has 128. A range written with two addresses has 129, one
	// above any real prefix length, even when both ends are equal.
	un16 itsLength;
};

// Passes the flavour as an argument, so the tables can run for client and daemon without touching
// the flavour set for the program.
void checkRanges(const RangeCase* inCases, size_t inCount, qvLibraryFlavour inFlavour)
{
	// The shared table runs once for each flavour; without this name a failure message would not
	// tell which run it came from.
	const char* theName = inFlavour == qvLibraryFlavour::client ? "client" : "daemon";
	for (size_t i = 0; i < inCount; ++i)
	{
		const RangeCase& theCase = inCases[i];
		// No row has ::9 as a bound, so a bound left unwritten cannot look like a correct result.
		const qvIPv6 kUntouched("::9");
		qvIPv6 theFirst = kUntouched;
		qvIPv6 theLast = kUntouched;
		un16 theLength = kUntouchedLength;
		EXPECT_EQ(qvStringParser::parseIPRange(theCase.itsText, theFirst, theLast, theLength, inFlavour),
		          theCase.itsAccepted)
		    << theName << ": " << theCase.itsText;
		if (theCase.itsAccepted)
		{
			EXPECT_EQ(theFirst.dottedIPv6Format(true, true), qvIPv6(theCase.itsFirst).dottedIPv6Format(true, true))
			    << theName << ": " << theCase.itsText;
			EXPECT_EQ(theLast.dottedIPv6Format(true, true), qvIPv6(theCase.itsLast).dottedIPv6Format(true, true))
			    << theName << ": " << theCase.itsText;
			EXPECT_EQ(theLength, theCase.itsLength) << theName << ": " << theCase.itsText;
		}
		else
		{
			EXPECT_EQ(theFirst, kUntouched) << theName << ": " << theCase.itsText;
			EXPECT_EQ(theLast, kUntouched) << theName << ": " << theCase.itsText;
		}
	}
}

// Texts that both programs read the same way.
const RangeCase kCommonRanges[] = {
    {"10.0.0.1-10.0.0.9", true, "10.0.0.1", "10.0.0.9", 129},
    {" 10.0.0.1 - 10.0.0.9 ", true, "10.0.0.1", "10.0.0.9", 129},
    {"10.0.0.5-10.0.0.5", true, "10.0.0.5", "10.0.0.5", 129},
    {"10.0.0.9-10.0.0.1", false, "", "", 0},
    {"10.0.0.1-x", false, "", "", 0},
    {"0.0.0.0-10.0.0.1", true, "::ffff:0.0.0.0", "10.0.0.1", 129},
    {"0::0-::5", true, "::", "::5", 129},
    {"2001:db8::1-2001:db8::9", true, "2001:db8::1", "2001:db8::9", 129},
    {"10.1.2.3", true, "10.1.2.3", "10.1.2.3", 128},
    {"2001:db8::1", true, "2001:db8::1", "2001:db8::1", 128},
    {"10.1.2.3/24", true, "10.1.2.0", "10.1.2.255", 120},
    {"10/8", true, "10.0.0.0", "10.255.255.255", 104},
    {"10.1/16", true, "10.1.0.0", "10.1.255.255", 112},
    {"10.0.0.0/255.255.255.0", true, "10.0.0.0", "10.0.0.255", 120},
    {"10.1.2.5 / 24", true, "10.1.2.0", "10.1.2.255", 120},
    {"0.0.0.0/0", true, "0.0.0.0", "255.255.255.255", 96},
    {"10.0.0.0/33", false, "", "", 0},
    {"10.0.0.0/0.0.0.0", false, "", "", 0},
    {"10.0.0.0/x", false, "", "", 0},
    {"::1/129", false, "", "", 0},
    {"2001:db8::1/abc", false, "", "", 0},
    {"2001:db8::/32", true, "2001:db8::", "2001:db8:ffff:ffff:ffff:ffff:ffff:ffff", 32},
    {"2001:db8::5/128", true, "2001:db8::5", "2001:db8::5", 128},
    {"", false, "", "", 0},
    {"x", false, "", "", 0},
};
}

TEST(qvStringParser, IPRangesOfTheDaemon)
{
	checkRanges(kCommonRanges, std::size(kCommonRanges), qvLibraryFlavour::daemon);
	const RangeCase kDaemonRanges[] = {
	    {"10.1", true, "10.1.0.0", "10.1.0.0", 128},
	    {"10", true, "10.0.0.0", "10.0.0.0", 128},
	    {"0.0.0.0", true, "::ffff:0.0.0.0", "::ffff:0.0.0.0", 128},
	    {"0.0.0.0-0.0.0.0", true, "::ffff:0.0.0.0", "::ffff:0.0.0.0", 129},
	    {"0::0-0.0.0.0", true, "::", "::ffff:0.0.0.0", 129},
	    {"::-::5", false, "", "", 0}, // only the exact texts 0::0 and 0.0.0.0 stand for a zero side
	    {"00.0.0.0-10.0.0.1", false, "", "", 0},
	};
	checkRanges(kDaemonRanges, std::size(kDaemonRanges), qvLibraryFlavour::daemon);

	// The prefix length may change on failure, the addresses do not.
	qvIPv6 theFirst, theLast;
	un16 theLength = kUntouchedLength;
	EXPECT_FALSE(qvStringParser::parseIPRange("10.0.0.0/33", theFirst, theLast, theLength, qvLibraryFlavour::daemon));
	EXPECT_TRUE(theFirst.isZero());
}

TEST(qvStringParser, IPRangesOfTheClient)
{
	checkRanges(kCommonRanges, std::size(kCommonRanges), qvLibraryFlavour::client);
	const RangeCase kClientRanges[] = {
	    {"10.1", false, "", "", 0}, // a bare partial address
	    {"10", false, "", "", 0},
	    {"0.0.0.0", true, "::ffff:0.0.0.0", "::ffff:0.0.0.0", 128},
	    {"00.0.0.0-10.0.0.1", true, "::ffff:0.0.0.0", "10.0.0.1", 129},
	    {"01.2.3.4-10.0.0.1", false, "", "", 0},
	    {"1.2.3/24", true, "1.2.3.0", "1.2.3.255", 120},
	    {"10.1.2.3/255.255.0.0", true, "10.1.0.0", "10.1.255.255", 112},
	    {"::-::5", false, "", "", 0},
	    {"0::0-0.0.0.0", false, "", "", 0},
	    {"::ffff:10.1.2.3/120", true, "10.1.2.0", "10.1.2.255", 120},
	    {"2001:db8::/ffff::", false, "", "", 0},
	};
	checkRanges(kClientRanges, std::size(kClientRanges), qvLibraryFlavour::client);
}

TEST(qvStringParser, IPRangeFollowsTheProgramsFlavour)
{
	qvIPv6 theFirst, theLast;
	// An assertion and not an expectation: the steps below start from the daemon flavour and mean
	// nothing if another one is set.
	ASSERT_EQ(qvGetLibraryFlavour(), qvLibraryFlavour::daemon);
	EXPECT_TRUE(qvStringParser::parseIPRange("10.1", theFirst, theLast));
	// The call without a flavour argument looks up the current setting, so the same text 10.1 gets
	// the opposite verdict after this line.
	qvSetLibraryFlavour(qvLibraryFlavour::client);
	EXPECT_FALSE(qvStringParser::parseIPRange("10.1", theFirst, theLast));
	EXPECT_TRUE(qvStringParser::parseIPRange("10.1/16", theFirst, theLast));
	// Must be reached even when a check above fails, or later tests would run as client. The
	// checks after the switch are therefore EXPECT and not ASSERT, which would leave the function
	// early.
	qvSetLibraryFlavour(qvLibraryFlavour::daemon);
	// This end comes from the client's reading of 10.1/16; the daemon's reading of the bare 10.1
	// ended at 10.1.0.0.
	EXPECT_EQ(theLast.dottedFormat(), "10.1.255.255");
}

TEST(qvStringParser, SubnetTexts)
{
	const struct
	{
		const char* itsText;
		bool itsSubnet;
	} kCases[] = {
	    {"10.0.0.0/8", true},
	    {"10.0.0.1/8", false},
	    {"10/8", false},
	    {"10.0.0.0/255.0.0.0", false},
	    {"10.0.0.0", false},
	    {"192.168.1.0/24", true},
	    {"10.0.0.5/32", true},
	    {"2001:DB8::0/32", true},
	    {"10.0.0.1-10.0.0.2", false},
	    {"x/8", false},
	};
	for (const auto& theCase : kCases)
		EXPECT_EQ(qvStringParser::isSubnet(theCase.itsText), theCase.itsSubnet) << theCase.itsText;
}

TEST(qvStringParser, RangesBackToText)
{
	std::string theText;
	// Returns true when the range is exactly one prefix block, and sets the text either way. Here
	// the last 8 bits run from all zeros to all ones, so the prefix is 32 - 8 = 24.
	EXPECT_TRUE(qvStringParser::ipRangeToSubnetMaskFormat(qvIPAddress(10, 0, 0, 0), qvIPAddress(10, 0, 0, 255), theText));
	EXPECT_EQ(theText, "10.0.0.0/24");
	// Two addresses, but a /31 block would have to start at an even address, so the text falls
	// back to first-last.
	EXPECT_FALSE(qvStringParser::ipRangeToSubnetMaskFormat(qvIPAddress(10, 0, 0, 1), qvIPAddress(10, 0, 0, 2), theText));
	EXPECT_EQ(theText, "10.0.0.1-10.0.0.2");
	EXPECT_TRUE(qvStringParser::ipRangeToSubnetMaskFormat(qvIPAddress(10, 0, 0, 5), qvIPAddress(10, 0, 0, 5), theText));
	EXPECT_EQ(theText, "10.0.0.5/32");
	// A reversed range is not an error and its ends are not swapped; they are printed in the order
	// given.
	EXPECT_FALSE(qvStringParser::ipRangeToSubnetMaskFormat(qvIPAddress(10, 0, 0, 9), qvIPAddress(10, 0, 0, 1), theText));
	EXPECT_EQ(theText, "10.0.0.9-10.0.0.1");

	// The low 16 bits span their full range, which gives 128 - 16 = 112.
	EXPECT_TRUE(qvStringParser::ipRangeToSubnetMaskFormat(qvIPv6("2001:db8::"), qvIPv6("2001:db8::ffff"), theText));
	EXPECT_EQ(theText, "2001:db8::/112");
	// Mapped IPv4 bounds are printed as IPv4, with the prefix counted over 32 bits: 24 free bits
	// leave /8, not /104.
	EXPECT_TRUE(qvStringParser::ipRangeToSubnetMaskFormat(qvIPv6("::ffff:10.0.0.0"), qvIPv6("::ffff:10.255.255.255"),
	                                                      theText));
	EXPECT_EQ(theText, "10.0.0.0/8");
	EXPECT_FALSE(qvStringParser::ipRangeToSubnetMaskFormat(qvIPv6("2001:db8::1"), qvIPv6("2001:db8::2"), theText));
	EXPECT_EQ(theText, "2001:db8::1-2001:db8::2");
	// This form returns the text itself, so the caller has to read from the text whether it got a
	// prefix or a range.
	EXPECT_EQ(qvStringParser::ipRangeToSubnetMaskFormat(qvIPv6("2001:db8::5"), qvIPv6("2001:db8::5")), "2001:db8::5/128");
	EXPECT_EQ(qvStringParser::ipRangeToSubnetMaskFormat(qvIPAddress(10, 0, 0, 0), qvIPAddress(10, 0, 0, 127)),
	          "10.0.0.0/25");

	// Four addresses from an aligned start take 2 bits, hence /30. Without the first of them no
	// single block fits, and the next check expects the range form.
	EXPECT_EQ(qvStringParser::ipRangeToSubnetMaskFormat(qvIPRange(qvIPv6("10.0.0.0"), qvIPv6("10.0.0.3"))), "10.0.0.0/30");
	EXPECT_EQ(qvStringParser::ipRangeToSubnetMaskFormat(qvIPRange(qvIPv6("10.0.0.1"), qvIPv6("10.0.0.3"))),
	          "10.0.0.1-10.0.0.3");

	// With a prefix length given there is no range to examine; the address and the length are
	// joined as they are, down to ::/0.
	EXPECT_EQ(qvStringParser::ipRangeToSubnetMaskFormat(qvIPv6("2001:db8::"), 32), "2001:db8::/32");
	EXPECT_EQ(qvStringParser::ipRangeToSubnetMaskFormat(qvIPv6("2001:db8::1:0"), 112), "2001:db8::1:0/112");
	EXPECT_EQ(qvStringParser::ipRangeToSubnetMaskFormat(qvIPv6("::"), 0), "::/0");
}

TEST(qvStringParser, IPv4AddressesWithSuffix)
{
	// A full address also counts as a wildcard address, but a partial one needs the star: 10.1.*
	// passes and 10.1.2 does not. Octets may have leading zeros.
	const struct
	{
		const char* itsText;
		bool itsAddress;
		bool itsWildcard;
	} kAddresses[] = {
	    {"10.1.2.3", true, true}, {"010.001.2.3", true, true}, {"10.1.*", false, true}, {"*", false, true},
	    {"10.1.2", false, false}, {"1.2.3.4.in-addr.arpa.", false, false}, {"", false, false},
	};
	for (const auto& theCase : kAddresses)
	{
		EXPECT_EQ(qvStringParser::isIPAddress(theCase.itsText, std::strlen(theCase.itsText)), theCase.itsAddress)
		    << theCase.itsText;
		EXPECT_EQ(qvStringParser::isWildcardIPAddress(theCase.itsText, std::strlen(theCase.itsText)),
		          theCase.itsWildcard)
		    << theCase.itsText;
	}

	const struct
	{
		const char* itsText;
		bool itsAccepted;
		const char* itsStripped;
	} kSuffixes[] = {
	    {"10/8", true, "10.0.0.0/8"},
	    {"10.1/16", true, "10.1.0.0/16"},
	    {"10.1.2.3/24", true, "10.1.2.0/24"},
	    {"10.1.2.3/16", true, "10.1.0.0/16"},
	    {"10.1.2.3", true, "10.1.2.3"},
	    {"10.1.2.3/32", true, "10.1.2.3"},
	    {"10.1.2.3/0", true, "0.0.0.0/0"},
	    {"172.16.5.4/12", true, "172.16.0.0/12"},
	    // Leading zeros pass the validator and are read as decimal digits.
	    {"10.01.2.3/16", true, "10.1.0.0/16"},
	    {"10./8", false, ""},
	    {"10.1.2.3/33", false, ""},
	    {"10.1.2.3/x", false, ""},
	    {"/8", false, ""},
	    {"10.1.2", false, ""},
	    {"10.1.2.3.4/8", false, ""},
	    {"256.1/8", false, ""},
	};
	for (const auto& theCase : kSuffixes)
	{
		EXPECT_EQ(qvStringParser::isIPAddressWithSubnetMaskSuffix(theCase.itsText), theCase.itsAccepted)
		    << theCase.itsText;
		// Rejected texts must leave this string as it is, which the last check of the loop
		// verifies.
		std::string theOut = "untouched";
		EXPECT_EQ(qvStringParser::stripIPAddressWithSubnetMaskSuffix(theCase.itsText, theOut), theCase.itsAccepted)
		    << theCase.itsText;
		EXPECT_EQ(theOut, theCase.itsAccepted ? theCase.itsStripped : "untouched") << theCase.itsText;
	}

	std::string theAddress;
	un32 theLength = 0;
	// Splits the text without padding or masking: the address stays 10.1 and does not become
	// 10.1.0.0.
	EXPECT_TRUE(qvStringParser::parseIPAddressAndSubnetMaskSuffix("10.1/16", theAddress, theLength));
	EXPECT_EQ(theAddress, "10.1");
	EXPECT_EQ(theLength, 16u);
	// A missing suffix is reported as 32, the full length of an IPv4 address.
	EXPECT_TRUE(qvStringParser::parseIPAddressAndSubnetMaskSuffix("10.1.2.3", theAddress, theLength));
	EXPECT_EQ(theAddress, "10.1.2.3");
	EXPECT_EQ(theLength, 32u);
}

TEST(qvStringParser, MACAddresses)
{
	// Separators may stand anywhere, at the ends too; what counts is that 12 hex digits remain.
	// 0:01a:2b3c:4d5e has 1 + 3 + 4 + 4 = 12.
	for (const char* theText : {"00-1a-2b-3c-4d-5e", "001a.2b3c.4d5e", "001A2B3C4D5E", "00:1a:2b:3c:4d:5e",
	                            " 00 1a 2b\t3c 4d 5e ", "0:01a:2b3c:4d5e"})
	{
		std::string theOut;
		EXPECT_TRUE(qvStringParser::getNormalizedMACAddress(theText, theOut)) << theText;
		EXPECT_EQ(theOut, "00:1A:2B:3C:4D:5E") << theText;
		EXPECT_EQ(qvStringParser::getNormalizedMACAddress(std::string(theText)), "00:1A:2B:3C:4D:5E");
		// The dotted form groups the same digits as 2, 4, 4 and 2.
		EXPECT_TRUE(qvStringParser::getdDottedMACAddress(theText, theOut));
		EXPECT_EQ(theOut, "00.1A2B.3C4D.5E");
	}
	// These fail for having 10 digits, 14 digits, a letter beyond f, no digits at all, and an
	// underscore, which is not accepted as a separator.
	for (const char* theText : {"00:1a:2b:3c:4d", "00:1a:2b:3c:4d:5e:6f", "00:1g:2b:3c:4d:5e", "", "00_1a_2b_3c_4d_5e"})
	{
		std::string theOut = "untouched";
		EXPECT_FALSE(qvStringParser::getNormalizedMACAddress(theText, theOut)) << theText;
		EXPECT_EQ(theOut, "untouched");
		// The form that returns a string gives back its input on failure, so the result is not
		// necessarily a normalized address.
		EXPECT_EQ(qvStringParser::getNormalizedMACAddress(std::string(theText)), theText);
		EXPECT_FALSE(qvStringParser::getdDottedMACAddress(theText, theOut));
		EXPECT_EQ(theOut, "untouched");
	}
	// Lower case here, in contrast to the upper case of the normalized form.
	EXPECT_EQ(qvStringParser::getStrippedMACAddress("00-1A:2b.3C 4d\t5E"), "001a2b3c4d5e");
	EXPECT_EQ(qvStringParser::getStrippedMACAddress("XY-Z"), "xyz"); // not validated
}

TEST(qvStringParser, ClientIdentifiersAndHexTexts)
{
	// Colons are skipped and the remaining hex digits must be even in number and at least two: 1:2
	// has two and passes, 1:2:3 has three and fails, and :: has none.
	EXPECT_TRUE(qvStringParser::isClientIdentifier("01:00:1a:2b:3c:4d:5e"));
	EXPECT_TRUE(qvStringParser::isClientIdentifier("1:2"));
	EXPECT_FALSE(qvStringParser::isClientIdentifier(""));
	EXPECT_FALSE(qvStringParser::isClientIdentifier("::"));
	EXPECT_FALSE(qvStringParser::isClientIdentifier("1:2:3"));
	EXPECT_FALSE(qvStringParser::isClientIdentifier("0g"));

	// Unlike a client identifier, this text may not contain separators.
	EXPECT_TRUE(qvStringParser::isValidHexString("0aFF"));
	EXPECT_FALSE(qvStringParser::isValidHexString("0a:ff"));
	EXPECT_FALSE(qvStringParser::isValidHexString("abc"));
	EXPECT_FALSE(qvStringParser::isValidHexString(""));

	// Case and the separators of the first text do not matter. The order of the arguments does: a
	// trailing colon is accepted in the first text but not in the second.
	EXPECT_TRUE(qvStringParser::isEqualClientIdentifier("01-AB-cd", "01abCD"));
	EXPECT_FALSE(qvStringParser::isEqualClientIdentifier("01abcd", "01:ab:cd:"));
	EXPECT_TRUE(qvStringParser::isEqualClientIdentifier("01:ab:cd:", "01abcd"));
	// A text that is merely the beginning of the other is not equal to it, whichever comes first.
	EXPECT_FALSE(qvStringParser::isEqualClientIdentifier("01abcd", "01abc"));
	EXPECT_FALSE(qvStringParser::isEqualClientIdentifier("01abc", "01abcd"));
	EXPECT_TRUE(qvStringParser::isEqualClientIdentifier("", ""));

	// Each item between colons needs one or two hex digits, so abc is too long, and a colon at
	// either end or a double colon leaves an empty item.
	const struct
	{
		const char* itsText;
		bool itsList;
	} kLists[] = {{"0:1a:ff", true}, {"0a:", false}, {":0a", false}, {"0a::1", false},
	              {"abc", false},    {"f", true},    {"", false},    {"0a:1g", false}};
	for (const auto& theCase : kLists)
		EXPECT_EQ(qvStringParser::isHexList(theCase.itsText, std::strlen(theCase.itsText)), theCase.itsList)
		    << theCase.itsText;
}

TEST(qvStringParser, DomainNamesAndFileSizes)
{
	// The strict check refuses a label that starts with an underscore or has a hyphen at its edge,
	// while the lax one takes both. An underscore inside a label, as in a_b, passes both. A
	// trailing dot is fine, but empty labels are not, and a star has to be the whole label.
	const struct
	{
		const char* itsText;
		bool itsStrict;
		bool itsLax;
	} kNames[] = {
	    {"a-b.c.d.", true, true}, {"a_b", true, true},        {"_sip._tcp.c.d", false, true}, {"-a-.", false, true},
	    {"ab-", false, true},     {"a..b", false, false},     {".a", false, false},           {"", false, false},
	    {".", false, false},      {"a b", false, false},      {"*.c", true, true},            {"a*.c", false, false},
	    {"host.example.com", true, true},
	};
	for (const auto& theCase : kNames)
	{
		EXPECT_EQ(qvStringParser::isDomainName(theCase.itsText, std::strlen(theCase.itsText)), theCase.itsStrict)
		    << theCase.itsText;
		EXPECT_EQ(qvStringParser::isNonStrictDomainName(theCase.itsText, std::strlen(theCase.itsText)), theCase.itsLax)
		    << theCase.itsText;
	}

	// Digits with at most one unit letter, so 10KB fails. 4294967296 is one more than an un32 can
	// hold.
	const struct
	{
		const char* itsText;
		bool itsSize;
	} kSizes[] = {{"100", true}, {"10k", true}, {"5G", true},  {"7m", true},           {"k", false},
	              {"10KB", false}, {"-1", false}, {"", false}, {"4294967296", false}, {"1.5M", false}};
	for (const auto& theCase : kSizes)
		EXPECT_EQ(qvStringParser::isFileSize(theCase.itsText), theCase.itsSize) << theCase.itsText;
}

TEST(qvStringParser, LOCFields)
{
	const struct
	{
		// Follows the order of a LOC record: latitude, longitude, altitude, size, then the two
		// precisions. There is no field 6, so even a plain 1 fails there.
		un32 itsField;
		const char* itsText;
		// Lets an empty latitude pass. The size and precision fields 3 to 5 may be empty without
		// it, since they are optional in a LOC record, while an empty longitude or altitude fails
		// without it.
		bool itsEmptyAllowed;
		bool itsLegal;
	} kCases[] = {
	    {0, "52 22 23.5 N", false, true},
	    {0, "52 22 23.5 n ", false, true},
	    {0, "52 22 N", false, true},
	    {0, "52 N", false, true},
	    {0, "90 S", false, true},
	    {0, "91 N", false, false},
	    {0, "52N", false, false},
	    {0, "52 60 N", false, false},
	    {0, "52 22 60 N", false, false},
	    {0, "52 22 .5 N", false, true},
	    {0, "52 22 23.5 E", false, false},
	    {0, "52 22 23.5 N x", false, false},
	    {0, "-1 N", false, false},
	    {0, "52", false, false},
	    {1, "4 53 32 E", false, true},
	    {1, "180 w", false, true},
	    {1, "181 E", false, false},
	    {1, "4 53 32 N", false, false},
	    {2, "-100000m", false, true},
	    {2, "42849672.95", false, true},
	    {2, "42849673", false, false},
	    {2, "-100001", false, false},
	    {2, "10M ", false, true},
	    {2, "10mm", false, false},
	    {2, "m", false, false},
	    {3, "10m", false, true},
	    {3, ".5", false, true},
	    {3, "90000000", false, true},
	    {3, "90000001", false, false},
	    {3, "m", false, false},
	    {3, "-1", false, false},
	    {4, "1m x", false, false},
	    {5, "0", false, true},
	    {6, "1", false, false},
	    // Empty fields.
	    {0, "", true, true},
	    {0, "", false, false},
	    {1, "", false, false},
	    {2, "", false, false},
	    {3, "", false, true},
	    {4, "", false, true},
	    {5, "", false, true},
	};
	// Minutes and seconds may be left out but must stay below 60, and a blank has to precede the
	// direction letter. The altitude limits follow from the record's storage, an unsigned 32-bit
	// count of centimetres from 100000 m below zero: 42949672.95 - 100000 = 42849672.95.
	for (const auto& theCase : kCases)
		EXPECT_EQ(qvStringParser::isLOCRecord(theCase.itsField, theCase.itsText, std::strlen(theCase.itsText),
		                                      theCase.itsEmptyAllowed),
		          theCase.itsLegal)
		    << "field " << theCase.itsField << ": \"" << theCase.itsText << "\"";
}

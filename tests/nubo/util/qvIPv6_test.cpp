/*
 * Exercises 128-bit addresses in which IPv4 lives as the mapped block ::ffff:0:0/96, so the same
 * calls serve both families. Texts enter mostly through v6(), which rests on set(); results are
 * read back as text, compared as addresses or counted. Mapped addresses keep IPv4 behaviour when
 * printed, when given a short prefix length and when increment() wraps, and many cases sit on that
 * boundary. Limits are marked by values, not errors: 129 for a range that is no prefix block, the
 * largest 64-bit number for a count that does not fit.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/qvIPv6.h"

namespace
{
// All 64 bits set, the value at which the counting functions stop.
constexpr un64 kMax64 = ~static_cast<un64>(0);

// Takes every form set() takes, so a plain dotted IPv4 text gives a mapped address. A refused text
// is recorded as a failure and the address is still returned.
qvIPv6 v6(const char* inText)
{
	qvIPv6 theAddress;
	EXPECT_TRUE(theAddress.set(inText)) << inText;
	return theAddress;
}

// Uses dottedFormat(), not dottedIPv6Format(), so a mapped address would come back in dotted IPv4
// form.
std::string compressed(const char* inText)
{
	return v6(inText).dottedFormat(true);
}
}

TEST(qvIPv6, ParsesTextForms)
{
	struct Case
	{
		const char* itsText;
		bool itsAccepted;
		const char* itsFull; // uncompressed, with leading zeros
	};
	const Case kCases[] = {
	    {"2001:db8::1", true, "2001:0db8:0000:0000:0000:0000:0000:0001"},
	    {"2001:DB8::1", true, "2001:0db8:0000:0000:0000:0000:0000:0001"},
	    {"::1", true, "0000:0000:0000:0000:0000:0000:0000:0001"},
	    {"::", true, "0000:0000:0000:0000:0000:0000:0000:0000"},
	    {"1:2:3:4:5:6:7::", true, "0001:0002:0003:0004:0005:0006:0007:0000"},
	    {"::ffff:192.168.1.2", true, "0000:0000:0000:0000:0000:ffff:c0a8:0102"},
	    {"::192.168.1.2", true, "0000:0000:0000:0000:0000:0000:c0a8:0102"},
	    {"1:2:3:4:5:6:1.2.3.4", true, "0001:0002:0003:0004:0005:0006:0102:0304"},
	    {"00001::1", true, "0001:0000:0000:0000:0000:0000:0000:0001"},
	    {"192.168.1.2", true, "0000:0000:0000:0000:0000:ffff:c0a8:0102"},
	    {"2.1.168.192.in-addr.arpa.", true, "0000:0000:0000:0000:0000:ffff:c0a8:0102"},
	    {"1:2:3:4:5:6:7:8:9", false, ""},
	    {"1:2:3:4:5:6:7:8::", false, ""},
	    {"1::2::3", false, ""},
	    {":1::2", false, ""},
	    {"1::2:", false, ""},
	    {"1:::2", false, ""},
	    {"12345::1", false, ""},
	    {"::1.2.3.04", false, ""},
	    {"::256.1.2.3", false, ""},
	    {"::1.2.3", false, ""},
	    {"1::2%eth0", false, ""},
	    {"1:2:3:4:5:6:7", false, ""},
	    {"1:2:3:4:5:6:7:1.2.3.4", false, ""},
	    {"g::1", false, ""},
	    {"01.2.3.4", false, ""},
	    {"", false, ""},
	};
	for (const auto& theCase : kCases)
	{
		// A non-zero start shows that a refused text clears the address.
		qvIPv6 theAddress(1, 2, 3, 4);
		EXPECT_EQ(theAddress.set(theCase.itsText), theCase.itsAccepted) << theCase.itsText;
		if (theCase.itsAccepted)
			EXPECT_EQ(theAddress.dottedIPv6Format(false, false), theCase.itsFull) << theCase.itsText;
		else
			EXPECT_TRUE(theAddress.isZero()) << theCase.itsText;
	}

	// A null text leaves :: and succeeds; :: is accepted but not legal.
	qvIPv6 theNull(1, 2, 3, 4);
	// The cast gives the null a type, so the call goes to the overload for C strings.
	EXPECT_TRUE(theNull.set(static_cast<const char*>(nullptr)));
	EXPECT_TRUE(theNull.isZero());
	EXPECT_FALSE(v6("::").isLegal());
}

TEST(qvIPv6, ParsesNibbleNames)
{
	// Each of the 32 hex digits takes a dot, 64 characters, and ip6.arpa. adds 9, which makes the
	// 73 checked below. The digits run from the last to the first, so 2001:0db8 appears at the end
	// as 8.b.d.0.1.0.0.2.
	const std::string kName = "1.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa.";
	ASSERT_EQ(kName.size(), 73u);
	EXPECT_EQ(v6("2001:db8::1").arpaFormat(), kName);
	EXPECT_EQ(compressed(kName.c_str()), "2001:db8::1");
	std::string theUpper = kName;
	// std::toupper() is undefined for negative values, and a plain char may be negative, hence the
	// step through unsigned char.
	for (char& theChar : theUpper)
		theChar = static_cast<char>(std::toupper(static_cast<unsigned char>(theChar)));
	EXPECT_EQ(compressed(theUpper.c_str()), "2001:db8::1");

	// Another length: accepted, but the address stays :: and is not legal.
	qvIPv6 theShort(1, 2, 3, 4);
	// A true result therefore does not mean a usable address; isLegal() tells the two apart.
	EXPECT_TRUE(theShort.set("1.0.ip6.arpa."));
	EXPECT_TRUE(theShort.isZero());
	EXPECT_FALSE(theShort.isLegal());

	// A character that is not a nibble, or a missing dot.
	std::string theBadDigit = kName;
	// Digits sit at even positions and dots at odd ones: index 2 is the second digit, index 1
	// below is the first dot.
	theBadDigit[2] = 'x';
	qvIPv6 theBad(1, 2, 3, 4);
	EXPECT_FALSE(theBad.set(theBadDigit.c_str()));
	EXPECT_TRUE(theBad.isZero());
	std::string theBadDot = kName;
	theBadDot[1] = '-';
	EXPECT_FALSE(theBad.set(theBadDot.c_str()));
}

TEST(qvIPv6, FromStringThrowsForIllegalTexts)
{
	EXPECT_EQ(qvIPv6::from_string("10.0.0.1").dottedFormat(), "10.0.0.1");
	// The first two texts parse without error but give addresses that are not legal; the third
	// does not parse. All three end in the same exception.
	for (const char* theText : {"::", "0.0.0.0", "nonsense"})
	{
		try
		{
			qvIPv6::from_string(theText);
			// Reached only when nothing was thrown. Without it a from_string() that accepts the
			// text would pass unnoticed.
			ADD_FAILURE() << theText;
		}
		catch (const std::invalid_argument& theError)
		{
			EXPECT_EQ(std::string(theError.what()), std::string("Trying to convert string to qvIPv6: ") + theText);
		}
	}
}

TEST(qvIPv6, ZeroGroupCompression)
{
	struct Case
	{
		const char* itsAddress;
		const char* itsCompressed;
	};
	// The last group is written out even when zero, so a trailing run ends in ::0. That is why
	// 1:2:3:4:5:6:0:0 stays as it is: beside the written last group only one zero is left, and a
	// single zero group is not compressed.
	const Case kCases[] = {
	    {"::", "::0"},
	    {"1:0:0:0:0:0:0:0", "1::0"},
	    {"1:2:3:4:5:6:0:0", "1:2:3:4:5:6:0:0"},
	    {"1:0:0:0:1:0:0:1", "1:0:0:0:1::1"}, // the run nearest the end, not the longest
	    {"::1", "::1"},
	    {"2001:db8:0:1:0:0:0:0", "2001:db8:0:1::0"},
	    {"2001:db8::", "2001:db8::0"},
	    {"0:0:1:0:1:1:1:1", "::1:0:1:1:1:1"},
	    {"1:0:1:0:1:0:1:0", "1:0:1:0:1:0:1:0"},
	    {"fe80::abcd:0:0:1", "fe80:0:0:0:abcd::1"},
	};
	for (const auto& theCase : kCases)
	{
		EXPECT_EQ(v6(theCase.itsAddress).dottedIPv6Format(true, true), theCase.itsCompressed) << theCase.itsAddress;
		EXPECT_EQ(compressed(theCase.itsAddress), theCase.itsCompressed) << theCase.itsAddress;
	}
	// The first flag turns on compression, the second drops leading zeros; each works without the
	// other.
	EXPECT_EQ(v6("1:0:0:0:1:0:0:1").dottedIPv6Format(true, false), "0001:0000:0000:0000:0001::0001");
	EXPECT_EQ(v6("1:0:0:0:1:0:0:1").dottedIPv6Format(false, true), "1:0:0:0:1:0:0:1");
	EXPECT_EQ(v6("2001:db8:0:1:0:0:0:0").dottedFormat(false), "2001:db8:0:1:0:0:0:0");

	// Eight groups of four digits and seven colons make 39 characters, plus the terminator.
	char theBuffer[40];
	EXPECT_STREQ(v6("ffff:ffff:ffff:ffff:ffff:ffff:ffff:fffe").dottedIPv6Format(theBuffer, true, false),
	             "ffff:ffff:ffff:ffff:ffff:ffff:ffff:fffe");
}

TEST(qvIPv6, MappedIPv4)
{
	const qvIPv6 theMapped(qvIPAddress(10, 1, 2, 3));
	EXPECT_TRUE(theMapped.isIPv4());
	EXPECT_EQ(theMapped, v6("::ffff:10.1.2.3"));
	EXPECT_EQ(theMapped, v6("10.1.2.3"));
	EXPECT_EQ(theMapped.dottedFormat(true), "10.1.2.3");
	EXPECT_EQ(theMapped.dottedFormat(false), "10.1.2.3");
	// dottedIPv6Format() keeps the hex groups even for a mapped address; only dottedFormat()
	// switches to the IPv4 form.
	EXPECT_EQ(v6("::ffff:192.168.1.2").dottedIPv6Format(true, true), "::ffff:c0a8:102");
	EXPECT_EQ(theMapped.asIPAddress(), qvIPAddress(10, 1, 2, 3));
	EXPECT_EQ(theMapped.arpaFormat(), "3.2.1.10.in-addr.arpa.");
	EXPECT_EQ(theMapped.sqlFormat(), qvIPAddress(10, 1, 2, 3).sqlFormat());
	// Without the ffff group the same last 32 bits are an ordinary IPv6 address.
	EXPECT_FALSE(v6("::192.168.1.2").isIPv4());

	EXPECT_FALSE(qvIPv6(qvIPAddress()).isLegal());
	EXPECT_TRUE(theMapped.isLegal());
	EXPECT_TRUE(v6("::1").isLegal());

	EXPECT_TRUE(v6("127.0.0.1").isLocal());
	EXPECT_TRUE(v6("::1").isLocal());
	EXPECT_FALSE(v6("127.0.0.2").isLocal());
	EXPECT_FALSE(v6("::2").isLocal());
	EXPECT_FALSE(v6("::127.0.0.1").isLocal());
}

TEST(qvIPv6, SqlFormatAndOrder)
{
	EXPECT_EQ(v6("2001:db8::1").sqlFormat(), "'20010db8000000000000000000000001'");
	std::ostringstream theStream;
	theStream << v6("::ffff:192.168.0.1");
	EXPECT_EQ(theStream.str(), "'00000000000000000000ffffc0a80001'");

	EXPECT_LT(v6("::1"), v6("::2"));
	// Order follows the whole 128-bit value. The leading groups of a mapped address are zero, so
	// even the highest IPv4 address sorts before 2001::.
	EXPECT_LT(v6("::ffff:255.255.255.255"), v6("2001::"));
	// The top bit of ff00:: is set; a signed comparison of the upper half would put it first.
	EXPECT_LT(v6("1::"), v6("ff00::"));
	EXPECT_EQ(v6("2001:db8::1"), v6("2001:0db8:0:0::1"));
}

TEST(qvIPv6, CountsSaturate)
{
	// Both ends count, so .0 to .255 is 256 and a range of one address is 1.
	EXPECT_EQ(qvIPv6::addressesInRange(v6("::ffff:10.0.0.0"), v6("::ffff:10.0.0.255")), 256u);
	EXPECT_EQ(qvIPv6::addressesInRange(v6("2001:db8::5"), v6("2001:db8::5")), 1u);
	EXPECT_EQ(qvIPv6::addressesInRange(v6("2001:db8::"), v6("2001:db9::")), kMax64);
	// Upper halves that differ saturate whatever the order.
	EXPECT_EQ(qvIPv6::addressesInRange(v6("2001:db9::"), v6("2001:db8::")), kMax64);
	EXPECT_EQ(qvIPv6::addressesInRange(v6("2001:db8::9"), v6("2001:db8::1")), 0u);
	// A whole /64 holds 2^64 addresses, one more than fits, so the count saturates. Starting at
	// ::1 gives exactly the largest value, and starting at ::2 one less, which shows where real
	// counts begin.
	EXPECT_EQ(qvIPv6::addressesInRange(v6("2001:db8::"), v6("2001:db8::ffff:ffff:ffff:ffff")), kMax64);
	EXPECT_EQ(qvIPv6::addressesInRange(v6("2001:db8::1"), v6("2001:db8::ffff:ffff:ffff:ffff")), kMax64);
	EXPECT_EQ(qvIPv6::addressesInRange(v6("2001:db8::2"), v6("2001:db8::ffff:ffff:ffff:ffff")), kMax64 - 1);

	// Counts /64 networks, so only the upper halves matter: 0 to ff is 256, and two ends within
	// one /64 give 1.
	EXPECT_EQ(qvIPv6::subnetsInRange(v6("2001:db8::"), v6("2001:db8:0:ff::")), 256u);
	EXPECT_EQ(qvIPv6::subnetsInRange(v6("2001:db8::"), v6("2001:db8::ffff")), 1u);
	// Unlike addressesInRange(), a backwards pair of upper halves gives 0 here.
	EXPECT_EQ(qvIPv6::subnetsInRange(v6("2001:db9::"), v6("2001:db8::")), 0u);
	EXPECT_EQ(qvIPv6::subnetsInRange(v6("::"), v6("ffff:ffff:ffff:ffff::")), kMax64);
}

TEST(qvIPv6, SubnetMasksAndBlocks)
{
	EXPECT_EQ(qvIPv6::getSubnetMask(v6("2001:db8::"), v6("2001:db8::ffff")), 112);
	// The length counts all 128 bits: 96 for the mapped prefix and 8 for the IPv4 part.
	EXPECT_EQ(qvIPv6::getSubnetMask(v6("::ffff:10.0.0.0"), v6("::ffff:10.255.255.255")), 104);
	EXPECT_EQ(qvIPv6::getSubnetMask(v6("::1"), v6("::2")), 129);
	EXPECT_EQ(qvIPv6::getSubnetMask(v6("::2"), v6("::1")), 129);
	EXPECT_EQ(qvIPv6::getSubnetMask(v6("::5"), v6("::5")), 128);
	EXPECT_EQ(qvIPv6::getSubnetMask(v6("::"), v6("ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff")), 0);
	// The start has zeros in the varying bits, but the end does not have ones in all of them, so
	// this is no block.
	EXPECT_EQ(qvIPv6::getSubnetMask(v6("2001:db8::"), v6("2001:db8:0:0:8000::ffff")), 129);

	const qvIPv6 theAddress = v6("2001:db8:1234:5678::9");
	EXPECT_EQ(qvIPv6::getNetworkAddress(theAddress, 32).dottedFormat(), "2001:db8::0");
	EXPECT_EQ(qvIPv6::getBroadcastAddress(theAddress, 32).dottedFormat(), "2001:db8:ffff:ffff:ffff:ffff:ffff:ffff");
	EXPECT_EQ(qvIPv6::getNetworkAddress(theAddress, 0).dottedFormat(), "::0");
	// 32 bits cover the first two groups; the other 4 keep the first digit of 1234, giving 1000.
	EXPECT_EQ(qvIPv6::getNetworkAddress(theAddress, 36).dottedFormat(), "2001:db8:1000::0");
	EXPECT_EQ(qvIPv6::getNetworkAddress(theAddress, 128), theAddress);
	EXPECT_EQ(qvIPv6::getBroadcastAddress(theAddress, 200), theAddress);

	// A mapped address takes a length below 96 as an IPv4 prefix.
	const qvIPv6 theMapped = v6("::ffff:10.1.2.3");
	EXPECT_EQ(qvIPv6::getNetworkAddress(theMapped, 8).dottedFormat(), "10.0.0.0");
	EXPECT_EQ(qvIPv6::getBroadcastAddress(theMapped, 8).dottedFormat(), "10.255.255.255");
	EXPECT_EQ(qvIPv6::getNetworkAddress(theMapped, 0).dottedFormat(), "0.0.0.0");
	EXPECT_EQ(qvIPv6::getBroadcastAddress(theMapped, 0).dottedFormat(), "255.255.255.255");
	// 40 is too long for an IPv4 prefix and still below 96, and the address comes back unchanged.
	// 120 is taken as 96 + 24 and clears the last octet.
	EXPECT_EQ(qvIPv6::getNetworkAddress(theMapped, 40), theMapped);
	EXPECT_EQ(qvIPv6::getNetworkAddress(theMapped, 120).dottedFormat(), "10.1.2.0");

	EXPECT_EQ(qvIPv6::getBroadcastAddress(theMapped, v6("255.255.0.0")).dottedFormat(), "10.1.255.255");

	std::string theText = "untouched";
	EXPECT_TRUE(qvIPv6::makeSubnetNumber(v6("::ffff:10.0.0.0"), v6("::ffff:10.255.255.255"), theText));
	EXPECT_EQ(theText, "10.0.0.0/8");
	EXPECT_TRUE(qvIPv6::makeSubnetNumber(v6("2001:db8::"), v6("2001:db8:ffff:ffff:ffff:ffff:ffff:ffff"), theText));
	EXPECT_EQ(theText, "2001:db8::0/32");
	// Set again because the successes above overwrote it; a refusal must leave the text alone. The
	// second pair below would be a /112 by its bits, but it starts at ::, which is not a legal
	// address.
	theText = "untouched";
	EXPECT_FALSE(qvIPv6::makeSubnetNumber(v6("::1"), v6("::2"), theText));
	EXPECT_FALSE(qvIPv6::makeSubnetNumber(v6("::"), v6("::ffff"), theText));
	EXPECT_FALSE(qvIPv6::makeSubnetNumber(v6("::ffff:10.0.0.255"), v6("::ffff:10.0.0.0"), theText));
	EXPECT_EQ(theText, "untouched");
}

// The network a peer counts with: all of loopback as one, an IPv4 /24, any other address's /64.
// Two peers count together exactly when their networks are equal.
TEST(qvIPv6, PeerNetworks)
{
	struct
	{
		const char* itsPeer;
		const char* itsNetwork;
	} const kCases[] = {
	    {"127.0.0.1", "127.0.0.0"},
	    {"127.45.6.7", "127.0.0.0"},
	    {"127.255.255.254", "127.0.0.0"},
	    {"::ffff:127.0.0.9", "127.0.0.0"},
	    {"::1", "127.0.0.0"},
	    // Beside ::1 only the IPv4-mapped form is loopback: ::2 and the old IPv4-compatible
	    // ::127.0.0.1 are addresses of ::/64.
	    {"::2", "::0"},
	    {"::127.0.0.1", "::0"},
	    {"192.0.2.1", "192.0.2.0"},
	    {"192.0.2.254", "192.0.2.0"},
	    {"::ffff:c000:201", "192.0.2.0"},
	    {"192.0.3.1", "192.0.3.0"},
	    {"10.1.2.3", "10.1.2.0"},
	    {"128.0.0.1", "128.0.0.0"},
	    {"2001:db8:1:2::1", "2001:db8:1:2::0"},
	    {"2001:db8:1:2:ffff:1:2:3", "2001:db8:1:2::0"},
	    {"2001:db8:1:3::1", "2001:db8:1:3::0"},
	    {"fe80::1", "fe80::0"},
	    {"fe80::2:3:4:5", "fe80::0"},
	};
	for (const auto& theCase : kCases)
		EXPECT_EQ(qvIPv6::getPeerNetwork(v6(theCase.itsPeer)).dottedFormat(true), theCase.itsNetwork)
		    << theCase.itsPeer;
}

TEST(qvIPv6, Overlaps)
{
	EXPECT_TRUE(qvIPv6::overlaps(v6("::1"), v6("::5"), v6("::5"), v6("::9")));
	EXPECT_FALSE(qvIPv6::overlaps(v6("::1"), v6("::4"), v6("::5"), v6("::9")));
	EXPECT_TRUE(qvIPv6::overlaps(v6("::3"), v6("::4"), v6("::1"), v6("::9")));
	// Ranges are taken as given, not reordered: a backwards range matches only through the four end-point tests.
	EXPECT_FALSE(qvIPv6::overlaps(v6("::5"), v6("::1"), v6("::3"), v6("::4")));
	EXPECT_TRUE(qvIPv6::overlaps(v6("::5"), v6("::1"), v6("::1"), v6("::9")));
	EXPECT_TRUE(qvIPv6::overlaps(v6("1::"), v6("2::"), v6("1:8000::"), v6("1:9000::")));
}

TEST(qvIPv6, Stepping)
{
	qvIPv6 theTop = v6("::ffff:255.255.255.255");
	theTop.increment(1);
	EXPECT_EQ(theTop, v6("::ffff:0.0.0.0"));
	EXPECT_TRUE(theTop.isIPv4());

	// Outside the mapped block the wrap covers all 128 bits.
	qvIPv6 theZero;
	theZero.decrement(1);
	EXPECT_EQ(theZero.dottedFormat(), "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff");
	theZero.increment(1);
	EXPECT_TRUE(theZero.isZero());

	// The low 64 bits are full, so one step must carry into the upper half and turns the fourth
	// group into 1. Stepping back by 2 has to borrow from it again.
	qvIPv6 theCarry = v6("2001:db8::ffff:ffff:ffff:ffff");
	theCarry.increment(1);
	EXPECT_EQ(theCarry.dottedFormat(), "2001:db8:0:1::0");
	theCarry.decrement(2);
	EXPECT_EQ(theCarry.dottedFormat(), "2001:db8::ffff:ffff:ffff:fffe");
	theCarry.increment(-1);
	EXPECT_EQ(theCarry.dottedFormat(), "2001:db8::ffff:ffff:ffff:fffd");

	for (const char* theText : {"2001:db8::1", "::ffff:10.0.0.200", "::ffff:255.255.255.0", "::", "ffff::ffff"})
	{
		qvIPv6 theAddress = v6(theText);
		theAddress.increment(256);
		EXPECT_NE(theAddress, v6(theText));
		theAddress.decrement(256);
		EXPECT_EQ(theAddress, v6(theText)) << theText;
	}
}

TEST(qvIPv6, AddressVectors)
{
	std::vector<qvIPv6> theList;
	qvIPv6::getAddressVector(v6("::ffff:10.0.0.254"), v6("::ffff:10.0.1.1"), theList);
	ASSERT_EQ(theList.size(), 4u);
	EXPECT_EQ(theList.front().dottedFormat(), "10.0.0.254");
	EXPECT_EQ(theList.back().dottedFormat(), "10.0.1.1");

	theList.clear();
	// The range ends where stepping wraps to 0.0.0.0. A loop that ran while the address was not
	// above the last one would never finish here, nor at the top of the IPv6 space below.
	qvIPv6::getAddressVector(v6("::ffff:255.255.255.253"), v6("::ffff:255.255.255.255"), theList);
	ASSERT_EQ(theList.size(), 3u);
	EXPECT_EQ(theList.back().dottedFormat(), "255.255.255.255");

	theList.clear();
	qvIPv6::getAddressVector(v6("ffff:ffff:ffff:ffff:ffff:ffff:ffff:fffe"), v6("ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"),
	                         theList);
	EXPECT_EQ(theList.size(), 2u);

	theList.clear();
	qvIPv6::getAddressVector(v6("::9"), v6("::1"), theList);
	EXPECT_TRUE(theList.empty());

	// A mapped first address never reaches a last address beyond the IPv4 space: the list ends
	// at the top of that space instead of going round for ever.
	theList.clear();
	qvIPv6::getAddressVector(v6("::ffff:255.255.255.254"), v6("2001:db8::"), theList);
	ASSERT_EQ(theList.size(), 2u);
	EXPECT_EQ(theList.back().dottedFormat(), "255.255.255.255");

	// The counted form appends to what is there.
	qvIPv6::getAddressVector(v6("2001:db8::ffff"), 3, theList);
	ASSERT_EQ(theList.size(), 5u);
	EXPECT_EQ(theList[2].dottedFormat(), "2001:db8::ffff");
	EXPECT_EQ(theList[4].dottedFormat(), "2001:db8::1:1");
	qvIPv6::getAddressVector(v6("2001:db8::"), 0, theList);
	EXPECT_EQ(theList.size(), 5u);
	// Counts that run past the top of the space append nothing.
	qvIPv6::getAddressVector(v6("::ffff:255.255.255.255"), 2, theList);
	qvIPv6::getAddressVector(v6("ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"), 2, theList);
	EXPECT_EQ(theList.size(), 5u);

	std::vector<qvIPAddress> theIPv4;
	theIPv4.push_back(qvIPAddress(1, 1, 1, 1));
	// Only the mapped addresses are converted; 2001:db8::1 is skipped without an error. The entry
	// already in the list stays in front.
	qvIPv6::getIPAddressVector({v6("10.0.0.1"), v6("2001:db8::1"), v6("10.0.0.2")}, theIPv4);
	ASSERT_EQ(theIPv4.size(), 3u);
	EXPECT_EQ(theIPv4[1].dottedFormat(), "10.0.0.1");
	EXPECT_EQ(theIPv4[2].dottedFormat(), "10.0.0.2");

	std::vector<qvIPv6> theMapped;
	qvIPv6::getIPv6Vector(theIPv4, theMapped);
	ASSERT_EQ(theMapped.size(), 3u);
	EXPECT_EQ(theMapped[2], v6("::ffff:10.0.0.2"));
}

TEST(qvIPv6, LowLevelParsersWriteOnlyOnSuccess)
{
	un8 theBytes[16];
	// The filler makes any byte written by a parser visible.
	std::memset(theBytes, 0xAA, sizeof(theBytes));
	EXPECT_FALSE(qvIPv6::inet_pton4("1.2.3", theBytes));
	EXPECT_FALSE(qvIPv6::inet_pton4("1.2.3.4.", theBytes));
	EXPECT_FALSE(qvIPv6::inet_pton4("1.2.3.00", theBytes));
	EXPECT_FALSE(qvIPv6::inet_pton6("1::2::3", theBytes));
	// Checked after the four refusals and before the first success, which overwrites this byte.
	EXPECT_EQ(theBytes[0], 0xAA);
	EXPECT_TRUE(qvIPv6::inet_pton4("10.0.255.0", theBytes));
	EXPECT_EQ(theBytes[0], 10);
	EXPECT_EQ(theBytes[2], 255);
	// An IPv4 parse writes four bytes, so the fifth still holds the filler.
	EXPECT_EQ(theBytes[4], 0xAA);
	EXPECT_TRUE(qvIPv6::inet_pton6("1:2:3:4:5:6:7:8", theBytes));
	// Groups are stored high byte first, which puts the 8 of the last group in the final byte.
	EXPECT_EQ(theBytes[15], 8);
}

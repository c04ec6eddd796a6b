/*
 * Pins down IPv4 addresses from text to number and back, then the prefix arithmetic built on them.
 * The early tests establish parsing and dotted output; the later ones lean on both, building most
 * inputs with ip() and comparing largely through dottedFormat(). A prefix length of 33 is the
 * answer for a mask or range that is no prefix block, while a length above 32 given as input acts
 * like 32. Refusals differ by entry point: set() clears the address, parseSubnetMaskStr() leaves
 * its outputs alone.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <sstream>
#include <string>

#include "util/qvIPAddress.h"

namespace
{
// A refused text is recorded as a non-fatal failure with the text itself, and the address is
// returned all the same, so a mistyped literal in a table can be told from a wrong result of the
// call under test.
qvIPAddress ip(const char* inText)
{
	qvIPAddress theAddress;
	EXPECT_TRUE(theAddress.set(inText)) << inText;
	return theAddress;
}
}

TEST(qvIPAddress, ParsesDottedAndReverseForms)
{
	struct Case
	{
		const char* itsText;
		bool itsAccepted;
		// What the object holds after set(), for refused texts too.
		const char* itsDotted;
	};
	// The reverse form lists the octets last to first, so 1.2.3.4.in-addr.arpa. means 4.3.2.1. It
	// needs exactly four octets and the closing dot, while the plain form must not end in a dot.
	// An octet such as 01 is refused for its leading zero, 256 for its value.
	const Case kCases[] = {
	    {"192.168.0.1", true, "192.168.0.1"},
	    {"0.0.0.0", true, "0.0.0.0"},
	    {"255.255.255.255", true, "255.255.255.255"},
	    {"1.2.3.4.in-addr.arpa.", true, "4.3.2.1"},
	    {"1.2.3.4.IN-ADDR.ARPA.", true, "4.3.2.1"},
	    {"256.1.1.1", false, "0.0.0.0"},
	    {"01.2.3.4", false, "0.0.0.0"},
	    {"1.2.3", false, "0.0.0.0"},
	    {"1.2.3.4.", false, "0.0.0.0"},
	    {"1..2.3", false, "0.0.0.0"},
	    {"1.2.3.4.5", false, "0.0.0.0"},
	    {" 1.2.3.4", false, "0.0.0.0"},
	    {"", false, "0.0.0.0"},
	    {"1.2.3.4.in-addr.arpa", false, "0.0.0.0"},
	    {"3.2.1.in-addr.arpa.", false, "0.0.0.0"},
	    {"1.2.3.4.5.in-addr.arpa.", false, "0.0.0.0"},
	    {"1.2.3.4x", false, "0.0.0.0"},
	};
	for (const auto& theCase : kCases)
	{
		qvIPAddress theAddress(10, 9, 8, 7);
		EXPECT_EQ(theAddress.set(theCase.itsText), theCase.itsAccepted) << theCase.itsText;
		EXPECT_EQ(theAddress.dottedFormat(), theCase.itsDotted) << theCase.itsText;
	}
	EXPECT_TRUE(qvIPAddress::isStateMachineSetUp());
}

TEST(qvIPAddress, WordsOctetsAndStepping)
{
	// The word is in network order, as in a socket address.
	EXPECT_EQ(qvIPAddress(static_cast<unsigned int>(htonl(0x7F000001))).dottedFormat(), "127.0.0.1");
	const qvIPAddress theAddress(10, 1, 2, 3);
	EXPECT_EQ(theAddress.getAddress(), htonl(0x0A010203));
	EXPECT_EQ(theAddress.asNumber(), 0x0A010203u);

	// The third octet is never set and must print as 0, so this also relies on a default address
	// being all zeros. Index 4 first writes 1 to the fourth octet, which index 0 then overwrites
	// with 7; index 6 is 2 modulo 4, the second octet.
	qvIPAddress theParts;
	theParts.setPart(1, 192);
	theParts.setPart(4, 1);
	theParts.setPart(0, 7); // index 0 is taken modulo 4: the fourth octet
	theParts.setPart(6, 168);
	EXPECT_EQ(theParts.dottedFormat(), "192.168.0.7");

	qvIPAddress theStep(10, 0, 0, 255);
	theStep.increment(1);
	EXPECT_EQ(theStep.dottedFormat(), "10.0.1.0");
	theStep.increment(-257);
	EXPECT_EQ(theStep.dottedFormat(), "9.255.255.255");
	// Past the highest address the count wraps to zero without an error.
	qvIPAddress theTop(255, 255, 255, 255);
	theTop.increment(1);
	EXPECT_EQ(theTop.dottedFormat(), "0.0.0.0");
}

TEST(qvIPAddress, TextForms)
{
	const qvIPAddress theAddress(10, 1, 2, 3);
	EXPECT_EQ(theAddress.dottedFormat(), "10.1.2.3");
	EXPECT_EQ(theAddress.arpaFormat(), "3.2.1.10.in-addr.arpa.");
	// The subnet name drops the last octet, 3, and reverses the other three.
	EXPECT_EQ(theAddress.subnetName(), "2.1.10.in-addr.arpa.");

	// The longest reverse name has 15 characters of octets and dots plus 14 of suffix, 29 in all,
	// so 30 bytes just hold it with its terminator.
	char theBuffer[30];
	EXPECT_STREQ(qvIPAddress(255, 255, 255, 255).arpaFormat(theBuffer), "255.255.255.255.in-addr.arpa.");
	EXPECT_STREQ(qvIPAddress(255, 255, 255, 255).dottedFormat(theBuffer), "255.255.255.255");

	// SQL text is the IPv4-mapped IPv6 form: 20 zero digits, ffff, then the octets in hex, c0 a8
	// 00 01. Stored this way, IPv4 and IPv6 values have the same width.
	EXPECT_EQ(qvIPAddress(192, 168, 0, 1).sqlFormat(), "'00000000000000000000ffffc0a80001'");
	std::ostringstream theStream;
	theStream << qvIPAddress(1, 2, 3, 4);
	EXPECT_EQ(theStream.str(), "'00000000000000000000ffff01020304'");
	// 32 hex digits and the two quotes, which belong to the text.
	EXPECT_EQ(theStream.str().size(), 34u);
}

TEST(qvIPAddress, SubnetMasks)
{
	EXPECT_EQ(qvIPAddress::getSubnetMask(static_cast<un16>(24)).dottedFormat(), "255.255.255.0");
	// Length 0 is worth its own row because shifting a 32-bit value by 32 is undefined in C++.
	EXPECT_EQ(qvIPAddress::getSubnetMask(static_cast<un16>(0)).dottedFormat(), "0.0.0.0");
	EXPECT_EQ(qvIPAddress::getSubnetMask(static_cast<un16>(1)).dottedFormat(), "128.0.0.0");
	EXPECT_EQ(qvIPAddress::getSubnetMask(static_cast<un16>(32)).dottedFormat(), "255.255.255.255");
	EXPECT_EQ(qvIPAddress::getSubnetMask(static_cast<un16>(40)).dottedFormat(), "255.255.255.255");

	// The leading one bits of a mask; 33 for one whose one bits are not contiguous.
	const struct
	{
		const char* itsMask;
		un16 itsLength;
	} theMasks[] = {{"255.255.255.0", 24},   {"255.255.255.255", 32}, {"0.0.0.0", 0},
	                {"128.0.0.0", 1},        {"255.255.255.254", 31}, {"255.255.0.255", 33},
	                {"255.0.255.0", 33},     {"0.255.255.255", 33},   {"255.255.255.253", 33},
	                {"0.0.0.1", 33}};
	for (const auto& theMask : theMasks)
		EXPECT_EQ(qvIPAddress::getSubnetMask(ip(theMask.itsMask)), theMask.itsLength) << theMask.itsMask;

	struct Range
	{
		const char* itsFirst;
		const char* itsLast;
		// The prefix length that covers the range exactly, or 33 when none does.
		un16 itsLength;
	};
	const Range kRanges[] = {
	    {"10.0.0.0", "10.255.255.255", 8},
	    {"10.0.0.0", "10.0.0.255", 24},
	    {"10.0.0.1", "10.0.0.2", 33},
	    {"10.0.0.2", "10.0.0.3", 31},
	    {"10.0.0.255", "10.0.0.0", 33},
	    {"10.0.0.128", "10.0.0.255", 25},
	    {"10.0.0.64", "10.0.0.191", 33},
	    {"10.1.2.3", "10.1.2.3", 32},
	    {"0.0.0.0", "255.255.255.255", 0},
	    {"128.0.0.0", "255.255.255.255", 1},
	    {"0.0.0.1", "255.255.255.255", 33},
	};
	for (const auto& theRange : kRanges)
		EXPECT_EQ(qvIPAddress::getSubnetMask(ip(theRange.itsFirst), ip(theRange.itsLast)), theRange.itsLength)
		    << theRange.itsFirst << " - " << theRange.itsLast;
}

TEST(qvIPAddress, NetworkAndBroadcastAddresses)
{
	const qvIPAddress theAddress(192, 168, 1, 77);
	EXPECT_EQ(qvIPAddress::getNetworkAddress(theAddress, 24).dottedFormat(), "192.168.1.0");
	EXPECT_EQ(qvIPAddress::getBroadcastAddress(theAddress, 24).dottedFormat(), "192.168.1.255");
	EXPECT_EQ(qvIPAddress::getNetworkAddress(theAddress, 0).dottedFormat(), "0.0.0.0");
	EXPECT_EQ(qvIPAddress::getBroadcastAddress(theAddress, 0).dottedFormat(), "255.255.255.255");
	// 77 is odd, so clearing its last bit gives 76 and setting it gives 77 again.
	EXPECT_EQ(qvIPAddress::getNetworkAddress(theAddress, 31).dottedFormat(), "192.168.1.76");
	EXPECT_EQ(qvIPAddress::getBroadcastAddress(theAddress, 31).dottedFormat(), "192.168.1.77");
	EXPECT_EQ(qvIPAddress::getNetworkAddress(theAddress, 32), theAddress);
	EXPECT_EQ(qvIPAddress::getBroadcastAddress(theAddress, 40), theAddress);
}

TEST(qvIPAddress, OverlapsAndContains)
{
	auto theOverlap = [](const char* a1, const char* a2, const char* b1, const char* b2) {
		return qvIPAddress::overlaps(ip(a1), ip(a2), ip(b1), ip(b2));
	};
	EXPECT_TRUE(theOverlap("0.0.0.1", "0.0.0.5", "0.0.0.5", "0.0.0.9"));
	EXPECT_FALSE(theOverlap("0.0.0.1", "0.0.0.4", "0.0.0.5", "0.0.0.9"));
	EXPECT_TRUE(theOverlap("0.0.0.3", "0.0.0.4", "0.0.0.1", "0.0.0.9"));
	EXPECT_TRUE(theOverlap("0.0.0.1", "0.0.0.9", "0.0.0.3", "0.0.0.4"));
	// Ordered as numbers, not by the bytes of the stored word.
	EXPECT_FALSE(theOverlap("1.0.0.0", "1.0.0.255", "0.255.0.0", "0.255.255.255"));

	// The outer range comes first and the inner second; an inner range may end on the outer one's
	// last address but not one past it.
	EXPECT_TRUE(qvIPAddress::contains(ip("0.0.0.1"), ip("0.0.0.9"), ip("0.0.0.3"), ip("0.0.0.9")));
	EXPECT_FALSE(qvIPAddress::contains(ip("0.0.0.1"), ip("0.0.0.9"), ip("0.0.0.3"), ip("0.0.0.10")));
	EXPECT_TRUE(ip("0.0.1.0") > ip("0.0.0.255"));
}

TEST(qvIPAddress, ParseSubnetMaskStr)
{
	struct Case
	{
		const char* itsText;
		bool itsAllowRange;
		bool itsAccepted;
		// Read only for accepted rows; refused rows are compared with the starting value instead.
		const char* itsFirst;
		const char* itsLast;
	};
	const Case kCases[] = {
	    {"10/8", false, true, "10.0.0.0", "10.255.255.255"},
	    {"172.16/12", false, true, "172.16.0.0", "172.31.255.255"},
	    {"192.168.1.77/24", false, true, "192.168.1.0", "192.168.1.255"},
	    {" 192.168.1.77 / 24 ", false, true, "192.168.1.0", "192.168.1.255"},
	    {"0.0.0.0/0", false, true, "0.0.0.0", "255.255.255.255"},
	    {"10.1.2.3", false, true, "10.1.2.3", "10.1.2.3"},
	    {"10.1.2.3/32", false, true, "10.1.2.3", "10.1.2.3"},
	    {"0.0.0.0", false, true, "0.0.0.0", "0.0.0.0"},
	    {"00.0.0.0", false, true, "0.0.0.0", "0.0.0.0"},
	    {"10.0.0.0/33", false, false, "", ""},
	    {"10.0.0.0/x", false, false, "", ""},
	    {"10.0.0.0/", false, false, "", ""},
	    {"10.1", false, false, "", ""},
	    {"10./8", false, false, "", ""},
	    {"x", false, false, "", ""},
	    {"10.0.0.9 - 10.0.0.20", true, true, "10.0.0.9", "10.0.0.20"},
	    {"10.0.0.9 - 10.0.0.20", false, false, "", ""},
	    {"10.0.0.20-10.0.0.9", true, false, "", ""},
	    {"0.0.0.0-10.0.0.1", true, true, "0.0.0.0", "10.0.0.1"},
	    {"10.0.0.1-x", true, false, "", ""},
	    // A leading zero is no address for the parser; it must not be read as 0.0.0.0.
	    {"01.2.3.4-10.0.0.1", true, false, "", ""},
	    {"01.2.3.4/8", false, false, "", ""},
	};
	for (const auto& theCase : kCases)
	{
		// A value no row expects, so a write on the refusal path would show.
		const qvIPAddress kUntouched(9, 9, 9, 9);
		qvIPAddress theFirst = kUntouched;
		qvIPAddress theLast = kUntouched;
		EXPECT_EQ(qvIPAddress::parseSubnetMaskStr(theCase.itsText, theFirst, theLast, theCase.itsAllowRange),
		          theCase.itsAccepted)
		    << theCase.itsText;
		if (theCase.itsAccepted)
		{
			EXPECT_EQ(theFirst.dottedFormat(), theCase.itsFirst) << theCase.itsText;
			EXPECT_EQ(theLast.dottedFormat(), theCase.itsLast) << theCase.itsText;
		}
		else
		{
			EXPECT_EQ(theFirst, kUntouched) << theCase.itsText;
			EXPECT_EQ(theLast, kUntouched) << theCase.itsText;
		}
	}
}

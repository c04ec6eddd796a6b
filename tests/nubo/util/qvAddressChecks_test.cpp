// The debug-level checks of the address types report misuse and leave the results alone.
#include <gtest/gtest.h>

#include <vector>

#include "support/qvAssertionCapture.h"
#include "util/qvBigInt.h"
#include "util/qvIPAddressStateMachine.h"
#include "util/qvIPv6.h"

TEST(qvAddressChecks, IPv6MisuseIsReportedAndGoesOn)
{
	// Failed checks are recorded by the text of their expression and execution goes on, so both
	// the report and the result can be tested.
	qvAssertionCapture theCapture;

	// The nibble name of a mapped address reads, but does not round-trip.
	qvIPv6 theMapped;
	EXPECT_TRUE(theMapped.set("4.0.3.0.2.0.1.0.f.f.f.f.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.ip6.arpa."));
	EXPECT_EQ(theMapped.dottedFormat(), "1.2.3.4");
	EXPECT_TRUE(theCapture.saw("qvStringUtils::equalString(inAddress, arpaFormat())"));

	theCapture.reset();
	// Not a mapped address, yet the low 32 bits, 0102:0304, are still returned.
	EXPECT_EQ(qvIPv6("2001:db8::102:304").asIPAddress().dottedFormat(), "1.2.3.4");
	EXPECT_TRUE(theCapture.saw("isIPv4() || isZero(itsAddress, 16)"));
	theCapture.reset();
	// The all-zero address passes the same check through its second half, so nothing is recorded.
	EXPECT_EQ(qvIPv6().asIPAddress().dottedFormat(), "0.0.0.0");
	EXPECT_EQ(theCapture.count(), 0u);

	// The prefix length counts within the IPv4 part: 8 bits keep only the 10.
	EXPECT_EQ(qvIPv6::getNetworkAddress(qvIPv6("10.1.2.3"), 8).dottedFormat(), "10.0.0.0");
	EXPECT_TRUE(theCapture.saw("false"));

	theCapture.reset();
	qvIPv6::getBroadcastAddress(qvIPv6("2001:db8::1"), qvIPv6("255.255.255.0"));
	EXPECT_TRUE(theCapture.saw("inAddress.isIPv4() && inSubnetMask.isIPv4()"));

	std::vector<qvIPAddress> theIPv4;
	// The IPv6 entry is reported and left out; the IPv4 entry still arrives.
	qvIPv6::getIPAddressVector({qvIPv6("2001:db8::1"), qvIPv6("10.0.0.1")}, theIPv4);
	EXPECT_EQ(theIPv4.size(), 1u);
	EXPECT_TRUE(theCapture.saw("address.isIPv4()"));
}

TEST(qvAddressChecks, MachinesAndBigIntegers)
{
	qvAssertionCapture theCapture;
	qvIPAddressStateMachine theBoth(true, true);
	EXPECT_TRUE(theCapture.saw("!itsUnderstandArpaFormatFlag || !itsAllowWildcardFlag"));
	EXPECT_TRUE(theBoth.addString("10.*", 4)); // built all the same

	qvStateMachine theEmpty;
	// Without a table there is no state to move from, so the character is refused.
	EXPECT_FALSE(theEmpty.addChar('a'));
	EXPECT_TRUE(theCapture.saw("itsTable != 0"));
	theEmpty.initStateMachine(nullptr, nullptr, nullptr, 0, 0, 0);
	EXPECT_TRUE(theCapture.saw("(theTable != 0) && (theInputs != 0) && (theLegalEnds != 0)"));
	EXPECT_TRUE(theCapture.saw("(numStates > 0) && (numTokens > 0) && (numLegalEnds > 0)"));
	// Unlike theEmpty, this machine already has a table, which trips the check against a second
	// initialization.
	theBoth.initStateMachine(nullptr, nullptr, nullptr, 0, 0, 0);
	EXPECT_TRUE(theCapture.saw("itsTable == 0"));

	theCapture.reset();
	// 2^32 needs 33 bits, and its low 32 bits are all zero, hence the result 0.
	EXPECT_EQ(qvBigInt(static_cast<int64>(1) << 32).asInt32(), 0);
	EXPECT_TRUE(theCapture.saw("isConvertableToInt32()"));
}

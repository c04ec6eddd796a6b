/*
 * Checks a big integer wrapper: building it from bytes, text and powers of two, its arithmetic,
 * its byte access and narrowing, and its use as a step for IPv6 addresses. Expected values are
 * mostly decimal texts, since they exceed 64 bits. When an address is stepped, it acts as a
 * 128-bit number that wraps at both ends.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "util/qvBigInt.h"
#include "util/qvIPv6.h"

namespace
{
qvIPv6 bigIntV6(const char* inText)
{
	qvIPv6 theAddress;
	// Reports a bad text with its content but still returns the address, so the caller's own
	// checks run on.
	EXPECT_TRUE(theAddress.set(inText)) << inText;
	return theAddress;
}
}

TEST(qvBigInt, ConstructionAndText)
{
	// Bytes are read most significant first: a 1 followed by eight zero bytes is 256^8, that is
	// 2^64.
	const un8 kBytes[] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
	EXPECT_EQ(qvBigInt(kBytes, sizeof(kBytes)).asString(), "18446744073709551616");
	const un8 kHigh[] = {0xFF, 0xFF};
	EXPECT_EQ(qvBigInt(kHigh, 2).asString(), "65535"); // unsigned, not negative
	EXPECT_EQ(qvBigInt("340282366920938463463374607431768211455").asString(),
	          "340282366920938463463374607431768211455");
	EXPECT_EQ(qvBigInt(static_cast<int64>(-42)).asString(), "-42");
	EXPECT_EQ(qvBigInt::Power2(128).asString(), "340282366920938463463374607431768211456");
	EXPECT_TRUE(!qvBigInt::Zero());
	// Every call gives the same shared object, not a fresh zero.
	EXPECT_EQ(&qvBigInt::Zero(), &qvBigInt::Zero());
}

TEST(qvBigInt, ArithmeticForwardsToTheLibrary)
{
	qvBigInt theValue = qvBigInt::Power2(64);
	theValue -= qvBigInt(1);
	EXPECT_EQ(theValue.asString(), "18446744073709551615");
	// The operators work on one running value: (2^64 - 1) * 3, divided by 7 with the remainder 3
	// dropped, then reduced to its last three digits, 406.
	theValue *= qvBigInt(3);
	EXPECT_EQ(theValue.asString(), "55340232221128654845");
	theValue /= qvBigInt(7);
	EXPECT_EQ(theValue.asString(), "7905747460161236406");
	theValue %= qvBigInt(1000);
	EXPECT_EQ(theValue.asString(), "406");
	// Up by 70 bits and down by 69 doubles 406 to 812. The value in between needs more than 64
	// bits, so bits lost on the way would show.
	theValue <<= 70;
	theValue >>= 69;
	EXPECT_EQ(theValue.asString(), "812");
	++theValue;
	--theValue;
	--theValue;
	EXPECT_EQ(theValue.asString(), "811");
	EXPECT_EQ((-theValue).asString(), "-811");
	EXPECT_EQ((+theValue).asString(), "811");
	EXPECT_FALSE(!theValue);

	// Only the sign of the result is checked, not its size.
	EXPECT_LT(qvBigInt(-5).comp(qvBigInt(3)), 0);
	EXPECT_EQ(qvBigInt(3).comp(qvBigInt(3)), 0);
	EXPECT_GT(qvBigInt::Power2(100).comp(qvBigInt(1)), 0);
}

TEST(qvBigInt, BytesAndConversions)
{
	qvBigInt theValue(static_cast<int64>(0x0102));
	EXPECT_EQ(theValue.ByteCount(), 2u);
	// Byte 0 is the least significant one, the reverse of the order the byte constructor takes.
	EXPECT_EQ(theValue.GetByte(0), 0x02);
	EXPECT_EQ(theValue.GetByte(1), 0x01);
	// A byte beyond the number reads as 0 instead of failing.
	EXPECT_EQ(theValue.GetByte(40), 0);
	// Writing past the end makes the number longer: index 16 means 17 bytes.
	theValue.SetByte(16, 0x01);
	EXPECT_EQ(theValue.ByteCount(), 17u);

	// The two limits of a signed 32-bit value fit, and one step beyond either does not.
	EXPECT_TRUE(qvBigInt(static_cast<int64>(2147483647)).isConvertableToInt32());
	EXPECT_TRUE(qvBigInt(static_cast<int64>(-2147483648LL)).isConvertableToInt32());
	EXPECT_FALSE(qvBigInt(static_cast<int64>(2147483648LL)).isConvertableToInt32());
	EXPECT_FALSE(qvBigInt(static_cast<int64>(-2147483649LL)).isConvertableToInt32());
	EXPECT_EQ(qvBigInt(static_cast<int64>(-7)).asInt32(), -7);
	EXPECT_EQ(qvBigInt(static_cast<int64>(1) << 40).asLong(), 1L << 40);

	std::stringstream theStream;
	theStream << qvBigInt(static_cast<int64>(123456789));
	qvBigInt theRead;
	theStream >> theRead;
	EXPECT_EQ(theRead.asString(), "123456789");
}

TEST(qvBigInt, StepsIPv6Addresses)
{
	// An amount beyond 64 bits carries into the upper half.
	qvIPv6 theAddress = bigIntV6("2001:db8::");
	// 2^64 is 1 in the fourth group of an address, so only the upper half changes.
	const qvBigInt kStep = qvBigInt::Power2(64);
	kStep.increment(theAddress);
	EXPECT_EQ(theAddress.dottedFormat(), "2001:db8:0:1::0");
	kStep.decrement(theAddress);
	EXPECT_EQ(theAddress.dottedFormat(), "2001:db8::0");

	qvIPv6 theTop = bigIntV6("ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff");
	// The top address is 2^128 - 1. Adding 2 gives 2^128 + 1, which wraps to 1.
	qvBigInt(static_cast<int64>(2)).increment(theTop);
	EXPECT_EQ(theTop.dottedFormat(), "::1");

	// An amount above the address wraps modulo 2^128.
	qvIPv6 theLow = bigIntV6("::1");
	qvBigInt(static_cast<int64>(2)).decrement(theLow);
	EXPECT_EQ(theLow.dottedFormat(), "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff");

	// A negative amount steps the other way.
	qvIPv6 theNegative = bigIntV6("2001:db8::10");
	qvBigInt(static_cast<int64>(-16)).increment(theNegative);
	EXPECT_EQ(theNegative.dottedFormat(), "2001:db8::0");

	// The same sum through the big integer and through the address's own stepping.
	qvIPv6 theByInt = bigIntV6("2001:db8::ffff:ffff:ffff:fff0");
	qvIPv6 theByAddress = theByInt;
	// The low 64 bits are all ones but for the last four, so adding 1000 carries into the upper
	// half in both ways of stepping.
	qvBigInt(static_cast<int64>(1000)).increment(theByInt);
	theByAddress.increment(1000);
	EXPECT_EQ(theByInt, theByAddress);
}

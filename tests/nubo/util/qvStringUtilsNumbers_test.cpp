/*
 * Checks how qvStringUtils converts numbers, booleans and enumeration names to and from text. Most
 * parsers come in three forms, tested in turn: one that returns a flag and fills an output, one
 * that falls back to a default, and one that throws with the input in its message. The helpers
 * turn each outcome into a single value, an optional or the exception's text, so that a table row
 * or one comparison covers success and failure alike. What a failed parse leaves in its output is
 * lost that way and has a test of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "util/qvStringUtils.h"

namespace
{
using SU = qvStringUtils;

// T cannot be deduced and must be named by the caller. A value written by a failed parse is
// dropped here, so this helper shows the verdict but not the side effect.
template <typename T, typename Parse>
std::optional<T> parsed(const char* inText, Parse inParse)
{
	T theValue{};
	if (!inParse(inText, theValue))
		return std::nullopt;
	return theValue;
}

// Gives a fixed text when nothing is thrown, so a missing exception fails the comparison. Another
// exception type passes through and fails the test.
template <typename Call>
std::string invalidArgumentText(Call inCall)
{
	try
	{
		inCall();
	}
	catch (const std::invalid_argument& theError)
	{
		return theError.what();
	}
	return "(no exception)";
}

// Separate from the helper above because the enumeration lookups throw out_of_range, which is not
// derived from invalid_argument.
template <typename Call>
std::string outOfRangeText(Call inCall)
{
	try
	{
		inCall();
	}
	catch (const std::out_of_range& theError)
	{
		return theError.what();
	}
	return "(no exception)";
}
}

TEST(qvStringUtilsNumbers, IntegerParsersAcceptOnlyWholeNumbersInRange)
{
	struct Case
	{
		const char* itsText;
		// An empty optional means that the parser for this type must reject the text.
		std::optional<un32> itsUn32;
		std::optional<int32> itsInt32;
		std::optional<un16> itsUn16;
		std::optional<int64> itsInt64;
	};
	const auto no = std::nullopt;
	// The rows sit on both sides of each type's limits: 65535 fits un16 and 65536 does not, though
	// it still fits the wider types. Unsigned parsers reject -1 and do not wrap it. One leading
	// sign is allowed, but blanks, hex prefixes and trailing characters are not.
	const Case kCases[] = {
	    {"42", 42u, 42, 42, 42},
	    {"+42", 42u, 42, 42, 42},
	    {"-1", no, -1, no, -1},
	    {"4294967295", 4294967295u, no, no, 4294967295LL},
	    {"4294967296", no, no, no, 4294967296LL},
	    {"65536", 65536u, 65536, no, 65536},
	    {"65535", 65535u, 65535, 65535, 65535},
	    {"2147483647", 2147483647u, 2147483647, no, 2147483647},
	    {"-2147483648", no, INT32_MIN, no, -2147483648LL},
	    {"-2147483649", no, no, no, -2147483649LL},
	    {"9223372036854775807", no, no, no, INT64_MAX},
	    {"9223372036854775808", no, no, no, no},
	    {"18446744073709551616", no, no, no, no},
	    {"007", 7u, 7, 7, 7},
	    {"", no, no, no, no},
	    {" 1", no, no, no, no},
	    {"1 ", no, no, no, no},
	    {"0x10", no, no, no, no},
	    {"12abc", no, no, no, no},
	    {"+", no, no, no, no},
	    {"-", no, no, no, no},
	    {"+-1", no, no, no, no},
	    {"1.0", no, no, no, no},
	};
	for (const Case& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsText);
		// The parser's name is overloaded, so a lambda picks the form with an output argument.
		EXPECT_EQ(parsed<un32>(theCase.itsText, [](const char* t, un32& v) { return SU::strToUn32(t, v); }),
		          theCase.itsUn32);
		EXPECT_EQ(parsed<int32>(theCase.itsText, [](const char* t, int32& v) { return SU::strToInt32(t, v); }),
		          theCase.itsInt32);
		EXPECT_EQ(parsed<un16>(theCase.itsText, [](const char* t, un16& v) { return SU::strToUn16(t, v); }),
		          theCase.itsUn16);
		EXPECT_EQ(parsed<int64>(theCase.itsText, [](const char* t, int64& v) { return SU::strToInt64(t, v); }),
		          theCase.itsInt64);
	}
	un32 theValue = 7;
	// A null pointer counts as a failed parse and leaves the output alone.
	EXPECT_FALSE(SU::strToUn32(nullptr, theValue));
	EXPECT_EQ(theValue, 7u);
}

TEST(qvStringUtilsNumbers, FlagParsersWriteOutputOnlyForWholeNumbers)
{
	// Callers rely on this: a value that parses but is out of range leaves its low bits.
	un32 theUn32 = 7;
	// 4294967296 is 2^32, whose low 32 bits are all zero, so the 7 is overwritten with 0 despite
	// the failure.
	EXPECT_FALSE(SU::strToUn32("4294967296", theUn32));
	EXPECT_EQ(theUn32, 0u);
	theUn32 = 7;
	EXPECT_FALSE(SU::strToUn32("12x", theUn32));
	EXPECT_EQ(theUn32, 7u);
	// This number exceeds even 64 bits, so there is no parsed value to take low bits from and the
	// 7 stays.
	EXPECT_FALSE(SU::strToUn32("99999999999999999999", theUn32));
	EXPECT_EQ(theUn32, 7u);
	un16 theUn16 = 7;
	// 65537 - 65536 = 1 remains in the low 16 bits.
	EXPECT_FALSE(SU::strToUn16("65537", theUn16));
	EXPECT_EQ(theUn16, 1u);
}

TEST(qvStringUtilsNumbers, Un64AndUn8AndOtherBases)
{
	un64 theValue = 0;
	EXPECT_TRUE(SU::strToUn64("18446744073709551615", theValue, 10));
	EXPECT_EQ(theValue, UINT64_MAX);
	EXPECT_FALSE(SU::strToUn64("18446744073709551616", theValue, 10));
	// In base 10 a sign or a leading blank is refused, while the base 16 calls below accept both.
	EXPECT_FALSE(SU::strToUn64("-1", theValue, 10));
	EXPECT_FALSE(SU::strToUn64(" 1", theValue, 10));
	EXPECT_FALSE(SU::strToUn64("", theValue, 16));
	EXPECT_TRUE(SU::strToUn64("ff", theValue, 16));
	EXPECT_EQ(theValue, 255u);
	EXPECT_TRUE(SU::strToUn64("0x1F", theValue, 16));
	EXPECT_EQ(theValue, 31u);
	EXPECT_TRUE(SU::strToUn64(" 10", theValue, 16));
	EXPECT_EQ(theValue, 16u);
	// The minus sign is applied in unsigned arithmetic, so -1 wraps to 2^64 - 1.
	EXPECT_TRUE(SU::strToUn64("-1", theValue, 16));
	EXPECT_EQ(theValue, UINT64_MAX);
	EXPECT_FALSE(SU::strToUn64("fg", theValue, 16));
	// Octal: 7 * 64 + 7 * 8 + 7 = 511.
	EXPECT_TRUE(SU::strToUn64("777", theValue, 8));
	EXPECT_EQ(theValue, 511u);

	un8 theByte = 0;
	EXPECT_TRUE(SU::strToUn8("255", theByte));
	EXPECT_EQ(theByte, 255);
	EXPECT_FALSE(SU::strToUn8("256", theByte));
	// The overload for std::string returns the value and throws on failure; its message says byte
	// where the wider types say integer.
	EXPECT_EQ(SU::strToUn8(std::string("255")), 255);
	EXPECT_EQ(invalidArgumentText([] { SU::strToUn8(std::string("256")); }), "Trying to convert string to byte: 256");
}

TEST(qvStringUtilsNumbers, DoubleParser)
{
	struct Case
	{
		const char* itsText;
		std::optional<double> itsValue;
	};
	// A text must start with a sign or a digit, which rules out .5 and e5. Hex input is read, so
	// 0x10 is 16, and 1e999 fails because it overflows a double. The expected values are all exact
	// in binary, so comparing with == is sound.
	const Case kCases[] = {
	    {"1.5", 1.5},   {"-2e3", -2000.0}, {"1.", 1.0},        {"+0.25", 0.25},       {"1e5", 100000.0},
	    {"0x10", 16.0}, {".5", std::nullopt}, {"1.5x", std::nullopt}, {"", std::nullopt}, {" 1", std::nullopt},
	    {"e5", std::nullopt}, {"1e999", std::nullopt},
	};
	for (const Case& theCase : kCases)
		EXPECT_EQ(parsed<double>(theCase.itsText, [](const char* t, double& v) { return SU::strToDouble(t, v); }),
		          theCase.itsValue)
		    << theCase.itsText;
	double theValue = 0;
	EXPECT_TRUE(SU::strToDouble("-inf", theValue));
	EXPECT_TRUE(std::isinf(theValue) && theValue < 0);
	EXPECT_FALSE(SU::strToDouble("inf", theValue)); // the first character must be a sign or a digit
	EXPECT_EQ(SU::strToDoubleDef("x", 2.5), 2.5);
	EXPECT_EQ(SU::strToDoubleDef("3.5", 2.5), 3.5);
}

TEST(qvStringUtilsNumbers, BooleanParser)
{
	struct Case
	{
		const char* itsText;
		std::optional<bool> itsValue;
	};
	// Words match in any case but must be complete. Otherwise the text must consist of digits
	// alone, where zero means false and any other number true. The number has to fit an int:
	// 2147483647 passes and 99999999999 does not.
	const Case kCases[] = {
	    {"y", true},        {"YES", true},         {"True", true},        {"t", true},          {"1", true},
	    {"2", true},        {"0", false},          {"00", false},         {"n", false},         {"No", false},
	    {"FALSE", false},   {"f", false},          {"+1", std::nullopt},  {"-1", std::nullopt}, {"1.0", std::nullopt},
	    {"yes!", std::nullopt}, {"", std::nullopt}, {"99999999999", std::nullopt}, {"2147483647", true},
	    {" yes", std::nullopt}, {"truefalse", std::nullopt}, {"maybe", std::nullopt}, {"1a", std::nullopt},
	};
	for (const Case& theCase : kCases)
		EXPECT_EQ(parsed<bool>(theCase.itsText, [](const char* t, bool& v) { return SU::strToBool(t, v); }),
		          theCase.itsValue)
		    << theCase.itsText;
	bool theValue = true;
	EXPECT_FALSE(SU::strToBool("maybe", theValue));
	EXPECT_TRUE(theValue); // untouched
	// The default shows up only for unreadable text; a readable no wins over a default of true.
	EXPECT_TRUE(SU::strToBoolDef("maybe", true));
	EXPECT_FALSE(SU::strToBoolDef("no", true));
	EXPECT_FALSE(SU::strToBoolDef(nullptr, false));
}

TEST(qvStringUtilsNumbers, DefaultParsers)
{
	EXPECT_EQ(SU::strToUn64Def("18446744073709551615", 1), UINT64_MAX);
	// Read in base 10, so ff is no number and the default is returned.
	EXPECT_EQ(SU::strToUn64Def("ff", 1), 1u);
	EXPECT_EQ(SU::strToInt32Def("-7", 1), -7);
	EXPECT_EQ(SU::strToInt32Def("2147483648", 1), 1);
	EXPECT_EQ(SU::strToUn32Def("4294967295", 1), 4294967295u);
	// Gives the default and not 4294967295, the value -1 would wrap to.
	EXPECT_EQ(SU::strToUn32Def("-1", 1), 1u);
	EXPECT_EQ(SU::strToUn16Def("65535", 1), 65535);
	EXPECT_EQ(SU::strToUn16Def("65536", 1), 1);
}

TEST(qvStringUtilsNumbers, ThrowingParsersNameTheInput)
{
	EXPECT_EQ(SU::strToInt32("-12"), -12);
	EXPECT_EQ(SU::strToInt64("-9000000000"), -9000000000LL);
	EXPECT_EQ(SU::strToUn32("+4294967295"), 4294967295u);
	EXPECT_EQ(SU::strToUn16("80"), 80);
	EXPECT_EQ(SU::strToDouble("2.5"), 2.5);
	EXPECT_TRUE(SU::strToBool("Yes"));
	// The message repeats the input, and it says integer for every width tested here, whether
	// signed or not.
	EXPECT_EQ(invalidArgumentText([] { SU::strToInt32("2147483648"); }),
	          "Trying to convert string to integer: 2147483648");
	EXPECT_EQ(invalidArgumentText([] { SU::strToInt64("1x"); }), "Trying to convert string to integer: 1x");
	EXPECT_EQ(invalidArgumentText([] { SU::strToUn32("-1"); }), "Trying to convert string to integer: -1");
	EXPECT_EQ(invalidArgumentText([] { SU::strToUn16("65536"); }), "Trying to convert string to integer: 65536");
	EXPECT_EQ(invalidArgumentText([] { SU::strToDouble(".5"); }), "Trying to convert string to double: .5");
	EXPECT_EQ(invalidArgumentText([] { SU::strToBool("maybe"); }), "Trying to convert string to boolean: maybe");
	// Empty input leaves the message ending in a colon and a blank.
	EXPECT_EQ(invalidArgumentText([] { SU::strToUn32(""); }), "Trying to convert string to integer: ");
}

TEST(qvStringUtilsNumbers, Formatters)
{
	// The smallest value has no positive counterpart in int32, so a formatter that simply negates
	// its argument would fail here.
	EXPECT_EQ(SU::int32ToStr(INT32_MIN), "-2147483648");
	EXPECT_EQ(SU::int32ToStr(0), "0");
	EXPECT_EQ(SU::int32ToStr(-5), "-5");
	EXPECT_EQ(SU::un32ToStr(4294967295u), "4294967295");
	EXPECT_EQ(SU::int64ToStr(INT64_MIN), "-9223372036854775808");
	EXPECT_EQ(SU::int64ToStr(INT64_MAX), "9223372036854775807");
	EXPECT_EQ(SU::un64ToStr(UINT64_MAX), "18446744073709551615");
	EXPECT_EQ(SU::un32ToHexStr(4096), "1000");
	// Hex output is upper case without prefix or padding: 171 = 10 * 16 + 11 gives AB.
	EXPECT_EQ(SU::un32ToHexStr(171), "AB");
	EXPECT_EQ(SU::un32ToHexStr(0), "0");
	EXPECT_EQ(SU::un32ToHexStr(0xFFFFFFFF), "FFFFFFFF");

	// Filled with a letter and not with zeros, so that a missing terminator would show in the
	// string comparisons. The longest text written, -2147483648, needs 12 bytes with its
	// terminator.
	char theBuffer[16];
	std::memset(theBuffer, 'z', sizeof(theBuffer));
	// The returned length does not count the terminator.
	EXPECT_EQ(SU::un32ToHexBuf(0xFFFFFFFF, theBuffer), 8);
	EXPECT_STREQ(theBuffer, "FFFFFFFF");
	EXPECT_EQ(SU::int32ToBuf(INT32_MIN, theBuffer), 11);
	EXPECT_STREQ(theBuffer, "-2147483648");
	EXPECT_EQ(SU::un32ToBuf(4294967295u, theBuffer), 10);
	EXPECT_STREQ(theBuffer, "4294967295");
}

namespace
{
// The row with the null name ends the table. Value 1 appears twice and one name contains quotes,
// to test which row wins and whether names are passed on unchanged.
const qvStringUtils::enumStrMapEntry kColours[] = {
    {1, "red"}, {2, "Green"}, {1, "crimson"}, {3, "\"blue\""}, {99, nullptr},
};
}

TEST(qvStringUtilsNumbers, EnumerationTables)
{
	EXPECT_STREQ(SU::mapEnumToStr(1, kColours), "red"); // the first of two rows with the value
	EXPECT_STREQ(SU::mapEnumToStr(2, kColours, "none"), "Green");
	EXPECT_STREQ(SU::mapEnumToStr(99, kColours, "none"), "none"); // the end row is never looked at
	// A null default is still a default: it is returned, whereas the call without a third argument
	// throws.
	EXPECT_EQ(SU::mapEnumToStr(7, kColours, nullptr), nullptr);
	EXPECT_EQ(outOfRangeText([] { SU::mapEnumToStr(7, kColours); }), "Value (7) not found in map");

	// The flag asks for an exact match of case, so GREEN finds Green only when it is false.
	EXPECT_EQ(SU::mapStrToEnum("GREEN", kColours, false), 2u);
	EXPECT_EQ(SU::mapStrToEnum(std::string("crimson"), kColours, true), 1u);
	EXPECT_EQ(SU::mapStrToEnum("GREEN", kColours, true, 42), 42u);
	EXPECT_EQ(SU::mapStrToEnum("Green", kColours, true, 42), 2u);
	// The message puts double quotes around the text unless it is already enclosed in a matching
	// pair, single or double. Mismatched quotes, as in the last of these checks, do not count as a
	// pair.
	EXPECT_EQ(outOfRangeText([] { SU::mapStrToEnum("abc", kColours, false); }),
	          "Value for \"abc\" not found in map");
	EXPECT_EQ(outOfRangeText([] { SU::mapStrToEnum("GREEN", kColours, true); }),
	          "Value for \"GREEN\" not found in map");
	EXPECT_EQ(outOfRangeText([] { SU::mapStrToEnum("'abc'", kColours, false); }),
	          "Value for 'abc' not found in map");
	EXPECT_EQ(outOfRangeText([] { SU::mapStrToEnum(std::string("\"abc\""), kColours, false); }),
	          "Value for \"abc\" not found in map");
	EXPECT_EQ(outOfRangeText([] { SU::mapStrToEnum("'abc\"", kColours, false); }),
	          "Value for \"'abc\"\" not found in map");

	// Names come in table order, including both names of value 1.
	EXPECT_EQ(SU::getEnumTypeNames(kColours),
	          (std::vector<std::string>{"red", "Green", "crimson", "\"blue\""}));
	// A table that consists of its end row alone is valid and yields no names.
	const qvStringUtils::enumStrMapEntry kEmpty[] = {{0, nullptr}};
	EXPECT_TRUE(SU::getEnumTypeNames(kEmpty).empty());
}

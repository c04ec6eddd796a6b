/*
 * Checks comparing, searching, character classes and trimming, mostly with pairs of calls that
 * differ only in case handling or at a boundary. Comparison tables reduce results to their sign,
 * and separate checks fix the few exact return values. Search tests cover empty, null and too-long
 * arguments along with start offsets at and past the end. The trimming and replacing functions
 * change their argument, so consecutive checks there often continue with the text left by the
 * previous call.
 */
#include <gtest/gtest.h>

#include <map>

#include "util/qvStringUtils.h"

namespace
{
// Turns a difference of any size into -1, 0 or 1: for 32 it is 1 - 0, for -67 it is 0 - 1.
int sign(int inValue)
{
	return (inValue > 0) - (inValue < 0);
}

using SU = qvStringUtils;
}

TEST(qvStringUtilsCompare, StringCompareFoldsToUpperAndComparesSignedBytes)
{
	struct Case
	{
		const char* itsA;
		const char* itsB;
		bool itsCaseSensitive;
		int itsSign;
	};
	// Folding goes to upper case, which decides where "_" (0x5F) sorts: after "A" (0x41), but
	// before an unfolded "a" (0x61). Since bytes are signed, 0xE9 counts as -23 and is even below
	// the terminating 0, so "abc\xE9" comes before "abc".
	const Case kCases[] = {
	    {"abc", "ABC", false, 0},
	    {"abc", "ABC", true, 1},
	    {"_", "a", false, 1},  // '_' is compared with 'A'
	    {"_", "a", true, -1},
	    {"\xE9", "A", false, -1}, // bytes above 0x7F are negative
	    {"ab", "abc", false, -1},
	    {"abc", "ab", false, 1},
	    {"abc\xE9", "abc", false, -1},
	    {"", "", true, 0},
	    {"Zone", "zonE", false, 0},
	};
	for (const Case& theCase : kCases)
		EXPECT_EQ(sign(SU::stringCompare(theCase.itsA, theCase.itsB, theCase.itsCaseSensitive)), theCase.itsSign)
		    << theCase.itsA << " / " << theCase.itsB;
	// The result is the difference of the first unequal characters, here 32. In the next check the
	// shorter text supplies 0, which leaves minus the folded "C".
	EXPECT_EQ(SU::stringCompare("abc", "ABC", true), 0x61 - 0x41);
	EXPECT_EQ(SU::stringCompare("ab", "abc", false), -'C');
}

TEST(qvStringUtilsCompare, LowercaseCompareOrdersMapKeysWithoutCase)
{
	std::map<std::string, int, SU::lowercase_compare> theMap;
	theMap["Alpha"] = 1;
	// Finds the entry made for "Alpha": the value becomes 2, but the key keeps its first spelling,
	// as the list of keys below shows.
	theMap["ALPHA"] = 2;
	theMap["beta"] = 3;
	theMap["_x"] = 4;
	ASSERT_EQ(theMap.size(), 3u);
	EXPECT_EQ(theMap["alpha"], 2);
	std::vector<std::string> theKeys;
	for (const auto& theEntry : theMap)
		theKeys.push_back(theEntry.first);
	// "_x" comes last because the keys are ordered by their upper-case form; with lower-case
	// folding it would be first.
	EXPECT_EQ(theKeys, (std::vector<std::string>{"Alpha", "beta", "_x"}));
}

TEST(qvStringUtilsCompare, StringCompareAsNumbers)
{
	struct Case
	{
		const char* itsA;
		const char* itsB;
		int itsSign;
	};
	// The sign decides first, then the length of the integer part, so "9" is below "10". Leading
	// zeros count towards that length, which puts "007" above "7". Fractions compare digit by
	// digit, and trailing zeros do not matter: "1.5" equals "1.50" and exceeds "1.25".
	const Case kCases[] = {
	    {"-5", "3", -1},   {"3", "-5", 1},    {"+12", "9", 1},   {"-12", "-9", -1}, {"42", "42", 0},
	    {"007", "7", 1},   {"9", "10", -1},   {"100", "99", 1},  {"123", "124", -1}, {"12", "123", -1},
	    {"+5", "5", 0},    {"-0", "-0", 0},   {"1.5", "1.25", 1}, {"1.5", "1.50", 0}, {"2.1", "10", -1},
	    {"-1.5", "-1.25", -1},
	};
	for (const Case& theCase : kCases)
		EXPECT_EQ(sign(SU::stringCompareAsNumbers(theCase.itsA, theCase.itsB)), theCase.itsSign)
		    << theCase.itsA << " / " << theCase.itsB;
	// With different signs the result is exactly -1 or 1, so the sign helper is not needed.
	EXPECT_EQ(SU::stringCompareAsNumbers("-5", "3"), -1);
	EXPECT_EQ(SU::stringCompareAsNumbers("3", "-5"), 1);
}

TEST(qvStringUtilsSearch, StrposBothForms)
{
	// The offset skips the hit at 1. The position returned counts from the start of the text, not
	// from the offset.
	EXPECT_EQ(SU::strpos("abcabc", "BC", 2, false), 4u);
	EXPECT_EQ(SU::strpos("abcabc", "BC", 2, true), SU::kNotFound);
	EXPECT_EQ(SU::strpos(std::string("abcabc"), std::string("BC"), 2, false), 4u);
	EXPECT_EQ(SU::strpos(std::string("abcabc"), std::string("bc"), 0, true), 1u);
	EXPECT_EQ(SU::strpos("abc", "abc", 0, true), 0u);
	EXPECT_EQ(SU::strpos("abc", "abc", 1, true), SU::kNotFound);
	// The last character can still be found from its own index; from 3, the length, or from beyond
	// it, the search finds nothing.
	EXPECT_EQ(SU::strpos("abc", "c", 2, true), 2u);
	EXPECT_EQ(SU::strpos("abc", "c", 3, true), SU::kNotFound);
	EXPECT_EQ(SU::strpos("abc", "c", 100, true), SU::kNotFound);
	// An empty search text is never found, not even at offset 0, and null on either side is
	// treated as not found too.
	EXPECT_EQ(SU::strpos("abc", "", 0, true), SU::kNotFound);
	EXPECT_EQ(SU::strpos(nullptr, "a", 0, true), SU::kNotFound);
	EXPECT_EQ(SU::strpos("a", nullptr, 0, true), SU::kNotFound);
	EXPECT_EQ(SU::strpos(std::string(), std::string("a"), 0, true), SU::kNotFound);
	EXPECT_EQ(SU::strpos(std::string("ab"), std::string("abc"), 0, true), SU::kNotFound);
	// The std::string form sees bytes after a NUL.
	EXPECT_EQ(SU::strpos(std::string("a\0b", 3), std::string("b"), 0, true), 2u);
}

TEST(qvStringUtilsSearch, PrefixSuffixAndContains)
{
	EXPECT_TRUE(SU::startsWith("Hello", "hel", false));
	EXPECT_FALSE(SU::startsWith("Hello", "hel", true));
	// An empty prefix does not match, contrary to the usual convention; the suffix and contains
	// checks below follow the same rule.
	EXPECT_FALSE(SU::startsWith("Hello", "", false));
	EXPECT_FALSE(SU::startsWith(nullptr, "a", false));
	EXPECT_FALSE(SU::startsWith("He", "Hello", false));
	EXPECT_TRUE(SU::startsWith(std::string("Hello"), std::string("HELLO"), false));
	EXPECT_FALSE(SU::startsWith(std::string("Hello"), std::string(), false));
	EXPECT_FALSE(SU::startsWith(std::string("He"), std::string("Hel"), false));

	EXPECT_TRUE(SU::endsWith("zone.example.", "EXAMPLE.", false));
	EXPECT_FALSE(SU::endsWith("zone.example.", "EXAMPLE.", true));
	EXPECT_FALSE(SU::endsWith("abc", "", false));
	EXPECT_FALSE(SU::endsWith(std::string("abc"), std::string(), false));
	// A suffix longer than the text must be refused before a start position is worked out, as the
	// subtraction would go below zero.
	EXPECT_FALSE(SU::endsWith(std::string("c"), std::string("abc"), false));
	EXPECT_TRUE(SU::endsWith(std::string("abcabc"), std::string("ABC"), false));

	EXPECT_TRUE(SU::contains("alpha beta", "A B", false));
	EXPECT_FALSE(SU::contains("alpha beta", "A B", true));
	EXPECT_FALSE(SU::contains("abc", "", false));
	EXPECT_TRUE(SU::contains(std::string("abc"), std::string("bC"), false));
}

TEST(qvStringUtilsSearch, MatchStringOperators)
{
	struct Case
	{
		const char* itsText;
		const char* itsPattern;
		// Kept as int so that rows can also carry values such as 7 and -1, which are no known
		// operators and match nothing.
		int itsOperator;
		bool itsMatches;
	};
	// 0 accepts the text whatever the pattern is; 1 to 4 test the start, the end, a part and the
	// whole, ignoring case. An empty pattern fails with 1 to 3 and matches under 4 only if the
	// text is empty too.
	const Case kCases[] = {
	    {"anything", "zzz", 0, true},  {"anything", "zzz", 7, false}, {"abc", "", 4, false},
	    {"", "", 4, true},             {"abc", "", 1, false},         {"abc", "", 2, false},
	    {"abc", "", 3, false},         {"Hello", "he", 1, true},      {"Hello", "LO", 2, true},
	    {"Hello", "ELL", 3, true},     {"Hello", "hello", 4, true},   {"Hello", "hell", 4, false},
	    {"Hello", "lo", 1, false},     {"Hello", "x", 3, false},      {"abc", "abc", -1, false},
	};
	for (const Case& theCase : kCases)
		EXPECT_EQ(SU::matchString(theCase.itsText, theCase.itsPattern,
		                          static_cast<SU::matchOperator>(theCase.itsOperator)),
		          theCase.itsMatches)
		    << theCase.itsText << " / " << theCase.itsPattern << " / " << theCase.itsOperator;
}

TEST(qvStringUtilsSearch, ReplaceMatchedString)
{
	struct Case
	{
		const char* itsText;
		const char* itsPattern;
		const char* itsReplacement;
		SU::matchOperator itsOperator;
		bool itsAll;
		const char* itsResult;
	};
	// Only the matched part is exchanged: "HE" covers two letters of "hello", giving "je" + "llo".
	// With match_any the whole text is replaced. The last flag matters for match_contains, where
	// it goes on past the first hit.
	const Case kCases[] = {
	    {"aXbXc", "x", "--", SU::match_contains, false, "a--bXc"},
	    {"aXbXc", "x", "--", SU::match_contains, true, "a--b--c"},
	    {"hello", "HE", "je", SU::match_startsWith, false, "jello"},
	    {"hello", "HE", "je", SU::match_any, false, "je"},
	    {"hello", "LLO", "p", SU::match_endsWith, false, "hep"},
	    {"hello", "HELLO", "bye", SU::match_equals, false, "bye"},
	    {"hello", "xyz", "bye", SU::match_contains, true, "hello"},
	    {"hello", "", "bye", SU::match_startsWith, false, "hello"},
	    // The inserted text is not searched again.
	    {"aaa", "a", "aa", SU::match_contains, true, "aaaaaa"},
	};
	for (const Case& theCase : kCases)
		EXPECT_EQ(SU::replaceMatchedString(theCase.itsText, theCase.itsPattern, theCase.itsReplacement,
		                                   theCase.itsOperator, theCase.itsAll),
		          theCase.itsResult)
		    << theCase.itsText << " / " << theCase.itsPattern;
}

TEST(qvStringUtilsSearch, FindInVectorAndBlock)
{
	std::vector<std::string> theVector{"one", "Two", "two", "three"};
	// Without case the first hit is "Two" at 1; the exact search passes it and stops at 2.
	EXPECT_EQ(SU::findInVector("TWO", theVector, false) - theVector.begin(), 1);
	EXPECT_EQ(SU::findInVector("two", theVector, true) - theVector.begin(), 2);
	EXPECT_EQ(SU::findInVector("four", theVector, false), theVector.end());
	const std::vector<std::string>& theConst = theVector;
	EXPECT_EQ(SU::findInVector("THREE", theConst, false) - theConst.begin(), 3);
	// "three" lies at index 3, just outside the range, so the end of that range is returned and
	// not the end of the vector.
	EXPECT_EQ(SU::findInVector("three", theVector.begin(), theVector.begin() + 3, false), theVector.begin() + 3);

	// The block has a NUL inside and none at the end, so both lengths must be passed explicitly.
	const char theBlock[] = {'x', '\0', 'A', 'b', 'c', 'a', 'B'};
	EXPECT_EQ(SU::findInBlock(theBlock, sizeof(theBlock), "ab", 2, 0, false), 2u);
	EXPECT_EQ(SU::findInBlock(theBlock, sizeof(theBlock), "ab", 2, 3, false), 5u);
	// The block holds "Ab" and "aB" but no exact "ab", hence the not-found value 0xFFFFFFFF.
	EXPECT_EQ(SU::findInBlock(theBlock, sizeof(theBlock), "ab", 2, 0, true), 0xFFFFFFFFu);
	EXPECT_EQ(SU::findInBlock(theBlock, sizeof(theBlock), "\0A", 2, 0, true), 1u);
	EXPECT_EQ(SU::findInBlock(theBlock, sizeof(theBlock), "", 0, 0, true), 0xFFFFFFFFu);
	// Two bytes in a block of 7 can start at 5 at the latest, so the match there is missed from
	// offset 6.
	EXPECT_EQ(SU::findInBlock(theBlock, sizeof(theBlock), "aB", 2, 6, true), 0xFFFFFFFFu);
	EXPECT_EQ(SU::findInBlock(theBlock, sizeof(theBlock), "aB", 2, 99, true), 0xFFFFFFFFu);
}

TEST(qvStringUtilsCase, FoldingIsAsciiOnly)
{
	EXPECT_EQ(SU::uppercase("abc-XYZ_\xE9"), "ABC-XYZ_\xE9");
	EXPECT_EQ(SU::lowercase("ABC-xyz_\xC9"), "abc-xyz_\xC9");
	EXPECT_EQ(SU::toUpper('a'), 'A');
	// "{" directly follows "z", and "@" below directly precedes "A"; both guard the edges of the
	// letter ranges.
	EXPECT_EQ(SU::toUpper('{'), '{');
	// -23 is the byte 0xE9 as a signed char; negative values pass through unchanged.
	EXPECT_EQ(SU::toUpper(-23), -23);
	EXPECT_EQ(SU::toLower('Z'), 'z');
	EXPECT_EQ(SU::toLower('@'), '@');
}

TEST(qvStringUtilsClasses, CharacterAndTextClasses)
{
	// The cast selects the overload for one character; a std::string goes to the one for whole
	// texts.
	EXPECT_TRUE(SU::isAlpha(static_cast<un8>('q')));
	EXPECT_FALSE(SU::isAlpha(static_cast<un8>(0xE9)));
	EXPECT_FALSE(SU::isAlpha(std::string()));
	EXPECT_TRUE(SU::isAlpha(std::string("abcXYZ")));
	EXPECT_FALSE(SU::isAlpha(std::string("abc1")));
	EXPECT_TRUE(SU::isAlphaNum(static_cast<un8>('7')));
	EXPECT_TRUE(SU::isAlphanumeric("ab12"));
	EXPECT_FALSE(SU::isAlphanumeric("ab-12"));
	EXPECT_FALSE(SU::isAlphanumeric(""));
	// Empty text has no digits and fails, as it does for the letter tests. The printable,
	// non-white-space and non-control tests look for a forbidden character instead, so for the
	// first two of them empty text passes below.
	EXPECT_FALSE(SU::isDigits(""));
	EXPECT_FALSE(SU::isDigits(nullptr));
	EXPECT_TRUE(SU::isDigits("0123"));
	EXPECT_FALSE(SU::isDigits("12a"));
	EXPECT_TRUE(SU::isHexDigits("09afAF"));
	EXPECT_FALSE(SU::isHexDigits("0g"));
	EXPECT_FALSE(SU::isHexDigits(nullptr));
	EXPECT_TRUE(SU::isHexDigit('F'));
	EXPECT_FALSE(SU::isHexDigit('G'));
	EXPECT_TRUE(SU::isPrintable(""));
	EXPECT_TRUE(SU::isPrintable("a b~"));
	EXPECT_FALSE(SU::isPrintable("a\tb"));
	EXPECT_TRUE(SU::isNonWhiteSpace(""));
	EXPECT_FALSE(SU::isNonWhiteSpace("a b"));
	EXPECT_FALSE(SU::isNonWhiteSpace("a\nb"));
	EXPECT_TRUE(SU::isNonCntrl("a b"));
	// 0x7F is the control character DEL, although it lies above the printable range.
	EXPECT_FALSE(SU::isNonCntrl("a\x7F"));
	EXPECT_TRUE(SU::isLegalURLPartString("Az09-._~"));
	EXPECT_FALSE(SU::isLegalURLPartString("a/b"));
	EXPECT_FALSE(SU::isLegalURLPartString(""));
}

TEST(qvStringUtilsTrim, TrimStripTruncateAndReplaceChar)
{
	std::string theText = "xxxaxx";
	EXPECT_EQ(SU::trim(theText, 'x'), "a");
	// The same string is returned by reference, so calls can be chained.
	EXPECT_EQ(&SU::trim(theText, 'x'), &theText);
	theText = "xxxx";
	EXPECT_EQ(SU::trim(theText, 'x'), "");
	theText = "--a-b--";
	EXPECT_EQ(SU::trimLeft(theText, '-'), "a-b--");
	// Works on "a-b--", which the previous call left in the variable.
	EXPECT_EQ(SU::trimRight(theText, '-'), "a-b");
	theText = "";
	EXPECT_EQ(SU::trimRight(theText, '-'), "");

	EXPECT_EQ(SU::strip(" \t\r\n a b \n"), "a b");
	EXPECT_EQ(SU::stripLeft("  a b  "), "a b  ");
	EXPECT_EQ(SU::stripRight("  a b  "), "  a b");
	EXPECT_EQ(SU::strip(" \t "), "");

	// The limit includes the marker: 5 leaves room for 2 characters and "...". At 3 no character
	// of the text would fit, and the result is empty instead of a bare marker. Text no longer than
	// the limit stays whole.
	EXPECT_EQ(SU::truncate("abcdefgh", 5, "..."), "ab...");
	EXPECT_EQ(SU::truncate("abcdefgh", 3, "..."), "");
	EXPECT_EQ(SU::truncate("abcdefgh", 4, "..."), "a...");
	EXPECT_EQ(SU::truncate("abcdefgh", 8, "..."), "abcdefgh");
	EXPECT_EQ(SU::truncate("abcdefgh", 2, ""), "ab");

	// The replacement goes byte by byte, so the tab, 0x01 and 0xE9 become one dot each and the
	// length is kept.
	EXPECT_EQ(SU::makePrintable("a\tb\x01\xE9z"), "a.b..z");

	theText = "a.b.c.d";
	// The last argument limits the number of replacements, so the third dot stays. The variable
	// itself changes: the call with 0 leaves that state as it is, and the final call turns the two
	// dashes into slashes.
	EXPECT_EQ(SU::replaceChar(theText, '.', '-', 2), "a-b-c.d");
	EXPECT_EQ(SU::replaceChar(theText, '.', '-', 0), "a-b-c.d");
	EXPECT_EQ(SU::replaceChar(theText, '-', '/', 0xFFFFFFFF), "a/b/c.d");
}

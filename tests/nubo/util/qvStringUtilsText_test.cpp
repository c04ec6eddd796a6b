/*
 * Checks quoting, escaping, hexadecimal and wide-character conversion, line endings and domain
 * name forms against exact expected texts. Inputs that trip an internal check are observed through
 * the info log: a helper object registers a handler for its lifetime, gathers the logged lines in
 * one static list and extracts the failed expressions from them. Tests using it first assert that
 * ordinary input logged nothing, then provoke the failures and compare the expressions in order.
 * The wide-text test depends on the process locale, which it switches and later restores.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "debug/qvInfoLog.h"
#include "util/qvStringUtils.h"

namespace
{
using SU = qvStringUtils;

// Collects the lines of failed checks while a test runs.
class AssertionLines
{
public:
	// The handler is tied to the lifetime of the object, so a test that returns early still
	// unregisters it.
	AssertionLines() { qvInfoLog::registerHandler(&AssertionLines::collect, 7); }
	~AssertionLines()
	{
		// Unregistering comes first, so that no line can arrive after the list is emptied for the
		// next test.
		qvInfoLog::unRegisterHandler(&AssertionLines::collect);
		lines().clear();
	}
	static std::vector<std::string>& lines()
	{
		// The handler is a static function without an object, so the list has to be static too.
		// Instances therefore share it and should not overlap.
		static std::vector<std::string> sLines;
		return sLines;
	}
	// The checked expressions, in order.
	static std::vector<std::string> expressions()
	{
		std::vector<std::string> theExpressions;
		for (const std::string& theLine : lines())
		{
			const size_t theStart = theLine.find("Offending command: \"");
			// Other log lines are passed over; a line counts only if it begins with the assertion
			// text and also names the command.
			if (theLine.rfind("Assertion failed.  File: ", 0) == 0 && theStart != std::string::npos)
			{
				const size_t theFrom = theStart + std::strlen("Offending command: \"");
				// Takes what follows the marker and leaves out the last two characters of the
				// line, the closing quote and one more after it.
				theExpressions.push_back(theLine.substr(theFrom, theLine.size() - theFrom - 2));
			}
		}
		return theExpressions;
	}

private:
	static bool collect(qvInfoLogLevel inLevel, const std::string& inText)
	{
		// Lines of other levels are dropped here, yet the handler returns true for them as well.
		if (inLevel == 5)
			lines().push_back(inText);
		return true;
	}
};
}

TEST(qvStringUtilsText, Quoting)
{
	// Both ends must carry the same quote, and one character cannot serve as both, so a lone quote
	// is not a quoted string.
	EXPECT_TRUE(SU::isQuotedString("'a'"));
	EXPECT_TRUE(SU::isQuotedString("\"\""));
	EXPECT_FALSE(SU::isQuotedString("\"a'"));
	EXPECT_FALSE(SU::isQuotedString("\""));
	EXPECT_FALSE(SU::isQuotedString("`a`"));
	EXPECT_EQ(SU::quoteString("abc"), "\"abc\"");
	// A text that is already quoted stays as it is, even with single quotes. A lone quote does not
	// count as quoted and is wrapped, giving three.
	EXPECT_EQ(SU::quoteString("'abc'"), "'abc'");
	EXPECT_EQ(SU::quoteString(""), "\"\"");
	EXPECT_EQ(SU::quoteString("\""), "\"\"\"");
	EXPECT_EQ(SU::unQuoteString("'abc'"), "abc");
	EXPECT_EQ(SU::unQuoteString("\"abc'"), "\"abc'");
	EXPECT_EQ(SU::unQuoteString("\"\""), "");
	EXPECT_TRUE(SU::isBracedString("{}"));
	EXPECT_FALSE(SU::isBracedString("}{"));
	EXPECT_FALSE(SU::isBracedString("{"));
	// The braces go only as a pair; if one is missing, the text comes back unchanged.
	EXPECT_EQ(SU::unBraceString("{1234-ab}"), "1234-ab");
	EXPECT_EQ(SU::unBraceString("{1234-ab"), "{1234-ab");
}

TEST(qvStringUtilsText, Escaping)
{
	struct Case
	{
		const char* itsInput;
		const char* itsEscaped;
	};
	// A quote that already has a backslash in front gets no second one.
	const Case kEscapes[] = {
	    {"say \"hi\" \\\"there\\\"", "say \\\"hi\\\" \\\"there\\\""},
	    {"\"", "\\\""},
	    {"plain", "plain"},
	};
	for (const Case& theCase : kEscapes)
		EXPECT_EQ(SU::escapeQuote(theCase.itsInput), theCase.itsEscaped) << theCase.itsInput;

	// In this table the second member holds the unescaped result. Only a backslash that escapes a
	// quote is removed; the one in front of "n" stays.
	const Case kUnescapes[] = {
	    {"a\\\"b", "a\"b"},
	    {"a\\nb", "a\\nb"},
	    {"a\\", "a\\"},
	    {"\\\\\"", "\\\\\""},           // an escaped backslash, then a bare quote
	    {"\\\\\\\"", "\\\\\\\""},       // the third backslash follows a consumed backslash
	    {"\\\"\\\"", "\"\""},
	};
	for (const Case& theCase : kUnescapes)
		EXPECT_EQ(SU::unescapeQuote(theCase.itsInput), theCase.itsEscaped) << theCase.itsInput;
	EXPECT_EQ(SU::unescapeQuote(SU::escapeQuote("x \"y\" z")), "x \"y\" z");

	// The second argument is a set of characters, not a pattern: each of them found in the text
	// gets a backslash.
	EXPECT_EQ(SU::addSlashes("a.b*c", ".*"), "a\\.b\\*c");
	EXPECT_EQ(SU::addSlashes("abc", ""), "abc");
}

TEST(qvStringUtilsText, UnescapeOctals)
{
	AssertionLines theLines;
	struct Case
	{
		// Both members are std::string because some rows contain NUL bytes, at which a char
		// pointer would end.
		std::string itsInput;
		std::string itsOutput;
	};
	// At most three octal digits are read. "\101" is 65, "A"; "\60" stops at "x" and is 48, "0";
	// in "\1234" the value is octal 123, 0x53, and the "4" remains as text. A backslash without an
	// octal digit is kept.
	const Case kCases[] = {
	    {"\\101\\60x", "A0x"},
	    {"\\q", "\\q"},
	    {"end\\", "end\\"},
	    {"\\1234", std::string("\x53") + "4"},
	    {"\\0", std::string(1, '\0')},
	    {"\\8", "\\8"},
	    {"\\376", "\xFE"},
	    {std::string("a\0\\101", 6), "a"}, // stops at the first NUL
	};
	for (const Case& theCase : kCases)
		EXPECT_EQ(SU::unescapeOctals(theCase.itsInput), theCase.itsOutput) << theCase.itsInput;
	// Must come before the next two calls, because the collected lines add up.
	EXPECT_TRUE(theLines.expressions().empty());
	EXPECT_EQ(SU::unescapeOctals("\\777"), "\xFF"); // 511 modulo 256
	// 255 is the first value to fail the logged check; 254 in the table passes. The byte is
	// produced all the same.
	EXPECT_EQ(SU::unescapeOctals("\\377"), "\xFF");
	EXPECT_EQ(theLines.expressions(), (std::vector<std::string>{"ch < 0xFF", "ch < 0xFF"}));
}

TEST(qvStringUtilsText, ReplaceStringAndParams)
{
	EXPECT_EQ(SU::replaceString("aaa", "a", "b", false), "baa");
	EXPECT_EQ(SU::replaceString("aaa", "a", "b", true), "bbb");
	// The search goes on behind the inserted text, so this ends after three replacements. An empty
	// search text inserts once at the front, whatever the last argument says.
	EXPECT_EQ(SU::replaceString("aaa", "a", "aa", true), "aaaaaa");
	EXPECT_EQ(SU::replaceString("aAa", "A", "", true), "aa");
	EXPECT_EQ(SU::replaceString("abc", "", "x", false), "xabc");
	EXPECT_EQ(SU::replaceString("abc", "", "x", true), "xabc");
	EXPECT_EQ(SU::replaceString("abc", "z", "x", true), "abc");

	std::string theText = "Zone $z and $z";
	// The text is changed in place and also returned. The "$z" brought in by the replacement is
	// not expanded again.
	EXPECT_EQ(SU::replaceParam(theText, 'z', "x$zy"), "Zone x$zy and x$zy");
	EXPECT_EQ(theText, "Zone x$zy and x$zy");
	EXPECT_EQ(SU::replaceAndReturnParam("$a$b$a", 'a', "1"), "1$b1");
	EXPECT_EQ(SU::replaceAndReturnParam("$A", 'a', "1"), "$A");
}

TEST(qvStringUtilsText, ReplaceInBufferIgnoresCaseAndStaysInCapacity)
{
	struct Case
	{
		const char* itsText;
		const char* itsFrom;
		const char* itsTo;
		bool itsAll;
		size_t itsCapacity;
		const char* itsResult;
	};
	// The capacity includes the terminating NUL: with 6, five characters fit, so the third "bb" is
	// cut to "b". With 7, "aXYZcdef" loses its last two. An empty search text changes nothing
	// here, unlike in the std::string form.
	const Case kCases[] = {
	    {"Hello World", "o", "0", true, 32, "Hell0 W0rld"},
	    {"Hello World", "O", "0", false, 32, "Hell0 World"},
	    {"aaa", "A", "bb", true, 32, "bbbbbb"},
	    {"aaa", "a", "bb", true, 6, "bbbbb"},      // 5 characters fit
	    {"abcdef", "b", "XYZ", false, 7, "aXYZcd"}, // the tail is cut at the capacity
	    {"abcdef", "b", "XYZWVUTS", false, 7, "aXYZWV"},
	    {"abcdef", "cd", "", true, 7, "abef"},
	    {"abc", "", "x", true, 8, "abc"},
	    {"abc", "abc", "abc", true, 8, "abc"},
	    {"xx", "x", "x", true, 3, "xx"},
	};
	for (const Case& theCase : kCases)
	{
		char theBuffer[40];
		// The filler makes a write beyond the capacity visible. The buffer must stay larger than
		// the biggest capacity, 32, because the byte at that index is read below.
		std::memset(theBuffer, '#', sizeof(theBuffer));
		std::strcpy(theBuffer, theCase.itsText);
		EXPECT_EQ(SU::replaceString(theBuffer, theCase.itsFrom, theCase.itsTo, theCase.itsAll, theCase.itsCapacity),
		          theBuffer);
		EXPECT_STREQ(theBuffer, theCase.itsResult) << theCase.itsText << " / " << theCase.itsFrom;
		EXPECT_EQ(theBuffer[theCase.itsCapacity], '#') << "wrote beyond the capacity";
	}
}

TEST(qvStringUtilsText, HexadecimalTexts)
{
	std::string theOut = "pre";
	const un8 theBytes[] = {0x0A, 0xFF};
	// Appends to the text, with the prefix in front of each byte; hence the clear before the next
	// call.
	SU::bufToHexStr(theOut, theBytes, 2, "%", false);
	EXPECT_EQ(theOut, "pre%0a%ff");
	theOut.clear();
	SU::bufToHexStr(theOut, theBytes, 2, "", true);
	EXPECT_EQ(theOut, "0AFF");

	struct Case
	{
		const char* itsHex;
		bool itsSkip;
		bool itsResult;
		std::vector<un8> itsBytes;
	};
	// On failure the count still tells how many bytes were begun. A single last digit fills the
	// upper half, so "0a1" ends in 0x10; in the same way "0g" leaves one byte 0x00 before it
	// fails.
	const Case kCases[] = {
	    {"0a Ff", true, true, {0x0A, 0xFF}},
	    {" 0 a\tF\nf ", true, true, {0x0A, 0xFF}},
	    {"0a Ff", false, false, {0x0A}},
	    {"0a1", false, true, {0x0A, 0x10}},
	    {"0g", false, false, {0x00}},
	    {"", false, true, {}},
	    {"x", true, false, {}},
	};
	for (const Case& theCase : kCases)
	{
		un8 theBuffer[16] = {};
		// Starts at a wrong value to prove that it is also set for empty and failing input.
		un32 theCount = 99;
		EXPECT_EQ(SU::hexStrToBuf(theBuffer, theCount, theCase.itsHex, theCase.itsSkip), theCase.itsResult)
		    << theCase.itsHex;
		EXPECT_EQ(std::vector<un8>(theBuffer, theBuffer + theCount), theCase.itsBytes) << theCase.itsHex;
	}

	un8 theValue = 77;
	EXPECT_TRUE(SU::hexToNum('f', theValue));
	EXPECT_EQ(theValue, 15);
	EXPECT_TRUE(SU::hexToNum('7', theValue));
	EXPECT_EQ(theValue, 7);
	// A bad digit leaves the output alone, so the 7 from the call before remains.
	EXPECT_FALSE(SU::hexToNum('g', theValue));
	EXPECT_EQ(theValue, 7);

	EXPECT_EQ(SU::asciiStringToHex("AZ", false), "415a");
	EXPECT_EQ(SU::asciiStringToHex("AZ", true), "415A");
	// Bytes are not padded: 5 gives one digit, while 0xE9 is negative as a signed char and widens
	// to FFFFFFE9.
	EXPECT_EQ(SU::asciiStringToHex("\x05\xE9", true), "5FFFFFFE9");
	EXPECT_EQ(SU::asciiStringToHex("", true), "");

	std::string theText = "untouched";
	// The 00 pair ends the text, so the 43 behind it is lost. Below, a single "4" is read as 0x40,
	// "@", and the unprintable 09 turns into a dot.
	EXPECT_TRUE(SU::hexStringToAscii("41420043", theText));
	EXPECT_EQ(theText, "AB");
	EXPECT_TRUE(SU::hexStringToAscii("4", theText));
	EXPECT_EQ(theText, "@");
	EXPECT_TRUE(SU::hexStringToAscii("41094a", theText));
	EXPECT_EQ(theText, "A.J");
	theText = "untouched";
	EXPECT_FALSE(SU::hexStringToAscii("4x", theText));
	EXPECT_EQ(theText, "untouched");
	EXPECT_FALSE(SU::hexStringToAscii("41 42", theText));
	EXPECT_TRUE(SU::hexStringToAscii("", theText));
	EXPECT_EQ(theText, "");
}

TEST(qvStringUtilsText, WideTexts)
{
	const char* const thePrevious = std::setlocale(LC_CTYPE, nullptr);
	// A copy is needed, since a later setlocale call may overwrite the string behind the pointer.
	const std::string theSaved = thePrevious != nullptr ? thePrevious : "C";
	// Stops the test where the locale is not installed; a failed setlocale changes nothing, so
	// there is nothing to restore.
	ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);

	EXPECT_EQ(SU::strToWstr(std::string("Zone \xC3\xA9t\xC3\xA9")), L"Zone \u00E9t\u00E9");
	EXPECT_EQ(SU::wstrToStr(std::wstring(L"\u00E9t\u00E9")), "\xC3\xA9t\xC3\xA9");
	EXPECT_EQ(SU::strToWstr(static_cast<const char*>(nullptr)), L"");
	EXPECT_EQ(SU::wstrToStr(static_cast<const wchar_t*>(nullptr)), "");
	EXPECT_EQ(SU::strToWstr("abc"), L"abc");
	EXPECT_EQ(SU::wstrToStr(L"abc"), "abc");

	wchar_t* theWide = nullptr;
	// The count includes the terminator: three characters and a NUL make 4. The caller owns the
	// array and must release it with delete[].
	EXPECT_EQ(SU::strToWstr(std::string("ab\xC3\xA9"), theWide), 4u);
	ASSERT_NE(theWide, nullptr);
	EXPECT_EQ(std::wstring(theWide), L"ab\u00E9");
	delete[] theWide;
	char* theNarrow = nullptr;
	EXPECT_EQ(SU::wstrToStr(std::wstring(L"\u00E9"), theNarrow), 3u);
	ASSERT_NE(theNarrow, nullptr);
	EXPECT_STREQ(theNarrow, "\xC3\xA9");
	delete[] theNarrow;

	// A broken sequence: the array forms report it, the others throw.
	theWide = nullptr;
	// 0xC3 opens a two-byte sequence that never ends. The pointer stays null, so there is nothing
	// to delete.
	EXPECT_EQ(SU::strToWstr(std::string("a\xC3"), theWide), std::numeric_limits<size_t>::max());
	EXPECT_EQ(theWide, nullptr);
	std::wstring theOut;
	try
	{
		SU::strToWstr(std::string("\xFF"), theOut);
		ADD_FAILURE() << "no exception";
	}
	catch (const std::invalid_argument& theError)
	{
		EXPECT_STREQ(theError.what(), "Invalid character sequence.");
	}
	// 0xD800 is half of a surrogate pair and has no UTF-8 form of its own.
	EXPECT_THROW(SU::wstrToStr(std::wstring(1, static_cast<wchar_t>(0xD800))), std::invalid_argument);

	std::setlocale(LC_CTYPE, theSaved.c_str());
}

TEST(qvStringUtilsText, LineEndings)
{
	AssertionLines theLines;
	struct Case
	{
		const char* itsInput;
		un8 itsFormat;
		bool itsEnsure;
		const char* itsInPlace;
		const char* itsConst;
	};
	// Formats 1 to 4 write LF, CR LF, CR and a blank. CR LF is read as one break. With the last
	// flag set, a missing final break is added, even to empty text.
	const Case kCases[] = {
	    {"a\r\nb\rc\n", 1, false, "a\nb\nc\n", "a\nb\nc\n"},
	    {"a\r\nb\rc\n", 2, false, "a\r\nb\r\nc\r\n", "a\r\nb\r\nc\r\n"},
	    {"a\r\nb\rc\n", 3, false, "a\rb\rc\r", "a\rb\rc\r"},
	    {"a\r\nb\rc\n", 4, false, "a b c ", "a b c "},
	    {"a\n\rb", 2, false, "a\r\n\r\nb", "a\r\n\r\nb"}, // LF CR is two breaks
	    {"", 1, true, "\n", "\n"},
	    {"", 1, false, "", ""},
	    {"x", 2, true, "x\r\n", "x\r\n"},
	    {"x\r", 2, true, "x\r\n", "x\r\n"},
	    {"x\n", 3, true, "x\r", "x\r"},
	    {"x ", 4, true, "x  ", "x "}, // the copy does not add a space after a space
	};
	for (const Case& theCase : kCases)
	{
		std::string theText = theCase.itsInput;
		// Comparing addresses shows that the reference returned is the caller's own string.
		EXPECT_EQ(&SU::convertLineEndings(theText, theCase.itsFormat, theCase.itsEnsure), &theText);
		EXPECT_EQ(theText, theCase.itsInPlace) << "format " << int(theCase.itsFormat);
		EXPECT_EQ(SU::convertLineEndingsConst(theCase.itsInput, theCase.itsFormat, theCase.itsEnsure),
		          theCase.itsConst)
		    << "format " << int(theCase.itsFormat);
	}
	EXPECT_TRUE(theLines.expressions().empty());

	std::string theText = "a\r\nb";
	// Both bad formats are logged, but 0 then works like 1, while 5 leaves the text untouched.
	EXPECT_EQ(SU::convertLineEndings(theText, 0, false), "a\nb");
	theText = "a\r\nb\n";
	EXPECT_EQ(SU::convertLineEndings(theText, 5, false), "a\r\nb\n");
	EXPECT_EQ(theLines.expressions(),
	          (std::vector<std::string>{"inFormat > 0 && inFormat < 5", "inFormat > 0 && inFormat < 5"}));
	// Drops the two entries above, so that the list below belongs to the copying form alone: one
	// entry for 0 and two for 9, which then writes blanks like 4.
	theLines.lines().clear();
	EXPECT_EQ(SU::convertLineEndingsConst("a\r\nb", 0, true), "a\nb\n");
	EXPECT_EQ(SU::convertLineEndingsConst("a\r\nb", 9, false), "a b");
	EXPECT_EQ(theLines.expressions(), (std::vector<std::string>{"inFormat > 0 && inFormat < 5",
	                                                            "inFormat > 0 && inFormat < 5", "inFormat == 4"}));
}

TEST(qvStringUtilsText, DnsNameForms)
{
	// A trailing dot marks a complete name, which is returned as it is. "@" and the empty name
	// both mean the domain itself.
	EXPECT_EQ(SU::qualifyName("alpha", "beta.gamma."), "alpha.beta.gamma.");
	EXPECT_EQ(SU::qualifyName("@", "beta.gamma."), "beta.gamma.");
	EXPECT_EQ(SU::qualifyName("", "beta.gamma."), "beta.gamma.");
	EXPECT_EQ(SU::qualifyName("alpha.beta.", "gamma."), "alpha.beta.");
	EXPECT_EQ(SU::qualifyName("alpha", ""), "alpha.");
	EXPECT_EQ(SU::unQualifyName("alpha.beta."), "alpha.beta");
	EXPECT_EQ(SU::unQualifyName("alpha.beta"), "alpha.beta");
	EXPECT_EQ(SU::unQualifyName("."), "");
	// Removes the first label with its dot; a name of one label has no parent and gives an empty
	// string.
	EXPECT_EQ(SU::getParentDomainName("alpha.beta.gamma."), "beta.gamma.");
	EXPECT_EQ(SU::getParentDomainName("a.b"), "b");
	EXPECT_EQ(SU::getParentDomainName("gamma"), "");
	EXPECT_EQ(SU::getParentDomainName("gamma."), "");
	EXPECT_EQ(SU::getParentDomainName(""), "");
}

TEST(qvStringUtilsText, FindIfSuffix)
{
	struct Case
	{
		const char* itsText;
		const char* itsSuffix;
		bool itsAtLabel;
		bool itsCaseSensitive;
		int itsPosition; // -1: not found (the end of the range)
	};
	// With the label flag, a match must start the text or follow a boundary, and the result points
	// at the dot: "alpha." takes 6 characters, so the suffix begins at 6 and 5 is returned.
	// Without the flag it points at the suffix itself, as in "xbeta.gamma" at 1.
	const Case kCases[] = {
	    {"alpha.beta.gamma", "beta.gamma", true, false, 5},  // the dot in front of the suffix
	    {"xbeta.gamma", "beta.gamma", true, false, -1},
	    {"xbeta.gamma", "beta.gamma", false, false, 1},
	    {"beta.gamma", "beta.gamma", true, false, 0},
	    {"alpha.BETA.gamma", "beta.gamma", true, true, -1},
	    {"alpha.BETA.gamma", "beta.gamma", true, false, 5},
	    {"host\tbeta.gamma", "beta.gamma", true, false, 5}, // after a TAB: the suffix itself
	    {"xbeta.gamma", ".gamma", true, false, 5},         // a suffix with a dot needs no boundary
	    {"gamma", "beta.gamma", true, false, -1},
	    {"alpha.", "", true, false, 5},
	    {"alpha", "", true, false, -1},
	    {"alpha", "", false, false, 5},
	    {"", "", true, false, 0},
	};
	for (const Case& theCase : kCases)
	{
		// Both iterators and the subtraction below need one string that outlives the call.
		const std::string theText = theCase.itsText;
		const auto theResult = SU::findIfSuffix(theText.begin(), theText.end(), theCase.itsSuffix,
		                                        theCase.itsAtLabel, theCase.itsCaseSensitive);
		const int theExpected = theCase.itsPosition == -1 ? static_cast<int>(theText.size()) : theCase.itsPosition;
		EXPECT_EQ(theResult - theText.begin(), theExpected) << theCase.itsText << " / " << theCase.itsSuffix;
	}
}

/*
 * Feeds short in-memory texts to the static parser helpers and checks the returned flag, the
 * output value and what is left in the stream. The helpers keep no position of their own: each
 * call goes on where the last one left the stream, so the order of calls within a test matters.
 * Line splitting goes through linesOf, which gathers lines until getLine says false; item and
 * property reading is checked call by call.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "parser/qvParserUtils.h"

namespace
{
// Every line that getLine returns while it says true.
std::vector<std::string> linesOf(const std::string& inText, size_t inMaxLength)
{
	std::istringstream theStream(inText);
	std::vector<std::string> theLines;
	// Starts non-empty so that the check after the loop proves getLine clears the string even when
	// its first call fails, as it does for "".
	std::string theLine = "stale";
	for (int i = 0; i < 100 && qvParserUtils::getLine(theStream, theLine, inMaxLength); ++i)
		theLines.push_back(theLine);
	EXPECT_EQ(theLine, "");
	return theLines;
}
}

TEST(qvParserUtils, GetLineKeepsALastLineWithoutLineEnd)
{
	using Lines = std::vector<std::string>;
	const size_t kNoLimit = static_cast<size_t>(-1);
	EXPECT_EQ(linesOf("a\nb", kNoLimit), (Lines{"a", "b"}));
	EXPECT_EQ(linesOf("a\nb\n", kNoLimit), (Lines{"a", "b"}));
	EXPECT_EQ(linesOf("only", kNoLimit), (Lines{"only"}));
	EXPECT_EQ(linesOf("", kNoLimit), (Lines{}));
	EXPECT_EQ(linesOf("\n", kNoLimit), (Lines{""}));
	// Two different end characters in a row are one line end, two equal ones are two: "\r\n"
	// closes "a", while "\r\r" closes "d" and adds an empty line.
	EXPECT_EQ(linesOf("a\r\nb\n\rc\rd\r\re", kNoLimit), (Lines{"a", "b", "c", "d", "", "e"}));
	EXPECT_EQ(linesOf("a\n\nb", kNoLimit), (Lines{"a", "", "b"}));
	EXPECT_EQ(linesOf("key=value with blanks \t\r\n", kNoLimit), (Lines{"key=value with blanks \t"}));

	// A line longer than the limit goes on in the next one; nothing is dropped.
	EXPECT_EQ(linesOf("abcdefg\nhi", 3), (Lines{"abc", "def", "g", "hi"}));
	// The line fills the limit exactly; its end is taken along with it, so no empty piece appears
	// between "abc" and "def".
	EXPECT_EQ(linesOf("abc\r\ndef", 3), (Lines{"abc", "def"}));
	// A limit of 0 does not cut the text into empty pieces.
	EXPECT_EQ(linesOf("abc", 0), (Lines{"abc"}));
}

TEST(qvParserUtils, GetNextItem)
{
	// The result tells whether quotes were closed, not whether an item was found: the open quote
	// gives false yet still delivers its text, and the exhausted stream gives true with an empty
	// item.
	std::istringstream theStream("  one \"two words\"\tthree\nfour\n \"open end");
	std::string theItem;
	EXPECT_TRUE(qvParserUtils::getNextItem(theStream, theItem));
	EXPECT_EQ(theItem, "one");
	EXPECT_TRUE(qvParserUtils::getNextItem(theStream, theItem));
	EXPECT_EQ(theItem, "\"two words\"");
	EXPECT_TRUE(qvParserUtils::getNextItem(theStream, theItem));
	EXPECT_EQ(theItem, "three\nfour\n"); // line ends do not separate items
	EXPECT_FALSE(qvParserUtils::getNextItem(theStream, theItem));
	EXPECT_EQ(theItem, "\"open end");
	EXPECT_TRUE(qvParserUtils::getNextItem(theStream, theItem));
	EXPECT_EQ(theItem, "");

	std::istringstream theLast("last");
	EXPECT_TRUE(qvParserUtils::getNextItem(theLast, theItem));
	EXPECT_EQ(theItem, "last");
}

TEST(qvParserUtils, KeywordsAndProperties)
{
	std::istringstream theMatch("Version 2");
	EXPECT_TRUE(qvParserUtils::streamMatch(theMatch, "VERSION", false));
	EXPECT_EQ(theMatch.get(), ' ');
	std::istringstream theCase("Version");
	EXPECT_FALSE(qvParserUtils::streamMatch(theCase, "VERSION", true));
	EXPECT_EQ(theCase.get(), 'e'); // the matched part stays consumed
	std::istringstream theShort("Ver");
	EXPECT_FALSE(qvParserUtils::streamMatch(theShort, "Version", false));

	const std::string theConfig = "# comment line\n"
	                              "   port = 4603\n"
	                              "mask: ff00 \n"
	                              "name = appliance-7 rest\n"
	                              "last=12";
	{
		// One stream serves all the calls, so the keys must be asked for in file order.
		std::istringstream theStream(theConfig);
		un32 theValue = 0;
		EXPECT_TRUE(qvParserUtils::getProperty(theStream, "PORT", '=', theValue, false));
		EXPECT_EQ(theValue, 4603u);
		// The last argument selects hexadecimal, so "ff00" needs no prefix.
		EXPECT_TRUE(qvParserUtils::getProperty(theStream, "mask", ':', theValue, true));
		EXPECT_EQ(theValue, 0xFF00u);
		std::string theName;
		EXPECT_TRUE(qvParserUtils::getProperty(theStream, "name", '=', theName));
		EXPECT_EQ(theName, "appliance-7");
		// The value at the very end of the input counts.
		EXPECT_TRUE(qvParserUtils::getProperty(theStream, "last", '=', theValue, false));
		EXPECT_EQ(theValue, 12u);
		// "port" exists, but its line is already behind the stream position and the search does
		// not rewind.
		EXPECT_FALSE(qvParserUtils::getProperty(theStream, "port", '=', theValue, false));
	}
	{
		std::istringstream theStream(theConfig);
		EXPECT_FALSE(qvParserUtils::findKeyword(theStream, "missing"));
	}
	{
		std::istringstream theStream("count = -3\n");
		un32 theValue = 7;
		EXPECT_FALSE(qvParserUtils::getProperty(theStream, "count", '=', theValue, false));
		// A negative number is refused rather than wrapped into a large unsigned one, and the
		// caller's value stays as it was.
		EXPECT_EQ(theValue, 7u);
	}
	{
		std::istringstream theStream("count = x\n");
		un32 theValue = 7;
		EXPECT_FALSE(qvParserUtils::getProperty(theStream, "count", '=', theValue, false));
	}
	{
		// A line longer than the skipping limit is passed in pieces before the keyword is found.
		std::istringstream theStream(std::string(3000, 'x') + "\nkey=1\n");
		un32 theValue = 0;
		EXPECT_TRUE(qvParserUtils::getProperty(theStream, "key", '=', theValue, false));
		EXPECT_EQ(theValue, 1u);
	}
}

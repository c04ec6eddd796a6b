/*
 * Checks how texts are cut into vectors, lists, sets and numbers and how such containers are
 * joined again. Several tests walk a table of cases, where one row holds the input, the options
 * and the exact expected pieces. Output containers often start with a leftover element, which
 * shows whether a call replaces the old content or appends to it. The lexer-style splitter is the
 * one that appends, so its test clears the vector between calls. Within a test, some later checks
 * work on what earlier calls left behind, so their order matters.
 */
#include <gtest/gtest.h>

#include "messages/qvException.h"
#include "util/qvStringUtils.h"

namespace
{
using SU = qvStringUtils;
using Strings = std::vector<std::string>;
}

TEST(qvStringUtilsSplit, CharacterSeparatorWithEscapesAndLimits)
{
	struct Case
	{
		const char* itsText;
		char itsSeparator;
		bool itsEscaped;
		un32 itsMaxSplits;
		Strings itsPieces;
	};
	// As a split limit this is too large to be reached by these texts, so it stands for cutting at
	// each separator.
	const un32 kAll = 0xFFFFFFFF;
	// The limit counts cuts, not pieces: "a,b,c,d" with 2 gives "a", "b" and the uncut rest "c,d".
	// Empty text gives no piece at all, except with limit 0, where the whole text comes back as
	// one piece even if it is empty. With escaping on, the backslash stays in the piece.
	const Case kCases[] = {
	    {"a,b,,c,", ',', false, kAll, {"a", "b", "", "c", ""}},
	    {",a", ',', false, kAll, {"", "a"}},
	    {"", ',', false, kAll, {}},
	    {",", ',', false, kAll, {"", ""}},
	    {"abc", ',', false, kAll, {"abc"}},
	    {"a\\,b,c", ',', true, kAll, {"a\\,b", "c"}},
	    {"a\\,b,c", ',', false, kAll, {"a\\", "b", "c"}},
	    {"a,b\\", ',', true, kAll, {"a", "b\\"}},
	    {"a\\,", ',', true, kAll, {"a\\,"}},
	    {"a,b,c", ',', false, 1, {"a", "b,c"}},
	    {"a,", ',', false, 1, {"a", ""}},
	    {"a,b,c", ',', false, 2, {"a", "b", "c"}},
	    {"a,b,c,d", ',', false, 2, {"a", "b", "c,d"}},
	    {"a\\,b,c,d", ',', true, 1, {"a\\,b", "c,d"}}, // an escaped separator does not count
	    {"abc", ',', false, 0, {"abc"}},
	    {"", ',', false, 0, {""}},
	    {"host:53", ':', false, kAll, {"host", "53"}},
	};
	for (const Case& theCase : kCases)
	{
		// The leftover element must vanish, also in the row that expects no pieces.
		Strings thePieces{"stale"};
		const size_t theCount = SU::strToStrVector(theCase.itsText, thePieces, theCase.itsSeparator,
		                                           theCase.itsEscaped, theCase.itsMaxSplits);
		EXPECT_EQ(thePieces, theCase.itsPieces) << theCase.itsText << " max " << theCase.itsMaxSplits;
		EXPECT_EQ(theCount, thePieces.size());
	}
	EXPECT_EQ(SU::split("a,b,,c,", ','), (Strings{"a", "b", "", "c", ""}));
	EXPECT_TRUE(SU::split("", ',').empty());
}

TEST(qvStringUtilsSplit, TextSeparatorAndWhiteSpace)
{
	struct Case
	{
		const char* itsText;
		const char* itsSeparator;
		Strings itsPieces;
	};
	// Unlike the single-character form, empty text gives one empty piece here. An empty separator
	// never matches, so "abc" stays whole.
	const Case kCases[] = {
	    {"", ", ", {""}},
	    {"a, b, c", ", ", {"a", "b", "c"}},
	    {"a, b, ", ", ", {"a", "b", ""}},
	    {"a,b", ", ", {"a,b"}},
	    {"a::::b", "::", {"a", "", "b"}},
	    {"abc", "", {"abc"}},
	};
	for (const Case& theCase : kCases)
	{
		Strings thePieces{"stale"};
		// The std::string argument selects the overload with a text separator.
		EXPECT_EQ(SU::strToStrVector(theCase.itsText, thePieces, std::string(theCase.itsSeparator)),
		          theCase.itsPieces.size());
		EXPECT_EQ(thePieces, theCase.itsPieces) << theCase.itsText;
	}
	// Without a separator, a run of white space acts as one cut and the ends add nothing, so empty
	// pieces cannot arise.
	EXPECT_EQ(SU::split(" \talpha  beta\n\r gamma "), (Strings{"alpha", "beta", "gamma"}));
	EXPECT_TRUE(SU::split("").empty());
	EXPECT_TRUE(SU::split(" \t\n").empty());
}

TEST(qvStringUtilsSplit, PiecesListsAndSets)
{
	// Fixed-length pieces: 7 characters at length 3 give 3, 3 and 1, while 6 give no empty tail.
	// Length 0 returns the text uncut.
	EXPECT_EQ(SU::splitStrToVector("abcdefg", 3), (Strings{"abc", "def", "g"}));
	EXPECT_EQ(SU::splitStrToVector("abcdef", 3), (Strings{"abc", "def"}));
	EXPECT_EQ(SU::splitStrToVector("", 3), (Strings{""}));
	EXPECT_EQ(SU::splitStrToVector("abc", 0), (Strings{"abc"}));

	std::list<std::string> theList{"stale"};
	EXPECT_EQ(SU::strToStrList("b,a,,b", theList, ','), 4u);
	EXPECT_EQ(theList, (std::list<std::string>{"b", "a", "", "b"}));
	std::set<std::string> theSet{"stale"};
	// The result is the size of the set, not the number of pieces: "b" occurs twice, so 4 pieces
	// leave 3 elements.
	EXPECT_EQ(SU::strToStrSet("b,a,,b", theSet, ','), 3u);
	EXPECT_EQ(theSet, (std::set<std::string>{"", "a", "b"}));
}

TEST(qvStringUtilsSplit, NumberLists)
{
	struct Case
	{
		const char* itsText;
		bool itsResult;
		std::vector<un32> itsValues;
	};
	// Parsing stops at the first bad item and returns false, but the values read before it stay in
	// the output. 4294967296 is one more than 32 unsigned bits can hold, so "1,4294967296" leaves
	// just 1. An empty item is an error, yet an entirely empty text is a valid empty list.
	const Case kCases[] = {
	    {"1, 2 ,3", true, {1, 2, 3}},
	    {"\t7\t", true, {7}},
	    {"", true, {}},
	    {"1,,3", false, {1}},
	    {"1,x", false, {1}},
	    {"1,4294967296", false, {1}},
	    {"4294967295", true, {4294967295u}},
	    {"1, ,3", false, {1}},
	    {"1,-2", false, {1}},
	    {"1,", false, {1}},
	};
	for (const Case& theCase : kCases)
	{
		// The 99 must be gone even after a failed parse.
		std::vector<un32> theValues{99};
		EXPECT_EQ(SU::strToUn32Vector(theCase.itsText, theValues, ','), theCase.itsResult) << theCase.itsText;
		EXPECT_EQ(theValues, theCase.itsValues) << theCase.itsText;
	}
	// One vector serves three calls in a row; the exact comparisons also prove that a call drops
	// the values of the one before.
	std::vector<int32> theSigned;
	EXPECT_TRUE(SU::strToInt32Vector("-5,7", theSigned, ','));
	EXPECT_EQ(theSigned, (std::vector<int32>{-5, 7}));
	// 2147483648 is one above the int32 maximum, while -2147483648 below is still in range.
	EXPECT_FALSE(SU::strToInt32Vector("-5;2147483648", theSigned, ';'));
	EXPECT_EQ(theSigned, (std::vector<int32>{-5}));
	EXPECT_TRUE(SU::strToInt32Vector("+3; -2147483648", theSigned, ';'));
	EXPECT_EQ(theSigned, (std::vector<int32>{3, INT32_MIN}));

	std::set<un32> theSet{99};
	EXPECT_TRUE(SU::strToUn32Set("3,1,3,2", theSet, ','));
	EXPECT_EQ(theSet, (std::set<un32>{1, 2, 3}));
	EXPECT_FALSE(SU::strToUn32Set("3,z", theSet, ','));
	EXPECT_EQ(theSet, (std::set<un32>{3}));
}

TEST(qvStringUtilsSplit, SplitStrAtIndexedSeparator)
{
	struct Case
	{
		const char* itsText;
		bool itsBothRequired;
		un32 itsIndex;
		bool itsResult;
		const char* itsBefore;
		const char* itsAfter;
	};
	// The index picks the separator to cut at, counted from 0. "a=b=c" has two, so index 2 is one
	// past the last and puts the whole text in the first part; index 3 fails. When both parts are
	// required, an empty one makes the result false.
	const Case kCases[] = {
	    {"a=b=c", false, 1, true, "a=b", "c"},
	    {"a=b=c", false, 0, true, "a", "b=c"},
	    {"a=b=c", false, 2, true, "a=b=c", ""},
	    {"a=b=c", false, 3, false, "untouched", "untouched"},
	    {"abc", false, 0, true, "abc", ""},
	    {"abc", true, 0, false, "untouched", "untouched"},
	    {"=x", true, 0, false, "", "x"}, // the parts are written
	    {"x=", true, 0, false, "x", ""},
	    {"x=y", true, 0, true, "x", "y"},
	    {"", false, 0, true, "", ""},
	};
	for (const Case& theCase : kCases)
	{
		// The marker text tells a failure that leaves the outputs alone from one that still writes
		// them.
		std::string theBefore = "untouched";
		std::string theAfter = "untouched";
		EXPECT_EQ(SU::splitStr(theCase.itsText, theBefore, theAfter, '=', theCase.itsBothRequired, theCase.itsIndex),
		          theCase.itsResult)
		    << theCase.itsText << " " << theCase.itsIndex;
		EXPECT_EQ(theBefore, theCase.itsBefore) << theCase.itsText;
		EXPECT_EQ(theAfter, theCase.itsAfter) << theCase.itsText;
	}
}

TEST(qvStringUtilsSplit, ColumnAndClipFromFront)
{
	// Columns count from 0. A column past the end gives the same empty string as an empty column,
	// so callers cannot tell the two apart.
	EXPECT_EQ(SU::column("a,b,c", 2, ','), "c");
	EXPECT_EQ(SU::column("a,b,c", 0, ','), "a");
	EXPECT_EQ(SU::column("a,,c", 1, ','), "");
	EXPECT_EQ(SU::column("a,b,c", 3, ','), "");
	EXPECT_EQ(SU::column("a\tb", 1, '\t'), "b");

	// The cut is at the first separator, so later ones stay in the result.
	EXPECT_EQ(SU::clipFromFront("key:value", ':'), "value");
	EXPECT_EQ(SU::clipFromFront("key:a:b", ':'), "a:b");
	EXPECT_EQ(SU::clipFromFront("abc:", ':'), ":");
	EXPECT_EQ(SU::clipFromFront(":", ':'), "");
	EXPECT_EQ(SU::clipFromFront("abc", ':'), "");
}

TEST(qvStringUtilsSplit, Joining)
{
	EXPECT_EQ(SU::strVectorToStr(Strings{"a", "b", "c"}, ';'), "a;b;c");
	EXPECT_EQ(SU::strVectorToStr(Strings{}, ';'), "");
	EXPECT_EQ(SU::strVectorToStr(Strings{"", ""}, ';'), ";");
	EXPECT_EQ(SU::strVectorToStr(Strings{"a", "b"}, std::string(", ")), "a, b");
	EXPECT_EQ(SU::strListToStr(std::list<std::string>{"x", "y"}, '|'), "x|y");
	// The order is that of the set's byte comparison, which puts upper case before lower case.
	EXPECT_EQ(SU::strSetToStr(std::set<std::string>{"b", "a", "B"}, ','), "B,a,b");
	EXPECT_EQ(SU::strSetToStr(std::set<std::string>{"b", "a"}, std::string(" - ")), "a - b");
	EXPECT_EQ(SU::int32VectorToStr({-1, 0, INT32_MIN}, ','), "-1,0,-2147483648");
	EXPECT_EQ(SU::un32VectorToStr({4294967295u, 7}, ' '), "4294967295 7");
	EXPECT_EQ(SU::un32SetToStr({10, 2, 33}, ','), "2,10,33");
	EXPECT_EQ(SU::un32SetToStr({}, ','), "");

	const std::map<un32, std::string> theNames{{1, "one"}, {3, "three"}, {4, ""}};
	// Id 2 has no name and is skipped together with its separator. An id with an empty name, such
	// as 4 below, still gets its separator.
	EXPECT_EQ(SU::idSetToString({3, 1, 2}, theNames), "one,three");
	EXPECT_EQ(SU::idSetToString({4, 1}, theNames), "one,");
	EXPECT_EQ(SU::idSetToString({2}, theNames), "");
}

TEST(qvStringUtilsSplit, VectorMaintenance)
{
	Strings theVector{"A", "b", "a", "B"};
	// The first spelling survives: "a" and "B" fall to "A" and "b". The result says whether
	// something was removed, so the second call returns false.
	EXPECT_TRUE(SU::removeDuplicates(theVector, false));
	EXPECT_EQ(theVector, (Strings{"A", "b"}));
	EXPECT_FALSE(SU::removeDuplicates(theVector, false));
	theVector = {"A", "b", "a", "b", "c", "A"};
	EXPECT_TRUE(SU::removeDuplicates(theVector, true));
	EXPECT_EQ(theVector, (Strings{"A", "b", "a", "c"}));

	theVector = {"x", "y", "x", "X"};
	// With false, matches are emptied in place and positions stay valid; with true they are erased
	// and later elements move up. Case counts, so "X" stays.
	SU::clearStrings(theVector, "x", false);
	EXPECT_EQ(theVector, (Strings{"", "y", "", "X"}));
	theVector = {"x", "y", "x", "X"};
	SU::clearStrings(theVector, "x", true);
	EXPECT_EQ(theVector, (Strings{"y", "X"}));
}

TEST(qvStringUtilsSplit, WordsAsTheLexerReadsThem)
{
	Strings theWords{"kept"};
	// New words go behind "kept", and the returned 5 is the size of the whole vector, not the 4
	// words added. Quotes stay part of the word, an escaped blank does not end it, and the three
	// digits are decimal: 65 is "A".
	EXPECT_EQ(SU::strToStrVectorWhitespace("a \"b c\"\td\\ e \\065", theWords), 5u);
	EXPECT_EQ(theWords, (Strings{"kept", "a", "\"b c\"", "d e", "A"}));
	theWords.clear();
	EXPECT_EQ(SU::strToStrVectorWhitespace("one\n  two", theWords), 2u);
	EXPECT_EQ(theWords, (Strings{"one", "two"}));
	theWords.clear();
	EXPECT_EQ(SU::strToStrVectorWhitespace("x\\000y", theWords), 1u);
	// The explicit length 3 is needed, since a plain literal would end at the NUL.
	EXPECT_EQ(theWords, (Strings{std::string("x\0y", 3)}));
	theWords.clear();
	EXPECT_EQ(SU::strToStrVectorWhitespace(" \t ", theWords), 0u);
	try
	{
		// An unclosed quote throws; without the failure on the next line, a call that returns
		// normally would pass unnoticed.
		SU::strToStrVectorWhitespace("a \"open", theWords);
		ADD_FAILURE() << "no exception";
	}
	catch (const qvException& theError)
	{
		EXPECT_EQ(theError.code(), 1795);
	}
}

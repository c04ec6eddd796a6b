/*
 * Checks how separated text is split into rows and items and how items are joined back into a
 * line. Two helpers drain a parser: one gathers the rows alone, the other writes down rows,
 * position, counts and current item as one string, so that two readings can be compared. The last
 * test uses both to show that the result does not depend on where the stream buffer runs out.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "messages/qvException.h"
#include "parser/qvCSVParser.h"
#include "support/qvBlockStreamBuffer.h"

namespace
{
typedef std::vector<std::string> Row;

std::vector<Row> readRows(const std::string& inText, char inSeparator = ',')
{
	std::istringstream theStream(inText);
	qvCSVParser theParser(theStream, inSeparator);
	std::vector<Row> theRows;
	Row theRow;
	// The limit of 100 ends the test if getNextRow should keep returning true; the inputs here
	// have far fewer rows.
	for (int i = 0; i < 100 && theParser.getNextRow(theRow); ++i)
		theRows.push_back(theRow);
	return theRows;
}

// The rows with the line, column and row count after each, as the parser reports them.
std::string readTrace(std::istream& ioStream, char inSeparator)
{
	// The cast makes the byte 0xFF the number 255, also where plain char is signed and would give
	// -1.
	qvCSVParser theParser(ioStream, static_cast<unsigned char>(inSeparator));
	std::string theTrace;
	Row theRow;
	for (int i = 0; i < 100 && theParser.getNextRow(theRow); ++i)
	{
		for (const std::string& theItem : theRow)
			theTrace += "[" + theItem + "]";
		theTrace += " " + std::to_string(theParser.lineNumber()) + ":" + std::to_string(theParser.column()) + ":" +
		            std::to_string(theParser.rowCount()) + "|" + theParser.currentItem() + "\n";
	}
	return theTrace;
}
}

TEST(qvCSVParser, ReadingRules)
{
	struct Case
	{
		const char* itsInput;
		std::vector<Row> itsRows;
	};
	// A separator before a line end opens one more, empty item, but one at the very end of the
	// input does not: "a,b,\nc" starts with three items, "a,b," has two. Lines without content
	// yield no row.
	const Case kCases[] = {
	    {"a,\"b,c\",d", {{"a", "b,c", "d"}}},
	    {"\"say \"\"hi\"\"\"", {{"say \"hi\""}}},
	    {"ab\"c,d\"ef,g", {{"abc,def", "g"}}},
	    {"   lead,trail   ,\"  in  \"  ", {{"lead", "trail", "  in  "}}},
	    {"a\tb , c", {{"a\tb", "c"}}},
	    {"a,b\n\n\r\n c,d\n", {{"a", "b"}, {"c", "d"}}},
	    {"a,b,\nc", {{"a", "b", ""}, {"c"}}},
	    {"a,b,", {{"a", "b"}}},
	    {"a,,b", {{"a", "", "b"}}},
	    {"x\r\ny\n\rz\rw", {{"x"}, {"y"}, {"z"}, {"w"}}},
	    {"\"multi\nline\",next\nrow", {{"multi\nline", "next"}, {"row"}}},
	    {"   \t ", {}},
	    {"", {}},
	};
	for (const auto& theCase : kCases)
		EXPECT_EQ(readRows(theCase.itsInput), theCase.itsRows) << theCase.itsInput;

	// Other separators: a blank separates like any other character, runs of it collapse.
	EXPECT_EQ(readRows("a;b c;\"d;e\"", ';'), (std::vector<Row>{{"a", "b c", "d;e"}}));
	EXPECT_EQ(readRows("a  \"b c\" d", ' '), (std::vector<Row>{{"a", "b c", "d"}}));
}

TEST(qvCSVParser, PositionAndCounts)
{
	std::istringstream theStream("a,b\r\nc\n");
	qvCSVParser theParser(theStream, ',');
	EXPECT_EQ(theParser.lineNumber(), 1u);
	Row theRow;
	ASSERT_TRUE(theParser.getNextRow(theRow));
	EXPECT_EQ(theParser.rowCount(), 1u);
	EXPECT_EQ(theParser.lineNumber(), 2u);
	EXPECT_EQ(theParser.column(), 0u);
	std::string theItem;
	ASSERT_TRUE(theParser.getNextItem(theItem));
	EXPECT_EQ(theItem, "c");
	// Taking a single item also counts its row, so item and row calls can be mixed on one parser.
	EXPECT_EQ(theParser.rowCount(), 2u);
	EXPECT_FALSE(theParser.getNextItem(theItem));
	// At the end of the input getNextItem leaves its argument as it was, whereas getNextRow
	// empties the row.
	EXPECT_EQ(theItem, "c");
	EXPECT_FALSE(theParser.getNextRow(theRow));
	EXPECT_TRUE(theRow.empty());
}

TEST(qvCSVParser, UnterminatedQuoteIsAnError)
{
	std::istringstream theStream("a,b\nc,\"open\nmore");
	qvCSVParser theParser(theStream, ',');
	Row theRow;
	ASSERT_TRUE(theParser.getNextRow(theRow));
	EXPECT_EQ(theRow, (Row{"a", "b"}));
	try
	{
		theParser.getNextRow(theRow);
		FAIL() << "no error for an open quote";
	}
	catch (const qvException& theError)
	{
		EXPECT_EQ(theError.code(), 1795);
		EXPECT_STREQ(theError.what(), "Error in line 2. The quoted item that begins there is not closed.");
	}

	// Filled beforehand to show that a failed split empties the vector; this static call reports
	// the open quote by false and not by an exception.
	Row theItems{"left over"};
	EXPECT_FALSE(qvCSVParser::strToStrVector("a,\"b", theItems, ','));
	EXPECT_TRUE(theItems.empty());
}

TEST(qvCSVParser, QuotingAndSplittingLines)
{
	EXPECT_EQ(qvCSVParser::escapeString("\""), "\"\"\"\"");
	EXPECT_EQ(qvCSVParser::escapeString(""), "\"\"");
	EXPECT_EQ(qvCSVParser::escapeString("a,b"), "\"a,b\"");

	std::string theLine = "not emptied";
	qvCSVParser::strVectorToStr({}, theLine, ',');
	EXPECT_EQ(theLine, "");
	const Row theItems{"Joe", "", "say \"x\"", "a,b", " pad "};
	qvCSVParser::strVectorToStr(theItems, theLine, ',');
	EXPECT_EQ(theLine, "\"Joe\",\"\",\"say \"\"x\"\"\",\"a,b\",\" pad \"");

	// Joining and splitting give the items back.
	Row theBack{"stale"};
	EXPECT_TRUE(qvCSVParser::strToStrVector(theLine, theBack, ','));
	EXPECT_EQ(theBack, theItems);
	EXPECT_TRUE(qvCSVParser::strToStrVector("", theBack, ','));
	EXPECT_TRUE(theBack.empty());
	EXPECT_TRUE(qvCSVParser::strToStrVector("one \"two three\"", theBack, ' '));
	EXPECT_EQ(theBack, (Row{"one", "two three"}));
}

TEST(qvCSVParser, RunsAcrossTheStreamBuffer)
{
	struct Case
	{
		const char* itsInput;
		char itsSeparator;
		std::vector<Row> itsRows;
	};
	// Blanks before a quoted part belong to the item, those after it are dropped: abcd, four
	// blanks and the quoted "  x  " give abcd, six blanks, x and two blanks.
	const Case kCases[] = {
	    {"abcdefgh,ijklmnop\nqrstuvwx", ',', {{"abcdefgh", "ijklmnop"}, {"qrstuvwx"}}},
	    {"abc\"d,e\"fg,h", ',', {{"abcd,efg", "h"}}},
	    {"\"abcdef\"\"ghij\"\"\",klm", ',', {{"abcdef\"ghij\"", "klm"}}},
	    {"ab  cd   ,  \t ef \t\n", ',', {{"ab  cd", "ef"}}},
	    {"abcd    \"  x  \"   ,y", ',', {{"abcd      x  ", "y"}}},
	    {"\"line one\r\nline two\"\r\nnext", ',', {{"line one\nline two"}, {"next"}}},
	    {"abc;def,ghi;\"j;k\"", ';', {{"abc", "def,ghi", "j;k"}}},
	    {"abc\tdef ghi\t\t\"j\tk\"", '\t', {{"abc", "def ghi", "j\tk"}}},
	    {"abc  def   \"g h\"", ' ', {{"abc", "def", "g h"}}},
	    {"a|bb|ccc|dddd|\r\reeeee|", '|', {{"a", "bb", "ccc", "dddd", ""}, {"eeeee"}}},
	    {"caf\xe9\xff\xe9,x", '\xff', {{"caf\xe9", "\xe9,x"}}},
	};
	for (const auto& theCase : kCases)
	{
		std::istringstream theWhole(theCase.itsInput);
		// The undivided reading is the reference for all block sizes; the row check below makes
		// sure that it is itself right.
		const std::string theExpected = readTrace(theWhole, theCase.itsSeparator);
		EXPECT_EQ(readRows(theCase.itsInput, theCase.itsSeparator), theCase.itsRows) << theCase.itsInput;
		// A block of one byte puts a refill between any two characters, such as CR and LF or the
		// halves of a doubled quote; the larger sizes leave runs of varied length before it.
		for (size_t theBlock = 1; theBlock <= 9; ++theBlock)
		{
			qvtest::BlockStreamBuffer theBuffer(theCase.itsInput, theBlock);
			std::istream theStream(&theBuffer);
			EXPECT_EQ(readTrace(theStream, theCase.itsSeparator), theExpected)
			    << theCase.itsInput << " in blocks of " << theBlock;
		}
	}

	// An open quote names its line wherever the buffer ends.
	for (size_t theBlock = 1; theBlock <= 9; ++theBlock)
	{
		qvtest::BlockStreamBuffer theBuffer("ab,cd\nef,\"ghij\nklmn", theBlock);
		std::istream theStream(&theBuffer);
		qvCSVParser theParser(theStream, ',');
		Row theRow;
		ASSERT_TRUE(theParser.getNextRow(theRow));
		try
		{
			theParser.getNextRow(theRow);
			FAIL() << "no error for an open quote in blocks of " << theBlock;
		}
		catch (const qvException& theError)
		{
			EXPECT_STREQ(theError.what(), "Error in line 2. The quoted item that begins there is not closed.");
			// The text gathered before the failure stays readable, line feed included.
			EXPECT_EQ(theParser.currentItem(), "ghij\nklmn") << "in blocks of " << theBlock;
		}
	}
}

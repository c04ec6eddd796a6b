/*
 * Checks what a parser base class gives its subclasses: table lookup, forwarding to a lexer, error
 * messages built from a template, and the mapping of file paths. A subclass must point itsLexerPtr
 * at a lexer before tokens are read. Setting a stream, or a file that opens, then runs initialize,
 * which drops a nested include parser, and nextToken moves the current token to itsPreviousToken.
 * Lookup and path mapping also work without a parser object, while a parser can supply its own
 * stored directories.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "messages/qvException.h"
#include "parser/qvCustomParser.h"
#include "parser/qvStreamLexer.h"

namespace
{
// The smallest real parser: it owns a plain lexer and counts how often it was initialised.
class WordParser : public qvCustomParser
{
public:
	// The pointer targets a member of the same object, so it stays valid for the parser's whole
	// life.
	WordParser() { itsLexerPtr = &itsLexer; }
	void initialize() override
	{
		// The base version must run too, since it deletes the nested parser.
		qvCustomParser::initialize();
		++itsInitializations;
	}

	qvStreamLexer itsLexer;
	int itsInitializations = 0;
};

class NoLexerParser : public qvCustomParser
{
};

// The rows are in ascending order of their upper-cased names, which also holds for any leading
// part of a table, so a smaller count can be passed.
const qvParserLookupTable kClasses[] = {{"CH", 3}, {"CS", 2}, {"HS", 4}, {"IN", 1}};
const qvParserLookupTable kControls[] = {{"$GENERATE", 1}, {"$INCLUDE", 2}, {"$ORIGIN", 3}, {"$TTL", 4}};
// '_' sorts after the letters once they are upper-cased.
const qvParserLookupTable kMixed[] = {{"A", 1}, {"AB", 2}, {"ab_c", 3}, {"Zulu", 4}, {"_x", 5}};
}

TEST(qvCustomParser, LookupTokenIgnoresLetterCase)
{
	struct Case
	{
		const char* itsKey;
		const qvParserLookupTable* itsTable;
		int itsCount;
		int itsValue; // 0: not found
	};
	// The count limits the search: with 3 rows of kClasses, "in" is not found, as IN is the
	// fourth. Whole names have to match, so "I" and "INX" fail too.
	const Case kCases[] = {
	    {"in", kClasses, 4, 1},        {"In", kClasses, 4, 1},         {"IN", kClasses, 4, 1},
	    {"ch", kClasses, 4, 3},        {"cs", kClasses, 4, 2},         {"hs", kClasses, 4, 4},
	    {"ANY", kClasses, 4, 0},       {"I", kClasses, 4, 0},          {"INX", kClasses, 4, 0},
	    {"", kClasses, 4, 0},          {"$ttl", kControls, 4, 4},      {"$Include", kControls, 4, 2},
	    {"$generate", kControls, 4, 1}, {"$origin", kControls, 4, 3}, {"$TT", kControls, 4, 0},
	    {"a", kMixed, 5, 1},           {"ab", kMixed, 5, 2},           {"AB_C", kMixed, 5, 3},
	    {"zulu", kMixed, 5, 4},        {"_X", kMixed, 5, 5},           {"in", kClasses, 0, 0},
	    {"in", kClasses, 3, 0},        {"CH", kClasses, 1, 3},
	};
	for (const Case& theCase : kCases)
	{
		const qvParserLookupTable* theRow = qvCustomParser::lookupToken(theCase.itsKey, theCase.itsTable, theCase.itsCount);
		if (theCase.itsValue == 0)
			EXPECT_EQ(theRow, nullptr) << theCase.itsKey;
		else
		{
			ASSERT_NE(theRow, nullptr) << theCase.itsKey;
			EXPECT_EQ(theRow->itsValue, theCase.itsValue) << theCase.itsKey;
		}
	}
	EXPECT_EQ(qvCustomParser::lookupToken(nullptr, kClasses, 4), nullptr);

	EXPECT_EQ(qvCustomParser::strUpperCompare("abc", "ABC"), 0);
	// The result is the difference of the first unequal characters after upper-casing: here the
	// end of "ab", 0, less 'C'. For "_" and "z" it compares 95 with 90, while the lower-case z,
	// 122, would turn the sign.
	EXPECT_EQ(qvCustomParser::strUpperCompare("ab", "abc"), -'C');
	EXPECT_EQ(qvCustomParser::strUpperCompare("b", "A"), 1);
	EXPECT_GT(qvCustomParser::strUpperCompare("_", "z"), 0);
}

TEST(qvCustomParser, ForwardsToItsLexer)
{
	WordParser theParser;
	std::istringstream theStream("alpha \"beta\"\ngamma");
	theParser.setInputStream(theStream, "zone.db");
	EXPECT_EQ(theParser.itsInitializations, 1);
	EXPECT_EQ(theParser.currentFilename(), "zone.db");
	EXPECT_EQ(theParser.nextToken(), kTokenWord);
	EXPECT_STREQ(theParser.tokenAsString(), "alpha");
	EXPECT_EQ(theParser.currentPos(), 5u);
	EXPECT_EQ(theParser.itsPreviousToken, kTokenNul);
	// Changed between two tokens, this affects the next one: the quotes around beta are left out
	// of its text.
	theParser.itsLexer.itsStripQuotes = true;
	EXPECT_EQ(theParser.nextToken(), kTokenWord);
	EXPECT_STREQ(theParser.tokenAsString(), "beta");
	EXPECT_EQ(theParser.itsPreviousToken, kTokenWord);
	EXPECT_EQ(theParser.currentLine(), 1u);
	EXPECT_EQ(theParser.nextToken(), kTokenWord);
	EXPECT_EQ(theParser.currentLine(), 2u);
	// 18 is 5 + 1 + 6 + 1 + 5: alpha, blank, quoted beta, line feed, gamma.
	EXPECT_EQ(theParser.streamSize(), 18);
	EXPECT_EQ(theParser.streamPos(), 18);
	EXPECT_EQ(theParser.nextToken(), kTokenEOF);
	EXPECT_EQ(theParser.itsCurrentToken, kTokenEOF);
	EXPECT_EQ(theParser.itsPreviousToken, kTokenWord);

	try
	{
		// $f, $l and $t are filled with the file name, line and current token, and $e with the
		// argument, either a token or a text. The end tokens appear under names in angle brackets.
		theParser.parserError(1808, "Error in file \"$f\" line $l. Expected \"$e\" got \"$t\" .", kTokenEOL);
		ADD_FAILURE() << "no exception";
	}
	catch (const qvException& theError)
	{
		EXPECT_EQ(theError.code(), 1808);
		EXPECT_STREQ(theError.what(), "Error in file \"zone.db\" line 2. Expected \"<eol>\" got \"<eof>\" .");
	}
	try
	{
		theParser.parserError(1538, "Error in file \"$f\" line $l. Unable to open include file \"$e\".", "inc.db");
		ADD_FAILURE() << "no exception";
	}
	catch (const qvException& theError)
	{
		EXPECT_STREQ(theError.what(), "Error in file \"zone.db\" line 2. Unable to open include file \"inc.db\".");
	}

	// The process id keeps parallel runs from sharing one file.
	const std::filesystem::path thePath =
	    std::filesystem::temp_directory_path() / ("qvparser_" + std::to_string(::getpid()) + ".db");
	{
		std::ofstream theFile(thePath);
		theFile << "one\n";
	}
	EXPECT_TRUE(theParser.setInputFile(thePath.string()));
	EXPECT_EQ(theParser.itsInitializations, 2);
	EXPECT_EQ(theParser.nextToken(), kTokenWord);
	EXPECT_STREQ(theParser.tokenAsString(), "one");
	std::filesystem::remove(thePath);
	EXPECT_FALSE(theParser.setInputFile(thePath.string()));
	// After a failed open nothing is left of the input before it, and the end is reported at once.
	EXPECT_EQ(theParser.nextToken(), kTokenEOF);
}

TEST(qvCustomParser, InitializeDeletesTheNestedParser)
{
	WordParser theParser;
	theParser.itsIncludeParser = std::make_unique<WordParser>();
	std::istringstream theStream("x");
	theParser.setInputStream(theStream, "");
	EXPECT_EQ(theParser.itsIncludeParser, nullptr);
}

TEST(qvCustomParser, ParserWithoutLexerIsAnInternalError)
{
	NoLexerParser theParser;
	try
	{
		theParser.nextToken();
		ADD_FAILURE() << "no exception";
	}
	catch (const qvException& theError)
	{
		EXPECT_EQ(theError.code(), 261);
	}
}

TEST(qvCustomParser, AbsoluteAndRelativePaths)
{
	struct Case
	{
		const char* itsPath;
		const char* itsRoot;
		const char* itsWorking;
		const char* itsAbsolute;
		const char* itsRelative;
	};
	// A root is put before an absolute path that is not already below it: /etc/x becomes
	// /jail/etc/x, and the working directory /zones becomes /jail/zones. For the relative form, a
	// path that begins with the root loses just the root; otherwise the working directory is taken
	// off when it leads the path.
	const Case kCases[] = {
	    {"a.db", "", "/zones", "/zones/a.db", "a.db"},
	    {"a.db", "", "/zones/", "/zones/a.db", "a.db"},
	    {"/zones/a.db", "", "/zones", "/zones/a.db", "a.db"},
	    {"/etc/a.db", "", "/zones", "/etc/a.db", "/etc/a.db"},
	    {"a.db", "", "", "a.db", "a.db"},
	    {"a.db", "/jail", "/jail/zones", "/jail/zones/a.db", "a.db"},
	    {"a.db", "/jail", "/zones", "/jail/zones/a.db", "a.db"},
	    {"/etc/x", "/jail", "/jail/zones", "/jail/etc/x", "/etc/x"},
	    {"/JAIL/etc/x", "/jail", "", "/JAIL/etc/x", "/etc/x"},      // the root matches in any case
	    {"/jailbreak/x", "/jail", "", "/jail/jailbreak/x", "/jailbreak/x"}, // a name that only starts like the root
	    {"/srv/root/zones/a.db", "/srv/root/", "/srv/root/zones", "/srv/root/zones/a.db", "/zones/a.db"},
	    {"/srv/root", "/srv/root/", "", "/srv/root", ""},
	    {"/zones/a.db", "/srv/root", "/zones", "/srv/root/zones/a.db", "a.db"},
	    {"/zones", "", "/zones", "/zones", ""},
	    {"/zonesx/a", "", "/zones", "/zonesx/a", "/zonesx/a"},
	};
	for (const Case& theCase : kCases)
	{
		EXPECT_EQ(qvCustomParser::getAbsoluteFilePath(theCase.itsPath, theCase.itsRoot, theCase.itsWorking),
		          theCase.itsAbsolute)
		    << theCase.itsPath << " root " << theCase.itsRoot << " working " << theCase.itsWorking;
		EXPECT_EQ(qvCustomParser::getRelativeFilePath(theCase.itsPath, theCase.itsRoot, theCase.itsWorking),
		          theCase.itsRelative)
		    << theCase.itsPath << " root " << theCase.itsRoot << " working " << theCase.itsWorking;
	}

	WordParser theParser;
	theParser.setRootDirectory("/jail/");
	theParser.setWorkingDirectory("/jail/zones/");
	EXPECT_EQ(theParser.getRootDirectory(), "/jail");
	EXPECT_EQ(theParser.getWorkingDirectory(), "/jail/zones");
	EXPECT_EQ(theParser.getAbsoluteFilePath("inc/b.db"), "/jail/zones/inc/b.db");
	EXPECT_EQ(theParser.getAbsoluteFilePath("/etc/passwd"), "/jail/etc/passwd");
	// The path begins with the root, so zones stays in the result though it is the working
	// directory.
	EXPECT_EQ(theParser.getRelativeFilePath("/jail/zones/inc/b.db"), "/zones/inc/b.db");
}

/*
 * Runs the lexer over small texts, streams and temporary files and checks tokens, positions, line
 * counts and error texts. Most table tests build a new lexer for each case, set its switches and
 * character flags before the first token is read, then drain it with tokensOf or run a single
 * check. Failures arrive as qvException, which errorOf turns into a code and a text that can be
 * compared. The other tests step through one lexer by hand, where each call depends on the state
 * left by the one before, such as the current token, line and position.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <unistd.h>

#include "messages/qvException.h"
#include "parser/qvStreamLexer.h"

namespace
{
// The tokens of the whole input as short texts: words as they are, comments as "#text",
// special characters as "<c>", and the markers as the lexer names them.
std::vector<std::string> tokensOf(qvCustomStreamLexer& ioLexer)
{
	std::vector<std::string> theTokens;
	// The bound ends the test even if the lexer should fail to report the end of input.
	for (int i = 0; i < 1000; ++i)
	{
		// A special character is its own token value, from 1 to 255; words and comments have
		// values outside that range, and whatever is left is a marker with a fixed text.
		const int theToken = ioLexer.nextToken();
		if (theToken == kTokenWord)
		{
			const char* theText = ioLexer.tokenAsString(); // may strip quotes: before the length is read
			theTokens.emplace_back(theText, ioLexer.tokenLength());
		}
		else if (theToken == kTokenComment)
			theTokens.push_back("#" + std::string(ioLexer.tokenAsString()));
		else if (theToken > 0 && theToken < 256)
			theTokens.push_back("<" + std::string(ioLexer.tokenAsString()) + ">");
		else
			theTokens.emplace_back(ioLexer.tokenAsString());
		if (theToken == kTokenEOF)
			break;
	}
	return theTokens;
}

// One set of lexer options for a table case. The two strings list characters to be flagged; they
// are walked up to their terminating zero, so they may be empty but not null.
struct Settings
{
	bool itsReturnEOL = false;
	bool itsDecimalEscapes = true;
	bool itsStripQuotes = false;
	bool itsReturnComments = false;
	bool itsCStyleComments = false;
	const char* itsSpecials = "";
	const char* itsComments = "";
};

// Overwrites all five switches, so a case does not depend on the lexer's own defaults. Character
// flags are only set here, not cleared, which is enough for a lexer that is new for each case.
void apply(qvCustomStreamLexer& ioLexer, const Settings& inSettings)
{
	ioLexer.itsReturnEOL = inSettings.itsReturnEOL;
	ioLexer.itsDecimalEscapes = inSettings.itsDecimalEscapes;
	ioLexer.itsStripQuotes = inSettings.itsStripQuotes;
	ioLexer.itsReturnComments = inSettings.itsReturnComments;
	ioLexer.itsCStyleComments = inSettings.itsCStyleComments;
	for (const char* c = inSettings.itsSpecials; *c != '\0'; ++c)
		ioLexer.setCharFlags(static_cast<un8>(*c), kCharSpecial);
	for (const char* c = inSettings.itsComments; *c != '\0'; ++c)
		ioLexer.setCharFlags(static_cast<un8>(*c), kCharComment);
}

// Runs the call and returns the exception's code and text; code 0 when nothing was thrown.
std::pair<un16, std::string> errorOf(const std::function<void()>& inCall)
{
	try
	{
		inCall();
	}
	catch (const qvException& theError)
	{
		// The text is copied into a string because what() points into the exception, which is gone
		// after the handler. Other exception types pass through and fail the test.
		return {theError.code(), theError.what()};
	}
	return {0, ""};
}
}

TEST(qvStreamLexer, TokenSequences)
{
	using Tokens = std::vector<std::string>;
	// With line ends returned, the lexer also gives one "<eol>" before the first word, and a last
	// line without a line end still gets its own. So "alpha beta" yields a marker on both sides,
	// while the empty input yields just one.
	Settings kEOL;
	kEOL.itsReturnEOL = true;
	Settings kEscapesOff;
	kEscapesOff.itsDecimalEscapes = false;
	Settings kStrip;
	kStrip.itsStripQuotes = true;
	Settings kSpecial;
	kSpecial.itsSpecials = "()";
	Settings kComments;
	kComments.itsComments = ";";
	kComments.itsReturnComments = true;
	// Dropping a comment does not drop its line end: in "a;b\n;only\nc" the middle line holds
	// nothing but a comment and still gives an "<eol>".
	Settings kDropComments;
	kDropComments.itsComments = ";";
	kDropComments.itsReturnEOL = true;
	Settings kCStyle;
	kCStyle.itsCStyleComments = true;
	kCStyle.itsReturnComments = true;
	// Special characters end a word without needing a blank, so "[1,2]" gives five tokens. Inside
	// quotes they are plain text, as are blanks.
	Settings kJson;
	kJson.itsSpecials = "{}[]:,";
	kJson.itsDecimalEscapes = false;
	kJson.itsStripQuotes = true;
	struct Case
	{
		const char* itsInput;
		Settings itsSettings;
		Tokens itsTokens;
	};
	const Case kCases[] = {
	    {"alpha beta", kEOL, {"<eol>", "alpha", "beta", "<eol>", "<eof>"}},
	    {"alpha beta", {}, {"alpha", "beta", "<eof>"}},
	    {"", kEOL, {"<eol>", "<eof>"}},
	    {"", {}, {"<eof>"}},
	    {"a\nb\n", kEOL, {"<eol>", "a", "<eol>", "b", "<eol>", "<eof>"}},
	    {"a\n\n b", kEOL, {"<eol>", "a", "<eol>", "<eol>", "b", "<eol>", "<eof>"}},
	    {" \t a\t\tb  \n\n  c ", {}, {"a", "b", "c", "<eof>"}},
	    {"x\\065y", {}, {"xAy"}},
	    {"x\\065y", kEscapesOff, {"x\\065y"}},
	    {"a\\ b c", {}, {"a b", "c"}},
	    {"a\\ b c", kEscapesOff, {"a\\ b", "c"}},
	    {"\\321 \\06x \\q", {}, {"A", "06x", "q"}}, // 321 modulo 256; two digits are no decimal escape
	    {"\"two words\" third", {}, {"\"two words\"", "third"}},
	    {"\"two words\" third", kStrip, {"two words", "third"}},
	    {"ab\"c d\"e f", {}, {"ab\"c d\"e", "f"}},
	    {"ab\"c d\"e f", kStrip, {"ab\"c d\"e", "f"}}, // not enclosed in quotes: nothing stripped
	    {"\"a\\\"b\" c", {}, {"\"a\"b\"", "c"}},     // an escaped quote does not close the stretch
	    {"\"a\\\"b\" c", kEscapesOff, {"\"a\\\"b\"", "c"}},
	    {"\"x (y)\"(z)", kSpecial, {"\"x (y)\"", "<(>", "z", "<)>", "<eof>"}},
	    {"\"open\nclosed\" next", {}, {"\"open\nclosed\"", "next", "<eof>"}},
	    {"a ;note here", kComments, {"a", "#note here", "<eof>"}},
	    {"a;b\n;only\nc", kDropComments, {"<eol>", "a", "<eol>", "<eol>", "c", "<eol>", "<eof>"}},
	    {"a // rest\nb /* one\ntwo */ c", kCStyle, {"a", "# rest", "b", "# one\ntwo ", "c", "<eof>"}},
	    {"a/b /x", kCStyle, {"a/b", "/x", "<eof>"}},
	    {"{\"key\": \"two words\", \"n\": [1,2]}", kJson,
	     {"<{>", "key", "<:>", "two words", "<,>", "n", "<:>", "<[>", "1", "<,>", "2", "<]>", "<}>", "<eof>"}},
	};
	for (const Case& theCase : kCases)
	{
		qvStreamLexer theLexer(theCase.itsInput);
		apply(theLexer, theCase.itsSettings);
		Tokens theTokens = tokensOf(theLexer);
		// Cases may leave out the trailing markers.
		if (theCase.itsTokens.size() < theTokens.size() && theCase.itsTokens.back() != "<eof>")
			theTokens.resize(theCase.itsTokens.size());
		// A list ending in "<eof>" is compared in full and so proves that nothing else follows.
		// The shorter lists check only the tokens they name.
		EXPECT_EQ(theTokens, theCase.itsTokens) << theCase.itsInput;
	}
}

TEST(qvStreamLexer, SyntaxErrorsCarryFileLineAndToken)
{
	struct Case
	{
		const char* itsInput;
		Settings itsSettings;
		un16 itsCode;
		const char* itsText;
	};
	Settings kCStyle;
	kCStyle.itsCStyleComments = true;
	const Case kCases[] = {
	    {"ok \"abc", {}, 1795, "Error in file \"\" line 1. Expected \"\"\" got \"\"abc\" ."},
	    {"ok\n\"abc\n", {}, 1795, "Error in file \"\" line 2. Expected \"\"\" got \"\"abc\" ."},
	    {"abc\\", {}, 1812, "Error in file \"\" line 1. Incorrect format."},
	    {"one\n\"x\\\ny\"", {}, 1812, "Error in file \"\" line 2. Incorrect format."},
	    {"/* never\nclosed", kCStyle, 1794, "Error in file \"\" line 2. Unterminated comments."},
	};
	for (const Case& theCase : kCases)
	{
		qvStreamLexer theLexer(theCase.itsInput);
		apply(theLexer, theCase.itsSettings);
		// The tokens are of no interest here; tokensOf just drives the lexer until it throws. The
		// file name in the message is empty because the input is a text.
		const auto [theCode, theText] = errorOf([&] { tokensOf(theLexer); });
		EXPECT_EQ(theCode, theCase.itsCode) << theCase.itsInput;
		EXPECT_EQ(theText, theCase.itsText) << theCase.itsInput;
	}
}

TEST(qvStreamLexer, LineTerminators)
{
	struct Case
	{
		const char* itsInput;
		std::vector<std::string> itsTokens;
		un32 itsLines;
		const char* itsTerminator;
	};
	// A pair of different end characters counts as one line end, two equal ones as two, so
	// "a\r\rb" has three lines and "a\r\nb" two. The terminator is the first one met and is not
	// replaced later: the last case ends in "\n" but keeps "\r\n". That case also shows that a
	// line end within quotes reaches the word as a plain "\n" and still counts as a line.
	const Case kCases[] = {
	    {"a\r\nb", {"<eol>", "a", "<eol>", "b", "<eol>", "<eof>"}, 2, "\r\n"},
	    {"a\n\rb", {"<eol>", "a", "<eol>", "b", "<eol>", "<eof>"}, 2, "\n\r"},
	    {"a\rb", {"<eol>", "a", "<eol>", "b", "<eol>", "<eof>"}, 2, "\r"},
	    {"a\nb", {"<eol>", "a", "<eol>", "b", "<eol>", "<eof>"}, 2, "\n"},
	    {"a\r\rb", {"<eol>", "a", "<eol>", "<eol>", "b", "<eol>", "<eof>"}, 3, "\r"},
	    {"a\n\nb", {"<eol>", "a", "<eol>", "<eol>", "b", "<eol>", "<eof>"}, 3, "\n"},
	    {"a\r\n\r\nb", {"<eol>", "a", "<eol>", "<eol>", "b", "<eol>", "<eof>"}, 3, "\r\n"},
	    {"a", {"<eol>", "a", "<eol>", "<eof>"}, 1, ""},
	    {"\"q\r\nr\" s\n", {"<eol>", "\"q\nr\"", "s", "<eol>", "<eof>"}, 2, "\r\n"},
	};
	for (const Case& theCase : kCases)
	{
		qvStreamLexer theLexer(theCase.itsInput);
		theLexer.itsReturnEOL = true;
		EXPECT_EQ(tokensOf(theLexer), theCase.itsTokens) << theCase.itsInput;
		EXPECT_EQ(theLexer.itsLineNumber, theCase.itsLines) << theCase.itsInput;
		EXPECT_EQ(theLexer.itsLineTerminator, theCase.itsTerminator) << theCase.itsInput;
	}
}

TEST(qvStreamLexer, BufferGrowsForLongLinesAndContinuations)
{
	qvStreamLexer theFresh;
	EXPECT_EQ(theFresh.bufferSize(), 1024u);
	EXPECT_EQ(theFresh.nextToken(), kTokenEOF); // no input: the end at once

	const std::string theLong(1500, 'x');
	const std::string theText = "first " + theLong + " last\nnext";
	qvStreamLexer theLexer(theText);
	EXPECT_EQ(tokensOf(theLexer), (std::vector<std::string>{"first", theLong, "last", "next", "<eof>"}));
	// The line does not fit into 1024 bytes, so the buffer grew once, by a factor of 10.
	EXPECT_EQ(theLexer.bufferSize(), 10240u);

	// A quoted word over many lines keeps growing the buffer, past the factor-10 steps.
	std::string theQuoted = "\"";
	for (int i = 0; i < 2000; ++i)
		theQuoted += std::string(60, static_cast<char>('a' + i % 26)) + "\n";
	theQuoted += "\" tail";
	qvStreamLexer theBig(theQuoted);
	ASSERT_EQ(theBig.nextToken(), kTokenWord);
	const char* theWordText = theBig.tokenAsString();
	const std::string theWord(theWordText, theBig.tokenLength());
	EXPECT_EQ(theWord, theQuoted.substr(0, theQuoted.size() - 5));
	// The word has 2000 * 61 characters plus two quotes, 122002 in all. That is more than 102400,
	// so one more step to 1024000 is needed.
	EXPECT_EQ(theBig.bufferSize(), 1024000u);
	// itsTokenLine is where the word starts, itsLineNumber where reading has got to: 2000 line
	// ends further on.
	EXPECT_EQ(theBig.itsTokenLine, 1u);
	EXPECT_EQ(theBig.itsLineNumber, 2001u);
	EXPECT_EQ(theBig.nextToken(), kTokenWord);
	EXPECT_STREQ(theBig.tokenAsString(), "tail");
	EXPECT_EQ(theBig.itsTokenLine, 2001u);
}

TEST(qvStreamLexer, TokenTextsAndKinds)
{
	qvStreamLexer theLexer;
	EXPECT_STREQ(theLexer.tokenToString(kTokenNul), "<nul>");
	EXPECT_STREQ(theLexer.tokenToString(kTokenEOL), "<eol>");
	EXPECT_STREQ(theLexer.tokenToString(kTokenEOF), "<eof>");
	EXPECT_STREQ(theLexer.tokenToString(kTokenComment), "<comment>");
	// Word tokens have no fixed text and come out as their number. The same goes for character
	// codes that are not printable, such as 7 and 200 below.
	EXPECT_STREQ(theLexer.tokenToString(kTokenWord), "303");
	EXPECT_STREQ(theLexer.tokenToString('('), "(");
	EXPECT_STREQ(theLexer.tokenToString(7), "7");
	EXPECT_STREQ(theLexer.tokenToString(200), "200");
	// Before the first nextToken call the current token is the nul marker.
	EXPECT_STREQ(theLexer.tokenAsString(), "<nul>");

	const std::string theText = "In 0042 \"q x\" -7z (";
	theLexer.setInputStream(theText);
	theLexer.setCharFlags('(', kCharSpecial);
	EXPECT_EQ(theLexer.nextToken(), kTokenWord);
	EXPECT_TRUE(theLexer.matchKeyword("IN"));
	EXPECT_TRUE(theLexer.matchKeyword("in"));
	// The keyword must cover the whole word; neither a prefix nor a longer keyword matches, and
	// only case is ignored.
	EXPECT_FALSE(theLexer.matchKeyword("I"));
	EXPECT_FALSE(theLexer.matchKeyword("INX"));
	EXPECT_FALSE(theLexer.tokenIsInteger());
	EXPECT_EQ(theLexer.itsToken, kTokenWord); // the kind stays readable

	theLexer.nextToken();
	EXPECT_TRUE(theLexer.tokenIsInteger());
	// Leading zeros do not mean octal: "0042" is 42, not 34.
	EXPECT_EQ(theLexer.tokenAsInteger(), 42);
	EXPECT_FALSE(theLexer.tokenIsQuoted());

	// The switch may change between tokens; it acts when the text of a token is fetched.
	theLexer.itsStripQuotes = true;
	theLexer.nextToken();
	EXPECT_TRUE(theLexer.tokenIsQuoted());
	EXPECT_STREQ(theLexer.tokenAsString(), "q x");
	EXPECT_STREQ(theLexer.tokenAsString(), "q x"); // a second call strips nothing more
	EXPECT_TRUE(theLexer.tokenIsQuoted());
	EXPECT_EQ(theLexer.peekNextChar(), ' ');

	theLexer.nextToken();
	// The conversion takes the leading number and ignores the rest, so "-7z" gives -7. Only
	// tokenIsInteger tells that the word is not a number as a whole.
	EXPECT_EQ(theLexer.tokenAsInteger(), -7);
	EXPECT_FALSE(theLexer.tokenIsInteger());
	EXPECT_EQ(theLexer.nextToken(), '(');
	EXPECT_STREQ(theLexer.tokenAsString(), "(");
	EXPECT_EQ(theLexer.nextToken(), kTokenEOF);
	EXPECT_STREQ(theLexer.tokenAsString(), "<eof>");
	EXPECT_EQ(theLexer.nextToken(), kTokenEOF); // stays at the end
	EXPECT_TRUE(theLexer.itsEOFReached);

	// Re-attaching starts over.
	theLexer.setInputStream(theText);
	// The end flag has to be cleared on attaching, as the lexer would otherwise go on reporting
	// the end.
	EXPECT_FALSE(theLexer.itsEOFReached);
	EXPECT_EQ(theLexer.nextToken(), kTokenWord);
	EXPECT_STREQ(theLexer.tokenAsString(), "In");
}

TEST(qvStreamLexer, CharacterLevelScanning)
{
	const char* const theText = "ab  (c)   \nnext line";
	qvStreamLexer theLexer(theText);
	theLexer.setCharFlags('(', kCharSpecial);
	theLexer.setCharFlags(')', kCharSpecial);
	ASSERT_EQ(theLexer.nextToken(), kTokenWord);
	EXPECT_STREQ(theLexer.tokenAsString(), "ab");
	EXPECT_EQ(theLexer.peekNextChar(), ' ');
	// Blanks come next, but "(c)" follows them on the same line.
	EXPECT_FALSE(theLexer.onlyWhiteSpacesLeftInCurrentLine());
	theLexer.eatWhiteSpaces();
	EXPECT_EQ(theLexer.peekNextChar(), '(');
	EXPECT_EQ(theLexer.eatNextChar(), '(');
	EXPECT_EQ(theLexer.itsToken, '(');
	// Taking the "c" as a single character moves the position past it, so the next token is ")"
	// and not a word.
	EXPECT_EQ(theLexer.eatNextChar(), 'c');
	EXPECT_EQ(theLexer.nextToken(), ')');
	EXPECT_TRUE(theLexer.onlyWhiteSpacesLeftInCurrentLine());
	theLexer.eatWhiteSpaces();
	// The character calls stay within the current line: at its end they give 0 and do not read on.
	// It takes nextToken to move to the next line.
	EXPECT_EQ(theLexer.peekNextChar(), 0);
	EXPECT_EQ(theLexer.eatNextChar(), 0);
	EXPECT_EQ(theLexer.itsToken, kTokenNul);
	EXPECT_EQ(theLexer.nextToken(), kTokenWord);
	EXPECT_STREQ(theLexer.tokenAsString(), "next");
	EXPECT_EQ(theLexer.itsLineNumber, 2u);

	// A word shortened by an escape: the next character is still the one after the word.
	qvStreamLexer theEscaped("a\\065;");
	theEscaped.setCharFlags(';', kCharSpecial);
	theEscaped.nextToken();
	EXPECT_STREQ(theEscaped.tokenAsString(), "aA");
	// Five input characters became a word of two. The position must follow the input, not the
	// shortened text, or the semicolon would be missed.
	EXPECT_EQ(theEscaped.peekNextChar(), ';');
	EXPECT_FALSE(theEscaped.onlyWhiteSpacesLeftInCurrentLine());
	EXPECT_EQ(theEscaped.nextToken(), ';');
}

TEST(qvStreamLexer, SkippingLines)
{
	const char* const theText = "a b c\n  d e\nf";
	qvStreamLexer theLexer(theText);
	theLexer.nextToken();
	// The lexer was not returning line ends, yet skipLine must stop at one, so the switch is
	// changed for the length of the call.
	theLexer.skipLine();
	EXPECT_EQ(theLexer.itsToken, kTokenEOL);
	EXPECT_FALSE(theLexer.itsReturnEOL); // restored
	theLexer.skipLine();                 // already at an end of line: stays
	EXPECT_EQ(theLexer.itsToken, kTokenEOL);
	EXPECT_EQ(theLexer.nextToken(), kTokenWord);
	EXPECT_STREQ(theLexer.tokenAsString(), "d");
	std::string theRest;
	theLexer.skipLine(theRest);
	// The rest begins with the current token, not after it, and leaves out the indentation before
	// "d".
	EXPECT_EQ(theRest, "d e");
	EXPECT_EQ(theLexer.itsToken, kTokenEOL);
	EXPECT_EQ(theLexer.nextToken(), kTokenWord);
	EXPECT_STREQ(theLexer.tokenAsString(), "f");
	theLexer.skipLine(theRest);
	EXPECT_EQ(theRest, "f");
	// The last line has no line end but is still closed by an end-of-line token; only the next
	// call reaches the end of the input and gives an empty rest.
	EXPECT_EQ(theLexer.itsToken, kTokenEOL);
	theLexer.skipLine(theRest);
	EXPECT_EQ(theRest, "");
	EXPECT_EQ(theLexer.itsToken, kTokenEOF);

	// The setting is restored when an error leaves skipLine.
	qvStreamLexer theBroken("a \"open");
	theBroken.nextToken();
	EXPECT_EQ(errorOf([&] { theBroken.skipLine(); }).first, 1795);
	EXPECT_FALSE(theBroken.itsReturnEOL);
}

TEST(qvStreamLexer, Checks)
{
	struct Case
	{
		const char* itsInput;
		std::function<void(qvStreamLexer&)> itsCheck;
		un16 itsCode;
		const char* itsText;
	};
	// The placeholders are filled in when the error is raised: $f with the file, $l with the line,
	// $e with what was expected and $t with the token found.
	const char* const kExpectedEOL = "Error in file \"$f\" line $l. Expected \"$e\" got \"$t\" .";
	// The scan calls fetch the next token and then test it, while the check calls test the current
	// one. So after nextToken on "w", a scan sees the end of the input, but check2Tokens on "a\tb"
	// still sees the word "a". With two allowed tokens the message names neither and shows "<nul>"
	// as expected. Control characters in a token are shown as dots.
	const Case kCases[] = {
	    {"IN", [](qvStreamLexer& l) { l.scanKeyword("in"); }, 0, ""},
	    {"out", [](qvStreamLexer& l) { l.scanKeyword("IN"); }, 1795,
	     "Error in file \"\" line 1. Expected \"IN\" got \"out\" ."},
	    {"123", [](qvStreamLexer& l) { l.scanInteger(); }, 0, ""},
	    {"12a", [](qvStreamLexer& l) { l.scanInteger(); }, 1810, "Error in file \"\" line 1. Expected integer value."},
	    {"(", [](qvStreamLexer& l) { l.scanWord(); }, 1795, "Error in file \"\" line 1. Unexpected token \"(\"."},
	    {"w", [](qvStreamLexer& l) { l.scanWord(); }, 0, ""},
	    {"w x", [&](qvStreamLexer& l) { l.nextToken(); l.scanToken(kTokenEOL, 1808, kExpectedEOL); }, 1808,
	     "Error in file \"\" line 1. Expected \"<eol>\" got \"x\" ."},
	    {"w", [&](qvStreamLexer& l) { l.nextToken(); l.scanToken(kTokenEOF, 1808, kExpectedEOL); }, 0, ""},
	    {"w", [&](qvStreamLexer& l) { l.nextToken(); l.scan2Tokens('(', kTokenWord, 1795, kExpectedEOL); }, 1795,
	     "Error in file \"\" line 1. Expected \"<nul>\" got \"<eof>\" ."},
	    {"a\tb", [&](qvStreamLexer& l) { l.nextToken(); l.check2Tokens('(', kTokenWord, 1795, kExpectedEOL); }, 0, ""},
	    {"\x01\x02z", [](qvStreamLexer& l) { l.scanKeyword("x"); }, 1795,
	     "Error in file \"\" line 1. Expected \"x\" got \"..z\" ."},
	    {";note", [](qvStreamLexer& l) { l.scanWord(); }, 1795,
	     "Error in file \"\" line 1. Unexpected token \"<comment>\"."},
	};
	for (const Case& theCase : kCases)
	{
		qvStreamLexer theLexer(theCase.itsInput);
		theLexer.setCharFlags('(', kCharSpecial);
		theLexer.setCharFlags(';', kCharComment);
		// Comments must come back as tokens here, or scanWord would never see the one in ";note".
		theLexer.itsReturnComments = true;
		const auto [theCode, theText] = errorOf([&] { theCase.itsCheck(theLexer); });
		EXPECT_EQ(theCode, theCase.itsCode) << theCase.itsInput;
		EXPECT_EQ(theText, theCase.itsText) << theCase.itsInput;
	}
}

TEST(qvStreamLexer, FilesAndStreams)
{
	// The process id keeps test runs that go on at the same time from sharing a file.
	const std::filesystem::path thePath =
	    std::filesystem::temp_directory_path() / ("qvlexer_" + std::to_string(::getpid()) + ".txt");
	{
		// Binary mode keeps "\r\n" as two bytes, on which the sizes and positions below rely. The
		// block closes the file, so all 12 bytes are written before the lexer opens it.
		std::ofstream theFile(thePath, std::ios::binary);
		theFile << "alpha\r\n\"beta";
	}
	qvStreamLexer theLexer;
	ASSERT_TRUE(theLexer.setInputFile(thePath.string()));
	EXPECT_EQ(theLexer.streamSize(), 12);
	EXPECT_EQ(theLexer.streamPos(), 0);
	EXPECT_EQ(theLexer.nextToken(), kTokenWord);
	// The lexer reads whole lines: after the first word the stream is already past "alpha" and its
	// two end characters.
	EXPECT_EQ(theLexer.streamPos(), 7);
	EXPECT_EQ(theLexer.itsLineStartPos, 0);
	EXPECT_EQ(theLexer.itsLineEndPos, 7);
	const auto [theCode, theText] = errorOf([&] { theLexer.nextToken(); });
	EXPECT_EQ(theCode, 1795);
	EXPECT_EQ(theText, "Error in file \"" + thePath.string() + "\" line 2. Expected \"\"\" got \"\"beta\" .");
	EXPECT_EQ(theLexer.streamPos(), 12);
	EXPECT_EQ(theLexer.streamSize(), 12);
	std::filesystem::remove(thePath);

	EXPECT_FALSE(theLexer.setInputFile(thePath.string()));
	// The name is kept although opening failed, and the lexer then acts as if the input were
	// empty.
	EXPECT_EQ(theLexer.itsFileName, thePath.string());
	EXPECT_EQ(theLexer.nextToken(), kTokenEOF);

	// A caller's stream stays the caller's and can be read on after the lexer is gone.
	std::istringstream theStream("one two");
	{
		qvStreamLexer theStreamLexer(theStream);
		EXPECT_EQ(theStreamLexer.nextToken(), kTokenWord);
		EXPECT_EQ(theStreamLexer.streamSize(), 7);
		EXPECT_EQ(theStreamLexer.itsFileName, "");
	}
	// The lexer had read the only line to its end, so "two" is gone from the stream although it
	// was never fetched as a token.
	EXPECT_TRUE(theStream.eof());

	// The cast picks the constructor for texts; a null text counts as empty input.
	qvStreamLexer theText2(static_cast<const char*>(nullptr));
	EXPECT_EQ(theText2.nextToken(), kTokenEOF);
}

TEST(qvStreamLexer, FileLinesAcrossTheStreamBuffer)
{
	// Lines of many lengths, one longer than the stream's own buffer, with every kind of line end, so
	// that lines and line-end pairs fall across the points where the file stream reads on.
	const std::filesystem::path thePath =
	    std::filesystem::temp_directory_path() / ("qvlexer_lines_" + std::to_string(::getpid()) + ".txt");
	const char* const kEnds[] = {"\n", "\r\n", "\r", "\n\r"};
	std::vector<std::string> theWords;
	std::string theText;
	for (int i = 0; i < 3000; ++i)
	{
		// The number makes each word unique, so a lost or repeated line shows up. For example, i =
		// 10 gives "w10" and 70 times "x", then a tab and a note, closed by "\r". Since each line
		// starts with a "w", the ends of two lines never touch and cannot be taken for a pair.
		theWords.push_back("w" + std::to_string(i) + std::string(i == 1500 ? 20000 : i * 37 % 300, 'x'));
		theText += theWords.back() + (i % 5 == 0 ? "\t; note" : "") + kEnds[i % 4];
	}
	{
		std::ofstream theFile(thePath, std::ios::binary);
		theFile << theText;
	}
	qvStreamLexer theLexer;
	ASSERT_TRUE(theLexer.setInputFile(thePath.string()));
	theLexer.setCharFlags(';', kCharComment);
	size_t theNext = 0;
	bool theInOrder = true;
	for (int i = 0; i < 10000; ++i)
	{
		const int theToken = theLexer.nextToken();
		if (theToken == kTokenEOF)
			break;
		if (theToken != kTokenWord)
			continue;
		const char* const theWord = theLexer.tokenAsString();
		// One flag collects the outcome, so a single slip does not cause thousands of failures.
		// The index is tested before it is used, in case too many words arrive.
		theInOrder = theInOrder && theNext < theWords.size() && theWords[theNext] == theWord &&
		             theLexer.itsTokenLine == theNext + 1;
		++theNext;
	}
	EXPECT_TRUE(theInOrder);
	EXPECT_EQ(theNext, theWords.size());
	EXPECT_EQ(theLexer.itsLineNumber, 3001u); // the file ends in "\n\r": an empty line follows
	// Four kinds of line end occur, but the first one found is kept.
	EXPECT_EQ(theLexer.itsLineTerminator, "\n");
	// Positions count bytes of the file, line ends included, so at the end they equal its size.
	EXPECT_EQ(theLexer.itsLineEndPos, static_cast<std::streamoff>(theText.size()));
	EXPECT_EQ(theLexer.streamPos(), static_cast<std::streamoff>(theText.size()));
	std::filesystem::remove(thePath);
}

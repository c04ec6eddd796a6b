// The one-pass reading of plain record lines against the token-by-token reading: every input is read
// both ways, into a collection, record by record with the line reached after each, and field by field
// as the client reads, and everything, errors included, must come out the same.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "datastruct/qvRecordCollection.h"
#include "datastruct/qvResourceRecord.h"
#include "messages/qvException.h"
#include "parser/qvMasterFileParser.h"
#include "support/qvTempDirectory.h"

namespace
{
using Setup = std::function<void(qvMasterFileParser&)>;

// Puts the compared fields of a record into one line. The brackets make an empty field or a blank
// at its edge visible, so that two readings that differ only there do not look alike.
std::string describe(const qvResourceRecord& inRecord)
{
	std::ostringstream theText;
	theText << "[" << inRecord.name() << "][" << inRecord.ttl() << "][" << inRecord.type() << "][" << inRecord.data()
	        << "][" << inRecord.comment() << "][" << inRecord.isEnabled() << "][" << inRecord.aging() << "]["
	        << inRecord.isFromComment() << "]";
	return theText.str();
}

// What one reading produced. The text is compared between the two ways of reading; the line count
// is kept apart from it, because it has to differ: 0 for token reading, above 0 for the one-pass
// reading.
struct Outcome
{
	std::string itsText;
	un64 itsQuickLines = 0;
};

using Step = std::function<void(qvMasterFileParser&, std::string&)>;

// Reads the input with a parser of the zone example.com. in inPath, set up by inSetup, the one-pass
// reading on or off: inRead reads and describes what it got (an error ends it with the error's text),
// then inAfter, when given, describes the parser's state.
Outcome readWith(const std::string& inInput, const Setup& inSetup, bool inQuick, const std::string& inPath,
                 const Step& inRead, const Step& inAfter = nullptr)
{
	Outcome theOutcome;
	// The parser gets a pointer to this stream, so the stream is declared first and outlives it.
	std::istringstream theStream(inInput);
	qvMasterFileParser theParser(&theStream, inPath + "/test.zone", "example.com.", true, false);
	// The $INCLUDE lines name inc.zone without a directory, so it is looked up here.
	theParser.setWorkingDirectory(inPath);
	// Runs before the first token, so changed lexer characters hold for the whole input, and
	// before the switch below, so that a setup cannot alter which way is tested.
	if (inSetup)
		inSetup(theParser);
	theParser.itsQuickLines = inQuick;
	try
	{
		inRead(theParser, theOutcome.itsText);
	}
	catch (const qvException& theError)
	{
		// The error becomes part of the text instead of ending the test: both ways must fail with
		// the same code and message after the same records. Other exception types are not caught
		// here and fail the test.
		theOutcome.itsText += "error " + std::to_string(theError.code()) + ": " + theError.what() + "\n";
	}
	// Also runs after an error, so whatever was read up to it is compared as well.
	if (inAfter)
		inAfter(theParser, theOutcome.itsText);
	theOutcome.itsQuickLines = theParser.itsQuickLinesRead;
	return theOutcome;
}

// The whole input into a collection of the zone example.com., then the collection's default TTL and
// its text as written.
Outcome readAll(const std::string& inInput, const Setup& inSetup, bool inQuick, const std::string& inPath)
{
	qvRecordCollection theZone("example.com.");
	// The first step leaves its text parameter unnamed, as the records are described only once
	// they are in the collection. An error in the middle therefore still shows the records added
	// before it.
	return readWith(
	    inInput, inSetup, inQuick, inPath,
	    [&theZone](qvMasterFileParser& ioParser, std::string&) { ioParser.getAllRecords(theZone, false); },
	    [&theZone](qvMasterFileParser& ioParser, std::string& ioText) {
		    for (un32 i = 0; i < theZone.size(); ++i)
			    ioText += describe(*theZone.getNthRecord(i)) + "\n";
		    // The origin left at the end tells whether $ORIGIN lines had the same effect both
		    // ways.
		    ioText += "default TTL " + theZone.getDefaultTTL() + " origin " + ioParser.origin() + "\n";
		    std::ostringstream theWritten;
		    theZone.write(theWritten, true);
		    ioText += theWritten.str();
	    });
}

// Record by record, with the line and the tokens the parser stands at after each.
Outcome readEach(const std::string& inInput, const Setup& inSetup, bool inQuick, const std::string& inPath)
{
	return readWith(
	    inInput, inSetup, inQuick, inPath,
	    [](qvMasterFileParser& ioParser, std::string& ioText) {
		    // Reused for every call: a field that getNextRecord does not set keeps the value of
		    // the record before, and shows as a difference if just one way of reading resets it.
		    qvResourceRecord theRecord;
		    // The limit of 200 stops a reading that never reports its end. Plain and other lines
		    // alternate within an input, so the one-pass reading has to leave line, position and
		    // both tokens as the token reading does, or the next line read by tokens would start
		    // from a wrong state.
		    for (int i = 0; i < 200 && ioParser.getNextRecord(theRecord); ++i)
			    ioText += describe(theRecord) + " line " + std::to_string(ioParser.currentLine()) + " tokens " +
			              std::to_string(ioParser.itsPreviousToken) + "," + std::to_string(ioParser.itsCurrentToken) +
			              " pos " + std::to_string(ioParser.currentPos()) + "\n";
	    },
	    [](qvMasterFileParser& ioParser, std::string& ioText) {
		    ioText += "line " + std::to_string(ioParser.currentLine()) + "\n";
	    });
}

// The client's field-based reading.
Outcome readFields(const std::string& inInput, const Setup& inSetup, bool inQuick, const std::string& inPath)
{
	return readWith(inInput, inSetup, inQuick, inPath, [](qvMasterFileParser& ioParser, std::string& ioText) {
		// Declared outside the loop like the record in readEach, so values left over from the
		// previous call become visible.
		std::string theName, theTTL, theData, theComment;
		qvResRecType theType = kUnknownRecord;
		un32 theAging = 0;
		bool theEnabled = true;
		for (int i = 0; i < 200 &&
		                ioParser.getNextRecord(theName, theTTL, theType, theData, theComment, theAging, theEnabled);
		     ++i)
			ioText += "[" + theName + "][" + theTTL + "][" + std::to_string(theType) + "][" + theData + "][" +
			          theComment + "][" + std::to_string(theAging) + "][" + std::to_string(theEnabled) + "] line " +
			          std::to_string(ioParser.currentLine()) + "\n";
	});
}

struct Case
{
	const char* itsName;
	// A std::string and not a char pointer, because one input holds a NUL byte, which would end a
	// C string: its line is built with the explicit length 15, 11 characters before the NUL and 3
	// after it.
	std::string itsInput;
	// The least count of lines the one-pass reading must take in the collection reading.
	un64 itsQuickAtLeast;
	// May stay empty; readWith tests it before the call, since calling an empty std::function
	// throws.
	Setup itsSetup = nullptr;
};

// Put before most inputs, so that the zone begins with its SOA record. Where it is used, the least
// count of a case does not exceed the number of record lines that follow it.
const std::string kSOA = "@ IN SOA ns1 hostmaster 1 3600 600 86400 300\n";

// An input mixes lines that must go the one-pass way with lines left out of its least count. In
// the comments case the four records www to www4 make up the 4, without the comment lines and the
// two switched-off records. In the case of groups over several lines, g1 to g3 use parentheses,
// and the two remaining A lines make up the 2.
std::vector<Case> cases()
{
	// The bad data inputs put a plain line before the odd one, so the least count of 1 shows that
	// the one-pass reading was under way when the trouble came. The $INCLUDE text occurs twice,
	// once without a setup and once with itsKeepControls off; the lines a and b alone cover its
	// count of 2, whatever the included file adds.
	return {
	    {"common types", kSOA +
	                         "www A 192.0.2.1\n"
	                         "\tAAAA 2001:db8::1\n"
	                         "mail 300 IN MX 10 mx1\n"
	                         "mail IN 300 MX 20 mx2.example.net.\n"
	                         "alias CNAME www\n"
	                         "ns NS ns1.example.com.\n"
	                         "1.2 PTR host.example.com.\n"
	                         "_sip._tcp SRV 10 20 5060 sip\n"
	                         "_sip._tcp SRV 10 20 5060 sip.example.com.\n"
	                         "txt TXT \"one\" \"two\"\n",
	     10},
	    {"texts with quotes and escapes", kSOA +
	                                          "t1 TXT \"say \\\"hi\\\"\" plain\n"
	                                          "t2 TXT \"a;b\" \"(x)\" \"tab\there\"\n"
	                                          "t3 TXT a\\;b c\\\\d \\065\\066\n"
	                                          "t4 TXT \"\\\\\" \"\\\\\\\"\"\n"
	                                          "t5 TXT mid\"dle quoted\"word\n"
	                                          "t6 TXT \"\"\n"
	                                          "t7 TXT \\0655\n",
	     7},
	    {"comments", kSOA +
	                     "; a comment line\n"
	                     "www A 192.0.2.1 ; the web\n"
	                     "www2 A 192.0.2.2;close\n"
	                     "www3 A 192.0.2.3 ;\n"
	                     "  ; indented comment\n"
	                     "www4 MX 10 mail ; \"quoted\" \\ text (\n"
	                     ";<!dis:off A 192.0.2.9\n"
	                     ";<!dis:\tTXT \"disabled\"\n",
	     4},
	    {"names: relative, absolute, @", kSOA +
	                                         "@ MX 10 @\n"
	                                         "@ CNAME other.example.com.\n"
	                                         "host.example.com. A 192.0.2.5\n"
	                                         "host.example.com. CNAME host.example.com\n"
	                                         "other.org. NS ns.other.org.\n"
	                                         "other.org. NS @\n"
	                                         "x.y SRV 1 2 3 @\n"
	                                         "Upper.Case A 192.0.2.6\n",
	     8},
	    {"$ORIGIN, $TTL and TTL units", kSOA +
	                                        "$TTL 1h\n"
	                                        "a A 192.0.2.1\n"
	                                        "$TTL 7200\n"
	                                        "b A 192.0.2.2\n"
	                                        "c 1w2d3h4m5s A 192.0.2.3\n"
	                                        "d 1H IN A 192.0.2.4\n"
	                                        "$ORIGIN sub.example.com.\n"
	                                        "e A 192.0.2.5\n"
	                                        "f CNAME e\n"
	                                        "@ MX 5 f\n"
	                                        "$ORIGIN other.net.\n"
	                                        "g NS ns\n"
	                                        "$TTL 300\n"
	                                        "\tA 192.0.2.7\n",
	     9},
	    {"class before and after TTL, lower case", kSOA +
	                                                   "a IN 600 A 192.0.2.1\n"
	                                                   "b 600 IN A 192.0.2.2\n"
	                                                   "c in a 192.0.2.3\n"
	                                                   "d In Aaaa 2001:db8::4\n"
	                                                   "e 600 txt hello\n",
	     5},
	    {"missing owner and leading blanks", kSOA +
	                                             "first A 192.0.2.1\n"
	                                             "\tA 192.0.2.2\n"
	                                             " \t MX 10 mail\n"
	                                             "\t600 TXT inherited\n"
	                                             "@ A 192.0.2.3\n"
	                                             "\tA 192.0.2.4\n",
	     6},
	    {"groups over several lines", kSOA +
	                                      "g1 TXT ( \"one\"\n \"two\" ) ; after\n"
	                                      "g2 MX ( 10\n mail )\n"
	                                      "g3 ( A ) 192.0.2.1\n"
	                                      "; group owner (\n"
	                                      "\tA 192.0.2.2\n"
	                                      "g4 A 192.0.2.3\n",
	     2},
	    {"SOA over lines and other types", "@ IN SOA ns1 hostmaster (\n 1 ; serial\n 3600 600 86400 300 )\n"
	                                       "loc LOC 52 22 23.000 N 4 53 32.000 E -2.00m 0.00m 10000m 10m\n"
	                                       "h HINFO \"PC\" \"Linux\"\n"
	                                       "n NAPTR 100 10 \"u\" \"E2U+sip\" \"!^.*$!sip:info@example.com!\" .\n"
	                                       "w WKS 192.0.2.1 6 smtp ftp\n"
	                                       "s SPF \"v=spf1 -all\"\n"
	                                       "a A 192.0.2.1\n"
	                                       "[AGE:123] A 192.0.2.2\n"
	                                       "b [Aging:77] 300 A 192.0.2.3\n"
	                                       "c N/A 192.0.2.4\n",
	     2},
	    {"$INCLUDE kept and expanded", kSOA + "a A 192.0.2.1\n$INCLUDE inc.zone sub\nb A 192.0.2.2\n", 2},
	    {"$INCLUDE expanded", kSOA + "a A 192.0.2.1\n$INCLUDE inc.zone sub\nb A 192.0.2.2\n", 2,
	     [](qvMasterFileParser& ioParser) { ioParser.itsKeepControls = false; }},
	    {"$GENERATE", kSOA + "$GENERATE 1-3 host$ A 192.0.2.$\nafter A 192.0.2.9\n", 1},
	    {"line ends: CRLF, CR, none at the end", kSOA + "a A 192.0.2.1\r\nb A 192.0.2.2\r\n\r\nc A 192.0.2.3\rd A 192.0.2.4",
	     4},
	    {"empty lines and blanks at the end", kSOA + "a A 192.0.2.1   \n\n\t\nb A 192.0.2.2\t\n", 2,
	     [](qvMasterFileParser& ioParser) { ioParser.itsEmptyLineRecords = true; }},
	    {"duplicates", kSOA + "a A 192.0.2.1\nA A 192.0.2.1\na.example.com. A 192.0.2.1\na A 192.0.2.2\n", 4},
	    {"no data and many words", kSOA +
	                                   "empty A\n"
	                                   "many TXT 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28\n"
	                                   "some TXT 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21\n",
	     2},
	    {"owner column 1, blank field separator", " " + kSOA + " a A 192.0.2.1\n\tb A 192.0.2.2\n  MX 10 mail\n _s._tcp SRV 1 2 3 t\n",
	     4,
	     [](qvMasterFileParser& ioParser) {
		     // The input is indented to match: each owner follows one blank or tab, at column 1
		     // counted from 0. The MX line has two blanks, so it names no owner and takes the one
		     // before, b.
		     ioParser.itsOwnerColumn = 1;
		     ioParser.itsFieldSeparator = ' ';
	     }},
	    {"names not qualified", "a A 192.0.2.1\nb CNAME a\nc MX 10 b\n", 3,
	     [](qvMasterFileParser& ioParser) { ioParser.itsQualifyNames = false; }},
	    {"escapes at the line's end, bytes past ASCII", kSOA +
	                                                        "e1 TXT ab\\12\n"
	                                                        "e2 TXT \\123\n"
	                                                        "e3 TXT \\1234\n"
	                                                        "e4 TXT \"q\\\"\"\\\"\n"
	                                                        "caf\xC3\xA9 TXT \"\xE2\x82\xAC \xFF\"\n"
	                                                        "\xC3\xA9 A 192.0.2.1\n",
	     6},
	    {"other quote and comment characters", kSOA +
	                                               "q1 TXT 'one two' \"three\n"
	                                               "q2 TXT 'it''s' ok # the rest\n"
	                                               "q3 A 192.0.2.1#close\n"
	                                               "q4 TXT semi;colon\n",
	     4,
	     [](qvMasterFileParser& ioParser) {
		     // With this quote character the lone double quote before three is plain text; as a
		     // quote it would stay open and run on over the next lines.
		     ioParser.itsLexer.itsQuoteChar = '\'';
		     // Each call switches one character, so # is turned on and the semicolon turned off
		     // separately. With the latter off, semi;colon is one word.
		     ioParser.itsLexer.setCommentChar('#', true);
		     ioParser.itsLexer.setCommentChar(';', false);
	     }},
	    {"a flagged quote character", kSOA + "f2 A 192.0.2.1\nf1 TXT \"a b\"\n", 1,
	     [](qvMasterFileParser& ioParser) { ioParser.itsLexer.addCharFlags('"', kCharSpecial); }},
	    {"bad data: two TTLs", kSOA + "a A 192.0.2.1\nb 300 600 A 192.0.2.2\n", 1},
	    {"bad data: two classes", kSOA + "a A 192.0.2.1\nb IN IN A 192.0.2.2\n", 1},
	    {"bad data: other class", kSOA + "a A 192.0.2.1\nb CH A 192.0.2.2\n", 1},
	    {"bad data: bad TTL", kSOA + "a A 192.0.2.1\nb 3x A 192.0.2.2\n", 1},
	    {"bad data: unknown type", kSOA + "a A 192.0.2.1\nb BOGUS 192.0.2.2\n", 1},
	    {"bad data: owner alone", kSOA + "a A 192.0.2.1\nb\nc A 192.0.2.3\n", 1},
	    {"bad data: owner and TTL alone", kSOA + "a A 192.0.2.1\nb 300 IN\n", 1},
	    {"bad data: open quote", kSOA + "a A 192.0.2.1\nb TXT \"open\nc A 192.0.2.3\n", 1},
	    {"bad data: backslash at the end", kSOA + "a A 192.0.2.1\nb TXT end\\\n", 1},
	    {"bad data: NUL in a word", kSOA + "a A 192.0.2.1\n" + std::string("b A 192.0.2\0.2\n", 15) + "c A 1.2.3.4\n", 1},
	    {"bad data: stray parenthesis", kSOA + "a A 192.0.2.1\nb A 192.0.2.2 )\n", 1},
	    {"bad data: unknown control", kSOA + "a A 192.0.2.1\n$BOGUS 1\n", 1},
	    {"bad data: open group at the end", kSOA + "a A 192.0.2.1\nb TXT ( one\n", 1},
	};
}
}

// Each input is read six times: into a collection, by record and by field, each with the one-pass
// reading on and off. The three forms catch different faults: the collection shows the final zone,
// the records the parser's state in between, the fields the client's own call.
TEST(qvMasterFileParserLines, OnePassReadsAsTokenByToken)
{
	qvTempDirectory theDirectory;
	{
		// The inner block closes the file before a parser opens it. Binary mode keeps the line
		// feeds as they are.
		std::ofstream theInclude(theDirectory.path() + "/inc.zone", std::ios::binary);
		// The second line has no owner and must take i1 from the line above it inside the include.
		theInclude << "i1 A 192.0.2.10\n\tTXT \"in the include\" ; note\n";
	}
	for (const Case& theCase : cases())
	{
		SCOPED_TRACE(theCase.itsName);
		// The two calls differ in the third argument alone, so a difference in text comes from the
		// way of reading.
		const Outcome theQuick = readAll(theCase.itsInput, theCase.itsSetup, true, theDirectory.path());
		const Outcome theTokens = readAll(theCase.itsInput, theCase.itsSetup, false, theDirectory.path());
		EXPECT_EQ(theQuick.itsText, theTokens.itsText);
		// Makes sure the switch works: a token reading that still took lines in one pass would
		// compare that path with itself.
		EXPECT_EQ(theTokens.itsQuickLines, 0u);
		// The plain lines were read in one pass (else the comparison would prove nothing).
		EXPECT_GE(theQuick.itsQuickLines, theCase.itsQuickAtLeast) << theQuick.itsText;

		const Outcome theQuickEach = readEach(theCase.itsInput, theCase.itsSetup, true, theDirectory.path());
		const Outcome theTokensEach = readEach(theCase.itsInput, theCase.itsSetup, false, theDirectory.path());
		EXPECT_EQ(theQuickEach.itsText, theTokensEach.itsText);
		EXPECT_GE(theQuickEach.itsQuickLines, theCase.itsQuickAtLeast);

		const Outcome theQuickFields = readFields(theCase.itsInput, theCase.itsSetup, true, theDirectory.path());
		const Outcome theTokensFields = readFields(theCase.itsInput, theCase.itsSetup, false, theDirectory.path());
		EXPECT_EQ(theQuickFields.itsText, theTokensFields.itsText);
		// More than 0 is enough here to show that the field-based call uses the one-pass reading
		// too.
		EXPECT_GT(theQuickFields.itsQuickLines, 0u);
	}
}

// A generated zone of every common form, large enough to cross the stream's buffer many times.
TEST(qvMasterFileParserLines, LargeZoneReadsAsTokenByToken)
{
	std::string theZone = "$TTL 3600\n@ IN SOA ns1 hostmaster ( 1 3h 1h 1w 300 )\n";
	// Each host adds four lines, and three more kinds at intervals of 5, 7 and 11, so that their
	// combinations vary along the zone.
	for (int i = 0; i < 3000; ++i)
	{
		const std::string theHost = "host" + std::to_string(i);
		// Splits the number over two octets, as one holds no more than 255: 2999 gives
		// 10.0.11.183.
		theZone += theHost + "\tIN\tA\t10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256) + "\n";
		// This and the next two lines start with a tab and inherit the host's name, so they must
		// directly follow its A line. The decimal digits of i, at most four, also form a valid
		// hexadecimal group.
		theZone += "\t600\tIN\tAAAA\t2001:db8::" + std::to_string(i) + "\n";
		theZone += "\tIN\tMX\t" + std::to_string(10 + i % 3) + "\tmail" + std::to_string(i % 7) + "\n";
		theZone += "\tIN\tTXT\t\"v=spf1 -all\" \"say \\\"" + theHost + "\\\"\"\n";
		if (i % 5 == 0)
			theZone += "www" + std::to_string(i) + " 300 IN CNAME " + theHost + ".example.com. ; alias\n";
		// Ends in CR LF among lines ending in LF, so the kind of line end changes within the zone.
		if (i % 7 == 0)
			theZone += "_sip._tcp." + theHost + " IN SRV 10 20 5060 " + theHost + "\r\n";
		if (i % 11 == 0)
			theZone += "; a comment\n" + theHost + " IN A 10.0.0.1\n";
	}
	qvTempDirectory theDirectory;
	const Outcome theQuick = readAll(theZone, nullptr, true, theDirectory.path());
	const Outcome theTokens = readAll(theZone, nullptr, false, theDirectory.path());
	EXPECT_EQ(theQuick.itsText, theTokens.itsText);
	// 3000 hosts give 12000 lines, and the extra records 600 + 429 + 273, together 13302. If one
	// of the four common forms fell back to token reading, at most 10302 would be left and the
	// check would fail. It also shows that the reading did not stop early with the same error both
	// ways.
	EXPECT_GT(theQuick.itsQuickLines, 12000u);
}

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "datastruct/qvRecordCollection.h"
#include "datastruct/qvResourceRecord.h"
#include "datastruct/qvResourceRecordUtils.h"
#include "messages/qvException.h"
#include "parser/qvMasterFileParser.h"
#include "support/qvTempDirectory.h"
#include "support/qvTestPaths.h"

namespace
{
const std::string kDataDir = std::string(QV_TEST_DATA_DIR) + "/zonefiles/";

// One record as the tests compare it; "|" in the data stands for the TAB between fields.
struct Rec
{
	std::string itsName;
	std::string itsTTL;
	qvResRecType itsType;
	std::string itsData;
	std::string itsComment = "";
	bool itsEnabled = true;
	un32 itsAging = 0;
	bool itsFromComment = false;

	bool operator==(const Rec&) const = default;
};

std::ostream& operator<<(std::ostream& ioStream, const Rec& inRec)
{
	return ioStream << "{" << inRec.itsName << " / " << inRec.itsTTL << " / "
	                << qvResourceRecord::typeAsString(inRec.itsType) << "(" << inRec.itsType << ") / " << inRec.itsData
	                << " / ;" << inRec.itsComment << " / " << (inRec.itsEnabled ? "on" : "off") << " / "
	                << inRec.itsAging << (inRec.itsFromComment ? " / from comment" : "") << "}";
}

std::string bars(std::string inText)
{
	for (char& theChar : inText)
		if (theChar == '\t')
			theChar = '|';
	return inText;
}

Rec toRec(const qvResourceRecord& inRecord)
{
	return Rec{inRecord.name(),    inRecord.ttl(),       inRecord.type(),  bars(inRecord.data()),
	           inRecord.comment(), inRecord.isEnabled(), inRecord.aging(), inRecord.isFromComment()};
}

std::vector<Rec> recordsOf(const qvRecordCollection& inCollection)
{
	std::vector<Rec> theRecords;
	for (un32 i = 0; i < inCollection.size(); ++i)
		theRecords.push_back(toRec(*inCollection.getNthRecord(i)));
	return theRecords;
}

// Reads the text as the zone example.com. (file name "test.zone") with the given settings.
template <typename Setup>
qvRecordCollection parseZone(const std::string& inText, Setup inSetup, bool inRequireSOA = false)
{
	std::istringstream theStream(inText);
	qvMasterFileParser theParser(&theStream, "test.zone", "example.com.", true, false);
	inSetup(theParser);
	qvRecordCollection theZone("example.com.");
	theParser.getAllRecords(theZone, inRequireSOA);
	return theZone;
}

qvRecordCollection parseZone(const std::string& inText)
{
	return parseZone(inText, [](qvMasterFileParser&) {});
}

// Every record a parser gives, one by one.
std::vector<Rec> readRecords(qvMasterFileParser& ioParser)
{
	std::vector<Rec> theRecords;
	qvResourceRecord theRecord;
	for (int i = 0; i < 1000 && ioParser.getNextRecord(theRecord); ++i)
		theRecords.push_back(toRec(theRecord));
	return theRecords;
}

std::vector<Rec> readText(const std::string& inText, bool inEmptyLines = false)
{
	std::istringstream theStream(inText);
	qvMasterFileParser theParser(&theStream, "test.zone", "example.com.", true, false);
	theParser.itsEmptyLineRecords = inEmptyLines;
	return readRecords(theParser);
}

std::string readFile(const std::string& inPath)
{
	std::ifstream theFile(inPath, std::ios::binary);
	std::stringstream theText;
	theText << theFile.rdbuf();
	return theText.str();
}

void writeFile(const std::string& inPath, const std::string& inText)
{
	std::ofstream theFile(inPath, std::ios::binary);
	theFile << inText;
}

std::string zoneText(const qvRecordCollection& inZone)
{
	std::ostringstream theStream;
	inZone.write(theStream, true);
	return theStream.str();
}

std::string unescape(const std::string& inText)
{
	std::string theText;
	for (size_t i = 0; i < inText.size(); ++i)
	{
		if (inText[i] == '\\' && i + 1 < inText.size())
		{
			const char theNext = inText[++i];
			theText += theNext == 'n' ? '\n' : theNext == 't' ? '\t' : theNext == '0' ? '\0' : theNext;
		}
		else
			theText += inText[i];
	}
	return theText;
}

}

TEST(qvMasterFileParser, ErrorTable)
{
	std::ifstream theTable(kDataDir + "errors.txt");
	ASSERT_TRUE(theTable.is_open());
	std::set<int> theCodes;
	std::string theLine;
	int theRows = 0;
	while (std::getline(theTable, theLine) && theRows < 100)
	{
		if (theLine.empty() || theLine[0] == '#')
			continue;
		++theRows;
		std::vector<std::string> theColumns;
		std::stringstream theSplit(theLine);
		for (std::string theColumn; std::getline(theSplit, theColumn, '\t');)
			theColumns.push_back(theColumn);
		ASSERT_EQ(theColumns.size(), 4u) << theLine;
		const std::string& theOptions = theColumns[0];
		const int theCode = std::stoi(theColumns[1]);
		const std::string theInput = unescape(theColumns[2]);
		std::istringstream theStream(theInput);
		qvMasterFileParser theParser(&theStream, "errors.zone", "example.com.", true, theOptions == "refuse");
		theParser.itsKeepControls = theOptions != "expand";
		qvRecordCollection theZone("example.com.");
		try
		{
			theParser.getAllRecords(theZone, theOptions == "soa");
			ADD_FAILURE() << "no error for: " << theColumns[2];
		}
		catch (const qvException& theError)
		{
			EXPECT_EQ(theError.code(), theCode) << theColumns[2];
			EXPECT_EQ(theError.what(), theColumns[3]) << theColumns[2];
			theCodes.insert(theError.code());
		}
	}
	// Every code of the reader's error table has its line.
	EXPECT_EQ(theCodes, (std::set<int>{1538, 1795, 1808, 1810, 1811, 1812, 1813, 1824, 1825, 1826, 1828, 1829, 1831,
	                                   4635}));
}

TEST(qvMasterFileParser, FixtureZone)
{
	qvMasterFileParser theParser(kDataDir + "basic.zone", "example.com.", true, false);
	qvRecordCollection theZone("example.com.");
	theParser.getAllRecords(theZone, true);
	const std::string kLong = "abcdefghijklmnopqrstuvwxyz";
	std::string theLongText;
	for (int i = 0; i < 300; ++i)
		theLongText += kLong[i % 26];
	const std::string kKey =
	    "AQOeiiR0GOMYkDshWoSKz9XzfwJr1AYtsmx3TGkJaNXVbfi/2pHm822aJ5iI9BMzNXxeYCmZDRD99WYwYqUSdjMmmAphXdvxegXd/"
	    "M5+X7OrzKBaMbCVdFLUUh6DhweJBjEVv5f2wwjM9XzcnOf+EPbtG9DMBmADjFDc2w/rljwvFw==";
	const std::vector<Rec> kExpected = {
	    {"", "", kUnknownRecord, "", " Fixture zone for the master-file reader and writer."},
	    // SOA over several lines; the comments inside its parentheses are dropped.
	    {"", "", kSOARecord, "ns1|hostmaster|2024010101|3h|1h|1w|300", " minimum"},
	    {"", "", kNSRecord, "ns1"},
	    {"", "", kNSRecord, "ns2.example.net."},
	    {"", "", kMXRecord, "10|mail"},
	    {"www", "", kARecord, "192.0.2.1", " web server"},
	    {"www", "", kAAAARecord, "2001:db8::1"},
	    {"mail", "3600", kARecord, "192.0.2.2"},
	    {"ftp", "", kCNAMERecord, "www"},
	    // $TTL 2h differs from the first $TTL: the records without a TTL get it.
	    {"host1", "2h", kARecord, "192.0.2.10"},
	    {"host1", "2h", kTXTRecord, "plain text|say \"hi\"|back\\\\slash"},
	    {"long", "2h", kTXTRecord, theLongText.substr(0, 255) + "|" + theLongText.substr(255)},
	    // Back to the first value: the zone's default again.
	    {"host2", "", kARecord, "192.0.2.11"},
	    {"aged", "", kARecord, "192.0.2.12", " dynamic", true, 3600000},
	    {"_sip._tcp", "", kSRVRecord, "10|20|5060|sip"},
	    {"sip", "", kARecord, "192.0.2.13"},
	    {"deep.sub", "", kARecord, "192.0.2.20"},
	    {"deep.sub", "", kMXRecord, "20|sub"},
	    {"dnskey", "", kDNSKEYRecord, "256|3|5|" + kKey},
	    {"nsec", "", kNSECRecord, "host1|A NS SOA"},
	    {"spare", "", kARecord, "192.0.2.99", "", false},
	    {"old", "", kARecord, "192.0.2.98", "retired host", false},
	    {"old", "", kARecord, "192.0.2.97", "second address of old", false},
	    {"", "", kControlGenerate, "$GENERATE|1-3|dyn$.example.com.|A|198.51.100.$", " pool"},
	};
	EXPECT_EQ(recordsOf(theZone), kExpected);
	EXPECT_EQ(theZone.getDefaultTTL(), "1h");
	EXPECT_EQ(qvResourceRecordUtils::computeZoneKeyTag(theZone.getNthRecord(18)->data()), 60485u);
}

TEST(qvMasterFileParser, WriterOutputAndRoundTrip)
{
	for (const char* theFixture : {"basic.zone", "disabled.zone", "generate.zone"})
	{
		qvMasterFileParser theParser(kDataDir + theFixture, "example.com.", true, false);
		qvRecordCollection theZone("example.com.");
		theParser.getAllRecords(theZone, true);
		const std::string theText = zoneText(theZone);
		EXPECT_EQ(theText, readFile(kDataDir + theFixture + ".expected")) << theFixture;

		std::istringstream theStream(theText);
		qvMasterFileParser theAgain(&theStream, "written.zone", "example.com.", true, false);
		qvRecordCollection theSecond("example.com.");
		theAgain.getAllRecords(theSecond, true);
		EXPECT_EQ(theSecond.getDefaultTTL(), theZone.getDefaultTTL()) << theFixture;
		ASSERT_EQ(theSecond.size(), theZone.size()) << theFixture;
		for (un32 i = 0; i < theZone.size(); ++i)
		{
			const qvResourceRecord& theFirst = *theZone.getNthRecord(i);
			const qvResourceRecord& theRead = *theSecond.getNthRecord(i);
			EXPECT_TRUE(qvResourceRecord::equal(theFirst, theRead, true, false, false, false))
			    << theFixture << ": " << toRec(theFirst) << " read back as " << toRec(theRead);
			EXPECT_EQ(theFirst.aging(), theRead.aging()) << toRec(theFirst);
		}
		// Written again, the text is the same.
		EXPECT_EQ(zoneText(theSecond), theText) << theFixture;
	}

	// Owners the reader holds, or an edit gives, with what the reader would take otherwise: written with
	// their backslashes they read back as one name each, in the escaped form, which is written as it is.
	const qvRecordCollection theDollarZone =
	    parseZone("$ORIGIN $example.com.\n@ NS ns1\n");
	qvRecordCollection theEdited("example.com.");
	for (const char* theOwner : {"a b", "c;d", "e(f)", "g\"h", "i\\", "j\tk"})
		theEdited.addRecord(qvResourceRecord(nullptr, theOwner, "", kARecord, "192.0.2.1", "", 0, true));
	const std::vector<std::vector<Rec>> kReadBack = {
	    {{"\\$example.com.", "", kNSRecord, "ns1.$example.com."}},
	    {{"a\\ b", "", kARecord, "192.0.2.1"},
	     {"c\\;d", "", kARecord, "192.0.2.1"},
	     {"e\\(f\\)", "", kARecord, "192.0.2.1"},
	     {"g\\\"h", "", kARecord, "192.0.2.1"},
	     {"i\\\\", "", kARecord, "192.0.2.1"},
	     {"j\\\tk", "", kARecord, "192.0.2.1"}}};
	const qvRecordCollection* const theZones[] = {&theDollarZone, &theEdited};
	for (size_t i = 0; i < 2; ++i)
	{
		const std::string theText = zoneText(*theZones[i]);
		const qvRecordCollection theRead = parseZone(theText);
		EXPECT_EQ(recordsOf(theRead), kReadBack[i]) << theText;
		EXPECT_EQ(zoneText(theRead), theText);
	}
}

TEST(qvMasterFileParser, DisabledRecordForms)
{
	qvMasterFileParser theParser(kDataDir + "disabled.zone", "example.com.", true, false);
	qvRecordCollection theZone("example.com.");
	theParser.getAllRecords(theZone, true);
	const std::vector<Rec> kExpected = {
	    {"", "", kUnknownRecord, "", " Records switched off inside comments, in every form the reader knows."},
	    {"", "", kSOARecord, "ns1|hostmaster|1|3600|600|86400|300"},
	    {"", "", kNSRecord, "ns1"},
	    {"ns1", "", kARecord, "192.0.2.1"},
	    {"", "", kUnknownRecord, "", " plain prose stays a comment"},
	    // A commented-out record line.
	    {"www", "", kARecord, "192.0.2.80", "", false},
	    // Without an owner, or beginning with "IN", the owner of the last record.
	    {"ns1", "", kARecord, "192.0.2.81", "", false},
	    {"ns1", "", kTXTRecord, "owner from the line before", "", false},
	    // The line is read up to "<section>".
	    {"mail", "", kARecord, "192.0.2.25", "", false},
	    // A line that fails the record check stays a comment.
	    {"", "", kUnknownRecord, "", "host\tIN\tA\tnot-an-address"},
	    {"", "", kUnknownRecord, "", std::string(59, ';')},
	    // The marker form: the text after ">" is the comment; a blank after the marker takes the last owner.
	    {"old", "", kARecord, "192.0.2.98", "retired", false},
	    {"old", "", kARecord, "192.0.2.97", "second address of old", false},
	    {"", "", kUnknownRecord, "", "a comment switched off", false},
	    // Statements are never switched off: they stay the comments they were.
	    {"", "", kUnknownRecord, "", "<!dis:$INCLUDE other.zone>"},
	    {"", "", kUnknownRecord, "", "<!dis:$GENERATE 1-2 g$ A 192.0.2.$>"},
	    // A group-owner comment gives its disabled records its owner and disappears.
	    {"grouped", "", kARecord, "192.0.2.51", "", false},
	    {"grouped", "", kARecord, "192.0.2.52", "", false},
	    {"after", "", kARecord, "192.0.2.60"},
	    // Comments inside parentheses come after the record, marked as read from a group.
	    {"key", "", kDNSKEYRecord, "256|3|8|AwEAAQ=="},
	    {"", "", kUnknownRecord, "", " a note in the group", false, 0, true},
	    {"key", "", kARecord, "192.0.2.70", "", false, 0, true},
	};
	EXPECT_EQ(recordsOf(theZone), kExpected);

	// A line beginning with "IN" that does not read as the class of the last owner's record names its
	// owner, as the writer writes a switched-off record whose name begins with "IN"; such records come
	// back from the written zone.
	const qvRecordCollection theInZone =
	    parseZone("www A 192.0.2.1\n;IN A 192.0.2.2\n;INTERNAL\t\tIN\tA\t192.0.2.3\n;IN\t3600\tIN\tTXT\t\"x\"\n"
	              ";INSTALL the new servers\n");
	const std::vector<Rec> kInRecords = {{"www", "", kARecord, "192.0.2.1"},
	                                     {"www", "", kARecord, "192.0.2.2", "", false},
	                                     {"INTERNAL", "", kARecord, "192.0.2.3", "", false},
	                                     {"IN", "3600", kTXTRecord, "x", "", false},
	                                     {"", "", kUnknownRecord, "", "INSTALL the new servers"}};
	EXPECT_EQ(recordsOf(theInZone), kInRecords);
	EXPECT_EQ(recordsOf(parseZone(zoneText(theInZone))), kInRecords) << zoneText(theInZone);

	// A marked line that would run on into the next lines stays a comment, and the next lines are read
	// as they are.
	EXPECT_EQ(recordsOf(parseZone(";<!dis:t TXT ( \"a\"\nnext A 192.0.2.1\n;<!dis:q TXT \"open>x\nlast A 192.0.2.2\n"
	                              ";<!dis:k TXT ( \"x;y\" )>closed\n")),
	          (std::vector<Rec>{{"", "", kUnknownRecord, "", "<!dis:t TXT ( \"a\""},
	                            {"next", "", kARecord, "192.0.2.1"},
	                            {"", "", kUnknownRecord, "", "<!dis:q TXT \"open>x"},
	                            {"last", "", kARecord, "192.0.2.2"},
	                            {"k", "", kTXTRecord, "x;y", "closed", false}}));

	// Text that is no name before a "(" is no group owner.
	EXPECT_EQ(recordsOf(parseZone("www A 192.0.2.1\n;<!dis:$X (\n;\tIN\tA\t192.0.2.2\n")),
	          (std::vector<Rec>{{"www", "", kARecord, "192.0.2.1"},
	                            {"", "", kUnknownRecord, "", "<!dis:$X ("},
	                            {"www", "", kARecord, "192.0.2.2", "", false}}));

	// A group owner written after blanks; "@" names the apex.
	EXPECT_EQ(recordsOf(parseZone("www A 192.0.2.1\n;  spaced (\n;\tIN\tA\t192.0.2.2 )\n;@ (\n; IN MX 10 mx )\n")),
	          (std::vector<Rec>{{"www", "", kARecord, "192.0.2.1"},
	                            {"spaced", "", kARecord, "192.0.2.2", "", false},
	                            {"", "", kMXRecord, "10|mx", "", false}}));

	// Many group-owner statements: each run gets its owner, every statement goes, the order stays.
	std::string theGroups = "@ SOA ns1 hm 1 2 3 4 5\n";
	for (int i = 0; i < 40; ++i)
		theGroups += ";g" + std::to_string(i) + " (\n;\tIN\tA\t192.0.2." + std::to_string(i) + " )\nx" +
		             std::to_string(i) + " TXT on\n";
	const std::vector<Rec> theGrouped = recordsOf(parseZone(theGroups));
	ASSERT_EQ(theGrouped.size(), 81u);
	for (int i = 0; i < 40; ++i)
	{
		EXPECT_EQ(theGrouped[1 + 2 * i], (Rec{"g" + std::to_string(i), "", kARecord, "192.0.2." + std::to_string(i), "",
		                                      false}));
		EXPECT_EQ(theGrouped[2 + 2 * i], (Rec{"x" + std::to_string(i), "", kTXTRecord, "on"}));
	}

	// Without the setting every comment is a comment record, or nothing without comment records.
	const std::string kLines = ";www\tIN\tA\t192.0.2.80\n;<!dis:old A 192.0.2.98>x\nok A 192.0.2.1\n";
	EXPECT_EQ(recordsOf(parseZone(kLines, [](qvMasterFileParser& ioParser) { ioParser.itsDisabledRecords = false; })),
	          (std::vector<Rec>{{"", "", kUnknownRecord, "", "www\tIN\tA\t192.0.2.80"},
	                            {"", "", kUnknownRecord, "", "<!dis:old A 192.0.2.98>x"},
	                            {"ok", "", kARecord, "192.0.2.1"}}));
	EXPECT_EQ(recordsOf(parseZone(kLines,
	                              [](qvMasterFileParser& ioParser) {
		                              ioParser.itsDisabledRecords = false;
		                              ioParser.itsCommentRecords = false;
	                              })),
	          (std::vector<Rec>{{"ok", "", kARecord, "192.0.2.1"}}));
}

TEST(qvMasterFileParser, GenerateKeptAndExpanded)
{
	const std::vector<Rec> kExpanded = {
	    {"", "", kUnknownRecord, "", " $GENERATE runs, kept as statements by default and expanded on request."},
	    {"", "", kSOARecord, "ns1|hostmaster|1|3600|600|86400|300"},
	    {"host1", "", kARecord, "10.0.0.1"},
	    {"host2", "", kARecord, "10.0.0.2"},
	    {"host3", "", kARecord, "10.0.0.3"},
	    {"010.pool", "600", kCNAMERecord, "alias00"},
	    {"012.pool", "600", kCNAMERecord, "alias02"},
	    {"014.pool", "600", kCNAMERecord, "alias04"},
	    {"r254", "", kPTRRecord, "h00FE.example.net."},
	    {"r255", "", kPTRRecord, "h00FF.example.net."},
	    {"\\$esc\\$", "", kAAAARecord, "2001:db8::7"},
	};
	const std::string theText = readFile(kDataDir + "generate.zone");
	EXPECT_EQ(recordsOf(parseZone(theText, [](qvMasterFileParser& ioParser) { ioParser.itsKeepControls = false; })),
	          kExpanded);

	const qvRecordCollection theKeptZone = parseZone(theText);
	const std::vector<Rec> theKept = recordsOf(theKeptZone);
	ASSERT_EQ(theKept.size(), 6u);
	EXPECT_EQ(theKept[2], (Rec{"", "", kControlGenerate, "$GENERATE|1-3|host$.example.com.|A|10.0.0.$"}));
	EXPECT_EQ(theKept[3], (Rec{"", "", kControlGenerate,
	                           "$GENERATE|0-4/2|${10,3,d}.pool.example.com.|600|CNAME|alias${0,2,x}.example.com.",
	                           " every other"}));
	// The kept statements pass the record check, which expands them with its own engine (one without
	// backslash escapes, so the last statement is not for it).
	for (un32 i = 2; i < 5; ++i)
	{
		const qvResourceRecord& theRecord = *theKeptZone.getNthRecord(i);
		EXPECT_TRUE(qvResourceRecordUtils::checkSyntax("", "", theRecord.type(), theRecord.data(), false, false))
		    << theRecord.data();
	}

	// Expanded runs are zone-file text: escapes stay as written and "$$" is an escaped dollar sign, so
	// written and read again they give the same records (an unescaped "$" would start a control
	// statement, an escaped quote that lost its backslash would leave a quote open).
	const auto theExpand = [](qvMasterFileParser& ioParser) { ioParser.itsKeepControls = false; };
	for (const char* theLine : {"$GENERATE 1-2 $$e$ A 10.0.0.$", "$GENERATE 6-7 \\$e600 IN A 10.0.0.$",
	                            "$GENERATE 1-2 h$ CNAME t$.\\\"q\\\\", "$GENERATE 1-1 h$ NS \"a b\\\" c\"$"})
	{
		const qvRecordCollection theZone = parseZone(theLine, theExpand);
		const std::string theText = zoneText(theZone);
		EXPECT_EQ(recordsOf(parseZone(theText)), recordsOf(theZone)) << theLine << "\n-> " << theText;
	}
	EXPECT_EQ(recordsOf(parseZone("$GENERATE 1-1 $$e$ CNAME a\\$$$$", theExpand)),
	          (std::vector<Rec>{{"\\$e1", "", kCNAMERecord, "a\\$\\$1"}}));

	// Errors of the templates surface from the record that needs them.
	const auto expandError = [](const std::string& inLine) {
		try
		{
			parseZone(inLine, [](qvMasterFileParser& ioParser) { ioParser.itsKeepControls = false; });
		}
		catch (const qvException& theError)
		{
			return std::to_string(theError.code()) + " " + theError.what();
		}
		return std::string("no error");
	};
	EXPECT_EQ(expandError("$GENERATE 1-2 h$ A 10.0.0.${0,3,n}"),
	          "1812 Error in file \"test.zone\" line 1. Incorrect format.");
	EXPECT_EQ(expandError("$GENERATE 1-2 h${1 A 10.0.0.1"), "1812 Error in file \"test.zone\" line 1. Incorrect format.");
	EXPECT_EQ(expandError("$GENERATE 1-2 h${0,300} A 10.0.0.1"),
	          "1812 Error in file \"test.zone\" line 1. Incorrect format.");
	EXPECT_EQ(expandError("$GENERATE 1-3/0 h$ A 10.0.0.1"), "1812 Error in file \"test.zone\" line 1. Incorrect format.");
	EXPECT_EQ(expandError("$GENERATE -1-3 h$ A 10.0.0.1"), "1813 Error in file \"test.zone\" line 1. Invalid range.");
	EXPECT_EQ(expandError("$GENERATE 1-99999999999 h$ A 10.0.0.1"),
	          "1812 Error in file \"test.zone\" line 1. Incorrect format.");
	// The bound holds for a run that is expanded; a kept statement keeps any range its syntax allows.
	const char* const kHugeRun = "$GENERATE 0-100000000 g$ A 192.0.2.1";
	EXPECT_EQ(expandError(kHugeRun), "1813 Error in file \"test.zone\" line 1. Invalid range: one $GENERATE statement "
	                                 "may give at most 65536 records.");
	EXPECT_EQ(recordsOf(parseZone(kHugeRun)),
	          (std::vector<Rec>{{"", "", kControlGenerate, "$GENERATE|0-100000000|g$.example.com.|A|192.0.2.1"}}));
	// The longest run allowed, with counters at the top of their range.
	EXPECT_EQ(recordsOf(parseZone("$GENERATE 2147418112-2147483647 h$ A 10.0.0.1",
	                              [](qvMasterFileParser& ioParser) { ioParser.itsKeepControls = false; }))
	              .back(),
	          (Rec{"h2147483647", "", kARecord, "10.0.0.1"}));
}

TEST(qvMasterFileParser, OwnersTTLsAndClasses)
{
	// Owners: "@", relative, absolute, inherited by a line that begins with a blank.
	EXPECT_EQ(readText("@ A 192.0.2.1\nwww A 192.0.2.2\nabs.example.net. A 192.0.2.3\n  A 192.0.2.4\n"),
	          (std::vector<Rec>{{"example.com.", "", kARecord, "192.0.2.1"},
	                            {"www.example.com.", "", kARecord, "192.0.2.2"},
	                            {"abs.example.net.", "", kARecord, "192.0.2.3"},
	                            {"abs.example.net.", "", kARecord, "192.0.2.4"}}));
	// TTL, class and aging tag in any order before the type; type names in any case; "N/A".
	EXPECT_EQ(readText("a [AGE:12] 60 IN A 192.0.2.1\nb IN 60 a 192.0.2.2\nc [aging:7] in 1h AAAA ::1\n"
	                   "d [AGE:] A 192.0.2.4\ne N/A some data\n"),
	          (std::vector<Rec>{{"a.example.com.", "60", kARecord, "192.0.2.1", "", true, 12},
	                            {"b.example.com.", "60", kARecord, "192.0.2.2"},
	                            {"c.example.com.", "1h", kAAAARecord, "::1", "", true, 7},
	                            {"d.example.com.", "", kARecord, "192.0.2.4"},
	                            {"e.example.com.", "", kUnknownRecord, "some|data"}}));
	// $TTL 1h, 2h, 1h: only the middle records carry the value; $ORIGIN qualifies later names.
	EXPECT_EQ(readText("$TTL 1h\na A 192.0.2.1\n$TTL 2h\nb A 192.0.2.2\n$TTL 1h\nc A 192.0.2.3\n"
	                   "$ORIGIN sub\nd A 192.0.2.4\n$ORIGIN example.org.\ne CNAME @\n"),
	          (std::vector<Rec>{{"a.example.com.", "", kARecord, "192.0.2.1"},
	                            {"b.example.com.", "2h", kARecord, "192.0.2.2"},
	                            {"c.example.com.", "", kARecord, "192.0.2.3"},
	                            {"d.sub.example.com.", "", kARecord, "192.0.2.4"},
	                            {"e.example.org.", "", kCNAMERecord, "example.org."}}));

	// Without $TTL the first SOA's minimum is the zone's default; a second SOA is dropped.
	const qvRecordCollection theZone = parseZone("@ SOA ns1 hm 1 2 3 4 600\n@ SOA ns2 hm 2 2 3 4 900\nwww A 192.0.2.1\n");
	EXPECT_EQ(theZone.getDefaultTTL(), "600");
	EXPECT_EQ(theZone.countRecords(kSOARecord), 1u);
	EXPECT_EQ(qvResourceRecord::getField(theZone.getNthRecord(0, kSOARecord)->data(), 0), "ns1");
	// Without an SOA the $TTL value is still the default.
	EXPECT_EQ(parseZone("$TTL 5m\nwww A 192.0.2.1\n").getDefaultTTL(), "5m");
	// A zone without a name takes the SOA's.
	std::istringstream theStream("zone.example. 60 IN SOA ns1 hm 1 2 3 4 5\nwww A 192.0.2.1\n");
	qvMasterFileParser theParser(&theStream, "test.zone", "zone.example.", true, false);
	qvRecordCollection theNameless("");
	theParser.getAllRecords(theNameless, true);
	EXPECT_EQ(theNameless.getDefaultTTL(), "5");
	EXPECT_EQ(theNameless.getDomainName(), "zone.example.");
	EXPECT_EQ(theNameless.getNthRecord(1)->name(), "www");
}

TEST(qvMasterFileParser, DataFields)
{
	EXPECT_EQ(readText("k DNSKEY 257 3 8 ( AwEA\n  AbCd\n  EfGh== )\n"
	                   "n NSEC next A MX RRSIG\n"
	                   "w WKS 192.0.2.1 TCP ftp smtp\n"
	                   "s RRSIG A 8 3 3600 20300101000000 20200101000000 12345 example.com. AbC dEf\n"
	                   "t TLSA 3 1 1 ab cd ef 01\n"
	                   "l LOC 52 22 23.000 N 4 53 32.000 E -2.00m 0.00m 10000m 10m\n"
	                   "x TXT \"a \\\"q\\\"\" \"\\\\\\\"\" plain\n"
	                   "f SPF \"v=spf1 \\\" x\"\n"
	                   "h HINFO \"PC Intel\" Linux\n"
	                   "p NAPTR 100 10 \"u\" \"E2U+sip\" \"!^.*$!sip:x@example.com!\" .\n"
	                   "m MX 10 @\n"
	                   "srv SRV 0 0 0 .\n"),
	          (std::vector<Rec>{
	              {"k.example.com.", "", kDNSKEYRecord, "257|3|8|AwEAAbCdEfGh=="},
	              {"n.example.com.", "", kNSECRecord, "next.example.com.|A MX RRSIG"},
	              {"w.example.com.", "", kWKSRecord, "192.0.2.1|TCP|ftp smtp"},
	              {"s.example.com.", "", kRRSIGRecord,
	               "A|8|3|3600|20300101000000|20200101000000|12345|example.com.|AbCdEf"},
	              {"t.example.com.", "", kTLSARecord, "3|1|1|ab cd ef 01"},
	              {"l.example.com.", "", kLOCRecord, "52 22 23.000 N|4 53 32.000 E|-2.00m|0.00m|10000m|10m"},
	              // TXT: an escaped quote becomes a plain quote; an escaped backslash stays.
	              {"x.example.com.", "", kTXTRecord, "a \"q\"|\\\\\"|plain"},
	              // SPF keeps the backslash.
	              {"f.example.com.", "", kSPFRecord, "v=spf1 \\\" x"},
	              {"h.example.com.", "", kHINFORecord, "PC Intel|Linux"},
	              {"p.example.com.", "", kNAPTRRecord, "100|10|u|E2U+sip|!^.*$!sip:x@example.com!|."},
	              {"m.example.com.", "", kMXRecord, "10|example.com."},
	              {"srv.example.com.", "", kSRVRecord, "0|0|0|."},
	          }));
}

TEST(qvMasterFileParser, CommentAndEmptyLineRecords)
{
	EXPECT_EQ(readText("; first\n\na A 192.0.2.1 ; note\n\n\nb A 192.0.2.2\n\n", true),
	          (std::vector<Rec>{{"", "", kUnknownRecord, "", " first"},
	                            {"", "", kEmptyLineRecord, "", "", false},
	                            {"a.example.com.", "", kARecord, "192.0.2.1", " note"},
	                            {"", "", kEmptyLineRecord, "", "", false},
	                            {"", "", kEmptyLineRecord, "", "", false},
	                            {"b.example.com.", "", kARecord, "192.0.2.2"}}));
	EXPECT_EQ(readText("; first\n\na A 192.0.2.1\n").size(), 2u);
	// Keywords and classes in any case.
	EXPECT_EQ(qvMasterFileParser::stringAsControl("$include"), 2);
	EXPECT_EQ(qvMasterFileParser::stringAsClass("In"), 1);
	EXPECT_EQ(qvMasterFileParser::stringAsClass("CHAOS"), 0);
}

TEST(qvMasterFileParser, Includes)
{
	qvTempDirectory theDir;
	const std::string theRoot = theDir.path();
	writeFile(theRoot + "/main.zone", "@ SOA ns1 hm 1 2 3 4 5\n$INCLUDE hosts.zone sub\nafter A 192.0.2.9\n");
	writeFile(theRoot + "/hosts.zone", "@ SOA ns9 hm 9 9 9 9 9\n$TTL 7\nh1 A 192.0.2.1\n  AAAA ::1\n");
	writeFile(theRoot + "/self.zone", "a A 192.0.2.1\n$INCLUDE self.zone\n");

	const auto read = [&](const std::string& inFile, const std::string& inRoot, qvRecordCollection& outZone) {
		qvMasterFileParser theParser(theRoot + "/" + inFile, "example.com.", true, false);
		theParser.itsKeepControls = false;
		theParser.setWorkingDirectory(theRoot);
		theParser.setRootDirectory(inRoot);
		theParser.getAllRecords(outZone, false);
	};
	const auto errorOfInclude = [&](const std::string& inFile, const std::string& inRoot) {
		qvRecordCollection theZone("example.com.");
		try
		{
			read(inFile, inRoot, theZone);
		}
		catch (const qvException& theError)
		{
			return std::to_string(theError.code()) + " " + theError.what();
		}
		return std::string("no error");
	};

	// The included records come in place, with the origin given; the included SOA is dropped and
	// the included file's $TTL stays there.
	qvRecordCollection theZone("example.com.");
	read("main.zone", "", theZone);
	EXPECT_EQ(recordsOf(theZone), (std::vector<Rec>{{"", "", kSOARecord, "ns1|hm|1|2|3|4|5"},
	                                                 {"h1.sub", "7", kARecord, "192.0.2.1"},
	                                                 {"h1.sub", "7", kAAAARecord, "::1"},
	                                                 {"after", "", kARecord, "192.0.2.9"}}));
	// Kept as a statement, as written, by default.
	EXPECT_EQ(recordsOf(parseZone("$INCLUDE \"hosts.zone\"   sub ; where\n")),
	          (std::vector<Rec>{{"", "", kControlInclude, "$INCLUDE \"hosts.zone\"   sub", " where"}}));

	// A file that includes itself ends in an error, not in endless nesting.
	EXPECT_EQ(errorOfInclude("self.zone", ""),
	          "1538 Error in file \"" + theRoot + "/self.zone\" line 2. Include files are nested too deeply at "
	          "\"self.zone\".");
	// Under a root, a path that leaves the root after "." and ".." are resolved is refused.
	writeFile(theRoot + "/escape.zone", "$INCLUDE " + theRoot + "/../outside.zone\n");
	EXPECT_EQ(errorOfInclude("escape.zone", theRoot),
	          "1538 Error in file \"" + theRoot + "/escape.zone\" line 1. The include file \"" + theRoot +
	              "/../outside.zone\" lies outside the root directory.");
	std::filesystem::create_directory(theRoot + "/sub");
	writeFile(theRoot + "/inside.zone", "$INCLUDE " + theRoot + "/./sub/../hosts.zone\n");
	EXPECT_EQ(errorOfInclude("inside.zone", theRoot), "no error");
	EXPECT_EQ(errorOfInclude("inside.zone", theRoot + "/"), "no error");
	// An absolute path is taken below the root, also one whose name begins with the root's; a link
	// that leads out of the root is refused.
	writeFile(theRoot + "/sibling.zone", "$INCLUDE " + theRoot + "2/hosts.zone\n");
	EXPECT_EQ(errorOfInclude("sibling.zone", theRoot),
	          "1538 Error in file \"" + theRoot + "/sibling.zone\" line 1. Unable to open include file \"" + theRoot +
	              "2/hosts.zone\".");
	std::filesystem::create_directory_symlink("/", theRoot + "/sub/up");
	writeFile(theRoot + "/linked.zone", "$INCLUDE sub/up/etc/hostname\n");
	EXPECT_NE(errorOfInclude("linked.zone", theRoot).find("lies outside the root directory"), std::string::npos);
}

TEST(qvMasterFileParser, SingleRecordHelpers)
{
	qvResourceRecord theRecord;
	EXPECT_TRUE(qvResourceRecordUtils::parseResourceRecord("www 3600 IN A 192.0.2.1", theRecord, false, false, true));
	EXPECT_EQ(toRec(theRecord), (Rec{"www.", "3600", kARecord, "192.0.2.1"}));
	EXPECT_FALSE(qvResourceRecordUtils::parseResourceRecord("www IN A 192.0.2.1", theRecord, false, false, true));
	EXPECT_FALSE(qvResourceRecordUtils::parseResourceRecord("www A 192.0.2.1 ; c", theRecord, false, false, false));
	EXPECT_TRUE(qvResourceRecordUtils::parseResourceRecord("www A 192.0.2.1 ; c", theRecord, true, false, false));
	EXPECT_FALSE(qvResourceRecordUtils::parseResourceRecord("$GENERATE 1-2 h$ A 10.0.0.$", theRecord, true, false,
	                                                        false));
	EXPECT_TRUE(qvResourceRecordUtils::parseResourceRecord("$GENERATE 1-2 h$ A 10.0.0.$", theRecord, true, true,
	                                                       false));
	EXPECT_FALSE(qvResourceRecordUtils::parseResourceRecord("", theRecord, true, true, false));
	EXPECT_FALSE(qvResourceRecordUtils::parseResourceRecord("www IN AX x", theRecord, true, true, false));

	EXPECT_TRUE(qvResourceRecordUtils::isLegalResourceRecord("www A 192.0.2.1", false, false, false));
	EXPECT_FALSE(qvResourceRecordUtils::isLegalResourceRecord("www A 192.0.2.1 ; c", false, false, false));
	EXPECT_FALSE(qvResourceRecordUtils::isLegalResourceRecord("www A 0.0.0.0", false, false, false));
	EXPECT_FALSE(qvResourceRecordUtils::isLegalResourceRecord("www A 192.0.2.1", false, false, true));
	// A record switched off passes on the parse alone.
	EXPECT_TRUE(qvResourceRecordUtils::isLegalResourceRecord(";<!dis:www A bad>", true, false, false));
	EXPECT_FALSE(qvResourceRecordUtils::isLegalResourceRecord("$INCLUDE x", true, true, false));
}

TEST(qvMasterFileParser, FieldBasedReading)
{
	// The client's reading: only the marker gives disabled records; group comments are not kept;
	// no empty lines; no NAPTR check.
	std::istringstream theStream(";www A 192.0.2.80\n;<!dis:old A 192.0.2.98>gone\n\n"
	                             "k DNSKEY 256 3 8 ( AwEA ; note\n )\n"
	                             "p NAPTR 1 1 \"u\" \"s\" \"!a!b!\" host\n");
	qvMasterFileParser theParser(&theStream, "", ".", false, true);
	theParser.itsEmptyLineRecords = true;
	std::vector<Rec> theRecords;
	std::string theName, theTTL, theData, theComment;
	qvResRecType theType = kUnknownRecord;
	un32 theAging = 0;
	bool theEnabled = true;
	for (int i = 0; i < 10 && theParser.getNextRecord(theName, theTTL, theType, theData, theComment, theAging,
	                                                   theEnabled);
	     ++i)
		theRecords.push_back(Rec{theName, theTTL, theType, bars(theData), theComment, theEnabled, theAging});
	EXPECT_EQ(theRecords, (std::vector<Rec>{{"", "", kUnknownRecord, "", "www A 192.0.2.80"},
	                                        {"old", "", kARecord, "192.0.2.98", "gone", false},
	                                        {"k", "", kDNSKEYRecord, "256|3|8|AwEA"},
	                                        {"p", "", kNAPTRRecord, "1|1|u|s|!a!b!|host"}}));

	// A parser without input reads nothing until one is given.
	qvMasterFileParser theEditor(static_cast<std::istream*>(nullptr), "", "example.com.", false, true);
	EXPECT_FALSE(theEditor.getNextRecord(theName, theTTL, theType, theData, theComment, theAging, theEnabled));
	std::istringstream theLine("mail 60 MX 10 mx");
	theEditor.setInputStream(theLine, "");
	EXPECT_TRUE(theEditor.getNextRecord(theName, theTTL, theType, theData, theComment, theAging, theEnabled));
	EXPECT_EQ(Rec(theName, theTTL, theType, bars(theData)), (Rec{"mail", "60", kMXRecord, "10|mx"}));
}

TEST(qvMasterFileParser, WholeFileEqualsRecordByRecord)
{
	// Reading a whole file into its zone keeps owners relative on the way; the records are those that
	// reading them one by one and filing them gives.
	for (const char* theFixture : {"basic.zone", "disabled.zone", "generate.zone"})
	{
		qvMasterFileParser theWhole(kDataDir + theFixture, "example.com.", true, false);
		qvRecordCollection theZone("example.com.");
		theWhole.getAllRecords(theZone, true);

		qvMasterFileParser theSingle(kDataDir + theFixture, "example.com.", true, false);
		qvRecordCollection theByRecord("example.com.");
		qvResourceRecord theRecord;
		for (int i = 0; i < 1000 && theSingle.getNextRecord(theRecord); ++i)
			theByRecord.addRecord(theRecord);
		theSingle.handleDisabledGroupOwnerStatements(theByRecord);
		theByRecord.removeDuplicates();
		EXPECT_EQ(recordsOf(theZone), recordsOf(theByRecord)) << theFixture;
	}

	const std::string kText = "@ MX 10 @\nb CNAME c\nd NS ns.example.com.\ne SRV 1 2 3 @\nf MX 10 x y\n"
	                          "g SRV 1 2 3 t extra\nh CNAME h.example.com\n$ORIGIN sub.example.com.\ni CNAME j\n";
	std::istringstream theStream(kText);
	qvMasterFileParser theSingle(&theStream, "", "example.com.", true, false);
	qvRecordCollection theByRecord("example.com.");
	for (const Rec& theRecord : readRecords(theSingle))
	{
		std::string theData = theRecord.itsData;
		std::replace(theData.begin(), theData.end(), '|', '\t');
		theByRecord.addRecord(
		    qvResourceRecord(nullptr, theRecord.itsName, theRecord.itsTTL, theRecord.itsType, theData, "", 0, true));
	}
	const std::vector<Rec> theWhole = recordsOf(parseZone(kText));
	EXPECT_EQ(theWhole, recordsOf(theByRecord));
	EXPECT_EQ(theWhole[0], (Rec{"", "", kMXRecord, "10|"}));
	EXPECT_EQ(theWhole[4], (Rec{"f", "", kMXRecord, "10|x.example.com.|y"}));
	EXPECT_EQ(theWhole[7], (Rec{"i.sub", "", kCNAMERecord, "j.sub"}));
}

TEST(qvMasterFileParser, WholeFileClipsTheZoneOnce)
{
	// Names that end in the zone twice keep one copy of it, as filing the absolute texts one by one
	// keeps; the $TTL line still only sets the default TTL.
	const std::string kText = "a.example.com.example.com. CNAME b.example.com.example.com.\n$TTL 300\n"
	                          "c MX 10 d.example.com.example.com.\n"
	                          "e SRV 1 2 3 f.example.com.example.com.\n";
	qvRecordCollection theByRecord("example.com.");
	theByRecord.addRecord(qvResourceRecord(nullptr, "a.example.com.example.com.", "", kCNAMERecord,
	                                       "b.example.com.example.com.", "", 0, true));
	theByRecord.addRecord(
	    qvResourceRecord(nullptr, "c.example.com.", "", kMXRecord, "10\td.example.com.example.com.", "", 0, true));
	theByRecord.addRecord(
	    qvResourceRecord(nullptr, "e.example.com.", "", kSRVRecord, "1\t2\t3\tf.example.com.example.com.", "", 0, true));
	const qvRecordCollection theWhole = parseZone(kText);
	EXPECT_EQ(recordsOf(theWhole), recordsOf(theByRecord));
	EXPECT_EQ(recordsOf(theWhole)[0], (Rec{"a.example.com", "", kCNAMERecord, "b.example.com"}));
	EXPECT_EQ(theWhole.getDefaultTTL(), "300");
}

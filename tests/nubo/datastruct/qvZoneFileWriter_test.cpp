#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "datastruct/qvRecordCollection.h"
#include "datastruct/qvRecordLineWriter.h"
#include "datastruct/qvResourceRecord.h"
#include "messages/qvException.h"

namespace
{
typedef qvResourceRecord RR;

std::string zoneText(const qvRecordCollection& inCollection, bool inWithTTLLine)
{
	std::ostringstream theStream;
	inCollection.write(theStream, inWithTTLLine);
	return theStream.str();
}

std::string recordLine(const RR& inRecord, char inSeparator = '\t')
{
	std::ostringstream theStream;
	inRecord.write(theStream, inSeparator, true, true, false);
	return theStream.str();
}
}

TEST(qvZoneFileWriter, RecordLines)
{
	struct Case
	{
		RR itsRecord;
		char itsSeparator;
		const char* itsExpected;
	};
	const Case kCases[] = {
	    {RR(nullptr, "host", "", kARecord, "192.0.2.1", "", 0, true), '\t', "host\t\tIN\tA\t192.0.2.1"},
	    {RR(nullptr, "host", "3600", kARecord, "192.0.2.1", "old", 7, false), '\t',
	     ";host\t[AGE:7]\t3600\tIN\tA\t192.0.2.1\t;old"},
	    {RR(nullptr, "", "", kNSRecord, "", "", 0, true), '\t', "@\t\tIN\tNS\t@"},
	    {RR(nullptr, "", "", kMXRecord, "10\tmail", "", 0, true), ' ', "@  IN MX 10 mail"},
	    {RR(nullptr, "t", "", kTXTRecord, "a\"b\tc", "", 0, true), ' ', "t  IN TXT \"a\\\"b\" \"c\""},
	    {RR(nullptr, "t", "", kTXTRecord, "already \\\" escaped", "", 0, true), '\t',
	     "t\t\tIN\tTXT\t\"already \\\" escaped\""},
	    {RR(nullptr, "t", "", kTXTRecord, "odd\\\tend\\", "", 0, true), '\t', "t\t\tIN\tTXT\t\"odd\\\\\"\t\"end\\\\\""},
	    {RR(nullptr, "t", "", kTXTRecord, "", "", 0, true), '\t', "t\t\tIN\tTXT\t\"\""},
	    {RR(nullptr, "h", "", kHINFORecord, "", "", 0, true), '\t', "h\t\tIN\tHINFO\t"},
	    {RR(nullptr, "h", "", kSPFRecord, "v=spf1 -all", "", 0, true), '\t', "h\t\tIN\tSPF\t\"v=spf1 -all\""},
	    {RR(nullptr, "", "", kCAARecord, "0\tissue\tca.example.net", "", 0, true), '\t',
	     "@\t\tIN\tCAA\t0\tissue\t\"ca.example.net\""},
	    {RR(nullptr, "", "", kCAARecord, "0\tissue", "", 0, true), '\t', "@\t\tIN\tCAA\t"},
	    {RR(nullptr, "n", "", kNAPTRRecord, "100\t10\tu\tE2U+sip\t!^.*$!sip:x@example.com!\t", "", 0, true), '\t',
	     "n\t\tIN\tNAPTR\t100\t10\t\"u\"\t\"E2U+sip\"\t\"!^.*$!sip:x@example.com!\"\t@"},
	    {RR(nullptr, "x", "", kUnknownRecord, "data", "", 0, true), '\t', "x\t\tIN\tN/A\tdata"},
	    // A line break stays in an enabled record's quoted text; a disabled record's comment line holds its escape.
	    {RR(nullptr, "\"a\nb\"", "", kARecord, "192.0.2.1", "", 0, true), '\t', "\"a\nb\"\t\tIN\tA\t192.0.2.1"},
	    {RR(nullptr, "\"a\nb\"", "", kCNAMERecord, "\"c\rd\"", "", 0, false), '\t',
	     ";\"a\\010b\"\t\tIN\tCNAME\t\"c\\013d\""},
	    // An owner the reader would take otherwise gets a backslash: a leading '$' (the apex of a zone whose
	    // origin begins with one) would start a control statement, a blank, ';' or parenthesis outside quotes
	    // would end the name, a lone quote would run on, a backslash at the end would escape the separator.
	    {RR(nullptr, "$example.com.", "", kNSRecord, "ns1.$example.com.", "", 0, true), '\t',
	     "\\$example.com.\t\tIN\tNS\tns1.$example.com."},
	    {RR(nullptr, "$host", "", kARecord, "192.0.2.1", "", 0, false), '\t', ";\\$host\t\tIN\tA\t192.0.2.1"},
	    {RR(nullptr, "a b;c(d)e\tf", "", kARecord, "192.0.2.1", "", 0, true), '\t',
	     "a\\ b\\;c\\(d\\)e\\\tf\t\tIN\tA\t192.0.2.1"},
	    {RR(nullptr, "a\"b", "", kARecord, "192.0.2.1", "", 0, true), '\t', "a\\\"b\t\tIN\tA\t192.0.2.1"},
	    {RR(nullptr, "end\\", "", kARecord, "192.0.2.1", "", 0, true), '\t', "end\\\\\t\tIN\tA\t192.0.2.1"},
	    {RR(nullptr, "x\ny", "", kARecord, "192.0.2.1", "", 0, true), '\t', "x\\010y\t\tIN\tA\t192.0.2.1"},
	    // Escapes, quoted stretches and a '$' inside the name are written as held.
	    {RR(nullptr, "\\$a\\ b.\"c d;\".e$", "", kARecord, "192.0.2.1", "", 0, true), '\t',
	     "\\$a\\ b.\"c d;\".e$\t\tIN\tA\t192.0.2.1"},
	    {RR(nullptr, "", "", kUnknownRecord, "", " spaced comment", 0, false), '\t', "; spaced comment"},
	    {RR(nullptr, "", "", kEmptyLineRecord, "", "", 0, false), '\t', ""},
	    {RR(nullptr, "", "", kControlTTL, "", "", 0, true), '\t', "$TTL 86400"},
	    {RR(nullptr, "", "", kControlGenerate, "$GENERATE\t1-3\thost$\tA\t10.0.0.$", "pool", 0, false), '\t',
	     "$GENERATE\t1-3\thost$\tA\t10.0.0.$\t;pool"},
	};
	for (const auto& theCase : kCases)
		EXPECT_EQ(recordLine(theCase.itsRecord, theCase.itsSeparator), theCase.itsExpected) << theCase.itsExpected;
}

TEST(qvZoneFileWriter, WriterParameters)
{
	// With an origin names are absolute; the TTL column stays, empty, between two separators.
	EXPECT_EQ(RR::asString("www", "", kCNAMERecord, "web", "", 0u, true, "example.com.", true, ' ', false),
	          "www.example.com.  IN CNAME web.example.com.");
	EXPECT_EQ(RR::asString("", "60", kMXRecord, "10\t", "c", true, "example.com.", false, '\t', false),
	          "example.com.\t60\tMX\t10\texample.com.\t;c");
	EXPECT_EQ(RR::asString("@", "", kNSRecord, "ns1", "", 0u, true, "$example.com.", true, '\t', false),
	          "\\$example.com.\t\tIN\tNS\tns1.$example.com.");

	std::ostringstream theStream;
	RR::write(theStream, "", "", kARecord, "192.0.2.1", "", 0, true, true, false, nullptr, false, ' ', false);
	EXPECT_EQ(theStream.str(), " A 192.0.2.1");

	RR theDisabled(nullptr, "host", "", kARecord, "192.0.2.1", "", 0, false);
	theStream.str("");
	theDisabled.writeWithoutOwner(theStream, '\t', true, true);
	EXPECT_EQ(theStream.str(), ";\t\tIN\tA\t192.0.2.1");
	EXPECT_EQ(theDisabled.asString(true, true, '\t'), "host\t\tIN\tA\t192.0.2.1");
	EXPECT_EQ(theDisabled.asString(false, false, ' '), ";host  A 192.0.2.1");

	// A comment record without its comment text, or a statement without data, cannot be written.
	theStream.str("");
	RR::write(theStream, nullptr, nullptr, kUnknownRecord, nullptr, nullptr, 0, true, false, true, nullptr, true,
	          '\t', false);
	EXPECT_TRUE(theStream.bad());
	std::ostringstream theOther;
	RR::write(theOther, "", "", kControlInclude, nullptr, "", 0, true, false, true, nullptr, true, '\t', false);
	EXPECT_TRUE(theOther.bad());
}

TEST(qvZoneFileWriter, AlignedLayout)
{
	std::ostringstream theStream;
	RR::write(theStream, "host", "3600", kARecord, "192.0.2.1", "web", 0, true, false, true, nullptr, true, '\t', true);
	EXPECT_EQ(theStream.str(), "host  3600             IN    A    192.0.2.1\t;web");

	// An A6 record keeps its type; a disabled one is a comment; a long owner is not cut.
	theStream.str("");
	RR::write(theStream, "a6host", "", static_cast<qvResRecType>(38), "0 2001:db8::1", "", 0, false, false, true,
	          nullptr, true, '\t', true);
	EXPECT_EQ(theStream.str(), ";a6host                 IN    A6    0 2001:db8::1");
	theStream.str("");
	RR::write(theStream, "a-very-long-owner-name-here", "60", kARecord, "192.0.2.1", "", 0, true, false, true,
	          nullptr, true, '\t', true);
	EXPECT_EQ(theStream.str(), "a-very-long-owner-name-here  60 IN    A    192.0.2.1");
	theStream.str("");
	RR::write(theStream, "$host", "", kARecord, "192.0.2.1", "", 0, true, false, true, nullptr, true, '\t', true);
	EXPECT_EQ(theStream.str(), "\\$host                 IN    A    192.0.2.1");

	RR theRecord(nullptr, "host", "", kARecord, "192.0.2.1", "", 0, true);
	theRecord.setAlignedLayout(true);
	EXPECT_EQ(recordLine(theRecord, ' '), "host                   IN    A    192.0.2.1");

	theStream.str("");
	RR::writeData(theStream, kSOARecord, "ns1\thostmaster\t1\t3600\t600\t86400\t300", nullptr, ' ', true);
	EXPECT_EQ(theStream.str(), "\tns1\thostmaster (\n\t\t\t1\n\t\t\t3600\n\t\t\t600\n\t\t\t86400\n\t\t\t300)");
	try
	{
		RR::writeData(theStream, kSOARecord, "ns1", nullptr, '\t', true);
		FAIL() << "no error for a short SOA";
	}
	catch (const qvException& theError)
	{
		EXPECT_EQ(theError.code(), 1834);
		EXPECT_STREQ(theError.what(), "SOA data must have more than two fields.");
	}
}

TEST(qvZoneFileWriter, ZoneText)
{
	qvRecordCollection theZone("example.com.");
	EXPECT_EQ(zoneText(theZone, true), "$TTL 86400\n");
	theZone.addRecord(RR(nullptr, "", "", kUnknownRecord, "", " head comment", 0, true));
	theZone.addRecord(RR(nullptr, "", "", kControlInclude, "$INCLUDE hosts.zone", "", 0, true));
	theZone.addRecord(RR(nullptr, "example.com.", "", kNSRecord, "ns1.example.com.", "", 0, true));
	theZone.addRecord(RR(nullptr, "example.com.", "", kSOARecord,
	                     "ns1.example.com.\thostmaster.example.com.\t1\t3600\t600\t86400\t300", "", 0, true));
	theZone.addRecord(RR(nullptr, "www.example.com.", "1h", kARecord, "192.0.2.1", "", 5, true));
	theZone.addRecord(RR(nullptr, "", "", kUnknownRecord, "", "tail", 0, true));
	theZone.addRecord(RR(nullptr, "other.example.net.", "", kCNAMERecord, "www.example.com.", "", 0, false));
	theZone.setDefaultTTL("3600");
	EXPECT_EQ(zoneText(theZone, true), "$TTL 3600\n"
	                                   "; head comment\n"
	                                   "$INCLUDE hosts.zone\n"
	                                   "@\t\tIN\tSOA\tns1\thostmaster\t1\t3600\t600\t86400\t300\n"
	                                   "@\t\tIN\tNS\tns1\n"
	                                   "www\t[AGE:5]\t1h\tIN\tA\t192.0.2.1\n"
	                                   ";tail\n"
	                                   ";other.example.net.\t\tIN\tCNAME\twww\n");

	// An SOA at the head is written in its place; nothing but comments gives just the comments.
	qvRecordCollection theSmall("example.com.");
	theSmall.addRecord(RR(nullptr, "", "", kSOARecord, "ns1.example.com.\th.example.com.\t1\t2\t3\t4\t5", "", 0, true));
	theSmall.addRecord(RR(nullptr, "a.example.com.", "", kARecord, "192.0.2.1", "", 0, true));
	EXPECT_EQ(zoneText(theSmall, false), "@\t\tIN\tSOA\tns1\th\t1\t2\t3\t4\t5\na\t\tIN\tA\t192.0.2.1\n");
	qvRecordCollection theComments("example.com.");
	theComments.addRecord(RR(nullptr, "", "", kUnknownRecord, "", "only", 0, true));
	theComments.addRecord(RR(nullptr, "", "", kEmptyLineRecord, "", "", 0, false));
	EXPECT_EQ(zoneText(theComments, false), ";only\n\n");
}

TEST(qvZoneFileWriter, ZoneTextInBlocksIsTheStreamsText)
{
	// A zone is written in blocks to a stream of the default format, and piece by piece to any other:
	// the text and the stream's state come out the same, across blocks, with a piece larger than a
	// block, and with a record that cannot be written.
	qvRecordCollection theZone("example.com.");
	theZone.addRecord(RR(nullptr, "", "", kUnknownRecord, "", " head", 0, true));
	theZone.addRecord(RR(nullptr, "", "", kControlInclude, "$INCLUDE hosts.zone", "inc", 0, true));
	theZone.addRecord(RR(nullptr, "example.com.", "", kSOARecord,
	                     "ns1.example.com.\thostmaster.example.com.\t1\t3600\t600\t86400\t300", "", 0, true));
	for (int i = 0; i < 3000; ++i)
	{
		const std::string theHost = "host" + std::to_string(i);
		theZone.addRecord(RR(nullptr, theHost, i % 3 ? "" : "600", kARecord, "192.0.2." + std::to_string(i % 250),
		                     i % 5 ? "" : "note", static_cast<un32>(i % 7 ? 0 : 100000 + i), i % 11 != 0));
		theZone.addRecord(RR(nullptr, theHost, "", kTXTRecord, "say \"" + theHost + "\"\tand\\", "", 0, true));
		theZone.addRecord(RR(nullptr, theHost, "", kMXRecord, "10\tmail." + theHost, "", 0, true));
		theZone.addRecord(RR(nullptr, theHost, "", kCAARecord, "0\tissue\tca.example.net", "", 0, true));
		theZone.addRecord(RR(nullptr, "\"a\n" + theHost + "\"", "", kCNAMERecord, "x", "", 0, i % 2 == 0));
	}
	theZone.addRecord(RR(nullptr, "", "", kUnknownRecord, "", std::string(70000, 'c'), 0, true));
	theZone.addRecord(RR(nullptr, "", "", kEmptyLineRecord, "", "", 0, false));
	theZone.getNthRecord(5)->setAlignedLayout(true);
	theZone.getNthRecord(6)->setAlignedLayout(true);

	const auto writeBoth = [](const qvRecordCollection& inZone, bool inWithTTLLine) {
		std::ostringstream theBlocks;
		inZone.write(theBlocks, inWithTTLLine);
		std::ostringstream thePieces;
		thePieces.setf(std::ios::showpoint); // changes none of the text, and asks for the piece by piece form
		inZone.write(thePieces, inWithTTLLine);
		EXPECT_EQ(theBlocks.str(), thePieces.str());
		EXPECT_EQ(theBlocks.rdstate(), thePieces.rdstate());
		return theBlocks.str();
	};
	const std::string theText = writeBoth(theZone, true);
	EXPECT_GT(theText.size(), 300000u);
	EXPECT_NE(theText.find("host21\t[AGE:100021]\t600\tIN\tA\t192.0.2.21\n"), std::string::npos);
	writeBoth(theZone, false);

	// A stream that takes no more than its room: both forms leave the same text in it, and a bad stream.
	struct LimitedBuffer : std::streambuf
	{
		std::string itsText;
		int_type overflow(int_type inChar) override
		{
			if (itsText.size() >= 100000 || traits_type::eq_int_type(inChar, traits_type::eof()))
				return traits_type::eof();
			itsText += traits_type::to_char_type(inChar);
			return inChar;
		}
	};
	LimitedBuffer theBlocksBuffer, thePiecesBuffer;
	std::ostream theBlocks(&theBlocksBuffer), thePieces(&thePiecesBuffer);
	thePieces.setf(std::ios::showpoint);
	theZone.write(theBlocks, true);
	theZone.write(thePieces, true);
	EXPECT_EQ(theBlocksBuffer.itsText, thePiecesBuffer.itsText);
	EXPECT_EQ(theBlocksBuffer.itsText, theText.substr(0, 100000));
	EXPECT_TRUE(theBlocks.bad());
	EXPECT_TRUE(thePieces.bad());

	// A record that cannot be written stops the writing with its error, the text before it written.
	qvResourceRecord* const theShortSOA =
	    theZone.addRecord(RR(nullptr, "", "", kSOARecord, "ns1", "", 0, true), 3000);
	theShortSOA->setAlignedLayout(true);
	std::ostringstream theBlocksText, thePiecesText;
	thePiecesText.setf(std::ios::showpoint);
	for (std::ostringstream* theStream : {&theBlocksText, &thePiecesText})
		try
		{
			theZone.write(*theStream, true);
			ADD_FAILURE() << "no error for a short SOA";
		}
		catch (const qvException& theError)
		{
			EXPECT_EQ(theError.code(), 1834);
		}
	EXPECT_EQ(theBlocksText.str(), thePiecesText.str());
	EXPECT_GT(theBlocksText.str().size(), 100000u);
}

TEST(qvZoneFileWriter, RecordLinesOneAtATimeAreTheStreamsText)
{
	// Line by line into a stream of the default format (put together in memory) and into any other
	// (piece by piece): the same text as the record's own write with a line feed, the same state, a
	// flush after every line; a record that cannot be written throws with the lines before it written.
	std::vector<RR> theRecords;
	theRecords.emplace_back(nullptr, "", "3600", kSOARecord,
	                        "ns1.example.com.\thostmaster.example.com.\t1\t3600\t600\t86400\t300", "", 0, true);
	theRecords.emplace_back(nullptr, "host", "", kARecord, "192.0.2.1", "note", 4000000000u, false);
	theRecords.emplace_back(nullptr, "t", "", kTXTRecord, "say \"hi\"\tand\\", "", 0, true);
	theRecords.emplace_back(nullptr, "", "", kCAARecord, "0\tissue\tca.example.net", "", 0, true);
	theRecords.emplace_back(nullptr, "\"a\nb\"", "", kCNAMERecord, "\"c\rd\"", "", 0, false);
	theRecords.emplace_back(nullptr, "", "", kUnknownRecord, "", " a comment", 0, true);
	theRecords.emplace_back(nullptr, "", "", kEmptyLineRecord, "", "", 0, false);
	theRecords.emplace_back(nullptr, "aligned", "60", kARecord, "192.0.2.2", "", 0, true);
	theRecords.back().setAlignedLayout(true);
	theRecords.emplace_back(nullptr, "", "", kControlInclude, "$INCLUDE hosts.zone", "inc", 0, true);

	struct SyncCounter : std::stringbuf
	{
		int itsSyncs = 0;
		int sync() override
		{
			++itsSyncs;
			return std::stringbuf::sync();
		}
	};
	const auto writeLines = [&theRecords](std::ostream& ioStream, char inSeparator) {
		qvRecordLineWriter theWriter(ioStream);
		for (const RR& theRecord : theRecords)
			theWriter.writeLine(theRecord, nullptr, true, inSeparator, theRecord.alignedLayout());
	};
	for (const char theSeparator : {'\t', ' '})
	{
		SCOPED_TRACE(std::string(1, theSeparator));
		std::ostringstream theExpected;
		for (const RR& theRecord : theRecords)
		{
			RR::write(theExpected, theRecord.name(), theRecord.ttl(), theRecord.type(), theRecord.data(),
			          theRecord.comment(), theRecord.aging(), theRecord.isEnabled(), nullptr, true, theSeparator,
			          theRecord.alignedLayout());
			theExpected << '\n';
		}
		SyncCounter theInMemory;
		std::ostream theLines(&theInMemory);
		writeLines(theLines, theSeparator);
		std::ostringstream thePieces;
		thePieces.setf(std::ios::showpoint); // changes none of the text, and asks for the piece by piece form
		writeLines(thePieces, theSeparator);
		EXPECT_EQ(theInMemory.str(), theExpected.str());
		EXPECT_EQ(thePieces.str(), theExpected.str());
		EXPECT_EQ(theInMemory.itsSyncs, static_cast<int>(theRecords.size()));
		EXPECT_TRUE(theLines.good());
		EXPECT_TRUE(thePieces.good());
		if (theSeparator == '\t')
		{
			EXPECT_NE(theInMemory.str().find("\n;host\t[AGE:4000000000]\t\tIN\tA\t192.0.2.1\t;note\n"),
			          std::string::npos);
		}
	}

	// An aligned SOA that cannot be written throws, the lines before it in the stream.
	theRecords.insert(theRecords.begin() + 1, RR(nullptr, "", "", kSOARecord, "ns1", "", 0, true));
	theRecords[1].setAlignedLayout(true);
	for (const bool theInMemory : {true, false})
	{
		std::ostringstream theStream;
		if (!theInMemory)
			theStream.setf(std::ios::showpoint);
		try
		{
			writeLines(theStream, '\t');
			ADD_FAILURE() << "no error for a short SOA";
		}
		catch (const qvException& theError)
		{
			EXPECT_EQ(theError.code(), 1834);
		}
		const std::string theText = theStream.str();
		EXPECT_EQ(std::count(theText.begin(), theText.end(), '\n'), 1) << theInMemory;
	}
}


TEST(qvZoneFileWriter, GatheredRecordLinesAreTheSameTextInBlocksWithoutAFlush)
{
	// A writer that gathers its lines: each prefix and line as the line-by-line writer gives them,
	// handed over in blocks (none before the first block is full) and at finish, never flushed;
	// a stream of another format takes the lines one by one as before; a stream that fails is bad.
	std::vector<RR> theRecords;
	theRecords.emplace_back(nullptr, "", "3600", kSOARecord,
	                        "ns1.example.com.\thostmaster.example.com.\t1\t3600\t600\t86400\t300", "", 0, true);
	theRecords.emplace_back(nullptr, "host", "", kARecord, "192.0.2.1", "note", 7, false);
	theRecords.emplace_back(nullptr, "t", "60", kTXTRecord, "say \"hi\"\tand\\", "", 0, true);
	theRecords.emplace_back(nullptr, "\"a\nb\"", "", kCNAMERecord, "\"c\rd\"", "", 0, false);
	theRecords.emplace_back(nullptr, "aligned", "60", kARecord, "192.0.2.2", "", 0, true);
	theRecords.back().setAlignedLayout(true);
	struct SyncCounter : std::stringbuf
	{
		int itsSyncs = 0;
		int sync() override
		{
			++itsSyncs;
			return std::stringbuf::sync();
		}
	};
	const auto prefixOf = [](size_t inLine) { return std::to_string(inLine) + " : "; };
	for (const size_t theLines : {theRecords.size(), size_t(20000)})
	{
		SCOPED_TRACE(theLines);
		SyncCounter theOneByOne;
		std::ostream theOneByOneStream(&theOneByOne);
		{
			qvRecordLineWriter theWriter(theOneByOneStream);
			for (size_t n = 0; n < theLines; ++n)
			{
				const RR& theRecord = theRecords[n % theRecords.size()];
				theWriter.writeLine(theRecord, nullptr, true, '\t', theRecord.alignedLayout(), prefixOf(n));
			}
		}
		EXPECT_EQ(theOneByOne.itsSyncs, static_cast<int>(theLines));

		SyncCounter theGathered;
		std::ostream theGatheredStream(&theGathered);
		std::ostringstream theOtherFormat;
		theOtherFormat.setf(std::ios::showpoint);
		{
			qvRecordLineWriter theWriter(theGatheredStream, true);
			qvRecordLineWriter theOtherWriter(theOtherFormat, true);
			for (size_t n = 0; n < theLines; ++n)
			{
				const RR& theRecord = theRecords[n % theRecords.size()];
				theWriter.writeLine(theRecord, nullptr, true, '\t', theRecord.alignedLayout(), prefixOf(n));
				theOtherWriter.writeLine(theRecord, nullptr, true, '\t', theRecord.alignedLayout(), prefixOf(n));
			}
			if (theLines == theRecords.size())
				EXPECT_EQ(theGathered.str(), "");
			else
				EXPECT_FALSE(theGathered.str().empty());
			theWriter.finish();
		}
		EXPECT_EQ(theGathered.str(), theOneByOne.str());
		EXPECT_EQ(theOtherFormat.str(), theOneByOne.str());
		EXPECT_EQ(theGathered.itsSyncs, 0);
		EXPECT_TRUE(theGatheredStream.good());
		EXPECT_NE(theOneByOne.str().find("\n1 : ;host\t[AGE:7]\t\tIN\tA\t192.0.2.1\t;note\n"), std::string::npos);
	}

	// A stream that takes a few bytes only: bad once the gathered text reaches it.
	struct Failing : std::streambuf
	{
		size_t itsRoom = 10;
		int overflow(int inChar) override
		{
			if (itsRoom == 0)
				return traits_type::eof();
			--itsRoom;
			return inChar;
		}
	};
	Failing theFailing;
	std::ostream theFailingStream(&theFailing);
	{
		qvRecordLineWriter theWriter(theFailingStream, true);
		for (const RR& theRecord : theRecords)
			theWriter.writeLine(theRecord, nullptr, true, '\t', false);
	}
	EXPECT_TRUE(theFailingStream.bad());
}

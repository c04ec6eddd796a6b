// Records switched off inside comments keep their own comment through a write and a read, also
// when it ends in ')' or holds the section marker, and stay on their comment line when their name
// holds a line break (all found by fuzzing the zone reader).
#include <gtest/gtest.h>

#include <sstream>

#include "datastruct/qvRecordCollection.h"
#include "datastruct/qvResourceRecord.h"
#include "parser/qvMasterFileParser.h"

namespace
{
qvRecordCollection readZone(const std::string& inText)
{
	std::istringstream theStream(inText);
	qvMasterFileParser theParser(&theStream, "test.zone", "example.com.", true, true);
	qvRecordCollection theZone("example.com.");
	theParser.getAllRecords(theZone, false);
	return theZone;
}

std::string written(const qvRecordCollection& inZone)
{
	std::ostringstream theStream;
	inZone.write(theStream, true);
	return theStream.str();
}
}

TEST(qvMasterFileParserDisabled, OwnCommentSurvivesAWriteAndARead)
{
	for (const char* theComment : {"retired (old) )", "moved <section> here", "kept ; as text )"})
	{
		SCOPED_TRACE(theComment);
		const std::string theText = std::string("old\tIN\tA\t192.0.2.98\t;") + theComment + "\n";
		const qvRecordCollection theZone = readZone(theText);
		ASSERT_EQ(theZone.size(), 1u);
		qvResourceRecord theRecord = *theZone.getNthRecord(0);
		EXPECT_EQ(theRecord.comment(), theComment);
		// Switched off, written as a comment line, and read back from it.
		qvRecordCollection theDisabled("example.com.");
		theRecord.setEnabled(false);
		theDisabled.addRecord(theRecord, 0, kAnswerSection);
		const qvRecordCollection theBack = readZone(written(theDisabled));
		ASSERT_EQ(theBack.size(), 1u) << written(theDisabled);
		EXPECT_FALSE(theBack.getNthRecord(0)->isEnabled());
		EXPECT_EQ(theBack.getNthRecord(0)->data(), "192.0.2.98");
		EXPECT_EQ(theBack.getNthRecord(0)->comment(), theComment) << written(theDisabled);
	}
}

TEST(qvMasterFileParserDisabled, NameWithALineBreakStaysOnItsCommentLine)
{
	// Quoted text runs on across lines, so a quoted owner holds the line feed; a switched-off record
	// that takes that owner is written with the escape in its comment line.
	struct Case
	{
		const char* itsName;
		const char* itsEscaped;
	};
	const Case kCases[] = {
	    {"\"a\nb\"", "\"a\\010b\""},
	    {"\"\n\t?\"", "\"\\010\t?\""},
	    {"x.\"two\n\nbreaks\"", "x.\"two\\010\\010breaks\""},
	    {"\"\n\"", "\"\\010\""},
	};
	for (const auto& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsEscaped);
		const std::string theText = std::string(theCase.itsName) +
		                            "\tIN\tA\t192.0.2.1\n"
		                            ";<!dis:\tIN\tA\t192.0.2.2>\n"
		                            "after\tIN\tA\t192.0.2.3\n";
		const qvRecordCollection theZone = readZone(theText);
		ASSERT_EQ(theZone.size(), 3u);
		EXPECT_FALSE(theZone.getNthRecord(1)->isEnabled());
		EXPECT_EQ(theZone.getNthRecord(1)->name(), theCase.itsName);

		const std::string theWritten = written(theZone);
		ASSERT_NO_THROW(readZone(theWritten)) << theWritten;
		const qvRecordCollection theBack = readZone(theWritten);
		ASSERT_EQ(theBack.size(), 3u) << theWritten;
		const qvResourceRecord& theEnabled = *theBack.getNthRecord(0);
		EXPECT_TRUE(theEnabled.isEnabled());
		EXPECT_EQ(theEnabled.name(), theCase.itsName);
		EXPECT_EQ(theEnabled.data(), "192.0.2.1");
		// A quoted name fails the record check, so the commented-out line comes back as a comment.
		EXPECT_EQ(theBack.getNthRecord(1)->type(), kUnknownRecord);
		EXPECT_EQ(theBack.getNthRecord(1)->comment(), std::string(theCase.itsEscaped) + "\t\tIN\tA\t192.0.2.2");
		EXPECT_EQ(theBack.getNthRecord(2)->name(), "after");
		EXPECT_EQ(theBack.getNthRecord(2)->data(), "192.0.2.3");
		EXPECT_EQ(written(readZone(written(theBack))), written(theBack));
	}
}

// Records switched off inside comments keep their own comment through a write and a read, also
// when it ends in ')' or holds the section marker (both found by fuzzing the zone reader).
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

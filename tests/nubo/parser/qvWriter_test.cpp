/*
 * Checks how the writer parts blocks of text with line feeds and how it opens, overwrites and
 * fails to open files. The first test feeds it string streams that the test itself owns, the
 * second a path in a temporary directory, and both compare the exact text that comes out.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "parser/qvWriter.h"

TEST(qvWriter, EmptyLinesBetweenBlocksAndIndentation)
{
	std::ostringstream theOut;
	qvWriter theWriter(theOut);
	EXPECT_TRUE(theWriter.is_open());
	EXPECT_FALSE(theWriter.addEmptyLinesIfNeeded(0));
	// At the start of a stream a request for 2 writes one line feed; between "first" and "second"
	// the same request writes two. The request for 0 above reports false and writes nothing.
	EXPECT_TRUE(theWriter.addEmptyLinesIfNeeded(2));
	theOut << "first";
	EXPECT_TRUE(theWriter.addEmptyLinesIfNeeded(2));
	qvWriter::indentStream(theOut, 2);
	qvWriter::indentStream(theOut, 0);
	qvWriter::indentStream(theOut, -3);
	theOut << "second";
	EXPECT_TRUE(theWriter.addEmptyLinesIfNeeded(1));
	theOut << "third";
	EXPECT_EQ(theOut.str(), "\nfirst\n\n\t\tsecond\nthird");

	// A new stream starts again without an empty line in front; a single line feed asked first gives none.
	std::ostringstream theOther;
	theWriter.setStream(&theOther, "other", false);
	EXPECT_TRUE(theWriter.addEmptyLinesIfNeeded(1));
	theOther << "a";
	EXPECT_TRUE(theWriter.addEmptyLinesIfNeeded(1));
	theOther << "b";
	EXPECT_EQ(theOther.str(), "a\nb");
	EXPECT_EQ(theWriter.fileName(), "other");
	theWriter.close();
	EXPECT_FALSE(theWriter.is_open());
	EXPECT_FALSE(theWriter.addEmptyLinesIfNeeded(1));
}

TEST(qvWriter, OpenReplacesTheFile)
{
	std::string theTemplate = (std::filesystem::temp_directory_path() / "qvWriter_test_XXXXXX").string();
	ASSERT_NE(mkdtemp(theTemplate.data()), nullptr);
	const std::filesystem::path theDir(theTemplate);
	const std::string thePath = (theDir / "out.txt").string();
	{
		std::ofstream theOld(thePath);
		// Longer than the new text, so a file that was not truncated on opening would show a
		// leftover tail.
		theOld << "old contents that are longer";
	}
	{
		qvWriter theWriter(thePath);
		ASSERT_TRUE(theWriter.is_open());
		EXPECT_EQ(theWriter.fileName(), thePath);
		EXPECT_TRUE(theWriter.addEmptyLinesIfNeeded(2));
		*theWriter.stream() << "new\r\n";
	}
	std::ifstream theIn(thePath, std::ios::binary);
	std::stringstream theText;
	theText << theIn.rdbuf();
	EXPECT_EQ(theText.str(), "\nnew\r\n");

	qvWriter theFailing;
	EXPECT_FALSE(theFailing.open((theDir / "missing" / "x.txt").string()));
	EXPECT_FALSE(theFailing.is_open());
	std::filesystem::remove_all(theDir);
}

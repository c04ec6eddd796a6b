/*
 * Drives the log from the call to the finished line. A message first passes a level gate, then
 * goes to the registered handlers, and reaches the console or file unless a handler swallows it.
 * Tests observe it through a capturing handler, a redirected std::cerr or a file read back. The
 * log's level, destination, handlers and log-once cache are static and outlive a test, so the
 * fixture restores the first three, and the cache test counts from whatever it finds. The
 * remaining tests cover line layout, formatting failures, assertion lines and the escaping of text
 * from peers.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "debug/qvInfoLog.h"
#include "messages/qvMessage.h"
#include "threads/qvThread.h"

namespace
{
std::vector<std::pair<int, std::string>> gSeen;
// Returned by captureHandler: true ends the line's journey at the handlers, false lets it go on to
// the destination.
bool gSwallow = true;

bool captureHandler(qvInfoLogLevel inLevel, const std::string& inText)
{
	gSeen.emplace_back(inLevel, inText);
	return gSwallow;
}

// Registered ahead of captureHandler in the gate test, which shows that an exception from one
// handler neither leaves log() nor keeps the line from the other.
bool throwingHandler(qvInfoLogLevel, const std::string&)
{
	throw std::runtime_error("handler failure");
}

// 2026-12-04 13:45:07 UTC
constexpr std::time_t kSample = 1796391907;

class qvInfoLogTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Fixes the time zone so that kSample gives the same clock text on every machine; tzset()
		// makes the C library take up the new value.
		setenv("TZ", "UTC", 1);
		tzset();
		gSeen.clear();
		gSwallow = true;
		qvInfoLog::itsCurrentLogLevel = 3;
		// The process id keeps test processes running at the same time out of each other's
		// directory.
		itsDir = std::filesystem::temp_directory_path() / ("qvlogtest" + std::to_string(getpid()));
		std::filesystem::create_directories(itsDir);
	}
	void TearDown() override
	{
		// Done here because a failed ASSERT leaves a test early, and a handler left behind would
		// receive the lines of later tests.
		qvInfoLog::unRegisterHandler(captureHandler);
		qvInfoLog::unRegisterHandler(throwingHandler);
		qvInfoLog::itsCurrentLogLevel = 3;
		// Leaves the file destination before the directory goes, so that no later line is aimed at
		// a removed path.
		qvInfoLog::open("", qvInfoLog::console);
		std::filesystem::remove_all(itsDir);
	}
	// A file that cannot be opened gives an empty string, so the searches on the result fail as
	// ordinary expectations.
	static std::string readFile(const std::filesystem::path& inPath)
	{
		std::ifstream theStream(inPath);
		std::stringstream theBuffer;
		theBuffer << theStream.rdbuf();
		return theBuffer.str();
	}
	std::filesystem::path itsDir;
};
}

TEST_F(qvInfoLogTest, LevelGateAndHandlers)
{
	qvInfoLog::registerHandler(captureHandler, 3);
	// The limit is inclusive: level 3 passes a limit of 3, level 4 does not.
	qvInfoLog::log(3, "written");
	qvInfoLog::log(4, "skipped");
	ASSERT_EQ(gSeen.size(), 1u);
	EXPECT_EQ(gSeen[0], std::make_pair(3, std::string("written")));
	qvInfoLog::unRegisterHandler(captureHandler);
	EXPECT_EQ(qvInfoLog::itsMinHandlerLogLevel.load(), 0);

	// A handler for level 7 opens the gate for level 6; a handler that does not swallow lets
	// the line reach the destination.
	gSeen.clear();
	gSwallow = false;
	// The log's own level is still 3. The handlers' level 7 alone lets the level 6 line in, and it
	// then reaches the file as well.
	qvInfoLog::registerHandler(throwingHandler, 7);
	qvInfoLog::registerHandler(captureHandler, 7);
	EXPECT_EQ(qvInfoLog::itsMinHandlerLogLevel.load(), 7);
	const auto theFile = itsDir / "gate.log";
	qvInfoLog::open("demo", qvInfoLog::file, theFile.string());
	qvInfoLog::log(6, "debug line");
	ASSERT_EQ(gSeen.size(), 1u);
	EXPECT_EQ(gSeen[0].first, 6);
	EXPECT_NE(readFile(theFile).find("debug line"), std::string::npos);
}

TEST_F(qvInfoLogTest, LineFormats)
{
	qvInfoLog::open("demo", qvInfoLog::file, (itsDir / "x.log").string());
	EXPECT_EQ(qvInfoLog::fileLine(3, "Listening started on port [4603].", kSample),
	          "Dec 4 13:45:07 info demo:  Listening started on port [4603].");
	EXPECT_EQ(qvInfoLog::consoleLine("Listening started on port [4603].", kSample),
	          "13:45:07 Listening started on port [4603].");
	const std::pair<int, const char*> kNames[] = {{0, "error"}, {1, "notice"}, {2, "warning"}, {3, "info"},
	                                              {4, "info"},  {5, "debug"},  {6, "debug"},   {7, "debug"},
	                                              {8, ""}};
	// Levels 3 and 4 share a name, as do 5 to 7, and a level past the range gives an empty string.
	for (const auto& [theLevel, theName] : kNames)
		EXPECT_STREQ(qvInfoLog::levelName(theLevel), theName) << theLevel;
	// The flag shares the integer with the level and must be masked off before the name is looked
	// up; here 4 remains, which is "info".
	EXPECT_EQ(qvInfoLog::fileLine(4 | kLogOnce, "x", kSample), "Dec 4 13:45:07 info demo:  x");

	// From level 5 up the lines name the thread: the main thread object for an unregistered thread.
	qvInfoLog::itsCurrentLogLevel = 5;
	const std::string theThread =
	    " [" + qvThread::to_string(qvThread::getCurrentThreadID()) + " main thread] ";
	// consoleLine() is given no level, so the thread part depends on the log's current level.
	EXPECT_EQ(qvInfoLog::consoleLine("text", kSample), "13:45:07" + theThread + " text");
	EXPECT_EQ(qvInfoLog::fileLine(6, "text", kSample), "Dec 4 13:45:07 debug demo: " + theThread + " text");
	qvInfoLog::open("", qvInfoLog::file, (itsDir / "x.log").string());
	EXPECT_EQ(qvInfoLog::fileLine(7, "t", kSample), "Dec 4 13:45:07 debug " + theThread + " t");
}

TEST_F(qvInfoLogTest, WritesConsoleAndFileLines)
{
	std::stringstream theCapture;
	auto* theOld = std::cerr.rdbuf(theCapture.rdbuf());
	qvInfoLog::open("demo", qvInfoLog::console);
	qvInfoLog::log(2, "to the console");
	qvInfoLog::log(4, "not written");
	// Restored before any assertion can return, since std::cerr would otherwise keep pointing into
	// the local stream after it is destroyed.
	std::cerr.rdbuf(theOld);
	const std::string theText = theCapture.str();
	// The real clock is used here, so the test checks the shape: eight characters of time, then
	// the text.
	ASSERT_EQ(theText.size(), std::string("hh:mm:ss to the console\n").size()) << theText;
	EXPECT_EQ(theText.substr(8), " to the console\n");
	EXPECT_EQ(theText[2], ':');

	const auto theFile = itsDir / "demo.log";
	qvInfoLog::open("demo", qvInfoLog::file, theFile.string());
	qvInfoLog::log(0, "first");
	qvInfoLog::slog(1, "second %d", 2);
	// Read while the log still has this destination, so each line must have reached the file by
	// the time the logging call returns.
	const std::string theLines = readFile(theFile);
	EXPECT_NE(theLines.find(" error demo:  first\n"), std::string::npos) << theLines;
	EXPECT_NE(theLines.find(" notice demo:  second 2\n"), std::string::npos) << theLines;

	// An unwritable destination drops the line without a report.
	qvInfoLog::open("demo", qvInfoLog::file, (itsDir / "missing" / "x.log").string());
	qvInfoLog::log(0, "dropped");
	EXPECT_FALSE(std::filesystem::exists(itsDir / "missing"));
}

TEST_F(qvInfoLogTest, RelativeFileNameIsMadeAbsolute)
{
	const auto theOld = std::filesystem::current_path();
	std::filesystem::current_path(itsDir);
	qvInfoLog::setLogFileName("rel.log");
	// The working directory changes back before the first write. The file must still land in
	// itsDir, which shows the name is resolved when it is set. The expected path is canonical
	// because the temporary directory may be reached through a symbolic link.
	std::filesystem::current_path(theOld);
	EXPECT_EQ(qvInfoLog::getLogFileName(), (std::filesystem::canonical(itsDir) / "rel.log").string());
	qvInfoLog::setDestination(qvInfoLog::file);
	qvInfoLog::log(0, "stays");
	EXPECT_TRUE(std::filesystem::exists(itsDir / "rel.log"));
}

TEST_F(qvInfoLogTest, LogOnceCacheAndItsClearing)
{
	qvInfoLog::registerHandler(captureHandler, 3);
	const size_t theBefore = qvInfoLog::loggedOnceCount();
	qvInfoLog::log(3 | kLogOnce, "once-A");
	// Same text at another level: the cache goes by text alone, so this one is dropped.
	qvInfoLog::log(2 | kLogOnce, "once-A");
	qvInfoLog::log(7 | kLogOnce, "once-gated"); // skipped by the gate, not remembered
	ASSERT_EQ(gSeen.size(), 1u);
	EXPECT_EQ(qvInfoLog::loggedOnceCount(), theBefore + 1);

	// Fill the cache to its limit; the next new text clears it after a warning.
	for (size_t i = qvInfoLog::loggedOnceCount(); i < 5000; ++i)
		qvInfoLog::log(3 | kLogOnce, "fill-" + std::to_string(i));
	EXPECT_EQ(qvInfoLog::loggedOnceCount(), 5000u);
	gSeen.clear();
	qvInfoLog::log(3 | kLogOnce, "overflow");
	ASSERT_EQ(gSeen.size(), 2u);
	EXPECT_EQ(gSeen[0], std::make_pair(2, std::string("Clearing all messages from the log_once cache as the maximum "
	                                                  "size of cache has been reached.")));
	EXPECT_EQ(gSeen[1].second, "overflow");
	// The text that triggers the clearing is logged but not remembered, so the count is zero and
	// the same text gets through once more below.
	EXPECT_EQ(qvInfoLog::loggedOnceCount(), 0u);
	qvInfoLog::log(3 | kLogOnce, "overflow");
	EXPECT_EQ(gSeen.size(), 3u);
}

TEST_F(qvInfoLogTest, FormattingLimitsAndMalformedFormats)
{
	qvInfoLog::registerHandler(captureHandler, 3);
	qvInfoLog::slog(3, "%s", std::string(3000, 'x').c_str());
	ASSERT_EQ(gSeen.size(), 1u);
	// Formatted text is cut at 2046 characters, without a marker or an error.
	EXPECT_EQ(gSeen[0].second, std::string(2046, 'x'));

	gSeen.clear();
	// A wide character that the C locale cannot convert makes the formatting fail.
	qvInfoLog::slog(3, "bad %lc", static_cast<wint_t>(0x7FFFFFFF));
	ASSERT_EQ(gSeen.size(), 1u);
	// The fallback quotes the template with its conversion unexpanded, so the faulty call can be
	// found.
	EXPECT_EQ(gSeen[0].second, "Failing to log a message because it was malformed. Message template was (bad %lc)");

	gSeen.clear();
	// No template at all: an empty line, not a fault.
	qvInfoLog::slog(3, nullptr);
	ASSERT_EQ(gSeen.size(), 1u);
	EXPECT_EQ(gSeen[0].second, "");

	gSeen.clear();
	qvInfoLog::slog(3, qvMessage("Port [$p].", 'p', "4603"));
	ASSERT_EQ(gSeen.size(), 1u);
	EXPECT_EQ(gSeen[0].second, "Port [4603].");
}

TEST_F(qvInfoLogTest, AssertionLinesOnlyAboveLevelFive)
{
	qvInfoLog::registerHandler(captureHandler, 5);
	int theEvaluated = 0;
	auto theCheck = [&] {
		++theEvaluated;
		return false;
	};
	qvAssert(theCheck());
	// The expression is not even evaluated at this level, so code must not rely on side effects
	// inside qvAssert.
	EXPECT_EQ(theEvaluated, 0);
	EXPECT_TRUE(gSeen.empty());

	qvInfoLog::itsCurrentLogLevel = 6;
	// Must stay directly above the assertion: the expected line number is this line plus one.
	const int theLine = __LINE__ + 1;
	qvAssert(theCheck());
	EXPECT_EQ(theEvaluated, 1);
	ASSERT_EQ(gSeen.size(), 1u);
	EXPECT_EQ(gSeen[0].first, 5);
	EXPECT_EQ(gSeen[0].second, std::string("Assertion failed.  File: ") + __FILE__ + ", line: " +
	                               std::to_string(theLine) + ".  Offending command: \"theCheck()\".");
}

TEST_F(qvInfoLogTest, PeerTextsCannotEndOrForgeALine)
{
	struct Case
	{
		std::string itsText;
		std::string itsLogged;
	};
	// A newline becomes a backslash and an n, and other control characters become a hexadecimal
	// escape. Backslashes are doubled, so a peer that sends the characters of an escape cannot
	// pass them off as an escaped control character. UTF-8 and quotes go through unchanged.
	const std::vector<Case> theCases = {
	    {"plain text, \"quoted\" and \xC3\xA9", "plain text, \"quoted\" and \xC3\xA9"},
	    {"x\nLogged in from [admin:10.0.0.1(1)].", "x\\nLogged in from [admin:10.0.0.1(1)]."},
	    {"a\rb\tc\x1B[2Jd\x7F", "a\\x0Db\\x09c\\x1B[2Jd\\x7F"},
	    {std::string("nul\0in", 6), "nul\\x00in"},
	    {"back\\x0A", "back\\\\x0A"},
	};
	for (const Case& theCase : theCases)
		EXPECT_EQ(qvInfoLog::peerText(theCase.itsText), theCase.itsLogged) << theCase.itsText;

	// Long texts are cut, never inside a UTF-8 sequence nor an escape.
	const std::string theLong(2 * qvInfoLog::kMaxPeerText, 'a');
	EXPECT_EQ(qvInfoLog::peerText(theLong), std::string(qvInfoLog::kMaxPeerText, 'a') + "...");
	// The three-byte character starts one byte before the limit and would end two past it, so it
	// is dropped whole. In the next case it starts three bytes before, ends exactly at the limit
	// and is kept.
	const std::string theWide = std::string(qvInfoLog::kMaxPeerText - 1, 'a') + "\xE2\x82\xAC" + "tail";
	EXPECT_EQ(qvInfoLog::peerText(theWide), std::string(qvInfoLog::kMaxPeerText - 1, 'a') + "...");
	const std::string theWhole = std::string(qvInfoLog::kMaxPeerText - 3, 'a') + "\xE2\x82\xAC" + "tail";
	EXPECT_EQ(qvInfoLog::peerText(theWhole), theWhole.substr(0, qvInfoLog::kMaxPeerText) + "...");
	const std::string theBreaks(qvInfoLog::kMaxPeerText, '\n');
	const std::string theCut = qvInfoLog::peerText(theBreaks);
	EXPECT_EQ(theCut.find('\n'), std::string::npos);
	// Each newline doubles in size, so the limit has to hold for the escaped text. The allowance
	// of 4 covers the three dots and one character by which a two-character escape may overrun.
	EXPECT_LE(theCut.size(), qvInfoLog::kMaxPeerText + 4);
	EXPECT_EQ(theCut.substr(theCut.size() - 5), "\\n...");
}

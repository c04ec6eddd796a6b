// The prompt of the login command: a visible answer from a line of standard input, and the hidden
// password on a real pseudo-terminal (no echo, backspace, the terminal's settings put back).
#include <gtest/gtest.h>

#include <ios>
#include <string>

#include "skins/xwApplicationSkin.h"
#include "xwChildWithInput.h"

namespace
{
// The answer and, after a '|', whether the terminal echoes again.
std::string hiddenAnswerAndEcho()
{
	std::string theAnswer;
	xwApplicationSkin::promptUser("Password: ", theAnswer, true);
	return theAnswer + "|" + (xwinputtest::terminalEchoes() ? "echo" : "no echo");
}
}

TEST(PromptUserTest, VisibleAnswersFromStandardInput)
{
	// One line per answer; the rest of an over-long line is no next answer (nor a command).
	const std::string theLong(300, 'u');
	const xwinputtest::ChildRun theRun = xwinputtest::runWithInput("alice\n" + theLong + "\nnext\n", [] {
		std::string theFirst;
		std::string theSecond;
		xwApplicationSkin::promptUser("User: ", theFirst, false);
		xwApplicationSkin::promptUser("User: ", theSecond, false);
		std::string theRest;
		std::getline(std::cin, theRest);
		return theFirst + "|" + std::to_string(theSecond.size()) + "|" + theRest;
	});
	ASSERT_EQ(0, theRun.exitCode);
	EXPECT_EQ("alice|255|next", theRun.result);
	EXPECT_EQ("User: User: ", theRun.output);
}

TEST(PromptUserTest, HiddenPromptWithoutTerminalReadsTheLine)
{
	const xwinputtest::ChildRun theRun = xwinputtest::runWithInput("secret\nrest\n", [] {
		std::string theAnswer = "left over";
		const bool theAnswered = xwApplicationSkin::promptUser("Password: ", theAnswer, true);
		std::string theUnread;
		std::getline(std::cin, theUnread);
		return "[" + theAnswer + "]" + std::to_string(theAnswered) + theUnread;
	});
	ASSERT_EQ(0, theRun.exitCode);
	EXPECT_EQ("[secret]1rest", theRun.result);
	EXPECT_EQ("Password: ", theRun.output);
}

// The end of the input before an answer is no answer, visible or hidden; a last line without
// its line end is one.
TEST(PromptUserTest, TheEndOfTheInputIsNoAnswer)
{
	struct Case
	{
		const char* itsInput;
		bool itsHidden;
		const char* itsResult;
	};
	const Case theCases[] = {
	    {"", false, "0[]"}, {"", true, "0[]"}, {"last", false, "1[last]"}, {"last", true, "1[last]"}, {"\n", true, "1[]"},
	};
	for (const Case& theCase : theCases)
	{
		const bool theHidden = theCase.itsHidden;
		const xwinputtest::ChildRun theRun = xwinputtest::runWithInput(theCase.itsInput, [theHidden] {
			std::string theAnswer;
			const bool theAnswered = xwApplicationSkin::promptUser("Password: ", theAnswer, theHidden);
			return std::to_string(theAnswered) + "[" + theAnswer + "]";
		});
		ASSERT_EQ(0, theRun.exitCode);
		EXPECT_EQ(theCase.itsResult, theRun.result) << theCase.itsInput << " hidden " << theHidden;
	}
}

TEST(PromptUserTest, HiddenPromptOnTerminal)
{
	std::string theShownBeforeTyping;
	const xwinputtest::ChildRun theRun = xwinputtest::runOnTerminal(hiddenAnswerAndEcho, [&](int inMaster) {
		theShownBeforeTyping = xwinputtest::waitForTerminalText(inMaster, "Password: ");
		ASSERT_TRUE(xwinputtest::waitForEcho(inMaster, false));
		// A backspace takes back the character before it; a carriage return ends the answer.
		xwinputtest::writeAll(inMaster, "se\bxcret\r");
	});
	ASSERT_EQ(0, theRun.exitCode);
	EXPECT_EQ("Password: ", theShownBeforeTyping);
	EXPECT_EQ("sxcret|echo", theRun.result);
	// Nothing typed was shown: after the prompt comes only the line end.
	EXPECT_EQ(std::string::npos, theRun.output.find("cret"));
	EXPECT_EQ(std::string::npos, theRun.output.find('x'));
	EXPECT_NE(std::string::npos, theRun.output.find('\n'));
}

TEST(PromptUserTest, TheEndOfInputKeyAtTheHiddenPromptIsNoAnswer)
{
	const xwinputtest::ChildRun theRun = xwinputtest::runOnTerminal(
	    [] {
		    std::string theAnswer;
		    const bool theAnswered = xwApplicationSkin::promptUser("Password: ", theAnswer, true);
		    return std::to_string(theAnswered) + "[" + theAnswer + "]" +
		           (xwinputtest::terminalEchoes() ? "echo" : "no echo");
	    },
	    [](int inMaster) {
		    xwinputtest::waitForTerminalText(inMaster, "Password: ");
		    ASSERT_TRUE(xwinputtest::waitForEcho(inMaster, false));
		    xwinputtest::writeAll(inMaster, "\x04");
	    });
	ASSERT_EQ(0, theRun.exitCode);
	EXPECT_EQ("0[]echo", theRun.result);
}

TEST(PromptUserTest, EchoComesBackWhenReadingThrows)
{
	const xwinputtest::ChildRun theRun = xwinputtest::runOnTerminal(
	    [] {
		    std::cin.exceptions(std::ios::eofbit | std::ios::failbit | std::ios::badbit);
		    try
		    {
			    hiddenAnswerAndEcho();
		    }
		    catch (const std::ios_base::failure&)
		    {
			    return std::string("thrown|") + (xwinputtest::terminalEchoes() ? "echo" : "no echo");
		    }
		    return std::string("not thrown");
	    },
	    [](int inMaster) {
		    xwinputtest::waitForTerminalText(inMaster, "Password: ");
		    ASSERT_TRUE(xwinputtest::waitForEcho(inMaster, false));
		    // Two end-of-file keys: the first hands over "ab", the second ends the input.
		    xwinputtest::writeAll(inMaster, "ab\x04");
		    xwinputtest::writeAll(inMaster, "\x04");
	    });
	ASSERT_EQ(0, theRun.exitCode);
	EXPECT_EQ("thrown|echo", theRun.result);
	EXPECT_EQ(std::string::npos, theRun.output.find("ab"));
}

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

TEST(PromptUserTest, HiddenPromptWithoutTerminalReadsNothing)
{
	const xwinputtest::ChildRun theRun = xwinputtest::runWithInput("secret\n", [] {
		std::string theAnswer = "left over";
		xwApplicationSkin::promptUser("Password: ", theAnswer, true);
		std::string theUnread;
		std::getline(std::cin, theUnread);
		return "[" + theAnswer + "]" + theUnread;
	});
	ASSERT_EQ(0, theRun.exitCode);
	EXPECT_EQ("[]secret", theRun.result);
	EXPECT_EQ("Password: ", theRun.output);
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

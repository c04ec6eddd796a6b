// Questions and errors on the console: the letters each box takes, the question asked again, the
// end of the input answering at once, and the program's dialogs on a real standard input.
#include <gtest/gtest.h>

#include <sstream>

#include "controllers/qvDialogManager.h"
#include "messages/qvMessage.h"
#include "xwChildWithInput.h"
#include "xwConsoleDialogManager.h"

namespace
{
struct DialogRun
{
	int answer = 0;
	std::string shown;
	// What the input still held afterwards.
	std::string unread;
};

DialogRun askOnConsole(qvDialogManager::dialogBoxType inBox, const std::string& inTyped)
{
	std::istringstream theInput(inTyped);
	std::ostringstream theOutput;
	xwConsoleDialogManager theDialogs(theInput, theOutput);
	DialogRun theRun;
	theRun.answer = theDialogs.showAlert(inBox, qvDialogManager::icon_warning, "Save zone?", false);
	theRun.shown = theOutput.str();
	theInput.clear();
	std::getline(theInput, theRun.unread, '\0');
	return theRun;
}

// Makes a console dialog manager on the streams the implementation of qvDialogManager while it
// lives, and puts the one before back.
class ConsoleDialogsInstalled
{
public:
	ConsoleDialogsInstalled(std::istream& inInput, std::ostream& inOutput)
	    : itsDialogs(inInput, inOutput), itsPrevious(qvDialogManager::getImplementation())
	{
		qvDialogManager::setImplementation(&itsDialogs);
	}
	~ConsoleDialogsInstalled() { qvDialogManager::setImplementation(itsPrevious); }
	ConsoleDialogsInstalled(const ConsoleDialogsInstalled&) = delete;
	ConsoleDialogsInstalled& operator=(const ConsoleDialogsInstalled&) = delete;

private:
	xwConsoleDialogManager itsDialogs;
	qvDialogManager::implementation* itsPrevious;
};
}

TEST(ConsoleDialogTest, BoxesLettersAndRepeatedQuestions)
{
	const std::string kYesNo = "Save zone? [Yes/No] ";
	const std::string kYesNoCancel = "Save zone? [Yes/No/Cancel] ";
	const std::string kOKCancel = "Warning: Save zone? [OK/Cancel] ";
	struct
	{
		qvDialogManager::dialogBoxType box;
		const char* typed;
		int answer;
		int asked;
		const char* unread;
	} const kCases[] = {
	    {qvDialogManager::box_yesNo, "n\n", 3, 1, ""},
	    {qvDialogManager::box_yesNo, "Yes\nafter\n", 1, 1, "after\n"},
	    {qvDialogManager::box_yesNo, "yikes, no\n", 1, 1, ""},
	    {qvDialogManager::box_yesNo, "\n  y\nNO\n", 3, 3, ""},
	    {qvDialogManager::box_yesNo, "c\nn", 3, 2, ""},
	    {qvDialogManager::box_yesNoCancel, "c\n", 2, 1, ""},
	    {qvDialogManager::box_yesNoCancel, "no\n", 3, 1, ""},
	    {qvDialogManager::box_yesNoCancel, "Y\n", 1, 1, ""},
	    {qvDialogManager::box_okCancel, "y\nok\n", 1, 2, ""},
	    {qvDialogManager::box_okCancel, "Cancel\n", 2, 1, ""},
	    // The end of the input answers at once: No for the question without Cancel, else Cancel.
	    {qvDialogManager::box_yesNo, "", 3, 1, ""},
	    {qvDialogManager::box_yesNo, "maybe\n", 3, 2, ""},
	    {qvDialogManager::box_yesNoCancel, "\n", 2, 2, ""},
	    {qvDialogManager::box_yesNoCancel, "", 2, 1, ""},
	    {qvDialogManager::box_okCancel, "y\n", 2, 2, ""},
	    // A last line without its line end still answers.
	    {qvDialogManager::box_yesNo, "y", 1, 1, ""},
	};
	for (const auto& theCase : kCases)
	{
		SCOPED_TRACE(std::string(theCase.typed) + " box " + std::to_string(theCase.box));
		const DialogRun theRun = askOnConsole(theCase.box, theCase.typed);
		EXPECT_EQ(theCase.answer, theRun.answer);
		const std::string& thePrompt = theCase.box == qvDialogManager::box_yesNo         ? kYesNo
		                               : theCase.box == qvDialogManager::box_yesNoCancel ? kYesNoCancel
		                                                                                 : kOKCancel;
		std::string theShown;
		for (int i = 0; i < theCase.asked; ++i)
			theShown += thePrompt;
		EXPECT_EQ(theShown, theRun.shown);
		EXPECT_EQ(theCase.unread, theRun.unread);
	}
}

TEST(ConsoleDialogTest, OverLongAnswerCountsByItsFirstLetter)
{
	// Only the first letter of a line longer than the buffer counts, and its rest is no answer to
	// the next question.
	const DialogRun theRun = askOnConsole(qvDialogManager::box_yesNo, "q" + std::string(400, 'y') + "\nn\n");
	EXPECT_EQ(3, theRun.answer);
	EXPECT_EQ("Save zone? [Yes/No] Save zone? [Yes/No] ", theRun.shown);
	const DialogRun theYes = askOnConsole(qvDialogManager::box_yesNo, "y" + std::string(400, 'n') + "\nafter\n");
	EXPECT_EQ(1, theYes.answer);
	EXPECT_EQ("after\n", theYes.unread);
}

TEST(ConsoleDialogTest, ErrorsAndQuestionsThroughTheDialogManager)
{
	std::istringstream theInput("\nyes\nn\nok\n");
	std::ostringstream theOutput;
	ConsoleDialogsInstalled theInstalled(theInput, theOutput);

	// An empty error writes nothing.
	EXPECT_EQ(0, qvDialogManager::showError(""));
	EXPECT_EQ("", theOutput.str());
	EXPECT_EQ(1, qvDialogManager::showError("The zone is locked."));
	EXPECT_EQ("Error: The zone is locked.\n", theOutput.str());
	// A box outside 1 to 3 is an error box and reads nothing.
	theOutput.str("");
	EXPECT_EQ(1, qvDialogManager::showAlert(static_cast<qvDialogManager::dialogBoxType>(7),
	                                        qvDialogManager::icon_none, std::string("odd"), true));
	EXPECT_EQ("Error: odd\n", theOutput.str());

	theOutput.str("");
	EXPECT_TRUE(qvDialogManager::askUser(qvMessage("Delete \"$z\"?", 'z', "example.com.")));
	EXPECT_EQ("Delete \"example.com.\"? [Yes/No] Delete \"example.com.\"? [Yes/No] ", theOutput.str());
	EXPECT_FALSE(qvDialogManager::askUser(std::string("Really?")));
	EXPECT_EQ(1, qvDialogManager::showAlert(qvDialogManager::box_okCancel, qvDialogManager::icon_warning,
	                                        qvMessage("Close all windows."), false));
	// The input has ended: the question gives false at once.
	theOutput.str("");
	EXPECT_FALSE(qvDialogManager::askUser(std::string("Again?")));
	EXPECT_EQ("Again? [Yes/No] ", theOutput.str());
}

TEST(ConsoleDialogTest, ProgramDialogsOnStandardInput)
{
	// The program's dialogs read the real standard input; the second question meets its end and
	// must not ask again without end (the child is bounded in time).
	const xwinputtest::ChildRun theRun = xwinputtest::runWithInput("\nmaybe\nyes\n", [] {
		xwConsoleDialogManager::install();
		const bool theFirst = qvDialogManager::askUser(std::string("Save?"));
		const int theSecond = qvDialogManager::showAlert(qvDialogManager::box_yesNoCancel,
		                                                 qvDialogManager::icon_question, std::string("Close?"), false);
		const int theThird = qvDialogManager::showAlert(qvDialogManager::box_okCancel,
		                                                qvDialogManager::icon_warning, std::string("Quit?"), false);
		qvDialogManager::showError("Done");
		return std::to_string(theFirst) + std::to_string(theSecond) + std::to_string(theThird);
	});
	ASSERT_EQ(0, theRun.exitCode);
	EXPECT_EQ("122", theRun.result);
	EXPECT_EQ("Save? [Yes/No] Save? [Yes/No] Save? [Yes/No] Close? [Yes/No/Cancel] Warning: Quit? [OK/Cancel] "
	          "Error: Done\n",
	          theRun.output);
}

/*
 * Writes errors and questions to an output stream and turns the first letter of an input line into
 * an answer code. A table entry for each kind of question supplies the prompt, the accepted
 * letters and the answer at the end of input; a kind without an entry is printed as an error and
 * reads nothing.
 */
#include "xwConsoleDialogManager.h"

#include <cstdio>
#include <iostream>
#include <limits>

#include "util/qvStringUtils.h"

namespace
{
// The prompt of a question box and the letters it takes.
struct xwQuestionBox
{
	const char* prefix;
	const char* choices;
	const char* letters;
	int answerAtEnd;
};

const xwQuestionBox* questionBox(qvDialogManager::dialogBoxType inBox)
{
	static const xwQuestionBox kOKCancel = {"Warning: ", " [OK/Cancel] ", "OC", qvDialogManager::answer_cancel};
	static const xwQuestionBox kYesNo = {"", " [Yes/No] ", "YN", qvDialogManager::answer_no};
	static const xwQuestionBox kYesNoCancel = {"", " [Yes/No/Cancel] ", "YNC", qvDialogManager::answer_cancel};
	switch (inBox)
	{
	case qvDialogManager::box_okCancel:
		return &kOKCancel;
	case qvDialogManager::box_yesNo:
		return &kYesNo;
	case qvDialogManager::box_yesNoCancel:
		return &kYesNoCancel;
	default:
		return nullptr;
	}
}

// Expects a letter already found in the box's own letters, so C is what reaches the default.
int answerOfLetter(char inLetter)
{
	switch (inLetter)
	{
	case 'Y':
	case 'O':
		return qvDialogManager::answer_yes;
	case 'N':
		return qvDialogManager::answer_no;
	default:
		return qvDialogManager::answer_cancel;
	}
}
}

xwConsoleDialogManager::xwConsoleDialogManager(std::istream& inInput, std::ostream& inOutput)
    : itsInput(inInput), itsOutput(inOutput)
{
}

int xwConsoleDialogManager::showAlert(qvDialogManager::dialogBoxType inBox, qvDialogManager::dialogIconType inIcon,
                                      const std::string& inText, bool inFlag)
{
	const xwQuestionBox* const theBox = questionBox(inBox);
	if (!theBox)
	{
		itsOutput << "Error: " << inText << std::endl;
		return qvDialogManager::answer_yes;
	}
	const std::string thePrompt = std::string(theBox->prefix) + inText + theBox->choices;
	const std::string theLetters = theBox->letters;
	for (;;)
	{
		itsOutput << thePrompt << std::flush;
		// An end-of-file or failure state left by an earlier read would make getline fail at once;
		// for std::cin the C stream keeps its own end-of-file mark.
		itsInput.clear();
		if (&itsInput == &std::cin)
			std::clearerr(stdin);
		char theLine[kAnswerBufferSize] = {};
		itsInput.getline(theLine, kAnswerBufferSize);
		// Nothing read, not even a line end: the input has ended (or cannot be read any more).
		const bool theEnded = itsInput.gcount() == 0 && itsInput.fail();
		// A full buffer sets only the fail state; without dropping the rest, it would be read as
		// the next answer.
		if (!theEnded && itsInput.fail() && !itsInput.eof())
		{
			// A line too long for the buffer: only its first character counts.
			itsInput.clear();
			itsInput.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
		}
		if (theEnded)
			return theBox->answerAtEnd;
		// "yes" gives Y; a blank line gives a null character and the question is asked again.
		const char theLetter = static_cast<char>(qvStringUtils::toUpper(static_cast<unsigned char>(theLine[0])));
		if (theLetter != '\0' && theLetters.find(theLetter) != std::string::npos)
			return answerOfLetter(theLetter);
	}
}

void xwConsoleDialogManager::install()
{
	// Static because the dialog manager is handed its address.
	static xwConsoleDialogManager sConsoleDialogs(std::cin, std::cout);
	qvDialogManager::setImplementation(&sConsoleDialogs);
}

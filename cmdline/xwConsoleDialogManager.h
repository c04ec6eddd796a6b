// Questions and error display on the console: a question is the text with its allowed answers in
// square brackets, answered by the first letter of a line. Installed for qvDialogManager when the
// program starts, on standard input and output.
#pragma once

#include <iosfwd>
#include <string>

#include "controllers/qvDialogManager.h"

class xwConsoleDialogManager : public qvDialogManager::implementation
{
public:
	// Answers are read from inInput and questions written to inOutput; neither is owned.
	xwConsoleDialogManager(std::istream& inInput, std::ostream& inOutput);

	// Box 0 (and any box but 1 to 3) writes "Error: " and the text and gives 1. The others ask until
	// a line begins with one of the box's letters (either case): O or Y gives 1, C gives 2, N gives
	// 3. At the end of the input the answer comes at once: Cancel (2) for box 1, No (3) for boxes 2
	// and 3. The icon and the flag change nothing on the console.
	int showAlert(qvDialogManager::dialogBoxType inBox, qvDialogManager::dialogIconType inIcon,
	              const std::string& inText, bool inFlag) override;

	// The program's dialogs: standard input and output, made the dialog manager's implementation.
	static void install();

	// The longest answer line that is read, without its line end; the rest of a longer line is
	// dropped.
	static constexpr size_t kAnswerBufferSize = 256;

private:
	std::istream& itsInput;
	std::ostream& itsOutput;
};

// Questions to the user and error display: one static interface for every controller. The program
// installs the implementation that fits its front end at start-up (the command line's asks and
// prints on the console).
#pragma once

#include <string>

class qvMessage;

class qvDialogManager
{
public:
	enum dialogBoxType
	{
		box_error = 0,
		box_okCancel = 1,
		box_yesNo = 2,
		box_yesNoCancel = 3
	};
	enum dialogIconType
	{
		icon_none = 0,
		icon_warning = 1,
		icon_question = 2
	};
	// Answers: 1 Yes or OK, 2 Cancel, 3 No.
	enum answer
	{
		answer_yes = 1,
		answer_cancel = 2,
		answer_no = 3
	};

	// What a front end supplies.
	class implementation
	{
	public:
		virtual ~implementation() = default;
		virtual int showAlert(dialogBoxType inBox, dialogIconType inIcon, const std::string& inText, bool inFlag) = 0;
	};

	// The implementation is not owned; null removes it.
	static void setImplementation(implementation* inImplementation);
	static implementation* getImplementation();

	// Without an implementation: a debug assertion, nothing shown, and the answer Cancel.
	static int showAlert(dialogBoxType inBox, dialogIconType inIcon, const std::string& inText, bool inFlag);
	static int showAlert(dialogBoxType inBox, dialogIconType inIcon, const qvMessage& inMessage, bool inFlag);
	// An empty text shows nothing and gives 0; otherwise an error box, giving 1.
	static int showError(const std::string& inText);
	// A Yes/No question; true only for Yes.
	static bool askUser(const std::string& inText);
	static bool askUser(const qvMessage& inMessage);
};

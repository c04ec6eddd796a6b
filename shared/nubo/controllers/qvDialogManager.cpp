/*
 * Hands alerts and questions to one installed implementation, kept in an atomic pointer. The
 * message overloads build their text and join the string path, and with no implementation
 * showAlert answers cancel, so askUser returns false.
 */
#include "controllers/qvDialogManager.h"

#include <atomic>

#include "debug/qvInfoLog.h"
#include "messages/qvMessage.h"

namespace
{
std::atomic<qvDialogManager::implementation*> sImplementation{nullptr};
}

void qvDialogManager::setImplementation(implementation* inImplementation)
{
	sImplementation.store(inImplementation);
}

qvDialogManager::implementation* qvDialogManager::getImplementation()
{
	return sImplementation.load();
}

int qvDialogManager::showAlert(dialogBoxType inBox, dialogIconType inIcon, const std::string& inText, bool inFlag)
{
	// Loaded once, so the pointer tested is the one called even if it is replaced meanwhile.
	implementation* const theImplementation = sImplementation.load();
	qvAssert(theImplementation);
	if (!theImplementation)
		return answer_cancel;
	return theImplementation->showAlert(inBox, inIcon, inText, inFlag);
}

int qvDialogManager::showAlert(dialogBoxType inBox, dialogIconType inIcon, const qvMessage& inMessage, bool inFlag)
{
	return showAlert(inBox, inIcon, inMessage.buildMessage(), inFlag);
}

int qvDialogManager::showError(const std::string& inText)
{
	if (inText.empty())
		return 0;
	// The user's answer is dropped: a shown error returns answer_yes, an empty text 0.
	showAlert(box_error, icon_none, inText, true);
	return answer_yes;
}

bool qvDialogManager::askUser(const std::string& inText)
{
	return showAlert(box_yesNo, icon_question, inText, true) == answer_yes;
}

bool qvDialogManager::askUser(const qvMessage& inMessage)
{
	return askUser(inMessage.buildMessage());
}

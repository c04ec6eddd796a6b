/*
 * Adds a 16-bit code to the template message and makes the built text end as a sentence. The
 * constructors pass template and parameters to the base class. Building replaces the placeholders
 * first and finishes the sentence afterwards, so a parameter value may supply the closing
 * punctuation.
 */
#include "messages/qvErrorMessage.h"

qvErrorMessage::qvErrorMessage(un16 inCode, const char* inTemplate) : qvMessage(inTemplate), itsErrorCode(inCode)
{
}

qvErrorMessage::qvErrorMessage(un16 inCode, const char* inTemplate, char inC1, const std::string& inV1)
    : qvMessage(inTemplate, inC1, inV1), itsErrorCode(inCode)
{
}

qvErrorMessage::qvErrorMessage(un16 inCode, const char* inTemplate, char inC1, const std::string& inV1,
                               char inC2, const std::string& inV2)
    : qvMessage(inTemplate, inC1, inV1, inC2, inV2), itsErrorCode(inCode)
{
}

qvErrorMessage::qvErrorMessage(un16 inCode, const char* inTemplate, char inC1, const std::string& inV1,
                               char inC2, const std::string& inV2, char inC3, const std::string& inV3)
    : qvMessage(inTemplate, inC1, inV1, inC2, inV2, inC3, inV3), itsErrorCode(inCode)
{
}

void qvErrorMessage::clear()
{
	qvMessage::clear();
	itsErrorCode = 0;
}

bool qvErrorMessage::empty() const
{
	// A zero code alone makes the message empty, even when it has a template.
	return itsErrorCode == 0 || itsMessage.empty();
}

void qvErrorMessage::finishSentence(std::string& ioText)
{
	const auto theLast = ioText.find_last_not_of(' ');
	ioText.erase(theLast == std::string::npos ? 0 : theLast + 1);
	if (ioText.empty())
		return;
	const char theEnd = ioText.back();
	if (theEnd == '.' || theEnd == '!' || theEnd == '?')
		return;
	// A text ending in a quoted sentence, such as "Stop." with its quotes, is already finished;
	// without this test it would get a second full stop.
	if (ioText.size() >= 2 && theEnd == '"' && ioText[ioText.size() - 2] == '.')
		return;
	ioText += '.';
}

void qvErrorMessage::buildMessage(std::string& outText) const
{
	substitute(outText);
	finishSentence(outText);
}

std::string qvErrorMessage::buildMessage() const
{
	std::string theText;
	buildMessage(theText);
	return theText;
}

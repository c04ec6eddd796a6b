/*
 * Holds a text template and a map from letters to values, and builds the final text by replacing
 * '$' plus letter with the letter's value. Template and values stay separate until buildMessage,
 * so callers can still test which template a message has, read its parameters or change them.
 * Numbers are stored as decimal text and parsed back on request. The string form of buildMessage
 * goes through the virtual reference form, where a derived class can add its own finishing.
 */
#include "messages/qvMessage.h"

#include <charconv>

#include "debug/qvInfoLog.h"

namespace
{
// Changes a to z and leaves other bytes alone, so comparisons do not depend on the locale.
char upperAscii(char inC)
{
	return (inC >= 'a' && inC <= 'z') ? static_cast<char>(inC - 'a' + 'A') : inC;
}

// Accepts the text when all of it is one decimal number that fits T: "42" and "+42" give 42, while
// "", "+", "42x" and "+-42" are refused.
template <typename T>
bool parseWhole(const std::string& inText, T& outValue)
{
	const char* theBegin = inText.data();
	const char* theEnd = theBegin + inText.size();
	// std::from_chars does not accept a leading plus sign, so it is skipped here.
	if (theBegin != theEnd && *theBegin == '+')
		++theBegin;
	if (theBegin == theEnd)
		return false;
	// A minus sign is refused for unsigned types, and also directly after a skipped plus sign.
	if (*theBegin == '-' && (std::is_unsigned_v<T> || theBegin != inText.data()))
		return false;
	auto theResult = std::from_chars(theBegin, theEnd, outValue, 10);
	// The error code catches values out of range, such as 4294967296 for 32 bits unsigned; the
	// pointer test catches characters left over after the number.
	return theResult.ec == std::errc() && theResult.ptr == theEnd;
}
}

qvMessage::qvMessage(const char* inTemplate) : itsMessage(inTemplate ? inTemplate : "") {}

qvMessage::qvMessage(const std::string& inTemplate) : itsMessage(inTemplate) {}

// Each longer constructor delegates to the one with one pair fewer and then adds its last pair. As
// addParam keeps an existing value, a letter given twice keeps the value given first.
qvMessage::qvMessage(const char* inTemplate, char inC1, const std::string& inV1) : qvMessage(inTemplate)
{
	addParam(inC1, inV1);
}

qvMessage::qvMessage(const char* inTemplate, char inC1, const std::string& inV1, char inC2,
                     const std::string& inV2)
    : qvMessage(inTemplate, inC1, inV1)
{
	addParam(inC2, inV2);
}

qvMessage::qvMessage(const char* inTemplate, char inC1, const std::string& inV1, char inC2,
                     const std::string& inV2, char inC3, const std::string& inV3)
    : qvMessage(inTemplate, inC1, inV1, inC2, inV2)
{
	addParam(inC3, inV3);
}

qvMessage::qvMessage(const char* inTemplate, char inC1, const std::string& inV1, char inC2,
                     const std::string& inV2, char inC3, const std::string& inV3, char inC4,
                     const std::string& inV4)
    : qvMessage(inTemplate, inC1, inV1, inC2, inV2, inC3, inV3)
{
	addParam(inC4, inV4);
}

qvMessage::qvMessage(const char* inTemplate, char inC1, const std::string& inV1, char inC2,
                     const std::string& inV2, char inC3, const std::string& inV3, char inC4,
                     const std::string& inV4, char inC5, const std::string& inV5)
    : qvMessage(inTemplate, inC1, inV1, inC2, inV2, inC3, inV3, inC4, inV4)
{
	addParam(inC5, inV5);
}

qvMessage::qvMessage(const char* inTemplate, char inC1, const std::string& inV1, char inC2,
                     const std::string& inV2, char inC3, const std::string& inV3, char inC4,
                     const std::string& inV4, char inC5, const std::string& inV5, char inC6,
                     const std::string& inV6)
    : qvMessage(inTemplate, inC1, inV1, inC2, inV2, inC3, inV3, inC4, inV4, inC5, inV5)
{
	addParam(inC6, inV6);
}

qvMessage::qvMessage(const char* inTemplate, char inC1, const std::string& inV1, char inC2,
                     const std::string& inV2, char inC3, const std::string& inV3, char inC4,
                     const std::string& inV4, char inC5, const std::string& inV5, char inC6,
                     const std::string& inV6, char inC7, const std::string& inV7)
    : qvMessage(inTemplate, inC1, inV1, inC2, inV2, inC3, inV3, inC4, inV4, inC5, inV5, inC6, inV6)
{
	addParam(inC7, inV7);
}

qvMessage::qvMessage(const char* inTemplate, char inC1, const std::string& inV1, char inC2,
                     const std::string& inV2, char inC3, const std::string& inV3, char inC4,
                     const std::string& inV4, char inC5, const std::string& inV5, char inC6,
                     const std::string& inV6, char inC7, const std::string& inV7, char inC8,
                     const std::string& inV8)
    : qvMessage(inTemplate, inC1, inV1, inC2, inV2, inC3, inV3, inC4, inV4, inC5, inV5, inC6, inV6, inC7,
                inV7)
{
	addParam(inC8, inV8);
}

void qvMessage::clear()
{
	itsMessage.clear();
	itsParams.clear();
}

bool qvMessage::empty() const
{
	return itsMessage.empty();
}

void qvMessage::substitute(std::string& outText) const
{
	outText = itsMessage;
	if (outText.empty())
		return;
	for (const auto& [theLetter, theValue] : itsParams)
	{
		const char thePlaceholder[3] = {'$', theLetter, '\0'};
		// One pass over the text for each letter, replacing all its occurrences.
		std::string::size_type thePos = 0;
		while ((thePos = outText.find(thePlaceholder, thePos, 2)) != std::string::npos)
		{
			outText.replace(thePos, 2, theValue);
			// Continues behind the inserted value. With the value "$a" for the letter a, searching
			// from the same position would find the same placeholder again and never end.
			thePos += theValue.size();
		}
	}
}

void qvMessage::buildMessage(std::string& outText) const
{
	substitute(outText);
}

std::string qvMessage::buildMessage() const
{
	std::string theText;
	// A virtual call: for a derived object it runs that class's own reference form.
	buildMessage(theText);
	return theText;
}

void qvMessage::setMessage(const char* inTemplate)
{
	itsMessage = inTemplate ? inTemplate : "";
}

void qvMessage::addParam(char inParamCode, const std::string& inValue)
{
	itsParams.emplace(inParamCode, inValue);
}

void qvMessage::addParam(char inParamCode, un32 inValue)
{
	addParam(inParamCode, std::to_string(inValue));
}

void qvMessage::addParam(char inParamCode, int32 inValue)
{
	addParam(inParamCode, std::to_string(inValue));
}

void qvMessage::setParam(char inParamCode, const std::string& inValue)
{
	itsParams[inParamCode] = inValue;
}

void qvMessage::setParam(char inParamCode, un32 inValue)
{
	setParam(inParamCode, std::to_string(inValue));
}

void qvMessage::setParam(char inParamCode, int32 inValue)
{
	setParam(inParamCode, std::to_string(inValue));
}

bool qvMessage::hasParam(char inParamCode) const
{
	return itsParams.count(inParamCode) != 0;
}

const std::string& qvMessage::getParam(char inParamCode) const
{
	qvAssert(hasParam(inParamCode));
	auto theIt = itsParams.find(inParamCode);
	// The reference points into the map, so it is good only until the parameter is removed, for
	// example by clear. A missing letter gives the shared empty string.
	return theIt == itsParams.end() ? kEmptyString : theIt->second;
}

un32 qvMessage::getParamAsUn32(char inParamCode) const
{
	un32 theValue = 0;
	// A missing parameter arrives here as an empty text, which parseWhole refuses, so it gives 0
	// just as a malformed number does. A caller that must tell these from a real 0 has to ask
	// hasParam and look at the text.
	if (!parseWhole(getParam(inParamCode), theValue))
	{
		qvAssert(false);
		return 0;
	}
	return theValue;
}

int32 qvMessage::getParamAsInt32(char inParamCode) const
{
	int32 theValue = 0;
	if (!parseWhole(getParam(inParamCode), theValue))
	{
		qvAssert(false);
		return 0;
	}
	return theValue;
}

bool qvMessage::getIndParam(unsigned inIndex, char& outParamCode, std::string& outValue) const
{
	if (inIndex >= itsParams.size())
		return false;
	auto theIt = itsParams.begin();
	// Walks the map from its start, so the index follows the order of the letters, not the order
	// in which they were added.
	std::advance(theIt, inIndex);
	outParamCode = theIt->first;
	outValue = theIt->second;
	return true;
}

std::string qvMessage::getParamsAsStr(char inSeparator) const
{
	std::string theText;
	for (const auto& [theLetter, theValue] : itsParams)
	{
		// After the first pair the text holds at least a letter and '=', so this test works for
		// empty values too. With e = "5", f = "" and ',' the result is "e=5,f=".
		if (!theText.empty())
			theText += inSeparator;
		theText += theLetter;
		theText += '=';
		theText += theValue;
	}
	return theText;
}

bool qvMessage::wantsParam(char inParamCode) const
{
	const char thePlaceholder[3] = {'$', inParamCode, '\0'};
	// Looks at the template alone; whether a value exists for the letter is a matter for hasParam.
	return itsMessage.find(thePlaceholder, 0, 2) != std::string::npos;
}

bool qvMessage::is(const char* inTemplate) const
{
	// A null pointer matches an empty template.
	const std::string theOther = inTemplate ? inTemplate : "";
	if (theOther.size() != itsMessage.size())
		return false;
	for (std::string::size_type i = 0; i < theOther.size(); ++i)
		if (upperAscii(theOther[i]) != upperAscii(itsMessage[i]))
			return false;
	return true;
}

bool qvMessage::operator==(const qvMessage& inOther) const
{
	// Compares templates with case, unlike is(), and looks at template and parameters only: error
	// codes held by a derived class take no part.
	return itsMessage == inOther.itsMessage && itsParams == inOther.itsParams;
}

bool qvMessage::operator<(const qvMessage& inOther) const
{
	if (itsMessage != inOther.itsMessage)
		return itsMessage < inOther.itsMessage;
	// std::map compares its (letter, value) pairs lexicographically, a shorter list first.
	return itsParams < inOther.itsParams;
}

/*
 * Checks, compares, splits and converts domain names, mail addresses and zone serials held as
 * text. Syntax checks of strict names run through the automaton, and the mail checks build on
 * them. Names are handled as dot-separated labels, where a final dot marks an absolute name and
 * can count as a label of its own. Functions that fill a caller's buffer share one helper that
 * cuts the text to fit. The wire form conversions work in place and leave the buffer unchanged
 * when they return false.
 */
#include "dns/qvDNSStringUtils.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "debug/qvInfoLog.h"
#include "dns/qvDNSStateMachine.h"
#include "util/qvDate.h"
#include "util/qvStringUtils.h"

namespace
{
char upperAscii(char inChar)
{
	return (inChar >= 'a' && inChar <= 'z') ? static_cast<char>(inChar - 'a' + 'A') : inChar;
}

bool equalNoCase(const std::string& inA, const std::string& inB)
{
	return qvStringUtils::stringCompare(inA.c_str(), inB.c_str(), false) == 0;
}

// Copies the text into the buffer, cut to fit, always terminated (unless the buffer has no room).
char* copyToBuffer(const std::string& inText, char* outBuffer, size_t inBufferSize)
{
	if (outBuffer == nullptr || inBufferSize == 0)
		return outBuffer;
	// One byte is kept for the terminator: "hello" in a buffer of 4 becomes "hel".
	const size_t theLength = std::min(inText.size(), inBufferSize - 1);
	std::memcpy(outBuffer, inText.data(), theLength);
	outBuffer[theLength] = '\0';
	return outBuffer;
}

// True when no dot-separated label is longer than inMaximum.
bool labelsWithin(const char* inText, size_t inLength, size_t inMaximum)
{
	size_t theLabel = 0;
	for (size_t i = 0; i < inLength; ++i)
	{
		if (inText[i] == '.')
			theLabel = 0;
		else if (++theLabel > inMaximum)
			return false;
	}
	return true;
}

// The relative name inRelative extended by '.' and the origin gives inOther.
bool extendsByOrigin(const std::string& inRelative, const std::string& inOther, const std::string& inOrigin)
{
	if (inRelative.empty() || inRelative.back() == '.' || inOther.size() <= inRelative.size() ||
	    inOther[inRelative.size()] != '.')
		return false;
	return equalNoCase(inOther.substr(0, inRelative.size()), inRelative) &&
	       equalNoCase(inOther.substr(inRelative.size() + 1), inOrigin);
}
}

bool qvDNSStringUtils::isLegalDomainName(const char* inText, bool inAllowRoot)
{
	if (inText == nullptr)
		return false;
	if (inAllowRoot && std::strcmp(inText, ".") == 0)
		return true;
	// The flags allow '_' inside a label but not at its start: "a_b.com" passes, "_a.com" does
	// not. The automaton has no notion of length; isLegalLabelLength tests that separately.
	qvDNSStateMachine theMachine(true, false, false);
	return theMachine.addString(inText, std::strlen(inText));
}

bool qvDNSStringUtils::isLegalLaxDomainName(const char* inText)
{
	if (inText == nullptr || *inText == '\0')
		return false;
	for (const char* p = inText; *p != '\0'; ++p)
	{
		const un8 theChar = static_cast<un8>(*p);
		if (theChar < 33 || theChar > 126)
			return false;
	}
	return true;
}

// The result always passes isLegalLaxDomainName. Parentheses are dropped although that check
// accepts them: "my (host)" becomes "myhost", and "()" leaves nothing and becomes "name".
std::string qvDNSStringUtils::makeLegalLaxDomainName(const std::string& inText)
{
	std::string theName;
	for (char theChar : inText)
	{
		const un8 theByte = static_cast<un8>(theChar);
		if (theByte >= 33 && theByte <= 126 && theChar != '(' && theChar != ')')
			theName += theChar;
	}
	return theName.empty() ? std::string("name") : theName;
}

bool qvDNSStringUtils::isLegalLabelLength(const char* inText)
{
	return inText == nullptr || labelsWithin(inText, std::strlen(inText), 63);
}

un32 qvDNSStringUtils::countLabels(const char* inText, char inSeparator)
{
	if (inText == nullptr || *inText == '\0')
		return 0;
	// The root is one label; counting its dot as a separator would give two.
	if (std::strcmp(inText, ".") == 0)
		return 1;
	// Each separator adds one, so "a.b" has 2 labels and "a.b." has 3, the last one empty.
	un32 theCount = 1;
	for (const char* p = inText; *p != '\0'; ++p)
		theCount += *p == inSeparator;
	return theCount;
}

char* qvDNSStringUtils::getIndLabel(const char* inText, un32 inIndex, char* outBuffer, size_t inBufferSize,
                                    char inSeparator)
{
	std::string theLabel;
	const char* p = inText;
	un32 theSeen = 0;
	while (p != nullptr && theSeen < inIndex)
	{
		if (*p == '\0')
			p = nullptr; // fewer labels than the index
		else if (*p++ == inSeparator)
			++theSeen;
	}
	if (p != nullptr)
	{
		const char* theEnd = p;
		while (*theEnd != '\0' && *theEnd != inSeparator)
			++theEnd;
		theLabel.assign(p, theEnd);
	}
	return copyToBuffer(theLabel, outBuffer, inBufferSize);
}

std::string& qvDNSStringUtils::getSuperDomain(const std::string& inName, un32 inCount, std::string& outName)
{
	if (inCount == 0 || inName.empty())
	{
		outName.clear();
		return outName;
	}
	const bool theAbsolute = inName.back() == '.';
	// The scan below would stop at the final dot and return the empty text behind it, so the root
	// is handled here.
	if (inCount == 1 && theAbsolute)
	{
		outName = ".";
		return outName;
	}
	un32 theDots = 0;
	for (size_t i = inName.size(); i > 0; --i)
	{
		if (inName[i - 1] == '.' && ++theDots == inCount)
		{
			outName = inName.substr(i);
			return outName;
		}
	}
	outName = inName;
	return outName;
}

char* qvDNSStringUtils::getSuperDomain(const char* inName, un32 inCount, char* outBuffer, size_t inBufferSize)
{
	std::string theName;
	getSuperDomain(std::string(inName ? inName : ""), inCount, theName);
	return copyToBuffer(theName, outBuffer, inBufferSize);
}

// Compares labels from the right, ignoring case, and stops at the first difference.
// "a.example.com." and "b.example.com." share 3, the root included. If only one name is absolute,
// its empty last label matches nothing and the result is 0.
un32 qvDNSStringUtils::countCommonLabels(const char* inA, const char* inB)
{
	std::string a = inA ? inA : "";
	std::string b = inB ? inB : "";
	un32 theCount = 0;
	if (!a.empty() && !b.empty() && a.back() == '.' && b.back() == '.')
	{
		++theCount;
		a.pop_back();
		b.pop_back();
	}
	while (!a.empty() && !b.empty())
	{
		const size_t theDotA = a.rfind('.');
		const size_t theDotB = b.rfind('.');
		const std::string theLabelA = theDotA == std::string::npos ? a : a.substr(theDotA + 1);
		const std::string theLabelB = theDotB == std::string::npos ? b : b.substr(theDotB + 1);
		if (!equalNoCase(theLabelA, theLabelB))
			break;
		++theCount;
		// Erasing from the dot removes the separator with the label; a name without a dot is
		// emptied, which ends the loop.
		a.erase(theDotA == std::string::npos ? 0 : theDotA);
		b.erase(theDotB == std::string::npos ? 0 : theDotB);
	}
	return theCount;
}

bool qvDNSStringUtils::equalNames(const char* inA, const char* inB, const char* inOrigin)
{
	const std::string a = inA ? inA : "";
	const std::string b = inB ? inB : "";
	if (equalNoCase(a, b))
		return true;
	// Both names must begin with the same character if one extends the other, so this cheap test
	// spares most of the string work.
	if (inOrigin == nullptr || *inOrigin == '\0' || a.empty() || b.empty() || upperAscii(a[0]) != upperAscii(b[0]))
		return false;
	const std::string theOrigin = inOrigin;
	return extendsByOrigin(a, b, theOrigin) || extendsByOrigin(b, a, theOrigin);
}

bool qvDNSStringUtils::areEqualHostnames(const std::string& inA, const std::string& inB)
{
	// An empty name gets no dot, which keeps it different from the root ".".
	auto theAbsolute = [](std::string inName) {
		if (!inName.empty() && inName.back() != '.')
			inName += '.';
		return inName;
	};
	return equalNoCase(theAbsolute(inA), theAbsolute(inB));
}

bool qvDNSStringUtils::isReverseZoneName(const std::string& inText)
{
	// The final dot is required, so a reverse name written without it is not recognised.
	return qvStringUtils::endsWith(inText, ".in-addr.arpa.", false) ||
	       qvStringUtils::endsWith(inText, ".ip6.arpa.", false);
}

std::string qvDNSStringUtils::toDNSString(const std::string& inText)
{
	std::string theResult;
	if (inText.empty() || inText == ".")
		return theResult;
	size_t theStart = 0;
	for (;;)
	{
		const size_t theDot = inText.find('.', theStart);
		const size_t theEnd = theDot == std::string::npos ? inText.size() : theDot;
		const size_t theLength = theEnd - theStart;
		// The length has to fit into one byte.
		if (theLength > 255)
			throw std::invalid_argument("DNS label longer than 255 characters: " + inText);
		theResult += static_cast<char>(theLength);
		theResult.append(inText, theStart, theLength);
		// A final dot ends the name here, as going on would append an empty label.
		if (theDot == std::string::npos || theDot + 1 == inText.size())
			break;
		theStart = theDot + 1;
	}
	return theResult;
}

bool qvDNSStringUtils::CToDNSStr(char* ioText, size_t inBufferSize)
{
	if (ioText == nullptr || inBufferSize == 0)
		return false;
	// A text with no terminator inside the buffer is refused, and strnlen never reads beyond its
	// size.
	const size_t theLength = strnlen(ioText, inBufferSize);
	if (theLength == inBufferSize)
		return false;
	if (theLength == 0)
		return true;
	const bool theAbsolute = ioText[theLength - 1] == '.';
	// A relative name grows by the length byte of its first label.
	if (!theAbsolute && theLength + 2 > inBufferSize)
		return false;
	// Tested beforehand because toDNSString throws on longer labels, while this function reports
	// failure by returning false.
	if (!labelsWithin(ioText, theLength, 255))
		return false;
	if (theLength == 1 && theAbsolute)
	{
		ioText[0] = '\0';
		return true;
	}
	const std::string theForm = toDNSString(std::string(ioText, theLength));
	std::memcpy(ioText, theForm.data(), theForm.size());
	ioText[theForm.size()] = '\0';
	return true;
}

bool qvDNSStringUtils::DNSToCStr(char* ioBuffer, size_t inBufferSize)
{
	if (ioBuffer == nullptr || inBufferSize < 2)
		return false;
	// The root has no labels to walk, and its text "." with the terminator is why two bytes are
	// the minimum.
	if (ioBuffer[0] == '\0' || ioBuffer[1] == '\0')
	{
		ioBuffer[0] = '.';
		ioBuffer[1] = '\0';
		return true;
	}
	// Walk the labels first, so that a length that runs past the buffer changes nothing.
	size_t p = 0;
	while (ioBuffer[p] != '\0')
	{
		const size_t theLength = static_cast<un8>(ioBuffer[p]);
		// The next length byte, or the closing zero, must still lie in the buffer: in 8 bytes, a
		// first label of 7 would put it at index 8 and fails.
		if (p + theLength + 1 >= inBufferSize)
			return false;
		p += theLength + 1;
	}
	p = 0;
	while (ioBuffer[p] != '\0')
	{
		const size_t theLength = static_cast<un8>(ioBuffer[p]);
		// Moving the label one byte left covers its length byte and frees its last place for the
		// dot. The areas overlap, hence memmove. The next length byte is untouched, so the walk
		// can go on from it.
		std::memmove(ioBuffer + p, ioBuffer + p + 1, theLength);
		ioBuffer[p + theLength] = '.';
		p += theLength + 1;
	}
	return true;
}

bool qvDNSStringUtils::isLegalEmailPrefix(const std::string& inText)
{
	if (inText.empty())
		return false;
	for (char theChar : inText)
	{
		// The cast matters because isprint is undefined for negative values other than EOF. A
		// space counts as printable and is accepted.
		if (!std::isprint(static_cast<unsigned char>(theChar)) || theChar == '@' || theChar == '\\')
			return false;
	}
	return true;
}

bool qvDNSStringUtils::isLegalEmailAddress(const std::string& inText, bool inAllowHostmasterFormat,
                                           bool inRequireHostmasterFormat)
{
	if (!(!inRequireHostmasterFormat || inAllowHostmasterFormat) && qvInfoLog::checksEnabled())
		qvInfoLog::assertionFailed(__FILE__, __LINE__, "!requireHostmasterFormat || allowHostmasterFormat");
	// Splitting at the first '@' leaves a second one in the domain part, where the automaton
	// rejects it.
	const size_t theAt = inText.find('@');
	if (theAt != std::string::npos)
	{
		if (inRequireHostmasterFormat)
			return false;
		return isLegalEmailPrefix(inText.substr(0, theAt)) &&
		       isLegalDomainName(inText.substr(theAt + 1).c_str(), false);
	}
	if (!inAllowHostmasterFormat)
		return false;
	// Pieces are taken off the front until the rest is a legal domain name.
	// "john\.doe.example.com" fails as a whole because of the backslash; "john" passes as a prefix
	// once the backslash is removed, and "doe.example.com" is legal. A plain domain name passes on
	// the first turn.
	std::string theRest = inText;
	for (;;)
	{
		if (isLegalDomainName(theRest.c_str(), false))
			return true;
		const size_t theDot = theRest.find('.');
		if (theDot == std::string::npos)
			return false;
		std::string thePiece = theRest.substr(0, theDot);
		if (!thePiece.empty() && thePiece.back() == '\\')
			thePiece.pop_back();
		if (!isLegalEmailPrefix(thePiece))
			return false;
		theRest.erase(0, theDot + 1);
	}
}

std::string qvDNSStringUtils::emailToHostmasterFormat(const std::string& inText)
{
	const size_t theAt = inText.find('@');
	if (theAt == std::string::npos)
		return inText;
	std::string theText = inText;
	if (theText.back() != '.')
		theText += '.';
	theText[theAt] = '.';
	// Going backwards, an insertion shifts only characters already handled, so no dot is missed or
	// escaped twice.
	for (size_t i = theAt; i > 1; --i)
	{
		if (theText[i - 1] == '.')
			theText.insert(i - 1, 1, '\\');
	}
	return theText;
}

// Units that are zero are left out: 90061 gives "1 day, 1 hour, 1 minute, 1 second", and 86400
// just "1 day".
char* qvDNSStringUtils::qvUn32ToTimeStr(un32 inSeconds, char* outBuffer, size_t inBufferSize)
{
	std::string theText;
	auto theAdd = [&theText](un32 inCount, const char* inUnit) {
		theText += std::to_string(inCount) + " " + inUnit + ", ";
	};
	if (inSeconds > 86399)
		theAdd(inSeconds / 86400, inSeconds > 172799 ? "days" : "day");
	un32 theRest = inSeconds % 86400;
	if (theRest > 3599)
		theAdd(theRest / 3600, theRest < 7200 ? "hour" : "hours");
	theRest %= 3600;
	if (theRest > 59)
		theAdd(theRest / 60, theRest < 120 ? "minute" : "minutes");
	theRest %= 60;
	if (theRest != 0)
		theAdd(theRest, theRest == 1 ? "second" : "seconds");
	// Every part ends with a comma and a space, so the last two characters are cut off.
	if (theText.empty())
		theText = "0 seconds";
	else
		theText.resize(theText.size() - 2);
	return copyToBuffer(theText, outBuffer, inBufferSize);
}

un32 qvDNSStringUtils::getNextSerial(un32 inCurrent)
{
	const qvDate theToday(qvDate::init_current, false);
	// Joins year, month and day into one number of the form YYYYMMDD, which sorts by date.
	const un32 theDate = static_cast<un32>(theToday.getYear()) * 10000 + static_cast<un32>(theToday.getMonth()) * 100 +
	                     theToday.getDay();
	return getNextSerial(inCurrent, theDate);
}

// Recognises serials made of a date alone, a date with one counter digit or a date with two. An
// older date moves to today with counter 1, and today's date raises its counter, so 07 becomes 08.
// Zero and a bare date go over to the two-digit form. Any other number, including one with a
// future date, just grows by one.
un32 qvDNSStringUtils::getNextSerial(un32 inCurrent, un32 inToday)
{
	const un64 theCurrent = inCurrent;
	const un64 theToday = inToday;
	un64 theResult = theCurrent + 1;
	un64 theDate = 0;
	un64 theFactor = 0;
	un64 theCounter = 0;
	bool theDateForm = true;
	if (theCurrent == 0)
	{
		theDate = 0;
		theFactor = 100;
	}
	else if (theCurrent >= 19700101 && theCurrent <= theToday)
	{
		theDate = theCurrent;
		theFactor = 100;
	}
	else if (theCurrent >= 197001010 && theCurrent <= theToday * 10 + 9)
	{
		// The single counter digit is kept as the format; today's counter 9 carries into the date
		// digits, which still gives a higher number.
		theDate = theCurrent / 10;
		theFactor = 10;
		theCounter = theCurrent % 10;
	}
	else if (theCurrent >= 1970010100 && theCurrent < theToday * 100 + 99)
	{
		theDate = theCurrent / 100;
		theFactor = 100;
		theCounter = theCurrent % 100;
	}
	else
		theDateForm = false;

	if (theDateForm)
	{
		if (theDate < theToday)
			theResult = theToday * theFactor + 1;
		else if (theDate == theToday)
			theResult = theToday * theFactor + theCounter + 1;
	}
	// The highest un32 value wraps to 0 here, which the check below reports when checks are
	// enabled.
	const un32 theReturn = static_cast<un32>(theResult);
	if (!(theReturn > inCurrent) && qvInfoLog::checksEnabled())
		qvInfoLog::assertionFailed(__FILE__, __LINE__, "returnValue > curSerial");
	return theReturn;
}

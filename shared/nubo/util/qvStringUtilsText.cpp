// Quoting, escaping, replacing, hexadecimal and wide texts, line endings and DNS name forms.
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <limits>
#include <stdexcept>

#include "debug/qvInfoLog.h"
#include "util/qvStringUtils.h"

namespace
{
inline bool isQuoteChar(char inChar)
{
	return inChar == '"' || inChar == '\'';
}

inline bool isOctalDigit(char inChar)
{
	return inChar >= '0' && inChar <= '7';
}

const char kInvalidSequence[] = "Invalid character sequence.";
}

// ---- Quoting ----

bool qvStringUtils::isQuotedString(const std::string& inText)
{
	// The size test comes first because front() and back() need a non-empty text, and a lone quote
	// would otherwise serve as its own partner. Both ends must be the same character, so "abc' is
	// not quoted.
	return inText.size() >= 2 && isQuoteChar(inText.front()) && inText.front() == inText.back();
}

// One pair comes off per call and nothing inside is unescaped: ""a"" becomes "a".
std::string qvStringUtils::unQuoteString(const std::string& inText)
{
	return isQuotedString(inText) ? inText.substr(1, inText.size() - 2) : inText;
}

// A text in single quotes counts as quoted and keeps them: 'a b' is returned as it is, while a b
// becomes "a b". Quotes inside the text are not escaped here; escapeQuote does that.
std::string qvStringUtils::quoteString(const std::string& inText)
{
	return isQuotedString(inText) ? inText : '"' + inText + '"';
}

// The minimum of two keeps front() and back() off an empty text and lets unBraceString subtract 2
// without wrapping: {} yields an empty text.
bool qvStringUtils::isBracedString(const std::string& inText)
{
	return inText.size() >= 2 && inText.front() == '{' && inText.back() == '}';
}

std::string qvStringUtils::unBraceString(const std::string& inText)
{
	return isBracedString(inText) ? inText.substr(1, inText.size() - 2) : inText;
}

// ---- Escaping ----

std::string qvStringUtils::escapeQuote(const std::string& inText)
{
	std::string theResult;
	theResult.reserve(inText.size() + 8);
	for (size_t i = 0; i < inText.size(); ++i)
	{
		// A quote already behind a backslash is left alone, so a second pass changes nothing: a"b
		// becomes a\"b and stays so. The test for i == 0 keeps i - 1 from wrapping.
		if (inText[i] == '"' && (i == 0 || inText[i - 1] != '\\'))
			theResult += '\\';
		theResult += inText[i];
	}
	return theResult;
}

std::string qvStringUtils::unescapeQuote(const std::string& inText)
{
	std::string theResult;
	theResult.reserve(inText.size());
	char thePrevious = '\0';
	size_t i = 0;
	while (i < inText.size())
	{
		const char theChar = inText[i];
		if (theChar == '\\' && thePrevious != '\\' && i + 1 < inText.size())
		{
			const char theNext = inText[i + 1];
			if (theNext == '"')
				theResult += '"';
			else
			{
				theResult += theChar;
				theResult += theNext;
			}
			thePrevious = theNext;
			i += 2;
			continue;
		}
		theResult += theChar;
		thePrevious = theChar;
		++i;
	}
	return theResult;
}

// Membership in inCharacters alone decides, without a look at the preceding character: with ";"
// the text a;b becomes a\;b, and a second pass would add another backslash. A backslash in the
// text is doubled only when inCharacters lists it.
std::string qvStringUtils::addSlashes(const std::string& inText, const std::string& inCharacters)
{
	std::string theResult;
	theResult.reserve(inText.size() + 8);
	for (const char theChar : inText)
	{
		if (inCharacters.find(theChar) != std::string::npos)
			theResult += '\\';
		theResult += theChar;
	}
	return theResult;
}

std::string qvStringUtils::unescapeOctals(const std::string& inText)
{
	// Works on the C string, so anything behind an embedded NUL is dropped. An escape shrinks the
	// text and other characters are copied one for one, so the reserved length suffices.
	const char* theText = inText.c_str();
	std::string theResult;
	theResult.reserve(std::strlen(theText));
	while (*theText != '\0')
	{
		if (*theText != '\\')
		{
			theResult += *theText++;
			continue;
		}
		++theText;
		if (!isOctalDigit(*theText))
		{
			// Not an octal escape: the backslash stays, and so does what follows it.
			theResult += '\\';
			// At the end of the text the pointer must stay on the NUL, or the loop would run past
			// it. A second backslash is consumed here, so \\101 keeps all its characters.
			if (*theText != '\0')
				theResult += *theText++;
			continue;
		}
		unsigned theValue = 0;
		// Takes three digits at most: \1012 gives 1 * 64 + 0 * 8 + 1 = 65, an A, and then a plain
		// 2.
		for (int theDigits = 0; theDigits < 3 && isOctalDigit(*theText); ++theDigits)
			theValue = theValue * 8 + static_cast<unsigned>(*theText++ - '0');
		if (qvInfoLog::checksEnabled() && !(theValue < 0xFF))
			qvInfoLog::assertionFailed(__FILE__, __LINE__, "ch < 0xFF");
		// Three digits can reach 511, so the value is cut to eight bits: \501 is 321 and gives 65.
		// \0 puts a NUL byte into the result.
		theResult += static_cast<char>(theValue & 0xFF);
	}
	return theResult;
}

// ---- Replacing ----

std::string qvStringUtils::replaceString(const std::string& inText, const std::string& inFrom,
                                         const std::string& inTo, bool inAll)
{
	std::string theResult = inText;
	if (inFrom.empty())
	{
		// An empty search text is found once, at the front.
		theResult.insert(0, inTo);
		return theResult;
	}
	size_t thePos = theResult.find(inFrom);
	while (thePos != std::string::npos)
	{
		theResult.replace(thePos, inFrom.size(), inTo);
		if (!inAll)
			break;
		// The search goes on behind the inserted text, so a replacement that contains the search
		// text is not replaced again: a to aa turns aba into aabaa and ends.
		thePos = theResult.find(inFrom, thePos + inTo.size());
	}
	return theResult;
}

// Edits in place and cuts a result that grows too long instead of refusing it; the return value is
// the length after cutting. inMaxLength does not count the terminator, so ioBlock needs
// inMaxLength + 1 bytes.
size_t qvStringUtils::replaceInBlock(char* ioBlock, size_t inLength, size_t inMaxLength, const char* inPattern,
                                     size_t inPatternLength, const char* inReplacement,
                                     size_t inReplacementLength, bool inAll)
{
	size_t theLength = inLength < inMaxLength ? inLength : inMaxLength;
	size_t thePos = 0;
	for (;;)
	{
		const size_t theMatch = findInBlock(ioBlock, theLength, inPattern, inPatternLength, thePos, false);
		if (theMatch == kNotFound)
			break;
		// Move the rest (up to and with the terminating NUL) to its new place, clipped at the maximum.
		const size_t theTail = theMatch + inPatternLength;
		const size_t theNewTail = theMatch + inReplacementLength;
		if (theNewTail <= inMaxLength)
		{
			size_t theTailBytes = theLength - theTail;
			// With abcabc, maximum 7 and b to XYZ, the first match puts the tail cabc at 4, where
			// it would end at 8; just 3 of its bytes move, giving aXYZcab.
			if (theNewTail + theTailBytes > inMaxLength)
				theTailBytes = inMaxLength - theNewTail;
			// Source and target may overlap, hence memmove. It has to precede the memcpy below,
			// since a longer replacement would overwrite the start of the tail.
			std::memmove(ioBlock + theNewTail, ioBlock + theTail, theTailBytes);
		}
		// Copy the replacement in, dropping what would fall beyond the maximum.
		const size_t theCopied = theNewTail <= inMaxLength ? inReplacementLength : inMaxLength - theMatch;
		// In the same example the second match lies at 6 and would end at 9, beyond 7: no tail is
		// moved and 7 - 6 = 1 byte is copied, leaving aXYZcaX.
		std::memcpy(ioBlock + theMatch, inReplacement, theCopied);
		const size_t theGrown = theLength - inPatternLength + inReplacementLength;
		theLength = theGrown < inMaxLength ? theGrown : inMaxLength;
		ioBlock[theLength] = '\0';
		thePos = theNewTail;
		if (!inAll || thePos >= theLength)
			break;
	}
	ioBlock[theLength] = '\0';
	return theLength;
}

char* qvStringUtils::replaceString(char* ioBuffer, const char* inFrom, const char* inTo, bool inAll,
                                   size_t inCapacity)
{
	// inCapacity counts the terminator, so a capacity of zero has no room even for an empty text.
	if (ioBuffer == nullptr || inCapacity == 0)
		return ioBuffer;
	const size_t theMax = inCapacity - 1;
	// strnlen keeps the read inside the buffer. A text without a NUL in its first inCapacity - 1
	// characters is cut there by the next line.
	const size_t theLength = strnlen(ioBuffer, theMax);
	ioBuffer[theLength] = '\0';
	if (inFrom == nullptr)
		return ioBuffer;
	// A null replacement deletes the matches.
	const char* theTo = inTo != nullptr ? inTo : "";
	replaceInBlock(ioBuffer, theLength, theMax, inFrom, std::strlen(inFrom), theTo, std::strlen(theTo), inAll);
	return ioBuffer;
}

std::string& qvStringUtils::replaceParam(std::string& ioText, char inLetter, const std::string& inValue)
{
	// The array has no terminator, so the searches pass its length of 2.
	const char thePlaceholder[2] = {'$', inLetter};
	size_t thePos = ioText.find(thePlaceholder, 0, 2);
	while (thePos != std::string::npos)
	{
		ioText.replace(thePos, 2, inValue);
		// A placeholder inside inValue is not expanded by this call, but a later call for that
		// letter will find it; the order of calls for several letters therefore matters.
		thePos = ioText.find(thePlaceholder, thePos + inValue.size(), 2);
	}
	return ioText;
}

std::string qvStringUtils::replaceAndReturnParam(const std::string& inText, char inLetter,
                                                 const std::string& inValue)
{
	std::string theResult = inText;
	return replaceParam(theResult, inLetter, inValue);
}

// ---- Hexadecimal texts ----

void qvStringUtils::bufToHexStr(std::string& ioText, const un8* inBytes, un32 inLength,
                                const std::string& inSeparator, bool inUpperCase)
{
	const char* const theDigits = inUpperCase ? "0123456789ABCDEF" : "0123456789abcdef";
	ioText.reserve(ioText.size() + inLength * (inSeparator.size() + 2));
	for (un32 i = 0; i < inLength; ++i)
	{
		// The text is appended to, not cleared, and the separator precedes the first byte too: 0A
		// FF with ":" adds :0A:FF.
		ioText += inSeparator;
		ioText += theDigits[inBytes[i] >> 4];
		ioText += theDigits[inBytes[i] & 0x0F];
	}
}

// Accepts both letter cases; outValue is left untouched when the character is no hexadecimal
// digit.
bool qvStringUtils::hexToNum(un8 inChar, un8& outValue)
{
	if (inChar >= '0' && inChar <= '9')
		outValue = static_cast<un8>(inChar - '0');
	else if (inChar >= 'A' && inChar <= 'F')
		outValue = static_cast<un8>(inChar - 'A' + 10);
	else if (inChar >= 'a' && inChar <= 'f')
		outValue = static_cast<un8>(inChar - 'a' + 10);
	else
		return false;
	return true;
}

// The buffer's size is not passed in: the caller must provide a byte for every two digits, rounded
// up, as hexStringToAscii does. On failure outCount tells how many bytes had been begun.
bool qvStringUtils::hexStrToBuf(un8* outBuffer, un32& outCount, const std::string& inHex, bool inSkipWhiteSpace)
{
	outCount = 0;
	bool theHighHalf = true;
	for (const char theChar : inHex)
	{
		if (inSkipWhiteSpace && std::isspace(static_cast<unsigned char>(theChar)))
			continue;
		un8 theValue = 0;
		if (!hexToNum(static_cast<un8>(theChar), theValue))
			return false;
		// The first digit of a pair opens a new byte as its high half and the second fills the low
		// half, so an odd last digit leaves a zero low half: ABC gives AB C0.
		if (theHighHalf)
			outBuffer[outCount++] = static_cast<un8>(theValue << 4);
		else
			outBuffer[outCount - 1] = static_cast<un8>(outBuffer[outCount - 1] | theValue);
		theHighHalf = !theHighHalf;
	}
	return true;
}

std::string qvStringUtils::asciiStringToHex(const std::string& inText, bool inUpperCase)
{
	std::string theResult;
	theResult.reserve(inText.size() * 2);
	for (const char theChar : inText)
	{
		char theBuffer[12];
		// Digits are not padded, so a line feed gives A. A byte from 0x80 up is sign-extended and
		// gives eight digits, 0xE9 becoming FFFFFFE9, which the 12-byte buffer holds with its NUL.
		const int theLength = std::snprintf(theBuffer, sizeof(theBuffer), inUpperCase ? "%X" : "%x",
		                                    static_cast<int>(static_cast<signed char>(theChar)));
		theResult.append(theBuffer, static_cast<size_t>(theLength));
	}
	return theResult;
}

bool qvStringUtils::hexStringToAscii(const std::string& inHex, std::string& outText)
{
	if (inHex.empty())
	{
		outText.clear();
		return true;
	}
	// isHexDigits gets a C string, so a NUL inside the text is looked for separately. A rejected
	// text leaves outText as it was.
	if (!isHexDigits(inHex.c_str()) || inHex.find('\0') != std::string::npos)
		return false;
	std::vector<un8> theBytes((inHex.size() + 1) / 2);
	un32 theCount = 0;
	if (!hexStrToBuf(theBytes.data(), theCount, inHex, false))
		return false;
	std::string theText;
	// The text ends at the first zero byte and unprintable bytes turn into dots: 410A42 gives A.B
	// and 410042 gives A.
	for (un32 i = 0; i < theCount && theBytes[i] != 0; ++i)
		theText += std::isprint(theBytes[i]) ? static_cast<char>(theBytes[i]) : '.';
	outText = theText;
	return true;
}

// ---- Narrow and wide texts ----

size_t qvStringUtils::strToWstr(const std::string& inText, wchar_t*& outText)
{
	const char* theSource = inText.c_str();
	std::mbstate_t theState{};
	// The first pass measures without storing and depends on the current C locale. An invalid
	// sequence returns the largest size_t before anything is allocated, with outText unchanged.
	const size_t theLength = std::mbsrtowcs(nullptr, &theSource, 0, &theState);
	if (theLength == static_cast<size_t>(-1))
		return std::numeric_limits<size_t>::max();
	wchar_t* theResult = new wchar_t[theLength + 1];
	// The measuring pass shares these variables with the real one, so pointer and shift state
	// start afresh.
	theSource = inText.c_str();
	theState = std::mbstate_t{};
	std::mbsrtowcs(theResult, &theSource, theLength + 1, &theState);
	theResult[theLength] = L'\0';
	outText = theResult;
	// The count includes the terminator, and the caller owns the array and frees it with delete[].
	return theLength + 1;
}

// The mirror image of strToWstr, with the same two passes, ownership and error value; an embedded
// NUL ends the text here as well.
size_t qvStringUtils::wstrToStr(const std::wstring& inText, char*& outText)
{
	const wchar_t* theSource = inText.c_str();
	std::mbstate_t theState{};
	const size_t theLength = std::wcsrtombs(nullptr, &theSource, 0, &theState);
	if (theLength == static_cast<size_t>(-1))
		return std::numeric_limits<size_t>::max();
	char* theResult = new char[theLength + 1];
	theSource = inText.c_str();
	theState = std::mbstate_t{};
	std::wcsrtombs(theResult, &theSource, theLength + 1, &theState);
	theResult[theLength] = '\0';
	outText = theResult;
	return theLength + 1;
}

void qvStringUtils::strToWstr(const std::string& inText, std::wstring& outText)
{
	wchar_t* theText = nullptr;
	const size_t theLength = strToWstr(inText, theText);
	if (theLength == std::numeric_limits<size_t>::max())
		throw std::invalid_argument(kInvalidSequence);
	// The returned count includes the terminator, which must not become part of the string.
	outText.assign(theText, theLength - 1);
	delete[] theText;
}

void qvStringUtils::wstrToStr(const std::wstring& inText, std::string& outText)
{
	char* theText = nullptr;
	const size_t theLength = wstrToStr(inText, theText);
	if (theLength == std::numeric_limits<size_t>::max())
		throw std::invalid_argument(kInvalidSequence);
	outText.assign(theText, theLength - 1);
	delete[] theText;
}

std::wstring qvStringUtils::strToWstr(const std::string& inText)
{
	std::wstring theResult;
	strToWstr(inText, theResult);
	return theResult;
}

std::string qvStringUtils::wstrToStr(const std::wstring& inText)
{
	std::string theResult;
	wstrToStr(inText, theResult);
	return theResult;
}

std::wstring qvStringUtils::strToWstr(const char* inText)
{
	// A null pointer gives an empty text; constructing a std::string from it would be undefined.
	return inText != nullptr ? strToWstr(std::string(inText)) : std::wstring();
}

std::string qvStringUtils::wstrToStr(const wchar_t* inText)
{
	return inText != nullptr ? wstrToStr(std::wstring(inText)) : std::string();
}

// ---- Line endings ----

namespace
{
// The text with every CR LF, CR and LF replaced by the given line ending.
std::string withLineEnding(const std::string& inText, const std::string& inEnding)
{
	std::string theResult;
	theResult.reserve(inText.size() + inText.size() / 16 + 2);
	for (size_t i = 0; i < inText.size(); ++i)
	{
		const char theChar = inText[i];
		if (theChar == '\r')
		{
			// CR LF is one line break, so its LF is skipped; otherwise it would yield two endings.
			if (i + 1 < inText.size() && inText[i + 1] == '\n')
				++i;
			theResult += inEnding;
		}
		else if (theChar == '\n')
			theResult += inEnding;
		else
			theResult += theChar;
	}
	return theResult;
}
}

std::string& qvStringUtils::convertLineEndings(std::string& ioText, un8 inFormat, bool inEnsureFinalBreak)
{
	qvAssert(inFormat > 0 && inFormat < 5);
	// Any break character will do here, because the conversion below turns it into the requested
	// ending: a with format 2 becomes a CR and then a CR LF.
	if (inEnsureFinalBreak && (ioText.empty() || (ioText.back() != '\r' && ioText.back() != '\n')))
		ioText += '\r';
	const un8 theFormat = inFormat == 0 ? 1 : inFormat;
	if (theFormat > 4)
		return ioText;
	static const char* const kEndings[] = {"", "\n", "\r\n", "\r", " "};
	const char* const theEnding = kEndings[theFormat];
	std::string theResult = withLineEnding(ioText, theEnding);
	ioText.swap(theResult);
	return ioText;
}

std::string qvStringUtils::convertLineEndingsConst(const std::string& inText, un8 inFormat,
                                                   bool inEnsureFinalBreak)
{
	qvAssert(inFormat > 0 && inFormat < 5);
	std::string theEnding;
	switch (inFormat)
	{
		case 0:
		case 1:
			theEnding = "\n";
			break;
		case 2:
			theEnding = "\r\n";
			break;
		case 3:
			theEnding = "\r";
			break;
		default:
			qvAssert(inFormat == 4);
			theEnding = " ";
			break;
	}
	std::string theResult = withLineEnding(inText, theEnding);
	// The converted text is tested, not the input. With format 4 a text ending in a space thus
	// gets no second one, whereas convertLineEndings would add it.
	if (inEnsureFinalBreak && !endsWith(theResult, theEnding, true))
		theResult += theEnding;
	return theResult;
}

// ---- DNS name forms ----

std::string qvStringUtils::qualifyName(const std::string& inName, const std::string& inOrigin)
{
	if (inName.empty() || inName == "@")
		return inOrigin;
	if (inName.back() == '.')
		return inName;
	return inName + '.' + inOrigin;
}

std::string qvStringUtils::unQualifyName(const std::string& inName)
{
	// Removes one dot only; the root name "." becomes empty.
	if (!inName.empty() && inName.back() == '.')
		return inName.substr(0, inName.size() - 1);
	return inName;
}

std::string qvStringUtils::getParentDomainName(const std::string& inName)
{
	const size_t theDot = inName.find('.');
	if (theDot == std::string::npos)
		return std::string();
	return inName.substr(theDot + 1);
}

// Comparison, searching, matching, case, character classes and trimming.
#include "util/qvStringUtils.h"

#include <cctype>
#include <cstring>

namespace
{
// A character as the comparisons see it: a signed byte, folded to upper case unless case counts.
inline int compareValue(char inChar, bool inCaseSensitive)
{
	// The cast to signed char gives the same order on every platform, whether plain char is signed
	// there or not. Bytes from 0x80 up become negative, so they order before ASCII, and toUpper
	// passes them through unchanged.
	const int theValue = static_cast<signed char>(inChar);
	return inCaseSensitive ? theValue : qvStringUtils::toUpper(theValue);
}

// True when the pattern stands at this position; the caller guarantees the length.
inline bool matchesAt(const char* inText, const char* inPattern, int32 inPatternLength, bool inCaseSensitive)
{
	// There is no stop at NUL here, so a NUL inside a std::string compares like any other byte.
	for (int32 i = 0; i < inPatternLength; ++i)
		if (compareValue(inText[i], inCaseSensitive) != compareValue(inPattern[i], inCaseSensitive))
			return false;
	return true;
}

// Returns the first match at or after inStart. The start is an absolute offset into the text, and
// so is the result.
un32 findIn(const char* inText, int32 inTextLength, const char* inPattern, int32 inPatternLength, un32 inStart,
            bool inCaseSensitive)
{
	// An empty pattern is never found, not even in an empty text. The callers that build on this
	// search inherit that rule.
	if (inPatternLength <= 0 || inTextLength < inPatternLength)
		return qvStringUtils::kNotFound;
	// The last offset at which the pattern still fits: 11 characters and a pattern of 3 give 8.
	// With 64-bit positions any un32 start can be compared with it, and a start beyond it simply
	// skips the loop.
	const int64 theLast = static_cast<int64>(inTextLength) - inPatternLength;
	for (int64 thePos = inStart; thePos <= theLast; ++thePos)
		if (matchesAt(inText + thePos, inPattern, inPatternLength, inCaseSensitive))
			return static_cast<un32>(thePos);
	return qvStringUtils::kNotFound;
}

// The end of the integer part of a number text: the terminating NUL or a decimal point.
inline bool endOfIntegerPart(char inChar)
{
	return inChar == '\0' || inChar == '.';
}

// Compares two unsigned integer parts by the digit rules: common characters skipped, then the longer
// part is the larger one, and parts of the same length are decided by the first difference.
int compareIntegerParts(const char*& ioA, const char*& ioB)
{
	// The callers' pointers move along. On a result of 0 both stand at the end of their integer
	// part, which is where the fraction comparison picks up.
	while (!endOfIntegerPart(*ioA) && *ioA == *ioB)
	{
		++ioA;
		++ioB;
	}
	const bool theAEnds = endOfIntegerPart(*ioA);
	const bool theBEnds = endOfIntegerPart(*ioB);
	if (theAEnds && theBEnds)
		return 0;
	// One part is a prefix of the other, so the longer one is larger: 12 against 123 returns minus
	// the code of '3', that is -51. Just the sign of the result carries meaning.
	if (theAEnds)
		return -static_cast<signed char>(*ioB);
	if (theBEnds)
		return static_cast<signed char>(*ioA);
	// Copies walk on to find out which part is longer, while ioA and ioB keep marking the first
	// difference for the last step. For 129 against 13 the difference is '2' and '3', but the
	// second part runs out first, so the result is 1.
	const char* theA = ioA;
	const char* theB = ioB;
	while (!endOfIntegerPart(*theA) && !endOfIntegerPart(*theB))
	{
		++theA;
		++theB;
	}
	const bool theARunsOut = endOfIntegerPart(*theA);
	const bool theBRunsOut = endOfIntegerPart(*theB);
	if (theARunsOut && !theBRunsOut)
		return -1;
	if (theBRunsOut && !theARunsOut)
		return 1;
	return static_cast<signed char>(*ioA) - static_cast<signed char>(*ioB);
}

// Compares the fractions after the decimal points digit by digit; a missing digit counts as 0.
int compareFractions(const char* inA, const char* inB)
{
	if (*inA == '.')
		++inA;
	if (*inB == '.')
		++inB;
	// Runs until both texts have ended. The shorter one is padded with '0' and its pointer stays
	// on the NUL, so 1.5 equals 1.50, and 1.5 is above 1.25 because '5' is compared with '2'.
	while (*inA != '\0' || *inB != '\0')
	{
		const char theA = *inA != '\0' ? *inA : '0';
		const char theB = *inB != '\0' ? *inB : '0';
		if (theA != theB)
			return static_cast<signed char>(theA) - static_cast<signed char>(theB);
		if (*inA != '\0')
			++inA;
		if (*inB != '\0')
			++inB;
	}
	return 0;
}
}

// ---- Comparison ----

int qvStringUtils::stringCompare(const char* inA, const char* inB, bool inCaseSensitive)
{
	for (;; ++inA, ++inB)
	{
		// The difference is tested before the NUL, so a text that ends first is caught as a
		// difference and neither pointer runs past its end. Ignoring case, "ab" against "abc"
		// gives 0 - 'C' = -67.
		const int theA = compareValue(*inA, inCaseSensitive);
		const int theB = compareValue(*inB, inCaseSensitive);
		if (theA != theB)
			return theA - theB;
		if (theA == 0)
			return 0;
	}
}

// Works on the characters without converting them, so the length of the numbers is not bounded by
// an integer type. A leading '+' is dropped, differing signs decide at once, then the integer
// parts and last the fractions are compared.
int qvStringUtils::stringCompareAsNumbers(const char* inA, const char* inB)
{
	if (*inA == '+')
		++inA;
	if (*inB == '+')
		++inB;
	const bool theANegative = *inA == '-';
	const bool theBNegative = *inB == '-';
	if (theANegative && !theBNegative)
		return -1;
	if (theBNegative && !theANegative)
		return 1;
	// With two negative numbers the magnitudes are compared and the result is reversed: 1.5 is
	// above 1.25, so -1.5 comes out below -1.25.
	int theSign = 1;
	if (theANegative)
	{
		++inA;
		++inB;
		theSign = -1;
	}
	int theResult = compareIntegerParts(inA, inB);
	// One decimal point is enough to get here: 1 against 1.0 compares an empty fraction with "0"
	// and yields 0.
	if (theResult == 0 && (*inA == '.' || *inB == '.'))
	{
		// Both integer parts are equal: skip to the fractions.
		while (!endOfIntegerPart(*inA))
			++inA;
		while (!endOfIntegerPart(*inB))
			++inB;
		theResult = compareFractions(inA, inB);
	}
	return theSign * theResult;
}

// ---- Searching ----

un32 qvStringUtils::strpos(const char* inText, const char* inPattern, un32 inStart, bool inCaseSensitive)
{
	if (inText == nullptr || inPattern == nullptr)
		return kNotFound;
	return findIn(inText, static_cast<int32>(std::strlen(inText)), inPattern,
	              static_cast<int32>(std::strlen(inPattern)), inStart, inCaseSensitive);
}

// Passes the stored sizes on, so text behind an embedded NUL is searched too; the pointer form
// ends at the first NUL.
un32 qvStringUtils::strpos(const std::string& inText, const std::string& inPattern, un32 inStart,
                           bool inCaseSensitive)
{
	if (inText.empty())
		return kNotFound;
	return findIn(inText.data(), static_cast<int32>(inText.size()), inPattern.data(),
	              static_cast<int32>(inPattern.size()), inStart, inCaseSensitive);
}

bool qvStringUtils::startsWith(const char* inText, const char* inPrefix, bool inCaseSensitive)
{
	if (inText == nullptr || inPrefix == nullptr || *inPrefix == '\0')
		return false;
	// The text's length is not measured beforehand. The test for its NUL stops the loop when the
	// text is shorter than the prefix.
	for (; *inPrefix != '\0'; ++inText, ++inPrefix)
		if (*inText == '\0' || compareValue(*inText, inCaseSensitive) != compareValue(*inPrefix, inCaseSensitive))
			return false;
	return true;
}

bool qvStringUtils::startsWith(const std::string& inText, const std::string& inPrefix, bool inCaseSensitive)
{
	if (inPrefix.empty() || inText.size() < inPrefix.size())
		return false;
	return matchesAt(inText.data(), inPrefix.data(), static_cast<int32>(inPrefix.size()), inCaseSensitive);
}

bool qvStringUtils::endsWith(const char* inText, const char* inSuffix, bool inCaseSensitive)
{
	if (inText == nullptr || inSuffix == nullptr)
		return false;
	const size_t theTextLength = std::strlen(inText);
	const size_t theSuffixLength = std::strlen(inSuffix);
	if (theTextLength < theSuffixLength)
		return false;
	// Starting at the one offset where the suffix can end the text leaves a single position to
	// compare: 11 characters and a suffix of 3 start at 8. An empty suffix does not match, because
	// the search never finds an empty pattern.
	const un32 theAt = static_cast<un32>(theTextLength - theSuffixLength);
	return strpos(inText, inSuffix, theAt, inCaseSensitive) == theAt;
}

bool qvStringUtils::endsWith(const std::string& inText, const std::string& inSuffix, bool inCaseSensitive)
{
	if (inText.size() < inSuffix.size())
		return false;
	const un32 theAt = static_cast<un32>(inText.size() - inSuffix.size());
	return strpos(inText, inSuffix, theAt, inCaseSensitive) == theAt;
}

bool qvStringUtils::contains(const char* inText, const char* inPattern, bool inCaseSensitive)
{
	return strpos(inText, inPattern, 0, inCaseSensitive) != kNotFound;
}

bool qvStringUtils::contains(const std::string& inText, const std::string& inPattern, bool inCaseSensitive)
{
	return strpos(inText, inPattern, 0, inCaseSensitive) != kNotFound;
}

bool qvStringUtils::matchString(const std::string& inText, const std::string& inPattern, matchOperator inOperator)
{
	switch (inOperator)
	{
		case match_any:
			// The pattern is not looked at.
			return true;
		case match_startsWith:
			return startsWith(inText, inPattern, false);
		case match_endsWith:
			return endsWith(inText, inPattern, false);
		case match_contains:
			return strpos(inText, inPattern, 0, false) != kNotFound;
		case match_equals:
			// Compares up to the first NUL, unlike the other cases, which use the full sizes.
			return stringCompare(inText.c_str(), inPattern.c_str(), false) == 0;
	}
	// Reached just for a value outside the enumeration.
	return false;
}

std::string qvStringUtils::replaceMatchedString(const std::string& inText, const std::string& inPattern,
                                                const std::string& inReplacement, matchOperator inOperator,
                                                bool inAll)
{
	// Without a match the text comes back unchanged. After this test a prefix or suffix pattern is
	// known to be no longer than the text, which the size arithmetic below relies on.
	if (!matchString(inText, inPattern, inOperator))
		return inText;
	switch (inOperator)
	{
		case match_startsWith:
			return inReplacement + inText.substr(inPattern.size());
		case match_endsWith:
			return inText.substr(0, inText.size() - inPattern.size()) + inReplacement;
		case match_contains:
		{
			std::string theResult = inText;
			// The search ignores case, as matchString does, so the two agree on what counts as an
			// occurrence.
			un32 thePos = strpos(theResult, inPattern, 0, false);
			while (thePos != kNotFound)
			{
				theResult.replace(thePos, inPattern.size(), inReplacement);
				if (!inAll)
					break;
				// Continues behind the inserted text, so a replacement that contains the pattern
				// is not replaced again: "aa" with "a" to "ab" becomes "abab" and the loop ends.
				const size_t theNext = thePos + inReplacement.size();
				// Positions are passed as un32, and the highest value is reserved for kNotFound.
				if (theNext > 0xFFFFFFFEu)
					break;
				thePos = strpos(theResult, inPattern, static_cast<un32>(theNext), false);
			}
			return theResult;
		}
		default:
			// match_any and match_equals concern the text as a whole, so all of it is replaced.
			return inReplacement;
	}
}

std::vector<std::string>::const_iterator qvStringUtils::findInVector(const std::string& inText,
                                                                     const std::vector<std::string>& inVector,
                                                                     bool inCaseSensitive)
{
	// Without a match the result is the vector's end(), which the caller must test for before
	// dereferencing.
	return findInVector(inText, inVector.begin(), inVector.end(), inCaseSensitive);
}

std::vector<std::string>::iterator qvStringUtils::findInVector(const std::string& inText,
                                                               std::vector<std::string>& inVector,
                                                               bool inCaseSensitive)
{
	return findInVector(inText, inVector.begin(), inVector.end(), inCaseSensitive);
}

size_t qvStringUtils::findInBlock(const void* inBlock, size_t inBlockLength, const void* inPattern,
                                  size_t inPatternLength, size_t inStart, bool inCaseSensitive)
{
	// The order matters: inStart is checked first so that the unsigned subtraction cannot wrap
	// around.
	if (inPatternLength == 0 || inStart > inBlockLength || inBlockLength - inStart < inPatternLength)
		return kNotFound;
	const char* theBlock = static_cast<const char*>(inBlock);
	const char* thePattern = static_cast<const char*>(inPattern);
	for (size_t thePos = inStart; thePos + inPatternLength <= inBlockLength; ++thePos)
	{
		size_t i = 0;
		while (i < inPatternLength &&
		       compareValue(theBlock[thePos + i], inCaseSensitive) == compareValue(thePattern[i], inCaseSensitive))
			++i;
		if (i == inPatternLength)
			return thePos;
	}
	// This is the 32-bit kNotFound widened to size_t, so callers compare with kNotFound and not
	// with std::string::npos.
	return kNotFound;
}

// ---- Case ----

std::string qvStringUtils::uppercase(const std::string& inText)
{
	std::string theResult = inText;
	// Changes single ASCII letters in place; the bytes of multi-byte UTF-8 characters stay as they
	// are.
	for (char& theChar : theResult)
		theChar = static_cast<char>(toUpper(static_cast<unsigned char>(theChar)));
	return theResult;
}

std::string qvStringUtils::lowercase(const std::string& inText)
{
	std::string theResult = inText;
	for (char& theChar : theResult)
		theChar = static_cast<char>(toLower(static_cast<unsigned char>(theChar)));
	return theResult;
}

// ---- Character classes ----

bool qvStringUtils::isAlpha(const std::string& inText)
{
	// An empty text does not count as alphabetic. isAlphanumeric, isDigits and isHexDigits follow
	// the same rule.
	if (inText.empty())
		return false;
	for (const char theChar : inText)
		if (!isAlpha(static_cast<un8>(theChar)))
			return false;
	return true;
}

bool qvStringUtils::isAlphanumeric(const std::string& inText)
{
	if (inText.empty())
		return false;
	for (const char theChar : inText)
		if (!isAlphaNum(static_cast<un8>(theChar)))
			return false;
	return true;
}

bool qvStringUtils::isDigits(const char* inText)
{
	if (inText == nullptr || *inText == '\0')
		return false;
	for (; *inText != '\0'; ++inText)
		if (!isDigit(static_cast<un8>(*inText)))
			return false;
	return true;
}

bool qvStringUtils::isHexDigits(const char* inText)
{
	if (inText == nullptr || *inText == '\0')
		return false;
	for (; *inText != '\0'; ++inText)
		if (!isHexDigit(static_cast<un8>(*inText)))
			return false;
	return true;
}

bool qvStringUtils::isPrintable(const char* inText)
{
	// An empty text passes here, unlike in isDigits, and the pointer must not be null. The cast to
	// unsigned char is needed because the ctype functions are undefined for negative values other
	// than EOF.
	for (; *inText != '\0'; ++inText)
		if (!std::isprint(static_cast<unsigned char>(*inText)))
			return false;
	return true;
}

namespace
{
bool continuesCharacter(char inByte)
{
	// UTF-8 continuation bytes have the top bits 10: 0xA9 gives 0x80, while the lead byte 0xC3
	// gives 0xC0.
	return (static_cast<un8>(inByte) & 0xC0) == 0x80;
}
}

size_t qvStringUtils::countCharacters(const std::string& inText)
{
	size_t theCount = 0;
	for (const char theByte : inText)
		theCount += continuesCharacter(theByte) ? 0 : 1;
	return theCount;
}

size_t qvStringUtils::bytesOfCharacters(const std::string& inText, size_t inCount)
{
	size_t theSeen = 0;
	// theSeen goes up at each byte that begins a character, and the test uses its value before the
	// increment, so the loop stops at the start of character number inCount, counted from 0. For
	// the bytes 61 C3 A9 62 and a count of 2 it returns 3, so a cut there does not split the
	// two-byte character.
	for (size_t i = 0; i < inText.size(); ++i)
		if (!continuesCharacter(inText[i]) && theSeen++ == inCount)
			return i;
	return inText.size();
}

bool qvStringUtils::isNonWhiteSpace(const char* inText)
{
	for (; *inText != '\0'; ++inText)
		if (std::isspace(static_cast<unsigned char>(*inText)))
			return false;
	return true;
}

bool qvStringUtils::isNonCntrl(const char* inText)
{
	for (; *inText != '\0'; ++inText)
		if (std::iscntrl(static_cast<unsigned char>(*inText)))
			return false;
	return true;
}

// Accepts the characters that a URL may carry without percent-encoding; '/', '%' and blanks are
// refused, as is an empty text.
bool qvStringUtils::isLegalURLPartString(const std::string& inText)
{
	if (inText.empty())
		return false;
	for (const char theChar : inText)
		if (!isAlphaNum(static_cast<un8>(theChar)) && theChar != '-' && theChar != '.' && theChar != '_' &&
		    theChar != '~')
			return false;
	return true;
}

// ---- Trimming and shaping ----

std::string& qvStringUtils::trimLeft(std::string& ioText, char inChar)
{
	const size_t theFirst = ioText.find_first_not_of(inChar);
	// When the text consists of inChar alone, nothing else is found and the whole text is erased.
	ioText.erase(0, theFirst == std::string::npos ? ioText.size() : theFirst);
	return ioText;
}

std::string& qvStringUtils::trimRight(std::string& ioText, char inChar)
{
	const size_t theLast = ioText.find_last_not_of(inChar);
	// npos here means that no other character exists, and erasing from 0 empties the text.
	ioText.erase(theLast == std::string::npos ? 0 : theLast + 1);
	return ioText;
}

std::string& qvStringUtils::trim(std::string& ioText, char inChar)
{
	// Cutting the end first leaves fewer characters to move when the front is erased.
	trimRight(ioText, inChar);
	return trimLeft(ioText, inChar);
}

namespace
{
inline bool isSpace(char inChar)
{
	return std::isspace(static_cast<unsigned char>(inChar)) != 0;
}
}

std::string qvStringUtils::stripLeft(const std::string& inText)
{
	size_t theFirst = 0;
	while (theFirst < inText.size() && isSpace(inText[theFirst]))
		++theFirst;
	return inText.substr(theFirst);
}

std::string qvStringUtils::stripRight(const std::string& inText)
{
	size_t theEnd = inText.size();
	while (theEnd > 0 && isSpace(inText[theEnd - 1]))
		--theEnd;
	return inText.substr(0, theEnd);
}

std::string qvStringUtils::strip(const std::string& inText)
{
	size_t theFirst = 0;
	size_t theEnd = inText.size();
	while (theFirst < theEnd && isSpace(inText[theFirst]))
		++theFirst;
	// The bound theFirst keeps a text of nothing but white space from being scanned past its
	// start; both indexes then meet and the result is empty.
	while (theEnd > theFirst && isSpace(inText[theEnd - 1]))
		--theEnd;
	return inText.substr(theFirst, theEnd - theFirst);
}

// Lengths are bytes, not characters, and the ellipsis counts towards the maximum.
std::string qvStringUtils::truncate(const std::string& inText, un32 inMaxLength, const std::string& inEllipsis)
{
	if (inText.size() <= inMaxLength)
		return inText;
	// At least one byte of the text must fit beside the ellipsis, otherwise the result is empty.
	// This also keeps the subtraction below from wrapping around.
	if (inMaxLength < inEllipsis.size() + 1)
		return std::string();
	// With a maximum of 8 and "..." as the ellipsis, "example.com" becomes "examp...".
	return inText.substr(0, inMaxLength - inEllipsis.size()) + inEllipsis;
}

std::string qvStringUtils::makePrintable(const char* inText)
{
	std::string theResult = inText;
	// Each refused byte becomes one dot, so the length stays the same.
	for (char& theChar : theResult)
		if (!std::isprint(static_cast<unsigned char>(theChar)))
			theChar = '.';
	return theResult;
}

// inCount limits the number of replacements, taken from the left, and not the number of characters
// examined; 0 leaves the text unchanged.
std::string& qvStringUtils::replaceChar(std::string& ioText, char inFrom, char inTo, un32 inCount)
{
	for (size_t i = 0; i < ioText.size() && inCount > 0; ++i)
		if (ioText[i] == inFrom)
		{
			ioText[i] = inTo;
			--inCount;
		}
	return ioText;
}

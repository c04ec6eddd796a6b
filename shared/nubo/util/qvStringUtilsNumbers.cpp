// Strict number and boolean parsing, number formatting and enumeration tables.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "util/qvStringUtils.h"

namespace
{
// The throwing parsers put one of these prefixes in front of the refused text, so "12x" gives
// "Trying to convert string to integer: 12x".
const char kIntegerError[] = "Trying to convert string to integer: ";
const char kDoubleError[] = "Trying to convert string to double: ";
const char kBooleanError[] = "Trying to convert string to boolean: ";
const char kByteError[] = "Trying to convert string to byte: ";

inline bool isDecimalDigit(char inChar)
{
	return inChar >= '0' && inChar <= '9';
}

// The first character a signed number may start with.
inline bool signedStart(const char* inText)
{
	// strtoll and strtod skip leading white space on their own, so " 5" has to be turned away
	// here. An empty text fails too, because its NUL is neither a sign nor a digit.
	return inText != nullptr && (*inText == '+' || *inText == '-' || isDecimalDigit(*inText));
}

// The first character an unsigned base-10 number may start with.
inline bool unsignedStart(const char* inText)
{
	// A minus is left out on purpose of range: strtoull takes "-1" without an error and returns
	// the wrapped value 18446744073709551615.
	return inText != nullptr && (*inText == '+' || isDecimalDigit(*inText));
}

// Converts with the C library; true when the whole text was consumed without a range error.
bool convertSigned(const char* inText, int64& outValue)
{
	char* theEnd = nullptr;
	// The C library sets errno on a range error but does not reset it on success, so a value left
	// by an earlier call would make a good number look bad.
	errno = 0;
	const long long theValue = std::strtoll(inText, &theEnd, 10);
	// theEnd equals inText when no digits were found, as for a lone "-"; a character other than
	// NUL at theEnd is trailing text, as in "12x". outValue keeps its old content in these cases.
	if (errno != 0 || theEnd == inText || *theEnd != '\0')
		return false;
	outValue = theValue;
	return true;
}

bool convertUnsigned(const char* inText, un64& outValue, int inBase)
{
	char* theEnd = nullptr;
	errno = 0;
	const unsigned long long theValue = std::strtoull(inText, &theEnd, inBase);
	if (errno != 0 || theEnd == inText || *theEnd != '\0')
		return false;
	outValue = theValue;
	return true;
}

// A null text adds nothing to the message, since a std::string must not be built from a null
// pointer.
[[noreturn]] void refuse(const char* inPrefix, const char* inText)
{
	throw std::invalid_argument(std::string(inPrefix) + (inText != nullptr ? inText : ""));
}

// Folds an ASCII text to lower case into a small buffer; false when it does not fit.
bool lowerWord(const char* inText, char* outBuffer, size_t inSize)
{
	size_t i = 0;
	for (; inText[i] != '\0'; ++i)
	{
		// One place stays reserved for the closing NUL, so a buffer of 8 takes at most 7 letters.
		if (i + 1 >= inSize)
			return false;
		outBuffer[i] = static_cast<char>(qvStringUtils::toLower(static_cast<unsigned char>(inText[i])));
	}
	outBuffer[i] = '\0';
	return true;
}

// Whether two texts ending in NUL are the same.
bool sameWord(const char* inLeft, const char* inRight)
{
	while (*inLeft != '\0' && *inLeft == *inRight)
	{
		++inLeft;
		++inRight;
	}
	// The loop stops at the first difference or at the end of the left text, so the characters are
	// equal here only when both texts have ended. For "y" and "yes" it compares NUL with 'e' and
	// gives false.
	return *inLeft == *inRight;
}

// Writes the decimal digits of the value backwards ending at outEnd; returns the first digit.
char* writeDecimal(un64 inValue, char* outEnd)
{
	// The body runs once before the test so that 0 still yields the digit "0". No NUL is written;
	// callers build their string from the two pointers.
	do
	{
		*--outEnd = static_cast<char>('0' + inValue % 10);
		inValue /= 10;
	} while (inValue != 0);
	return outEnd;
}

std::string signedToStr(int64 inValue)
{
	// The longest result is "-9223372036854775808" with 20 characters, so the sign always has room
	// in front of the digits.
	char theBuffer[24];
	char* const theEnd = theBuffer + sizeof(theBuffer);
	// The magnitude of the smallest value does not fit int64; work on the unsigned value.
	const un64 theMagnitude = inValue < 0 ? 0 - static_cast<un64>(inValue) : static_cast<un64>(inValue);
	// For -5 the unsigned subtraction gives 5; for the smallest int64 it gives 2^63, which un64
	// can hold.
	char* theStart = writeDecimal(theMagnitude, theEnd);
	if (inValue < 0)
		*--theStart = '-';
	return std::string(theStart, theEnd);
}
}

// ---- Parsers with a success flag ----

bool qvStringUtils::strToInt64(const char* inText, int64& outValue)
{
	// The start check must come first: it stops a null pointer before it can reach strtoll.
	return signedStart(inText) && convertSigned(inText, outValue);
}

// Parses in 64 bits and checks the range afterwards. outValue is written before that check, so
// "4294967297" returns false but leaves 1 behind; use outValue only after true.
bool qvStringUtils::strToInt32(const char* inText, int32& outValue)
{
	int64 theValue = 0;
	if (!strToInt64(inText, theValue))
		return false;
	outValue = static_cast<int32>(theValue);
	return theValue >= std::numeric_limits<int32>::min() && theValue <= std::numeric_limits<int32>::max();
}

bool qvStringUtils::strToUn64(const char* inText, un64& outValue, int inBase)
{
	// Null and empty texts fail for every base. The check of the first character is for base 10
	// only, since a number in base 16 may start with a letter, as "ff" does.
	if (inText == nullptr || *inText == '\0')
		return false;
	if (inBase == 10 && !unsignedStart(inText))
		return false;
	return convertUnsigned(inText, outValue, inBase);
}

// As in strToInt32, the narrowed value is stored before the range is judged: "4294967296" leaves 0
// in outValue and returns false.
bool qvStringUtils::strToUn32(const char* inText, un32& outValue)
{
	un64 theValue = 0;
	if (!strToUn64(inText, theValue, 10))
		return false;
	outValue = static_cast<un32>(theValue);
	return theValue <= 0xFFFFFFFFu;
}

bool qvStringUtils::strToUn16(const char* inText, un16& outValue)
{
	un64 theValue = 0;
	if (!strToUn64(inText, theValue, 10))
		return false;
	outValue = static_cast<un16>(theValue);
	return theValue <= 0xFFFFu;
}

// "255" is the largest text accepted; "256" returns false with 0 in outValue.
bool qvStringUtils::strToUn8(const char* inText, un8& outValue)
{
	un64 theValue = 0;
	if (!strToUn64(inText, theValue, 10))
		return false;
	outValue = static_cast<un8>(theValue);
	return theValue <= 0xFFu;
}

// The start check makes this stricter than strtod: ".5", "nan" and texts with leading blanks are
// refused.
bool qvStringUtils::strToDouble(const char* inText, double& outValue)
{
	if (!signedStart(inText))
		return false;
	char* theEnd = nullptr;
	errno = 0;
	const double theValue = std::strtod(inText, &theEnd);
	// An overflow such as "1e999" sets errno and fails here, so infinity is not handed out for a
	// number that is too large.
	if (errno != 0 || theEnd == inText || *theEnd != '\0')
		return false;
	outValue = theValue;
	return true;
}

// A leading digit selects the number rule and anything else the word rule. So "2" is true, "0" is
// false, "1x" is refused, and "+1" is refused because it matches no word.
bool qvStringUtils::strToBool(const char* inText, bool& outValue)
{
	if (inText == nullptr)
		return false;
	if (isDecimalDigit(*inText))
	{
		int64 theValue = 0;
		// Numbers are held to the int32 range although they are parsed in 64 bits: "4294967296" is
		// refused instead of counting as true.
		if (!strToInt64(inText, theValue) || theValue < std::numeric_limits<int32>::min() ||
		    theValue > std::numeric_limits<int32>::max())
			return false;
		outValue = theValue != 0;
		return true;
	}
	// The longest word known below has five letters, so a text that does not fit here cannot match
	// and is refused by lowerWord.
	char theWord[8];
	if (!lowerWord(inText, theWord, sizeof(theWord)))
		return false;
	// The words are compared in place: the flag columns of an imported file read one word per line,
	// and a library call per word costs more than its few letters.
	static const char* const kTrueWords[] = {"y", "yes", "t", "true"};
	static const char* const kFalseWords[] = {"n", "no", "f", "false"};
	for (const char* theTrue : kTrueWords)
		if (sameWord(theWord, theTrue))
		{
			outValue = true;
			return true;
		}
	for (const char* theFalse : kFalseWords)
		if (sameWord(theWord, theFalse))
		{
			outValue = false;
			return true;
		}
	// An unknown word or an empty text ends here with outValue untouched.
	return false;
}

// ---- Parsers with a default ----

un64 qvStringUtils::strToUn64Def(const char* inText, un64 inDefault)
{
	un64 theValue = 0;
	return strToUn64(inText, theValue, 10) ? theValue : inDefault;
}

// Parsing goes into a local, so the truncated number strToInt32 can leave after an overflow is
// dropped in favour of inDefault. The other parsers with a default work the same way.
int32 qvStringUtils::strToInt32Def(const char* inText, int32 inDefault)
{
	int32 theValue = 0;
	return strToInt32(inText, theValue) ? theValue : inDefault;
}

un32 qvStringUtils::strToUn32Def(const char* inText, un32 inDefault)
{
	un32 theValue = 0;
	return strToUn32(inText, theValue) ? theValue : inDefault;
}

un16 qvStringUtils::strToUn16Def(const char* inText, un16 inDefault)
{
	un16 theValue = 0;
	return strToUn16(inText, theValue) ? theValue : inDefault;
}

double qvStringUtils::strToDoubleDef(const char* inText, double inDefault)
{
	double theValue = 0;
	return strToDouble(inText, theValue) ? theValue : inDefault;
}

bool qvStringUtils::strToBoolDef(const char* inText, bool inDefault)
{
	bool theValue = false;
	return strToBool(inText, theValue) ? theValue : inDefault;
}

// ---- Throwing parsers ----

int32 qvStringUtils::strToInt32(const char* inText)
{
	int32 theValue = 0;
	// The overload with the flag does the parsing. Malformed and out-of-range texts both end in
	// std::invalid_argument, so a caller cannot tell them apart by type.
	if (!strToInt32(inText, theValue))
		refuse(kIntegerError, inText);
	return theValue;
}

int64 qvStringUtils::strToInt64(const char* inText)
{
	int64 theValue = 0;
	if (!strToInt64(inText, theValue))
		refuse(kIntegerError, inText);
	return theValue;
}

un32 qvStringUtils::strToUn32(const char* inText)
{
	un32 theValue = 0;
	if (!strToUn32(inText, theValue))
		refuse(kIntegerError, inText);
	return theValue;
}

un16 qvStringUtils::strToUn16(const char* inText)
{
	un16 theValue = 0;
	if (!strToUn16(inText, theValue))
		refuse(kIntegerError, inText);
	return theValue;
}

double qvStringUtils::strToDouble(const char* inText)
{
	double theValue = 0;
	if (!strToDouble(inText, theValue))
		refuse(kDoubleError, inText);
	return theValue;
}

bool qvStringUtils::strToBool(const char* inText)
{
	bool theValue = false;
	if (!strToBool(inText, theValue))
		refuse(kBooleanError, inText);
	return theValue;
}

// The text is passed on as a C string, so parsing and the error message both stop at the first NUL
// inside it.
un8 qvStringUtils::strToUn8(const std::string& inText)
{
	un8 theValue = 0;
	if (!strToUn8(inText.c_str(), theValue))
		refuse(kByteError, inText.c_str());
	return theValue;
}

// ---- Formatters ----

std::string qvStringUtils::int32ToStr(int32 inValue)
{
	return signedToStr(inValue);
}

std::string qvStringUtils::un32ToStr(un32 inValue)
{
	return un64ToStr(inValue);
}

std::string qvStringUtils::int64ToStr(int64 inValue)
{
	return signedToStr(inValue);
}

std::string qvStringUtils::un64ToStr(un64 inValue)
{
	// The largest un64 has 20 digits, and no NUL is stored.
	char theBuffer[24];
	char* const theEnd = theBuffer + sizeof(theBuffer);
	return std::string(writeDecimal(inValue, theEnd), theEnd);
}

std::string qvStringUtils::un32ToHexStr(un32 inValue)
{
	char theBuffer[9];
	const int theLength = un32ToHexBuf(inValue, theBuffer);
	return std::string(theBuffer, static_cast<size_t>(theLength));
}

// outBuffer must have room for 9 bytes: 8 digits and the NUL. Digits are upper case without prefix
// or padding, so 255 gives "FF" and returns 2.
int qvStringUtils::un32ToHexBuf(un32 inValue, char* outBuffer)
{
	return std::snprintf(outBuffer, 9, "%X", static_cast<unsigned>(inValue));
}

// outBuffer must have room for 12 bytes, as "-2147483648" takes 11 and the NUL one more.
int qvStringUtils::int32ToBuf(int32 inValue, char* outBuffer)
{
	return std::snprintf(outBuffer, 12, "%d", static_cast<int>(inValue));
}

// outBuffer must have room for 11 bytes: the 10 digits of "4294967295" and the NUL.
int qvStringUtils::un32ToBuf(un32 inValue, char* outBuffer)
{
	return std::snprintf(outBuffer, 11, "%u", static_cast<unsigned>(inValue));
}

// ---- Enumeration tables ----

namespace
{
// A table must end with a row whose itsName is null, since nothing else stops the scan. When names
// repeat, the first row wins.
const qvStringUtils::enumStrMapEntry* findName(const char* inName, const qvStringUtils::enumStrMapEntry* inTable,
                                               bool inCaseSensitive)
{
	for (const qvStringUtils::enumStrMapEntry* theRow = inTable; theRow->itsName != nullptr; ++theRow)
		if (qvStringUtils::stringCompare(theRow->itsName, inName, inCaseSensitive) == 0)
			return theRow;
	return nullptr;
}
}

// Returns the table's own pointer, not a copy, so it is valid only as long as the table's names
// are. The first row with the value decides.
const char* qvStringUtils::mapEnumToStr(un32 inValue, const enumStrMapEntry* inTable, const char* inDefault)
{
	for (const enumStrMapEntry* theRow = inTable; theRow->itsName != nullptr; ++theRow)
		if (theRow->itsValue == inValue)
			return theRow->itsName;
	return inDefault;
}

const char* qvStringUtils::mapEnumToStr(un32 inValue, const enumStrMapEntry* inTable)
{
	// Null can stand for "not found" because a row with a null name ends the table and is never
	// returned as a match.
	const char* theName = mapEnumToStr(inValue, inTable, nullptr);
	if (theName == nullptr)
		throw std::out_of_range("Value (" + un32ToStr(inValue) + ") not found in map");
	return theName;
}

un32 qvStringUtils::mapStrToEnum(const char* inName, const enumStrMapEntry* inTable, bool inCaseSensitive)
{
	// A null name is looked up as an empty one, which keeps null away from both the comparison and
	// the message.
	const char* theName = inName != nullptr ? inName : "";
	const enumStrMapEntry* theRow = findName(theName, inTable, inCaseSensitive);
	if (theRow == nullptr)
		throw std::out_of_range("Value for " + quoteString(theName) + " not found in map");
	return theRow->itsValue;
}

un32 qvStringUtils::mapStrToEnum(const std::string& inName, const enumStrMapEntry* inTable, bool inCaseSensitive)
{
	return mapStrToEnum(inName.c_str(), inTable, inCaseSensitive);
}

// Differs from the overload without a default only in the miss: an unknown name gives inDefault
// instead of an exception.
un32 qvStringUtils::mapStrToEnum(const char* inName, const enumStrMapEntry* inTable, bool inCaseSensitive,
                                 un32 inDefault)
{
	const enumStrMapEntry* theRow = findName(inName != nullptr ? inName : "", inTable, inCaseSensitive);
	return theRow != nullptr ? theRow->itsValue : inDefault;
}

std::vector<std::string> qvStringUtils::getEnumTypeNames(const enumStrMapEntry* inTable)
{
	std::vector<std::string> theNames;
	for (const enumStrMapEntry* theRow = inTable; theRow->itsName != nullptr; ++theRow)
		theNames.emplace_back(theRow->itsName);
	return theNames;
}

// Text operations shared by every part of both programs: comparison, matching, trimming, number and
// enumeration conversions, splitting and joining, quoting, escaping, encodings and DNS name forms.
// Texts are byte strings; case folding is ASCII only and no locale is involved.
#pragma once

#include <cstddef>
#include <iterator>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "qvTypes.h"

class qvStringUtils
{
public:
	qvStringUtils() = delete;

	// Not found, for the searches.
	static constexpr un32 kNotFound = 0xFFFFFFFF;

	// Orders keys without regard to ASCII letter case (up to their first NUL byte).
	struct lowercase_compare
	{
		bool operator()(const std::string& inA, const std::string& inB) const
		{
			return stringCompare(inA.c_str(), inB.c_str(), false) < 0;
		}
	};

	// The kind of a match; all of them ignore case.
	enum matchOperator
	{
		match_any = 0,
		match_startsWith = 1,
		match_endsWith = 2,
		match_contains = 3,
		match_equals = 4
	};

	// One row of an enumeration table; a table ends with a row whose name is null.
	struct enumStrMapEntry
	{
		un32 itsValue;
		const char* itsName;
	};

	// ---- Comparison (the case flag: true = case-sensitive) ----
	static int stringCompare(const char* inA, const char* inB, bool inCaseSensitive);
	static int stringCompareAsNumbers(const char* inA, const char* inB);

	// ---- Searching ----
	static un32 strpos(const char* inText, const char* inPattern, un32 inStart, bool inCaseSensitive);
	static un32 strpos(const std::string& inText, const std::string& inPattern, un32 inStart,
	                   bool inCaseSensitive);
	static bool startsWith(const char* inText, const char* inPrefix, bool inCaseSensitive);
	static bool startsWith(const std::string& inText, const std::string& inPrefix, bool inCaseSensitive);
	static bool endsWith(const char* inText, const char* inSuffix, bool inCaseSensitive);
	static bool endsWith(const std::string& inText, const std::string& inSuffix, bool inCaseSensitive);
	static bool contains(const char* inText, const char* inPattern, bool inCaseSensitive);
	static bool contains(const std::string& inText, const std::string& inPattern, bool inCaseSensitive);
	static bool matchString(const std::string& inText, const std::string& inPattern, matchOperator inOperator);
	static std::string replaceMatchedString(const std::string& inText, const std::string& inPattern,
	                                        const std::string& inReplacement, matchOperator inOperator,
	                                        bool inAll);
	static std::vector<std::string>::const_iterator findInVector(const std::string& inText,
	                                                             const std::vector<std::string>& inVector,
	                                                             bool inCaseSensitive);
	static std::vector<std::string>::iterator findInVector(const std::string& inText,
	                                                       std::vector<std::string>& inVector,
	                                                       bool inCaseSensitive);
	template <typename Iterator>
	static Iterator findInVector(const std::string& inText, Iterator inFirst, Iterator inLast,
	                             bool inCaseSensitive)
	{
		for (; inFirst != inLast; ++inFirst)
			if (stringCompare(inText.c_str(), inFirst->c_str(), inCaseSensitive) == 0)
				return inFirst;
		return inLast;
	}
	static size_t findInBlock(const void* inBlock, size_t inBlockLength, const void* inPattern,
	                          size_t inPatternLength, size_t inStart, bool inCaseSensitive);

	// ---- Case ----
	static std::string uppercase(const std::string& inText);
	static std::string lowercase(const std::string& inText);
	static int toUpper(int inChar) { return (inChar >= 'a' && inChar <= 'z') ? inChar - 'a' + 'A' : inChar; }
	static int toLower(int inChar) { return (inChar >= 'A' && inChar <= 'Z') ? inChar - 'A' + 'a' : inChar; }

	// ---- Character classes ----
	static bool isAlpha(un8 inChar) { return (inChar >= 'A' && inChar <= 'Z') || (inChar >= 'a' && inChar <= 'z'); }
	static bool isAlpha(const std::string& inText);
	static bool isDigit(un8 inChar) { return inChar >= '0' && inChar <= '9'; }
	static bool isAlphaNum(un8 inChar) { return isAlpha(inChar) || isDigit(inChar); }
	static bool isAlphanumeric(const std::string& inText);
	static bool isDigits(const char* inText);
	static bool isHexDigit(un8 inChar)
	{
		return isDigit(inChar) || (inChar >= 'A' && inChar <= 'F') || (inChar >= 'a' && inChar <= 'f');
	}
	static bool isHexDigits(const char* inText);
	static bool isPrintable(const char* inText);
	static bool isNonWhiteSpace(const char* inText);
	static bool isNonCntrl(const char* inText);
	static bool isLegalURLPartString(const std::string& inText);

	// ---- Characters of UTF-8 text ----
	// The characters of the text: every byte that does not continue a UTF-8 sequence counts once.
	static size_t countCharacters(const std::string& inText);
	// The length in bytes of the text's first inCount characters (the whole text when it has fewer).
	static size_t bytesOfCharacters(const std::string& inText, size_t inCount);

	// ---- Trimming and shaping ----
	static std::string& trimLeft(std::string& ioText, char inChar);
	static std::string& trimRight(std::string& ioText, char inChar);
	static std::string& trim(std::string& ioText, char inChar);
	static std::string stripLeft(const std::string& inText);
	static std::string stripRight(const std::string& inText);
	static std::string strip(const std::string& inText);
	static std::string truncate(const std::string& inText, un32 inMaxLength, const std::string& inEllipsis);
	static std::string makePrintable(const char* inText);
	static std::string& replaceChar(std::string& ioText, char inFrom, char inTo, un32 inCount);

	// ---- Number parsers with a success flag (the output may be written even when false is returned) ----
	static bool strToInt64(const char* inText, int64& outValue);
	static bool strToInt32(const char* inText, int32& outValue);
	static bool strToUn64(const char* inText, un64& outValue, int inBase);
	static bool strToUn32(const char* inText, un32& outValue);
	static bool strToUn16(const char* inText, un16& outValue);
	static bool strToUn8(const char* inText, un8& outValue);
	static bool strToDouble(const char* inText, double& outValue);
	static bool strToBool(const char* inText, bool& outValue);

	// ---- Number parsers with a default ----
	static un64 strToUn64Def(const char* inText, un64 inDefault);
	static int32 strToInt32Def(const char* inText, int32 inDefault);
	static un32 strToUn32Def(const char* inText, un32 inDefault);
	static un16 strToUn16Def(const char* inText, un16 inDefault);
	static double strToDoubleDef(const char* inText, double inDefault);
	static bool strToBoolDef(const char* inText, bool inDefault);

	// ---- Throwing number parsers (std::invalid_argument) ----
	static int32 strToInt32(const char* inText);
	static int64 strToInt64(const char* inText);
	static un32 strToUn32(const char* inText);
	static un16 strToUn16(const char* inText);
	static double strToDouble(const char* inText);
	static bool strToBool(const char* inText);
	static un8 strToUn8(const std::string& inText);

	// ---- Number formatters ----
	static std::string int32ToStr(int32 inValue);
	static std::string un32ToStr(un32 inValue);
	static std::string int64ToStr(int64 inValue);
	static std::string un64ToStr(un64 inValue);
	static std::string un32ToHexStr(un32 inValue);
	// The buffer holds at least 9 bytes; returns the number of digits.
	static int un32ToHexBuf(un32 inValue, char* outBuffer);
	// The buffers hold at least 12 and 11 bytes; return the number of characters.
	static int int32ToBuf(int32 inValue, char* outBuffer);
	static int un32ToBuf(un32 inValue, char* outBuffer);

	// ---- Enumeration tables ----
	static const char* mapEnumToStr(un32 inValue, const enumStrMapEntry* inTable, const char* inDefault);
	static const char* mapEnumToStr(un32 inValue, const enumStrMapEntry* inTable);
	static un32 mapStrToEnum(const char* inName, const enumStrMapEntry* inTable, bool inCaseSensitive);
	static un32 mapStrToEnum(const std::string& inName, const enumStrMapEntry* inTable, bool inCaseSensitive);
	static un32 mapStrToEnum(const char* inName, const enumStrMapEntry* inTable, bool inCaseSensitive,
	                         un32 inDefault);
	static std::vector<std::string> getEnumTypeNames(const enumStrMapEntry* inTable);

	// ---- Splitting ----
	static size_t strToStrVector(const std::string& inText, std::vector<std::string>& outVector, char inSeparator,
	                             bool inEscaped, un32 inMaxSplits);
	static size_t strToStrVector(const std::string& inText, std::vector<std::string>& outVector,
	                             const std::string& inSeparator);
	static std::vector<std::string> split(const std::string& inText, char inSeparator);
	static std::vector<std::string> split(const std::string& inText);
	// Appends the words that the stream lexer reads (its quoting and escapes apply) up to the first
	// token that is not a word.
	static size_t strToStrVectorWhitespace(const std::string& inText, std::vector<std::string>& ioVector);
	static std::vector<std::string> splitStrToVector(const std::string& inText, size_t inPieceLength);
	static size_t strToStrList(const std::string& inText, std::list<std::string>& outList, char inSeparator);
	static size_t strToStrSet(const std::string& inText, std::set<std::string>& outSet, char inSeparator);
	static bool strToUn32Vector(const std::string& inText, std::vector<un32>& outVector, char inSeparator);
	static bool strToInt32Vector(const std::string& inText, std::vector<int32>& outVector, char inSeparator);
	static bool strToUn32Set(const std::string& inText, std::set<un32>& outSet, char inSeparator);
	static bool splitStr(const std::string& inText, std::string& outBefore, std::string& outAfter, char inSeparator,
	                     bool inBothRequired, un32 inIndex);
	static std::string column(const std::string& inText, un32 inIndex, char inSeparator);
	static std::string clipFromFront(const std::string& inText, char inChar);

	// ---- Joining ----
	static std::string strVectorToStr(const std::vector<std::string>& inVector, char inSeparator);
	static std::string strVectorToStr(const std::vector<std::string>& inVector, const std::string& inSeparator);
	static std::string strListToStr(const std::list<std::string>& inList, char inSeparator);
	static std::string strSetToStr(const std::set<std::string>& inSet, char inSeparator);
	static std::string strSetToStr(const std::set<std::string>& inSet, const std::string& inSeparator);
	static std::string int32VectorToStr(const std::vector<int32>& inVector, char inSeparator);
	static std::string un32VectorToStr(const std::vector<un32>& inVector, char inSeparator);
	static std::string un32SetToStr(const std::set<un32>& inSet, char inSeparator);
	static std::string idSetToString(const std::set<un32>& inIds, const std::map<un32, std::string>& inNames);

	// ---- Vector maintenance ----
	static bool removeDuplicates(std::vector<std::string>& ioVector, bool inCaseSensitive);
	static void clearStrings(std::vector<std::string>& ioVector, const std::string& inText, bool inErase);

	// ---- Quoting ----
	static bool isQuotedString(const std::string& inText);
	static std::string unQuoteString(const std::string& inText);
	static std::string quoteString(const std::string& inText);
	static bool isBracedString(const std::string& inText);
	static std::string unBraceString(const std::string& inText);

	// ---- Escaping ----
	static std::string escapeQuote(const std::string& inText);
	static std::string unescapeQuote(const std::string& inText);
	static std::string addSlashes(const std::string& inText, const std::string& inCharacters);
	static std::string unescapeOctals(const std::string& inText);

	// ---- Replacing ----
	static std::string replaceString(const std::string& inText, const std::string& inFrom, const std::string& inTo,
	                                 bool inAll);
	// On a NUL-terminated buffer of the given capacity (NUL included); the search ignores ASCII case.
	static char* replaceString(char* ioBuffer, const char* inFrom, const char* inTo, bool inAll, size_t inCapacity);
	// Replaces inside a block that holds inLength bytes and a NUL and has room for inMaxLength bytes and a NUL;
	// returns the new length.
	static size_t replaceInBlock(char* ioBlock, size_t inLength, size_t inMaxLength, const char* inPattern,
	                             size_t inPatternLength, const char* inReplacement, size_t inReplacementLength,
	                             bool inAll);
	static std::string& replaceParam(std::string& ioText, char inLetter, const std::string& inValue);
	static std::string replaceAndReturnParam(const std::string& inText, char inLetter, const std::string& inValue);

	// ---- Hexadecimal texts ----
	static void bufToHexStr(std::string& ioText, const un8* inBytes, un32 inLength, const std::string& inSeparator,
	                        bool inUpperCase);
	static bool hexStrToBuf(un8* outBuffer, un32& outCount, const std::string& inHex, bool inSkipWhiteSpace);
	static bool hexToNum(un8 inChar, un8& outValue);
	static std::string asciiStringToHex(const std::string& inText, bool inUpperCase);
	static bool hexStringToAscii(const std::string& inHex, std::string& outText);

	// ---- Narrow and wide texts (in the process's locale) ----
	// The array forms return the length with the NUL, or the largest size_t value (nothing allocated);
	// the caller frees the array with delete[].
	static size_t strToWstr(const std::string& inText, wchar_t*& outText);
	static size_t wstrToStr(const std::wstring& inText, char*& outText);
	static void strToWstr(const std::string& inText, std::wstring& outText);
	static void wstrToStr(const std::wstring& inText, std::string& outText);
	static std::wstring strToWstr(const std::string& inText);
	static std::string wstrToStr(const std::wstring& inText);
	static std::wstring strToWstr(const char* inText);
	static std::string wstrToStr(const wchar_t* inText);

	// ---- Line endings (1 LF, 2 CR LF, 3 CR, 4 one space) ----
	static std::string& convertLineEndings(std::string& ioText, un8 inFormat, bool inEnsureFinalBreak);
	static std::string convertLineEndingsConst(const std::string& inText, un8 inFormat, bool inEnsureFinalBreak);

	// ---- DNS name forms ----
	static std::string qualifyName(const std::string& inName, const std::string& inOrigin);
	static std::string unQualifyName(const std::string& inName);
	static std::string getParentDomainName(const std::string& inName);
	// Where the suffix begins when the range ends with it, else inLast. With inAtLabel the match must
	// start the range or follow a '.' (the result is that dot) or a TAB, unless the suffix starts with '.'.
	template <typename Iterator>
	static Iterator findIfSuffix(Iterator inFirst, Iterator inLast, const std::string& inSuffix, bool inAtLabel,
	                             bool inCaseSensitive)
	{
		const auto theLength = std::distance(inFirst, inLast);
		const auto theSuffixLength = static_cast<decltype(theLength)>(inSuffix.size());
		if (theLength < theSuffixLength)
			return inLast;
		Iterator theMatch = inFirst;
		std::advance(theMatch, theLength - theSuffixLength);
		Iterator theIt = theMatch;
		for (const char theSuffixChar : inSuffix)
		{
			if (!sameChar(static_cast<char>(*theIt), theSuffixChar, inCaseSensitive))
				return inLast;
			++theIt;
		}
		if (!inAtLabel || theMatch == inFirst || (!inSuffix.empty() && inSuffix[0] == '.'))
			return theMatch;
		Iterator theBefore = theMatch;
		--theBefore;
		if (*theBefore == '.')
			return theBefore;
		if (*theBefore == '\t')
			return theMatch;
		return inLast;
	}

private:
	static bool sameChar(char inA, char inB, bool inCaseSensitive)
	{
		return inCaseSensitive ? inA == inB : toUpper(static_cast<signed char>(inA)) == toUpper(static_cast<signed char>(inB));
	}
};

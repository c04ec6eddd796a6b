/*
 * Reads keywords, values, lines and items off a stream one character at a time; the stream's own
 * position carries over from call to call. Both getProperty overloads go through findValue, which
 * calls findKeyword, which tries streamMatch after each skip to a new line. The search moves
 * forward without rewinding, so properties must be asked for in the order in which the input holds
 * them.
 */
#include "parser/qvParserUtils.h"

#include <cctype>

namespace
{
constexpr std::streamsize kSkipLimit = 1024;

// Changes ASCII letters whatever the locale; end of file and bytes above 127 come back as they
// are.
inline int upperChar(int inChar)
{
	return (inChar >= 'a' && inChar <= 'z') ? inChar - 'a' + 'A' : inChar;
}

inline bool isLineEnd(int inChar)
{
	return inChar == '\r' || inChar == '\n';
}

// Consumes the second character of a CR LF or LF CR pair.
void consumePair(std::istream& ioStream, int inFirst)
{
	// Two equal characters are two line ends, so LF LF still yields an empty line.
	const int theOther = inFirst == '\r' ? '\n' : '\r';
	if (ioStream.peek() == theOther)
		ioStream.get();
}

// Finds the keyword and skips through the separator and the white space after it.
bool findValue(std::istream& ioStream, const std::string& inKeyword, char inSeparator)
{
	if (!qvParserUtils::findKeyword(ioStream, inKeyword))
		return false;
	// The separator may stand up to 1024 characters away, even past a line end. The cast keeps a
	// separator above 127 comparable with the stream's non-negative character values.
	ioStream.ignore(kSkipLimit, static_cast<unsigned char>(inSeparator));
	ioStream >> std::ws;
	return !ioStream.fail();
}
}

bool qvParserUtils::streamMatch(std::istream& ioStream, const std::string& inText, bool inCaseSensitive)
{
	for (const char theExpected : inText)
	{
		const int theChar = ioStream.peek();
		if (theChar == std::char_traits<char>::eof())
			return false;
		// peek gives 0 to 255, so a negative char would never match without this cast.
		const int theWanted = static_cast<unsigned char>(theExpected);
		if (inCaseSensitive ? theChar != theWanted : upperChar(theChar) != upperChar(theWanted))
			return false;
		ioStream.get();
	}
	// Taking the last character does not set the end-of-file state, so a text that ends the input
	// still matches.
	return ioStream.good();
}

bool qvParserUtils::findKeyword(std::istream& ioStream, const std::string& inKeyword)
{
	for (;;)
	{
		ioStream >> std::ws;
		if (ioStream.peek() == std::char_traits<char>::eof())
			return false;
		if (streamMatch(ioStream, inKeyword, false))
			return true;
		// A failed match may have eaten part of the line already, so the rest of it is dropped
		// rather than tried again.
		ioStream.ignore(kSkipLimit, '\n');
	}
}

bool qvParserUtils::getProperty(std::istream& ioStream, const std::string& inKeyword, char inSeparator,
                                un32& outValue, bool inHex)
{
	// Extraction into an unsigned number would accept "-1" and wrap it around to a huge value,
	// hence the look at the sign first.
	if (!findValue(ioStream, inKeyword, inSeparator) || ioStream.peek() == '-')
		return false;
	// std::hex would otherwise stay set on the caller's stream for later reads.
	const std::ios::fmtflags theFlags = ioStream.flags();
	ioStream >> (inHex ? std::hex : std::dec) >> outValue;
	ioStream.flags(theFlags);
	// A value that ends the input is read all the same.
	return !ioStream.fail();
}

bool qvParserUtils::getProperty(std::istream& ioStream, const std::string& inKeyword, char inSeparator,
                                std::string& outValue)
{
	if (!findValue(ioStream, inKeyword, inSeparator))
		return false;
	ioStream >> outValue;
	return !ioStream.fail();
}

bool qvParserUtils::getLine(std::istream& ioStream, std::string& outLine, size_t inMaxLength)
{
	outLine.clear();
	int theChar = ioStream.get();
	if (ioStream.fail())
		return false;
	for (;;)
	{
		if (isLineEnd(theChar))
		{
			consumePair(ioStream, theChar);
			return true;
		}
		outLine += static_cast<char>(theChar);
		// With a limit of 3, "abcdef" and a line end give "abc" and then "def". Taking the line
		// end along with "def" prevents an extra empty line on the next call.
		if (inMaxLength != 0 && outLine.size() >= inMaxLength)
		{
			// The rest stays for the next line, unless the line ends right here.
			const int theNext = ioStream.peek();
			if (isLineEnd(theNext))
				consumePair(ioStream, ioStream.get());
			return true;
		}
		theChar = ioStream.get();
		if (ioStream.fail())
			return true; // a last line without a line end is a line too
	}
}

// Quotes stay in the item: a "b c" gives a, then "b c" with its quotes. An empty item with a true
// result therefore means that the input had ended.
bool qvParserUtils::getNextItem(std::istream& ioStream, std::string& outItem)
{
	outItem.clear();
	ioStream >> std::ws;
	int theChar = ioStream.get();
	if (ioStream.fail())
		return true;
	bool theInQuotes = false;
	for (;;)
	{
		if ((theChar == ' ' || theChar == '\t') && !theInQuotes)
			return true;
		if (theChar == '"')
			theInQuotes = !theInQuotes;
		outItem += static_cast<char>(theChar);
		theChar = ioStream.get();
		if (ioStream.fail())
			return !theInQuotes;
	}
}

// Readers of simple line- and keyword-oriented text straight from an input stream. They report
// failure through their results and never throw.
#pragma once

#include <istream>
#include <string>

#include "qvTypes.h"

class qvParserUtils
{
public:
	qvParserUtils() = delete;

	// Compares the next characters with the text, consuming each one that matches.
	static bool streamMatch(std::istream& ioStream, const std::string& inText, bool inCaseSensitive);
	// Positions the stream just after the keyword at the start of a line (after white space).
	static bool findKeyword(std::istream& ioStream, const std::string& inKeyword);
	// The unsigned number after the keyword and the separator, hexadecimal with inHex.
	static bool getProperty(std::istream& ioStream, const std::string& inKeyword, char inSeparator, un32& outValue,
	                        bool inHex);
	// The blank-delimited word after the keyword and the separator.
	static bool getProperty(std::istream& ioStream, const std::string& inKeyword, char inSeparator,
	                        std::string& outValue);
	// One line without its terminator (LF, CR, CR LF or LF CR), at most inMaxLength characters
	// (0: no limit); false only when no line is left.
	static bool getLine(std::istream& ioStream, std::string& outLine, size_t inMaxLength);
	// The next item separated by blanks or TABs; blanks inside double quotes belong to the item.
	// False when the input ends inside quotes.
	static bool getNextItem(std::istream& ioStream, std::string& outItem);
};

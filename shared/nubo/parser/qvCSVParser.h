// Reads separated values (comma or another separator) from a stream, row by row and item by item,
// and joins items into one line in which every item is quoted.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "qvTypes.h"

class qvCSVParser
{
public:
	// The code of the error raised when the input ends inside a quoted item.
	static constexpr un16 kUnterminatedQuoteError = 1795;

	qvCSVParser(std::istream& inStream, int inSeparator);

	// The next character of the input: -1 at its end; CR, LF, CR LF and LF CR are given as one LF.
	// The stream buffer is read directly: a sentry per character would cost more than the rest.
	int nextChar()
	{
		std::streambuf* const theBuffer = itsStream->good() ? itsStream->rdbuf() : nullptr;
		const int theChar = theBuffer ? theBuffer->sbumpc() : std::char_traits<char>::eof();
		if (theChar == '\r' || theChar == '\n' || theChar == std::char_traits<char>::eof())
			return lineBreakOrEnd(theBuffer, theChar);
		++itsColumn;
		return static_cast<unsigned char>(theChar);
	}
	// Reads the next item into the current item; false when the input holds no further item.
	// Throws qvException 1795 when the input ends inside a quoted part.
	bool readNextItem();
	// readNextItem, then the item into outItem when one was read.
	bool getNextItem(std::string& outItem);
	// The items of the next row; false when no item is left. Errors of readNextItem pass.
	bool getNextRow(std::vector<std::string>& outRow);

	const std::string& currentItem() const { return itsItem; }
	// The line (from 1) and column (from 0) of the reading position.
	un32 lineNumber() const { return itsLineNumber; }
	un32 column() const { return itsColumn; }
	// The number of rows completed so far.
	un32 rowCount() const { return itsRowCount; }

	// The text in double quotes with every inner double quote doubled.
	static std::string escapeString(const std::string& inText);
	// The escaped items joined with the separator; an empty list gives an empty text.
	static void strVectorToStr(const std::vector<std::string>& inItems, std::string& outText, char inSeparator);
	// The items of one line; an empty line gives no items. False when the line cannot be read
	// (a quoted part that is not closed).
	static bool strToStrVector(const std::string& inLine, std::vector<std::string>& outItems, char inSeparator);

private:
	// nextChar's end of the input (inChar EOF) or line break (inChar CR or LF).
	int lineBreakOrEnd(std::streambuf* inBuffer, int inChar);
	// readNextItem into outItem.
	bool readItem(std::string& outItem);
	// Appends the characters that follow in the stream buffer up to a line break, a quote or (outside
	// quotes, inQuoted false) the separator, as nextChar would give them one by one; their number.
	size_t takeRun(std::string& ioItem, bool inQuoted);
	// What readItem's quick start took: nothing, the item's first run (its blanks at the end counted,
	// not yet removed), or the whole item up to and with its separator.
	enum class Start
	{
		nothing,
		run,
		item
	};
	// readItem's quick start, from what the stream buffer holds.
	Start takeStart(std::string& outItem, size_t& outTrailingBlanks);

	std::istream* itsStream;
	int itsSeparator;
	un32 itsLineNumber = 1;
	un32 itsColumn = 0;
	un32 itsRowCount = 0;
	un32 itsItemCount = 0;
	std::string itsItem;
	// Per character: whether it ends a run outside quotes (a quote, CR, LF, the separator).
	bool itsEndsRun[256] = {};
};

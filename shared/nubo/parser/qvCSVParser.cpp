#include "parser/qvCSVParser.h"

#include <algorithm>
#include <cstddef>
#include <sstream>

#include "messages/qvException.h"
#include "parser/qvStreamGetArea.h"

namespace
{
constexpr int kEndOfInput = -1;

bool isBlank(int inChar)
{
	return inChar == ' ' || inChar == '\t';
}
}

qvCSVParser::qvCSVParser(std::istream& inStream, int inSeparator)
    : itsStream(&inStream), itsSeparator(inSeparator >= -128 && inSeparator < 0 ? inSeparator & 0xFF : inSeparator)
{
	for (const unsigned char theChar : {'"', '\n', '\r'})
		itsEndsRun[theChar] = true;
	if (itsSeparator >= 0 && itsSeparator <= 0xFF)
		itsEndsRun[itsSeparator] = true;
}

int qvCSVParser::lineBreakOrEnd(std::streambuf* inBuffer, int inChar)
{
	if (inChar == std::char_traits<char>::eof())
	{
		if (inBuffer)
			itsStream->setstate(std::ios::eofbit);
		return kEndOfInput;
	}
	const int theNext = inBuffer->sgetc();
	if ((inChar == '\r' && theNext == '\n') || (inChar == '\n' && theNext == '\r'))
		inBuffer->sbumpc();
	++itsLineNumber;
	itsColumn = 0;
	return '\n';
}

size_t qvCSVParser::takeRun(std::string& ioItem, bool inQuoted)
{
	// What the stream buffer holds is taken up to the first character that ends the run: a line break
	// (CR and LF need nextChar's joining and the line count), a quote, or outside quotes the separator.
	// The next character after the run is read by nextChar as before, refilling the buffer when the
	// run reached its end.
	if (!itsStream->good())
		return 0;
	std::streambuf& theBuffer = *itsStream->rdbuf();
	const char* const theFirst = qvStreamGetArea::next(theBuffer);
	const char* const theEnd = qvStreamGetArea::end(theBuffer);
	const char* theChar = theFirst;
	if (inQuoted)
		while (theChar != theEnd && *theChar != '"' && *theChar != '\n' && *theChar != '\r')
			++theChar;
	else
		while (theChar != theEnd && !itsEndsRun[static_cast<unsigned char>(*theChar)])
			++theChar;
	// At most what the column and the buffer's position can be moved by at once.
	const size_t theCount = std::min(static_cast<size_t>(theChar - theFirst), static_cast<size_t>(1) << 30);
	if (theCount == 0)
		return 0;
	ioItem.append(theFirst, theCount);
	qvStreamGetArea::advance(theBuffer, theCount);
	itsColumn += static_cast<un32>(theCount);
	return theCount;
}

qvCSVParser::Start qvCSVParser::takeStart(std::string& outItem, size_t& outTrailingBlanks)
{
	// An item that begins in the stream buffer with no blank, quote or line break: its first run is
	// taken in one step, as readItem would take it character by character; when the buffer holds the
	// separator right after the run, that is the whole item. Anything else is left to readItem, with
	// nothing taken.
	if (!itsStream->good())
		return Start::nothing;
	std::streambuf& theBuffer = *itsStream->rdbuf();
	const char* const theFirst = qvStreamGetArea::next(theBuffer);
	const char* const theEnd = qvStreamGetArea::end(theBuffer);
	if (theFirst == theEnd || isBlank(static_cast<unsigned char>(*theFirst)) ||
	    itsEndsRun[static_cast<unsigned char>(*theFirst)])
		return Start::nothing;
	const char* theChar = theFirst + 1;
	while (theChar != theEnd && !itsEndsRun[static_cast<unsigned char>(*theChar)])
		++theChar;
	// At most what the column and the buffer's position can be moved by at once.
	if (theChar - theFirst >= (static_cast<std::ptrdiff_t>(1) << 30))
		return Start::nothing;
	const char* theLast = theChar;
	while (isBlank(static_cast<unsigned char>(theLast[-1])))
		--theLast;
	// The separator ends the item here; a line break given as the separator is left to nextChar,
	// which counts the lines.
	const bool theWhole = theChar != theEnd && static_cast<unsigned char>(*theChar) == itsSeparator &&
	                      *theChar != '\n' && *theChar != '\r';
	const size_t theCount = static_cast<size_t>(theChar - theFirst) + (theWhole ? 1 : 0);
	outItem.assign(theFirst, theWhole ? theLast : theChar);
	outTrailingBlanks = static_cast<size_t>(theChar - theLast);
	qvStreamGetArea::advance(theBuffer, theCount);
	itsColumn += static_cast<un32>(theCount);
	if (!theWhole)
		return Start::run;
	++itsItemCount;
	return Start::item;
}

bool qvCSVParser::readNextItem()
{
	return readItem(itsItem);
}

bool qvCSVParser::readItem(std::string& outItem)
{
	size_t theTrailingBlanks = 0;
	const Start theStart = takeStart(outItem, theTrailingBlanks);
	if (theStart == Start::item)
		return true;
	int theChar = nextChar();
	if (theStart == Start::nothing)
	{
		outItem.clear();
		for (;;)
		{
			while (isBlank(theChar))
				theChar = nextChar();
			if (theChar == '\n' && itsItemCount == 0)
			{
				theChar = nextChar();
				continue;
			}
			break;
		}
		if (theChar == kEndOfInput)
			return false;
	}

	for (;;)
	{
		if (theChar == itsSeparator)
		{
			++itsItemCount;
			break;
		}
		if (theChar == '\n' || theChar == kEndOfInput)
		{
			++itsRowCount;
			itsItemCount = 0;
			break;
		}
		if (theChar == '"')
		{
			// A quoted part: taken as it stands, up to the closing quote.
			const un32 theOpeningLine = itsLineNumber;
			theTrailingBlanks = 0;
			for (;;)
			{
				theChar = nextChar();
				if (theChar == kEndOfInput)
					throw qvException(kUnterminatedQuoteError,
					                  "Error in line $l. The quoted item that begins there is not closed.", 'l',
					                  std::to_string(theOpeningLine));
				if (theChar == '"')
				{
					theChar = nextChar();
					if (theChar != '"')
						break;
				}
				outItem += static_cast<char>(theChar);
				takeRun(outItem, true);
			}
			continue;
		}
		outItem += static_cast<char>(theChar);
		theTrailingBlanks = isBlank(theChar) ? theTrailingBlanks + 1 : 0;
		if (const size_t theRun = takeRun(outItem, false); theRun > 0)
		{
			// The blanks at the run's end; a run of blanks only adds to those before it.
			size_t theBlanks = 0;
			while (theBlanks < theRun && isBlank(static_cast<unsigned char>(outItem[outItem.size() - 1 - theBlanks])))
				++theBlanks;
			theTrailingBlanks = theBlanks == theRun ? theTrailingBlanks + theRun : theBlanks;
		}
		theChar = nextChar();
	}
	outItem.resize(outItem.size() - theTrailingBlanks);
	return true;
}

bool qvCSVParser::getNextItem(std::string& outItem)
{
	if (!readNextItem())
		return false;
	outItem = itsItem;
	return true;
}

bool qvCSVParser::getNextRow(std::vector<std::string>& outRow)
{
	// The first item is read as the current item, so that a row that fails there leaves outRow as it
	// was; the others are read straight into the row's strings, whose buffers are kept from row to row.
	const un32 theRowsBefore = itsRowCount;
	if (!readNextItem())
	{
		outRow.clear();
		return false;
	}
	if (outRow.empty())
		outRow.push_back(itsItem);
	else
		outRow[0] = itsItem;
	size_t theCount = 1;
	bool theRead = true;
	try
	{
		while (itsRowCount == theRowsBefore)
		{
			if (theCount == outRow.size())
				outRow.emplace_back();
			theRead = readItem(outRow[theCount]);
			if (!theRead)
				break;
			++theCount;
		}
	}
	catch (const qvException&)
	{
		// The current item is the part read before the input ended, as readNextItem leaves it.
		itsItem = outRow[theCount];
		outRow.resize(theCount);
		throw;
	}
	// The current item is the row's last item, or empty after a read that found no further item.
	if (!theRead)
		itsItem.clear();
	else if (theCount > 1)
		itsItem = outRow[theCount - 1];
	outRow.resize(theCount);
	return true;
}

std::string qvCSVParser::escapeString(const std::string& inText)
{
	std::string theResult;
	theResult.reserve(inText.size() + 2);
	theResult += '"';
	for (const char theChar : inText)
	{
		if (theChar == '"')
			theResult += '"';
		theResult += theChar;
	}
	theResult += '"';
	return theResult;
}

void qvCSVParser::strVectorToStr(const std::vector<std::string>& inItems, std::string& outText, char inSeparator)
{
	outText.clear();
	for (size_t i = 0; i < inItems.size(); ++i)
	{
		if (i > 0)
			outText += inSeparator;
		outText += escapeString(inItems[i]);
	}
}

bool qvCSVParser::strToStrVector(const std::string& inLine, std::vector<std::string>& outItems, char inSeparator)
{
	outItems.clear();
	if (inLine.empty())
		return true;
	std::istringstream theStream(inLine);
	qvCSVParser theParser(theStream, static_cast<unsigned char>(inSeparator));
	try
	{
		theParser.getNextRow(outItems);
	}
	catch (const qvException&)
	{
		outItems.clear();
		return false;
	}
	return true;
}

#include "parser/qvCSVParser.h"

#include <sstream>

#include "messages/qvException.h"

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
}

int qvCSVParser::lineBreakOrEnd(std::streambuf* inBuffer, int inChar)
{
	if (inChar == std::char_traits<char>::eof())
	{
		if (inBuffer)
			itsStream->setstate(std::ios::eofbit);
		itsCurrentChar = kEndOfInput;
		return itsCurrentChar;
	}
	const int theNext = inBuffer->sgetc();
	if ((inChar == '\r' && theNext == '\n') || (inChar == '\n' && theNext == '\r'))
		inBuffer->sbumpc();
	++itsLineNumber;
	itsColumn = 0;
	itsCurrentChar = '\n';
	return itsCurrentChar;
}

bool qvCSVParser::readNextItem()
{
	itsItem.clear();
	int theChar = nextChar();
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

	size_t theTrailingBlanks = 0;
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
				itsItem += static_cast<char>(theChar);
			}
			continue;
		}
		itsItem += static_cast<char>(theChar);
		theTrailingBlanks = isBlank(theChar) ? theTrailingBlanks + 1 : 0;
		theChar = nextChar();
	}
	itsItem.resize(itsItem.size() - theTrailingBlanks);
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
	// The row's strings are reused, so that their buffers are kept from row to row.
	size_t theCount = 0;
	const auto keep = [&outRow, &theCount](const std::string& inItem) {
		if (theCount < outRow.size())
			outRow[theCount] = inItem;
		else
			outRow.push_back(inItem);
		++theCount;
	};
	const un32 theRowsBefore = itsRowCount;
	if (!readNextItem())
	{
		outRow.clear();
		return false;
	}
	keep(itsItem);
	try
	{
		while (itsRowCount == theRowsBefore && readNextItem())
			keep(itsItem);
	}
	catch (const qvException&)
	{
		outRow.resize(theCount);
		throw;
	}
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

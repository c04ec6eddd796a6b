// CSV texts read row by row and item by item with any separator. An unclosed quote is qvException
// 1795; rows written back in the quoted form must read back as the same rows; a text handed out a few
// characters at a time reads as the whole text does.
#include <sstream>
#include <vector>

#include "messages/qvException.h"
#include "parser/qvCSVParser.h"
#include "qvFuzz.h"
#include "support/qvBlockStreamBuffer.h"

namespace
{
std::vector<std::vector<std::string>> readRows(const std::string& inText, char inSeparator)
{
	std::istringstream theStream(inText);
	qvCSVParser theParser(theStream, static_cast<un8>(inSeparator));
	std::vector<std::vector<std::string>> theRows;
	std::vector<std::string> theRow;
	for (size_t i = 0; i <= inText.size() && theParser.getNextRow(theRow); ++i)
	{
		theRows.push_back(theRow);
		theRow.clear();
	}
	QV_FUZZ_CHECK(theRows.size() <= inText.size() + 1, "more rows than characters");
	return theRows;
}

void checkRows(const std::string& inText, char inSeparator)
{
	std::vector<std::vector<std::string>> theRows;
	try
	{
		theRows = readRows(inText, inSeparator);
	}
	catch (const qvException&)
	{
		return;
	}
	if (inSeparator == '"' || inSeparator == '\n' || inSeparator == '\r')
		return;
	// Rows of items that hold no line break come back unchanged through the quoted form.
	std::string theText;
	std::vector<std::vector<std::string>> theExpected;
	for (const auto& theRow : theRows)
	{
		bool theSimple = !theRow.empty();
		for (const auto& theItem : theRow)
			theSimple = theSimple && theItem.find_first_of("\r\n") == std::string::npos;
		if (!theSimple)
			continue;
		std::string theLine;
		qvCSVParser::strVectorToStr(theRow, theLine, inSeparator);
		theText += theLine + "\n";
		theExpected.push_back(theRow);
	}
	std::vector<std::vector<std::string>> theBack;
	try
	{
		theBack = readRows(theText, inSeparator);
	}
	catch (const qvException&)
	{
		QV_FUZZ_CHECK(false, "the quoted form does not read: " + theText);
	}
	QV_FUZZ_CHECK(theBack == theExpected, inText + "\n-> " + theText);
}

// The rows, the positions after each and the error that ends the reading, as one text.
std::string readTrace(std::istream& ioStream, char inSeparator, size_t inLimit)
{
	qvCSVParser theParser(ioStream, static_cast<un8>(inSeparator));
	std::string theTrace;
	std::vector<std::string> theRow;
	try
	{
		for (size_t i = 0; i <= inLimit && theParser.getNextRow(theRow); ++i)
		{
			for (const std::string& theItem : theRow)
				theTrace += "[" + theItem + "]";
			theTrace += " " + std::to_string(theParser.lineNumber()) + ":" + std::to_string(theParser.column()) +
			            ":" + std::to_string(theParser.rowCount()) + "\n";
		}
	}
	catch (const qvException& theError)
	{
		theTrace += std::string("error ") + theError.what() + " item [" + theParser.currentItem() + "]";
	}
	return theTrace;
}

void checkBlocks(const std::string& inText, char inSeparator, size_t inBlock)
{
	std::istringstream theWhole(inText);
	qvtest::BlockStreamBuffer theBuffer(inText, inBlock);
	std::istream theBlocks(&theBuffer);
	QV_FUZZ_CHECK(readTrace(theBlocks, inSeparator, inText.size()) == readTrace(theWhole, inSeparator, inText.size()),
	              "read in blocks of " + std::to_string(inBlock) + " differs: " + inText);
}

void checkItems(const std::string& inText, char inSeparator)
{
	std::istringstream theStream(inText);
	qvCSVParser theParser(theStream, static_cast<un8>(inSeparator));
	std::string theItem;
	try
	{
		for (size_t i = 0; i <= inText.size() && theParser.getNextItem(theItem); ++i)
			(void)theParser.column();
	}
	catch (const qvException&)
	{
	}
	std::vector<std::string> theItems;
	(void)qvCSVParser::strToStrVector(inText, theItems, inSeparator);
	(void)qvCSVParser::escapeString(inText);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
	qvFuzzSetUp();
	qvFuzzData theData(inData, inSize);
	const un8 theWhich = theData.takeUn8();
	const char theSeparator = static_cast<char>(theData.takeUn8());
	const std::string theText = theData.takeRest();
	if ((theWhich & 1) == 0)
		checkRows(theText, theSeparator);
	else
		checkItems(theText, theSeparator);
	if (const size_t theBlock = (theWhich >> 1) & 7; theBlock != 0)
		checkBlocks(theText, theSeparator, theBlock);
	return 0;
}

// CSV texts read row by row and item by item with any separator. An unclosed quote is qvException
// 1795; rows written back in the quoted form must read back as the same rows.
#include <sstream>
#include <vector>

#include "messages/qvException.h"
#include "parser/qvCSVParser.h"
#include "qvFuzz.h"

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
	return 0;
}

#include "xwIPDataFile.h"

#include <algorithm>
#include <istream>
#include <map>
#include <utility>
#include <ostream>

#include "engine/xwIPAMRange.h"
#include "messages/qvException.h"
#include "util/qvIPAddress.h"
#include "util/qvStringParser.h"
#include "util/qvStringUtils.h"

namespace
{
const char* const kRangeColumns[] = {"network_address", "subnet_mask", "is_subnet", "locked", "can_auto_assign"};
const char* const kDeviceColumns[] = {"address"};
constexpr const char* kEmptyValue = "\"\"";
constexpr const char* kUnclosedQuoteText = "The quoted item that begins there is not closed.";

const char* yesNo(bool inValue)
{
	return inValue ? "Y" : "N";
}

// The text as qvCSVParser::escapeString gives it, appended to the line without a copy of its own.
void appendEscaped(std::string& ioLine, const std::string& inText)
{
	ioLine += '"';
	for (size_t theStart = 0;;)
	{
		const size_t theQuote = inText.find('"', theStart);
		if (theQuote == std::string::npos)
		{
			ioLine.append(inText, theStart, std::string::npos);
			break;
		}
		ioLine.append(inText, theStart, theQuote + 1 - theStart);
		ioLine += '"';
		theStart = theQuote + 1;
	}
	ioLine += '"';
}

std::string itemText(const char* inItem, const std::string& inValue, const char* inWhat)
{
	return std::string("Item \"") + inItem + "\" with value \"" + inValue + "\" " + inWhat;
}
}

void xwIPDataFile::writeRanges(std::ostream& outStream, const std::vector<vuzCustomField>& inFields,
                               const std::vector<xwIPAMRange>& inRanges)
{
	std::string theLine = kRangeHeader;
	std::map<un32, size_t> theColumnOf;
	for (size_t i = 0; i < inFields.size(); ++i)
	{
		theLine += ',';
		theLine += qvCSVParser::escapeString(inFields[i].name);
		theColumnOf.emplace(inFields[i].fieldId, i);
	}
	theLine += '\n';
	outStream << theLine;
	std::vector<const std::string*> theValues(inFields.size());
	for (const xwIPAMRange& theRange : inRanges)
	{
		if (xwIPAMRange::isRootRange(theRange.from, theRange.to))
			continue;
		theLine.clear();
		const un16 theLength = theRange.isIPv4()
		                           ? qvIPAddress::getSubnetMask(theRange.from.asIPAddress(), theRange.to.asIPAddress())
		                           : 33;
		if (theLength <= 32 && !(theRange.to < theRange.from))
		{
			char theAddress[16];
			theLine += theRange.from.asIPAddress().dottedFormat(theAddress);
			theLine += ',';
			theLine += qvIPAddress::getSubnetMask(theLength).dottedFormat(theAddress);
		}
		else
		{
			// No single IPv4 block: the range text keeps every address, the mask stays empty.
			const std::string theText = qvStringParser::ipRangeToSubnetMaskFormat(theRange.from, theRange.to);
			// A range side is read as the zero address only in the form 0::0; the compressed
			// form ::0 would make the line unreadable on import.
			if (theText.compare(0, 4, "::0-") == 0)
				theLine += '0';
			theLine += theText;
			theLine += ',';
		}
		for (const bool theFlag : {theRange.subnet, theRange.locked, theRange.autoAssign})
		{
			theLine += ',';
			theLine += yesNo(theFlag);
		}
		theValues.assign(inFields.size(), nullptr);
		for (const vuzCustomFieldValue& theValue : theRange.itsCustomFields)
			if (const auto theColumn = theColumnOf.find(theValue.fieldId); theColumn != theColumnOf.end())
				theValues[theColumn->second] = &theValue.value;
		for (const std::string* const theValue : theValues)
		{
			theLine += ',';
			if (theValue)
				appendEscaped(theLine, *theValue);
			else
				theLine += kEmptyValue;
		}
		theLine += '\n';
		outStream << theLine;
	}
	outStream << '\n';
}

xwIPDataFile::reader::reader(std::istream& inStream, char inSeparator, const std::string& inPath,
                             const std::vector<vuzCustomField>& inFields, bool inEcho, std::ostream& outProblems)
    : itsStream(inStream), itsParser(inStream, static_cast<unsigned char>(inSeparator)), itsSeparator(inSeparator), itsPath(inPath),
      itsFields(inFields), itsEcho(inEcho), itsProblems(outProblems)
{
}

bool xwIPDataFile::reader::nextRow()
{
	try
	{
		if (!itsParser.getNextRow(itsRow))
			return false;
	}
	catch (const qvException& inException)
	{
		if (inException.code() != qvCSVParser::kUnterminatedQuoteError)
			throw;
		// Nothing after the quote can be read: the problem is the file's, at the line where the
		// quoted item begins.
		un32 theLine = 0;
		itsLine = qvStringUtils::strToUn32(inException.message().getParam('l').c_str(), theLine) ? theLine
		                                                                                          : itsParser.lineNumber();
		problem(kUnclosedQuoteText);
		itsUnreadable = true;
		return false;
	}
	// A row ended by a line break has moved the parser to the next line.
	itsLine = itsParser.column() == 0 ? itsParser.lineNumber() - 1 : itsParser.lineNumber();
	return true;
}

void xwIPDataFile::reader::problem(const std::string& inText)
{
	++itsProblemCount;
	itsProblems << "Error in file \"" << itsPath << "\", line " << itsLine << ". " << inText << '\n';
}

void xwIPDataFile::reader::skipByteOrderMark()
{
	// What spreadsheets write in front of a "CSV UTF-8" file. A file that begins with only a part
	// of it has no header that could fit either.
	std::streambuf* const theBuffer = itsStream.good() ? itsStream.rdbuf() : nullptr;
	if (!theBuffer)
		return;
	for (const int theByte : {0xEF, 0xBB, 0xBF})
	{
		if (theBuffer->sgetc() != theByte)
			return;
		theBuffer->sbumpc();
	}
}

template <typename Item>
bool xwIPDataFile::reader::finish(std::vector<Item>& ioItems)
{
	itsProblems.flush();
	if (!itsUnreadable)
		return true;
	// The rows before the open quote are no import of the file: nothing of it is sent.
	ioItems.clear();
	return false;
}

bool xwIPDataFile::reader::readHeader(const std::vector<const char*>& inColumns)
{
	skipByteOrderMark();
	bool theFits = nextRow() && itsRow.size() >= inColumns.size();
	if (itsUnreadable)
		return false;
	for (size_t i = 0; theFits && i < inColumns.size(); ++i)
		theFits = qvStringUtils::stringCompare(itsRow[i].c_str(), inColumns[i], false) == 0;
	if (!theFits)
	{
		if (itsLine == 0)
			itsLine = 1;
		problem("Incorrect header.");
		return false;
	}
	itsHeaderSize = itsRow.size();
	if (const std::streampos theHere = itsStream.tellg(); theHere > 0)
		itsHeaderBytes = static_cast<size_t>(theHere);
	itsFixedColumns = inColumns.size();
	itsColumnFields.clear();
	itsValueCount = 0;
	for (size_t i = itsFixedColumns; i < itsRow.size(); ++i)
	{
		std::vector<un32> theIDs;
		for (const vuzCustomField& theField : itsFields)
			if (theField.name == itsRow[i])
				theIDs.push_back(theField.fieldId);
		if (theIDs.empty())
		{
			++itsProblemCount;
			itsProblems << "Error in file \"" << itsPath << "\". Incorrect header, custom property \"" << itsRow[i]
			            << "\" does not exist.\n";
			return false;
		}
		itsValueCount += theIDs.size();
		itsColumnFields.push_back(std::move(theIDs));
	}
	return true;
}

size_t xwIPDataFile::reader::expectedLines()
{
	// The bytes left in a file, by half the header's length (data lines are mostly shorter than the
	// header): the items' room is taken once, not grown (and moved) line by line. A stream that
	// cannot tell gives no estimate.
	const std::streampos theHere = itsStream.tellg();
	if (theHere < 0 || itsHeaderBytes == 0)
		return 0;
	itsStream.seekg(0, std::ios::end);
	const std::streampos theEnd = itsStream.tellg();
	itsStream.seekg(theHere);
	if (theEnd < theHere || !itsStream.good())
	{
		itsStream.clear();
		itsStream.seekg(theHere);
		return 0;
	}
	constexpr size_t kMostExpected = 1000000;
	const size_t theLineBytes = std::max<size_t>(itsHeaderBytes / 2, 8);
	return std::min(kMostExpected, static_cast<size_t>(theEnd - theHere) / theLineBytes + 1);
}

std::vector<vuzCustomFieldValue> xwIPDataFile::reader::customValues() const
{
	std::vector<vuzCustomFieldValue> theValues;
	theValues.reserve(itsValueCount);
	// Each value is copied once, into its place.
	for (size_t i = 0; i < itsColumnFields.size(); ++i)
		for (const un32 theID : itsColumnFields[i])
		{
			vuzCustomFieldValue& theValue = theValues.emplace_back();
			theValue.fieldId = theID;
			theValue.value = itsRow[itsFixedColumns + i];
		}
	return theValues;
}

bool xwIPDataFile::reader::rangeOfRow(ipamRange& outRange)
{
	const std::string& theNetwork = itsRow[0];
	const std::string& theMask = itsRow[1];
	qvIPv6 theFrom;
	qvIPv6 theTo;
	if (!qvStringParser::parseIPRange(theNetwork, theFrom, theTo))
	{
		problem(itemText("network_address", theNetwork, "is invalid."));
		return false;
	}
	if (theFrom == theTo && !theMask.empty())
	{
		qvIPAddress theMaskAddress;
		if (!theMaskAddress.set(theMask) || theMaskAddress.isZero())
		{
			problem(itemText("subnet_mask", theMask, "is invalid."));
			return false;
		}
		if (!theFrom.isIPv4())
		{
			problem("Item \"subnet_mask\" cannot be used with IPv6 subnets.");
			return false;
		}
		// A mask is its leading one bits and nothing after them.
		const un16 theLength = qvIPAddress::getSubnetMask(theMaskAddress);
		if (theLength > 32)
		{
			problem(itemText("subnet_mask", theMask, "is invalid."));
			return false;
		}
		theFrom = qvIPv6(qvIPAddress::getNetworkAddress(theFrom.asIPAddress(), theLength));
		theTo = qvIPv6(qvIPAddress::getBroadcastAddress(theFrom.asIPAddress(), theLength));
	}
	const bool theIPv4 = theFrom.isIPv4() && theTo.isIPv4();
	// A flag column: its default when empty, else a boolean text.
	const auto readFlag = [this](size_t inColumn, const char* inItem, bool inDefault, bool& outValue) {
		const std::string& theText = itsRow[inColumn];
		outValue = inDefault;
		if (theText.empty() || qvStringUtils::strToBool(theText.c_str(), outValue))
			return true;
		problem(itemText(inItem, theText, "is of incorrect format."));
		return false;
	};
	// A subnet is one block of at least four addresses, as the range commands keep it; other
	// ranges are no subnet unless the line says so, and then the line is refused.
	const bool theBlock =
	    theIPv4 && !(theTo < theFrom) && qvIPAddress::getSubnetMask(theFrom.asIPAddress(), theTo.asIPAddress()) <= 30;
	bool theSubnet = false;
	bool theLocked = false;
	bool theAutoAssign = false;
	if ((theIPv4 && !readFlag(2, "is_subnet", theBlock, theSubnet)) || !readFlag(3, "locked", false, theLocked) ||
	    (theIPv4 && !readFlag(4, "can_auto_assign", false, theAutoAssign)))
		return false;
	if (theSubnet && !theBlock)
	{
		problem(itemText("is_subnet", itsRow[2], "is invalid: the range is not one subnet block of 4 or more addresses."));
		return false;
	}
	outRange = ipamRange();
	outRange.rangeId = kNoObjectID;
	outRange.value2 = kNoObjectID;
	outRange.value3 = kNoObjectID;
	outRange.rangeType = 0;
	outRange.from = theFrom;
	outRange.to = theTo;
	outRange.subnet = theSubnet;
	outRange.locked = theLocked;
	outRange.autoAssign = theAutoAssign;
	return true;
}

bool xwIPDataFile::reader::readRanges(std::vector<vuzIpamRangeWithCustomFieldValues>& outItems)
{
	outItems.clear();
	if (!readHeader({std::begin(kRangeColumns), std::end(kRangeColumns)}))
		return false;
	outItems.reserve(expectedLines());
	vuzIpamRangeWithCustomFieldValues theItem;
	while (nextRow())
	{
		bool theValid = itsRow.size() == itsHeaderSize;
		if (!theValid)
			problem("Line contains " + std::to_string(itsRow.size()) + "item(s) while header contains " +
			        std::to_string(itsHeaderSize) + " item(s).");
		else
			theValid = rangeOfRow(theItem.range);
		if (!theValid)
		{
			if (itsEcho)
			{
				std::string theText;
				qvCSVParser::strVectorToStr(itsRow, theText, itsSeparator);
				itsProblems << itsLine << ':' << theText << '\n';
			}
			continue;
		}
		theItem.values = customValues();
		outItems.push_back(std::move(theItem));
	}
	return finish(outItems);
}

bool xwIPDataFile::reader::readDevices(std::vector<vuzIpamDeviceWithCustomFieldValues>& outItems)
{
	outItems.clear();
	if (!readHeader({std::begin(kDeviceColumns), std::end(kDeviceColumns)}))
		return false;
	outItems.reserve(expectedLines());
	while (nextRow())
	{
		if (itsRow.size() != itsHeaderSize)
		{
			problem("Line does not contain same number of items as header.");
			continue;
		}
		const std::string& theText = itsRow[0];
		qvIPAddress theAddress;
		if (!theAddress.set(theText))
		{
			// A dotted quad that only the validator takes (an octet with leading zeros): its
			// octets read as decimal numbers.
			std::string theQuad;
			if (!qvStringParser::isIPAddress(theText.c_str(), theText.size()) ||
			    !qvStringParser::stripIPAddressWithSubnetMaskSuffix(theText, theQuad) || !theAddress.set(theQuad))
			{
				problem(itemText("address", theText, "is invalid."));
				continue;
			}
		}
		outItems.push_back({qvIPv6(theAddress), customValues()});
	}
	return finish(outItems);
}

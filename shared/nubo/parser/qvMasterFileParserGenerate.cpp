// The $GENERATE statement of the master-file parser: kept as a control record, or expanded into the
// run of records it describes.
#include <fmt/format.h>

#include <algorithm>

#include "datastruct/qvResourceRecord.h"
#include "parser/qvMasterFileParser.h"
#include "util/qvStringUtils.h"

namespace
{
const char* const kUnexpectedToken = "Error in file \"$f\" line $l. Unexpected token \"$t\".";
const char* const kIncorrectFormat = "Error in file \"$f\" line $l. Incorrect format.";
const char* const kInvalidRange = "Error in file \"$f\" line $l. Invalid range.";
const char* const kRangeTooLong =
    "Error in file \"$f\" line $l. Invalid range: one $GENERATE statement may give at most 65536 records.";

// The widest zero-padded counter field: a longer one cannot be part of a domain name.
constexpr size_t kMaxFieldWidth = 255;

// A signed decimal number within 32 bits at the position; false when there is none.
bool readSigned(const std::string& inText, size_t& ioPos, int64& outValue)
{
	size_t thePos = ioPos;
	bool theNegative = false;
	if (thePos < inText.size() && (inText[thePos] == '-' || inText[thePos] == '+'))
		theNegative = inText[thePos++] == '-';
	const size_t theDigitsStart = thePos;
	int64 theValue = 0;
	while (thePos < inText.size() && qvStringUtils::isDigit(static_cast<un8>(inText[thePos])))
	{
		theValue = theValue * 10 + (inText[thePos++] - '0');
		if (theValue > 2147483648LL)
			return false;
	}
	if (thePos == theDigitsStart)
		return false;
	theValue = theNegative ? -theValue : theValue;
	if (theValue > 2147483647LL)
		return false;
	outValue = theValue;
	ioPos = thePos;
	return true;
}

bool isGeneratedType(qvResRecType inType)
{
	switch (inType)
	{
	case kARecord:
	case kNSRecord:
	case kCNAMERecord:
	case kPTRRecord:
	case kAAAARecord:
	case kDNAMERecord:
		return true;
	default:
		return false;
	}
}
}

bool qvMasterFileParser::parseGenValue(const std::string& inText, int64& outStart, int64& outStop, int64& outStep)
{
	size_t thePos = 0;
	int64 theStart = 0;
	int64 theStop = 0;
	int64 theStep = 1;
	if (!readSigned(inText, thePos, theStart) || thePos >= inText.size() || inText[thePos++] != '-' ||
	    !readSigned(inText, thePos, theStop))
		return false;
	const bool theHasStep = thePos < inText.size() && inText[thePos] == '/';
	if (theHasStep && !readSigned(inText, ++thePos, theStep))
		return false;
	if (thePos != inText.size())
		return false;
	outStart = theStart;
	outStop = theStop;
	outStep = theStep;
	return theHasStep ? theStep > 0 : theStop >= 0;
}

bool qvMasterFileParser::parseGenerate(RecordFields& ioFields)
{
	if (nextToken() != kTokenWord)
		error(1795, kUnexpectedToken);
	const std::string theRange = itsLexer.tokenAsString();
	int64 theStart = 0;
	int64 theStop = 0;
	int64 theStep = 1;
	if (!parseGenValue(theRange, theStart, theStop, theStep))
		error(1812, kIncorrectFormat);
	if (theStop < theStart || theStart < 0 || theStep < 1)
		error(1813, kInvalidRange);

	if (nextToken() != kTokenWord)
		error(1795, kUnexpectedToken);
	const std::string theOwner = ownerName();
	nextToken();

	// The templates are kept as written, absolute in the origin, not relative to a zone.
	RecordFields theRecord;
	{
		const std::string theZone = std::move(itsRelativeZone);
		itsRelativeZone.clear();
		struct Restore
		{
			~Restore() { itsTarget = itsZone; }
			std::string& itsTarget;
			const std::string& itsZone;
		} theRestore{itsRelativeZone, theZone};
		parseRecordBody(theRecord, false);
	}
	if (!isGeneratedType(theRecord.itsType))
		error(1813, kInvalidRange);

	ioFields.clear();
	ioFields.itsComment = std::move(theRecord.itsComment);
	ioFields.itsAging = theRecord.itsAging;
	if (itsKeepControls)
	{
		std::string& theData = ioFields.itsData;
		theData = "$GENERATE";
		for (const std::string* thePart : {&theRange, &theOwner, static_cast<const std::string*>(&theRecord.itsTTL)})
		{
			if (thePart->empty())
				continue;
			theData += itsFieldSeparator;
			theData += *thePart;
		}
		theData += itsFieldSeparator;
		theData += qvResourceRecord::typeAsString(theRecord.itsType);
		theData += itsFieldSeparator;
		theData += theRecord.itsData;
		ioFields.itsType = kControlGenerate;
		itsGenCurrent = 0;
		itsGenStop = -1;
		return true;
	}
	// Only a run that is expanded is bounded: a kept statement generates nothing here.
	if ((theStop - theStart) / theStep + 1 > kMaxGenerateRecords)
		error(1813, kRangeTooLong);
	itsGenType = theRecord.itsType;
	itsGenTTL = std::move(theRecord.itsTTL);
	itsGenOwner = theOwner;
	itsGenData = std::move(theRecord.itsData);
	itsGenCurrent = theStart;
	itsGenStop = theStop;
	itsGenStep = theStep;
	itsGenDisabled = false;
	return false;
}

bool qvMasterFileParser::nextGeneratedRecord(RecordFields& outFields)
{
	outFields.clear();
	outFields.itsName = qualifyDomainName(expandGenerateStr(itsGenOwner, itsGenCurrent));
	outFields.itsTTL = itsGenTTL;
	outFields.itsType = itsGenType;
	outFields.itsData = expandGenerateStr(itsGenData, itsGenCurrent);
	if (qvResourceRecord::isDomainNameDataField(itsGenType, 0))
		outFields.itsData = qualifyDomainName(outFields.itsData);
	outFields.itsEnabled = !itsGenDisabled;
	itsGenCurrent += itsGenStep;
	return true;
}

std::string qvMasterFileParser::expandGenerateStr(const std::string& inTemplate, int64 inCounter)
{
	std::string theResult;
	theResult.reserve(inTemplate.size() + 8);
	const size_t theSize = inTemplate.size();
	for (size_t i = 0; i < theSize; ++i)
	{
		const char theChar = inTemplate[i];
		// The templates are zone-file text, as are the names and data they give: an escape stays
		// as it was written and keeps the escaped character from being substituted.
		if (theChar == '\\')
		{
			if (i + 1 >= theSize)
				error(1812, kIncorrectFormat);
			theResult += theChar;
			theResult += inTemplate[++i];
			continue;
		}
		if (theChar != '$')
		{
			// The plain text up to the next escape or substitution, in one piece.
			const size_t theRunEnd = std::min(inTemplate.find_first_of("\\$", i), theSize);
			theResult.append(inTemplate, i, theRunEnd - i);
			i = theRunEnd - 1;
			continue;
		}
		const char theNext = i + 1 < theSize ? inTemplate[i + 1] : '\0';
		// A literal dollar sign, escaped: unescaped at the start of an owner it would read as a
		// control statement.
		if (theNext == '$')
		{
			theResult += "\\$";
			++i;
			continue;
		}
		if (theNext != '{')
		{
			theResult += fmt::format("{}", inCounter);
			continue;
		}

		size_t thePos = i + 2;
		int64 theOffset = 0;
		if (!readSigned(inTemplate, thePos, theOffset))
			error(1812, kIncorrectFormat);
		bool theHasWidth = false;
		size_t theWidth = 0;
		char theBase = 'd';
		if (thePos < theSize && inTemplate[thePos] == ',')
		{
			++thePos;
			const size_t theDigitsStart = thePos;
			while (thePos < theSize && qvStringUtils::isDigit(static_cast<un8>(inTemplate[thePos])))
			{
				theWidth = theWidth * 10 + static_cast<size_t>(inTemplate[thePos++] - '0');
				if (theWidth > kMaxFieldWidth)
					error(1812, kIncorrectFormat);
			}
			if (thePos == theDigitsStart)
				error(1812, kIncorrectFormat);
			theHasWidth = true;
			if (thePos < theSize && inTemplate[thePos] == ',')
			{
				++thePos;
				theBase = thePos < theSize ? inTemplate[thePos] : '\0';
				if (theBase != 'd' && theBase != 'o' && theBase != 'x' && theBase != 'X')
					error(1812, kIncorrectFormat);
				++thePos;
			}
		}
		if (thePos >= theSize || inTemplate[thePos] != '}')
			error(1812, kIncorrectFormat);
		i = thePos;

		const int64 theValue = inCounter + theOffset;
		// Octal and hexadecimal give a negative value as its 32-bit two's complement.
		const un64 theUnsigned = theValue < 0 ? static_cast<un32>(theValue) : static_cast<un64>(theValue);
		if (!theHasWidth)
			theResult += fmt::format("{}", theValue);
		else if (theBase == 'o')
			theResult += fmt::format("{:0{}o}", theUnsigned, theWidth);
		else if (theBase == 'x')
			theResult += fmt::format("{:0{}x}", theUnsigned, theWidth);
		else if (theBase == 'X')
			theResult += fmt::format("{:0{}X}", theUnsigned, theWidth);
		else
			theResult += fmt::format("{:0{}d}", theValue, theWidth);
	}
	return theResult;
}

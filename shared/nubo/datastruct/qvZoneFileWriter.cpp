// The zone master-file text of records and record collections, with the suite's conventions:
// comment and empty-line records, disabled records written as comments, aging tags.
#include <fmt/format.h>

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>

#include <cstring>
#include <ostream>
#include <sstream>
#include <vector>

#include "datastruct/qvRecordCollection.h"
#include "datastruct/qvResourceRecord.h"
#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "util/qvStringUtils.h"

namespace
{
const char* const kDefaultTTLText = "86400";
constexpr qvResRecType kA6Record = static_cast<qvResRecType>(38);

bool isEmptyText(const char* inText)
{
	return !inText || !*inText;
}

const char* orEmpty(const char* inText)
{
	return inText ? inText : "";
}

// The data with every TAB replaced by the separator.
void writeFields(std::ostream& ioStream, const std::string& inData, char inSeparator)
{
	if (inSeparator == '\t')
	{
		ioStream << inData;
		return;
	}
	for (const char theChar : inData)
		ioStream.put(theChar == '\t' ? inSeparator : theChar);
}

// TXT, SPF and HINFO: each TAB-separated field as a quoted string.
void writeQuotedStrings(std::ostream& ioStream, qvResRecType inType, const char* inData, char inSeparator)
{
	ioStream.put(inSeparator);
	if (isEmptyText(inData))
	{
		if (inType == kTXTRecord)
			ioStream << "\"\"";
		return;
	}
	std::string theText;
	theText.reserve(std::strlen(inData) + 8);
	theText += '"';
	size_t theBackslashes = 0;
	for (const char* thePos = inData; *thePos; ++thePos)
	{
		const char theChar = *thePos;
		if (theChar == '\t')
		{
			// An odd run of backslashes would escape the closing quote.
			if (theBackslashes & 1)
				theText += '\\';
			theText += '"';
			theText += inSeparator;
			theText += '"';
			theBackslashes = 0;
			continue;
		}
		if (theChar == '"')
		{
			if (!(theBackslashes & 1))
				theText += '\\';
			theText += '"';
			theBackslashes = 0;
			continue;
		}
		theText += theChar;
		theBackslashes = theChar == '\\' ? theBackslashes + 1 : 0;
	}
	if (theBackslashes & 1)
		theText += '\\';
	theText += '"';
	ioStream << theText;
}

bool holdsLineBreak(const char* inText)
{
	return inText && std::strpbrk(inText, "\r\n");
}

// The text with each line break as the escape \010 or \013; a null text stays null.
const char* withEscapedLineBreaks(const char* inText, std::string& outText)
{
	if (!inText)
		return nullptr;
	for (const char* thePos = inText; *thePos; ++thePos)
	{
		if (*thePos == '\n')
			outText += "\\010";
		else if (*thePos == '\r')
			outText += "\\013";
		else
			outText += *thePos;
	}
	return outText.c_str();
}

void writeCommentPart(std::ostream& ioStream, const char* inComment, char inSeparator)
{
	if (isEmptyText(inComment))
		return;
	ioStream.put(inSeparator);
	ioStream.put(';');
	ioStream << inComment;
}
}

void qvResourceRecord::writeData(std::ostream& ioStream, qvResRecType inType, const char* inData,
                                 const char* inOrigin, char inSeparator, bool inAligned)
{
	const int32 theFormat = getRecordFormat(inType);
	if (hasDomainNameDataField(inType) || theFormat == kFormatNSEC3PARAM || theFormat == kFormatNSEC3)
	{
		std::string theData = orEmpty(inData);
		addDomainDataSuffix(isEmptyText(inOrigin) ? std::string("@") : std::string(inOrigin), inType, theData);
		if (inType == kSOARecord && inAligned)
		{
			std::vector<std::string> theFields;
			boost::algorithm::split(theFields, theData, boost::algorithm::is_space());
			if (theFields.size() < 3)
				throw qvException(1834, "SOA data must have more than two fields");
			ioStream << '\t' << theFields[0] << '\t' << theFields[1] << " (";
			for (size_t i = 2; i < theFields.size(); ++i)
				ioStream << "\n\t\t\t" << theFields[i];
			ioStream << ')';
			return;
		}
		ioStream.put(inSeparator);
		writeFields(ioStream, theData, inSeparator);
		return;
	}
	switch (theFormat)
	{
	case kFormatText:
	case kFormatTwoTexts:
		writeQuotedStrings(ioStream, inType, inData, inSeparator);
		return;
	case kFormatCAA:
	{
		ioStream.put(inSeparator);
		std::vector<std::string> theParts;
		qvStringUtils::strToStrVector(orEmpty(inData), theParts, '\t', false, 2);
		if (theParts.size() != 3)
		{
			qvInfoLog::log(0, "CAA record has incorrect number of fields");
			qvAssert(theParts.size() == 3);
			return;
		}
		ioStream << theParts[0] << inSeparator << theParts[1] << inSeparator
		         << qvStringUtils::quoteString(theParts[2]);
		return;
	}
	default:
		ioStream.put(inSeparator);
		writeFields(ioStream, orEmpty(inData), inSeparator);
		return;
	}
}

void qvResourceRecord::write(std::ostream& ioStream, const char* inOwner, const char* inTTL, qvResRecType inType,
                             const char* inData, const char* inComment, un32 inAging, bool inEnabled,
                             bool inNoApexSign, bool inAlwaysTTL, const char* inOrigin, bool inWithClass,
                             char inSeparator, bool inAligned)
{
	if (inType == kUnknownRecord && isEmptyText(inOwner) && isEmptyText(inTTL) && isEmptyText(inData))
	{
		if (!inComment)
		{
			ioStream.setstate(std::ios::badbit);
			return;
		}
		ioStream << ';' << inComment;
		return;
	}
	if (inType == kEmptyLineRecord)
		return;
	if (inType == kControlTTL)
	{
		ioStream << "$TTL " << (isEmptyText(inTTL) ? kDefaultTTLText : inTTL);
		return;
	}
	if (inType == kControlInclude || inType == kControlGenerate)
	{
		if (!inData)
		{
			ioStream.setstate(std::ios::badbit);
			return;
		}
		ioStream << inData;
		writeCommentPart(ioStream, inComment, inSeparator);
		return;
	}
	// A disabled record is one comment line. Quoted text runs on across lines in a zone file, so a name
	// read from one (and a name qualified with it) may hold a line feed: raw, it would end the comment
	// and leave the rest of the record to be read as a line of its own. There each line break is written
	// as its escape, which the reader keeps as written; an enabled record keeps its line breaks, as its
	// quoted text reads back across the lines.
	if (!inEnabled && (holdsLineBreak(inOwner) || holdsLineBreak(inTTL) || holdsLineBreak(inData) ||
	                   holdsLineBreak(inComment)))
	{
		std::string theOwner, theTTL, theData, theComment;
		write(ioStream, withEscapedLineBreaks(inOwner, theOwner), withEscapedLineBreaks(inTTL, theTTL), inType,
		      withEscapedLineBreaks(inData, theData), withEscapedLineBreaks(inComment, theComment), inAging,
		      inEnabled, inNoApexSign, inAlwaysTTL, inOrigin, inWithClass, inSeparator, inAligned);
		return;
	}
	if ((inType == kARecord || inType == kA6Record) && inAligned)
	{
		// The aligned layout names the type it was given: an A6 record stays A6.
		const std::string theOwnerAndTTL = fmt::format("{}  {}", orEmpty(inOwner), orEmpty(inTTL));
		ioStream << fmt::format("{}{: <22} IN    {}    {}", inEnabled ? "" : ";", theOwnerAndTTL,
		                        inType == kA6Record ? "A6" : "A", orEmpty(inData));
		writeCommentPart(ioStream, inComment, inSeparator);
		return;
	}

	if (!inEnabled)
		ioStream.put(';');
	if (inOrigin)
		ioStream << qvStringUtils::qualifyName(orEmpty(inOwner), inOrigin);
	else if (!isEmptyText(inOwner))
		ioStream << inOwner;
	else if (!inNoApexSign)
		ioStream.put('@');
	if (inAging != 0)
		ioStream << inSeparator << "[AGE:" << inAging << ']';
	if (inAlwaysTTL || !isEmptyText(inTTL))
		ioStream << inSeparator << orEmpty(inTTL);
	if (inWithClass)
		ioStream << inSeparator << "IN";
	ioStream << inSeparator << (inType == kUnknownRecord ? "N/A" : typeAsString(inType));
	writeData(ioStream, inType, inData, inOrigin, inSeparator, inAligned);
	writeCommentPart(ioStream, inComment, inSeparator);
}

void qvResourceRecord::write(std::ostream& ioStream, const std::string& inOwner, const std::string& inTTL,
                             qvResRecType inType, const std::string& inData, const std::string& inComment,
                             un32 inAging, bool inEnabled, const char* inOrigin, bool inWithClass, char inSeparator,
                             bool inAligned)
{
	write(ioStream, inOwner.c_str(), inTTL.c_str(), inType, inData.c_str(), inComment.c_str(), inAging, inEnabled,
	      false, true, inOrigin, inWithClass, inSeparator, inAligned);
}

void qvResourceRecord::write(std::ostream& ioStream, char inSeparator, bool inAlwaysTTL, bool inWithClass,
                             bool inNoApexSign) const
{
	write(ioStream, itsName.c_str(), itsTTL.text().c_str(), itsType, itsData.c_str(), comment().c_str(), itsAging,
	      itsEnabled, inNoApexSign, inAlwaysTTL, nullptr, inWithClass, itsAlignedLayout ? '\t' : inSeparator,
	      itsAlignedLayout);
}

void qvResourceRecord::writeWithoutOwner(std::ostream& ioStream, char inSeparator, bool inAlwaysTTL,
                                         bool inWithClass) const
{
	write(ioStream, "", itsTTL.text().c_str(), itsType, itsData.c_str(), comment().c_str(), itsAging, itsEnabled, true,
	      inAlwaysTTL, nullptr, inWithClass, itsAlignedLayout ? '\t' : inSeparator, itsAlignedLayout);
}

std::string qvResourceRecord::asString(const char* inOwner, const char* inTTL, qvResRecType inType,
                                       const char* inData, const char* inComment, un32 inAging, bool inEnabled,
                                       const char* inOrigin, bool inWithClass, char inSeparator, bool inAligned)
{
	std::ostringstream theStream;
	write(theStream, inOwner, inTTL, inType, inData, inComment, inAging, inEnabled, false, true, inOrigin,
	      inWithClass, inSeparator, inAligned);
	return theStream.str();
}

std::string qvResourceRecord::asString(const std::string& inOwner, const std::string& inTTL, qvResRecType inType,
                                       const std::string& inData, const std::string& inComment, un32 inAging,
                                       bool inEnabled, const char* inOrigin, bool inWithClass, char inSeparator,
                                       bool inAligned)
{
	return asString(inOwner.c_str(), inTTL.c_str(), inType, inData.c_str(), inComment.c_str(), inAging, inEnabled,
	                inOrigin, inWithClass, inSeparator, inAligned);
}

std::string qvResourceRecord::asString(const std::string& inOwner, const std::string& inTTL, qvResRecType inType,
                                       const std::string& inData, const std::string& inComment, bool inEnabled,
                                       const char* inOrigin, bool inWithClass, char inSeparator, bool inAligned)
{
	return asString(inOwner.c_str(), inTTL.c_str(), inType, inData.c_str(), inComment.c_str(), 0, inEnabled,
	                inOrigin, inWithClass, inSeparator, inAligned);
}

std::string qvResourceRecord::asString(bool inForceEnabled, bool inWithClass, char inSeparator) const
{
	return asString(itsName.c_str(), itsTTL.text().c_str(), itsType, itsData.c_str(), comment().c_str(), itsAging,
	                itsEnabled || inForceEnabled, nullptr, inWithClass, inSeparator, false);
}

void qvRecordCollection::write(std::ostream& ioStream, bool inWithTTLLine) const
{
	if (inWithTTLLine)
	{
		const std::string& theTTL = getDefaultTTL();
		ioStream << "$TTL " << (theTTL.empty() ? kDefaultTTLText : theTTL.c_str()) << '\n';
	}
	const auto writeRecord = [&](size_t inIndex) {
		const recordData& theEntry = *itsRecordVector[inIndex];
		qvAssert(theEntry.section == kAnswerSection);
		theEntry.record.write(ioStream, itsColumnSeparator, itsAlwaysWriteTTL, true, false);
		ioStream.put('\n');
	};
	const auto isOrdinary = [](const qvResourceRecord& inRecord) {
		return (inRecord.type() >= 1 && inRecord.type() < kNumRecordTypes) ||
		       (inRecord.type() == kUnknownRecord && inRecord.isFromComment());
	};

	const size_t theCount = itsRecordVector.size();
	size_t theIndex = 0;
	for (; theIndex < theCount && !isOrdinary(itsRecordVector[theIndex]->record); ++theIndex)
		writeRecord(theIndex);
	if (theIndex == theCount)
		return;

	// The SOA comes first; it is written once, whatever its place in the list.
	const qvResourceRecord* theSOA = nullptr;
	if (itsRecordVector[theIndex]->record.type() == kSOARecord)
	{
		theSOA = &itsRecordVector[theIndex]->record;
		writeRecord(theIndex++);
	}
	else
	{
		const auto theFirst = itsRecords.find(kSOARecord);
		if (theFirst != itsRecords.end())
		{
			theSOA = &theFirst->second.record;
			qvAssert(theFirst->second.section == kAnswerSection);
			theSOA->write(ioStream, itsColumnSeparator, itsAlwaysWriteTTL, true, false);
			ioStream.put('\n');
		}
	}
	for (; theIndex < theCount; ++theIndex)
		if (&itsRecordVector[theIndex]->record != theSOA)
			writeRecord(theIndex);
}

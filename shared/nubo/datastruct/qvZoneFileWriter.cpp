// The zone master-file text of records and record collections, with the suite's conventions:
// comment and empty-line records, disabled records written as comments, aging tags.
#include <fmt/format.h>

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>

#include <charconv>
#include <cstring>
#include <locale>
#include <ostream>
#include <sstream>
#include <string_view>
#include <vector>

#include "datastruct/qvRecordCollection.h"
#include "datastruct/qvRecordLineWriter.h"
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
template <typename Out>
void writeFields(Out& ioStream, const std::string& inData, char inSeparator)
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
template <typename Out>
void writeQuotedStrings(Out& ioStream, qvResRecType inType, const char* inData, char inSeparator)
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

// Whether the character ends a word where it stands outside quotes: a blank or TAB, a comment, a group
// parenthesis or a line break.
bool endsOwnerWord(char inChar)
{
	return inChar == ' ' || inChar == '\t' || inChar == ';' || inChar == '(' || inChar == ')' || inChar == '\n' ||
	       inChar == '\r';
}

// Whether the backslash at the position escapes the character after it: a backslash at the end, or one
// before a line break, would escape what follows the owner or break the line.
bool escapesNext(const char* inPos)
{
	return inPos[1] != '\0' && inPos[1] != '\n' && inPos[1] != '\r';
}

// The owner as the reader takes it back. Names are held as zone-file text, escapes and quoted stretches
// as they were written, so most are written as held; a name that did not come from such a word (an owner
// made of an $ORIGIN beginning with '$', an edit, a reply) may hold what the reader takes otherwise: a
// leading '$' starts a control statement, a character of endsOwnerWord outside quotes ends the name, a
// quote left open runs on to the next line, a backslash at the end escapes the separator. Each of them
// gets a backslash (a line break its escape \010 or \013); other names are returned as they are.
const char* readableOwner(const char* inOwner, std::string& outText)
{
	if (isEmptyText(inOwner))
		return inOwner;
	// Whether the quotes pair up, and whether anything needs a backslash when they do.
	bool theInQuotes = false;
	bool theReadable = *inOwner != '$';
	for (const char* thePos = inOwner; *thePos; ++thePos)
	{
		if (*thePos == '\\')
		{
			if (!escapesNext(thePos))
				theReadable = false;
			else
				++thePos;
		}
		else if (*thePos == '"')
			theInQuotes = !theInQuotes;
		else if (!theInQuotes && endsOwnerWord(*thePos))
			theReadable = false;
	}
	if (theReadable && !theInQuotes)
		return inOwner;
	// Quotes that do not pair up are plain characters of the name.
	const bool theQuotesPair = !theInQuotes;
	theInQuotes = false;
	for (const char* thePos = inOwner; *thePos; ++thePos)
	{
		const char theChar = *thePos;
		if (theChar == '\\' && escapesNext(thePos))
		{
			outText += theChar;
			outText += *++thePos;
			continue;
		}
		if (theChar == '\\')
			outText += '\\';
		else if (theChar == '"' && theQuotesPair)
			theInQuotes = !theInQuotes;
		else if (!theInQuotes)
		{
			if (theChar == '\n' || theChar == '\r')
			{
				outText += theChar == '\n' ? "\\010" : "\\013";
				continue;
			}
			if (theChar == '"' || endsOwnerWord(theChar) || (theChar == '$' && thePos == inOwner))
				outText += '\\';
		}
		outText += theChar;
	}
	return outText.c_str();
}

template <typename Out>
void writeCommentPart(Out& ioStream, const char* inComment, char inSeparator)
{
	if (isEmptyText(inComment))
		return;
	ioStream.put(inSeparator);
	ioStream.put(';');
	ioStream << inComment;
}

template <typename Out>
void writeDataText(Out& ioStream, qvResRecType inType, const char* inData, const char* inOrigin, char inSeparator,
                   bool inAligned)
{
	using Record = qvResourceRecord;
	const int32 theFormat = Record::getRecordFormat(inType);
	if (Record::hasDomainNameDataField(inType) || theFormat == kFormatNSEC3PARAM || theFormat == kFormatNSEC3)
	{
		std::string theData = orEmpty(inData);
		Record::addDomainDataSuffix(isEmptyText(inOrigin) ? std::string("@") : std::string(inOrigin), inType, theData);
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

template <typename Out>
void writeRecordText(Out& ioStream, const char* inOwner, const char* inTTL, qvResRecType inType, const char* inData,
                     const char* inComment, un32 inAging, bool inEnabled, bool inNoApexSign, bool inAlwaysTTL,
                     const char* inOrigin, bool inWithClass, char inSeparator, bool inAligned)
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
		writeRecordText(ioStream, withEscapedLineBreaks(inOwner, theOwner), withEscapedLineBreaks(inTTL, theTTL), inType,
		      withEscapedLineBreaks(inData, theData), withEscapedLineBreaks(inComment, theComment), inAging,
		      inEnabled, inNoApexSign, inAlwaysTTL, inOrigin, inWithClass, inSeparator, inAligned);
		return;
	}
	if ((inType == kARecord || inType == kA6Record) && inAligned)
	{
		// The aligned layout names the type it was given: an A6 record stays A6.
		std::string theReadable;
		const std::string theOwnerAndTTL =
		    fmt::format("{}  {}", orEmpty(readableOwner(inOwner, theReadable)), orEmpty(inTTL));
		ioStream << fmt::format("{}{: <22} IN    {}    {}", inEnabled ? "" : ";", theOwnerAndTTL,
		                        inType == kA6Record ? "A6" : "A", orEmpty(inData));
		writeCommentPart(ioStream, inComment, inSeparator);
		return;
	}

	if (!inEnabled)
		ioStream.put(';');
	std::string theReadable;
	if (inOrigin)
	{
		const std::string theName = qvStringUtils::qualifyName(orEmpty(inOwner), inOrigin);
		ioStream << readableOwner(theName.c_str(), theReadable);
	}
	else if (!isEmptyText(inOwner))
		ioStream << readableOwner(inOwner, theReadable);
	else if (!inNoApexSign)
		ioStream.put('@');
	if (inAging != 0)
		ioStream << inSeparator << "[AGE:" << inAging << ']';
	if (inAlwaysTTL || !isEmptyText(inTTL))
		ioStream << inSeparator << orEmpty(inTTL);
	if (inWithClass)
		ioStream << inSeparator << "IN";
	ioStream << inSeparator << (inType == kUnknownRecord ? "N/A" : qvResourceRecord::typeAsString(inType));
	writeDataText(ioStream, inType, inData, inOrigin, inSeparator, inAligned);
	writeCommentPart(ioStream, inComment, inSeparator);
}

// Text put together in a block of memory (the buffer given, kept from one sink to the next) that goes to
// the stream when it is full and at the end, so that the stream's own steps are taken once a block instead of once a piece. It takes the pieces
// a stream takes here, as a stream with the default format takes them, and takes nothing more once it is
// bad (a null text, a record that cannot be written, or a stream that failed), as a stream does.
class TextSink
{
public:
	static constexpr size_t kBlock = 64 * 1024;

	TextSink(std::ostream& ioStream, std::string& ioBuffer) : itsStream(ioStream), itsBlock(ioBuffer)
	{
		if (itsBlock.size() < kBlock)
			itsBlock.resize(kBlock);
	}
	TextSink(const TextSink&) = delete;
	TextSink& operator=(const TextSink&) = delete;

	TextSink& operator<<(const std::string& inText) { return append(inText.data(), inText.size()); }
	TextSink& write(std::string_view inText) { return append(inText.data(), inText.size()); }
	TextSink& operator<<(const char* inText)
	{
		if (!inText)
		{
			itsBad = true;
			return *this;
		}
		return append(inText, std::strlen(inText));
	}
	TextSink& operator<<(char inChar) { return put(inChar); }
	TextSink& operator<<(un32 inNumber)
	{
		char theDigits[16];
		const std::to_chars_result theEnd = std::to_chars(theDigits, theDigits + sizeof(theDigits), inNumber);
		return append(theDigits, static_cast<size_t>(theEnd.ptr - theDigits));
	}
	TextSink& put(char inChar)
	{
		if (itsUsed == kBlock)
			write();
		if (!itsBad)
			itsBlock[itsUsed++] = inChar;
		return *this;
	}
	void setstate(std::ios::iostate) { itsBad = true; }
	// Hands the rest to the stream, and the stream is bad when the text was.
	void finish()
	{
		write();
		if (itsBad)
			itsStream.setstate(std::ios::badbit);
	}

	// Whether the stream formats as this sink does: no exceptions asked for, the default format and no
	// grouping of digits. A stream that also is good takes the sink's text.
	static bool formatsAsText(const std::ostream& inStream)
	{
		return inStream.exceptions() == std::ios::goodbit && inStream.flags() == (std::ios::dec | std::ios::skipws) &&
		       inStream.width() == 0 && std::use_facet<std::numpunct<char>>(inStream.getloc()).grouping().empty();
	}

private:
	TextSink& append(const char* inText, size_t inLength)
	{
		if (itsBad || inLength == 0)
			return *this;
		if (kBlock - itsUsed < inLength)
		{
			write();
			if (inLength >= kBlock)
			{
				// A piece larger than the block goes as it is.
				if (!itsBad)
				{
					itsStream.write(inText, static_cast<std::streamsize>(inLength));
					if (!itsStream.good())
						itsBad = true;
				}
				return *this;
			}
		}
		if (!itsBad)
		{
			std::memcpy(&itsBlock[itsUsed], inText, inLength);
			itsUsed += inLength;
		}
		return *this;
	}
	// What was taken goes out, also when nothing more is taken.
	void write()
	{
		if (itsUsed == 0)
			return;
		itsStream.write(itsBlock.data(), static_cast<std::streamsize>(itsUsed));
		itsUsed = 0;
		if (!itsStream.good())
			itsBad = true;
	}

	std::ostream& itsStream;
	std::string& itsBlock;
	size_t itsUsed = 0;
	bool itsBad = false;
};
}

// ---- The public forms ----

void qvResourceRecord::writeData(std::ostream& ioStream, qvResRecType inType, const char* inData,
                                 const char* inOrigin, char inSeparator, bool inAligned)
{
	writeDataText(ioStream, inType, inData, inOrigin, inSeparator, inAligned);
}

void qvResourceRecord::write(std::ostream& ioStream, const char* inOwner, const char* inTTL, qvResRecType inType,
                             const char* inData, const char* inComment, un32 inAging, bool inEnabled,
                             bool inNoApexSign, bool inAlwaysTTL, const char* inOrigin, bool inWithClass,
                             char inSeparator, bool inAligned)
{
	writeRecordText(ioStream, inOwner, inTTL, inType, inData, inComment, inAging, inEnabled, inNoApexSign,
	                inAlwaysTTL, inOrigin, inWithClass, inSeparator, inAligned);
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
	if (ioStream.good() && TextSink::formatsAsText(ioStream))
	{
		std::string theBlock;
		TextSink theSink(ioStream, theBlock);
		try
		{
			writeTo(theSink, inWithTTLLine);
		}
		catch (...)
		{
			// The text before a record that could not be written is in the stream, as piece by piece.
			theSink.finish();
			throw;
		}
		theSink.finish();
	}
	else
		writeTo(ioStream, inWithTTLLine);
}

template <typename Out>
void qvRecordCollection::writeTo(Out& ioStream, bool inWithTTLLine) const
{
	if (inWithTTLLine)
	{
		const std::string& theTTL = getDefaultTTL();
		ioStream << "$TTL " << (theTTL.empty() ? kDefaultTTLText : theTTL.c_str()) << '\n';
	}
	// As the record's own write with the class, the collection's separator and TTL rule.
	const auto writeRecord = [&](Out& ioOut, const qvResourceRecord& inRecord) {
		writeRecordText(ioOut, inRecord.name().c_str(), inRecord.ttl().c_str(), inRecord.type(), inRecord.data().c_str(),
		                inRecord.comment().c_str(), inRecord.aging(), inRecord.isEnabled(), false, itsAlwaysWriteTTL,
		                nullptr, true, inRecord.alignedLayout() ? '\t' : itsColumnSeparator, inRecord.alignedLayout());
	};
	const auto writeEntry = [&](size_t inIndex) {
		const recordData& theEntry = *itsRecordVector[inIndex];
		qvAssert(theEntry.section == kAnswerSection);
		writeRecord(ioStream, theEntry.record);
		ioStream.put('\n');
	};
	const auto isOrdinary = [](const qvResourceRecord& inRecord) {
		return (inRecord.type() >= 1 && inRecord.type() < kNumRecordTypes) ||
		       (inRecord.type() == kUnknownRecord && inRecord.isFromComment());
	};

	const size_t theCount = itsRecordVector.size();
	size_t theIndex = 0;
	for (; theIndex < theCount && !isOrdinary(itsRecordVector[theIndex]->record); ++theIndex)
		writeEntry(theIndex);
	if (theIndex == theCount)
		return;

	// The SOA comes first; it is written once, whatever its place in the list.
	const qvResourceRecord* theSOA = nullptr;
	if (itsRecordVector[theIndex]->record.type() == kSOARecord)
	{
		theSOA = &itsRecordVector[theIndex]->record;
		writeEntry(theIndex++);
	}
	else
	{
		const auto theFirst = itsRecords.find(kSOARecord);
		if (theFirst != itsRecords.end())
		{
			theSOA = &theFirst->second.record;
			qvAssert(theFirst->second.section == kAnswerSection);
			writeRecord(ioStream, *theSOA);
			ioStream.put('\n');
		}
	}
	for (; theIndex < theCount; ++theIndex)
		if (&itsRecordVector[theIndex]->record != theSOA)
			writeEntry(theIndex);
}

// ---- Line by line ----

class qvRecordLineWriter::sink : public TextSink
{
public:
	using TextSink::TextSink;
};

qvRecordLineWriter::qvRecordLineWriter(std::ostream& ioStream, bool inGatherLines)
    : itsStream(ioStream), itsDefaultFormat(TextSink::formatsAsText(ioStream))
{
	if (inGatherLines && itsDefaultFormat && itsStream.good())
		itsSink = std::make_unique<sink>(itsStream, itsLine);
}

qvRecordLineWriter::~qvRecordLineWriter()
{
	finish();
}

void qvRecordLineWriter::finish()
{
	if (itsSink)
	{
		itsSink->finish();
		itsSink.reset();
	}
}

void qvRecordLineWriter::writeLine(const qvResourceRecord& inRecord, const char* inOrigin, bool inWithClass,
                                   char inSeparator, bool inAligned, std::string_view inPrefix)
{
	const auto writeText = [&](auto& ioOut) {
		writeRecordText(ioOut, inRecord.name().c_str(), inRecord.ttl().c_str(), inRecord.type(),
		                inRecord.data().c_str(), inRecord.comment().c_str(), inRecord.aging(), inRecord.isEnabled(),
		                false, true, inOrigin, inWithClass, inSeparator, inAligned);
	};
	if (itsSink)
	{
		itsSink->write(inPrefix);
		writeText(*itsSink);
		itsSink->put('\n');
		return;
	}
	if (!itsDefaultFormat || !itsStream.good())
	{
		// A failed stream is still offered the line, as the record's own write offers it.
		if (!inPrefix.empty())
			itsStream << inPrefix;
		writeText(itsStream);
		itsStream << '\n';
		itsStream.flush();
		return;
	}
	TextSink theSink(itsStream, itsLine);
	theSink.write(inPrefix);
	writeText(theSink);
	theSink.put('\n');
	theSink.finish();
	itsStream.flush();
}

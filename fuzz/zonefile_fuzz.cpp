// Zone master files: the whole-zone reader with the zone-file writer, the field-based reader of the
// client's editor, and the record data checks. Syntax errors are qvExceptions; a zone that reads
// must write a text that reads, and once written it must read back to the same enabled records.
#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

#include "datastruct/qvRecordCollection.h"
#include "datastruct/qvResRecType.h"
#include "datastruct/qvResourceRecord.h"
#include "datastruct/qvResourceRecordUtils.h"
#include "messages/qvException.h"
#include "parser/qvMasterFileParser.h"
#include "qvFuzz.h"

namespace
{
const char* const kOrigin = "example.com.";
constexpr un32 kMaxRoundTripRecords = 4096;

std::string zoneText(const qvRecordCollection& inZone)
{
	std::ostringstream theStream;
	inZone.write(theStream, true);
	return theStream.str();
}

// Whether a record is compared (see recordsOf).
bool isCompared(const qvResourceRecord& inRecord)
{
	return inRecord.isEnabled() && inRecord.type() != kUnknownRecord;
}

// Each enabled record as one line of its fields, in the collection's order. Comment lines and
// disabled records are left out: a comment whose text reads as a record is a disabled record by the
// format's own rule, so they may trade places when a zone is written and read again.
std::vector<std::string> recordsOf(const qvRecordCollection& inZone)
{
	std::vector<std::string> theRecords;
	for (un32 i = 0; i < inZone.size(); ++i)
	{
		const qvResourceRecord& theRecord = *inZone.getNthRecord(i);
		if (!isCompared(theRecord))
			continue;
		theRecords.push_back(theRecord.name() + '|' + theRecord.ttl() + '|' + std::to_string(theRecord.type()) + '|' +
		                     theRecord.data() + '|' + theRecord.comment() + '|' + (theRecord.isEnabled() ? "1" : "0") +
		                     '|' + std::to_string(theRecord.aging()));
	}
	return theRecords;
}

size_t comparedCount(const qvRecordCollection& inZone)
{
	size_t theCount = 0;
	for (un32 i = 0; i < inZone.size(); ++i)
		theCount += isCompared(*inZone.getNthRecord(i)) ? 1 : 0;
	return theCount;
}

// The written zone, read back with the qualification the zone was first read with: a reader that
// qualifies names would make one record of two that differ only by a name made absolute, as the
// first reader keeps names that stand before an $ORIGIN line relative.
void readWritten(const std::string& inText, bool inQualifyNames, qvRecordCollection& outZone)
{
	std::istringstream theStream(inText);
	qvMasterFileParser theParser(&theStream, "written.zone", kOrigin, inQualifyNames, true);
	try
	{
		theParser.getAllRecords(outZone, false);
	}
	catch (const qvException& theException)
	{
		QV_FUZZ_CHECK(false, std::string("the written zone does not read: ") + theException.what() + "\n" + inText);
	}
}

// Each $GENERATE may give 65536 records; a few statements, and short runs when they are expanded,
// reach every path, and long runs would slow every fuzzing step down to a few a second.
bool smallGenerates(const std::string& inText, bool inExpanded)
{
	std::string theLower(inText);
	std::transform(theLower.begin(), theLower.end(), theLower.begin(),
	               [](unsigned char inChar) { return static_cast<char>(std::tolower(inChar)); });
	size_t theCount = 0;
	for (size_t thePos = theLower.find("generate"); thePos != std::string::npos;
	     thePos = theLower.find("generate", thePos + 1))
	{
		if (++theCount > 2)
			return false;
		if (!inExpanded)
			continue;
		// The range is the word after the keyword, when it stands on the same line.
		const size_t theStart = theLower.find_first_not_of(" \t", thePos + 8);
		const size_t theEnd = theStart == std::string::npos ? theStart : theLower.find_first_of(" \t\r\n;(", theStart);
		int64 theFirst, theLast, theStep;
		if (theStart != std::string::npos &&
		    qvMasterFileParser::parseGenValue(theLower.substr(theStart, theEnd - theStart), theFirst, theLast, theStep) &&
		    theLast >= theFirst && (theLast - theFirst) / theStep >= static_cast<int64>(kMaxRoundTripRecords))
			return false;
	}
	return true;
}

void checkZone(const std::string& inText, un8 inFlags)
{
	if (!smallGenerates(inText, (inFlags & 4) == 0))
		return;
	std::istringstream theStream(inText);
	qvMasterFileParser theParser(&theStream, "fuzz.zone", kOrigin, (inFlags & 1) != 0, true);
	theParser.itsEmptyLineRecords = (inFlags & 2) != 0;
	theParser.itsKeepControls = (inFlags & 4) != 0;
	qvRecordCollection theZone(kOrigin);
	try
	{
		theParser.getAllRecords(theZone, (inFlags & 8) != 0);
	}
	catch (const qvException&)
	{
		return;
	}
	for (un32 i = 0; i < theZone.size(); ++i)
	{
		const qvResourceRecord& theRecord = *theZone.getNthRecord(i);
		(void)qvResourceRecordUtils::checkSyntax(theRecord.name(), theRecord.ttl(), theRecord.type(), theRecord.data(),
		                                         (inFlags & 16) != 0, (inFlags & 32) != 0);
	}
	// Once written, the zone reads back to the same enabled records, however the writer lays them out.
	// The records of a long $GENERATE run differ only by their counter: a few thousand of them show
	// what the whole run would, and reading 65536 of them three times over outlasts a fuzzing step.
	if (theZone.size() > kMaxRoundTripRecords)
		return;
	const std::string theText = zoneText(theZone);
	qvRecordCollection theSecond(kOrigin);
	readWritten(theText, (inFlags & 1) != 0, theSecond);
	QV_FUZZ_CHECK(comparedCount(theSecond) == comparedCount(theZone), inText + "\n-> " + theText);
	const std::string theSecondText = zoneText(theSecond);
	// The reader makes the same records of the same text under the same settings: a second text equal
	// to the first reads back to the second zone, as that zone was read from it.
	if (theSecondText == theText)
		return;
	qvRecordCollection theThird(kOrigin);
	readWritten(theSecondText, (inFlags & 1) != 0, theThird);
	QV_FUZZ_CHECK(recordsOf(theThird) == recordsOf(theSecond), theText + "\n-> " + theSecondText);
}

void checkFields(const std::string& inText, un8 inFlags)
{
	std::istringstream theStream(inText);
	qvMasterFileParser theParser(&theStream, "", kOrigin, (inFlags & 1) != 0, true);
	std::string theName, theTTL, theData, theComment;
	qvResRecType theType = kUnknownRecord;
	un32 theAging = 0;
	bool theEnabled = true;
	try
	{
		for (int i = 0; i < 4096 && theParser.getNextRecord(theName, theTTL, theType, theData, theComment, theAging,
		                                                    theEnabled);
		     ++i)
			(void)qvResourceRecordUtils::checkSyntax(theName, theTTL, theType, theData, true, false);
	}
	catch (const qvException&)
	{
	}
	qvMasterFileParser theCommentParser(static_cast<std::istream*>(nullptr), "", kOrigin, false, true);
	qvResourceRecord theRecord;
	try
	{
		(void)theCommentParser.parseCommentFromString(inText, theRecord);
	}
	catch (const qvException&)
	{
	}
	int64 theStart, theStop, theStep;
	(void)qvMasterFileParser::parseGenValue(inText, theStart, theStop, theStep);
	(void)qvMasterFileParser::strIsTTL(inText);
}

void checkData(qvFuzzData& ioData)
{
	const qvResRecType theType = static_cast<qvResRecType>(ioData.takeUn8());
	const std::string theName = ioData.takeText();
	const std::string theTTL = ioData.takeText();
	const std::string theData = ioData.takeRest();
	(void)qvResourceRecordUtils::checkSyntax(theName, theTTL, theType, theData, true, true);
	(void)qvResourceRecordUtils::checkSyntax(theName, theTTL, theType, theData, false, false);
	(void)qvResourceRecordUtils::formatTxtRecords(theData);
	(void)qvResourceRecordUtils::isControlGenerate(theData);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
	qvFuzzSetUp();
	qvFuzzData theData(inData, inSize);
	const un8 theWhich = theData.takeUn8();
	const un8 theFlags = theData.takeUn8();
	switch (theWhich % 3)
	{
	case 0:
		checkZone(theData.takeRest(), theFlags);
		break;
	case 1:
		checkFields(theData.takeRest(), theFlags);
		break;
	default:
		checkData(theData);
		break;
	}
	return 0;
}

#include "handlers/sxHistoryHandlers.h"

#include <cstdio>
#include <ctime>

#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "sxWire.h"

namespace
{
bool equalIgnoringCase(const std::string& inA, const std::string& inB)
{
	return inA.size() == inB.size() && sxWire::containsIgnoringCase(inA, inB);
}

// GetObjectLog (0x208B). Payload: object ID (0xFFFFFFFF every object of the type), object type,
// user name (empty: any; else equal, letter case ignored), start and end time (0: open),
// entry limit, data text (empty: any; else part of the data, letter case ignored). Reply: the
// matching history entries up to the end: object name, object ID, object type, time, user name,
// save comment, data. Of more than the limit, the newest are given, oldest first. The journal
// notes the object, type, times and limit.
un16 getObjectLog(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	const un32 theObjectId = theReader.getUn32();
	const un32 theObjectType = theReader.getUn32();
	const std::string theUser = theReader.getConstStrPtr();
	const un32 theStart = theReader.getUn32();
	const un32 theEnd = theReader.getUn32();
	const un32 theLimit = theReader.getUn32();
	const std::string theData = theReader.getConstStrPtr();
	if (const un16 theResult = ioRequest.end())
		return theResult;
	// The filters' texts stay out of the journal.
	ioRequest.itsNote = "object=" + std::to_string(theObjectId) + " type=" + std::to_string(theObjectType) +
	                    " start=" + std::to_string(theStart) + " end=" + std::to_string(theEnd) +
	                    " limit=" + std::to_string(theLimit);
	std::vector<const sxHistoryEntry*> theEntries;
	for (const sxHistoryEntry& theEntry : ioRequest.itsData.itsHistory)
		if ((theObjectId == kNoID || theEntry.itsObjectId == theObjectId) && theEntry.itsObjectType == theObjectType &&
		    (theUser.empty() || equalIgnoringCase(theEntry.itsUserName, theUser)) &&
		    (theStart == 0 || theEntry.itsTime >= theStart) && (theEnd == 0 || theEntry.itsTime <= theEnd) &&
		    sxWire::containsIgnoringCase(theEntry.itsData, theData))
			theEntries.push_back(&theEntry);
	const size_t theFirst = theEntries.size() > theLimit ? theEntries.size() - theLimit : 0;
	qvNetWriter& theWriter = ioRequest.itsWriter;
	for (size_t i = theFirst; i < theEntries.size(); ++i)
	{
		const sxHistoryEntry& theEntry = *theEntries[i];
		theWriter.putString(theEntry.itsObjectName);
		theWriter.putUn32(theEntry.itsObjectId);
		theWriter.putUn32(theEntry.itsObjectType);
		theWriter.putUn32(theEntry.itsTime);
		theWriter.putString(theEntry.itsUserName);
		theWriter.putString(theEntry.itsComment);
		theWriter.putString(theEntry.itsData);
	}
	return 0;
}

void putField(qvNetWriter& outWriter, const sxField& inField)
{
	switch (inField.itsKind)
	{
	case sxField::field_u8:
	case sxField::field_bool:
		outWriter.putUn8(static_cast<un8>(inField.itsNumber));
		break;
	case sxField::field_u16:
		outWriter.putUn16(static_cast<un16>(inField.itsNumber));
		break;
	case sxField::field_u32:
	case sxField::field_i32:
	case sxField::field_time:
		outWriter.putUn32(inField.itsNumber);
		break;
	case sxField::field_text:
		outWriter.putString(inField.itsText);
		break;
	case sxField::field_address:
		outWriter.putData(inField.itsAddress.getAddress(), 16);
		break;
	}
}

// The number a field holds: a number field's, a text's in decimal or (for a time) as
// "YYYY-MM-DD HH:MM:SS" in UTC; false when it holds none.
bool fieldNumber(const sxField& inField, un32& outNumber)
{
	if (inField.itsKind != sxField::field_text)
	{
		outNumber = inField.itsNumber;
		return inField.itsKind != sxField::field_address;
	}
	const std::string& theText = inField.itsText;
	if (!theText.empty() && theText.size() <= 10 && theText.find_first_not_of("0123456789") == std::string::npos)
	{
		const unsigned long long theValue = std::stoull(theText);
		outNumber = static_cast<un32>(theValue);
		return theValue <= 0xFFFFFFFFull;
	}
	std::tm theTime{};
	char theEnd = 0;
	if (std::sscanf(theText.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &theTime.tm_year, &theTime.tm_mon, &theTime.tm_mday,
	                &theTime.tm_hour, &theTime.tm_min, &theTime.tm_sec, &theEnd) != 6)
		return false;
	theTime.tm_year -= 1900;
	theTime.tm_mon -= 1;
	const time_t theSeconds = timegm(&theTime);
	if (theSeconds < 0 || theSeconds > 0xFFFFFFFFll)
		return false;
	outNumber = static_cast<un32>(theSeconds);
	return true;
}

// Whether the log row passes the query: its "loglevel" at most the level asked, a text field that
// holds the text (letter case ignored; an empty text: any row), and its "timestamp" not before
// the from time nor after the to time (0: open). A row without a readable level passes the level
// filter; one without a readable time passes open time bounds only.
bool logRowPasses(const sxSystemLog& inLog, const std::vector<sxField>& inRow, un32 inLevel,
                  const std::string& inText, un32 inFrom, un32 inTo)
{
	bool theText = inText.empty();
	for (size_t i = 0; i < inRow.size() && i < inLog.itsColumns.size(); ++i)
	{
		const sxField& theField = inRow[i];
		const std::string& theColumn = inLog.itsColumns[i];
		un32 theNumber = 0;
		const bool theHasNumber = fieldNumber(theField, theNumber);
		if (theColumn == "loglevel" && theHasNumber && theNumber > inLevel)
			return false;
		if (theColumn == "timestamp" && (inFrom != 0 || inTo != 0))
		{
			if (!theHasNumber || (inFrom != 0 && theNumber < inFrom) || (inTo != 0 && theNumber > inTo))
				return false;
		}
		if (theField.itsKind == sxField::field_text && sxWire::containsIgnoringCase(theField.itsText, inText))
			theText = true;
	}
	return theText;
}

// SystemMessageQuery (0x20BD). Payload: log level, text filter, from and to time, row limit; all
// but the text journalled. Reply: the column names (counted), then the fixture's rows, each field
// in its wire type, up to the end: every row, or, when the fixture's log is filtered, the rows that
// pass the query (logRowPasses), of more than the row limit the last ones.
un16 systemMessageQuery(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	const un32 theLevel = theReader.getUn32();
	const std::string theText = theReader.getConstStrPtr();
	const un32 theFrom = theReader.getUn32();
	const un32 theTo = theReader.getUn32();
	const un32 theLimit = theReader.getUn32();
	if (const un16 theResult = ioRequest.end())
		return theResult;
	ioRequest.itsNote = "level=" + std::to_string(theLevel) + " from=" + std::to_string(theFrom) +
	                    " to=" + std::to_string(theTo) + " limit=" + std::to_string(theLimit);
	const sxSystemLog& theLog = ioRequest.itsData.itsSystemLog;
	qvNetWriter& theWriter = ioRequest.itsWriter;
	theWriter.putUn32(static_cast<un32>(theLog.itsColumns.size()));
	for (const std::string& theColumn : theLog.itsColumns)
		theWriter.putString(theColumn);
	std::vector<const std::vector<sxField>*> theRows;
	for (const std::vector<sxField>& theRow : theLog.itsRows)
		if (!theLog.itsFiltered || logRowPasses(theLog, theRow, theLevel, theText, theFrom, theTo))
			theRows.push_back(&theRow);
	const size_t theKept = theLog.itsFiltered ? theLimit : theRows.size();
	for (size_t i = theRows.size() > theKept ? theRows.size() - theKept : 0; i < theRows.size(); ++i)
		for (const sxField& theField : *theRows[i])
			putField(theWriter, theField);
	return 0;
}
}

namespace sxHistoryHandlers
{
const std::vector<sxRequestType>& types()
{
	static const std::vector<sxRequestType> sTypes{
	    {0x208B, "vuzNOT_GetObjectLog", "GetObjectLog", sxAccess::reads, &getObjectLog},
	    {0x20BD, "vuzNOT_SystemMessageQuery", "SystemMessageQuery", sxAccess::reads, &systemMessageQuery},
	};
	return sTypes;
}
}

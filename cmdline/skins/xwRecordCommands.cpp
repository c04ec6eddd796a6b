// The record commands: print, add, edit, delete, enable, disable, findRec, delRec, verify and
// defaultTTL. Each makes its zone the current open zone first; the changes stay in the zone
// window until the zone is saved.
#include "skins/xwApplicationSkin.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <string_view>
#include <sstream>

#include "controllers/xwZoneWindow.h"
#include "datastruct/qvRecordCollection.h"
#include "datastruct/qvRecordLineWriter.h"
#include "datastruct/qvResourceRecord.h"
#include "engine/xwZoneEditAction.h"
#include "engine/xwZoneTableInfo.h"
#include "messages/qvException.h"
#include "messages/qvMessage.h"
#include "parser/qvMasterFileParser.h"
#include "users/xwUserInfo.h"
#include "util/qvMessageReporter.h"
#include "util/qvStringParser.h"
#include "util/qvStringUtils.h"
#include "xwCmdlineParser.h"

namespace
{
// Kept apart from -1, which a user may type for the last record or the end of the zone. Commands
// that need a number can so tell "none given" from "the last one".
constexpr int32 kNoRecordNumber = -2;

// Returns false so that a command can report and fail in one return statement.
bool reportRecordFailure(const char* inText)
{
	qvMessageReporter::reportMessage(qvMessage(inText));
	return false;
}

// A signed decimal number; the default when none can be read.
int32 readRecordNumber(std::istream& inStream, int32 inDefault)
{
	xwCmdlineParser::skipBlanks(inStream);
	int32 theNumber = 0;
	if (inStream >> theNumber)
		return theNumber;
	// A failed read sets the fail bit, which would block every later read of the same arguments.
	// It is dropped here, while the end of the stream stays known, so the caller can go on reading
	// words after the default was taken.
	inStream.clear(inStream.eof() ? std::ios::eofbit : std::ios::goodbit);
	return inDefault;
}

// The next blank-separated word as typed, double quotes included.
std::string readRawWord(std::istream& inStream)
{
	xwCmdlineParser::skipBlanks(inStream);
	std::string theWord;
	for (int theChar = inStream.peek(); theChar != std::char_traits<char>::eof() && theChar != ' ' && theChar != '\t' &&
	                                    theChar != '\n' && theChar != '\r';
	     theChar = inStream.peek())
		theWord += static_cast<char>(inStream.get());
	// A peek at a stream that has already ended sets the fail bit too. Keeping the end bit alone
	// lets callers ask again and get empty words, which is how their loops find the end of the
	// arguments.
	if (inStream.eof())
		inStream.clear(std::ios::eofbit);
	return theWord;
}

// The index, " : ", "-" for a disabled record, the record's line as the zone-file writer gives it:
// no origin, the class, TAB separators.
void writeNumberedRecord(qvRecordLineWriter& ioWriter, un32 inIndex, bool inWithNumber, const qvResourceRecord& inRecord)
{
	// Ten digits for the largest 32-bit index, three characters for " : " and one for the dash
	// make 14, so 24 is enough. Record 12, disabled, gets the prefix "12 : -"; without a number it
	// gets just "-".
	char thePrefix[24];
	char* theEnd = thePrefix;
	if (inWithNumber)
	{
		theEnd = std::to_chars(theEnd, thePrefix + sizeof(thePrefix), inIndex).ptr;
		theEnd = std::copy_n(" : ", 3, theEnd);
	}
	if (!inRecord.isEnabled())
		*theEnd++ = '-';
	ioWriter.writeLine(inRecord, nullptr, true, '\t', false,
	                   std::string_view(thePrefix, static_cast<size_t>(theEnd - thePrefix)));
}

un32 countAllRecords(const xwZoneWindow* inWindow)
{
	// Counts over any type and any section, the same filters getNthRecord is called with in this
	// code. The numbers printed by one command therefore mean the same records in another; a
	// narrower filter here would shift them.
	return inWindow->itsRecords.countRecords(kAnyRecordType, kAnySection);
}

// From the index on, the first record with this owner (letter case ignored), type and data
// (letter case ignored, or "*" for any); the index is left at it, or at the count.
const qvResourceRecord* findNextRecord(const qvRecordCollection& inRecords, const std::string& inOwner,
                                       qvResRecType inType, const std::string& inData, un32& ioIndex)
{
	const un32 theCount = inRecords.countRecords(kAnyRecordType, kAnySection);
	const std::string theOwner = qvStringUtils::lowercase(inOwner);
	const std::string theData = qvStringUtils::lowercase(inData);
	// The index is not moved past a match. A caller that searches again must first delete the
	// record or step over it, or it gets the same record back for good.
	for (; ioIndex < theCount; ++ioIndex)
	{
		const qvResourceRecord* const theRecord = inRecords.getNthRecord(ioIndex, kAnyRecordType, kAnySection);
		if (theRecord && theRecord->type() == inType && qvStringUtils::lowercase(theRecord->name()) == theOwner &&
		    (inData == "*" || qvStringUtils::lowercase(theRecord->data()) == theData))
			return theRecord;
	}
	return nullptr;
}

// The record text of add and edit, and the checks both make of it after their own: a comment
// record's empty fields, the data (an A record may stay empty for a user who may have an address
// assigned from a range).
struct recordText
{
	std::string itsOwner;
	std::string itsTTL;
	qvResRecType itsType = kUnknownRecord;
	std::string itsData;
	std::string itsComment;
	un32 itsAging = 0;
	bool itsEnabled = true;

	bool read(const std::string& inZoneName, std::istream& inStream)
	{
		return xwApplicationSkin::convertStringToRecord(inZoneName, inStream, itsOwner, itsTTL, itsType, itsData,
		                                                itsComment, itsAging, itsEnabled);
	}

	bool checkFields() const
	{
		// A text without a record type is kept as a comment line of the zone. An owner, TTL or
		// data beside it would have no record to belong to.
		if (itsType == kUnknownRecord && (!itsOwner.empty() || !itsTTL.empty() || !itsData.empty()))
			return reportRecordFailure("Comment records can not contain record data.");
		if (!xwZoneTableInfo::isLegalRecordData(itsType, itsData, false) &&
		    !(itsType == kARecord && itsData.empty() && gUser.canAccessIPAM()))
			return reportRecordFailure("Syntax error in record data.");
		return true;
	}
};

bool isLegalOwner(const std::string& inOwner)
{
	// The empty owner passes because it stands for the zone itself, as "@" does in a zone file.
	return inOwner.empty() || qvStringParser::isNonStrictDomainName(inOwner.c_str(), inOwner.size());
}
}

// Reads one record from what is left of the command's arguments, so the words before it must have
// been taken already. On false the output values mean nothing and the callers stop. The zone name
// has to be known first, which is why add and edit open the zone before they read the text.
bool xwApplicationSkin::convertStringToRecord(const std::string& inZoneName, std::istream& inStream,
                                              std::string& outOwner, std::string& outTTL, qvResRecType& outType,
                                              std::string& outData, std::string& outComment, un32& outAging,
                                              bool& outEnabled)
{
	// A record line that begins with a blank would take the previous record's owner.
	xwCmdlineParser::skipBlanks(inStream);
	try
	{
		// One record text never names a file: $INCLUDE is refused.
		qvMasterFileParser theParser(&inStream, "", inZoneName, false, true);
		return theParser.getNextRecord(outOwner, outTTL, outType, outData, outComment, outAging, outEnabled);
	}
	catch (const qvException& theException)
	{
		// A text the parser refuses is no record: the caller reports the syntax error.
		return false;
	}
}

bool xwApplicationSkin::doCmdPrint(std::istream& inArguments)
{
	std::string theZoneName = getNextWord(inArguments);
	bool theWithNumbers = false;
	// The option comes before the zone name, so the zone is then the next word. "-L" works as
	// well.
	if (qvStringUtils::lowercase(theZoneName) == "-l")
	{
		theWithNumbers = true;
		theZoneName = getNextWord(inArguments);
	}
	if (!openZoneIfNeeded(theZoneName))
		return false;
	const xwZoneWindow* const theWindow = itsCurrentZoneWindow;
	const int64 theCount = countAllRecords(theWindow);
	// Without a number, or with -1, the whole zone is printed.
	int64 theFirst = readRecordNumber(inArguments, -1);
	int64 theLast = 0;
	if (theFirst == -1)
	{
		theFirst = 0;
		theLast = theCount;
	}
	else
	{
		xwCmdlineParser::skipBlanks(inArguments);
		if (inArguments.peek() == '-')
		{
			// The typed end is inclusive and theLast is one past it. "2-5" prints records 2 to 5,
			// "2-" runs to the end of the zone, and "5-2" is turned into record 5 alone.
			inArguments.get();
			const int64 theEnd = readRecordNumber(inArguments, -1);
			theLast = (theEnd == -1 ? theCount : theEnd) + 1;
			if (theLast <= theFirst)
				theLast = theFirst + 1;
		}
		else
		{
			inArguments.get();
			theLast = theFirst + 1;
		}
	}
	if (theLast > theCount)
		theLast = theCount;
	qvRecordLineWriter theWriter(std::cout, true);
	for (int64 n = theFirst; n < theLast; ++n)
	{
		// A negative start is turned away before the cast to an unsigned index, which would make
		// it a huge number. The loop then ends without printing.
		const qvResourceRecord* const theRecord =
		    n < 0 ? nullptr : theWindow->itsRecords.getNthRecord(static_cast<un32>(n), kAnyRecordType, kAnySection);
		if (!theRecord)
			break;
		writeNumberedRecord(theWriter, static_cast<un32>(n), theWithNumbers, *theRecord);
	}
	theWriter.finish();
	std::cout.flush();
	return true;
}

bool xwApplicationSkin::doCmdAdd(std::istream& inArguments)
{
	const std::string theZoneName = getNextWord(inArguments);
	// The number precedes the record text: -1 appends, a positive number is the row to insert at.
	// Anything lower, such as the default for an unreadable number, is refused before the zone is
	// opened.
	const int32 theNumber = readRecordNumber(inArguments, kNoRecordNumber);
	if (theNumber < -1)
		return reportRecordFailure(xwCmdlineParser::kMissingArgumentText);
	if (!openZoneIfNeeded(theZoneName))
		return false;
	xwZoneWindow* const theWindow = itsCurrentZoneWindow;
	if (!theWindow->canSave() || theWindow->itsOtherAccess != xwZoneWindow::access_full)
		return reportRecordFailure("You do not have enough access privileges to add this record.");
	recordText theText;
	if (!theText.read(theWindow->getZoneName(), inArguments))
		return reportRecordFailure("Syntax error.");
	// Row 0 belongs to the SOA record, so nothing may be inserted before it.
	if (theNumber == 0)
		return reportRecordFailure("Record number out of range.");
	// The test for -1 comes first, so the cast sees no negative number. In a zone of 5 records, 4
	// inserts at row 4, while 5, 99 and -1 all append.
	const bool theAtEnd = theNumber == -1 || static_cast<un32>(theNumber) >= countAllRecords(theWindow);
	if (!isLegalOwner(theText.itsOwner))
		return reportRecordFailure("Syntax error in record name.");
	// The zone's SOA record sits at row 0 and is changed with edit; a second one can't be added.
	if (theText.itsType == kSOARecord)
		return reportRecordFailure("There can only be one SOA record.");
	if (!theText.checkFields())
		return false;
	if (!theWindow->doInsertRecord(theAtEnd ? xwZoneWindow::kNoRow : static_cast<un32>(theNumber), theText.itsOwner,
	                               theText.itsTTL, theText.itsType, theText.itsData, theText.itsComment,
	                               theText.itsAging, theText.itsEnabled, true, true, action_create))
		return reportRecordFailure("Unable to insert record format not supported.");
	return true;
}

bool xwApplicationSkin::doCmdEdit(std::istream& inArguments)
{
	if (!openZoneIfNeeded(getNextWord(inArguments)))
		return false;
	xwZoneWindow* const theWindow = itsCurrentZoneWindow;
	const un32 theCount = countAllRecords(theWindow);
	// Read after the zone was opened, since -1 needs its record count. The 64-bit type holds both
	// the negative values and a full unsigned count. In an empty zone -1 stays -1 and fails the
	// range check below.
	int64 theNumber = readRecordNumber(inArguments, kNoRecordNumber);
	if (theNumber == -1)
		theNumber = static_cast<int64>(theCount) - 1;
	recordText theText;
	if (!theText.read(theWindow->getZoneName(), inArguments))
		return reportRecordFailure("Syntax error.");
	if (theNumber < 0 || theNumber >= theCount)
		return reportRecordFailure("Record number out of range.");
	const un32 theRow = static_cast<un32>(theNumber);
	// Asked after the range check, because the access is looked up by row and the row must exist.
	if (!theWindow->canSave() || theWindow->getRecordAccess(theRow, true) != xwZoneWindow::access_full)
		return reportRecordFailure("You do not have access privileges to change this record.");
	if (!isLegalOwner(theText.itsOwner))
		return reportRecordFailure("Syntax error in record name.");
	// This check and the next keep the rule that row 0 is an SOA record and no other row is one.
	// The SOA record can be edited, but not turned into another type.
	if (theRow == 0 && theText.itsType != kSOARecord)
		return reportRecordFailure("The first record must be a SOA record.");
	if (theRow != 0 && theText.itsType == kSOARecord)
		return reportRecordFailure("There can only be one SOA record.");
	if (!theText.checkFields())
		return false;
	if (!theWindow->doSetRecord(theRow, theText.itsOwner, theText.itsTTL, theText.itsType, theText.itsData,
	                            theText.itsComment, theText.itsAging, theText.itsEnabled))
		return reportRecordFailure("Unable to insert record format not supported.");
	return true;
}

namespace
{
enum numberedRecordCommand
{
	command_delete,
	command_enable,
	command_disable
};

// delete, enable and disable: a record number after the zone, never the SOA record's.
bool runNumberedRecordCommand(xwApplicationSkin& inSkin, std::istream& inArguments, numberedRecordCommand inCommand)
{
	if (!inSkin.openZoneIfNeeded(xwApplicationSkin::getNextWord(inArguments)))
		return false;
	xwZoneWindow* const theWindow = inSkin.getCurrentZoneWindow();
	const un32 theCount = countAllRecords(theWindow);
	int64 theNumber = readRecordNumber(inArguments, kNoRecordNumber);
	// In a zone with just the SOA record, -1 becomes 0 and is refused as out of range, so "the
	// last record" can't reach it either.
	if (theNumber == -1)
		theNumber = static_cast<int64>(theCount) - 1;
	if (theNumber < 0)
		return reportRecordFailure(xwCmdlineParser::kMissingArgumentText);
	if (theNumber == 0 || theNumber >= theCount)
		return reportRecordFailure("Record number out of range.");
	const un32 theRow = static_cast<un32>(theNumber);
	switch (inCommand)
	{
	case command_delete:
		if (!theWindow->doDeleteRecord(theRow, action_delete))
			return reportRecordFailure("You can not delete this record.");
		return true;
	case command_enable:
		if (!theWindow->doSetRecordEnable(theRow, true))
			return reportRecordFailure("You do not have access privileges to enable this record.");
		return true;
	case command_disable:
		if (!theWindow->doSetRecordEnable(theRow, false))
			return reportRecordFailure("You do not have access privileges to disable this record.");
		return true;
	}
	return false;
}
}

bool xwApplicationSkin::doCmdDelete(std::istream& inArguments)
{
	return runNumberedRecordCommand(*this, inArguments, command_delete);
}

// Serves both enable and disable: the ID of the command being run tells them apart. Without a
// current command it disables.
bool xwApplicationSkin::doCmdDisable(std::istream& inArguments)
{
	const bool theEnable = itsCurrentCommand && itsCurrentCommand->commandID == kEnableCommandID;
	return runNumberedRecordCommand(*this, inArguments, theEnable ? command_enable : command_disable);
}

// Serves delRec and findRec, which share their arguments and search and differ in what is done
// with a match. The data words are read raw, because the quotes of TXT data must survive to be
// checked.
bool xwApplicationSkin::doCmdDelRec(std::istream& inArguments)
{
	const std::string theZoneName = getNextWord(inArguments);
	std::string theOwner = getNextWord(inArguments);
	const std::string theTypeName = getNextWord(inArguments);
	const std::string theFirstWord = readRawWord(inArguments);
	// The search compares owner names literally, and a record of the zone itself has the empty
	// name.
	if (theOwner == "@")
		theOwner.clear();
	if (!openZoneIfNeeded(theZoneName))
		return false;
	xwZoneWindow* const theWindow = itsCurrentZoneWindow;
	const qvResRecType theType = qvResourceRecord::getRecordType(theTypeName.c_str());
	if (theType == kUnknownRecord)
		return reportRecordFailure(xwCmdlineParser::kMissingArgumentText);

	std::vector<std::string> theFurther;
	for (std::string theWord = readRawWord(inArguments); !theWord.empty(); theWord = readRawWord(inArguments))
		theFurther.push_back(theWord);
	std::string theData;
	if (theType == kTXTRecord)
	{
		if (theFirstWord == "*")
			theData = theFirstWord;
		else
		{
			const bool theOpens = !theFirstWord.empty() && theFirstWord.front() == '"';
			// The length test keeps a lone quote from counting as both the opening and the closing
			// one, which would make the length below negative.
			const bool theCloses = theFirstWord.size() > 1 && theFirstWord.back() == '"';
			if (!theOpens || (theFurther.empty() && !theCloses))
				return reportRecordFailure("TXT record data must be enclosed with quotation marks. Multiple quoted "
				                           "strings are allowed.");
			// One or two quotes are cut from the first word and the other words lose theirs in the
			// loop. Typed as "hello world" in quotes, the words arrive as "hello with a front
			// quote and world with a back quote, and give: hello world.
			theData = theFirstWord.substr(1, theFirstWord.size() - (theCloses ? 2 : 1));
			for (std::string theWord : theFurther)
			{
				if (!theWord.empty() && theWord.front() == '"')
					theWord.erase(0, 1);
				if (!theWord.empty() && theWord.back() == '"')
					theWord.pop_back();
				theData += ' ' + theWord;
			}
		}
	}
	else
	{
		// The data's fields are joined by TABs for the comparison: "10 mail" becomes "10", TAB,
		// "mail". A field "@" becomes empty, as the owner does.
		theData = theFirstWord == "@" ? std::string() : theFirstWord;
		for (const std::string& theWord : theFurther)
			theData += '\t' + (theWord == "@" ? std::string() : theWord);
	}

	const bool theDelete = !itsCurrentCommand || itsCurrentCommand->commandID != kFindRecCommandID;
	un32 theIndex = 0;
	// The first search stands apart from the loop so that no match at all can be reported as a
	// failure.
	const qvResourceRecord* theRecord = findNextRecord(theWindow->itsRecords, theOwner, theType, theData, theIndex);
	if (!theRecord)
	{
		qvMessageReporter::reportMessage(
		    qvMessage("Unable to find record. $r", 'r', theOwner + " " + theTypeName + " " + theData));
		return false;
	}
	qvRecordLineWriter theWriter(std::cout, true);
	for (; theRecord; theRecord = findNextRecord(theWindow->itsRecords, theOwner, theType, theData, theIndex))
	{
		if (theDelete)
		{
			// The match's index names it without another search of the zone; the following records
			// move up, so the search goes on at the same index.
			if (!theWindow->doDeleteRecord(theIndex, action_delete))
				return reportRecordFailure("You can not delete this record.");
			continue;
		}
		writeNumberedRecord(theWriter, theIndex, true, *theRecord);
		// A printed record stays in place, so the index must step over it before the next search;
		// after a deletion it must not.
		++theIndex;
	}
	theWriter.finish();
	std::cout.flush();
	return true;
}

bool xwApplicationSkin::doCmdVerify(std::istream& inArguments)
{
	if (!openZoneIfNeeded(getNextWord(inArguments)))
		return false;
	xwZoneWindow* const theWindow = itsCurrentZoneWindow;
	// A clean result needs no listing. Otherwise the check has left an error state per record,
	// which the loop below reads and prints under the record's index, the number the other
	// commands take.
	if (theWindow->syntaxCheckAllRecords(false))
		return true;
	const un32 theCount = countAllRecords(theWindow);
	for (un32 n = 0; n < theCount; ++n)
	{
		const qvResourceRecord* const theRecord = theWindow->itsRecords.getNthRecord(n, kAnyRecordType, kAnySection);
		const xwZoneWindow::recordErrorType theError = theRecord ? theWindow->getRecordError(theRecord)
		                                                         : xwZoneWindow::error_none;
		if (theError != xwZoneWindow::error_none)
			std::cout << n << " : " << xwZoneWindow::getRecordErrorMessage(theError).buildMessage() << '\n';
	}
	std::cout.flush();
	// The lines printed are the report: an error among them fails the check, warnings alone do not.
	return !theWindow->hasErrors();
}

bool xwApplicationSkin::doCmdDefaultTTL(std::istream& inArguments)
{
	const std::string theZoneName = getNextWord(inArguments);
	const std::string theValue = getNextWord(inArguments);
	if (!openZoneIfNeeded(theZoneName))
		return false;
	xwZoneWindow* const theWindow = itsCurrentZoneWindow;
	// With no value the command shows the zone's default TTL instead of changing it.
	if (theValue.empty())
	{
		qvRecordLineWriter(std::cout).writeLine(theWindow->itsRecords.getDefaultTTLRecord(), nullptr, true, '\t', false);
		return true;
	}
	// The value is checked as a TTL before it reaches the zone, so a mistyped one leaves the old
	// default in place.
	if (!qvStringParser::isTTL(theValue.c_str(), theValue.size()))
		return reportRecordFailure(xwCmdlineParser::kIncorrectArgumentText);
	if (!theWindow->doSetDefaultTTL(theValue))
		return reportRecordFailure("You do not have access privileges to change the default TTL for this zone.");
	return true;
}

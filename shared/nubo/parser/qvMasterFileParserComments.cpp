// Records switched off inside comments: the "<!dis:" marker form, commented-out record lines, comments
// inside parentheses, and group-owner comments that give a run of disabled records their owner.
#include <boost/algorithm/string/trim.hpp>

#include <algorithm>
#include <string_view>

#include "datastruct/qvRecordCollection.h"
#include "datastruct/qvResourceRecord.h"
#include "datastruct/qvResourceRecordUtils.h"
#include "messages/qvException.h"
#include "parser/qvMasterFileParser.h"
#include "util/qvStringParser.h"
#include "util/qvStringUtils.h"

namespace
{
const char kDisabledMarker[] = "<!dis:";
constexpr un32 kDisabledMarkerLength = sizeof(kDisabledMarker) - 1;
const char kSectionMarker[] = "<section>";

// Up to this many group-owner statements are taken out of a collection one by one.
constexpr size_t kFewStatements = 32;

// How many comment levels (";;;...") are tried as record lines before the rest is taken as text.
constexpr int kMaxCommentDepth = 8;

bool isControlType(qvResRecType inType)
{
	return inType >= kControlTTL && inType <= kControlGenerate;
}

// Whether the text of a marked line can be read without the lines after it: no quote and no
// parenthesis is left open at its end (nor before a ";" or ">" that starts its comment).
// Where the record's own comment starts: the first ';' outside quotes (npos when there is none).
size_t ownCommentStart(std::string_view inText)
{
	bool theInQuotes = false;
	for (size_t i = 0; i < inText.size(); ++i)
	{
		const char theChar = inText[i];
		if (theChar == '\\')
			++i;
		else if (theChar == '"')
			theInQuotes = !theInQuotes;
		else if (theChar == ';' && !theInQuotes)
			return i;
	}
	return std::string_view::npos;
}

bool staysOnItsLine(std::string_view inText)
{
	bool theInQuotes = false;
	int theDepth = 0;
	for (size_t i = 0; i < inText.size(); ++i)
	{
		const char theChar = inText[i];
		if (theChar == '\\')
		{
			++i;
			continue;
		}
		if (theChar == '"')
			theInQuotes = !theInQuotes;
		else if (theInQuotes)
			continue;
		else if (theChar == ';' || theChar == '>')
			break;
		else if (theChar == '(')
			++theDepth;
		else if (theChar == ')')
			--theDepth;
	}
	return !theInQuotes && theDepth <= 0;
}
}

bool qvMasterFileParser::examineComment(RecordFields& outFields)
{
	const char* const theText = itsLexer.tokenAsString();
	if (itsDisabledRecords)
	{
		if (qvStringUtils::startsWith(theText, kDisabledMarker, false))
			return readMarkedRecord(outFields);
		if (!itsClientRules)
		{
			const std::string theComment(theText);
			if (tryCommentAsRecord(theComment, outFields))
				return true;
		}
	}
	if (!itsCommentRecords)
		return false;
	outFields.clear();
	outFields.itsComment = itsLexer.tokenAsString();
	return true;
}

bool qvMasterFileParser::readMarkedRecord(RecordFields& outFields)
{
	const std::string theComment = itsLexer.tokenAsString();
	const un16 theColumn = static_cast<un16>(itsLexer.tokenColumn() + kDisabledMarkerLength);
	struct MarkerGuard
	{
		MarkerGuard(qvMasterFileParser& inParser, un16 inColumn) : itsParser(inParser)
		{
			itsParser.itsLexer.setCommentChar('>', true);
			itsParser.itsOwnerColumn = inColumn;
		}
		~MarkerGuard()
		{
			itsParser.itsLexer.setCommentChar('>', false);
			itsParser.itsOwnerColumn = 0;
		}
		qvMasterFileParser& itsParser;
	} theGuard(*this, theColumn);

	// A marked line that would run on into the lines after it stays the comment it is.
	const bool theOneLine = staysOnItsLine(std::string_view(theComment).substr(kDisabledMarkerLength));
	if (theOneLine)
		itsLexer.advanceCurrentPosition(kDisabledMarkerLength);
	if (!theOneLine || !readLineAsRecord(outFields) || isControlType(outFields.itsType))
	{
		// A line without a record, or a control statement, which cannot be written switched off:
		// the comment stays the comment it was.
		outFields.clear();
		if (!itsCommentRecords)
			return false;
		outFields.itsComment = theComment;
		return true;
	}
	outFields.itsEnabled = false;
	return true;
}

bool qvMasterFileParser::readLineAsRecord(RecordFields& outFields)
{
	outFields.clear();
	switch (nextToken())
	{
	case kTokenWord:
		if (itsLexer.tokenAsString()[0] == '$')
		{
			const bool theGot = parseControl(outFields);
			if (itsGenCurrent <= itsGenStop)
				itsGenDisabled = true;
			return theGot;
		}
		return parseRecord(outFields, true);
	case kTokenComment:
		return examineComment(outFields);
	case kTokenEOL:
	case kTokenEOF:
		return false;
	default:
		error(1795, "Error in file \"$f\" line $l. Unexpected token \"$t\".");
	}
}

bool qvMasterFileParser::tryCommentAsRecord(const std::string& inText, RecordFields& outFields)
{
	if (itsCommentDepth >= kMaxCommentDepth)
		return false;
	std::string theLine = boost::algorithm::trim_right_copy(inText);
	if (theLine.empty())
		return false;
	// The ")" that closes a switched-off group and the section marker go; inside the record's own
	// comment they are text and stay.
	const size_t theComment = ownCommentStart(theLine);
	if (theLine.back() == ')' && theComment == std::string::npos)
		theLine.pop_back();
	const size_t theSection = theLine.find(kSectionMarker);
	if (theSection != std::string::npos && theSection > 0 && theSection < theComment)
		theLine.erase(theSection);

	const auto readRecord = [this](const std::string& inLine, RecordFields& outRecord) {
		outRecord.clear();
		return parseCommentFromString(inLine, outRecord) && !isControlType(outRecord.itsType) &&
		       qvResourceRecordUtils::checkSyntax(outRecord.itsName, outRecord.itsTTL, outRecord.itsType,
		                                          outRecord.itsData, false, false);
	};
	// A line that begins with "IN" is read as the class of a record of the last owner. One that does
	// not read so names its owner, as a switched-off record whose name begins with "IN" is written.
	RecordFields theRecord;
	if (!(qvStringUtils::startsWith(theLine, "IN", true) && readRecord(" " + theLine, theRecord)) &&
	    !readRecord(theLine, theRecord))
		return false;
	outFields.clear();
	if (theRecord.itsType == kUnknownRecord)
	{
		outFields.itsComment = inText;
		return true;
	}
	outFields = std::move(theRecord);
	if (outFields.itsName.empty())
		outFields.itsName = itsLastOwner;
	outFields.itsEnabled = false;
	return true;
}

bool qvMasterFileParser::takeGroupComment(RecordFields& outFields)
{
	while (!itsLexer.itsGroupComments.empty())
	{
		const std::string theText = std::move(itsLexer.itsGroupComments.front());
		itsLexer.itsGroupComments.pop_front();
		if (parseCommentFromString(theText, outFields))
		{
			outFields.itsEnabled = false;
			outFields.itsFromComment = true;
			return true;
		}
	}
	return false;
}

bool qvMasterFileParser::parseCommentFromString(const std::string& inText, RecordFields& outFields)
{
	qvMasterFileParser theParser(inText.c_str(), itsOrigin, itsQualifyNames);
	theParser.shallowCopy(*this);
	theParser.itsLexer.itsFileName = currentFilename();
	// A comment never reads another file, nor expands a statement.
	theParser.itsRefuseInclude = true;
	theParser.itsKeepControls = true;
	theParser.itsCommentDepth = itsCommentDepth + 1;
	try
	{
		return theParser.nextRecord(outFields);
	}
	catch (const qvException&)
	{
		return false;
	}
}

bool qvMasterFileParser::parseCommentFromString(const std::string& inText, qvResourceRecord& outRecord)
{
	RecordFields theFields;
	if (!parseCommentFromString(inText, theFields))
		return false;
	toRecord(theFields, outRecord);
	return true;
}

void qvMasterFileParser::handleDisabledGroupOwnerStatements(qvRecordCollection& ioCollection)
{
	std::string theGroupOwner;
	bool theInGroup = false;
	std::vector<qvResourceRecord*> theStatements;
	const size_t theCount = ioCollection.size();
	for (size_t i = 0; i < theCount; ++i)
	{
		qvResourceRecord* const theRecord = ioCollection.getNthRecord(static_cast<un32>(i), kAnyRecordType, kAnySection);
		if (!theRecord)
			break;
		if (theRecord->type() != kUnknownRecord)
		{
			if (theInGroup)
			{
				if (theRecord->isEnabled())
					theInGroup = false;
				else
					theRecord->setName(theGroupOwner);
			}
			continue;
		}
		const std::string theText = boost::algorithm::trim_right_copy(theRecord->comment());
		if (theText.empty())
			continue;
		if (theText.size() >= 2 && theText.compare(theText.size() - 2, 2, " (") == 0)
		{
			// The first word names the owner (blanks after the ";" are not part of it).
			const size_t theStart = theText.find_first_not_of(" \t");
			const std::string theOwner = theText.substr(theStart, theText.find_first_of(" \t", theStart) - theStart);
			const std::string theName = theOwner == "@" ? itsOrigin : qualifyDomainName(theOwner);
			// Only a name can own records; other text before a "(" stays a comment.
			if (theName != "." && !qvStringParser::isNonStrictDomainName(theName.c_str(), theName.size()))
				continue;
			theGroupOwner = theName;
			theInGroup = true;
			theStatements.push_back(theRecord);
			continue;
		}
		if (theInGroup && theText.back() == ')')
		{
			qvResourceRecord theReplacement;
			if (parseCommentFromString(theText.substr(0, theText.size() - 1), theReplacement))
			{
				theReplacement.setEnabled(false);
				theReplacement.setName(theGroupOwner);
				ioCollection.deleteRecord(theRecord);
				ioCollection.addRecord(theReplacement, static_cast<int>(i), kAnswerSection);
			}
		}
	}
	if (theStatements.size() <= kFewStatements)
	{
		for (auto theIt = theStatements.rbegin(); theIt != theStatements.rend(); ++theIt)
			ioCollection.deleteRecord(*theIt);
		return;
	}
	// Many statements: the collection is filed anew without them, in one pass.
	std::sort(theStatements.begin(), theStatements.end());
	std::vector<std::pair<qvResourceRecord, sectionType>> theKept;
	theKept.reserve(ioCollection.size());
	for (un32 i = 0; i < ioCollection.size(); ++i)
	{
		qvResourceRecord* const theRecord = ioCollection.getNthRecord(i, kAnyRecordType, kAnySection);
		if (!std::binary_search(theStatements.begin(), theStatements.end(), theRecord))
			theKept.emplace_back(std::move(*theRecord), ioCollection.getNthSection(i));
	}
	ioCollection.clear();
	for (auto& [theRecord, theSection] : theKept)
		ioCollection.addRecord(std::move(theRecord), -1, theSection);
}

/*
 * Turns zone master text into resource records, one for each successful call of nextRecord(),
 * which both getNextRecord() forms and getAllRecords() drive. nextRecord() serves its sources in a
 * fixed order: an open include parser, a waiting group comment, a running $GENERATE, then fresh
 * input from the lexer. A line goes to parseControl(), or through parseRecord() to
 * parseRecordBody(), which gather texts in a RecordFields from which the qvResourceRecord is made.
 * Origin, last owner and TTL state live in the parser and carry over from line to line, so input
 * must be read in order. An included file gets its own parser with a copy of that state, and its
 * changes are not copied back.
 */
#include "parser/qvMasterFileParser.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/algorithm/string/trim.hpp>
#include <fmt/format.h>

#include <cstring>
#include <filesystem>

#include "datastruct/qvRecordCollection.h"
#include "datastruct/qvResourceRecord.h"
#include "datastruct/qvResourceRecordUtils.h"
#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "qvExceptions.h"
#include "qvFlavour.h"
#include "util/qvStringParser.h"
#include "util/qvStringUtils.h"

namespace
{
// Templates with $e go straight to parserError() with the include file's name; error() passes an
// empty extra text and so suits only the templates without $e.
const char* const kUnexpectedToken = "Error in file \"$f\" line $l. Unexpected token \"$t\".";
const char* const kExpectedEndOfLine = "Error in file \"$f\" line $l. Expected end of line.";
const char* const kExpectedInteger = "Error in file \"$f\" line $l. Expected integer value.";
const char* const kExpectedValue = "Error in file \"$f\" line $l. Expected value.";
const char* const kIncorrectTTL = "Error in file \"$f\" line $l. Incorrect TTL format.";
const char* const kIncorrectFormat = "Error in file \"$f\" line $l. Incorrect format.";
const char* const kIncorrectRecordFormat = "Error in file \"$f\" line $l. Incorrect resource record format.";
const char* const kUnknownType = "Error in file \"$f\" line $l. Unknown resource record type \"$t\".";
const char* const kIncludeNotSupported = "Error in file \"$f\" line $l. Include not supported.";
const char* const kUnsupportedClass = "Error in file \"$f\" line $l. Unsupported class \"$t\".";
const char* const kMissingSOA = "Error in file \"$f\" line $l. Missing SOA record.";
const char* const kCannotOpenInclude = "Error in file \"$f\" line $l. Unable to open include file \"$e\".";
const char* const kCannotOpenIncludeClient = "Error in file \"$f\" line $l. Unable to open include file\"$e\".";
const char* const kIncludeOutsideRoot =
    "Error in file \"$f\" line $l. The include file \"$e\" lies outside the root directory.";
const char* const kIncludeTooDeep =
    "Error in file \"$f\" line $l. Include files are nested too deeply at \"$e\".";

// The numbers must match the control_ values below, on which parseControl() switches.
const qvParserLookupTable kControls[] = {{"$GENERATE", 1}, {"$INCLUDE", 2}, {"$ORIGIN", 3}, {"$TTL", 4}};
// These are the DNS class numbers. Classes other than IN are listed so that parseRecordBody() can
// reject them as unsupported instead of taking them for an unknown record type.
const qvParserLookupTable kClasses[] = {{"CH", 3}, {"CS", 2}, {"HS", 4}, {"IN", 1}};

enum
{
	control_generate = 1,
	control_include = 2,
	control_origin = 3,
	control_ttl = 4
};

enum
{
	class_in = 1
};

// How the data word with this index (from 0) is joined to the one before: TAB (the field separator),
// a blank, or nothing.
enum joinKind
{
	join_separator,
	join_blank,
	join_nothing
};

// The limit is one past the first word of the part that may be split by blanks. DNSKEY data "257 3
// 13 AbC dEf" has its key from index 3, so the word at index 4 is glued on: "AbCdEf" after three
// separated fields. The type list of NSEC starts at index 1, so words from index 2 on follow a
// blank and the list stays one field.
joinKind joinFor(qvResRecType inType, int inIndex)
{
	switch (inType)
	{
	case kWKSRecord:
		return inIndex >= 3 ? join_blank : join_separator;
	case kNSECRecord:
		return inIndex >= 2 ? join_blank : join_separator;
	case kNSEC3Record:
		return inIndex >= 6 ? join_blank : join_separator;
	case kNSEC3PARAMRecord:
	case kTLSARecord:
		return inIndex >= 4 ? join_blank : join_separator;
	case kDNSKEYRecord:
		return inIndex >= 4 ? join_nothing : join_separator;
	case kRRSIGRecord:
		return inIndex >= 9 ? join_nothing : join_separator;
	default:
		return join_separator;
	}
}

// An escaped quote (a quote after an odd number of backslashes) loses the backslash before it.
void unescapeTextQuotes(std::string& ioData)
{
	size_t theBackslashes = 0;
	for (size_t i = 0; i < ioData.size(); ++i)
	{
		if (ioData[i] == '\\')
		{
			++theBackslashes;
			continue;
		}
		// The low bit tells an odd count: in a\"b the backslash goes and a"b is left, while in
		// a\\"b the two backslashes are an escaped backslash and both stay.
		if (ioData[i] == '"' && (theBackslashes & 1))
		{
			ioData.erase(i - 1, 1);
			// The quote has moved one place down, so the index follows it; otherwise the character
			// after the quote would be skipped.
			--i;
		}
		theBackslashes = 0;
	}
}

// Which of the first data fields of each type hold domain names, as bits; looked up once per process.
class DomainFieldMasks
{
public:
	static bool isDomainNameField(qvResRecType inType, int inIndex)
	{
		static const DomainFieldMasks sMasks;
		// Types outside the table and words from index 16 on are asked for directly, so long data
		// still get a right answer. The index must not be negative, as it is the shift count.
		if (inIndex < kFields && inType >= 0 && inType < kTypes)
			return (sMasks.itsMasks[inType] >> inIndex) & 1;
		return qvResourceRecord::isDomainNameDataField(inType, static_cast<un32>(inIndex));
	}

private:
	// Equal to the number of bits in one un16 mask; raising it needs a wider mask type.
	static constexpr int kFields = 16;
	static constexpr int kTypes = kNumRecordTypes;

	DomainFieldMasks()
	{
		for (int theType = 0; theType < kTypes; ++theType)
			for (int i = 0; i < kFields; ++i)
				if (qvResourceRecord::isDomainNameDataField(static_cast<qvResRecType>(theType), static_cast<un32>(i)))
					itsMasks[theType] |= static_cast<un16>(1u << i);
	}

	un16 itsMasks[kTypes] = {};
};

// The text without its enclosing quotes (the same pair of single or double quotes), as unQuoteString.
std::string_view unQuoted(std::string_view inText)
{
	// At least two characters are needed, so that a lone quote is not taken as both the opening
	// and the closing one.
	if (inText.size() >= 2 && inText.front() == inText.back() && (inText.front() == '"' || inText.front() == '\''))
		return inText.substr(1, inText.size() - 2);
	return inText;
}

bool isLineEnd(int inToken)
{
	return inToken == kTokenEOL || inToken == kTokenEOF;
}

bool equalsNoCase(const char* inA, const char* inB)
{
	return qvStringUtils::stringCompare(inA, inB, false) == 0;
}

// Whether the path lies inside the root, both taken with "." and ".." resolved and links followed
// as far as they exist.
bool liesInside(const std::string& inPath, const std::string& inRoot)
{
	std::error_code theError;
	// A path that cannot be resolved counts as outside, here and for the root below.
	const std::filesystem::path thePath = std::filesystem::weakly_canonical(inPath, theError);
	if (theError)
		return false;
	const std::filesystem::path theRoot = std::filesystem::weakly_canonical(inRoot, theError);
	if (theError)
		return false;
	auto theRootIt = theRoot.begin();
	auto thePathIt = thePath.begin();
	// Whole path components are compared, not characters: with the root /srv/zones,
	// /srv/zones/a.db is inside but /srv/zones2/a.db is not. The root itself counts as inside.
	for (; theRootIt != theRoot.end(); ++theRootIt, ++thePathIt)
	{
		if (theRootIt->empty() && std::next(theRootIt) == theRoot.end())
			break; // the trailing "/" of the root
		if (thePathIt == thePath.end() || *thePathIt != *theRootIt)
			return false;
	}
	return true;
}
}

void qvMasterFileParser::RecordFields::clear()
{
	itsName.clear();
	itsTTL.clear();
	itsType = kUnknownRecord;
	itsData.clear();
	itsComment.clear();
	itsAging = 0;
	itsEnabled = true;
	itsFromComment = false;
}

qvMasterFileParser::qvMasterFileParser(const std::string& inPath, const std::string& inOrigin, bool inQualifyNames,
                                       bool inRefuseInclude)
{
	construct(inOrigin, inQualifyNames, inRefuseInclude);
	setInputFile(inPath);
}

// With a null stream only the file name and the starting state are set; openInclude() relies on
// this to copy its settings in before any input is attached.
qvMasterFileParser::qvMasterFileParser(std::istream* inStream, const std::string& inFileName,
                                       const std::string& inOrigin, bool inQualifyNames, bool inRefuseInclude)
{
	construct(inOrigin, inQualifyNames, inRefuseInclude);
	if (inStream)
		setInputStream(*inStream, inFileName);
	else
	{
		itsLexer.itsFileName = inFileName;
		initialize();
	}
}

qvMasterFileParser::qvMasterFileParser(const char* inText, const std::string& inOrigin, bool inQualifyNames)
{
	construct(inOrigin, inQualifyNames, true);
	itsLexer.setInputStream(inText);
	initialize();
}

qvMasterFileParser::~qvMasterFileParser() = default;

void qvMasterFileParser::construct(const std::string& inOrigin, bool inQualifyNames, bool inRefuseInclude)
{
	// The base class reaches the lexer through this pointer, so it is set before any input is
	// attached.
	itsLexerPtr = &itsLexer;
	itsOrigin = inOrigin;
	itsQualifyNames = inQualifyNames;
	itsRefuseInclude = inRefuseInclude;
	itsLexer.itsDecimalEscapes = false;
}

// Resets what belongs to one input. The origin, the TTL values, the last owner and itsSkipSOA are
// left alone and carry over to the next input.
void qvMasterFileParser::initialize()
{
	qvCustomParser::initialize();
	itsLexer.resetGroups();
	itsSOASeen = false;
	itsGenCurrent = 0;
	// A stop below the current counter means that no $GENERATE run is pending; nextRecord() tests
	// just this.
	itsGenStop = -1;
	// Line ends must come as tokens, because they close a record and because two in a row mark an
	// empty line.
	itsLexer.itsReturnEOL = true;
}

qvMasterFileParser* qvMasterFileParser::includeParser() const
{
	// The cast holds because openInclude() puts a qvMasterFileParser there.
	return static_cast<qvMasterFileParser*>(itsIncludeParser.get());
}

int qvMasterFileParser::nextToken()
{
	const int theToken = qvCustomParser::nextToken();
	// The buffer's flag is tested first, which spares input without NUL characters the search
	// through each token.
	if ((theToken == kTokenWord || theToken == kTokenComment) && itsLexer.itsBufferHoldsNul &&
	    std::memchr(itsLexer.itsTokenStart, '\0', itsLexer.itsTokenLength))
		error(1812, kIncorrectFormat);
	return theToken;
}

// Replaces a lone "@" by the origin, so callers that need the text as written ask the lexer or
// tokenView() instead. The pointer may lead into itsOrigin and must not be used after the origin
// changes.
const char* qvMasterFileParser::tokenAsString()
{
	const char* theText = itsLexer.tokenAsString();
	if (itsLexer.itsToken == kTokenWord && theText[0] == '@' && theText[1] == '\0')
		return itsOrigin.c_str();
	return theText;
}

void qvMasterFileParser::error(un16 inCode, const char* inTemplate)
{
	parserError(inCode, inTemplate, std::string());
	throw qvException(inCode, inTemplate); // not reached: parserError throws
}

void qvMasterFileParser::appendQualified(std::string& ioText, std::string_view inName) const
{
	ioText.append(inName);
	if (!itsQualifyNames || inName.empty() || inName.back() == '.')
		return;
	if (itsOrigin.empty() || itsOrigin[0] != '.')
		ioText += '.';
	ioText += itsOrigin;
}

// The callers use up the view before they ask for the next token, since it refers to the lexer's
// text for the current one.
std::string_view qvMasterFileParser::tokenView()
{
	const char* const theText = itsLexer.tokenAsString();
	return std::string_view(theText, itsLexer.itsTokenLength);
}

// Follows the same rules as appendQualified() and has to be kept in step with it, or SOA names and
// other names would be qualified differently.
std::string qvMasterFileParser::qualifyDomainName(const std::string& inName) const
{
	if (!itsQualifyNames || inName.empty() || inName.back() == '.')
		return inName;
	if (!itsOrigin.empty() && itsOrigin[0] == '.')
		return inName + itsOrigin;
	std::string theName;
	theName.reserve(inName.size() + 1 + itsOrigin.size());
	theName += inName;
	theName += '.';
	theName += itsOrigin;
	return theName;
}

// Zero means that the word is no control statement, which parseControl() reports as an unexpected
// token.
int qvMasterFileParser::stringAsControl(const char* inText)
{
	const qvParserLookupTable* theRow = lookupToken(inText, kControls, static_cast<int>(std::size(kControls)));
	return theRow ? theRow->itsValue : 0;
}

// Zero means that the word is no class; parseRecordBody() then takes it as the record type.
int qvMasterFileParser::stringAsClass(const char* inText)
{
	const qvParserLookupTable* theRow = lookupToken(inText, kClasses, static_cast<int>(std::size(kClasses)));
	return theRow ? theRow->itsValue : 0;
}

bool qvMasterFileParser::strIsTTL(const std::string& inText)
{
	return qvStringParser::isTTL(inText.c_str(), inText.size());
}

// Input, lexer position and a pending $GENERATE run stay out of the copy. So does itsRelativeZone:
// owners from an included file are qualified in full, and getAllRecords() clips them afterwards.
void qvMasterFileParser::shallowCopy(const qvMasterFileParser& inOther)
{
	itsRefuseInclude = inOther.itsRefuseInclude;
	itsRootDirectory = inOther.itsRootDirectory;
	itsWorkingDirectory = inOther.itsWorkingDirectory;
	itsOrigin = inOther.itsOrigin;
	itsQualifyNames = inOther.itsQualifyNames;
	itsCommentRecords = inOther.itsCommentRecords;
	itsDisabledRecords = inOther.itsDisabledRecords;
	itsQuickLines = inOther.itsQuickLines;
	itsSOAMinimum = inOther.itsSOAMinimum;
	itsDefaultTTL = inOther.itsDefaultTTL;
	itsCurrentTTL = inOther.itsCurrentTTL;
	itsTTLChanged = inOther.itsTTLChanged;
	itsLastOwner = inOther.itsLastOwner;
	itsSkipSOA = inOther.itsSkipSOA;
	itsSOASeen = inOther.itsSOASeen;
	itsKeepControls = inOther.itsKeepControls;
	itsEmptyLineRecords = inOther.itsEmptyLineRecords;
	itsFieldSeparator = inOther.itsFieldSeparator;
	itsClientRules = inOther.itsClientRules;
	itsLexer.itsNoCommentCollection = inOther.itsClientRules;
	itsIncludeDepth = inOther.itsIncludeDepth;
	itsCommentDepth = inOther.itsCommentDepth;
}

// ---- Records and the whole input ----

void qvMasterFileParser::toRecord(const RecordFields& inFields, qvResourceRecord& outRecord)
{
	outRecord = makeRecord(inFields);
}

qvResourceRecord qvMasterFileParser::makeRecord(const RecordFields& inFields)
{
	qvResourceRecord theRecord(nullptr, inFields.itsName, inFields.itsTTL, inFields.itsType, inFields.itsData,
	                           inFields.itsComment, inFields.itsAging, inFields.itsEnabled, false);
	theRecord.setFromComment(inFields.itsFromComment);
	return theRecord;
}

bool qvMasterFileParser::getNextRecord(qvResourceRecord& outRecord)
{
	RecordFields theFields;
	if (!nextRecord(theFields))
		return false;
	toRecord(theFields, outRecord);
	return true;
}

bool qvMasterFileParser::getNextRecord(std::string& outName, std::string& outTTL, qvResRecType& outType,
                                       std::string& outData, std::string& outComment, un32& outAging,
                                       bool& outEnabled)
{
	// The switch to the client rules stays on after the call, so later reads through the other
	// getNextRecord() follow them too. The output arguments are untouched when the input is at its
	// end.
	itsClientRules = true;
	itsLexer.itsNoCommentCollection = true;
	RecordFields theFields;
	if (!nextRecord(theFields))
		return false;
	outName = std::move(theFields.itsName);
	outTTL = std::move(theFields.itsTTL);
	outType = theFields.itsType;
	outData = std::move(theFields.itsData);
	outComment = std::move(theFields.itsComment);
	outAging = theFields.itsAging;
	outEnabled = theFields.itsEnabled;
	return true;
}

void qvMasterFileParser::getAllRecords(qvRecordCollection& ioCollection, bool inRequireSOA)
{
	itsClientRules = qvIsClientFlavour();
	itsLexer.itsNoCommentCollection = itsClientRules;
	// Owner names relative to the origin stay relative when the collection is the origin's zone: the
	// collection would cut the origin off again.
	struct RelativeOwners
	{
		RelativeOwners(qvMasterFileParser& inParser, const std::string& inZone) : itsParser(inParser)
		{
			// The root zone "." is left out by the length test. A collection that has no zone name
			// yet also leaves itsRelativeZone empty, even if an SOA names the zone later; the
			// clipping in the loop below then does the whole work.
			if (inZone.size() > 1 && inZone.back() == '.')
				itsParser.itsRelativeZone = inZone;
		}
		// Runs on a syntax error too, so that a later record-by-record reading does not inherit
		// the relative names.
		~RelativeOwners() { itsParser.itsRelativeZone.clear(); }
		qvMasterFileParser& itsParser;
	} theRelativeOwners(*this, ioCollection.getDomainName());
	RecordFields theFields;
	bool theSOARead = false;
	// A group owner is named by a comment record whose text ends in " (": without one in the collection,
	// the disabled records need no owner from a group.
	bool theMayHaveGroups = !ioCollection.isEmpty();
	while (nextRecord(theFields))
	{
		if (!theMayHaveGroups && theFields.itsType == kUnknownRecord && !theFields.itsComment.empty() &&
		    boost::algorithm::ends_with(boost::algorithm::trim_right_copy(theFields.itsComment), " ("))
			theMayHaveGroups = true;
		// Only the first SOA sets up the collection. parseSOA() has already put the SOA minimum
		// into itsDefaultTTL if no $TTL came before, so the value passed on here is the one in
		// force.
		if (theFields.itsType == kSOARecord && !theSOARead)
		{
			theSOARead = true;
			ioCollection.setDefaultTTL(itsDefaultTTL);
			if (!theFields.itsName.empty() && ioCollection.getDomainName().empty())
			{
				std::string theZone = theFields.itsName;
				// Zone names are held in absolute form, so an SOA owner "example.com" names the
				// zone "example.com.".
				if (theZone.back() != '.')
					theZone += '.';
				ioCollection.setDomainName(theZone, true);
			}
		}
		if (theFields.itsType == kControlTTL)
		{
			ioCollection.addRecord(makeRecord(theFields), -1, kAnswerSection);
			continue;
		}
		// The texts are made relative to the zone here, where their buffers are reused, so that the
		// record copies only what it keeps: a qualified name is mostly too long to be held in place.
		const std::string& theZone = ioCollection.getDomainName();
		if (!theZone.empty())
		{
			qvResourceRecord::clipDomainNameSuffix(theZone, theFields.itsName);
			qvResourceRecord::clipDomainDataSuffix(theZone, theFields.itsType, theFields.itsData);
		}
		ioCollection.addRelativeRecord(makeRecord(theFields), kAnswerSection);
	}
	if (!theSOARead)
	{
		if (inRequireSOA)
			error(1831, kMissingSOA);
		// Without an SOA the $TTL value is still the default of the records that have no TTL of their own.
		if (!itsDefaultTTL.empty() && ioCollection.getDefaultTTL().empty())
			ioCollection.setDefaultTTL(itsDefaultTTL);
	}
	// Under the client rules neither group owners nor duplicates are handled.
	if (itsClientRules)
		return;
	// Has to come before the duplicates are removed: the owner a disabled record gets here decides
	// which records it equals.
	if (theMayHaveGroups)
		handleDisabledGroupOwnerStatements(ioCollection);
	ioCollection.removeDuplicates();
}

bool qvMasterFileParser::nextRecord(RecordFields& outFields)
{
	// Goes round again whenever a line gives no record, such as $ORIGIN, $TTL or a skipped SOA.
	// False is returned only at the end of the input; errors leave by exception.
	for (;;)
	{
		if (qvMasterFileParser* const theInclude = includeParser())
		{
			// Nested includes are read by recursion, the innermost first. Once the included input
			// is used up its parser is dropped and this input goes on after the statement.
			if (theInclude->nextRecord(outFields))
				return true;
			itsIncludeParser.reset();
			continue;
		}
		if (takeGroupComment(outFields))
			return true;
		// One generated record is returned per call, and no further input is read until the
		// counter has passed the stop value.
		if (itsGenCurrent <= itsGenStop)
			return nextGeneratedRecord(outFields);

		// Inside a group the reading goes on at the current token: a record of a group comment was
		// returned in the middle of a record line.
		const bool theResumed = itsLexer.itsInGroup;
		int theToken = itsCurrentToken;
		if (!theResumed)
		{
			// Tested before any reading, so calls after the end keep returning false.
			if (itsLexer.itsEOFReached)
				return false;
			if (readQuickLine(outFields))
				return true;
			theToken = nextToken();
			if (theToken == kTokenEOF)
				return false;
		}
		// The fields are cleared only here because a line that readQuickLine() gave up may have
		// left parts of itself in them.
		outFields.clear();
		switch (theToken)
		{
		case kTokenComment:
			if (examineComment(outFields))
				return true;
			break;
		case kTokenWord:
			// A resumed line has already had its owner read, so its current word must not be taken
			// for one.
			if (itsLexer.tokenAsString()[0] == '$' ? parseControl(outFields) : parseRecord(outFields, !theResumed))
				return true;
			break;
		case kTokenEOL:
			// The line end that closes a record or comment follows another kind of token, so only
			// a line end straight after a line end counts as an empty line.
			if (itsEmptyLineRecords && !itsClientRules && itsPreviousToken == kTokenEOL)
			{
				outFields.itsType = kEmptyLineRecord;
				outFields.itsEnabled = false;
				return true;
			}
			break;
		default:
			error(1795, kUnexpectedToken);
		}
	}
}

// ---- Record lines ----

std::string qvMasterFileParser::ownerName()
{
	std::string theName;
	// Passes false as this name becomes the origin of an included file and must be qualified even
	// while record owners are kept relative.
	setOwnerName(theName, tokenView(), false);
	return theName;
}

void qvMasterFileParser::setOwnerName(std::string& outName, std::string_view inText, bool inRecordOwner) const
{
	outName.clear();
	// Relative to the zone the collection holds, a relative name qualified with it is the name itself.
	const bool theRelative = inRecordOwner && itsQualifyNames && !itsRelativeZone.empty() && itsOrigin == itsRelativeZone;
	if (inText == "@")
	{
		if (!theRelative)
			outName = itsOrigin;
		return;
	}
	if (theRelative && !inText.empty() && inText.back() != '.')
	{
		outName.assign(inText);
		return;
	}
	appendQualified(outName, inText);
}

bool qvMasterFileParser::parseRecord(RecordFields& ioFields, bool inWithOwner)
{
	ioFields.clear();
	bool theHasOwner = false;
	// A word in the owner column is the owner. A line that starts further right has none and
	// inherits the last one in parseRecordBody().
	if (inWithOwner && itsLexer.tokenColumn() == itsOwnerColumn)
	{
		const std::string_view theText = tokenView();
		// Worked out before nextToken(), after which the view must not be read.
		const bool theIsApexSign = theText == "@";
		setOwnerName(ioFields.itsName, theText, true);
		theHasOwner = true;
		// Stored already here because a group comment may be returned first. The rest of the line
		// is then read by a later call without the owner word, and takes the name from
		// itsLastOwner.
		if (!theIsApexSign)
			itsLastOwner = ioFields.itsName;
		nextToken();
	}
	if (itsLexer.itsInGroup)
	{
		if (takeGroupComment(ioFields))
			return true;
		// The owner named by the group takes the place of an inherited one for the records inside
		// it.
		if (!itsLexer.itsGroupOwnerText.empty())
		{
			setOwnerName(ioFields.itsName, itsLexer.itsGroupOwnerText, true);
			theHasOwner = true;
		}
	}
	return parseRecordBody(ioFields, theHasOwner);
}

qvResRecType qvMasterFileParser::recordTypeOfWord(const char* inWord)
{
	return recordTypeOfWord(inWord, std::strlen(inWord));
}

qvResRecType qvMasterFileParser::recordTypeOfWord(const char* inWord, size_t inLength)
{
	// The slot of a word by its first character and its length (an empty word's first is its NUL).
	TypeWord& theEntry = itsTypeWords[(static_cast<un8>(inLength > 0 ? inWord[0] : '\0') + inLength) % kTypeWords];
	// Each slot holds one word, and a different word that falls on it replaces it. "MX" gives (77
	// + 2) % 16 = 15 and "NS" gives (78 + 2) % 16 = 0. The comparison is exact, so "mx" shares
	// slot 15 with "MX" but is looked up anew.
	if (theEntry.itsKnown && theEntry.itsWord.size() == inLength &&
	    std::memcmp(theEntry.itsWord.data(), inWord, inLength) == 0)
		return theEntry.itsType;
	// The copy supplies the closing NUL that the lookup needs, as the caller's text comes with a
	// length only.
	std::string theWord(inWord, inLength);
	const qvResRecType theType = static_cast<qvResRecType>(qvResourceRecord::getRecordType(theWord.c_str()));
	theEntry.itsWord = std::move(theWord);
	theEntry.itsType = theType;
	theEntry.itsKnown = true;
	return theType;
}

bool qvMasterFileParser::parseRecordBody(RecordFields& ioFields, bool inHasOwner)
{
	bool theHasTTL = false;
	bool theHasClass = false;
	// Takes aging tag, TTL and class in any order; the first word that is none of them is the
	// type. A second TTL or class is an error, while a later aging tag replaces an earlier one.
	for (;;)
	{
		if (itsCurrentToken != kTokenWord)
			error(1795, kUnexpectedToken);
		const char* const theWord = itsLexer.tokenAsString();
		const size_t theLength = itsLexer.itsTokenLength;
		if (theLength >= 2 && theWord[0] == '[' && theWord[theLength - 1] == ']')
		{
			size_t theValueStart = 0;
			if (qvStringUtils::startsWith(theWord, "[AGE:", false))
				theValueStart = 5;
			else if (qvStringUtils::startsWith(theWord, "[Aging:", false))
				theValueStart = 7;
			else
				error(1825, kIncorrectRecordFormat);
			un32 theAging = 0;
			// In "[AGE:3600]" the value starts at 5 and has 10 - 1 - 5 = 4 characters. A value
			// that is not a number leaves the aging as it was and raises no error.
			if (qvStringUtils::strToUn32(std::string(theWord + theValueStart, theLength - 1 - theValueStart).c_str(),
			                             theAging))
				ioFields.itsAging = theAging;
			nextToken();
			continue;
		}
		// A leading digit is enough to decide for a TTL, so a malformed one is reported as such
		// and not as an unknown type.
		if (qvStringUtils::isDigit(static_cast<un8>(theWord[0])))
		{
			if (theHasTTL)
				error(1825, kIncorrectRecordFormat);
			if (!qvStringParser::isTTL(theWord, theLength))
				error(1824, kIncorrectTTL);
			ioFields.itsTTL.assign(theWord, theLength);
			theHasTTL = true;
			nextToken();
			continue;
		}
		// Every class in the table has two letters, so words of other lengths skip the lookup.
		if (const int theClass = theLength == 2 ? stringAsClass(theWord) : 0)
		{
			if (theClass != class_in)
				error(1829, kUnsupportedClass);
			if (theHasClass)
				error(1825, kIncorrectRecordFormat);
			theHasClass = true;
			nextToken();
			continue;
		}
		break;
	}

	const char* const theTypeWord = itsLexer.tokenAsString();
	ioFields.itsType = recordTypeOfWord(theTypeWord);
	// "N/A" is the one accepted word for a record of unknown type; such a record neither inherits
	// an owner and TTL nor passes its owner on.
	if (ioFields.itsType == kUnknownRecord && !equalsNoCase(theTypeWord, "N/A"))
		error(1826, kUnknownType);
	nextToken();

	if (ioFields.itsType != kUnknownRecord)
	{
		// The flag is needed besides the name because an owner "@" kept relative to the zone is an
		// empty name. Without the flag it would be mistaken for a missing owner and replaced by
		// the previous one.
		if (inHasOwner || !ioFields.itsName.empty())
			itsLastOwner = ioFields.itsName;
		else
			ioFields.itsName = itsLastOwner;
		// The TTL is written into the record only while the current $TTL differs from the default.
		// After $TTL 3600 and then $TTL 300, records get "300"; under the first value the field
		// stays empty and the default applies.
		if (!theHasTTL && itsTTLChanged)
			ioFields.itsTTL = itsCurrentTTL;
	}

	// SOA and LOC need their own readers: the SOA has fixed fields and changes the TTL state, and
	// the LOC groups several words into one field.
	if (ioFields.itsType == kSOARecord)
		return parseSOA(ioFields);
	if (ioFields.itsType == kLOCRecord)
		return parseLOCRecordData(ioFields);
	readDataFields(ioFields);
	readEndOfLine(ioFields);

	if (ioFields.itsType == kNAPTRRecord && ioFields.itsEnabled && !itsClientRules &&
	    !qvResourceRecordUtils::checkSyntax(ioFields.itsName, ioFields.itsTTL, ioFields.itsType, ioFields.itsData,
	                                        false, false))
	{
		// The line of the record: the end of line that closed it has already been read.
		const un32 theLine = itsCurrentToken == kTokenEOL ? currentLine() - 1 : currentLine();
		throw qv::ex::zoneRecordSyntaxError(fmt::format("Invalid NAPTR record in line {}.", theLine));
	}
	return true;
}

void qvMasterFileParser::readDataFields(RecordFields& ioFields)
{
	const qvResRecType theType = ioFields.itsType;
	const int theFormat = qvResourceRecord::getRecordFormat(theType);
	std::string& theData = ioFields.itsData;
	// How much the origin added to the last field, when it was a domain name made absolute in it.
	size_t theLastSuffix = 0;
	int theIndex = 0;
	while (!isLineEnd(itsCurrentToken) && itsCurrentToken != kTokenComment)
	{
		if (itsCurrentToken != kTokenWord)
			error(1795, kUnexpectedToken);
		// The index counts words, not finished fields, which is what joinFor() and the domain name
		// test expect.
		appendDataWord(theData, theType, theFormat, theIndex, tokenView(), theLastSuffix);
		++theIndex;
		nextToken();
	}
	finishData(theData, theType, theFormat, theIndex, theLastSuffix);
}

void qvMasterFileParser::appendDataWord(std::string& ioData, qvResRecType inType, int inFormat, int inIndex,
                                        std::string_view inText, size_t& outLastSuffix) const
{
	if (inIndex > 0)
	{
		switch (joinFor(inType, inIndex))
		{
		case join_separator:
			ioData += itsFieldSeparator;
			break;
		case join_blank:
			ioData += ' ';
			break;
		case join_nothing:
			break;
		}
	}
	// Reset for each word, so that after the loop the count belongs to the last word alone.
	outLastSuffix = 0;
	if (DomainFieldMasks::isDomainNameField(inType, inIndex))
	{
		const size_t theStart = ioData.size();
		if (inText == "@")
			ioData += itsOrigin;
		else
			appendQualified(ioData, inText);
		// For MX data "10 mail" and the origin "example.com." the data become "mail.example.com."
		// after the separator, and the count is 13: the dot and the 12 characters of the origin.
		// For "@" it is the whole origin.
		outLastSuffix = ioData.size() - theStart - (inText == "@" ? 0 : inText.size());
	}
	else if (inFormat == kFormatText || inFormat == kFormatTwoTexts ||
	         (inFormat == kFormatNAPTR && inIndex >= 2 && inIndex <= 4))
		ioData += unQuoted(inText);
	else if (inText == "@")
		ioData += itsOrigin;
	else
		ioData += inText;
}

// Undoes the last qualification when origin and zone agree: in the MX example 13 characters are
// cut and "mail" is left. Data of several words are cut only when separated by tabs.
void qvMasterFileParser::finishData(std::string& ioData, qvResRecType inType, int inFormat, int inCount,
                                    size_t inLastSuffix) const
{
	if (inType == kTXTRecord)
		unescapeTextQuotes(ioData);

	// The collection cuts its zone from the end of these data, so a name that ends the data and was
	// made absolute in the zone stays relative here.
	if (inLastSuffix > 0 && !itsRelativeZone.empty() && itsOrigin == itsRelativeZone &&
	    (inFormat == kFormatDomainName || inFormat == kFormatNumberAndName || inFormat == kFormatSRV) &&
	    (inCount == 1 || itsFieldSeparator == '\t'))
		ioData.resize(ioData.size() - inLastSuffix);
}

// Leaves the line end as the current token, so the next nextToken() starts on a fresh line.
void qvMasterFileParser::readEndOfLine(RecordFields& ioFields)
{
	if (itsCurrentToken == kTokenComment)
	{
		ioFields.itsComment = itsLexer.tokenAsString();
		nextToken();
	}
	if (!isLineEnd(itsCurrentToken))
		error(1808, kExpectedEndOfLine);
}

bool qvMasterFileParser::parseSOA(RecordFields& ioFields)
{
	// Comments between the SOA's values, often inside parentheses, must not be collected as
	// records of their own. The destructor restores the lexer's setting after an error as well.
	struct CommentGuard
	{
		explicit CommentGuard(qvMasterFileFormatLexer& inLexer)
		    : itsLexer(inLexer), itsSaved(inLexer.itsNoCommentCollection)
		{
			itsLexer.itsNoCommentCollection = true;
		}
		~CommentGuard() { itsLexer.itsNoCommentCollection = itsSaved; }
		qvMasterFileFormatLexer& itsLexer;
		bool itsSaved;
	} theGuard(itsLexer);

	std::string& theData = ioFields.itsData;
	for (int i = 0; i < 2; ++i)
	{
		if (itsCurrentToken != kTokenWord)
			error(1795, kUnexpectedToken);
		if (i > 0)
			theData += itsFieldSeparator;
		// Goes through tokenAsString(), so "@" becomes the origin before the name is qualified.
		theData += qualifyDomainName(tokenAsString());
		nextToken();
	}
	// The serial must be plain digits, unlike the four values after it, which may take any form
	// that strIsTTL() accepts.
	if (itsCurrentToken != kTokenWord || !qvStringUtils::isDigits(itsLexer.tokenAsString()))
		error(1810, kExpectedInteger);
	theData += itsFieldSeparator;
	theData += itsLexer.tokenAsString();
	nextToken();
	std::string theMinimum;
	for (int i = 0; i < 4; ++i)
	{
		if (itsCurrentToken != kTokenWord || !strIsTTL(itsLexer.tokenAsString()))
			error(1811, kExpectedValue);
		// Overwritten in each round, so after the loop it holds the fourth value, the SOA minimum.
		theMinimum = itsLexer.tokenAsString();
		theData += itsFieldSeparator;
		theData += theMinimum;
		nextToken();
	}
	readEndOfLine(ioFields);

	// A second SOA turns on skipping for good; in an included file openInclude() has it on from
	// the start. A skipped SOA is still read and checked in full, and false makes nextRecord() go
	// on.
	if (itsSOASeen)
		itsSkipSOA = true;
	itsSOASeen = true;
	if (itsSkipSOA)
	{
		ioFields.itsData.clear();
		ioFields.itsComment.clear();
		return false;
	}
	itsSOAMinimum = theMinimum;
	// Without an earlier $TTL the minimum serves as the default TTL. A $TTL that comes later is
	// then compared with it.
	if (itsDefaultTTL.empty())
	{
		itsDefaultTTL = theMinimum;
		itsCurrentTTL = theMinimum;
	}
	return true;
}

bool qvMasterFileParser::parseLOCRecordData(RecordFields& ioFields)
{
	std::string& theData = ioFields.itsData;
	// 0: latitude words up to N or S, 1: longitude words up to E or W, 2: one field per word.
	int thePart = 0;
	bool theFirstOfPart = true;
	while (!isLineEnd(itsCurrentToken) && itsCurrentToken != kTokenComment)
	{
		if (itsCurrentToken != kTokenWord)
			error(1795, kUnexpectedToken);
		const char* const theWord = tokenAsString();
		// Words of one coordinate are joined by blanks, and a new part starts with the separator:
		// "52 22 23 N 4 53 32 E -2m" gives the three fields "52 22 23 N", "4 53 32 E" and "-2m".
		// From part 2 on each word is a field.
		if (!theData.empty() || !theFirstOfPart)
			theData += (theFirstOfPart || thePart == 2) ? itsFieldSeparator : ' ';
		theData += theWord;
		theFirstOfPart = false;
		if ((thePart == 0 && (equalsNoCase(theWord, "N") || equalsNoCase(theWord, "S"))) ||
		    (thePart == 1 && (equalsNoCase(theWord, "E") || equalsNoCase(theWord, "W"))))
		{
			++thePart;
			theFirstOfPart = true;
		}
		nextToken();
	}
	readEndOfLine(ioFields);
	return true;
}

// ---- Control statements ----

bool qvMasterFileParser::parseControl(RecordFields& ioFields)
{
	ioFields.clear();
	const int theControl = stringAsControl(itsLexer.tokenAsString());
	switch (theControl)
	{
	case control_origin:
	{
		if (nextToken() != kTokenWord)
			error(1795, kUnexpectedToken);
		// A relative name builds on the origin in force: "sub" under "example.com." gives
		// "sub.example.com.". From here on names are qualified even if the parser was created
		// without that.
		itsOrigin = qualifyDomainName(tokenAsString());
		itsQualifyNames = true;
		nextToken();
		readEndOfLine(ioFields);
		return false;
	}
	case control_ttl:
	{
		if (nextToken() != kTokenWord || !strIsTTL(itsLexer.tokenAsString()))
			error(1824, kIncorrectTTL);
		const std::string theValue = itsLexer.tokenAsString();
		// The first value becomes the default and stays so; later ones change only the current
		// TTL. Going back to the default value clears itsTTLChanged, and records leave their TTL
		// field empty again.
		if (itsDefaultTTL.empty())
		{
			itsDefaultTTL = theValue;
			itsCurrentTTL = theValue;
			itsTTLChanged = false;
		}
		else
		{
			itsCurrentTTL = theValue;
			itsTTLChanged = theValue != itsDefaultTTL;
		}
		nextToken();
		readEndOfLine(ioFields);
		return false;
	}
	case control_include:
	{
		if (itsRefuseInclude)
			error(1828, kIncludeNotSupported);
		// The statement is copied as written from the lexer's buffer, spacing included, so its
		// start is kept as an offset into that buffer.
		const size_t theStart = static_cast<size_t>(itsLexer.itsTokenStart - itsLexer.itsBuffer.get());
		if (nextToken() != kTokenWord)
			error(1795, kUnexpectedToken);
		const std::string theFile = qvStringUtils::unQuoteString(itsLexer.tokenAsString());
		size_t theEnd = static_cast<size_t>(itsLexer.itsTokenStart - itsLexer.itsBuffer.get()) + itsLexer.itsTokenLength;
		std::string theStatement(itsLexer.itsBuffer.get() + theStart, theEnd - theStart);
		std::string theOrigin = itsOrigin;
		if (nextToken() == kTokenWord)
		{
			// The optional second word is the origin for the included file, itself relative to the
			// current origin; without it the file starts with the current one.
			theOrigin = ownerName();
			theEnd = static_cast<size_t>(itsLexer.itsTokenStart - itsLexer.itsBuffer.get()) + itsLexer.itsTokenLength;
			theStatement.assign(itsLexer.itsBuffer.get() + theStart, theEnd - theStart);
			nextToken();
		}
		readEndOfLine(ioFields);
		// While controls are kept the statement is returned as a record and the file is not
		// opened.
		if (itsKeepControls)
		{
			ioFields.itsType = kControlInclude;
			ioFields.itsData = std::move(theStatement);
			return true;
		}
		openInclude(theFile, theOrigin);
		return false;
	}
	case control_generate:
		return parseGenerate(ioFields);
	default:
		error(1795, kUnexpectedToken);
	}
}

void qvMasterFileParser::openInclude(const std::string& inFile, const std::string& inOrigin)
{
	// The outermost parser has depth 0, so 16 levels can be opened below it. The limit also ends a
	// file that includes itself.
	if (itsIncludeDepth >= kMaxIncludeDepth)
		parserError(1538, kIncludeTooDeep, inFile);
	const std::string thePath = getAbsoluteFilePath(inFile);
	if (!itsRootDirectory.empty() && !liesInside(thePath, itsRootDirectory))
		parserError(1538, kIncludeOutsideRoot, inFile);

	auto theParser = std::make_unique<qvMasterFileParser>(static_cast<std::istream*>(nullptr), thePath, inOrigin,
	                                                      itsQualifyNames, itsRefuseInclude);
	// The copy comes before the next three assignments, because it would overwrite the new origin,
	// the skipping of SOA records and the depth with this parser's values.
	theParser->shallowCopy(*this);
	theParser->itsOrigin = inOrigin;
	theParser->itsSkipSOA = true;
	theParser->itsIncludeDepth = itsIncludeDepth + 1;
	// Input is attached only after all settings are in place. The parser is stored only after
	// success, so a file that cannot be opened leaves no include pending.
	if (!theParser->setInputFile(thePath))
		parserError(1538, itsClientRules ? kCannotOpenIncludeClient : kCannotOpenInclude, inFile);
	itsIncludeParser = std::move(theParser);
}

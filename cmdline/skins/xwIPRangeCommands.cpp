// The IP range commands of qvcmd: ipRanges lists the cached ranges (with custom-field filters),
// addIPRange and modifyIPRange create or change one range on the range-saving thread, and
// removeIPRange removes one on the range-removal thread.
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "controllers/xwApplication.h"
#include "controllers/xwCustomFieldUtil.h"
#include "engine/xwConfiguration.h"
#include "engine/xwIPAMRange.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvException.h"
#include "messages/qvMessage.h"
#include "skins/xwApplicationSkin.h"
#include "threads/qvStMutex.h"
#include "threads/xwDeleteIPAMRangeThread.h"
#include "threads/xwIPAMSaveRangesThread.h"
#include "util/qvIPAddress.h"
#include "util/qvStringParser.h"
#include "util/qvStringUtils.h"
#include "xwCmdlineParser.h"

namespace
{
// The add and modify commands share one handler, which compares this number with the commandID of
// the running command, so it must match the ID in the command table.
constexpr un32 kAddIPRangeCommandID = 7;
constexpr un16 kRangeNotFound = 16403;
constexpr un16 kRangeIsScope = 16419;
constexpr const char* kRangeNotFoundText = "The range could not be found.";
constexpr const char* kRangeIsScopeText = "Cannot modify ranges that are scopes";
constexpr const char* kOnlyRootAtZeroText = "The IPv4 range is the only range that can start at 0.0.0.0";

void trimTrailingBlanks(std::string& ioText)
{
	// The empty test comes first because back() on an empty string is undefined, and a text of
	// blanks only does shrink to nothing.
	while (!ioText.empty() && (ioText.back() == ' ' || ioText.back() == '\t'))
		ioText.pop_back();
}

// Reads up to the delimiter (consumed); false at the end of input before it.
bool readUpTo(std::istream& inStream, char inDelimiter, std::string& outText)
{
	outText.clear();
	// An int, not a char, so that a byte of 0xFF in the input stays distinct from the end of
	// input.
	int theChar;
	while ((theChar = inStream.get()) != std::char_traits<char>::eof())
	{
		if (theChar == inDelimiter)
			return true;
		outText += static_cast<char>(theChar);
	}
	return false;
}

bool containsIgnoringCase(const std::string& inText, const std::string& inPart)
{
	// An empty part is found at position 0, so a filter with an empty value keeps each range that
	// has the field.
	return qvStringUtils::lowercase(inText).find(qvStringUtils::lowercase(inPart)) != std::string::npos;
}

// The value of the range's custom field, or null when it has none.
const std::string* fieldValue(const xwIPAMRange& inRange, un32 inFieldID)
{
	// Null means that the range has no such field, which callers treat differently from an empty
	// value. The pointer refers to text inside the field that was found, so it must not outlive
	// that.
	const vuzCustomFieldValue* const theValue = xwCustomFieldUtil::findField(inFieldID, inRange.itsCustomFields);
	return theValue ? &theValue->value : nullptr;
}

// A t/f style value; an illegal one reports and gives false.
bool booleanItem(const std::string& inValue, bool& outFlag)
{
	if (qvStringUtils::strToBool(inValue.c_str(), outFlag))
		return true;
	return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kIncorrectArgumentText));
}

bool isIllegalStart(const qvIPv6& inAddress)
{
	// The caller must still let the root range through, because this test alone also refuses its
	// start address.
	return !inAddress.isLegal();
}
}

// Filters and the -d and -e flags may come in any order. False means a malformed line and reports
// nothing itself, so the caller has to. The outputs may then be partly filled.
bool xwApplicationSkin::readIPRangeFilters(std::istream& inArguments, std::vector<rangeFilter>& outFilters,
                                           bool& outDetailed, bool& outFromTo)
{
	outFilters.clear();
	outDetailed = outFromTo = false;
	while (true)
	{
		xwCmdlineParser::skipBlanks(inArguments);
		const int theNext = inArguments.peek();
		if (theNext == std::char_traits<char>::eof())
			return true;
		if (theNext == '[')
		{
			inArguments.get();
			rangeFilter theFilter;
			xwCmdlineParser::skipBlanks(inArguments);
			// Only the first colon ends the label, so a value may hold colons but no closing
			// bracket. "[ Site : Ber ]" gives the label "Site" and the value "Ber": leading blanks
			// are skipped before each part, trailing ones trimmed afterwards.
			const bool theLabelEnds = readUpTo(inArguments, ':', theFilter.itsLabel);
			xwCmdlineParser::skipBlanks(inArguments);
			if (!theLabelEnds || !readUpTo(inArguments, ']', theFilter.itsValue))
				return false;
			trimTrailingBlanks(theFilter.itsLabel);
			trimTrailingBlanks(theFilter.itsValue);
			outFilters.push_back(theFilter);
			continue;
		}
		std::string theWord;
		// The word runs up to the next white space, so a filter typed directly after a flag, as in
		// "-d[Site:Ber]", is read as one unknown word and refused.
		inArguments >> theWord;
		if (qvStringUtils::stringCompare(theWord.c_str(), "-d", false) == 0)
			outDetailed = true;
		else if (qvStringUtils::stringCompare(theWord.c_str(), "-e", false) == 0)
			outFromTo = true;
		else if (!theWord.empty())
			return false;
	}
}

bool xwApplicationSkin::doCmdIPRanges(std::istream& inArguments)
{
	if (!xwCmdlineParser::checkIPAMAccess())
		return false;
	bool theDetailed = false;
	bool theFromTo = false;
	std::vector<rangeFilter> theFilters;
	if (!readIPRangeFilters(inArguments, theFilters, theDetailed, theFromTo))
		return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kIncorrectArgumentText));

	std::vector<vuzCustomField> theDefinitions;
	gConfig.getCustomFieldDefinition(objectType_range, theDefinitions);
	for (rangeFilter& theFilter : theFilters)
	{
		// Labels are turned into field IDs before any range is printed, so an unknown label fails
		// the command without partial output.
		const vuzCustomField* const theDefinition = xwCustomFieldUtil::findDef(theFilter.itsLabel, theDefinitions);
		if (!theDefinition)
			return xwCmdlineParser::reportFailure(qvMessage("The filter label \"$l\" not found.", 'l', theFilter.itsLabel));
		theFilter.itsFieldID = theDefinition->fieldId;
	}

	std::vector<xwIPAMRange> theRanges;
	{
		// The lock covers only the copying. Filtering and printing work on the copy, so slow
		// console output does not hold up other users of the cache.
		qvStMutex theLock(gConfig.itsMutex);
		theRanges = gConfig.itsIPAMRanges;
	}
	for (const xwIPAMRange& theRange : theRanges)
	{
		bool theMatch = true;
		for (const rangeFilter& theFilter : theFilters)
		{
			const std::string* const theValue = fieldValue(theRange, theFilter.itsFieldID);
			// Filters are combined with "and": the first one that fails drops the range. A range
			// without the field fails even for an empty filter value.
			if (!theValue || !containsIgnoringCase(*theValue, theFilter.itsValue))
			{
				theMatch = false;
				break;
			}
		}
		if (!theMatch)
			continue;
		if (theFromTo)
			std::cout << theRange.from.dottedFormat() << '-' << theRange.to.dottedFormat() << '\n';
		else
			std::cout << theRange.itsTitle << '\n';
		if (!theDetailed)
			continue;
		const char* const theType = theRange.rangeType == 0 ? "range" : theRange.rangeType == 1 ? "scope" : "unknown";
		// The widths put the colons of all detail lines in column 16: "Type: " ends with a blank
		// and gets 17, "Flags:" gets 16, and field names are filled to 15 before their colon.
		std::cout << std::setw(17) << "Type: " << theType << '\n';
		std::cout << std::setw(16) << "Flags:" << (theRange.subnet ? " subnet" : "") << (theRange.locked ? " locked" : "")
		          << '\n';
		for (const vuzCustomField& theDefinition : theDefinitions)
		{
			const std::string* const theValue = fieldValue(theRange, theDefinition.fieldId);
			// Right-aligned in 15 characters, not bytes.
			const size_t theLength = qvStringUtils::countCharacters(theDefinition.name);
			// The test before the subtraction matters because size_t is unsigned: a name of 20
			// characters would otherwise ask for a huge number of blanks. A name of 6 gets 9.
			// Fields without a value still get their line.
			std::cout << std::string(theLength < 15 ? 15 - theLength : 0, ' ') << theDefinition.name << ": "
			          << (theValue ? *theValue : std::string()) << '\n';
		}
		std::cout << '\n';
	}
	std::cout.flush();
	return true;
}

// Applies the name and value items to the range. Failures either report and return false or throw,
// and the flags may have changed by then, while the custom fields are written back only after all
// checks have passed. The addresses must be set before the call, as they decide which items apply.
bool xwApplicationSkin::readIPRangeItems(std::istream& inArguments, xwIPAMRange& ioRange, std::string& outComment)
{
	std::vector<xwCustomFieldUtil::fieldEntry> theEntries;
	xwCustomFieldUtil::muxCustomFields(objectType_range, ioRange.itsCustomFields, theEntries);
	const bool theIPv4 = ioRange.isIPv4();
	outComment.clear();
	while (true)
	{
		xwCmdlineParser::skipBlanks(inArguments);
		if (inArguments.peek() == std::char_traits<char>::eof())
			break;
		std::string theName;
		std::string theValue;
		if (!xwCmdlineParser::readWord(inArguments, theName))
			return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kIncorrectArgumentText));
		// Custom fields are looked up by the word as it was read, the built-in items by theName as
		// it stands after parseItemValue.
		const std::string theTypedName = theName;
		if (!xwCmdlineParser::parseItemValue(inArguments, theName, theValue))
			return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kIncorrectArgumentText));
		if (theName == "subnet" || theName == "autoassign")
		{
			if (!theIPv4)
				return xwCmdlineParser::reportFailure(
				    qvMessage("Argument \"$a\" does not apply to IPv6 ranges.", 'a', theName));
			// The conditional yields a reference to one of the two flags, so booleanItem writes
			// straight into the range.
			if (!booleanItem(theValue, theName == "subnet" ? ioRange.subnet : ioRange.autoAssign))
				return false;
		}
		else if (theName == "locked")
		{
			if (!booleanItem(theValue, ioRange.locked))
				return false;
		}
		else if (theName == "sc")
			outComment = theValue;
		else
		{
			xwCustomFieldUtil::fieldEntry* const theEntry = xwCustomFieldUtil::findEntryField(theTypedName, theEntries);
			if (!theEntry)
				throw qvException(xwCmdlineParser::kArgumentError, xwCmdlineParser::kIncorrectArgumentText);
			if (theEntry->restricted)
				throw qvException(xwCmdlineParser::kArgumentError, "The field \"$f\" is read only.", 'f',
				                  theEntry->name);
			// Flag values are converted before the legality test, which therefore sees the
			// converted text.
			if (theEntry->type == xwCustomFieldUtil::kFlagFieldType)
				theValue = xwCustomFieldUtil::checkedFlagValue(theEntry->name, theValue);
			if (!xwCustomFieldUtil::isLegalValue(theEntry, theValue))
				throw qvException(xwCmdlineParser::kArgumentError, "The field \"$f\" contains an invalid value \"$v\".",
				                  'f', theEntry->name, 'v', theValue);
			// A field given twice keeps its last value.
			theEntry->value = theValue;
			theEntry->isMixed = false;
		}
	}
	xwCustomFieldUtil::fieldEntry theMissing;
	// Checked after all items, so values the range already had count too and a modify need not
	// repeat them.
	if (xwCustomFieldUtil::hasEmptyMandatoryFields(theEntries, theMissing))
		throw qvException(xwCmdlineParser::kArgumentError, "The field \"$f\" is mandatory.", 'f', theMissing.name);
	xwCustomFieldUtil::demuxCustomFields(theEntries, ioRange.itsCustomFields);
	return true;
}

bool xwApplicationSkin::doCmdAddModifyIPRange(std::istream& inArguments)
{
	if (!xwCmdlineParser::checkIPAMAccess())
		return false;
	// Without a current command the handler acts as a modify.
	const bool theAdd = itsCurrentCommand && itsCurrentCommand->commandID == kAddIPRangeCommandID;
	std::string theWord;
	if (!xwCmdlineParser::readWord(inArguments, theWord))
		return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kIncorrectArgumentText));
	if (theWord.empty())
		return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kMissingArgumentText));
	qvIPv6 theFrom;
	qvIPv6 theTo;
	if (!qvStringParser::parseIPRange(theWord, theFrom, theTo))
		throw qvException(xwCmdlineParser::kArgumentError, xwCmdlineParser::kIllegalAddressText, 'i', theWord);

	xwIPAMRange theRange(0);
	if (!theAdd)
	{
		// The typed word serves twice: it was parsed as addresses above and is now looked up as
		// the title of an existing range.
		if (!gConfig.getRangeByTitle(theWord, theRange))
			throw qvException(kRangeNotFound, kRangeNotFoundText);
		if (theRange.rangeType == 1)
			throw qvException(kRangeIsScope, kRangeIsScopeText);
	}
	// Must be taken before the addresses and items are applied, since the saving thread receives
	// the state before and after the change.
	const std::vector<xwIPAMRange> theBefore = {theRange};
	theRange.setFromTo(theFrom, theTo);
	const bool theIPv4 = theRange.isIPv4();
	// Neither flag applies to IPv6. Clearing them here, before the items are read, keeps them off,
	// because readIPRangeItems refuses both items for such a range.
	if (!theIPv4)
		theRange.autoAssign = theRange.subnet = false;

	std::string theComment;
	if (!readIPRangeItems(inArguments, theRange, theComment))
		return false;

	// A start address that is not legal is accepted only when both ends together form the root
	// range.
	if (isIllegalStart(theRange.from) && !xwIPAMRange::isRootRange(theRange.from, theRange.to))
		return xwCmdlineParser::reportFailure(qvMessage(kOnlyRootAtZeroText));
	if (theIPv4 && theRange.subnet &&
	    qvIPAddress::getSubnetMask(theRange.from.asIPAddress(), theRange.to.asIPAddress()) >= 31)
		theRange.subnet = false;

	// The loop waits for the save; a save that failed fails the command.
	watchLoopThread(xwThreadLauncher::launchThread(
	    new xwIPAMSaveRangesThread(theBefore, {theRange}, kNoObjectID, theComment), qvMessage(""), gApp,
	    xwThreadLauncher::flags_commandHandler));
	return true;
}

bool xwApplicationSkin::doCmdRemoveIPRange(std::istream& inArguments)
{
	if (!xwCmdlineParser::checkIPAMAccess())
		return false;
	xwCmdlineParser::argVector theArgs;
	xwCmdlineParser::itemMap theItems;
	// Exactly one plain word, the range, and the optional item sc.
	xwCmdlineParser::parse(inArguments, 1, 1, "|sc", theArgs, theItems);
	const xwIPAMRange theRange = getIPAMRange(theArgs[0]);
	if (theRange.rangeType == 1)
		throw qvException(kRangeIsScope, kRangeIsScopeText);
	const auto theComment = theItems.find("sc");
	// The result of the wait is the result of the command, unlike in doCmdAddModifyIPRange, which
	// returns true once the thread is launched.
	return startAndWaitForThread(
	    new xwDeleteIPAMRangeThread({theRange.rangeId}, {}, {}, false, false,
	                                theComment == theItems.end() ? std::string() : theComment->second),
	    qvMessage(""), gApp, xwThreadLauncher::flags_commandHandler);
}

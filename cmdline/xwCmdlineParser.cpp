/*
 * Splits the text behind a command into plain arguments, name=value items and custom-field values,
 * and converts single arguments to dates, addresses and servers. The parse overloads end in one
 * stream version, which reads words, moves custom fields out of the items and then has
 * validateArgs check the result. Wrong input there and in the converters throws a qvException.
 * Commands with their own loop use the readers of one word or item instead, which return false and
 * leave the reporting to the caller. Names are lower-cased on reading, so the checks compare lower
 * case.
 */
#include "xwCmdlineParser.h"

#include <istream>
#include <string_view>
#include <sstream>

#include "controllers/xwCustomFieldUtil.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwDHCPServer.h"
#include "messages/qvException.h"
#include "messages/qvMessage.h"
#include "net/qvNameLookuper.h"
#include "users/xwUserInfo.h"
#include "util/qvMessageReporter.h"
#include "util/qvStringParser.h"
#include "util/qvStringUtils.h"

namespace
{
// Takes an int so that the end-of-file value of peek() can be passed in; it is not a blank, which
// ends the loop in skipBlanks.
bool isParserBlank(int inChar)
{
	return inChar == ' ' || inChar == '\t';
}

[[noreturn]] void throwMissingArgument()
{
	throw qvException(xwCmdlineParser::kArgumentError, xwCmdlineParser::kMissingArgumentText);
}

// Calls inCall with every non-empty name of a comma-separated list.
template <typename Call>
void forEachName(std::string_view inList, Call inCall)
{
	// The views passed to inCall point into the caller's text, which must outlive them. ",a,,b"
	// gives "a" and "b".
	while (!inList.empty())
	{
		const size_t theComma = inList.find(',');
		const std::string_view theName = inList.substr(0, theComma);
		if (!theName.empty())
			inCall(theName);
		// Without a comma the name was the rest of the list. Going on would add 1 to npos, which
		// wraps to 0 and removes nothing, so the loop would not end.
		if (theComma == std::string_view::npos)
			break;
		inList.remove_prefix(theComma + 1);
	}
}

bool namesInclude(std::string_view inList, const std::string& inName)
{
	// The comparison is exact, so both sides must already be in lower case. An empty name is never
	// found, because empty entries are skipped.
	bool theFound = false;
	forEachName(inList, [&](std::string_view inListed) { theFound = theFound || inListed == inName; });
	return theFound;
}

bool isDottedQuadHost(const std::string& inHost)
{
	return qvStringParser::isIPAddress(inHost.c_str(), inHost.size());
}

// A host part that is an address: a dotted quad, or an IPv6 text (never a name, so a reverse-zone
// name is qualified like any other).
bool isAddressHost(const std::string& inHost)
{
	if (isDottedQuadHost(inHost))
		return true;
	if (inHost.find(':') == std::string::npos)
		return false;
	qvIPv6 theAddress;
	return theAddress.set(inHost) && theAddress.isLegal();
}
}

// ---- reporting and gates

bool xwCmdlineParser::reportFailure(const qvMessage& inMessage)
{
	qvMessageReporter::reportMessage(inMessage);
	return false;
}

// Reports by itself when access is lacking, so a caller only has to stop on false.
bool xwCmdlineParser::checkIPAMAccess()
{
	if (gUser.canAccessIPAM())
		return true;
	return reportFailure(qvMessage(kIPAMNotLoadedText));
}

// ---- word reading

void xwCmdlineParser::skipBlanks(std::istream& inStream)
{
	while (isParserBlank(inStream.peek()))
		inStream.get();
}

// False means that a quote was left open, not that the word is empty. An empty word with true
// comes from the end of the text, from "" or from an '=' right at the start.
bool xwCmdlineParser::readWord(std::istream& inStream, std::string& outWord)
{
	outWord.clear();
	skipBlanks(inStream);
	bool theQuoted = false;
	for (int theChar = inStream.get(); theChar != std::char_traits<char>::eof(); theChar = inStream.get())
	{
		if (theChar == '"')
		{
			// Quotes switch the mode anywhere in a word and are dropped: a"b c"d is read as the
			// single word ab cd.
			theQuoted = !theQuoted;
			continue;
		}
		if (!theQuoted)
		{
			if (isParserBlank(theChar))
				break;
			if (theChar == '=')
			{
				// The '=' is put back so that the caller can tell an item name from a plain
				// argument. Inside quotes it is an ordinary character.
				inStream.unget();
				break;
			}
		}
		outWord += static_cast<char>(theChar);
	}
	// A read that hit the end leaves the stream failed; the callers look at what follows.
	if (inStream.eof())
		inStream.clear(std::ios::eofbit);
	return !theQuoted;
}

// ---- the parser

void xwCmdlineParser::parse(std::istream& inStream, un32 inRequired, un32 inMaximum,
                            const std::string& inItemNames, objectType inObjectType,
                            bool inRequireMandatoryFields, argVector& outArgs, itemMap& outItems,
                            customFieldVector& outCustomFields)
{
	// The outputs are emptied first, so results of an earlier call do not mix in. After an
	// exception they may be partly filled.
	outArgs.clear();
	outItems.clear();
	outCustomFields.clear();
	skipBlanks(inStream);
	std::string theName;
	std::string theValue;
	while (inStream.peek() != std::char_traits<char>::eof())
	{
		if (!readWord(inStream, theName))
			throwMissingArgument();
		if (theName.empty())
		{
			// An '=' where a name belongs (a lone '=', a==b, a=b=c): the word reading would stop
			// at it again and again, so it is refused. An empty quoted word is no argument.
			if (inStream.peek() == '=')
				throwMissingArgument();
			continue;
		}
		// Blanks around the '=' are allowed, so name = value reads like name=value. A word
		// followed by anything else is a plain argument.
		skipBlanks(inStream);
		if (inStream.peek() != '=')
		{
			outArgs.push_back(theName);
			continue;
		}
		inStream.get();
		skipBlanks(inStream);
		// A name with nothing after its '=' is refused, while name="" passes this test and stores
		// an empty value.
		if (inStream.peek() == std::char_traits<char>::eof())
			throwMissingArgument();
		if (!readWord(inStream, theValue))
			throwMissingArgument();
		// Lower-casing comes before the duplicate test, so TTL=1 ttl=2 is refused as a duplicate.
		const std::string theKey = qvStringUtils::lowercase(theName);
		if (outItems.count(theKey))
			throw qvException(kArgumentError, "Argument \"$x\"duplicated.", 'x', theKey);
		outItems[theKey] = theValue;
	}

	if (inObjectType != objectType_unknown)
	{
		std::vector<vuzCustomField> theDefinitions;
		if (gConfig.getCustomFieldDefinition(static_cast<un32>(inObjectType), theDefinitions))
			for (const vuzCustomField& theDefinition : theDefinitions)
			{
				// Definition names may contain capitals, but the item keys are in lower case.
				const auto theItem = outItems.find(qvStringUtils::lowercase(theDefinition.name));
				if (theItem == outItems.end())
					continue;
				vuzCustomFieldValue theFieldValue;
				theFieldValue.fieldId = theDefinition.fieldId;
				// A flag's text goes through checkedFlagValue; other field types keep the text as
				// typed.
				theFieldValue.value = theDefinition.fieldType == xwCustomFieldUtil::kFlagFieldType
				                          ? xwCustomFieldUtil::checkedFlagValue(theDefinition.name, theItem->second)
				                          : theItem->second;
				outCustomFields.push_back(theFieldValue);
				// The item must leave the map once it is a custom field, or validateArgs would
				// refuse it as an unknown name. Its value has been copied by then.
				outItems.erase(theItem);
			}
	}

	validateArgs(inRequired, inMaximum, inItemNames, inObjectType, inRequireMandatoryFields, outArgs, outItems,
	             outCustomFields);
}

void xwCmdlineParser::parse(std::istream& inStream, un32 inRequired, un32 inMaximum,
                            const std::string& inItemNames, argVector& outArgs, itemMap& outItems)
{
	// With objectType_unknown no custom fields are looked up, so this vector stays empty and is
	// dropped.
	customFieldVector theCustomFields;
	parse(inStream, inRequired, inMaximum, inItemNames, objectType_unknown, false, outArgs, outItems,
	      theCustomFields);
}

void xwCmdlineParser::parse(std::istream& inStream, un32 inRequired, un32 inMaximum, argVector& outArgs)
{
	itemMap theItems;
	// The empty name list allows no items: any name=value in the text is refused as unknown.
	parse(inStream, inRequired, inMaximum, std::string(), outArgs, theItems);
}

void xwCmdlineParser::parse(const std::string& inText, un32 inRequired, un32 inMaximum,
                            const std::string& inItemNames, objectType inObjectType,
                            bool inRequireMandatoryFields, argVector& outArgs, itemMap& outItems,
                            customFieldVector& outCustomFields)
{
	std::istringstream theStream(inText);
	parse(theStream, inRequired, inMaximum, inItemNames, inObjectType, inRequireMandatoryFields, outArgs,
	      outItems, outCustomFields);
}

void xwCmdlineParser::parse(const std::string& inText, un32 inRequired, un32 inMaximum,
                            const std::string& inItemNames, argVector& outArgs, itemMap& outItems)
{
	std::istringstream theStream(inText);
	parse(theStream, inRequired, inMaximum, inItemNames, outArgs, outItems);
}

void xwCmdlineParser::parse(const std::string& inText, un32 inRequired, un32 inMaximum, argVector& outArgs)
{
	std::istringstream theStream(inText);
	parse(theStream, inRequired, inMaximum, outArgs);
}

void xwCmdlineParser::validateArgs(un32 inRequired, un32 inMaximum, const std::string& inItemNames,
                                   objectType inObjectType, bool inRequireMandatoryFields, const argVector& inArgs,
                                   const itemMap& inItems, const customFieldVector& inCustomFields)
{
	// The checks run in a fixed order, which decides the message when several things are wrong:
	// number of arguments, unknown items, missing items, custom fields.
	if (inArgs.size() < inRequired)
		throwMissingArgument();
	// Index inMaximum is the first argument too many: with a maximum of 2 and three arguments, the
	// third is named.
	if (inArgs.size() > inMaximum)
		throw qvException(kArgumentError, kUnknownArgumentText, 'x', inArgs[inMaximum]);

	// The item names: "required|optional", each a comma-separated list; read in place.
	const std::string theNames = qvStringUtils::lowercase(inItemNames);
	// The views below point into theNames, which therefore has to be a named string that lives to
	// the end of the checks.
	const std::string_view theAll(theNames);
	const size_t theBar = theAll.find('|');
	// "name,address|ttl" requires name and address and allows ttl. Without a bar substr takes the
	// whole text, so all names are required; "|ttl" requires none.
	const std::string_view theRequired = theAll.substr(0, theBar);
	std::string_view theOptional;
	if (theBar != std::string_view::npos)
	{
		theOptional = theAll.substr(theBar + 1);
		theOptional = theOptional.substr(0, theOptional.find('|'));
		if (qvInfoLog::checksEnabled() && theAll.find('|', theBar + 1) != std::string_view::npos)
			qvInfoLog::assertionFailed(__FILE__, __LINE__, "reqAndOptArg.size() < 3");
	}

	for (const auto& theItem : inItems)
		if (!namesInclude(theRequired, theItem.first) && !namesInclude(theOptional, theItem.first))
			throw qvException(kArgumentError, kUnknownArgumentText, 'x', theItem.first);
	// The missing required name reported is the lowest in byte order.
	std::string_view theMissing;
	// Keeps the smallest missing name while going through the whole list, so the message does not
	// depend on the order in which the names are listed.
	forEachName(theRequired, [&](std::string_view inName) {
		if ((theMissing.empty() || inName < theMissing) && inItems.find(std::string(inName)) == inItems.end())
			theMissing = inName;
	});
	if (!theMissing.empty())
		throw qvException(kArgumentError, kMissingNamedArgumentText, 'x', std::string(theMissing));

	if (inObjectType == objectType_unknown)
		return;
	std::vector<vuzCustomField> theDefinitions;
	gConfig.getCustomFieldDefinition(static_cast<un32>(inObjectType), theDefinitions);
	for (const vuzCustomField& theDefinition : theDefinitions)
	{
		// Stays null when the user did not give the field. It points into inCustomFields, which is
		// not changed here.
		const vuzCustomFieldValue* theGiven = nullptr;
		for (const vuzCustomFieldValue& theValue : inCustomFields)
			if (theValue.fieldId == theDefinition.fieldId)
			{
				theGiven = &theValue;
				break;
			}
		if (!theGiven)
		{
			// A missing mandatory field is an error only if the caller asks for that check;
			// otherwise the field is passed over.
			if (theDefinition.mandatory && inRequireMandatoryFields)
				throw qvException(kArgumentError, kMissingNamedArgumentText, 'x', theDefinition.name);
			continue;
		}
		// Reached only for a field that was given: a read-only field may be left out but not set.
		if (theDefinition.readOnly != 0)
			throw qvException(kArgumentError, kIncorrectArgumentText);
		// A text field restricted to its list takes one of its items only.
		if (theDefinition.fieldType == 0 && theDefinition.strictList)
		{
			bool theListed = false;
			for (const vuzCustomFieldListItem& theItem : theDefinition.listItems)
				if (qvStringUtils::stringCompare(theItem.text1.c_str(), theGiven->value.c_str(), false) == 0)
				{
					theListed = true;
					break;
				}
			if (!theListed)
				throw qvException(kArgumentError, kIncorrectArgumentText);
		}
	}
}

bool xwCmdlineParser::extractOption(const char* inOption, argVector& ioWords)
{
	if (qvInfoLog::checksEnabled() && !(inOption && *inOption == '-'))
		qvInfoLog::assertionFailed(__FILE__, __LINE__, "inOption && *inOption == '-'");
	// The check above depends on a setting, so null is handled here in any case.
	if (!inOption)
		return false;
	for (auto theWord = ioWords.begin(); theWord != ioWords.end(); ++theWord)
		if (qvStringUtils::stringCompare(theWord->c_str(), inOption, false) == 0)
		{
			// Removes the first match only and returns at once, because erase makes the iterator
			// invalid. A repeated option stays in the list.
			ioWords.erase(theWord);
			return true;
		}
	return false;
}

// ---- converters

qvDateTime xwCmdlineParser::argAsDate(const std::string& inText, qvDate::dateFormat inFormat)
{
	qvDate theDate;
	if (inText.empty() || !qvDate::parse(inText.c_str(), theDate, inFormat))
		throw qvException(kArgumentError, kIncorrectArgumentText);
	// The date is combined with a default qvTime, as the text supplies no time.
	return qvDateTime(theDate, qvTime());
}

qvIPv6 xwCmdlineParser::argAsIP(const std::string& inText)
{
	// An empty text gets the message for a missing argument, not the one for an illegal address.
	if (inText.empty())
		throwMissingArgument();
	qvIPv6 theAddress;
	if (!theAddress.set(inText) || !theAddress.isLegal())
		throw qvException(kArgumentError, kIllegalAddressText, 'i', inText);
	return theAddress;
}

qvIPAddress xwCmdlineParser::argAsIPv4(const std::string& inText)
{
	const qvIPv6 theAddress = argAsIP(inText);
	// An address can be legal and still not be IPv4, so it is tested before the conversion.
	if (!theAddress.isIPv4())
		throw qvException(kArgumentError, kIllegalAddressText, 'i', inText);
	return theAddress.asIPAddress();
}

std::string xwCmdlineParser::argAsMAC(const std::string& inText)
{
	std::string theMAC;
	if (!qvStringParser::getNormalizedMACAddress(inText, theMAC))
		throw qvException(kArgumentError, kIllegalMACText, 's', inText);
	return theMAC;
}

qvIPv6 xwCmdlineParser::argAsIPOrEmpty(const std::string& inText)
{
	// An empty text is accepted here, unlike in argAsIP, and gives the default address.
	qvIPv6 theAddress;
	if (!inText.empty() && !theAddress.set(inText))
		throw qvException(kArgumentError, kIllegalAddressText, 'i', inText);
	return theAddress;
}

void xwCmdlineParser::argAsSubnet(const std::string& inText, qvIPv6& outFirst, un16& outMaskLength,
                                  bool inIPv4Only)
{
	qvIPv6 theFirst;
	qvIPv6 theLast;
	if (!qvStringParser::parseIPRange(inText, theFirst, theLast) ||
	    (inIPv4Only && !(theFirst.isIPv4() && theLast.isIPv4())))
		throw qvException(kArgumentError, "\"$r\" is not a legal subnet", 'r', inText);
	// The outputs are written after both tests, so they keep their values when the text is
	// refused.
	outFirst = theFirst;
	outMaskLength = qvIPv6::getSubnetMask(theFirst, theLast);
}

std::string xwCmdlineParser::argAsServerNameOrIP(const std::string& inText)
{
	if (inText.empty())
		throwMissingArgument();
	std::string theHost;
	un16 thePort = 0;
	// When the text does not split into host and port, the whole of it is taken as the host.
	if (!qvNameLookuper::splitHostAndPort(inText, theHost, thePort))
		theHost = inText;
	// Addresses go back as typed, port included; a trailing dot would spoil them.
	if (isAddressHost(theHost))
		return inText;
	std::string theName = inText;
	// The dot belongs to the host, not behind the port: "ns1.example.com:53" becomes
	// "ns1.example.com.:53". Without a port, "ns1" becomes "ns1.".
	if (theHost.size() < inText.size() && inText[theHost.size()] == ':')
	{
		if (!qvStringUtils::endsWith(theHost, ".", true))
			theName = theHost + "." + inText.substr(theHost.size());
	}
	else if (!qvStringUtils::endsWith(theName, ".", true))
		theName += '.';
	return theName;
}

un32 xwCmdlineParser::argAsDHCPServer(const std::string& inText, xwDHCPServer* outServer)
{
	if (inText.empty())
		throwMissingArgument();
	xwDHCPServer theServer;
	std::string theLookedUp = inText;
	bool theFound = false;
	qvIPv6 theAddress;
	// A legal address is looked up as such. Anything else is taken as a name and gets its trailing
	// dot, and the error message then shows the name with that dot.
	if (theAddress.set(inText) && theAddress.isLegal())
		theFound = gConfig.getDHCPServerByAddress(theAddress, theServer);
	else
	{
		if (!qvStringUtils::endsWith(theLookedUp, ".", true))
			theLookedUp += '.';
		theFound = gConfig.getDHCPServerByName(theLookedUp, theServer);
	}
	if (!theFound)
		throw qvException(kArgumentError, kNotConnectedText, 's', theLookedUp);
	// outServer is optional: a caller that needs only the ID can pass null.
	if (outServer)
		*outServer = theServer;
	return theServer.getID();
}

// ---- readers of one word or one item

bool xwCmdlineParser::parseItem(std::istream& inStream, std::string& outWord)
{
	// Stops in front of an unquoted '=', where parseItemValue takes over.
	return readWord(inStream, outWord);
}

bool xwCmdlineParser::parseItemValue(std::istream& inStream, std::string& ioName, std::string& outValue)
{
	// The name is lower-cased before the '=' is looked for, so the caller gets it in that form
	// even when false is returned.
	ioName = qvStringUtils::lowercase(ioName);
	outValue.clear();
	skipBlanks(inStream);
	if (inStream.peek() != '=')
		return false;
	inStream.get();
	skipBlanks(inStream);
	// False can mean a missing '=' or an open quote. A value missing at the end of the text gives
	// true with an empty outValue, so callers that need a value must test for that.
	return readWord(inStream, outValue);
}

bool xwCmdlineParser::parseSaveCommentOrItemVector(std::istream& inStream, std::string& outName,
                                                   std::string& outValue)
{
	if (!readWord(inStream, outName))
		return false;
	outName = qvStringUtils::lowercase(outName);
	skipBlanks(inStream);
	if (inStream.peek() != '=')
		return false;
	inStream.get();
	// A save comment is one word, so one with blanks must be quoted; text after it stays in the
	// stream.
	if (outName == "sc")
	{
		std::string theWord;
		const bool theClosed = readWord(inStream, theWord);
		outValue = theWord;
		return theClosed;
	}
	// Any other item takes the rest of the stream as it stands, with quotes, blanks and further
	// '=' signs: x=a b=c takes "a b=c".
	for (int theChar = inStream.get(); theChar != std::char_traits<char>::eof(); theChar = inStream.get())
		outValue += static_cast<char>(theChar);
	// Reading past the end also set the fail state. Only the end mark is kept, as in readWord.
	inStream.clear(std::ios::eofbit);
	return true;
}

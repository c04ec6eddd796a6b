/*
 * Holds a DHCP client identifier as a type and a text, for a DUID optionally with an IAID number,
 * and compares, searches and transmits it. The constructors that take a text check it or bring it
 * into a common form, while asReceived skips this. getValue joins DUID and IAID into one text
 * again, and the comparisons, the key and the network form build on it. Rejected input throws
 * InvalidReservationIdentifier.
 */
#include "dhcp/qvClientIdentifier.h"

#include <algorithm>
#include <vector>

#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "qvExceptions.h"
#include "util/qvStringParser.h"
#include "util/qvStringUtils.h"

namespace
{
constexpr size_t kMaxDUIDLength = 512;

void checkDUID(const std::string& inDUID)
{
	if (inDUID.size() > kMaxDUIDLength)
		throw qv::ex::InvalidReservationIdentifier("DUID must not exceed 512 bytes");
}

un32 parseIAID(const std::string& inWord)
{
	if (inWord.empty() || inWord[0] == '-')
		throw qv::ex::InvalidReservationIdentifier("The IAID is not valid.");
	un64 theValue = 0;
	size_t i = 0;
	for (; i < inWord.size() && inWord[i] >= '0' && inWord[i] <= '9'; ++i)
	{
		theValue = theValue * 10 + static_cast<un64>(inWord[i] - '0');
		// Tested after each digit, so theValue is below 2^32 whenever it is multiplied by ten and
		// cannot overflow 64 bits: 4294967295 is accepted, 4294967296 throws.
		if (theValue > 0xFFFFFFFFu)
			throw qv::ex::InvalidReservationIdentifier("The IAID is not valid.");
	}
	if (i == 0)
		throw qv::ex::InvalidReservationIdentifier("The IAID is not valid.");
	return static_cast<un32>(theValue);
}

std::string lowercase(const std::string& inText)
{
	return qvStringUtils::lowercase(inText);
}
}

namespace qv
{
ClientIdentifier::ClientIdentifier(const std::string& inText, Type inType, bool inStrict) : itsType(inType)
{
	if (inType == DUID)
	{
		if (inText.empty())
			throw qv::ex::InvalidReservationIdentifier("Empty DUIDs are not allowed.");
		const std::vector<std::string> theWords = qvStringUtils::split(inText);
		// The last word is the IAID, and the words before it are joined without a separator: the
		// words 0001, 02 and 7 give DUID 000102 with IAID 7. A single word is a DUID without IAID.
		if (theWords.size() >= 2)
		{
			std::string theDUID;
			for (size_t i = 0; i + 1 < theWords.size(); ++i)
				theDUID += theWords[i];
			checkDUID(theDUID);
			itsIAID = parseIAID(theWords.back());
			itsHasIAID = true;
			itsValue = theDUID;
			return;
		}
	}
	itsValue = normalise(inText, inType, inStrict);
}

ClientIdentifier::ClientIdentifier(const std::string& inDUID, un32 inIAID)
    : itsIAID(inIAID), itsHasIAID(true), itsType(DUID)
{
	if (inDUID.empty())
		throw qv::ex::InvalidReservationIdentifier("Empty DUIDs are not allowed.");
	checkDUID(inDUID);
	itsValue = inDUID;
}

// Stores the text without splitting off an IAID, checking the length or normalising, so input that
// the constructor would reject is kept.
ClientIdentifier ClientIdentifier::asReceived(const std::string& inText, Type inType)
{
	ClientIdentifier theIdentifier(inType);
	theIdentifier.itsValue = inText;
	return theIdentifier;
}

std::string ClientIdentifier::normalise(const std::string& inText, Type inType, bool inStrict)
{
	switch (inType)
	{
	case DUID:
		checkDUID(inText);
		return inText;
	case MAC:
	{
		std::string theNormalised;
		if (qvStringParser::getNormalizedMACAddress(inText, theNormalised))
			return theNormalised;
		// Strict callers get an exception for a text that is no MAC address; the others keep the
		// text, which lets contains, startsWith and endsWith look for part of an address.
		if (inStrict)
			throw qv::ex::InvalidReservationIdentifier(getClientIdentifierTypeAsStringForExceptions(MAC), inText);
		return inText;
	}
	default:
		return inText;
	}
}

std::string ClientIdentifier::getValue() const
{
	// DUID 000102 with IAID 7 gives "000102", a tab and "7".
	if (itsType == DUID && itsHasIAID)
		return itsValue + "\t" + qvStringUtils::un32ToStr(itsIAID);
	return itsValue;
}

std::string ClientIdentifier::getFormattedClientIdentifier() const
{
	const std::string theValue = getValue();
	switch (itsType)
	{
	case MAC:
		// A text that is no MAC address (part of one, say) comes back unchanged.
		return qvStringParser::getNormalizedMACAddress(theValue);
	case ClientID:
		return qvStringParser::isClientIdentifier(theValue) ? qvStringParser::getStrippedMACAddress(theValue) : theValue;
	default:
		return theValue;
	}
}

std::pair<std::string, std::string> ClientIdentifier::getKeyValue() const
{
	return {getClientIdentifierTypeAsString(itsType), getValue()};
}

// The text first becomes an identifier of the same type, so both sides get the same formatting.
// For a DUID, an empty text throws instead of matching.
bool ClientIdentifier::contains(const std::string& inText) const
{
	const ClientIdentifier theOther(inText, itsType, false);
	return qvStringUtils::contains(getFormattedClientIdentifier(), theOther.getFormattedClientIdentifier(), false);
}

bool ClientIdentifier::startsWith(const std::string& inText) const
{
	const ClientIdentifier theOther(inText, itsType, false);
	return qvStringUtils::startsWith(getFormattedClientIdentifier(), theOther.getFormattedClientIdentifier(), false);
}

bool ClientIdentifier::endsWith(const std::string& inText) const
{
	const ClientIdentifier theOther(inText, itsType, false);
	return qvStringUtils::endsWith(getFormattedClientIdentifier(), theOther.getFormattedClientIdentifier(), false);
}

// Types sort by their enum number first; within a type, case makes no difference.
bool ClientIdentifier::operator<(const ClientIdentifier& inOther) const
{
	if (itsType != inOther.itsType)
		return itsType < inOther.itsType;
	return lowercase(getValue()) < lowercase(inOther.getValue());
}

bool ClientIdentifier::operator==(const ClientIdentifier& inOther) const
{
	if (itsType != inOther.itsType)
		return false;
	if (itsType == DUID || itsType == MAC)
		return qvStringParser::isEqualClientIdentifier(getValue().c_str(), inOther.getValue().c_str());
	return qvStringUtils::stringCompare(getValue().c_str(), inOther.getValue().c_str(), false) == 0;
}

bool ClientIdentifier::operator!=(const ClientIdentifier& inOther) const
{
	if (itsType != inOther.itsType)
		return true;
	return qvStringUtils::stringCompare(getValue().c_str(), inOther.getValue().c_str(), false) != 0;
}

// Both sides are rebuilt in strict mode, so for type MAC a text that is no address, on either
// side, throws instead of giving false.
bool ClientIdentifier::operator==(const std::string& inText) const
{
	const ClientIdentifier theOther(inText, itsType, true);
	const ClientIdentifier theOwn(getValue(), itsType, true);
	return theOwn == theOther;
}

const char* ClientIdentifier::getClientIdentifierTypeAsString(Type inType)
{
	switch (inType)
	{
	case DUID:
		return "duid";
	case ClientID:
		return "client-id";
	case MAC:
		return "mac";
	case CircuitID:
		return "circuit-id";
	case FlexID:
		return "flex-id";
	default:
		return "generic";
	}
}

const char* ClientIdentifier::getClientIdentifierTypeAsStringForExceptions(Type inType)
{
	switch (inType)
	{
	case DUID:
		return "DUID";
	case ClientID:
		return "Client-ID";
	case MAC:
		return "MAC address";
	case CircuitID:
		return "Circuit-ID";
	case FlexID:
		return "Flex-ID";
	default:
		return "Generic client identifier";
	}
}

// Reads back the names of getClientIdentifierTypeAsString, in that exact case. "hw-address" is a
// second name for MAC, which is written out as "mac". Unknown names give Generic.
ClientIdentifier::Type ClientIdentifier::getClientIdentiferTypeFromString(const std::string& inText)
{
	if (inText == "duid")
		return DUID;
	if (inText == "client-id")
		return ClientID;
	if (inText == "mac" || inText == "hw-address")
		return MAC;
	if (inText == "circuit-id")
		return CircuitID;
	if (inText == "flex-id")
		return FlexID;
	return Generic;
}

// Casts only the listed numbers, so an unknown byte from the network becomes Generic and not a
// value outside the enum.
ClientIdentifier::Type ClientIdentifier::getClientIdentiferType(un16 inType)
{
	switch (inType)
	{
	case DUID:
	case ClientID:
	case MAC:
	case CircuitID:
	case FlexID:
		return static_cast<Type>(inType);
	default:
		return Generic;
	}
}
}

// The IAID has no field of its own: it travels inside the value text, after the tab.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qv::ClientIdentifier& inIdentifier)
{
	ioWriter.putUn8(static_cast<un8>(inIdentifier.getType()));
	ioWriter.putString(inIdentifier.getValue());
	return ioWriter;
}

// Not strict, so a malformed MAC address is kept, but an empty or overlong DUID throws, and
// outIdentifier then stays as it was.
qvNetReader& operator>>(qvNetReader& ioReader, qv::ClientIdentifier& outIdentifier)
{
	const auto theType = qv::ClientIdentifier::getClientIdentiferType(ioReader.getUn8());
	const std::string theValue = ioReader.getConstStrPtr();
	outIdentifier = qv::ClientIdentifier(theValue, theType, false);
	return ioReader;
}

qvNetWriter& writeOlderForm(qvNetWriter& ioWriter, const qv::ClientIdentifier& inIdentifier)
{
	return ioWriter << inIdentifier;
}

// writeOlderForm sends the same bytes as operator<<; only the reading differs, since asReceived
// takes the text unsplit and unchecked.
qvNetReader& readOlderForm(qvNetReader& ioReader, qv::ClientIdentifier& outIdentifier)
{
	const auto theType = qv::ClientIdentifier::getClientIdentiferType(ioReader.getUn8());
	const std::string theValue = ioReader.getConstStrPtr();
	outIdentifier = qv::ClientIdentifier::asReceived(theValue, theType);
	return ioReader;
}

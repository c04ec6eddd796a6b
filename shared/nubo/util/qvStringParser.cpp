/*
 * Checks and converts the text forms of time-to-live values, IP addresses and ranges, MAC
 * addresses, client identifiers, hex strings, domain names, file sizes and location fields. Range
 * texts go through one entry point that picks the daemon or the client grammar by library flavour;
 * both deliver a first and a last address in IPv6 form with a prefix length, where 129 marks a
 * range written with a hyphen. The formatting functions go the other way, from a pair of addresses
 * back to text. The methods share no state of their own, and small local helpers do the character,
 * stream and block work. Success is mostly told by the bool result, so callers should test it
 * before using an output.
 */
#include "util/qvStringParser.h"

#include <cctype>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "dns/qvDNSStateMachine.h"
#include "util/qvIPAddressStateMachine.h"
#include "util/qvStringUtils.h"

namespace
{
// The largest value an int32 holds. It is an int64 so that totals can be compared with it before
// they are narrowed.
constexpr int64 kMaxTTL = 2147483647;

// These characters may stand between the digits of MAC addresses and client identifiers; the
// functions for both skip them wherever this returns true.
bool isSeparator(char inChar)
{
	return inChar == '\t' || inChar == ' ' || inChar == '-' || inChar == '.' || inChar == ':';
}

bool isHex(char inChar)
{
	// The cast is needed because isxdigit is undefined for negative values, which a plain char can
	// have for bytes above 127.
	return std::isxdigit(static_cast<unsigned char>(inChar)) != 0;
}

// Changes only a to z, whatever the locale, so other bytes pass through unchanged.
char upperAscii(char inChar)
{
	return (inChar >= 'a' && inChar <= 'z') ? static_cast<char>(inChar - 'a' + 'A') : inChar;
}

char lowerAscii(char inChar)
{
	return (inChar >= 'A' && inChar <= 'Z') ? static_cast<char>(inChar - 'A' + 'a') : inChar;
}

// Takes its text by value, so the caller's string stays as it was.
std::string trimmedSpaces(std::string inText)
{
	qvStringUtils::trim(inText, ' ');
	return inText;
}

size_t countDots(const std::string& inText)
{
	size_t theDots = 0;
	for (char theChar : inText)
		theDots += theChar == '.';
	return theDots;
}

// The twelve upper-case digits of a MAC address text, or false.
bool macDigits(const std::string& inText, std::string& outDigits)
{
	std::string theDigits;
	for (char theChar : inText)
	{
		if (isSeparator(theChar))
			continue;
		// A thirteenth digit is refused here, before it is added, so the size test after the loop
		// only has to catch texts that are too short.
		if (!isHex(theChar) || theDigits.size() == 12)
			return false;
		theDigits += upperAscii(theChar);
	}
	if (theDigits.size() != 12)
		return false;
	// Written only on success; on failure the caller's string keeps its old content.
	outDigits = theDigits;
	return true;
}

// A side of a range: a legal address, or one of the texts that name a zero address.
bool readRangeSide(const std::string& inText, bool inAllowZeroIPv4, qvIPv6& outAddress)
{
	const std::string theText = trimmedSpaces(inText);
	qvIPv6 theAddress;
	// A text that reads as an address but is not legal does not fail at once: it can still match
	// one of the zero spellings below.
	if (theAddress.set(theText) && theAddress.isLegal())
	{
		outAddress = theAddress;
		return true;
	}
	if (theText == "0::0")
	{
		outAddress = qvIPv6();
		return true;
	}
	// Only the daemon grammar passes true here. The client grammar uses this function just for
	// texts with a colon, and there this spelling gets no special treatment.
	if (inAllowZeroIPv4 && theText == "0.0.0.0")
	{
		outAddress = qvIPv6(qvIPAddress());
		return true;
	}
	return false;
}

// The first and last address of the block of the address for a prefix length in IPv6 terms.
void blockOf(const qvIPv6& inAddress, un16 inLength, qvIPv6& outFirst, qvIPv6& outLast)
{
	outFirst = qvIPv6::getNetworkAddress(inAddress, inLength);
	outLast = qvIPv6::getBroadcastAddress(inAddress, inLength);
}

// A dotted quad accepted by the IPv4 validator, leading zeros read as decimal digits.
bool readValidatedQuad(const std::string& inText, qvIPAddress& outAddress)
{
	// The validator must run first: the loop below trusts it for digits and dots only and for at
	// most three dots, which keep theIndex inside the array.
	qvIPAddressStateMachine theValidator;
	if (!theValidator.addString(inText.data(), inText.size()))
		return false;
	un32 theOctets[4] = {0, 0, 0, 0};
	size_t theIndex = 0;
	for (char theChar : inText)
	{
		if (theChar == '.')
			++theIndex;
		else
			theOctets[theIndex] = theOctets[theIndex] * 10 + static_cast<un32>(theChar - '0');
	}
	outAddress = qvIPAddress(static_cast<un8>(theOctets[0]), static_cast<un8>(theOctets[1]),
	                         static_cast<un8>(theOctets[2]), static_cast<un8>(theOctets[3]));
	return true;
}

// Reads a number as stream extraction does; false when none could be read.
template <typename T>
bool readNumber(std::istream& ioStream, T& outValue)
{
	// A number that ends the text sets the end-of-file bit but not the fail bit, so the test is
	// for fail(); a test with good() would refuse a valid last number.
	ioStream >> outValue;
	return !ioStream.fail();
}

// Peeks without consuming, and rules out the end of the stream before the character is classified.
bool nextIsSpace(std::istream& ioStream)
{
	const int theChar = ioStream.peek();
	return theChar != std::char_traits<char>::eof() && std::isspace(theChar);
}

bool atEndAfterSpace(std::istream& ioStream)
{
	while (nextIsSpace(ioStream))
		ioStream.get();
	return ioStream.peek() == std::char_traits<char>::eof();
}

bool startsNumber(int inChar)
{
	return (inChar >= '0' && inChar <= '9') || inChar == '.';
}

// A number within the bounds, an optional m or M, optional white space and the end.
bool isMetres(std::istream& ioStream, double inMinimum, double inMaximum)
{
	double theValue = 0;
	// Both bounds are inclusive. The unit letter is looked at only after the number has passed.
	if (!readNumber(ioStream, theValue) || theValue < inMinimum || theValue > inMaximum)
		return false;
	const int theChar = ioStream.peek();
	if (theChar == 'm' || theChar == 'M')
		ioStream.get();
	return atEndAfterSpace(ioStream);
}

// Reads degrees, then optional minutes, then optional seconds, then one hemisphere letter in
// either case. Each number must be followed by white space. With a maximum of 90 and N or S, "52
// 22 23.5 N" and "52 N" pass, while "52N" fails for want of the space and "91 N" for its degrees.
bool isCoordinate(std::istream& ioStream, long inMaxDegrees, char inPositive, char inNegative)
{
	long theDegrees = 0;
	if (!readNumber(ioStream, theDegrees) || theDegrees < 0 || theDegrees > inMaxDegrees || !nextIsSpace(ioStream))
		return false;
	ioStream >> std::ws;
	// A digit here means minutes; anything else falls through to the letter. Seconds are looked
	// for only after minutes, so they cannot appear alone.
	if (std::isdigit(ioStream.peek()))
	{
		long theMinutes = 0;
		if (!readNumber(ioStream, theMinutes) || theMinutes < 0 || theMinutes > 59 || !nextIsSpace(ioStream))
			return false;
		ioStream >> std::ws;
		if (startsNumber(ioStream.peek()))
		{
			double theSeconds = 0;
			// Seconds may have a fraction, so the upper bound is exclusive: 59.999 passes and 60
			// does not.
			if (!readNumber(ioStream, theSeconds) || theSeconds < 0 || theSeconds >= 60 || !nextIsSpace(ioStream))
				return false;
			ioStream >> std::ws;
		}
	}
	// This is the letter's place whichever optional numbers were present; a text that stops after
	// its numbers ends here.
	const int theLetter = ioStream.get();
	if (theLetter == std::char_traits<char>::eof())
		return false;
	const char theHemisphere = upperAscii(static_cast<char>(theLetter));
	if (theHemisphere != inPositive && theHemisphere != inNegative)
		return false;
	return atEndAfterSpace(ioStream);
}
}

// Adds up number and unit pairs, in any order and with repeats, or takes one bare number as
// seconds. "1h30m" gives 3600 + 1800 = 5400 and "30" gives 30, but "1h30" is refused. Empty text
// returns false and leaves outSeconds alone; every other failure sets it to -1.
bool qvStringParser::parseTTLString(const char* inText, size_t inLength, int32& outSeconds)
{
	if (inLength == 0)
		return false;
	outSeconds = 0;
	try
	{
		int64 theTotal = 0;
		int64 thePending = 0;
		un32 theDigits = 0;
		bool theUnitSeen = false;
		for (size_t i = 0; i < inLength; ++i)
		{
			const char theChar = inText[i];
			if (theChar >= '0' && theChar <= '9')
			{
				thePending = thePending * 10 + (theChar - '0');
				// Checked after each digit, so thePending cannot grow past the int64 range however
				// long the digit string is, and the later product with a unit factor fits as well.
				if (thePending > kMaxTTL)
					throw std::overflow_error("overflow");
				++theDigits;
				continue;
			}
			// A unit needs a number of its own, so "h" and "1hm" fail.
			if (theDigits == 0)
			{
				outSeconds = -1;
				return false;
			}
			int64 theFactor = 0;
			switch (upperAscii(theChar))
			{
			case 'W':
				theFactor = 604800;
				break;
			case 'D':
				theFactor = 86400;
				break;
			case 'H':
				theFactor = 3600;
				break;
			case 'M':
				theFactor = 60;
				break;
			case 'S':
				theFactor = 1;
				break;
			default:
				outSeconds = -1;
				return false;
			}
			const int64 theProduct = thePending * theFactor;
			// The largest week count that fits is 3550, which gives 2147040000; 3551 weeks give
			// 2147644800 and overflow.
			if (theProduct > kMaxTTL)
				throw std::overflow_error("overflow");
			theTotal += theProduct;
			// Parts that fit singly can still exceed the limit together, so the sum is tested too.
			if (theTotal > kMaxTTL)
				throw std::overflow_error("overflow");
			// Resetting the digit count is what makes the next unit demand a new number.
			thePending = 0;
			theDigits = 0;
			theUnitSeen = true;
		}
		if (theDigits > 0)
		{
			// A bare number may not follow units.
			if (theUnitSeen)
			{
				outSeconds = -1;
				return false;
			}
			// No unit was seen on this path, so theTotal is still 0 and the bare number becomes
			// the result.
			theTotal += thePending;
			if (theTotal > kMaxTTL)
				throw std::overflow_error("overflow");
		}
		outSeconds = static_cast<int32>(theTotal);
		return true;
	}
	catch (const std::overflow_error&)
	{
		outSeconds = -1;
		return false;
	}
}

bool qvStringParser::isTTL(const char* inText, size_t inLength)
{
	int32 theSeconds = 0;
	return parseTTLString(inText, inLength, theSeconds);
}

bool qvStringParser::parseIPRange(const std::string& inText, qvIPv6& outFirst, qvIPv6& outLast,
                                  un16& outPrefixLength)
{
	// The library-wide flavour decides the grammar here; call the overload with a flavour to
	// choose it explicitly.
	return parseIPRange(inText, outFirst, outLast, outPrefixLength, qvGetLibraryFlavour());
}

bool qvStringParser::parseIPRange(const std::string& inText, qvIPv6& outFirst, qvIPv6& outLast)
{
	un16 thePrefixLength = 0;
	return parseIPRange(inText, outFirst, outLast, thePrefixLength);
}

bool qvStringParser::parseIPRange(const std::string& inText, qvIPv6& outFirst, qvIPv6& outLast,
                                  un16& outPrefixLength, qvLibraryFlavour inFlavour)
{
	if (inFlavour == qvLibraryFlavour::client)
		return parseIPRangeClient(inText, outFirst, outLast, outPrefixLength);
	return parseIPRangeDaemon(inText, outFirst, outLast, outPrefixLength);
}

bool qvStringParser::parseIPRangeDaemon(const std::string& inText, qvIPv6& outFirst, qvIPv6& outLast,
                                        un16& outPrefixLength)
{
	const size_t theHyphen = inText.find('-');
	if (theHyphen != std::string::npos)
	{
		qvIPv6 theFirst, theLast;
		// Both sides are read into locals, so a bad side or a reversed range leaves all outputs
		// untouched. Equal ends are allowed.
		if (!readRangeSide(inText.substr(0, theHyphen), true, theFirst) ||
		    !readRangeSide(inText.substr(theHyphen + 1), true, theLast) || theLast < theFirst)
			return false;
		outFirst = theFirst;
		outLast = theLast;
		// One more than the longest real prefix, so it cannot be confused with one.
		outPrefixLength = 129;
		return true;
	}

	const size_t theSlash = inText.find('/');
	// With no slash, theSlash is npos and substr returns the whole text.
	std::string theAddressText = trimmedSpaces(inText.substr(0, theSlash));
	qvIPv6 theAddress;
	if (!theAddress.set(theAddressText))
	{
		for (size_t theDots = countDots(theAddressText); theDots < 3; ++theDots)
			theAddressText += ".0";
		if (!theAddress.set(theAddressText))
			return false;
	}

	outPrefixLength = 128;
	if (theSlash == std::string::npos)
	{
		outFirst = theAddress;
		outLast = theAddress;
		return true;
	}

	const std::string theLengthText = trimmedSpaces(inText.substr(theSlash + 1));
	un16 theLength = 0;
	if (qvStringUtils::strToUn16(theLengthText.c_str(), theLength))
	{
		if (theLength > 128)
			return false;
		// The 32 limit applies to the length as written, so it has to be tested before 96 is
		// added.
		if (theAddress.isIPv4())
		{
			if (theLength > 32)
				return false;
			theLength = static_cast<un16>(theLength + 96);
		}
	}
	else
	{
		if (!theAddress.isIPv4())
			return false;
		const qvIPAddress theMask(theLengthText);
		if (theMask.isZero())
			return false;
		const un16 theMaskLength = qvIPAddress::getSubnetMask(theMask);
		if (theMaskLength > 32)
			return false;
		theLength = static_cast<un16>(theMaskLength + 96);
	}
	outPrefixLength = theLength;
	blockOf(theAddress, theLength, outFirst, outLast);
	return true;
}

// Splits on the presence of a colon: such texts are read as IPv6, all others as IPv4. Unlike the
// daemon grammar it fills up short addresses only in front of a slash and takes no dotted mask
// after an IPv6 address.
bool qvStringParser::parseIPRangeClient(const std::string& inText, qvIPv6& outFirst, qvIPv6& outLast,
                                        un16& outPrefixLength)
{
	const size_t theHyphen = inText.find('-');
	const size_t theSlash = inText.find('/');
	if (inText.find(':') != std::string::npos)
	{
		if (theHyphen != std::string::npos)
		{
			qvIPv6 theFirst, theLast;
			if (!readRangeSide(inText.substr(0, theHyphen), false, theFirst) ||
			    !readRangeSide(inText.substr(theHyphen + 1), false, theLast) || theLast < theFirst)
				return false;
			outFirst = theFirst;
			outLast = theLast;
			outPrefixLength = 129;
			return true;
		}
		qvIPv6 theAddress;
		if (!theAddress.set(trimmedSpaces(inText.substr(0, theSlash))))
			return false;
		// Stays 128 without a slash, so the block computed below is the single address. The length
		// counts all 128 bits and is not raised by 96 here.
		un16 theLength = 128;
		if (theSlash != std::string::npos)
		{
			const std::string theLengthText = trimmedSpaces(inText.substr(theSlash + 1));
			if (!qvStringUtils::strToUn16(theLengthText.c_str(), theLength) || theLength > 128)
				return false;
		}
		outPrefixLength = theLength;
		blockOf(theAddress, theLength, outFirst, outLast);
		return true;
	}

	// IPv4: the results become IPv4-mapped and the prefix length rises by 96.
	if (theHyphen != std::string::npos)
	{
		const std::string theFirstText = trimmedSpaces(inText.substr(0, theHyphen));
		const std::string theLastText = trimmedSpaces(inText.substr(theHyphen + 1));
		const qvIPAddress theFirst(theFirstText);
		const qvIPAddress theLast(theLastText);
		// A zero address is also what unreadable text shows up as, so a zero counts only when the
		// text itself names the zero address.
		if ((theFirst.isZero() && !qvIPAddress::namesZeroAddress(theFirstText)) ||
		    (theLast.isZero() && !qvIPAddress::namesZeroAddress(theLastText)) || theLast < theFirst)
			return false;
		outFirst = qvIPv6(theFirst);
		outLast = qvIPv6(theLast);
		// Gives 129, the same range marker as in the other branches.
		outPrefixLength = 33 + 96;
		return true;
	}

	un16 theLength = 32;
	qvIPAddress theAddress;
	if (theSlash == std::string::npos)
	{
		// One address (the common case of a file of ranges): read in place between the spaces at its
		// ends; only a zero address needs its text.
		const size_t theFirst = inText.find_first_not_of(' ');
		const size_t theStart = theFirst == std::string::npos ? 0 : theFirst;
		const size_t theCount = theFirst == std::string::npos ? 0 : inText.find_last_not_of(' ') + 1 - theStart;
		theAddress.parseString(inText.data() + theStart, theCount);
		if (theAddress.isZero() && !qvIPAddress::namesZeroAddress(inText.substr(theStart, theCount)))
			return false;
	}
	else
	{
		std::string theAddressText = trimmedSpaces(inText.substr(0, theSlash));
		const std::string theLengthText = trimmedSpaces(inText.substr(theSlash + 1));
		// theLength is written directly by the number reader; when that fails, the mask branch
		// sets it anew before it is used.
		if (qvStringUtils::strToUn16(theLengthText.c_str(), theLength))
		{
			if (theLength > 32)
				return false;
		}
		else
		{
			const qvIPAddress theMask(theLengthText);
			if (theMask.isZero())
				return false;
			theLength = qvIPAddress::getSubnetMask(theMask);
			if (theLength > 32)
				return false;
		}
		for (size_t theDots = countDots(theAddressText); theDots < 3; ++theDots)
			theAddressText += ".0";
		theAddress.set(theAddressText);
		if (theAddress.isZero() && !qvIPAddress::namesZeroAddress(theAddressText))
			return false;
	}
	// The block is computed with the IPv4 length; only the reported length moves to IPv6 terms
	// afterwards.
	outFirst = qvIPv6(qvIPAddress::getNetworkAddress(theAddress, theLength));
	outLast = qvIPv6(qvIPAddress::getBroadcastAddress(theAddress, theLength));
	outPrefixLength = static_cast<un16>(theLength + 96);
	return true;
}

bool qvStringParser::isSubnet(const std::string& inText)
{
	qvIPv6 theFirst, theLast;
	std::string theCanonical;
	return inText.find('/') != std::string::npos && parseIPRange(inText, theFirst, theLast) &&
	       qvIPv6::makeSubnetNumber(theFirst, theLast, theCanonical) &&
	       qvStringUtils::stringCompare(inText.c_str(), theCanonical.c_str(), false) == 0;
}

std::string qvStringParser::ipRangeToSubnetMaskFormat(const qvIPv6& inAddress, un16 inPrefixLength)
{
	std::string theText = inAddress.dottedFormat(true);
	// Shortens a trailing "::0" to "::", so "2001:db8::0" with length 32 becomes "2001:db8::/32".
	if (theText.size() >= 3 && theText.compare(theText.size() - 3, 3, "::0") == 0)
		theText.pop_back();
	return theText + "/" + std::to_string(inPrefixLength);
}

bool qvStringParser::ipRangeToSubnetMaskFormat(const qvIPAddress& inFirst, const qvIPAddress& inLast,
                                               std::string& outText)
{
	const un16 theLength = qvIPAddress::getSubnetMask(inFirst, inLast);
	if (!(inLast < inFirst) && theLength <= 32)
	{
		outText = inFirst.dottedFormat() + "/" + std::to_string(theLength);
		return true;
	}
	outText = inFirst.dottedFormat() + "-" + inLast.dottedFormat();
	return false;
}

bool qvStringParser::ipRangeToSubnetMaskFormat(const qvIPv6& inFirst, const qvIPv6& inLast, std::string& outText)
{
	// Both ends must be IPv4 for the short dotted form; a mixed pair is written as IPv6.
	if (inFirst.isIPv4() && inLast.isIPv4())
		return ipRangeToSubnetMaskFormat(inFirst.asIPAddress(), inLast.asIPAddress(), outText);
	const un16 theLength = qvIPv6::getSubnetMask(inFirst, inLast);
	// The prefix form is used only when the block of that length begins and ends exactly at the
	// two addresses; otherwise it would describe more or fewer addresses than the range has.
	if (theLength <= 128 && qvIPv6::getNetworkAddress(inFirst, theLength) == inFirst &&
	    qvIPv6::getBroadcastAddress(inFirst, theLength) == inLast)
	{
		outText = ipRangeToSubnetMaskFormat(inFirst, theLength);
		return true;
	}
	outText = inFirst.dottedFormat(true) + "-" + inLast.dottedFormat(true);
	return false;
}

// Drops the bool, so the caller learns only from the text whether it got a prefix or a hyphen
// form.
std::string qvStringParser::ipRangeToSubnetMaskFormat(const qvIPv6& inFirst, const qvIPv6& inLast)
{
	std::string theText;
	ipRangeToSubnetMaskFormat(inFirst, inLast, theText);
	return theText;
}

std::string qvStringParser::ipRangeToSubnetMaskFormat(const qvIPRange& inRange)
{
	return ipRangeToSubnetMaskFormat(inRange.from, inRange.to);
}

std::string qvStringParser::ipRangeToSubnetMaskFormat(const qvIPAddress& inFirst, const qvIPAddress& inLast)
{
	std::string theText;
	ipRangeToSubnetMaskFormat(inFirst, inLast, theText);
	return theText;
}

bool qvStringParser::isIPAddress(const char* inText, size_t inLength)
{
	qvIPAddressStateMachine theValidator(false, false);
	return theValidator.addString(inText, inLength);
}

bool qvStringParser::isWildcardIPAddress(const char* inText, size_t inLength)
{
	qvIPAddressStateMachine theValidator(false, true);
	return theValidator.addString(inText, inLength);
}

// Splits at the first slash. Without a suffix the length is 32 and the text must pass isIPAddress;
// with one, a partial address such as "10.1" in "10.1/16" will do. outAddress is set even when the
// result is false, but outLength is not changed by a bad suffix.
bool qvStringParser::parseIPAddressAndSubnetMaskSuffix(const std::string& inText, std::string& outAddress,
                                                       un32& outLength)
{
	outAddress = inText;
	const size_t theSlash = inText.find('/');
	if (theSlash == std::string::npos)
	{
		outLength = 32;
		return isIPAddress(inText.data(), inText.size());
	}
	outAddress = inText.substr(0, theSlash);
	un32 theLength = 0;
	if (!qvStringUtils::strToUn32(inText.c_str() + theSlash + 1, theLength) || theLength > 32)
		return false;
	outLength = theLength;
	qvIPAddressStateMachine theValidator(false, false);
	theValidator.addString(outAddress.data(), outAddress.size());
	return theValidator.isLegalPartialAddress();
}

bool qvStringParser::isIPAddressWithSubnetMaskSuffix(const std::string& inText)
{
	std::string theAddress;
	un32 theLength = 0;
	return parseIPAddressAndSubnetMaskSuffix(inText, theAddress, theLength);
}

bool qvStringParser::stripIPAddressWithSubnetMaskSuffix(const std::string& inText, std::string& outText)
{
	std::string theAddressText;
	un32 theLength = 0;
	if (!parseIPAddressAndSubnetMaskSuffix(inText, theAddressText, theLength))
		return false;
	for (size_t theDots = countDots(theAddressText); theDots < 3; ++theDots)
		theAddressText += ".255";
	qvIPAddress theAddress;
	if (!readValidatedQuad(theAddressText, theAddress))
		return false;
	const un32 theMask = qvIPAddress::getSubnetMask(static_cast<un16>(theLength)).asNumber();
	std::string theText = qvIPAddress::fromNumber(theAddress.asNumber() & theMask).dottedFormat();
	if (theLength != 32)
		theText += "/" + std::to_string(theLength);
	outText = theText;
	return true;
}

// Brings any accepted spelling to upper-case pairs with colons: "00-1a-2b-3c-4d-5e" becomes
// "00:1A:2B:3C:4D:5E". The output is assigned last, so both arguments may be the same string.
bool qvStringParser::getNormalizedMACAddress(const std::string& inText, std::string& outText)
{
	std::string theDigits;
	if (!macDigits(inText, theDigits))
		return false;
	std::string theText;
	for (size_t i = 0; i < 12; i += 2)
	{
		if (i > 0)
			theText += ':';
		theText.append(theDigits, i, 2);
	}
	outText = theText;
	return true;
}

// Text that is no MAC address comes back unchanged, so the result is not proof of a valid address.
std::string qvStringParser::getNormalizedMACAddress(const std::string& inText)
{
	std::string theText;
	if (!getNormalizedMACAddress(inText, theText))
		return inText;
	return theText;
}

bool qvStringParser::getdDottedMACAddress(const std::string& inText, std::string& outText)
{
	std::string theDigits;
	if (!macDigits(inText, theDigits))
		return false;
	// Groups the digits 2, 4, 4 and 2: "001A2B3C4D5E" becomes "00.1A2B.3C4D.5E".
	outText = theDigits.substr(0, 2) + "." + theDigits.substr(2, 4) + "." + theDigits.substr(6, 4) + "." +
	          theDigits.substr(10, 2);
	return true;
}

// Removes separators and lowers the case but checks nothing else: characters that are not hex
// digits stay in and the length is free.
std::string qvStringParser::getStrippedMACAddress(const std::string& inText)
{
	std::string theText;
	for (char theChar : inText)
	{
		if (!isSeparator(theChar))
			theText += lowerAscii(theChar);
	}
	return theText;
}

// Any length will do as long as whole bytes of hex digits remain once the separators are gone, so
// a text of separators alone fails.
bool qvStringParser::isClientIdentifier(const std::string& inText)
{
	return isValidHexString(getStrippedMACAddress(inText));
}

bool qvStringParser::isValidHexString(const std::string& inText)
{
	// Two digits make a byte, so an odd count is refused, as is an empty text.
	if (inText.empty() || inText.size() % 2 != 0)
		return false;
	for (char theChar : inText)
	{
		if (!isHex(theChar))
			return false;
	}
	return true;
}

bool qvStringParser::isEqualClientIdentifier(const char* inA, const char* inB)
{
	// A null pointer is compared as an empty text.
	const char* a = inA ? inA : "";
	const char* b = inB ? inB : "";
	for (; *a != '\0'; ++a)
	{
		if (isSeparator(*a))
			continue;
		// Moves to the next real character of the second text, so "00-1a" and "001A" compare equal
		// although their separators differ.
		while (*b != '\0' && isSeparator(*b))
			++b;
		if (*b == '\0' || upperAscii(*a) != upperAscii(*b))
			return false;
		++b;
	}
	return *b == '\0';
}

// Accepts groups of one or two hex digits joined by single colons: "a:1b" passes, while "a::b",
// ":a" and "abc" fail.
bool qvStringParser::isHexList(const char* inText, size_t inLength)
{
	if (inLength == 0)
		return false;
	size_t theGroupDigits = 0;
	for (size_t i = 0; i < inLength; ++i)
	{
		const char theChar = inText[i];
		if (theChar == ':')
		{
			if (theGroupDigits == 0)
				return false;
			theGroupDigits = 0;
		}
		else if (isHex(theChar))
		{
			if (++theGroupDigits > 2)
				return false;
		}
		else
			return false;
	}
	// An open group is required at the end, which refuses a trailing colon.
	return theGroupDigits > 0;
}

namespace
{
bool feedsDomainName(const char* inText, size_t inLength, bool inLax)
{
	qvDNSStateMachine theMachine(true, inLax, false);
	for (size_t i = 0; i < inLength; ++i)
	{
		if (!theMachine.addChar(inText[i]))
			return false;
	}
	// Taking every character is not enough: the machine must also be in a state where a name may
	// end.
	return theMachine.isAtLegalEnd();
}
}

bool qvStringParser::isDomainName(const char* inText, size_t inLength)
{
	return feedsDomainName(inText, inLength, false);
}

bool qvStringParser::isNonStrictDomainName(const char* inText, size_t inLength)
{
	return feedsDomainName(inText, inLength, true);
}

// Accepts an unsigned 32-bit number with at most one K, M or G behind it, in either case. Only the
// number before the letter is checked against the range; it is not multiplied out.
bool qvStringParser::isFileSize(const std::string& inText)
{
	if (inText.empty())
		return false;
	std::string theNumber = inText;
	switch (theNumber.back())
	{
	case 'K':
	case 'k':
	case 'M':
	case 'm':
	case 'G':
	case 'g':
		theNumber.pop_back();
		break;
	default:
		break;
	}
	un32 theValue = 0;
	// The test for empty refuses a lone letter such as "K".
	return !theNumber.empty() && qvStringUtils::strToUn32(theNumber.c_str(), theValue);
}

// inField selects the rule: 0 is latitude, 1 longitude, 2 a length in metres that may be negative,
// and 3 to 5 lengths from zero up. Any other number is refused, unless the text is empty and
// inEmptyAllowed is set, which passes before the field is looked at.
bool qvStringParser::isLOCRecord(un32 inField, const char* inText, size_t inLength, bool inEmptyAllowed)
{
	if (inLength == 0 && inEmptyAllowed)
		return true;
	std::istringstream theStream(std::string(inText, inLength));
	switch (inField)
	{
	case 0:
		return isCoordinate(theStream, 90, 'N', 'S');
	case 1:
		return isCoordinate(theStream, 180, 'E', 'W');
	case 2:
		return isMetres(theStream, -100000.0, 42849672.95);
	case 3:
	case 4:
	case 5:
		// Optional fields: an empty one passes.
		if (inLength == 0 || !startsNumber(static_cast<unsigned char>(inText[0])))
			return inLength == 0;
		return isMetres(theStream, 0.0, 90000000.0);
	default:
		return false;
	}
}

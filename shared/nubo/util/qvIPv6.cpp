/*
 * Converts addresses between text and 16 bytes and computes with ranges of them. Parsing starts in
 * set, which picks a parser from the suffix or a colon, and output picks its form from the
 * IPv4-mapped prefix that isIPv4 tests. Range and prefix functions turn the bytes into a 128-bit
 * number, work with masks, sums and differences there, and write the result back. Prefix lengths
 * therefore count from the top of 128 bits, and an IPv4 length is 96 less than the internal one.
 */
#include "util/qvIPv6.h"

#include <cstdio>
#include <cstring>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "debug/qvInfoLog.h"
#include "util/qvStringUtils.h"

namespace
{
typedef unsigned __int128 un128;

constexpr un64 kAllOnes64 = ~static_cast<un64>(0);

// The first byte ends up most significant, so numbers compare in the same order as the byte arrays
// do in the comparison operators.
un128 toNumber(const un8* inBytes)
{
	un128 theValue = 0;
	for (int i = 0; i < 16; ++i)
		theValue = (theValue << 8) | inBytes[i];
	return theValue;
}

void fromNumber(un128 inValue, un8* outBytes)
{
	for (int i = 15; i >= 0; --i)
	{
		outBytes[i] = static_cast<un8>(inValue & 0xFF);
		inValue >>= 8;
	}
}

un64 upperHalf(const un8* inBytes)
{
	return static_cast<un64>(toNumber(inBytes) >> 64);
}

un64 lowerHalf(const un8* inBytes)
{
	return static_cast<un64>(toNumber(inBytes));
}

// difference + 1, saturating at 2^64 - 1.
un64 countOf(un64 inDifference)
{
	// The largest difference, 2^64 - 1, would wrap to a count of 0 without this; one less gives
	// 2^64 - 1, which is still exact.
	return inDifference >= kAllOnes64 - 1 ? kAllOnes64 : inDifference + 1;
}

un128 maskOfLength(un16 inLength)
{
	// Length 0 is handled apart because shifting a 128-bit value by 128 is undefined. Length 120
	// shifts by 8 and leaves the low byte clear.
	if (inLength == 0)
		return 0;
	if (inLength >= 128)
		return ~static_cast<un128>(0);
	return ~static_cast<un128>(0) << (128 - inLength);
}

un32 ipv4Part(const un8* inBytes)
{
	return (static_cast<un32>(inBytes[12]) << 24) | (static_cast<un32>(inBytes[13]) << 16) |
	       (static_cast<un32>(inBytes[14]) << 8) | inBytes[15];
}

void setIPv4Part(un8* ioBytes, un32 inValue)
{
	ioBytes[12] = static_cast<un8>(inValue >> 24);
	ioBytes[13] = static_cast<un8>(inValue >> 16);
	ioBytes[14] = static_cast<un8>(inValue >> 8);
	ioBytes[15] = static_cast<un8>(inValue);
}

int hexValue(char inChar)
{
	un8 theValue = 0;
	if (!qvStringUtils::hexToNum(static_cast<un8>(inChar), theValue))
		return -1;
	return theValue;
}
}

bool qvIPv6::isZero(const un8* inBytes, size_t inLength)
{
	for (size_t i = 0; i < inLength; ++i)
	{
		if (inBytes[i] != 0)
			return false;
	}
	return true;
}

void qvIPv6::set(const qvIPAddress& inAddress)
{
	std::memset(itsAddress, 0, 10);
	itsAddress[10] = 0xFF;
	itsAddress[11] = 0xFF;
	setIPv4Part(itsAddress, inAddress.asNumber());
}

void qvIPv6::set(un8 inA, un8 inB, un8 inC, un8 inD)
{
	set(qvIPAddress(inA, inB, inC, inD));
}

bool qvIPv6::set(const char* inText)
{
	// Cleared first, since the parsers below leave these bytes alone when they refuse a text; a
	// failed set thus leaves :: and not the previous address.
	std::memset(itsAddress, 0, 16);
	if (inText == nullptr)
		return true;
	if (qvStringUtils::endsWith(inText, ".ip6.arpa.", false))
	{
		// Sixteen bytes take four characters each, two digits with their dots, which makes 64;
		// "ip6.arpa." adds 9.
		if (std::strlen(inText) != 73)
			return true;
		// The name lists the lowest hexadecimal digit first, so the first group fills the last
		// byte: "0.1." stores 0x10 in byte 15.
		for (int theGroup = 0; theGroup < 16; ++theGroup)
		{
			const char* theChars = inText + theGroup * 4;
			const int theLow = hexValue(theChars[0]);
			const int theHigh = hexValue(theChars[2]);
			if (theLow < 0 || theHigh < 0 || theChars[1] != '.' || theChars[3] != '.')
			{
				// Removes the bytes that earlier groups have already stored.
				std::memset(itsAddress, 0, 16);
				return false;
			}
			itsAddress[15 - theGroup] = static_cast<un8>(theHigh * 16 + theLow);
		}
		if (qvInfoLog::checksEnabled() && qvStringUtils::stringCompare(inText, arpaFormat().c_str(), false) != 0)
			qvInfoLog::assertionFailed(__FILE__, __LINE__, "qvStringUtils::equalString(inAddress, arpaFormat())");
		return true;
	}
	if (std::strchr(inText, ':') != nullptr)
		return inet_pton6(inText, itsAddress);
	qvIPAddress theAddress;
	if (!theAddress.set(inText))
		return false;
	set(theAddress);
	return true;
}

qvIPv6 qvIPv6::from_string(const std::string& inText)
{
	qvIPv6 theAddress;
	theAddress.set(inText.c_str());
	// The result of set is not enough here, because it is also true for texts that yield :: or
	// 0.0.0.0. isLegal refuses those along with texts that did not parse.
	if (!theAddress.isLegal())
		throw std::invalid_argument("Trying to convert string to qvIPv6: " + inText);
	return theAddress;
}

bool qvIPv6::isIPv4() const
{
	// Compared as one block of fixed size, which the compiler does in a few words.
	static constexpr un8 kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
	return std::memcmp(itsAddress, kMappedPrefix, sizeof(kMappedPrefix)) == 0;
}

qvIPAddress qvIPv6::asIPAddress() const
{
	// The all-zero address is let through too and gives the IPv4 number 0.
	qvAssert(isIPv4() || isZero(itsAddress, 16));
	return qvIPAddress::fromNumber(ipv4Part(itsAddress));
}

bool qvIPv6::isLegal() const
{
	if (isIPv4())
		return ipv4Part(itsAddress) != 0;
	return !isZero(itsAddress, 16);
}

bool qvIPv6::isLocal() const
{
	if (isIPv4())
		return ipv4Part(itsAddress) == 0x7F000001u;
	return isZero(itsAddress, 15) && itsAddress[15] == 1;
}

std::string qvIPv6::dottedIPv6Format(bool inCompress, bool inStripZeros) const
{
	// Eight groups of four digits, seven colons and the terminating zero make 40.
	char theBuffer[40];
	return dottedIPv6Format(theBuffer, inCompress, inStripZeros);
}

char* qvIPv6::dottedIPv6Format(char* outBuffer, bool inCompress, bool inStripZeros) const
{
	un16 theGroups[8];
	for (int i = 0; i < 8; ++i)
		theGroups[i] = static_cast<un16>((itsAddress[2 * i] << 8) | itsAddress[2 * i + 1]);

	// The run of zero groups nearest the end (the eighth group never belongs to it).
	int theRunStart = -1;
	int theRunEnd = -1;
	if (inCompress)
	{
		int i = 6;
		while (i >= 0)
		{
			if (theGroups[i] != 0)
			{
				--i;
				continue;
			}
			const int theEnd = i;
			while (i >= 0 && theGroups[i] == 0)
				--i;
			// A lone zero group is not shortened. The search runs backwards and stops at the first
			// run of two or more, even if an earlier one is longer: 1:0:0:2:0:0:0:3 gives start 4
			// and end 6, and is written 1:0:0:2::3.
			if (theEnd - i >= 2)
			{
				theRunStart = i + 1;
				theRunEnd = theEnd;
				break;
			}
		}
	}

	char* theOut = outBuffer;
	for (int i = 0; i < 8; ++i)
	{
		if (i == theRunStart)
		{
			*theOut++ = ':';
			*theOut++ = ':';
			// Continues behind the run once the loop has stepped on.
			i = theRunEnd;
			continue;
		}
		// The group after the run needs no colon, as "::" already supplies it. Without a run
		// theRunEnd is -1, so the second test excludes only group 0, which the first has excluded
		// already.
		if (i > 0 && i != theRunEnd + 1)
			*theOut++ = ':';
		theOut += std::snprintf(theOut, 5, inStripZeros ? "%x" : "%04x", theGroups[i]);
	}
	*theOut = '\0';
	return outBuffer;
}

std::string qvIPv6::dottedFormat(bool inCompress) const
{
	char theBuffer[40];
	return dottedFormat(theBuffer, inCompress);
}

char* qvIPv6::dottedFormat(char* outBuffer, bool inCompress) const
{
	if (isIPv4())
		return asIPAddress().dottedFormat(outBuffer);
	return dottedIPv6Format(outBuffer, inCompress, true);
}

std::string qvIPv6::arpaFormat() const
{
	char theBuffer[74];
	return arpaFormat(theBuffer);
}

char* qvIPv6::arpaFormat(char* outBuffer) const
{
	if (isIPv4())
		return asIPAddress().arpaFormat(outBuffer);
	static const char kDigits[] = "0123456789abcdef";
	char* theOut = outBuffer;
	// Last byte first and low digit before high, the order in which set reads the name back.
	for (int i = 15; i >= 0; --i)
	{
		*theOut++ = kDigits[itsAddress[i] & 0x0F];
		*theOut++ = '.';
		*theOut++ = kDigits[itsAddress[i] >> 4];
		*theOut++ = '.';
	}
	// Ten bytes: the nine characters and the terminating zero.
	std::memcpy(theOut, "ip6.arpa.", 10);
	return outBuffer;
}

std::string qvIPv6::sqlFormat() const
{
	std::ostringstream theStream;
	theStream << *this;
	return theStream.str();
}

std::ostream& operator<<(std::ostream& ioStream, const qvIPv6& inAddress)
{
	char theBuffer[35];
	theBuffer[0] = '\'';
	for (int i = 0; i < 16; ++i)
		std::snprintf(theBuffer + 1 + 2 * i, 3, "%02x", inAddress.getAddress()[i]);
	// Overwrites the terminating zero that the last snprintf left at this position.
	theBuffer[33] = '\'';
	theBuffer[34] = '\0';
	return ioStream << theBuffer;
}

un64 qvIPv6::addressesInRange(const qvIPv6& inFirst, const qvIPv6& inLast)
{
	// Counting works on the lower 64 bits, so bounds with different upper halves give the
	// saturation value.
	if (upperHalf(inFirst.itsAddress) != upperHalf(inLast.itsAddress))
		return kAllOnes64;
	const un64 theFirst = lowerHalf(inFirst.itsAddress);
	const un64 theLast = lowerHalf(inLast.itsAddress);
	if (theLast < theFirst)
		return 0;
	return countOf(theLast - theFirst);
}

un64 qvIPv6::subnetsInRange(const qvIPv6& inFirst, const qvIPv6& inLast)
{
	// A subnet here is a /64, so only the upper halves count; two addresses within one /64 give 1.
	const un64 theFirst = upperHalf(inFirst.itsAddress);
	const un64 theLast = upperHalf(inLast.itsAddress);
	if (theLast < theFirst)
		return 0;
	return countOf(theLast - theFirst);
}

bool qvIPv6::overlaps(const qvIPv6& inA1, const qvIPv6& inA2, const qvIPv6& inB1, const qvIPv6& inB2)
{
	// With both ranges in ascending order, the first two tests find an end of A inside B; the
	// other two are needed when A encloses B. Bounds are inclusive, so sharing a single address is
	// an overlap.
	return (inB1 <= inA1 && inA1 <= inB2) || (inB1 <= inA2 && inA2 <= inB2) || (inA1 <= inB1 && inB1 <= inA2) ||
	       (inA1 <= inB2 && inB2 <= inA2);
}

un16 qvIPv6::getSubnetMask(const qvIPv6& inFirst, const qvIPv6& inLast)
{
	const un128 theFirst = toNumber(inFirst.itsAddress);
	const un128 theVarying = theFirst ^ toNumber(inLast.itsAddress);
	if (((theVarying + 1) & theVarying) != 0 || (theFirst & theVarying) != 0)
		return 129;
	const int theBits = __builtin_popcountll(static_cast<un64>(theVarying)) +
	                    __builtin_popcountll(static_cast<un64>(theVarying >> 64));
	return static_cast<un16>(128 - theBits);
}

namespace
{
// The prefix length as it applies to the address: an IPv4-mapped address with a length below 96
// takes it as an IPv4 prefix.
un16 effectiveLength(const qvIPv6& inAddress, un16 inLength)
{
	if (inLength < 96 && inAddress.isIPv4())
	{
		qvAssert(false);
		return static_cast<un16>(inLength + 96);
	}
	return inLength;
}
}

qvIPv6 qvIPv6::getNetworkAddress(const qvIPv6& inAddress, un16 inLength)
{
	if (inLength >= 128)
		return inAddress;
	const un16 theLength = effectiveLength(inAddress, inLength);
	qvIPv6 theResult;
	fromNumber(toNumber(inAddress.itsAddress) & maskOfLength(theLength), theResult.itsAddress);
	return theResult;
}

qvIPv6 qvIPv6::getPeerNetwork(const qvIPv6& inPeer)
{
	// An IPv4 address is held as ::ffff:a.b.c.d: its /24 is a /120 of the 128 bits. No /64 of an
	// address that is not IPv4 is one of these.
	if (inPeer.isIPv4() ? inPeer.itsAddress[12] == 127 : inPeer.isLocal())
		return qvIPv6(127, 0, 0, 0);
	return getNetworkAddress(inPeer, inPeer.isIPv4() ? 120 : 64);
}

qvIPv6 qvIPv6::getBroadcastAddress(const qvIPv6& inAddress, un16 inLength)
{
	if (inLength >= 128)
		return inAddress;
	const un16 theLength = effectiveLength(inAddress, inLength);
	qvIPv6 theResult;
	fromNumber(toNumber(inAddress.itsAddress) | ~maskOfLength(theLength), theResult.itsAddress);
	return theResult;
}

qvIPv6 qvIPv6::getBroadcastAddress(const qvIPv6& inAddress, const qvIPv6& inSubnetMask)
{
	qvAssert(inAddress.isIPv4() && inSubnetMask.isIPv4());
	return qvIPv6(qvIPAddress::fromNumber(ipv4Part(inAddress.itsAddress) | ~ipv4Part(inSubnetMask.itsAddress)));
}

bool qvIPv6::makeSubnetNumber(const qvIPv6& inFirst, const qvIPv6& inLast, std::string& outText)
{
	if (!inFirst.isLegal() || !inLast.isLegal() || inLast < inFirst)
		return false;
	un16 theLength = getSubnetMask(inFirst, inLast);
	if (theLength == 129)
		return false;
	// This cannot go below zero. The 16 bits above the IPv4 part are set in a mapped address, and
	// getSubnetMask wants the varying bits clear in the first address, so at most 32 bits vary and
	// the length is at least 96.
	if (inFirst.isIPv4())
		theLength = static_cast<un16>(theLength - 96);
	outText = inFirst.dottedFormat(true) + "/" + std::to_string(theLength);
	return true;
}

void qvIPv6::getAddressVector(const qvIPv6& inFirst, const qvIPv6& inLast, std::vector<qvIPv6>& outAddresses)
{
	if (inLast < inFirst)
		return;
	qvIPv6 theAddress = inFirst;
	for (;;)
	{
		outAddresses.push_back(theAddress);
		// Tested before the increment, so a range that ends at the highest address finishes
		// without wrapping.
		if (theAddress == inLast)
			break;
		qvIPv6 theNext = theAddress;
		theNext.increment(1);
		// An IPv4-mapped address wraps inside its family and never reaches a last address beyond it.
		if (theNext <= theAddress)
			break;
		theAddress = theNext;
	}
}

void qvIPv6::getAddressVector(const qvIPv6& inFirst, un64 inCount, std::vector<qvIPv6>& outAddresses)
{
	if (inCount == 0)
		return;
	const un64 theSteps = inCount - 1;
	qvIPv6 theLast = inFirst;
	if (inFirst.isIPv4())
	{
		const un64 theEnd = static_cast<un64>(ipv4Part(inFirst.itsAddress)) + theSteps;
		if (theSteps > 0xFFFFFFFFu || theEnd > 0xFFFFFFFFu)
			return;
		setIPv4Part(theLast.itsAddress, static_cast<un32>(theEnd));
	}
	else
	{
		const un128 theStart = toNumber(inFirst.itsAddress);
		const un128 theEnd = theStart + theSteps;
		// An unsigned sum smaller than its start has wrapped past the highest address; again
		// nothing is appended.
		if (theEnd < theStart)
			return;
		fromNumber(theEnd, theLast.itsAddress);
	}
	getAddressVector(inFirst, theLast, outAddresses);
}

// Addresses that are not IPv4 are left out, so the output may be shorter than the input and
// positions need not correspond.
void qvIPv6::getIPAddressVector(const std::vector<qvIPv6>& inAddresses, std::vector<qvIPAddress>& outAddresses)
{
	outAddresses.reserve(outAddresses.size() + inAddresses.size());
	for (const qvIPv6& theAddress : inAddresses)
	{
		if (theAddress.isIPv4())
			outAddresses.push_back(theAddress.asIPAddress());
		else if (qvInfoLog::checksEnabled())
			qvInfoLog::assertionFailed(__FILE__, __LINE__, "address.isIPv4()");
	}
}

void qvIPv6::getIPv6Vector(const std::vector<qvIPAddress>& inAddresses, std::vector<qvIPv6>& outAddresses)
{
	outAddresses.reserve(outAddresses.size() + inAddresses.size());
	for (const qvIPAddress& theAddress : inAddresses)
		outAddresses.push_back(qvIPv6(theAddress));
}

void qvIPv6::increment(int64 inCount)
{
	if (isIPv4())
	{
		setIPv4Part(itsAddress, ipv4Part(itsAddress) + static_cast<un32>(inCount));
		return;
	}
	// The count is sign-extended to 128 bits, so adding a negative one subtracts with borrows
	// through the upper half.
	fromNumber(toNumber(itsAddress) + static_cast<un128>(static_cast<__int128>(inCount)), itsAddress);
}

void qvIPv6::decrement(int64 inCount)
{
	if (isIPv4())
	{
		setIPv4Part(itsAddress, ipv4Part(itsAddress) - static_cast<un32>(inCount));
		return;
	}
	fromNumber(toNumber(itsAddress) - static_cast<un128>(static_cast<__int128>(inCount)), itsAddress);
}

bool qvIPv6::inet_pton4(const char* inText, un8* outBytes)
{
	if (inText == nullptr)
		return false;
	un8 theBytes[4] = {0, 0, 0, 0};
	int theOctets = 0;
	bool theSawDigit = false;
	un32 theValue = 0;
	for (const char* p = inText; *p != '\0'; ++p)
	{
		const char theChar = *p;
		if (theChar >= '0' && theChar <= '9')
		{
			// A value of 0 after a digit means the octet began with 0, so "0" is accepted and "01"
			// refused.
			if (theSawDigit && theValue == 0)
				return false; // a leading zero
			theValue = theValue * 10 + static_cast<un32>(theChar - '0');
			// Checked at each digit, which also keeps a long run of digits from overflowing
			// theValue.
			if (theValue > 255)
				return false;
			if (!theSawDigit)
			{
				if (++theOctets > 4)
					return false;
				theSawDigit = true;
			}
			theBytes[theOctets - 1] = static_cast<un8>(theValue);
		}
		else if (theChar == '.' && theSawDigit)
		{
			if (theOctets == 4)
				return false;
			theSawDigit = false;
			theValue = 0;
		}
		else
			return false;
	}
	if (theOctets < 4 || !theSawDigit)
		return false;
	std::memcpy(outBytes, theBytes, 4);
	return true;
}

// Groups are written from the left into a local buffer while theGap remembers where "::" stood; at
// the end the bytes after the gap move to the right edge. The caller's bytes are written only
// after the last check, which set relies on.
bool qvIPv6::inet_pton6(const char* inText, un8* outBytes)
{
	if (inText == nullptr)
		return false;
	un8 theBuffer[16] = {0};
	un8* theOut = theBuffer;
	un8* const theEnd = theBuffer + 16;
	un8* theGap = nullptr;
	const char* p = inText;
	// A text may begin with two colons but not with one. p is left on the second, which the loop
	// then meets as an empty group and records as the gap.
	if (*p == ':' && *++p != ':')
		return false;
	// Marks where the current group begins. Digits before a dot have been read as hexadecimal by
	// then, so inet_pton4 has to read them again from here as decimal.
	const char* theToken = p;
	bool theSawDigit = false;
	un32 theValue = 0;
	char theChar;
	while ((theChar = *p++) != '\0')
	{
		const int theDigit = hexValue(theChar);
		if (theDigit >= 0)
		{
			theValue = (theValue << 4) | static_cast<un32>(theDigit);
			if (theValue > 0xFFFF)
				return false;
			theSawDigit = true;
			continue;
		}
		if (theChar == ':')
		{
			theToken = p;
			if (!theSawDigit)
			{
				// A second "::" would leave the length of both gaps open.
				if (theGap != nullptr)
					return false;
				theGap = theOut;
				continue;
			}
			// Refuses a single colon at the end, as in "1:2:"; in "1::" another colon follows, so
			// the group is stored.
			if (*p == '\0' || theOut + 2 > theEnd)
				return false;
			*theOut++ = static_cast<un8>(theValue >> 8);
			*theOut++ = static_cast<un8>(theValue);
			theSawDigit = false;
			theValue = 0;
			continue;
		}
		// inet_pton4 reads to the end of the text, so nothing is left to parse after it succeeds.
		if (theChar == '.' && theOut + 4 <= theEnd && inet_pton4(theToken, theOut))
		{
			theOut += 4;
			theSawDigit = false;
			break;
		}
		return false;
	}
	if (theSawDigit)
	{
		if (theOut + 2 > theEnd)
			return false;
		*theOut++ = static_cast<un8>(theValue >> 8);
		*theOut++ = static_cast<un8>(theValue);
	}
	if (theGap != nullptr)
	{
		// The gap must stand for at least one group, so "::" beside eight written groups is
		// refused.
		if (theOut == theEnd)
			return false;
		// For "1::2" the gap is at byte 2 and two bytes follow it: they move to bytes 14 and 15
		// and their old places become zero. Copying from the back keeps overlapping bytes intact.
		const long theMoved = theOut - theGap;
		for (long i = 1; i <= theMoved; ++i)
		{
			theEnd[-i] = theGap[theMoved - i];
			theGap[theMoved - i] = 0;
		}
		theOut = theEnd;
	}
	// Without a gap, the text must have filled exactly 16 bytes.
	if (theOut != theEnd)
		return false;
	std::memcpy(outBytes, theBuffer, 16);
	return true;
}

#include "util/qvIPAddress.h"

#include <arpa/inet.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <sstream>

#include "util/qvIPAddressStateMachine.h"
#include "util/qvStringUtils.h"

namespace
{
// Digits are their own classes 0 to 9, so a digit's class is also its value; the other accepted
// characters follow from 10 on. The class is the column in the transition table, so kNumClasses
// must match the row width of IPAddrStateMachine.
constexpr un8 kClassDot = 10;
constexpr un8 kClassHyphen = 11;
constexpr un8 kClassI = 12;
constexpr un8 kClassN = 13;
constexpr un8 kClassA = 14;
constexpr un8 kClassD = 15;
constexpr un8 kClassR = 16;
constexpr un8 kClassP = 17;
constexpr un8 kClassReject = 255;
constexpr un32 kNumClasses = 18;

std::atomic<bool> sSetUp{false};

// The common form, read without the state machine: four parts of one to three digits between three
// dots, each 0 or without a leading zero, each at most 255 (which the state machine takes the same way).
// False for any other text, which is then left to the state machine.
bool readPlainDottedDecimal(const char* inText, size_t inLength, un8 (&outOctets)[4])
{
	size_t thePart = 0;
	un32 theValue = 0;
	size_t theDigits = 0;
	for (size_t i = 0; i < inLength; ++i)
	{
		const char theChar = inText[i];
		if (theChar >= '0' && theChar <= '9')
		{
			// A fourth digit is refused, and so is a digit after a lone 0. This also keeps
			// theValue at 999 or less, so it cannot overflow before the check against 255.
			if (theDigits == 3 || (theDigits == 1 && theValue == 0))
				return false;
			theValue = theValue * 10 + static_cast<un32>(theChar - '0');
			++theDigits;
		}
		else if (theChar == '.' && theDigits > 0 && theValue <= 255 && thePart < 3)
		{
			outOctets[thePart++] = static_cast<un8>(theValue);
			theValue = 0;
			theDigits = 0;
		}
		else
			return false;
	}
	// The last part has no dot after it, so its digits and range are checked here. Octets already
	// written to outOctets stay there when the result is false.
	if (thePart != 3 || theDigits == 0 || theValue > 255)
		return false;
	outOctets[3] = static_cast<un8>(theValue);
	return true;
}

un32 maskOfLength(un16 inLength)
{
	// Length 0 is handled apart because shifting a 32-bit value by 32 is undefined. Length 24
	// shifts by 8 and gives 0xFFFFFF00.
	if (inLength == 0)
		return 0;
	if (inLength >= 32)
		return 0xFFFFFFFFu;
	return 0xFFFFFFFFu << (32 - inLength);
}

}

un8 qvIPAddress::IPAddrStateMachine[21 * 18];
un8 qvIPAddress::IPAddrStateMachineInputs[256];

bool qvIPAddress::isStateMachineSetUp()
{
	// The acquire load pairs with the release store at the end of the setup: a thread that sees
	// the flag also sees the filled tables. The cell tested is state 1 on digit 1, which holds 3
	// once filled.
	return sSetUp.load(std::memory_order_acquire) && IPAddrStateMachine[1 * kNumClasses + 1] != 0;
}

// The initialisation of a function-local static runs once, and threads arriving meanwhile wait for
// it, so concurrent first parses are fine and later calls do nothing.
void qvIPAddress::setupStateMachine()
{
	// Filled once, by the first parse on any thread.
	static const bool sFilled = [] {
		std::memset(IPAddrStateMachineInputs, kClassReject, sizeof(IPAddrStateMachineInputs));
		for (int theDigit = 0; theDigit <= 9; ++theDigit)
			IPAddrStateMachineInputs['0' + theDigit] = static_cast<un8>(theDigit);
		IPAddrStateMachineInputs[static_cast<un8>('.')] = kClassDot;
		IPAddrStateMachineInputs[static_cast<un8>('-')] = kClassHyphen;
		const struct
		{
			char itsLetter;
			un8 itsClass;
		} kLetters[] = {{'i', kClassI}, {'n', kClassN}, {'a', kClassA}, {'d', kClassD}, {'r', kClassR}, {'p', kClassP}};
		for (const auto& theLetter : kLetters)
		{
			IPAddrStateMachineInputs[static_cast<un8>(theLetter.itsLetter)] = theLetter.itsClass;
			IPAddrStateMachineInputs[static_cast<un8>(theLetter.itsLetter - 'a' + 'A')] = theLetter.itsClass;
		}

		std::memset(IPAddrStateMachine, 0, sizeof(IPAddrStateMachine));
		auto theSet = [](int inState, int inClass, int inNext) {
			IPAddrStateMachine[inState * kNumClasses + inClass] = static_cast<un8>(inNext);
		};
		auto theSetDigits = [&theSet](int inState, int inFrom, int inTo, int inNext) {
			for (int theDigit = inFrom; theDigit <= inTo; ++theDigit)
				theSet(inState, theDigit, inNext);
		};
		// State 1 begins a part; 2 to 7 are states in which the part read so far is a valid octet.
		// State 7 follows a 0 and 6 a finished part, so neither takes another digit; 4 takes one
		// more of any value, and 5, reached by 25, only 0 to 5. Thus 249 goes 2, 4, 6, while 256
		// has no transition and ends in 0, the refusal.
		theSet(1, 0, 7);
		theSet(1, 1, 3);
		theSet(1, 2, 2);
		theSetDigits(1, 3, 9, 4);
		theSet(1, kClassI, 8);
		theSetDigits(2, 0, 4, 4);
		theSet(2, 5, 5);
		theSetDigits(2, 6, 9, 6);
		theSetDigits(3, 0, 9, 4);
		theSetDigits(4, 0, 9, 6);
		theSetDigits(5, 0, 5, 6);
		for (int theState = 2; theState <= 7; ++theState)
			theSet(theState, kClassDot, 1);
		// From state 8 on, each state expects just one character, spelling in-addr.arpa. up to the
		// final dot in state 20. The letter i is accepted wherever a part may begin; parseString's
		// dot count settles whether four octets came before it.
		theSet(8, kClassN, 9);
		theSet(9, kClassHyphen, 10);
		theSet(10, kClassA, 11);
		theSet(11, kClassD, 12);
		theSet(12, kClassD, 13);
		theSet(13, kClassR, 14);
		theSet(14, kClassDot, 15);
		theSet(15, kClassA, 16);
		theSet(16, kClassR, 17);
		theSet(17, kClassP, 18);
		theSet(18, kClassA, 19);
		theSet(19, kClassDot, 20);
		sSetUp.store(true, std::memory_order_release);
		return true;
	}();
	(void)sFilled;
}

bool qvIPAddress::namesZeroAddress(const std::string& inText)
{
	qvIPAddressStateMachine theValidator;
	if (!theValidator.addString(inText.data(), inText.size()))
		return false;
	// The validator has already settled the shape, so only digits other than 0 remain to be ruled
	// out.
	for (char theChar : inText)
	{
		if (theChar != '0' && theChar != '.')
			return false;
	}
	return true;
}

void qvIPAddress::setParts(un8 inA, un8 inB, un8 inC, un8 inD)
{
	// Copying bytes rather than shifting puts the first octet at the lowest address, which is
	// network order on every host.
	const un8 theBytes[4] = {inA, inB, inC, inD};
	std::memcpy(&itsAddress, theBytes, 4);
}

void qvIPAddress::setPart(un32 inIndex, un8 inOctet)
{
	un8 theBytes[4];
	std::memcpy(theBytes, &itsAddress, 4);
	// The unsigned subtraction makes index 0 wrap to the fourth octet, and index 5 is the first
	// again.
	theBytes[(inIndex - 1) % 4] = inOctet;
	std::memcpy(&itsAddress, theBytes, 4);
}

un8 qvIPAddress::getPart(un32 inIndex) const
{
	un8 theBytes[4];
	std::memcpy(theBytes, &itsAddress, 4);
	return theBytes[(inIndex - 1) % 4];
}

un32 qvIPAddress::asNumber() const
{
	return ntohl(itsAddress);
}

qvIPAddress qvIPAddress::fromNumber(un32 inNumber)
{
	return qvIPAddress(static_cast<unsigned int>(htonl(inNumber)));
}

bool qvIPAddress::set(const char* inText)
{
	if (inText == nullptr)
	{
		itsAddress = 0;
		return false;
	}
	return parseString(inText, std::strlen(inText));
}

bool qvIPAddress::set(const std::string& inText)
{
	return parseString(inText.data(), inText.size());
}

bool qvIPAddress::parseString(const char* inText, size_t inLength)
{
	if (!isStateMachineSetUp())
		setupStateMachine();
	// Cleared before any check, so every failing return below leaves 0.0.0.0.
	itsAddress = 0;
	if (inLength == 0)
		return false;
	if (un8 thePlain[4]; readPlainDottedDecimal(inText, inLength, thePlain))
	{
		setParts(thePlain[0], thePlain[1], thePlain[2], thePlain[3]);
		return true;
	}
	un32 theState = 1;
	un32 theDots = 0;
	un32 theValue = 0;
	un8 theOctets[4] = {0, 0, 0, 0};
	for (size_t i = 0; i < inLength; ++i)
	{
		const un8 theClass = IPAddrStateMachineInputs[static_cast<un8>(inText[i])];
		// This must come before the table lookup: class 255 is no column and would index outside
		// the state's row.
		if (theClass == kClassReject)
			return false;
		if (theClass <= 9)
		{
			// After the fourth dot only the reverse suffix may follow, so 1.2.3.4.5 fails here.
			if (theDots > 3)
				return false;
			theValue = theValue * 10 + theClass;
		}
		else if (theClass == kClassDot)
		{
			// The first three dots store an octet and reset the value. The fourth, found only in
			// the reverse form, leaves theValue alone, so the fourth octet is still there after
			// the loop.
			++theDots;
			if (theDots <= 3)
			{
				theOctets[theDots - 1] = static_cast<un8>(theValue);
				theValue = 0;
			}
		}
		theState = IPAddrStateMachine[theState * kNumClasses + theClass];
		if (theState == 0)
			return false;
	}
	theOctets[3] = static_cast<un8>(theValue);
	// The end state must lie inside a part: 1.2.3. stops in state 1 and is refused, as is 1.2.3
	// with too few dots.
	if (theState >= 2 && theState <= 7 && theDots == 3)
	{
		setParts(theOctets[0], theOctets[1], theOctets[2], theOctets[3]);
		return true;
	}
	// Four dots follow the octets and two belong to the suffix. The octets were read last first,
	// so 4.3.2.1.in-addr.arpa. is stored as 1.2.3.4.
	if (theState == 20 && theDots == 6)
	{
		setParts(theOctets[3], theOctets[2], theOctets[1], theOctets[0]);
		return true;
	}
	return false;
}

void qvIPAddress::increment(int32 inCount)
{
	*this = fromNumber(asNumber() + static_cast<un32>(inCount));
}

std::string qvIPAddress::dottedFormat() const
{
	char theBuffer[16];
	return dottedFormat(theBuffer);
}

char* qvIPAddress::dottedFormat(char* outBuffer) const
{
	// The digits written directly: the exporters format an address per line, and a formatted print
	// costs more than the rest of their line.
	char* theOut = outBuffer;
	for (un32 thePart = 1; thePart <= 4; ++thePart)
	{
		if (thePart > 1)
			*theOut++ = '.';
		const un32 theOctet = getPart(thePart);
		// Leading zeros are left out but inner ones kept: 205 writes 2, then 20 % 10 = 0, then 5.
		if (theOctet >= 100)
			*theOut++ = static_cast<char>('0' + theOctet / 100);
		if (theOctet >= 10)
			*theOut++ = static_cast<char>('0' + theOctet / 10 % 10);
		*theOut++ = static_cast<char>('0' + theOctet % 10);
	}
	*theOut = '\0';
	return outBuffer;
}

std::string qvIPAddress::arpaFormat() const
{
	char theBuffer[30];
	return arpaFormat(theBuffer);
}

char* qvIPAddress::arpaFormat(char* outBuffer) const
{
	// The longest name, with four three-digit octets, has 29 characters and fills the 30 bytes
	// exactly with its terminator.
	std::snprintf(outBuffer, 30, "%u.%u.%u.%u.in-addr.arpa.", getPart(4), getPart(3), getPart(2), getPart(1));
	return outBuffer;
}

std::string qvIPAddress::subnetName() const
{
	char theBuffer[30];
	return subnetName(theBuffer);
}

char* qvIPAddress::subnetName(char* outBuffer) const
{
	std::snprintf(outBuffer, 30, "%u.%u.%u.in-addr.arpa.", getPart(3), getPart(2), getPart(1));
	return outBuffer;
}

std::string qvIPAddress::sqlFormat() const
{
	std::ostringstream theStream;
	theStream << *this;
	return theStream.str();
}

std::ostream& operator<<(std::ostream& ioStream, const qvIPAddress& inAddress)
{
	char theBuffer[35];
	std::snprintf(theBuffer, sizeof(theBuffer), "'00000000000000000000ffff%02x%02x%02x%02x'", inAddress.getPart(1),
	              inAddress.getPart(2), inAddress.getPart(3), inAddress.getPart(4));
	return ioStream << theBuffer;
}

qvIPAddress qvIPAddress::getSubnetMask(un16 inLength)
{
	return fromNumber(maskOfLength(inLength));
}

un16 qvIPAddress::getSubnetMask(const qvIPAddress& inMask)
{
	const un32 theMask = inMask.asNumber();
	if (theMask == 0)
		return 0;
	const un32 theZeros = ~theMask;
	const un16 theLength = static_cast<un16>(theZeros == 0 ? 32 : __builtin_clz(theZeros));
	return maskOfLength(theLength) == theMask ? theLength : 33;
}

un16 qvIPAddress::getSubnetMask(const qvIPAddress& inFirst, const qvIPAddress& inLast)
{
	const un32 theFirst = inFirst.asNumber();
	const un64 theVarying = static_cast<un64>(theFirst ^ inLast.asNumber());
	// The varying bits must be k low one bits, and first must have zeros there.
	if (((theVarying + 1) & theVarying) != 0 || (theFirst & theVarying) != 0)
		return 33;
	const int theBits = theVarying == 0 ? 0 : 64 - __builtin_clzll(theVarying);
	return static_cast<un16>(32 - theBits);
}

qvIPAddress qvIPAddress::getNetworkAddress(const qvIPAddress& inAddress, un16 inLength)
{
	if (inLength == 0)
		return qvIPAddress();
	if (inLength >= 32)
		return inAddress;
	return fromNumber(inAddress.asNumber() & maskOfLength(inLength));
}

qvIPAddress qvIPAddress::getBroadcastAddress(const qvIPAddress& inAddress, un16 inLength)
{
	if (inLength == 0)
		return fromNumber(0xFFFFFFFFu);
	if (inLength >= 32)
		return inAddress;
	return fromNumber(inAddress.asNumber() | ~maskOfLength(inLength));
}

bool qvIPAddress::overlaps(const qvIPAddress& inA1, const qvIPAddress& inA2, const qvIPAddress& inB1,
                           const qvIPAddress& inB2)
{
	const un32 a1 = inA1.asNumber(), a2 = inA2.asNumber(), b1 = inB1.asNumber(), b2 = inB2.asNumber();
	// Both ranges include their ends and must be given low to high; sharing one address is enough.
	// The first two tests find an end of a inside b, the last two an end of b inside a, which
	// covers a range enclosing the other.
	return (b1 <= a1 && a1 <= b2) || (b1 <= a2 && a2 <= b2) || (a1 <= b1 && b1 <= a2) || (a1 <= b2 && b2 <= a2);
}

bool qvIPAddress::contains(const qvIPAddress& inA1, const qvIPAddress& inA2, const qvIPAddress& inB1,
                           const qvIPAddress& inB2)
{
	return inA1.asNumber() <= inB1.asNumber() && inB2.asNumber() <= inA2.asNumber();
}

bool qvIPAddress::parseSubnetMaskStr(const std::string& inText, qvIPAddress& outFirst, qvIPAddress& outLast,
                                     bool inAllowRange)
{
	const size_t theHyphen = inText.find('-');
	if (theHyphen != std::string::npos)
	{
		if (!inAllowRange)
			return false;
		std::string theFirstText = inText.substr(0, theHyphen);
		std::string theLastText = inText.substr(theHyphen + 1);
		qvStringUtils::trim(theFirstText, ' ');
		qvStringUtils::trim(theLastText, ' ');
		const qvIPAddress theFirst(theFirstText);
		const qvIPAddress theLast(theLastText);
		if (theFirst.isZero() && !namesZeroAddress(theFirstText))
			return false;
		if (theLast.isZero() && !namesZeroAddress(theLastText))
			return false;
		if (theFirst.asNumber() > theLast.asNumber())
			return false;
		outFirst = theFirst;
		outLast = theLast;
		return true;
	}

	std::string theAddressText = inText;
	// Without a slash the length stays 32, which makes first and last the same address.
	un32 theLength = 32;
	const size_t theSlash = inText.find('/');
	if (theSlash != std::string::npos)
	{
		theAddressText = inText.substr(0, theSlash);
		std::string theLengthText = inText.substr(theSlash + 1);
		qvStringUtils::trim(theAddressText, ' ');
		qvStringUtils::trim(theLengthText, ' ');
		if (!qvStringUtils::strToUn32(theLengthText.c_str(), theLength) || theLength > 32)
			return false;
		size_t theDots = 0;
		for (char theChar : theAddressText)
			theDots += theChar == '.';
		for (; theDots < 3; ++theDots)
			theAddressText += ".0";
	}
	else
		qvStringUtils::trim(theAddressText, ' ');

	const qvIPAddress theAddress(theAddressText);
	if (theAddress.isZero() && !namesZeroAddress(theAddressText))
		return false;
	const un16 theLength16 = static_cast<un16>(theLength);
	outFirst = getNetworkAddress(theAddress, theLength16);
	outLast = getBroadcastAddress(outFirst, theLength16);
	return true;
}

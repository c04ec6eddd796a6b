// IPv4 and IPv6 address texts, the IPv4 validator, reverse-zone names and big-integer texts. A text
// that parses must give the same address back through each of its text forms.
#include <stdexcept>

#include "qvFuzz.h"
#include "util/qvBigInt.h"
#include "util/qvIPAddress.h"
#include "util/qvIPAddressStateMachine.h"
#include "util/qvIPv6.h"

namespace
{
std::string hexOf(const qvIPv6& inAddress)
{
	return inAddress.sqlFormat();
}

// Round trips are checked only for a text that parseString accepts. The calls further down take
// any text, and mostly just have to return without a crash.
void checkIPv4(const std::string& inText)
{
	qvIPAddress theAddress;
	if (theAddress.parseString(inText.data(), inText.size()))
	{
		qvIPAddress theAgain;
		QV_FUZZ_CHECK(theAgain.set(theAddress.dottedFormat()) && theAgain == theAddress, inText);
		qvIPAddress theReverse;
		QV_FUZZ_CHECK(theReverse.set(theAddress.arpaFormat()) && theReverse == theAddress, inText);
		// The longest reverse name, 255.255.255.255.in-addr.arpa, has 28 characters and needs 29
		// bytes with its terminating zero.
		char theBuffer[30];
		const std::string theDotted = theAddress.dottedFormat(theBuffer);
		QV_FUZZ_CHECK(theDotted == theAddress.dottedFormat(), inText);
		(void)theAddress.arpaFormat(theBuffer);
		(void)theAddress.subnetName(theBuffer);
	}
	qvIPAddress theSet;
	(void)theSet.set(inText.c_str());
	(void)qvIPAddress::namesZeroAddress(inText);
	for (const bool theRange : {false, true})
	{
		qvIPAddress theFirst, theLast;
		if (qvIPAddress::parseSubnetMaskStr(inText, theFirst, theLast, theRange))
			QV_FUZZ_CHECK(theFirst <= theLast, inText);
	}
	// Bits 0 and 1 supply the two constructor arguments, so 0 to 3 cover each combination; 2 gives
	// false and true.
	for (int theFlags = 0; theFlags < 4; ++theFlags)
	{
		qvIPAddressStateMachine theMachine((theFlags & 1) != 0, (theFlags & 2) != 0);
		if (theMachine.addString(inText.data(), inText.size()))
		{
			(void)theMachine.isAtLegalEnd();
			(void)theMachine.isLegalPartialAddress();
			(void)theMachine.isInArpaFormat();
			(void)theMachine.hasWildcard();
		}
	}
}

void checkIPv6(const std::string& inText)
{
	qvIPv6 theAddress;
	const bool theParsed = theAddress.set(inText.c_str());
	// A text can parse and still give an address that is not legal; such an address is left out of
	// the round trips.
	if (theParsed && theAddress.isLegal())
	{
		for (const bool theCompress : {false, true})
			for (const bool theStrip : {false, true})
			{
				const std::string theForm = theAddress.dottedIPv6Format(theCompress, theStrip);
				qvIPv6 theAgain;
				QV_FUZZ_CHECK(theAgain.set(theForm) && theAgain == theAddress,
				              inText + " -> " + theForm + " -> " + hexOf(theAgain));
			}
		qvIPv6 theDisplay;
		const std::string theDisplayForm = theAddress.dottedFormat();
		QV_FUZZ_CHECK(theDisplay.set(theDisplayForm) && theDisplay == theAddress, inText + " -> " + theDisplayForm);
		qvIPv6 theReverse;
		const std::string theArpa = theAddress.arpaFormat();
		QV_FUZZ_CHECK(theReverse.set(theArpa) && theReverse == theAddress, inText + " -> " + theArpa);
		// A full ip6.arpa name takes 32 digits with a dot after each, 64 characters, plus 8 for
		// the suffix: 73 bytes with the zero.
		char theBuffer[80];
		(void)theAddress.dottedIPv6Format(theBuffer, true, true);
		(void)theAddress.arpaFormat(theBuffer);
		(void)theAddress.isLocal();
		if (theAddress.isIPv4())
			(void)theAddress.asIPAddress();
	}
	un8 theBytes[16];
	if (qvIPv6::inet_pton6(inText.c_str(), theBytes))
	{
		const qvIPv6 thePton(theBytes);
		const std::string theForm = thePton.dottedIPv6Format(false, false);
		// The second inet_pton6 refills theBytes, and && makes sure this happens before the
		// comparison reads them.
		QV_FUZZ_CHECK(qvIPv6::inet_pton6(theForm.c_str(), theBytes) && qvIPv6(theBytes) == thePton, inText);
	}
	(void)qvIPv6::inet_pton4(inText.c_str(), theBytes);
	// invalid_argument is an accepted answer to a bad text; any other exception leaves this
	// function and counts as a failure.
	try
	{
		(void)qvIPv6::from_string(inText);
	}
	catch (const std::invalid_argument&)
	{
	}
}

void checkArithmetic(qvFuzzData& ioData)
{
	// The first 16 bytes make one address and the last 16 the other.
	un8 theBytes[32];
	for (un8& theByte : theBytes)
		theByte = ioData.takeUn8();
	qvIPv6 theFirst(theBytes);
	qvIPv6 theLast(theBytes + 16);
	// The range functions below get their ends in ascending order.
	if (theLast < theFirst)
		std::swap(theFirst, theLast);
	// Gives 0 to 129, so a length one beyond the 128 bits of an address is tried too.
	const un16 theLength = static_cast<un16>(ioData.takeUn8() % 130);
	(void)qvIPv6::addressesInRange(theFirst, theLast);
	(void)qvIPv6::subnetsInRange(theFirst, theLast);
	const un16 theMask = qvIPv6::getSubnetMask(theFirst, theLast);
	QV_FUZZ_CHECK(theMask <= 129, hexOf(theFirst));
	std::string theSubnet;
	(void)qvIPv6::makeSubnetNumber(theFirst, theLast, theSubnet);
	(void)qvIPv6::getNetworkAddress(theFirst, theLength);
	(void)qvIPv6::getBroadcastAddress(theFirst, theLength);
	qvIPv6 theStep = theFirst;
	// Joins 32 high and 16 low bits: 1 and 2 give 65538. The count stays below 2^48, so it is
	// never negative as an int64.
	const int64 theCount = static_cast<int64>(static_cast<un64>(ioData.takeUn32()) << 16 | ioData.takeUn16());
	theStep.increment(theCount);
	// A mapped address steps modulo 2^32 and any other modulo 2^128, so the step back is exact unless
	// the sum left one kind for the other.
	const bool theSameKind = theStep.isIPv4() == theFirst.isIPv4();
	theStep.decrement(theCount);
	if (theSameKind)
		QV_FUZZ_CHECK(theStep == theFirst, hexOf(theFirst));
	qvIPAddress theV4 = theFirst.asIPAddress();
	// A mask length names the mask it came from; 33 only for one bits that are not contiguous.
	const un16 theV4Length = qvIPAddress::getSubnetMask(theV4);
	QV_FUZZ_CHECK(theV4Length <= 32 ? qvIPAddress::getSubnetMask(theV4Length).asNumber() == theV4.asNumber()
	                                : theV4Length == 33,
	              hexOf(theFirst));
	(void)qvIPAddress::getNetworkAddress(theV4, theLength);
	(void)qvIPAddress::getBroadcastAddress(theV4, theLength);
}

void checkBigInt(const std::string& inText)
{
	const qvBigInt theValue(inText.c_str());
	qvBigInt theCopy = theValue;
	// Adding and then subtracting 1 must restore the value, also when a carry runs through it, as
	// from 999 to 1000 and back.
	theCopy += qvBigInt(1);
	theCopy -= qvBigInt(1);
	QV_FUZZ_CHECK(theCopy.comp(theValue) == 0, inText);
	(void)theValue.ByteCount();
	if (theValue.isConvertableToInt32())
		(void)theValue.asInt32();
}
}

// The first byte modulo 4 picks the check and the bytes after it are its input, so a first byte of
// 6 runs checkArithmetic.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
	qvFuzzSetUp();
	qvFuzzData theData(inData, inSize);
	switch (theData.takeUn8() % 4)
	{
	case 0:
		checkIPv4(theData.takeRest());
		break;
	case 1:
		checkIPv6(theData.takeRest());
		break;
	case 2:
		checkArithmetic(theData);
		break;
	default:
		// Texts of 200 bytes or more are skipped, which bounds the cost of converting one.
		if (theData.remaining() < 200)
			checkBigInt(theData.takeRest());
		break;
	}
	return 0;
}

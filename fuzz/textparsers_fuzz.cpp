// The value texts of users and zone files: TTLs, IP ranges and subnets, MAC addresses and client
// identifiers, hex lists, file sizes, LOC fields, and the DNS name utilities with their C-buffer
// forms, each run on a buffer of exactly the size it is told.
#include <cstring>
#include <memory>
#include <stdexcept>

#include "dns/qvDNSStringUtils.h"
#include "qvFlavour.h"
#include "qvFuzz.h"
#include "util/qvStringParser.h"

namespace
{
// Holds parseTTLString to isTTL, as the two must agree on whether a text is a TTL. The output then
// tells three cases apart: a parsed text gives 0 or more, a rejected one gives -1, and the empty
// text leaves the output as it was.
void checkTTL(const std::string& inText)
{
	// A start value other than -1, so that an untouched output can be told from the -1 of a
	// rejected text.
	int32 theSeconds = 12345;
	const bool theParsed = qvStringParser::parseTTLString(inText.data(), inText.size(), theSeconds);
	QV_FUZZ_CHECK(theParsed == qvStringParser::isTTL(inText.data(), inText.size()), inText);
	if (theParsed && !inText.empty())
		QV_FUZZ_CHECK(theSeconds >= 0, inText);
	if (inText.empty())
		QV_FUZZ_CHECK(theSeconds == 12345, "the empty text changed the output");
	else if (!theParsed)
		QV_FUZZ_CHECK(theSeconds == -1, inText);
}

void checkRange(const std::string& inText)
{
	for (const auto theFlavour : {qvLibraryFlavour::client, qvLibraryFlavour::daemon})
	{
		// Made anew for each flavour, so that the second parse cannot pass on what the first one
		// left behind.
		qvIPv6 theFirst, theLast;
		un16 thePrefix = 0;
		if (qvStringParser::parseIPRange(inText, theFirst, theLast, thePrefix, theFlavour))
		{
			// A prefix of 129 is accepted here, but a 128-bit address has no such prefix length,
			// so the overload that takes a prefix is skipped for it and only the first-to-last
			// form runs.
			QV_FUZZ_CHECK(!(theLast < theFirst) && thePrefix <= 129, inText);
			(void)qvStringParser::ipRangeToSubnetMaskFormat(theFirst, theLast);
			if (thePrefix <= 128)
				(void)qvStringParser::ipRangeToSubnetMaskFormat(theFirst, thePrefix);
		}
	}
	(void)qvStringParser::isSubnet(inText);
	std::string theAddress, theNetwork;
	un32 theLength = 0;
	if (qvStringParser::parseIPAddressAndSubnetMaskSuffix(inText, theAddress, theLength))
		QV_FUZZ_CHECK(theLength <= 32, inText);
	(void)qvStringParser::isIPAddressWithSubnetMaskSuffix(inText);
	(void)qvStringParser::stripIPAddressWithSubnetMaskSuffix(inText, theNetwork);
	(void)qvStringParser::isIPAddress(inText.data(), inText.size());
	(void)qvStringParser::isWildcardIPAddress(inText.data(), inText.size());
}

void checkHardware(const std::string& inText, const std::string& inOther)
{
	std::string theNormal;
	if (qvStringParser::getNormalizedMACAddress(inText, theNormal))
	{
		// Six pairs of hex digits with five separators make 17 characters. Normalizing that form
		// again must succeed and change nothing.
		QV_FUZZ_CHECK(theNormal.size() == 17, inText + " -> " + theNormal);
		std::string theAgain;
		QV_FUZZ_CHECK(qvStringParser::getNormalizedMACAddress(theNormal, theAgain) && theAgain == theNormal,
		              inText);
	}
	std::string theDotted;
	(void)qvStringParser::getdDottedMACAddress(inText, theDotted);
	(void)qvStringParser::getStrippedMACAddress(inText);
	(void)qvStringParser::isClientIdentifier(inText);
	(void)qvStringParser::isValidHexString(inText);
	(void)qvStringParser::isEqualClientIdentifier(inText.c_str(), inOther.c_str());
	(void)qvStringParser::isHexList(inText.data(), inText.size());
	(void)qvStringParser::isFileSize(inText);
	(void)qvStringParser::isDomainName(inText.data(), inText.size());
	(void)qvStringParser::isNonStrictDomainName(inText.data(), inText.size());
	// Odd fields are tried with true and even ones with false.
	for (un32 theField = 0; theField < 6; ++theField)
		(void)qvStringParser::isLOCRecord(theField, inText.data(), inText.size(), (theField & 1) != 0);
}

// inSize steers several choices at once: single bits become the bool arguments, and remainders
// become the label index, the buffer size and the spare room. Calls given theText see the name
// only up to its first NUL, those given inText see all of it.
void checkNames(const std::string& inText, const std::string& inOther, un8 inSize)
{
	const char* const theText = inText.c_str();
	(void)qvDNSStringUtils::isLegalDomainName(theText, (inSize & 1) != 0);
	(void)qvDNSStringUtils::isLegalLaxDomainName(theText);
	(void)qvDNSStringUtils::makeLegalLaxDomainName(inText);
	(void)qvDNSStringUtils::isLegalLabelLength(theText);
	const un32 theLabels = qvDNSStringUtils::countLabels(theText);
	// Gives 0 to 79, so short buffers and a stated size of 0 are tried too: an inSize of 85 gives
	// 5. The label index below runs from 0 to theLabels + 1, which reaches past the last label.
	const size_t theBufferSize = inSize % 80;
	std::unique_ptr<char[]> theBuffer(new char[theBufferSize + 1]);
	(void)qvDNSStringUtils::getIndLabel(theText, inSize % (theLabels + 2), theBuffer.get(), theBufferSize);
	(void)qvDNSStringUtils::getSuperDomain(theText, inSize % (theLabels + 2), theBuffer.get(), theBufferSize);
	std::string theSuper;
	(void)qvDNSStringUtils::getSuperDomain(inText, inSize % (theLabels + 2), theSuper);
	(void)qvDNSStringUtils::countCommonLabels(theText, inOther.c_str());
	(void)qvDNSStringUtils::equalNames(theText, inOther.c_str(), "example.com");
	(void)qvDNSStringUtils::areEqualHostnames(inText, inOther);
	(void)qvDNSStringUtils::isReverseZoneName(inText);
	try
	{
		(void)qvDNSStringUtils::toDNSString(inText);
	}
	catch (const std::invalid_argument&)
	{
	}
	// The in-place conversions on buffers of exactly the size given to them.
	const size_t theLength = std::strlen(theText);
	// The text, its terminator and 0 to 2 spare bytes: "ab" with an inSize of 5 gives 2 + 1 + 2 =
	// 5.
	const size_t theRoom = theLength + 1 + inSize % 3;
	std::unique_ptr<char[]> theName(new char[theRoom]);
	// The spare bytes are not zero, so a conversion that runs past the terminator finds no second
	// one there.
	std::memset(theName.get(), 'x', theRoom);
	std::memcpy(theName.get(), theText, theLength + 1);
	if (qvDNSStringUtils::CToDNSStr(theName.get(), theRoom))
		(void)qvDNSStringUtils::DNSToCStr(theName.get(), theRoom);
	// Here the input goes to DNSToCStr without CToDNSStr before it, embedded NULs included, so the
	// length bytes it meets are arbitrary.
	std::unique_ptr<char[]> theRaw(new char[inText.size() + 1]);
	std::memcpy(theRaw.get(), inText.data(), inText.size());
	theRaw[inText.size()] = '\0';
	(void)qvDNSStringUtils::DNSToCStr(theRaw.get(), inText.size() + 1);
	(void)qvDNSStringUtils::isLegalEmailPrefix(inText);
	(void)qvDNSStringUtils::isLegalEmailAddress(inText, (inSize & 2) != 0, (inSize & 4) != 0);
	(void)qvDNSStringUtils::emailToHostmasterFormat(inText);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
	qvFuzzSetUp();
	qvFuzzData theData(inData, inSize);
	const un8 theWhich = theData.takeUn8();
	// Taken for every check though only checkNames uses it, so the text follows the same two bytes
	// in each case.
	const un8 theParameter = theData.takeUn8();
	switch (theWhich % 4)
	{
	case 0:
		checkTTL(theData.takeRest());
		break;
	case 1:
		checkRange(theData.takeRest());
		break;
	case 2:
	{
		// Taken in a statement of its own: the order in which arguments are evaluated is not
		// fixed, so two takes in one call could swap the texts.
		const std::string theText = theData.takeText();
		checkHardware(theText, theData.takeRest());
		break;
	}
	default:
	{
		const std::string theText = theData.takeText();
		checkNames(theText, theData.takeRest(), theParameter);
		break;
	}
	}
	return 0;
}

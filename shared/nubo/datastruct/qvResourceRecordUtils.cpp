/*
 * Decides whether the text parts of a DNS record are legal by splitting the data at TABs and
 * testing fields against the rule for the record's type. checkSyntax is the gate: it tests name
 * and TTL, settles the control statements itself or through isControlGenerate, and hands other
 * data to the check picked by record format. The field views point into the caller's string, so
 * they are copied where a helper needs terminated text. Between calls the code keeps just the
 * compiled patterns and a per-thread match buffer. Whole lines are parsed into a record first and
 * then sent through checkSyntax, and computeZoneKeyTag also passes that gate before it relies on
 * numeric fields.
 */
#include "datastruct/qvResourceRecordUtils.h"

#include <cryptopp/base64.h>
#include <cryptopp/filters.h>

#include <boost/container/small_vector.hpp>
#include <boost/regex.hpp>

#include <string_view>

#include "datastruct/qvResourceRecord.h"
#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "parser/qvMasterFileParser.h"
#include "parser/controlGenerateFormatSpecifier.h"
#include "util/qvIPAddress.h"
#include "util/qvStringParser.h"
#include "util/qvStringUtils.h"

namespace
{
// The patterns, compiled once for the life of the process.
const boost::regex& hexOctet()
{
	static const boost::regex theExpression("[a-fA-F0-9]{1,4}");
	return theExpression;
}

const boost::regex& trailingIPExpr()
{
	static const boost::regex theExpression(":([0-9]+\\.){3}[0-9]+$");
	return theExpression;
}

const boost::regex& wksServices()
{
	// The first character must not be a space, while later ones may be, so one field can hold
	// several services separated by spaces.
	static const boost::regex theExpression("[^ ][a-zA-Z0-9\\-\\*\\+_/\\. ]+");
	return theExpression;
}

// The TAB-separated fields of a data text, viewed in place; a field beyond the last reads as empty.
class DataFields
{
public:
	// Splits at each TAB and keeps empty fields, so count() is one more than the number of TABs:
	// "a<TAB>b<TAB>" gives "a", "b" and an empty third field, and an empty text gives one empty
	// field. Checks that compare count() with an exact number therefore also refuse a surplus
	// trailing TAB. The text must outlive this object, since nothing is copied.
	explicit DataFields(std::string_view inData)
	{
		size_t theStart = 0;
		for (;;)
		{
			const size_t theTab = inData.find('\t', theStart);
			if (theTab == std::string_view::npos)
			{
				itsFields.push_back(inData.substr(theStart));
				break;
			}
			itsFields.push_back(inData.substr(theStart, theTab - theStart));
			theStart = theTab + 1;
		}
	}
	size_t count() const { return itsFields.size(); }
	// An index past the end gives a default view with null data() and size zero. Callers can so
	// test optional fields without looking at count() first, but cannot tell a missing field from
	// an empty one.
	std::string_view operator[](size_t inIndex) const
	{
		return inIndex < itsFields.size() ? itsFields[inIndex] : std::string_view();
	}

private:
	// Twelve views fit without a heap allocation, enough for the fixed layouts checked here, the
	// longest being the nine fields of RRSIG. Longer lists, such as many text strings, move to the
	// heap.
	boost::container::small_vector<std::string_view, 12> itsFields;
};

// Labels of letters, digits, '-', '_' and '/' between single dots, with or without the final dot: the
// common names, which the lax domain-name automaton always accepts. Anything else is left to it.
bool isPlainLaxName(std::string_view inText)
{
	// False here means undecided, not illegal: isLaxDomainName then asks the automaton. "a.b."
	// passes at once, while ".", "a..b" and a name with '*' go on to the slower test.
	if (inText.empty())
		return false;
	bool theLabelStart = true;
	for (const char theChar : inText)
	{
		if (theChar == '.')
		{
			if (theLabelStart)
				return false;
			theLabelStart = true;
			continue;
		}
		if (!((theChar >= 'a' && theChar <= 'z') || (theChar >= 'A' && theChar <= 'Z') ||
		      (theChar >= '0' && theChar <= '9') || theChar == '-' || theChar == '_' || theChar == '/'))
			return false;
		theLabelStart = false;
	}
	return true;
}

// The order of the two tests affects speed only as long as isPlainLaxName accepts nothing that the
// automaton would refuse. Widening the character set there would change which names are legal.
bool isLaxDomainName(std::string_view inText)
{
	return isPlainLaxName(inText) || qvStringParser::isNonStrictDomainName(inText.data(), inText.size());
}

bool isEmptyOrLaxDomainName(std::string_view inText)
{
	return inText.empty() || isLaxDomainName(inText);
}

bool isTTLText(std::string_view inText)
{
	return qvStringParser::isTTL(inText.data(), inText.size());
}

// The view is not terminated at the end of its field, so a copy is made for the conversion, which
// takes a C string. Passing data() directly would let it read on into the next field.
bool isU16(std::string_view inText, un16& outValue)
{
	return qvStringUtils::strToUn16(std::string(inText).c_str(), outValue);
}

bool isU16(std::string_view inText)
{
	un16 theValue = 0;
	return isU16(inText, theValue);
}

// Parsed as a 16-bit number and then limited, so 255 passes and 256 fails the comparison.
bool isU8(std::string_view inText)
{
	un16 theValue = 0;
	return isU16(inText, theValue) && theValue <= 255;
}

bool isU32(std::string_view inText, un32& outValue)
{
	return qvStringUtils::strToUn32(std::string(inText).c_str(), outValue);
}

bool isU32(std::string_view inText)
{
	un32 theValue = 0;
	return isU32(inText, theValue);
}

bool isInt32(std::string_view inText)
{
	int32 theValue = 0;
	return qvStringUtils::strToInt32(std::string(inText).c_str(), theValue);
}

// The answer rests on the parsed value alone: an address that comes out as zero is refused.
bool isIPv4(std::string_view inText)
{
	qvIPAddress theAddress;
	theAddress.parseString(inText.data(), inText.size());
	return !theAddress.isZero();
}

// Whether the whole range matches the pattern. The match results are kept per thread, so that a check
// does not allocate them anew.
bool wholeMatch(std::string_view::const_iterator inBegin, std::string_view::const_iterator inEnd,
                const boost::regex& inPattern)
{
	// One buffer per thread lets concurrent checks run without a lock. Its contents are
	// overwritten by the next call on the same thread, so the captures must not be kept.
	thread_local boost::match_results<std::string_view::const_iterator> sResults;
	return boost::regex_match(inBegin, inEnd, sResults, inPattern);
}

// Whether the piece is one of an IPv6 address's hex groups, "[a-fA-F0-9]{1,4}". One to four of those
// characters always match the pattern, so only another piece is left to the expression itself.
bool isHexGroup(std::string_view inPiece)
{
	if (inPiece.empty() || inPiece.size() > 4)
		return wholeMatch(inPiece.begin(), inPiece.end(), hexOctet());
	for (const char theChar : inPiece)
		if (!((theChar >= '0' && theChar <= '9') || (theChar >= 'a' && theChar <= 'f') ||
		      (theChar >= 'A' && theChar <= 'F')))
			return wholeMatch(inPiece.begin(), inPiece.end(), hexOctet());
	return true;
}

// Both texts must end together: "tcp" equals "TCP", but "TC" and "TCPX" do not. The length bounds
// the view and the terminator bounds the C string, so neither is read past its end.
bool equalsNoCase(std::string_view inA, const char* inB)
{
	size_t i = 0;
	for (; i < inA.size() && inB[i]; ++i)
		if (qvStringUtils::toUpper(static_cast<unsigned char>(inA[i])) !=
		    qvStringUtils::toUpper(static_cast<unsigned char>(inB[i])))
			return false;
	return i == inA.size() && !inB[i];
}

// Whether the range text start-stop[/step] holds u32 numbers; gives start and stop.
bool parseGenerateRange(std::string_view inRange, un32& outStart, un32& outStop)
{
	const size_t theHyphen = inRange.find('-');
	if (theHyphen == std::string_view::npos)
		return false;
	const std::string_view theRest = inRange.substr(theHyphen + 1);
	const size_t theSlash = theRest.find('/');
	if (!isU32(inRange.substr(0, theHyphen), outStart))
		return false;
	// Without a slash theSlash is npos, and substr then takes the whole rest as the stop number.
	if (!isU32(theRest.substr(0, theSlash), outStop))
		return false;
	// The step has to be a number when given, but it is not handed out, because isControlGenerate
	// tests just the two ends of the range.
	return theSlash == std::string_view::npos || isU32(theRest.substr(theSlash + 1));
}

bool expandGenerateTemplate(std::string_view inTemplate, un32 inValue, std::string& outText)
{
	// processField rewrites its argument in place, so the template is copied into the output
	// first. The caller can reuse one buffer for several values, as assign drops the earlier
	// expansion.
	outText.assign(inTemplate);
	return controlGenerateFormatSpecifier::processField(outText, inValue);
}
}

// An empty name or TTL is accepted at first, as a record may leave them out; the branches for
// control statements and unknown types then add stricter demands. Those branches must stay ahead
// of the switch, which looks at the format and not at the type.
bool qvResourceRecordUtils::checkSyntax(const std::string& inName, const std::string& inTTL, qvResRecType inType,
                                        const std::string& inData, bool inAllowEmptyAddress, bool inLaxCNAME)
{
	if (!inName.empty() && !isLaxDomainName(inName))
		return false;
	if (!inTTL.empty() && !isTTLText(inTTL))
		return false;
	// This statement carries its value in the TTL argument, so the name and data must be empty and
	// the TTL present.
	if (inType == kControlTTL)
		return inName.empty() && inData.empty() && !inTTL.empty();
	if (inType == kControlGenerate)
		return inName.empty() && inTTL.empty() && isControlGenerate(inData);
	// Leaves before the switch, so the rule in isDomainNameData that refuses a CNAME target
	// starting with '*' is bypassed and the name test alone decides. A lone "." is also accepted
	// outright.
	if (inLaxCNAME && inType == kCNAMERecord)
		return inData.empty() || inData == "." || isLaxDomainName(inData);

	switch (qvResourceRecord::getRecordFormat(inType))
	{
	case kFormatText:
		return isStringData(inData);
	case kFormatDomainName:
		return isDomainNameData(inType, inData);
	case kFormatNumberAndName:
		return isShortAndDomainData(inData);
	case kFormatTwoNames:
		return isTwoDomainNames(inType, inData);
	case kFormatTwoTexts:
		return isTwoStringsData(inData);
	case kFormatIPv4:
		return isIPAddress(inData, inAllowEmptyAddress);
	case kFormatSOA:
		return isSOARecordData(inData);
	case kFormatLOC:
		return isLOCRecordData(inData);
	case kFormatSRV:
		return isSRVRecordData(inName, inData);
	case kFormatIPv6:
		return isAAAARecordData(inData);
	case kFormatWKS:
		return isWKSRecordData(inData);
	case kFormatNAPTR:
		return isNAPTRRecordData(inData);
	case kFormatDNSKEY:
	case kFormatDS:
		return isDNSKEYRecordData(inData);
	case kFormatSSHFP:
		return isSSHFPRecordData(inData);
	case kFormatRRSIG:
		return isRRSIGRecordData(inData);
	case kFormatDHCID:
		return isDHCIDRecordData(inData);
	case kFormatNSEC:
		return isNSECRecordData(inData);
	case kFormatNSEC3PARAM:
	case kFormatNSEC3:
		return isNSEC3RecordData(inData);
	case kFormatTLSA:
		return isTLSARecordData(inData);
	case kFormatCERT:
		return isCERTRecordData(inData);
	case kFormatCAA:
		return isCAARecordData(inData);
	case kFormatEmptyLine:
		return true;
	case kFormatUnknown:
		// Text of unknown format is legal only when there is none of it.
		return inName.empty() && inTTL.empty() && inData.empty();
	default:
		// WINS, WINSR and the formats without a rule.
		return true;
	}
}

bool qvResourceRecordUtils::isStringData(const std::string& inData)
{
	const DataFields theFields(inData);
	// A DNS character string has a single length octet, hence the limit of 255 for each field. The
	// total is not limited here, and empty strings pass.
	for (size_t i = 0; i < theFields.count(); ++i)
		if (theFields[i].size() > 255)
			return false;
	return true;
}

// Besides serving checkSyntax, this tests expanded $GENERATE templates. That caller passes
// kUnknownRecord for the owner name, so that the CNAME and RP rules do not apply to it.
bool qvResourceRecordUtils::isDomainNameData(qvResRecType inType, const std::string& inData)
{
	if (inData.empty())
		return true;
	if (inType == kCNAMERecord && inData[0] == '*')
		return false;
	if (inType == kRPRecord && inData == ".")
		return true;
	return isLaxDomainName(inData);
}

bool qvResourceRecordUtils::isShortAndDomainData(const std::string& inData)
{
	const DataFields theFields(inData);
	// "10<TAB>mail.example.com" passes, and so does "10<TAB>" with its empty name, but "10" alone
	// has one field and fails.
	return theFields.count() == 2 && isU16(theFields[0]) && isEmptyOrLaxDomainName(theFields[1]);
}

bool qvResourceRecordUtils::isTwoDomainNames(qvResRecType inType, const std::string& inData)
{
	const DataFields theFields(inData);
	if (theFields.count() != 2)
		return false;
	for (size_t i = 0; i < 2; ++i)
	{
		const std::string_view theName = theFields[i];
		// An empty name is allowed in either place, so two fields must exist but neither needs
		// content. For RP a lone "." is accepted without asking the name test, as it stands for no
		// mailbox or no text record.
		if (theName.empty() || (inType == kRPRecord && theName == "."))
			continue;
		if (!isLaxDomainName(theName))
			return false;
	}
	return true;
}

bool qvResourceRecordUtils::isTwoStringsData(const std::string& inData)
{
	const DataFields theFields(inData);
	return theFields.count() == 2 && !theFields[0].empty() && !theFields[1].empty();
}

bool qvResourceRecordUtils::isIPAddress(const std::string& inText, bool inAllowEmpty)
{
	if (inText.empty())
		return inAllowEmpty;
	return isIPv4(inText);
}

bool qvResourceRecordUtils::isSOARecordData(const std::string& inData)
{
	// The order is primary server, mailbox, serial, refresh, retry, expire and minimum. The serial
	// is a plain 32-bit number, while the last four may use whatever TTL notation isTTLText
	// accepts.
	const DataFields theFields(inData);
	if (theFields.count() != 7)
		return false;
	if (!isEmptyOrLaxDomainName(theFields[0]) || !isEmptyOrLaxDomainName(theFields[1]))
		return false;
	if (!isU32(theFields[2]))
		return false;
	for (size_t i = 3; i < 7; ++i)
		if (!isTTLText(theFields[i]))
			return false;
	return true;
}

bool qvResourceRecordUtils::isLOCRecordData(const std::string& inData)
{
	const DataFields theFields(inData);
	if (theFields[0].empty() || theFields[1].empty() || theFields[2].empty())
		return false;
	// Optional fields fill from the left: the fifth needs the fourth, and the sixth needs the
	// fifth. Otherwise a value would sit behind a gap, where its meaning by position is lost.
	if (!theFields[4].empty() && theFields[3].empty())
		return false;
	if (!theFields[5].empty() && theFields[4].empty())
		return false;
	for (int i = 0; i < 6; ++i)
	{
		const std::string_view theField = theFields[i];
		// The index selects the rule for the position. Missing optional fields are passed too,
		// with size zero, so the parser has the last word on them.
		if (!qvStringParser::isLOCRecord(i, theField.data(), theField.size(), false))
			return false;
	}
	return true;
}

bool qvResourceRecordUtils::isSRVRecordData(const std::string& inName, const std::string& inData)
{
	const DataFields theFields(inData);
	if (theFields.count() != 4)
		return false;
	// Priority, weight and port, in that order.
	for (size_t i = 0; i < 3; ++i)
		if (theFields[i].empty() || !isU16(theFields[i]))
			return false;
	// The target is the last field, so it runs to the end of the data text.
	const std::string_view theTarget = theFields[3];
	// A service must not name its own owner as the target. The target's data() can serve as a C
	// string here because the exact field count makes it the last field; a fifth field would break
	// that.
	if (qvStringUtils::stringCompare(theTarget.data(), inName.c_str(), false) == 0)
		return false;
	return theTarget.empty() || theTarget == "." || isLaxDomainName(theTarget);
}

// Counts the pieces between colons and how many are empty, then uses these counts to judge the
// "::" abbreviation. A trailing IPv4 part is checked and cut off first, leaving room for six
// groups instead of eight, since it fills 32 of the 128 bits.
bool qvResourceRecordUtils::isAAAARecordData(const std::string& inData)
{
	if (inData.empty())
		return false;
	// The address as given; a copy only where a trailing IPv4 part is replaced.
	std::string theShortened;
	std::string_view theCopy(inData);
	size_t theAllowedGroups = 8;

	if (theCopy.find('.') != std::string_view::npos)
	{
		boost::smatch theMatch;
		// The search runs on inData, not on the view, because smatch holds std::string iterators.
		// If nothing matches, the text stays as it is and the piece with the dot fails isHexGroup.
		if (boost::regex_search(inData, theMatch, trailingIPExpr()))
		{
			qvAssert(theMatch.size() > 0);
			qvAssert(theMatch[0].second == inData.cend());
			const std::string theIPv4(theMatch[0].first + 1, theMatch[0].second);
			if (!isIPv4(theIPv4))
				return false;
			theShortened.assign(inData, 0, static_cast<size_t>(theMatch[0].first - inData.cbegin()));
			if (!theShortened.empty() && theShortened.back() == ':')
				theShortened += ':';
			// theCopy now views theShortened, which is why that string is declared outside this
			// block and must not change from here on.
			theCopy = theShortened;
			theAllowedGroups = 6;
		}
	}

	size_t thePieces = 0;
	size_t theEmptyPieces = 0;
	size_t theStart = 0;
	for (;;)
	{
		const size_t theColon = theCopy.find(':', theStart);
		const size_t theEnd = theColon == std::string_view::npos ? theCopy.size() : theColon;
		++thePieces;
		// Empty pieces are counted rather than refused, because "::" produces them: "2001:db8::1"
		// has four pieces, one of them empty.
		if (theEnd == theStart)
			++theEmptyPieces;
		else if (!isHexGroup(theCopy.substr(theStart, theEnd - theStart)))
			return false;
		if (theColon == std::string_view::npos)
			break;
		theStart = theColon + 1;
	}

	if (theCopy.find("::") != std::string::npos)
	{
		switch (theEmptyPieces)
		{
		// A "::" in the middle. It stands for at least one group, so at most seven may be written
		// out: "2001:db8::1" has three, while "1:2:3:4:5:6:7::8" has eight and fails.
		case 1:
			return thePieces > 2 && thePieces - 1 <= theAllowedGroups - 1;
		// A "::" at one end gives two empty pieces, as in "::1" with its three pieces and one
		// group. The same count arises from "1::2::3" or ":1::2", which the test of the ends
		// refuses.
		case 2:
			if (!(theCopy.compare(0, 2, "::") == 0 ||
			      (theCopy.size() >= 2 && theCopy.compare(theCopy.size() - 2, 2, "::") == 0)))
				return false;
			qvAssert(thePieces > 2);
			return thePieces > 2 && thePieces - 2 <= theAllowedGroups - 1;
		// Only "::" itself has three pieces that are all empty. "::1::2" also has three empty
		// ones, but five pieces in total, so it fails.
		case 3:
			return thePieces == 3;
		default:
			return false;
		}
	}
	// Without an abbreviation every group must be written, and a stray colon at either end shows
	// up as an empty piece.
	return theEmptyPieces == 0 && thePieces == theAllowedGroups;
}

bool qvResourceRecordUtils::isWKSRecordData(const std::string& inData)
{
	const DataFields theFields(inData);
	if (!isIPv4(theFields[0]))
		return false;
	if (!equalsNoCase(theFields[1], "TCP") && !equalsNoCase(theFields[1], "UDP"))
		return false;
	// The service list is optional, and a missing field reads as empty.
	const std::string_view theServices = theFields[2];
	return theServices.empty() || boost::regex_match(theServices.begin(), theServices.end(), wksServices());
}

// Fields are order, preference, flags, services, regular expression and replacement. The services
// field is not examined.
bool qvResourceRecordUtils::isNAPTRRecordData(const std::string& inData)
{
	const DataFields theFields(inData);
	if (!isU16(theFields[0]) || !isU16(theFields[1]))
		return false;
	const std::string_view theFlags = theFields[2];
	if (theFlags.size() > 32)
		return false;
	for (const char theChar : theFlags)
		if (!qvStringUtils::isAlphaNum(static_cast<un8>(theChar)))
			return false;

	const std::string_view theRegExp = theFields[4];
	const std::string_view theReplacement = theFields[5];
	// The expression and the replacement exclude each other: without an expression the replacement
	// is a name, and with one it must be the placeholder ".".
	if (theRegExp.empty())
		return theReplacement.empty() || theReplacement == "." || isLaxDomainName(theReplacement);

	if (theReplacement != ".")
		return false;
	// The expression's first character is its own delimiter. Digits are refused because they serve
	// in back-references, and 'i' because it is the flag for ignoring case.
	const char theDelimiter = theRegExp[0];
	if (qvStringUtils::isDigit(static_cast<un8>(theDelimiter)) || theDelimiter == 'i')
		return false;
	std::vector<std::string> thePieces;
	qvStringUtils::strToStrVector(std::string(theRegExp), thePieces, theDelimiter, true, 0xFFFFFFFF);
	// "!^a!b!i" splits at '!' into an empty piece, the pattern "^a", the substitution "b" and the
	// flag "i". Any other number of pieces means a delimiter is missing or surplus.
	if (thePieces.size() != 4 || thePieces[1].empty())
		return false;
	try
	{
		// Built just to see whether it compiles as a POSIX extended expression; the constructor
		// throws on a malformed pattern, and that becomes the answer false.
		const boost::regex thePattern(thePieces[1], boost::regex::extended);
	}
	catch (const boost::regex_error&)
	{
		return false;
	}
	return true;
}

// Tests the three leading numbers only, which have the same widths in DNSKEY and DS. Whatever
// follows is not examined, so computeZoneKeyTag must make sure itself that a key field exists.
bool qvResourceRecordUtils::isDNSKEYRecordData(const std::string& inData)
{
	const DataFields theFields(inData);
	return isU16(theFields[0]) && isU8(theFields[1]) && isU8(theFields[2]);
}

bool qvResourceRecordUtils::isSSHFPRecordData(const std::string& inData)
{
	const DataFields theFields(inData);
	return theFields.count() == 3 && isU8(theFields[0]) && isU8(theFields[1]) && !theFields[2].empty();
}

bool qvResourceRecordUtils::isRRSIGRecordData(const std::string& inData)
{
	const DataFields theFields(inData);
	// The covered type, the two times and the signature need only be present; the numeric fields
	// and the signer name are tested for form.
	return theFields.count() == 9 && !theFields[0].empty() && isU8(theFields[1]) && isU8(theFields[2]) &&
	       isU32(theFields[3]) && !theFields[4].empty() && !theFields[5].empty() && isU32(theFields[6]) &&
	       isEmptyOrLaxDomainName(theFields[7]) && !theFields[8].empty();
}

bool qvResourceRecordUtils::isDHCIDRecordData(const std::string& inData)
{
	return !DataFields(inData)[0].empty();
}

// Looks at the next owner name only; the type list behind it is not examined.
bool qvResourceRecordUtils::isNSECRecordData(const std::string& inData)
{
	return isEmptyOrLaxDomainName(DataFields(inData)[0]);
}

// Hash algorithm, flags and iterations are the leading fields shared by NSEC3 and NSEC3PARAM. The
// salt and what follows are not examined.
bool qvResourceRecordUtils::isNSEC3RecordData(const std::string& inData)
{
	const DataFields theFields(inData);
	return isU8(theFields[0]) && isU8(theFields[1]) && isU16(theFields[2]);
}

bool qvResourceRecordUtils::isTLSARecordData(const std::string& inData)
{
	const DataFields theFields(inData);
	if (theFields.count() != 4)
		return false;
	// Highest accepted values for certificate usage, selector and matching type, in field order.
	const un32 kLimits[3] = {3, 1, 2};
	for (size_t i = 0; i < 3; ++i)
	{
		un32 theValue = 0;
		if (!isU32(theFields[i], theValue) || theValue > kLimits[i])
			return false;
	}
	const std::string_view theData = theFields[3];
	if (theData.empty())
		return false;
	size_t theDigits = 0;
	for (const char theChar : theData)
	{
		if (qvStringUtils::isHexDigit(static_cast<un8>(theChar)))
			++theDigits;
		else if (!std::isspace(static_cast<unsigned char>(theChar)))
			return false;
	}
	// Two hex digits make one byte, so their number must be even. White space is skipped: "AB CD"
	// counts four digits and passes, "ABC" counts three and fails.
	return theDigits > 0 && theDigits % 2 == 0;
}

bool qvResourceRecordUtils::isCERTRecordData(const std::string& inData)
{
	const DataFields theFields(inData);
	return isInt32(theFields[0]) && isInt32(theFields[1]) && isInt32(theFields[2]) && !theFields[3].empty();
}

bool qvResourceRecordUtils::isCAARecordData(const std::string& inData)
{
	const DataFields theFields(inData);
	return isU8(theFields[0]) && qvStringUtils::isAlphanumeric(std::string(theFields[1])) && !theFields[2].empty();
}

bool qvResourceRecordUtils::isControlGenerate(const std::string& inData)
{
	const DataFields theFields(inData);
	// Five fields are the shortest form, without TTL and class: $GENERATE, range, owner template,
	// type and data template.
	if (theFields.count() < 5 || !equalsNoCase(theFields[0], "$GENERATE"))
		return false;
	un32 theStart = 0;
	un32 theStop = 0;
	if (!parseGenerateRange(theFields[1], theStart, theStop))
		return false;

	std::string theExpanded;
	// Only the first and last value of the range are expanded and tested, so the cost does not
	// grow with the size of the range.
	for (const un32 theValue : {theStart, theStop})
		if (!expandGenerateTemplate(theFields[2], theValue, theExpanded) ||
		    !isDomainNameData(kUnknownRecord, theExpanded))
			return false;

	// TTL and class are optional and may come in either order, which moves the type. With "3600"
	// and "IN" in fields 3 and 4 the type is in field 5 and its data in field 6; with neither,
	// they are in fields 3 and 4.
	size_t theTypeIndex = 3;
	if (isTTLText(theFields[3]))
	{
		theTypeIndex = 4;
		if (equalsNoCase(theFields[4], "IN"))
			theTypeIndex = 5;
	}
	else if (equalsNoCase(theFields[3], "IN"))
	{
		theTypeIndex = 4;
		if (isTTLText(theFields[4]))
			theTypeIndex = 5;
	}
	const qvResRecType theType = qvResourceRecord::getRecordType(std::string(theFields[theTypeIndex]).c_str());
	// Limits the statement to types whose data is one address or one name, which are the forms the
	// test after the expansion can judge. A type added here needs a matching rule there.
	switch (theType)
	{
	case kARecord:
	case kNSRecord:
	case kCNAMERecord:
	case kPTRRecord:
	case kAAAARecord:
	case kDNAMERecord:
		break;
	default:
		return false;
	}
	for (const un32 theValue : {theStart, theStop})
	{
		if (!expandGenerateTemplate(theFields[theTypeIndex + 1], theValue, theExpanded))
			return false;
		// An empty address is refused for A and AAAA, while CNAME keeps its type so that the
		// strict rule about a leading '*' applies.
		const bool theLegal = theType == kARecord      ? isIPAddress(theExpanded, false)
		                      : theType == kAAAARecord ? isAAAARecordData(theExpanded)
		                                               : isDomainNameData(theType, theExpanded);
		if (!theLegal)
			return false;
	}
	return true;
}

std::string qvResourceRecordUtils::formatTxtRecords(const std::string& inText)
{
	// Quotes in the user's text are escaped before any separators are inserted; the other order
	// would escape the quotes added here as well. The two typed characters "\t" close one string
	// and open the next with a space between, both staying within the same field.
	const std::string theEscaped =
	    qvStringUtils::replaceString(qvStringUtils::escapeQuote(inText), "\\t", "\" \"", true);
	std::string theResult;
	theResult.reserve(theEscaped.size() + 2);
	theResult += '"';
	for (const char theChar : theEscaped)
	{
		// A real TAB stays in the output, since it separates fields: a<TAB>b becomes "a"<TAB>"b".
		// An empty text comes out as a pair of quotes.
		if (theChar == '\t')
			theResult += "\"\t\"";
		else
			theResult += theChar;
	}
	theResult += '"';
	return theResult;
}

un32 qvResourceRecordUtils::computeZoneKeyTag(const std::string& inData)
{
	// The name and TTL are fillers that pass their tests, so the answer depends on the data alone.
	if (!checkSyntax("dummy", "3600", kDNSKEYRecord, inData, false, false))
		return kNoKeyTag;
	const DataFields theFields(inData);
	// The field count has to be tested here because the syntax check accepts data without a key.
	if (theFields.count() < 4 || theFields[2] == "1")
		return kNoKeyTag;

	std::string theKey;
	// The source decodes the whole field within its constructor, as the third argument asks, so
	// theKey is complete on the next line. It owns the attached decoder and sink and deletes them;
	// the sink only refers to theKey.
	CryptoPP::StringSource theSource(reinterpret_cast<const CryptoPP::byte*>(theFields[3].data()), theFields[3].size(),
	                                 true, new CryptoPP::Base64Decoder(new CryptoPP::StringSink(theKey)));
	un16 theFlags = 0;
	un16 theProtocol = 0;
	un16 theAlgorithm = 0;
	// The results can be ignored because the syntax check has already accepted these three fields
	// as numbers of the right size.
	isU16(theFields[0], theFlags);
	isU16(theFields[1], theProtocol);
	isU16(theFields[2], theAlgorithm);

	// Rebuilds the record data in wire form, as the tag is defined over those bytes and not over
	// the text. Flags go high byte first: 257, 3 and 8 give the bytes 1, 1, 3, 8.
	std::string theRData;
	theRData.reserve(4 + theKey.size());
	theRData += static_cast<char>(theFlags >> 8);
	theRData += static_cast<char>(theFlags & 0xFF);
	theRData += static_cast<char>(theProtocol);
	theRData += static_cast<char>(theAlgorithm);
	theRData += theKey;

	un32 theSum = 0;
	for (size_t i = 0; i < theRData.size(); ++i)
	{
		const un32 theByte = static_cast<unsigned char>(theRData[i]);
		// Adds the bytes as big-endian 16-bit words, with an odd last byte counting as a high one.
		// The header bytes 1, 1, 3, 8 contribute 257 + 776 = 1033.
		theSum += (i & 1) ? theByte : theByte << 8;
	}
	// Folds the carry back in once: 0x12345 becomes 0x12346, and the mask leaves 0x2346. The
	// result fits in 16 bits, so it cannot collide with kNoKeyTag.
	theSum += theSum >> 16;
	return theSum & 0xFFFF;
}

bool qvResourceRecordUtils::parseResourceRecord(const std::string& inText, qvResourceRecord& outRecord,
                                                bool inAllowComment, bool inAllowControl, bool inRequireTTL)
{
	// Parsing goes into a local record, so outRecord stays untouched when the text yields no
	// record or the parser throws a qvException.
	qvResourceRecord theRecord(nullptr, kNoRecordID, "", "", kUnknownRecord, "", "", 0, true);
	try
	{
		qvMasterFileParser theParser(inText.c_str(), ".", true);
		// Called once, so only the first record of the text is taken.
		if (!theParser.getNextRecord(theRecord))
			return false;
	}
	catch (const qvException&)
	{
		return false;
	}
	// Assigned before the caller's conditions are tested. After a false answer caused by a
	// comment, a control statement or a missing TTL, outRecord therefore holds the parsed record.
	outRecord = theRecord;
	if (!inAllowComment && !theRecord.comment().empty())
		return false;
	if (!inAllowControl && theRecord.isControlStatement())
		return false;
	return !inRequireTTL || !theRecord.ttl().empty();
}

bool qvResourceRecordUtils::isLegalResourceRecord(const std::string& inText, bool inAllowComment, bool inAllowControl,
                                                  bool inRequireTTL)
{
	qvResourceRecord theRecord;
	if (!parseResourceRecord(inText, theRecord, inAllowComment, inAllowControl, inRequireTTL))
		return false;
	// A disabled record skips the syntax check, but it has already met the conditions on comment,
	// control statement and TTL.
	if (!theRecord.isEnabled())
		return true;
	// Uses the strict settings: an empty IPv4 address is refused and a CNAME gets no relaxed
	// treatment.
	return checkSyntax(theRecord.name(), theRecord.ttl(), theRecord.type(), theRecord.data(), false, false);
}

/*
 * Knows how the zone table treats each record type: how the data cell splits into sub-columns,
 * which hint a cell shows and which text it may hold. A record type is first turned into a format
 * number, which selects both the widths and the rules in isLegalRecordDataField. validateCell and
 * isLegalRecordData lead there, the first for one typed cell, the second for a whole data text
 * split at its separators. Other parts guess a type from a typed prefix and take a TTL from the
 * row above. The fixed expressions are built once; a shared lock guards each match.
 */
#include "engine/xwZoneTableInfo.h"

#include <boost/regex.hpp>

#include <algorithm>
#include <vector>

#include "controllers/qvDialogManager.h"
#include "datastruct/qvRecordCollection.h"
#include "datastruct/qvResourceRecord.h"
#include "debug/qvInfoLog.h"
#include "threads/qvMemMutex.h"
#include "threads/qvStMutex.h"
#include "util/qvIPAddress.h"
#include "util/qvStringParser.h"
#include "util/qvStringUtils.h"

namespace
{
// The client counts a type missing from the type table as format 27.
constexpr int32 kFormatOther = 27;

int32 tableFormat(qvResRecType inType)
{
	const int32 theFormat = qvResourceRecord::getRecordFormat(inType);
	return theFormat == kFormatUnknown ? kFormatOther : theFormat;
}

// The widths of the sub-columns by format (index 0 unused); an empty row has no defined widths.
const std::vector<int32>& subColumnWidths(int32 inFormat)
{
	static const std::vector<int32> kNone;
	static const std::vector<int32> kWidths[] = {
	    {},                                        // 0
	    {-1},                                      // 1 TXT, SPF
	    {-1},                                      // 2 CNAME, DNAME, NS, PTR
	    {32, -1},                                  // 3 AFSDB, MX
	    {-1, -1},                                  // 4 RP
	    {-1, -1},                                  // 5 HINFO
	    {-1},                                      // 6 A
	    {-1},                                      // 7
	    {},                                        // 8 SOA: seven sub-columns, no widths
	    {-1, -1, -1, -1, -1, -1},                  // 9 LOC
	    {32, 32, 32, -1},                          // 10 SRV
	    {-1},                                      // 11 AAAA
	    {90, 32, -1},                              // 12 WKS
	    {32, 32, 32, -1, -1, -1},                  // 13 NAPTR
	    {},                                        // 14 WINS
	    {},                                        // 15 WINSR
	    {32, 32, 32, -1},                          // 16 DNSKEY
	    {32, 32, 32, -1},                          // 17 DS, DLV
	    {32, 32, -1},                              // 18 SSHFP
	    {64, 32, 32, 48, 96, 96, 48, 90, -1},      // 19 RRSIG
	    {-1},                                      // 20 DHCID
	    {90, -1},                                  // 21 NSEC
	    {32, 32, 32, -1},                          // 22 NSEC3PARAM
	    {32, 32, 32, 90, 180, -1},                 // 23 NSEC3
	    {32, 32, 32, -1},                          // 24 TLSA
	    {32, 64, 32, -1},                          // 25 CERT
	    {32, 128, -1},                             // 26 CAA
	    {-1},                                      // 27 any other type
	};
	if (inFormat < 1 || inFormat > kFormatOther)
		return kNone;
	return kWidths[inFormat];
}

// The pieces between the bars stand in sub-column order and getHintMessage picks one by position,
// so a changed set of sub-columns needs matching text here.
const char* dataHint(qvResRecType inType)
{
	switch (inType)
	{
	case kARecord:
		return "Host address";
	case kNSRecord:
		return "Authoritative server";
	case kCNAMERecord:
		return "Canonical name";
	case kSOARecord:
		return "Master name server|Hostmaster address|Serial number|Refresh value|Zone transfer retry|"
		       "Zone expire time||TTL of SOA record";
	case kWKSRecord:
		return "Host address|Protocol (TCP or UDP)|List of services";
	case kPTRRecord:
		return "Domain name pointer";
	case kHINFORecord:
		return "Host type|Operating system";
	case kMXRecord:
		return "Mail server preference|Hostname of mail server";
	case kTXTRecord:
	case kSPFRecord:
		return "Text string";
	case kRPRecord:
		return "Mailbox|TXT record name";
	case kAFSDBRecord:
		return "Subtype (1=AFS 2=DCE)|Hostname";
	case kAAAARecord:
		return "IPv6 address";
	case kLOCRecord:
		return "Latitude|Longitude|Altitude in meters|Size of enclosing sphere|Horizontal precision|"
		       "Vertical precision";
	case kSRVRecord:
		return "Priority|Weight|Port|Target";
	case kNAPTRRecord:
		return "Order|Preference|Flags|Service|Regular expression|Replacement";
	case kCERTRecord:
		return "Type|Key tag|Algorithm|Certificate or CRL";
	case kDNAMERecord:
		return "Target domain name";
	case kDSRecord:
	case kDLVRecord:
		return "Key tag|Algorithm|Digest type|Digest";
	case kSSHFPRecord:
		return "Algorithm|Fingerprint Type|Fingerprint";
	case kRRSIGRecord:
		return "Record type|Protocol|Number of labels|Record TTL|Expiration|Inception|Key ID|Domain name|Signature";
	case kNSECRecord:
		return "Next secure record|List of record types";
	case kDNSKEYRecord:
		return "Flags|Protocol|Algorithm|Public key";
	case kDHCIDRecord:
		return "SHA-256 hash";
	case kNSEC3Record:
		return "Algorithm|Flags|Iterations|Salt|Hash|List of record types";
	case kNSEC3PARAMRecord:
		return "Algorithm|Flags|Iterations|Salt";
	case kTLSARecord:
		return "Certificate Usage|Selector|Matching Type|Certificate Association Data";
	case kCAARecord:
		return "Flags|Tag|Value";
	default:
		return "";
	}
}

// The three expressions, each compiled once (safely against two first uses at the same time) and
// only read afterwards.
const boost::regex& wksServicesExpression()
{
	// One character that is not a space, then at least one from the list, so a single character
	// fails while smtp ftp passes.
	static const boost::regex sExpression("[^ ][a-zA-Z0-9\\-\\*\\+_/\\. ]+", boost::regex::perl);
	return sExpression;
}

const boost::regex& embeddedIPv4Expression()
{
	static const boost::regex sExpression(":([0-9]+\\.){3}[0-9]+$", boost::regex::perl);
	return sExpression;
}

const boost::regex& hexGroupExpression()
{
	static const boost::regex sExpression("[a-fA-F0-9]{1,4}", boost::regex::perl);
	return sExpression;
}

// Matching takes its working memory from Boost.Regex's block cache, whose hand-over between
// threads happens inside the compiled library; one lock around every match keeps that hand-over
// visibly ordered.
qvMemMutex& matchMutex()
{
	static qvMemMutex* const sMutex = new qvMemMutex("xwZoneTableInfo::match");
	return *sMutex;
}

bool matchesWhole(const std::string& inText, const boost::regex& inExpression)
{
	qvStMutex theLock(matchMutex());
	return boost::regex_match(inText, inExpression);
}

bool isUn8Text(const std::string& inText)
{
	// Read as 16 bits and then limited, so 255 passes and 256 is turned down rather than cut to 0.
	un16 theValue = 0;
	return qvStringUtils::strToUn16(inText.c_str(), theValue) && theValue <= 255;
}

bool isUn16Text(const std::string& inText)
{
	un16 theValue = 0;
	return qvStringUtils::strToUn16(inText.c_str(), theValue);
}

bool isUn32Text(const std::string& inText, un32 inMax)
{
	un32 theValue = 0;
	return qvStringUtils::strToUn32(inText.c_str(), theValue) && theValue <= inMax;
}

bool isDomainText(const std::string& inText)
{
	return qvStringParser::isNonStrictDomainName(inText.c_str(), inText.size());
}

bool isTTLText(const std::string& inText)
{
	return qvStringParser::isTTL(inText.c_str(), inText.size());
}

bool isAlphanumericText(const std::string& inText)
{
	// An empty text passes, so callers that need content test for it themselves. The cast keeps
	// characters above 127 from turning negative.
	return std::all_of(inText.begin(), inText.end(),
	                   [](char inChar) { return qvStringUtils::isAlphaNum(static_cast<un8>(inChar)); });
}

bool isIPv4Text(const std::string& inText)
{
	return !qvIPAddress(inText).isZero();
}

// The pieces between the separators, empty ones kept.
std::vector<std::string> piecesAt(const std::string& inText, char inSeparator)
{
	// Starting with one empty piece gives one piece more than there are separators: a||b gives a,
	// an empty piece and b, and an empty text gives one empty piece.
	std::vector<std::string> thePieces(1);
	for (const char theChar : inText)
	{
		if (theChar == inSeparator)
			thePieces.emplace_back();
		else
			thePieces.back().push_back(theChar);
	}
	return thePieces;
}
} // namespace

un32 xwZoneTableInfo::getSubColCount(int32 inFormat)
{
	if (inFormat == kFormatUnknown)
		inFormat = kFormatOther;
	if (inFormat == kFormatSOA)
		return 7;
	const std::vector<int32>& theWidths = subColumnWidths(inFormat);
	// Formats 14 and 15 have no sub-columns: they trip the assertion and count 0, which makes
	// isLegalRecordDataField refuse each of their fields.
	qvAssert(!theWidths.empty());
	return static_cast<un32>(theWidths.size());
}

int32 xwZoneTableInfo::getSubColWidth(int32 inFormat, un32 inSubColumn)
{
	if (inFormat == kFormatUnknown)
		inFormat = kFormatOther;
	const std::vector<int32>& theWidths = subColumnWidths(inFormat);
	// SOA also arrives here without widths, since the table gives it none. In a result, -1 means a
	// sub-column that takes a share of the free width.
	qvAssert(!theWidths.empty());
	if (theWidths.empty())
		return 0;
	// Sub-columns beyond the last are the caller's error; their width is not used.
	return inSubColumn < theWidths.size() ? theWidths[inSubColumn] : 0;
}

void xwZoneTableInfo::getSubColBounds(int32 inFormat, un32 inSubColumn, int inLeft, int inRight, int& outLeft,
                                      int& outRight)
{
	outLeft = inLeft;
	outRight = inRight;
	const un32 theCount = getSubColCount(inFormat);
	// With one sub-column the whole cell is used. Otherwise SRV, with widths 32, 32, 32 and -1, in
	// a cell from 0 to 200 has 96 fixed and 104 to stretch, so sub-column 3 runs from 96 to 200.
	if (theCount != 1)
	{
		int theFixed = 0;
		int theStretchCount = 0;
		for (un32 i = 0; i < theCount; ++i)
		{
			const int32 theWidth = getSubColWidth(inFormat, i);
			if (theWidth == -1)
				++theStretchCount;
			else
				theFixed += theWidth;
		}
		// A cell narrower than the fixed widths leaves the stretching sub-columns no width.
		const int theStretch = theStretchCount ? std::max(0, (inRight - inLeft - theFixed) / theStretchCount) : 0;
		// The share is a whole number: the six stretching sub-columns of LOC get 16 each in a
		// width of 100, and the last ends at 96.
		auto theWidthOf = [&](un32 inIndex) {
			const int32 theWidth = getSubColWidth(inFormat, inIndex);
			return theWidth == -1 ? theStretch : theWidth;
		};
		outLeft = inLeft;
		for (un32 i = 0; i < inSubColumn; ++i)
			outLeft += theWidthOf(i);
		outRight = outLeft + theWidthOf(inSubColumn);
	}
	// In a narrow cell the right edge is cut to the cell, then raised to the left edge so that the
	// width is never negative. SRV in 0 to 50 gives 32 to 50 for sub-column 1 and the empty range
	// 64 to 64 for sub-column 2.
	outLeft = std::max(outLeft, inLeft);
	outRight = std::max(std::min(outRight, inRight), outLeft);
}

void xwZoneTableInfo::getHintMessage(qvResRecType inType, un32 inColumn, un32 inSubColumn, std::string& outHint)
{
	switch (inColumn)
	{
	case 0:
		outHint = "Record name";
		return;
	case 1:
		outHint = "Time to live";
		return;
	case 2:
		outHint = "Record type";
		return;
	case 4:
		outHint = "Comment";
		return;
	case 5:
		outHint = "Record timestamp";
		return;
	case 3:
		break;
	// An unknown column leaves outHint as it was, while a data cell without a hint clears it.
	default:
		return;
	}
	const std::string theHints = dataHint(inType);
	outHint.clear();
	if (theHints.empty())
		return;
	const std::vector<std::string> thePieces = piecesAt(theHints, '|');
	qvAssert(inSubColumn < thePieces.size());
	if (inSubColumn < thePieces.size())
		outHint = thePieces[inSubColumn];
}

bool xwZoneTableInfo::isLegalRecordName(const std::string& inName)
{
	return inName.empty() || isDomainText(inName);
}

bool xwZoneTableInfo::isLegalRecordTTL(const std::string& inTTL)
{
	return inTTL.empty() || isTTLText(inTTL);
}

// Works in two steps: the first letters choose one candidate, then the text must be a prefix of
// the candidate's name. So m gives MX, while AX chooses A and then fails, because A does not begin
// with AX.
qvResRecType xwZoneTableInfo::getFuzzyRecType(const std::string& inText)
{
	if (inText.empty())
		return kUnknownRecord;
	auto theStarts = [&inText](const char* inPrefix) { return qvStringUtils::startsWith(inText, inPrefix, false); };
	qvResRecType theCandidate = kUnknownRecord;
	switch (qvStringUtils::toUpper(static_cast<unsigned char>(inText[0])))
	{
	case 'A':
		theCandidate = theStarts("AA") ? kAAAARecord : theStarts("AF") ? kAFSDBRecord : kARecord;
		break;
	case 'C':
		theCandidate = theStarts("CA") ? kCAARecord : kCNAMERecord;
		break;
	case 'D':
		theCandidate = theStarts("DNS")  ? kDNSKEYRecord
		               : theStarts("DS") ? kDSRecord
		               : theStarts("DL") ? kDLVRecord
		                                 : kDNAMERecord;
		break;
	case 'H':
		theCandidate = kHINFORecord;
		break;
	case 'L':
		theCandidate = kLOCRecord;
		break;
	case 'M':
		theCandidate = kMXRecord;
		break;
	case 'N':
		// Longer names are tested first, as NSEC3PARAM also begins with NSEC3 and NSE. N and NS
		// give NS, NSE gives NSEC, and NSEC3P is refused because it chooses NSEC3, which is
		// shorter.
		theCandidate = theStarts("NA")           ? kNAPTRRecord
		               : theStarts("NSEC3PARAM") ? kNSEC3PARAMRecord
		               : theStarts("NSEC3")      ? kNSEC3Record
		               : theStarts("NSE")        ? kNSECRecord
		                                         : kNSRecord;
		break;
	case 'P':
		theCandidate = kPTRRecord;
		break;
	case 'R':
		theCandidate = theStarts("RR") ? kRRSIGRecord : kRPRecord;
		break;
	case 'S':
		// S alone stays undecided, and so does SO, so a typed SOA gives no type.
		theCandidate = theStarts("SR") ? kSRVRecord : theStarts("SS") ? kSSHFPRecord : theStarts("SP") ? kSPFRecord
		                                                                                                : kUnknownRecord;
		break;
	case 'T':
		theCandidate = theStarts("TL") ? kTLSARecord : kTXTRecord;
		break;
	case 'W':
		theCandidate = kWKSRecord;
		break;
	default:
		break;
	}
	if (theCandidate == kUnknownRecord)
		return kUnknownRecord;
	const std::string theName = qvResourceRecord::typeAsString(theCandidate);
	return qvStringUtils::startsWith(theName, qvStringUtils::uppercase(inText), true) ? theCandidate : kUnknownRecord;
}

qvResRecType xwZoneTableInfo::getFuzzyRecType(const char* inText, size_t inLength)
{
	return getFuzzyRecType(inText ? std::string(inText, inLength) : std::string());
}

std::string xwZoneTableInfo::getFuzzyWKSProtocol(const std::string& inText)
{
	// Each prefix of the two names is accepted, so t or ud is enough for a legal protocol cell.
	const std::string theText = qvStringUtils::uppercase(inText);
	if (theText == "T" || theText == "TC" || theText == "TCP")
		return "TCP";
	if (theText == "U" || theText == "UD" || theText == "UDP")
		return "UDP";
	return "";
}

// The result tells whether the record was a case for this, not whether its TTL changed: past the
// first test it is true even when nothing above supplies a TTL.
bool xwZoneTableInfo::applyInitialTTL(const qvRecordCollection* inCollection, qvResourceRecord* ioRecord,
                                      bool inApplies)
{
	if (!inApplies || !ioRecord || !ioRecord->ttl().empty() || ioRecord->empty(true))
		return false;
	const bool theContained = inCollection && inCollection->containsRecord(ioRecord);
	if (qvInfoLog::checksEnabled() && !theContained)
		qvInfoLog::assertionFailed(__FILE__, __LINE__, "recCollection->containsRecord(newRecord)");
	if (!theContained)
		return true;
	const un32 theIndex = inCollection->recordIndex(ioRecord);
	if (qvInfoLog::checksEnabled() && theIndex == 0)
		qvInfoLog::assertionFailed(__FILE__, __LINE__, "recIndex != 0");
	// The first record has none above it, and the unsigned index minus one would wrap. A record at
	// index 3 takes the TTL of index 2.
	if (theIndex == 0 || theIndex >= inCollection->size())
		return true;
	const qvResourceRecord* theAbove = inCollection->getNthRecord(theIndex - 1);
	if (theAbove && !theAbove->ttl().empty())
		ioRecord->setTTL(theAbove->ttl());
	return true;
}

std::string xwZoneTableInfo::getInitialTTL(const qvRecordCollection* inCollection, un32 inRow, bool inApplies)
{
	if (!inApplies || !inCollection)
		return "";
	// The row may equal the count: with 5 records, row 5, just past the last, takes the TTL of
	// record 4, and row 6 is refused.
	const bool theInside = inRow != 0 && inRow <= inCollection->countRecords();
	if (qvInfoLog::checksEnabled() && !theInside)
		qvInfoLog::assertionFailed(__FILE__, __LINE__, "inIndex != 0 && inIndex <= recCollection->countRecords()");
	if (!theInside)
		return "";
	const qvResourceRecord* theAbove = inCollection->getNthRecord(inRow - 1);
	return theAbove ? theAbove->ttl() : std::string();
}

bool xwZoneTableInfo::isLegalRegexp(const std::string& inText, bool inAllowEmpty)
{
	if (inText.empty() && inAllowEmpty)
		return true;
	try
	{
		// Building the expression is the test, since Boost throws regex_error for bad syntax;
		// nothing is matched, so the lock is not taken.
		const boost::regex theExpression(inText, boost::regex::perl);
		return true;
	}
	catch (const boost::regex_error&)
	{
		return false;
	}
}

bool xwZoneTableInfo::isLegalListOfWKSServices(const std::string& inText)
{
	return inText.empty() || matchesWhole(inText, wksServicesExpression());
}

// Cuts off an embedded IPv4 ending, splits the rest at its colons and judges by the number of
// pieces and of empty pieces. 2001:db8::1 gives four pieces, one of them empty, and passes because
// the double colon stands for the missing groups.
bool xwZoneTableInfo::isAAAARecordAddress(const std::string& inText, bool inAllowEmpty)
{
	if (inText.empty())
		return inAllowEmpty;
	std::string theText = inText;
	size_t theGroups = 8;
	if (theText.find('.') != std::string::npos)
	{
		boost::smatch theMatch;
		bool theFound = false;
		{
			qvStMutex theLock(matchMutex());
			theFound = boost::regex_search(theText, theMatch, embeddedIPv4Expression());
		}
		if (theFound)
		{
			const size_t theColon = static_cast<size_t>(theMatch.position(static_cast<boost::smatch::size_type>(0)));
			if (!isIPv4Text(theText.substr(theColon + 1)))
				return false;
			theText.erase(theColon);
			if (!theText.empty() && theText.back() == ':')
				theText.push_back(':');
			theGroups = 6;
		}
	}
	const std::vector<std::string> thePieces = piecesAt(theText, ':');
	size_t theEmpty = 0;
	for (const std::string& thePiece : thePieces)
	{
		if (thePiece.empty())
			++theEmpty;
		else if (!matchesWhole(thePiece, hexGroupExpression()))
			return false;
	}
	const size_t theCount = thePieces.size();
	// Without a double colon each group must be written out, and a stray colon at either end shows
	// as an empty piece and fails.
	if (theText.find("::") == std::string::npos)
		return theEmpty == 0 && theCount == theGroups;
	switch (theEmpty)
	{
	// A double colon inside the text makes one empty piece, so 8 pieces mean 7 written groups and
	// one left for it to replace.
	case 1:
		return theCount > 2 && theCount <= theGroups;
	// At an end, a double colon makes two empty pieces: ::1 gives three pieces, so the limit is
	// one higher. Two double colons inside the text, as in 1::2::3, also make two but fail,
	// because neither end is empty.
	case 2:
		if (qvInfoLog::checksEnabled() && theCount <= 2)
			qvInfoLog::assertionFailed(__FILE__, __LINE__, "octets.size() > 2");
		return (thePieces.front().empty() || thePieces.back().empty()) && theCount > 2 && theCount <= theGroups + 1;
	case 3:
		return theCount == 3;
	default:
		return false;
	}
}

bool xwZoneTableInfo::isLegalRecordDataField(qvResRecType inType, un32 inSubColumn, const char* inText,
                                             size_t inLength, bool inAllowEmpty)
{
	return isLegalRecordDataField(inType, inSubColumn, inText ? std::string(inText, inLength) : std::string(),
	                              inAllowEmpty);
}

bool xwZoneTableInfo::isLegalRecordDataField(qvResRecType inType, un32 inSubColumn, const std::string& inText,
                                             bool inAllowEmpty)
{
	const int32 theFormat = tableFormat(inType);
	if (inSubColumn >= getSubColCount(theFormat))
		return false;
	const bool theEmpty = inText.empty();
	// "Empty-allowed": an empty text is also legal when the caller allows it.
	const bool theEmptyAllowed = theEmpty && inAllowEmpty;
	const un32 n = inSubColumn;
	switch (theFormat)
	{
	case 1:
	case 5:
	case 7:
	case kFormatOther:
		return true;
	// An empty name is legal here whatever inAllowEmpty says; a single dot is accepted for CNAME
	// and RP on top of the domain test.
	case 2:
	case 4:
		return theEmpty || isDomainText(inText) ||
		       ((inType == kCNAMERecord || inType == kRPRecord) && inText == ".");
	case 3:
		return n == 0 ? isUn16Text(inText) || theEmptyAllowed : theEmpty || isDomainText(inText);
	case 6:
		return isIPv4Text(inText) || theEmptyAllowed;
	case 8:
		if (n <= 1)
			return theEmpty || isDomainText(inText);
		// The serial is an unsigned 32-bit number, beyond what a TTL may be.
		if (n == 2 && qvStringUtils::isDigits(inText.c_str()) && isUn32Text(inText, 0xFFFFFFFF))
			return true;
		if (n <= 6)
			return isTTLText(inText);
		return theEmptyAllowed;
	case 9:
		return qvStringParser::isLOCRecord(n, inText.c_str(), inText.size(), inAllowEmpty);
	case 10:
		return n <= 2 ? isUn16Text(inText) || theEmptyAllowed : theEmpty || inText == "." || isDomainText(inText);
	case 11:
		return isAAAARecordAddress(inText, inAllowEmpty);
	case 12:
		if (n == 0)
			return isIPv4Text(inText) || theEmptyAllowed;
		if (n == 1)
			return !getFuzzyWKSProtocol(inText).empty() || theEmptyAllowed;
		return isLegalListOfWKSServices(inText) || theEmptyAllowed;
	case 13:
		if (n <= 1)
			return isUn16Text(inText) || theEmptyAllowed;
		// Flags are at most 32 letters and digits and may be empty; service and expression, fields
		// 3 and 4, take any text.
		if (n == 2)
			return theEmpty || (inText.size() <= 32 && isAlphanumericText(inText));
		if (n <= 4)
			return true;
		return isDomainText(inText) || theEmptyAllowed;
	// Both formats have the same shape: a 16-bit number, two numbers up to 255, then text that is
	// not inspected beyond being present.
	case 16:
	case 17:
		if (n == 0)
			return isUn16Text(inText) || theEmptyAllowed;
		if (n <= 2)
			return isUn8Text(inText) || theEmptyAllowed;
		return inAllowEmpty || !theEmpty;
	// inAllowEmpty has no effect here; validateCell lets an empty cell through before it gets this
	// far.
	case 18:
		return n <= 1 ? isUn8Text(inText) : !theEmpty;
	case 19:
		if (n == 0 || n == 6)
			return isUn16Text(inText) || theEmptyAllowed;
		if (n <= 2)
			return isUn8Text(inText) || theEmptyAllowed;
		if (n <= 5)
			return isUn32Text(inText, 0xFFFFFFFF) || theEmptyAllowed;
		if (n == 7)
			return theEmpty || isDomainText(inText);
		return false;
	case 21:
		return n == 0 ? theEmpty || isDomainText(inText) : true;
	case 22:
		if (n <= 1)
			return isUn8Text(inText) || theEmptyAllowed;
		if (n == 2)
			return isUn16Text(inText) || theEmptyAllowed;
		// A dash is the notation for no salt, so it passes beside hexadecimal digits.
		return theEmptyAllowed || inText == "-" || (!theEmpty && qvStringUtils::isHexDigits(inText.c_str()));
	case 23:
		if (n <= 1)
			return isUn8Text(inText) || theEmptyAllowed;
		if (n == 2)
			return isUn16Text(inText) || theEmptyAllowed;
		return inAllowEmpty || !theEmpty;
	case 24:
		// The largest values are 3, 1 and 2 for fields 0, 1 and 2, so 3 1 1 passes and 1 2 1 fails
		// at field 1.
		if (n <= 2)
			return isUn32Text(inText, n == 0 ? 3 : n == 1 ? 1 : 2);
		return !theEmpty;
	case 26:
		if (n == 0)
			return isUn16Text(inText);
		// The empty test is needed because isAlphanumericText accepts an empty text.
		if (n == 1)
			return !theEmpty && isAlphanumericText(inText);
		return !theEmpty;
	default:
		qvAssert(false);
		return false;
	}
}

bool xwZoneTableInfo::isLegalRecordData(qvResRecType inType, const std::string& inData, bool inAllowEmpty)
{
	const un32 theFields = getSubColCount(tableFormat(inType));
	if (inData.empty())
	{
		if (theFields != 1)
			return inType == kTXTRecord;
		return isLegalRecordDataField(inType, 0, inData, inAllowEmpty);
	}
	const auto theSeparators = static_cast<un32>(std::count(inData.begin(), inData.end(), kDataSeperator));
	un32 theCount = theFields;
	// MX data has two fields and therefore one separator. TXT may have any number of strings, so a
	// different count is accepted for it, and its strings are checked as sub-column 0.
	if (theSeparators + 1 != theFields)
	{
		if (inType != kTXTRecord)
			return false;
		theCount = theSeparators;
	}
	for (un32 i = 0; i < theCount; ++i)
		if (!isLegalRecordDataField(inType, inType == kTXTRecord ? 0 : i, qvResourceRecord::getField(inData, i),
		                            inAllowEmpty))
			return false;
	return true;
}

bool xwZoneTableInfo::validateCell(const zoneWindow* inWindow, un32 inColumn, un32 inRow, un32 inSubColumn,
                                   const char* inText, size_t inLength)
{
	return validateCell(inWindow, inColumn, inRow, inSubColumn, inText ? std::string(inText, inLength) : std::string());
}

bool xwZoneTableInfo::validateCell(const zoneWindow* inWindow, un32 inColumn, un32 inRow, un32 inSubColumn,
                                   const std::string& inText)
{
	if (!inWindow || inText.empty())
		return true;
	bool theLegal = true;
	switch (inColumn)
	{
	case 0:
		theLegal = isDomainText(inText);
		break;
	case 1:
		theLegal = isTTLText(inText);
		break;
	case 2:
	{
		// The cell may hold a shortened type, such as m for MX. Text that gives no known type ends
		// in format 27 and is refused, and SOA is refused as well.
		const int32 theFormat = tableFormat(getFuzzyRecType(inText));
		theLegal = theFormat != kFormatOther && theFormat != kFormatSOA;
		break;
	}
	case 3:
	{
		const qvResourceRecord* theRec = inWindow->getRecInRow(inRow);
		qvAssert(theRec != nullptr);
		if (!theRec)
			break;
		qvAssert(theRec->type() != kSOARecord);
		theLegal = isLegalRecordDataField(theRec->type(), inSubColumn, inText, true);
		break;
	}
	case 4:
		break;
	case 5:
		theLegal = qvStringUtils::isDigits(inText.c_str());
		break;
	default:
		qvAssert(false);
		break;
	}
	// The message is shown here, so callers need only act on the result.
	if (!theLegal)
		qvDialogManager::showError("The field contains invalid data.");
	return theLegal;
}

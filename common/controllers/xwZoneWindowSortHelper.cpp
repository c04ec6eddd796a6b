/*
 * Decides which of two zone records comes first when a zone window sorts its rows. operator< finds
 * both records by number in the collection a static points at and hands them to compare, which
 * walks a fixed chain of key functions for the sorted column and stops at the first one that tells
 * the records apart. The keys compare names, type ranks, texts, numbers, addresses or LOC pieces
 * and answer negative, zero or positive. The statics must be set and the rank table built before a
 * sort, since with an empty table each type gets the same rank.
 */
#include "controllers/xwZoneWindowSortHelper.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "datastruct/qvRecordCollection.h"
#include "datastruct/qvResourceRecord.h"
#include "engine/xwZoneTableInfo.h"
#include "util/qvIPAddress.h"
#include "util/qvIPv6.h"
#include "util/qvStringUtils.h"

// While this is null, operator< answers false for any pair and reads no record.
const qvRecordCollection* xwZoneWindowSortHelper::itsStaticRecordCollection = nullptr;
xwZoneWindowSortHelper::options xwZoneWindowSortHelper::itsStaticSortOptions;
// Indexed by the type's number. Until setupRecordTypeSortOrder has filled it, recordTypeRank
// answers kUnrankedType whatever the type.
std::vector<int> xwZoneWindowSortHelper::itsRecordTypeSortOrder;

namespace
{
// Reduces a 64-bit difference to -1, 0 or 1, so that cutting a large one down to int cannot change
// its sign.
int sign(int64 inValue)
{
	return inValue < 0 ? -1 : (inValue > 0 ? 1 : 0);
}

int compareText(const std::string& inA, const std::string& inB)
{
	return sign(qvStringUtils::stringCompare(inA.c_str(), inB.c_str(), false));
}

// Compares instead of subtracting: in unsigned numbers 1 - 2 would wrap to 4294967295 and look
// greater.
int compareUnsigned(un32 inA, un32 inB)
{
	return inA < inB ? -1 : (inA > inB ? 1 : 0);
}

// An unreadable number counts as 0.
un32 fieldAsNumber(const qvResourceRecord& inRecord, un32 inField)
{
	un32 theValue = 0;
	// Reset on failure, so that nothing a failed conversion may have written is used.
	if (!qvStringUtils::strToUn32(inRecord.getDataField(inField, false).c_str(), theValue))
		theValue = 0;
	return theValue;
}

// The address in host order for comparing; 0 when the text is not an IPv4 address.
un32 addressValue(const std::string& inText)
{
	return qvIPAddress(inText).asNumber();
}

// One piece of a LOC field: a number, or a single other character (a hemisphere letter, a unit).
struct locToken
{
	bool itsIsNumber = false;
	double itsNumber = 0;
	signed char itsChar = 0;
};

// Reads the next piece at the position; false at the end of the text.
bool nextLOCToken(const std::string& inText, size_t& ioPosition, locToken& outToken)
{
	// Blanks only separate pieces and may be absent: "10m" and "10 m" both give the number 10 and
	// then the character m.
	while (ioPosition < inText.size() && (inText[ioPosition] == ' ' || inText[ioPosition] == '\t'))
		++ioPosition;
	if (ioPosition >= inText.size())
		return false;
	const char* const theStart = inText.c_str() + ioPosition;
	// A minus belongs to a number only in front of a digit; a lone one is read as a character.
	// Looking at theStart[1] is valid even at the last character, where c_str() has its closing
	// zero.
	const bool theNumeric = std::isdigit(static_cast<unsigned char>(*theStart)) || *theStart == '.' ||
	                        (*theStart == '-' && std::isdigit(static_cast<unsigned char>(theStart[1])));
	if (theNumeric)
	{
		char* theEnd = nullptr;
		outToken.itsNumber = std::strtod(theStart, &theEnd);
		// A lone dot passes the test above although strtod reads nothing from it. It then falls
		// through and is taken as a character, so the position still moves on.
		if (theEnd != theStart)
		{
			outToken.itsIsNumber = true;
			ioPosition += static_cast<size_t>(theEnd - theStart);
			return true;
		}
	}
	outToken.itsIsNumber = false;
	outToken.itsChar = static_cast<signed char>(*theStart);
	++ioPosition;
	return true;
}

// Numbers before other characters; numbers by their exact value, characters as signed bytes.
int compareLOCTokens(const locToken& inA, const locToken& inB)
{
	if (inA.itsIsNumber != inB.itsIsNumber)
		return inA.itsIsNumber ? -1 : 1;
	// strtod is only given text that starts with a digit, a dot, or a minus and a digit, so no NaN
	// can turn up here and compare equal to every number.
	if (inA.itsIsNumber)
		return inA.itsNumber < inB.itsNumber ? -1 : (inA.itsNumber > inB.itsNumber ? 1 : 0);
	return inA.itsChar < inB.itsChar ? -1 : (inA.itsChar > inB.itsChar ? 1 : 0);
}

// A PTR owner's labels from the last one back.
std::vector<std::string> reversedLabels(const std::string& inName)
{
	std::vector<std::string> theLabels;
	size_t theStart = 0;
	while (true)
	{
		const size_t theDot = inName.find('.', theStart);
		theLabels.push_back(inName.substr(theStart, theDot == std::string::npos ? std::string::npos : theDot - theStart));
		if (theDot == std::string::npos)
			break;
		theStart = theDot + 1;
	}
	return std::vector<std::string>(theLabels.rbegin(), theLabels.rend());
}

// Numeric labels (u16) in number order before the others, which compare as text.
int comparePTRLabel(const std::string& inA, const std::string& inB)
{
	un16 theA = 0;
	un16 theB = 0;
	const bool theNumericA = !inA.empty() && qvStringUtils::strToUn16(inA.c_str(), theA);
	const bool theNumericB = !inB.empty() && qvStringUtils::strToUn16(inB.c_str(), theB);
	// By value 9 comes before 10; as plain text 10 would come first.
	if (theNumericA && theNumericB)
		return compareUnsigned(theA, theB);
	if (theNumericA != theNumericB)
		return theNumericA ? -1 : 1;
	return compareText(inA, inB);
}
}

void xwZoneWindowSortHelper::setupRecordTypeSortOrder()
{
	if (!itsRecordTypeSortOrder.empty())
		return;
	// Types missing from the list below keep kUnrankedType and so sort behind the ranked ones.
	// Among themselves only later keys tell them apart.
	std::vector<int> theRanks(kRankTableSize, kUnrankedType);
	// Type 0 shares rank 0 with SOA.
	theRanks[0] = 0;
	const std::pair<qvResRecType, int> kRanks[] = {
	    {kSOARecord, 0}, {kNSRecord, 1},    {kMXRecord, 2},   {kPTRRecord, 3},  {kARecord, 4},
	    {kHINFORecord, 5}, {kAAAARecord, 6}, {kCNAMERecord, 7}, {kRPRecord, 8},  {kLOCRecord, 9},
	    {kSRVRecord, 10}, {kTXTRecord, 11},  {kWKSRecord, 12},  {kAFSDBRecord, 13}};
	// A listed type's number is the index written here, so it has to be below kRankTableSize.
	for (const auto& [theType, theRank] : kRanks)
		theRanks[static_cast<size_t>(theType)] = theRank;
	itsRecordTypeSortOrder = theRanks;
}

int xwZoneWindowSortHelper::recordTypeRank(qvResRecType inType)
{
	// A negative or too large number ranks like an unlisted type instead of reaching outside the
	// table.
	if (inType < 0 || static_cast<size_t>(inType) >= itsRecordTypeSortOrder.size())
		return kUnrankedType;
	return itsRecordTypeSortOrder[static_cast<size_t>(inType)];
}

bool xwZoneWindowSortHelper::operator<(const xwZoneWindowSortHelper& inOther) const
{
	const qvRecordCollection* const theRecords = itsStaticRecordCollection;
	// An element must not come before itself, which std::sort relies on in either direction.
	if (!theRecords || itsRecNo == inOther.itsRecNo)
		return false;
	const un32 theColumn = itsStaticSortOptions.itsColumn;
	// compare has chains for columns 1 to 6 only. With another column all elements are equivalent,
	// and not even the record numbers order them.
	if (theColumn == 0 || theColumn > 6)
		return false;
	const qvResourceRecord* const theA = theRecords->getNthRecord(itsRecNo);
	const qvResourceRecord* const theB = theRecords->getNthRecord(inOther.itsRecNo);
	// If a number has no record the result is 0, and the pair is ordered by its record numbers.
	int theResult = (theA && theB) ? compare(*theA, *theB, theColumn) : 0;
	// Records alike on every key keep their numbers' order, so the order stays strict and weak.
	if (theResult == 0)
		theResult = compareUnsigned(itsRecNo, inOther.itsRecNo);
	// Descending turns the tie-break round as well: records 3 and 5 that are alike on each key
	// come as 3, 5 ascending and as 5, 3 descending.
	return itsStaticSortOptions.itsDescending ? theResult > 0 : theResult < 0;
}

int xwZoneWindowSortHelper::compare(const qvResourceRecord& inA, const qvResourceRecord& inB, un32 inColumn)
{
	typedef int (*key)(const qvResourceRecord&, const qvResourceRecord&);
	// Row n - 1 serves column n and starts with that column's own key; the other keys settle ties.
	// Sorted by TTL, records of equal TTL are compared by name, then type, then data. The data
	// column needs two keys of its own, the class from compareTypeByData before compareData.
	static const key kChains[6][6] = {
	    {compareName, compareType, compareDataByType, compareTTL, compareComment, compareAging},
	    {compareTTL, compareName, compareType, compareDataByType, compareComment, compareAging},
	    {compareType, compareName, compareDataByType, compareTTL, compareComment, compareAging},
	    {compareTypeByData, compareData, compareName, compareTTL, compareComment, compareAging},
	    {compareComment, compareName, compareType, compareDataByType, compareTTL, compareAging},
	    {compareAging, compareName, compareType, compareDataByType, compareTTL, compareComment}};
	if (inColumn == 0 || inColumn > 6)
		return 0;
	for (const key theKey : kChains[inColumn - 1])
		if (const int theResult = theKey(inA, inB))
			return theResult;
	return 0;
}

int xwZoneWindowSortHelper::compareName(const qvResourceRecord& inA, const qvResourceRecord& inB)
{
	const bool thePTRA = inA.type() == kPTRRecord;
	const bool thePTRB = inB.type() == kPTRRecord;
	// PTR records come after the others. Their names are compared by labels and the rest as text,
	// and mixing both rules in one order could make it contradict itself.
	if (thePTRA != thePTRB)
		return thePTRA ? 1 : -1;
	if (!thePTRA)
		return compareText(inA.name(), inB.name());
	// Reverse names label by label from the last one, numbers by value.
	const std::vector<std::string> theLabelsA = reversedLabels(inA.name());
	const std::vector<std::string> theLabelsB = reversedLabels(inB.name());
	const size_t theCount = std::min(theLabelsA.size(), theLabelsB.size());
	for (size_t i = 0; i < theCount; ++i)
		if (const int theResult = comparePTRLabel(theLabelsA[i], theLabelsB[i]))
			return theResult;
	// The shared labels are all equal here, so the shorter name comes first: a reverse domain
	// precedes the names below it.
	return compareUnsigned(static_cast<un32>(theLabelsA.size()), static_cast<un32>(theLabelsB.size()));
}

int xwZoneWindowSortHelper::compareType(const qvResourceRecord& inA, const qvResourceRecord& inB)
{
	// Different types with the same rank, such as two unlisted ones, give 0 here.
	return sign(static_cast<int64>(recordTypeRank(inA.type())) - recordTypeRank(inB.type()));
}

int xwZoneWindowSortHelper::compareTTL(const qvResourceRecord& inA, const qvResourceRecord& inB)
{
	return compareText(inA.ttl(), inB.ttl());
}

int xwZoneWindowSortHelper::compareComment(const qvResourceRecord& inA, const qvResourceRecord& inB)
{
	return compareText(inA.comment(), inB.comment());
}

int xwZoneWindowSortHelper::compareAging(const qvResourceRecord& inA, const qvResourceRecord& inB)
{
	return compareUnsigned(inA.aging(), inB.aging());
}

int xwZoneWindowSortHelper::compareTypeByData(const qvResourceRecord& inA, const qvResourceRecord& inB)
{
	// Class 0 is empty data, 1 an A record with data, 2 other data. compareData orders two A
	// records by address and other pairs as text; with the classes compared first, both rules do
	// not meet within one class and the order stays consistent.
	const auto theClass = [](const qvResourceRecord& inRecord) {
		return inRecord.data().empty() ? 0 : (inRecord.type() == kARecord ? 1 : 2);
	};
	return sign(theClass(inA) - theClass(inB));
}

int xwZoneWindowSortHelper::compareData(const qvResourceRecord& inA, const qvResourceRecord& inB)
{
	if (inA.type() == kARecord && inB.type() == kARecord)
		return compareUnsigned(addressValue(inA.data()), addressValue(inB.data()));
	return compareText(inA.data(), inB.data());
}

int xwZoneWindowSortHelper::compareDataByType(const qvResourceRecord& inA, const qvResourceRecord& inB)
{
	const auto theFormatOf = [](qvResRecType inType) {
		const int32 theFormat = qvResourceRecord::getRecordFormat(inType);
		return theFormat == kFormatUnknown ? 27 : theFormat;
	};
	// The formats can differ even when compareType found no difference, because unlisted types
	// share one rank and type 0 shares that of SOA.
	const int32 theFormat = theFormatOf(inA.type());
	const int32 theOtherFormat = theFormatOf(inB.type());
	// Data of different formats cannot be compared field by field.
	if (theFormat != theOtherFormat)
		return sign(static_cast<int64>(theFormat) - theOtherFormat);
	// A format without a case gives 0 and leaves the decision to the next key of the chain.
	switch (theFormat)
	{
	case 2:
	case 27:
		return compareText(inA.data(), inB.data());
	case 3:
		// Field 0 goes by value, so 5 comes before 10; field 1 matters only when the numbers are
		// equal.
		if (const int theResult = compareUnsigned(fieldAsNumber(inA, 0), fieldAsNumber(inB, 0)))
			return theResult;
		return compareText(inA.getDataField(1, false), inB.getDataField(1, false));
	case 4:
	case 5:
		if (const int theResult = compareText(inA.getDataField(0, false), inB.getDataField(0, false)))
			return theResult;
		return compareText(inA.getDataField(1, false), inB.getDataField(1, false));
	case 6:
		return compareUnsigned(addressValue(inA.data()), addressValue(inB.data()));
	case 9:
		for (un32 theField = 0; theField <= 5; ++theField)
			if (const int theResult =
			        compareLOCRecord(inA.getDataField(theField, false), inB.getDataField(theField, false), theField))
				return theResult;
		return 0;
	case 10:
	case 24:
		// Three numbers in turn, each looked at only when the ones before it are equal, and the
		// text of field 3 last.
		for (un32 theField = 0; theField <= 2; ++theField)
			if (const int theResult = compareUnsigned(fieldAsNumber(inA, theField), fieldAsNumber(inB, theField)))
				return theResult;
		return compareText(inA.getDataField(3, false), inB.getDataField(3, false));
	case 11:
	{
		const qvIPv6 theAddressA(inA.getDataField(0, false));
		const qvIPv6 theAddressB(inB.getDataField(0, false));
		// memcmp takes the 16 bytes as unsigned values from the first on. Only the sign of its
		// result has a meaning.
		return sign(std::memcmp(theAddressA.getAddress(), theAddressB.getAddress(), 16));
	}
	case 12:
		if (const int theResult = compareUnsigned(addressValue(inA.getDataField(0, false)),
		                                          addressValue(inB.getDataField(0, false))))
			return theResult;
		// Both protocols pass through getFuzzyWKSProtocol, so spellings it turns into the same
		// text do not separate two records.
		if (const int theResult = compareText(xwZoneTableInfo::getFuzzyWKSProtocol(inA.getDataField(1, false)),
		                                      xwZoneTableInfo::getFuzzyWKSProtocol(inB.getDataField(1, false))))
			return theResult;
		return compareText(inA.getDataField(2, false), inB.getDataField(2, false));
	default:
		return 0;
	}
}

int xwZoneWindowSortHelper::compareLOCRecord(const std::string& inA, const std::string& inB, un32 inSubField)
{
	// Latitude and longitude: degrees, minutes, seconds and the hemisphere; altitude: the number
	// and its unit; size and precisions: the number.
	size_t thePieces = 0;
	// In sub-fields 0 and 1 "52 22 N" sorts before "52 N": the first pieces are equal, then the
	// number 22 meets the letter N, and numbers come first. In sub-fields 3 to 5 whatever follows
	// the number is ignored. A sub-field above 5 reads no piece and gives 0.
	if (inSubField <= 1)
		thePieces = 4;
	else if (inSubField == 2)
		thePieces = 2;
	else if (inSubField <= 5)
		thePieces = 1;
	size_t thePositionA = 0;
	size_t thePositionB = 0;
	for (size_t i = 0; i < thePieces; ++i)
	{
		locToken theTokenA;
		locToken theTokenB;
		const bool theHasA = nextLOCToken(inA, thePositionA, theTokenA);
		const bool theHasB = nextLOCToken(inB, thePositionB, theTokenB);
		// The text that runs out first comes first; if both end together they are equal.
		if (!theHasA || !theHasB)
			return theHasA == theHasB ? 0 : (theHasA ? 1 : -1);
		if (const int theResult = compareLOCTokens(theTokenA, theTokenB))
			return theResult;
	}
	return 0;
}

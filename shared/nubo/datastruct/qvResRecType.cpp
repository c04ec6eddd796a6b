// The record-type table and the record-type lookups of qvResourceRecord.
#include "datastruct/qvResRecType.h"

#include <cstring>
#include <map>

#include "datastruct/qvResourceRecord.h"
#include "util/qvStringUtils.h"

// Answers questions about record types from one constant table of code, format and name. On first
// use the rows are indexed by name and by code. The lookups by code go through findRecordTypeInfo,
// and getRecordFormat turns a missing row into kFormatUnknown. Which data fields hold domain names
// is decided by the format alone, so a new row with a format already handled needs no further code
// for that.
const RecordTypeInfo recordTypes[kNumRecordTypeRows] = {
    {1, 6, "A"},          {28, 11, "AAAA"},        {18, 3, "AFSDB"},   {105, 26, "CAA"},  {37, 25, "CERT"},
    {5, 2, "CNAME"},      {49, 20, "DHCID"},       {104, 17, "DLV"},   {39, 2, "DNAME"},  {48, 16, "DNSKEY"},
    {43, 17, "DS"},       {400, 27, "EmptyLine"},  {13, 5, "HINFO"},   {29, 9, "LOC"},    {15, 3, "MX"},
    {35, 13, "NAPTR"},    {2, 2, "NS"},            {47, 21, "NSEC"},   {50, 23, "NSEC3"}, {51, 22, "NSEC3PARAM"},
    {12, 2, "PTR"},       {17, 4, "RP"},           {46, 19, "RRSIG"},  {6, 8, "SOA"},     {99, 1, "SPF"},
    {33, 10, "SRV"},      {44, 18, "SSHFP"},       {52, 24, "TLSA"},   {16, 1, "TXT"},    {65281, 14, "WINS"},
    {65282, 15, "WINSR"}, {11, 12, "WKS"},
};

namespace
{
struct LowercaseCompare
{
	// The order of the name map. getRecordType applies the same comparison to confirm a hit, so
	// the two must not drift apart.
	bool operator()(const char* inA, const char* inB) const
	{
		return qvStringUtils::stringCompare(inA, inB, false) < 0;
	}
};

typedef std::map<const char*, const RecordTypeInfo*, LowercaseCompare> NameMap;
typedef std::map<int32, const RecordTypeInfo*> CodeMap;

struct TypeMaps
{
	// The keys are the name pointers of the rows, not copies; they stay valid because the table is
	// constant and static.
	NameMap recTypeNameToInfo;
	CodeMap recTypeToInfo;
	// The same rows by code for the ordinary codes, found without a search.
	const RecordTypeInfo* ordinaryCodes[kNumRecordTypes] = {};

	TypeMaps()
	{
		for (const auto& theRow : recordTypes)
		{
			recTypeNameToInfo[theRow.name] = &theRow;
			recTypeToInfo[theRow.type] = &theRow;
		}
		// Codes outside 0 to 105, such as 400 and 65281, are reachable only through the map. Array
		// places without a row, such as 3, stay null.
		for (const auto& [theCode, theRow] : recTypeToInfo)
			if (theCode >= 0 && theCode < kNumRecordTypes)
				ordinaryCodes[theCode] = theRow;
	}
};

// Built on first use (a thread-safe one-time initialisation) and only read afterwards.
const TypeMaps& typeMaps()
{
	static const TypeMaps sMaps;
	return sMaps;
}

int32 formatOf(qvResRecType inType)
{
	return qvResourceRecord::getRecordFormat(inType);
}
}

// Gives null for a code without a row: 3 finds an empty array place, 300 misses in the map. The
// range test comes first because a negative code must not index the array.
const RecordTypeInfo* qvResourceRecord::findRecordTypeInfo(qvResRecType inType)
{
	const TypeMaps& theMaps = typeMaps();
	if (inType >= 0 && inType < kNumRecordTypes)
		return theMaps.ordinaryCodes[inType];
	const CodeMap& theMap = theMaps.recTypeToInfo;
	const auto theIt = theMap.find(inType);
	return theIt == theMap.end() ? nullptr : theIt->second;
}

// lower_bound gives the first name not below inName; if inName is not below that one either, the
// two are equal. Null, an unknown name and names without a row, such as "$TTL", all give
// kUnknownRecord.
qvResRecType qvResourceRecord::getRecordType(const char* inName)
{
	if (!inName)
		return kUnknownRecord;
	const NameMap& theMap = typeMaps().recTypeNameToInfo;
	const auto theIt = theMap.lower_bound(inName);
	if (theIt == theMap.end() || LowercaseCompare()(inName, theIt->first))
		return kUnknownRecord;
	return static_cast<qvResRecType>(theIt->second->type);
}

int32 qvResourceRecord::getRecordFormat(qvResRecType inType)
{
	const RecordTypeInfo* theInfo = findRecordTypeInfo(inType);
	return theInfo ? theInfo->format : kFormatUnknown;
}

// The texts are constants the caller must not free. Not all of them read back: getRecordType turns
// "$TTL" into kUnknownRecord. A code without a name gives an empty text, not null.
const char* qvResourceRecord::typeAsString(qvResRecType inType)
{
	if (const RecordTypeInfo* theInfo = findRecordTypeInfo(inType))
		return theInfo->name;
	switch (inType)
	{
	case kUnknownRecord:
		return "Comment";
	case kControlTTL:
		return "$TTL";
	case kControlInclude:
		return "$INCLUDE";
	case kControlGenerate:
		return "$GENERATE";
	case kEmptyLineRecord:
		return "EmptyLine";
	default:
		return "";
	}
}

std::vector<std::string> qvResourceRecord::getRecordTypes()
{
	std::vector<std::string> theNames;
	theNames.reserve(kNumRecordTypeRows);
	for (const auto& theRow : recordTypes)
		theNames.emplace_back(theRow.name);
	return theNames;
}

// Turns 32769 into 104 and 257 into 105, so that both types fit the array of ordinary codes;
// recTypeToRfcType turns them back.
un16 qvResourceRecord::rfcTypeToRecType(un16 inType)
{
	if (inType == 32769)
		return kDLVRecord;
	if (inType == 257)
		return kCAARecord;
	return inType;
}

un16 qvResourceRecord::recTypeToRfcType(un16 inType)
{
	if (inType == kDLVRecord)
		return 32769;
	if (inType == kCAARecord)
		return 257;
	return inType;
}

bool qvResourceRecord::isDNSSECRecordType(qvResRecType inType)
{
	switch (inType)
	{
	case kDSRecord:
	case kRRSIGRecord:
	case kNSECRecord:
	case kDNSKEYRecord:
	case kNSEC3Record:
	case kNSEC3PARAMRecord:
	case kDLVRecord:
		return true;
	default:
		return false;
	}
}

// Fields count from 0. In MX data field 0 is the number and field 1 the name. Formats made up of
// names alone give true for every field number.
bool qvResourceRecord::isDomainNameDataField(qvResRecType inType, un32 inField)
{
	switch (formatOf(inType))
	{
	case kFormatDomainName:
	case kFormatTwoNames:
		return true;
	case kFormatNumberAndName:
		return inField != 0;
	case kFormatSOA:
		return inField == 0 || inField == 1;
	case kFormatSRV:
		return inField == 3;
	case kFormatNAPTR:
		return inField == 5;
	case kFormatRRSIG:
		return inField == 7;
	case kFormatNSEC:
		return inField == 0;
	default:
		return false;
	}
}

// Must list the same formats as isDomainNameDataField, or callers of the two would disagree.
bool qvResourceRecord::hasDomainNameDataField(qvResRecType inType)
{
	switch (formatOf(inType))
	{
	case kFormatDomainName:
	case kFormatNumberAndName:
	case kFormatTwoNames:
	case kFormatSOA:
	case kFormatSRV:
	case kFormatNAPTR:
	case kFormatRRSIG:
	case kFormatNSEC:
		return true;
	default:
		return false;
	}
}

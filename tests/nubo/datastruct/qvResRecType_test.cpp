/*
 * Pins the table of record types and the lookups built on it: name to code, code to name and
 * format, wire number to internal code, and the rank by which types are ordered. The first test
 * asks the lookups for each row of recordTypes, so table and functions can't drift apart. The
 * later tests compare with values written out by hand, also for codes and names that find nothing.
 * The lookups are called without setup, but the rank test first calls setupRecordTypeSortOrder.
 */
#include <gtest/gtest.h>

#include <set>

#include "datastruct/qvRecordCollection.h"
#include "util/qvStringUtils.h"

typedef qvResourceRecord RR;

TEST(qvResRecType, TableIsSortedByNameAndMatchesTheLookups)
{
	ASSERT_EQ(kNumRecordTypeRows, 32);
	const std::vector<std::string> theNames = RR::getRecordTypes();
	// An ASSERT, as the lines below index theNames up to 31 and must not run on a shorter list.
	ASSERT_EQ(theNames.size(), 32u);
	EXPECT_EQ(theNames.front(), "A");
	EXPECT_EQ(theNames[11], "EmptyLine");
	EXPECT_EQ(theNames.back(), "WKS");
	std::set<int32> theCodes;
	for (int i = 0; i < kNumRecordTypeRows; ++i)
	{
		const RecordTypeInfo& theRow = recordTypes[i];
		if (i > 0)
		{
			// Strictly less, so two rows with the same name fail as well as two in the wrong
			// order.
			EXPECT_LT(qvStringUtils::stringCompare(recordTypes[i - 1].name, theRow.name, false), 0) << theRow.name;
		}
		// insert gives false for a code already in the set, so a code used by two rows fails here.
		EXPECT_TRUE(theCodes.insert(theRow.type).second) << theRow.name;
		EXPECT_EQ(RR::getRecordType(theRow.name), theRow.type) << theRow.name;
		EXPECT_EQ(RR::getRecordFormat(static_cast<qvResRecType>(theRow.type)), theRow.format) << theRow.name;
		EXPECT_STREQ(RR::typeAsString(static_cast<qvResRecType>(theRow.type)), theRow.name);
		EXPECT_EQ(theNames[i], theRow.name);
	}
}

TEST(qvResRecType, LookupsByNameAndCode)
{
	struct Case
	{
		const char* itsName;
		int32 itsType;
	};
	// Names match in either case but only as a whole: "a " with its blank finds nothing, and
	// "NSEC3" isn't taken for "NSEC3PARAM". Not found is 0, which is also the code of
	// kUnknownRecord, so 0 alone can't tell the two apart.
	const Case kCases[] = {{"a", 1},          {"A", 1},    {"a ", 0},       {"", 0},      {"txt", 16},
	                       {"EmptyLine", 400}, {"emptyline", 400}, {"$TTL", 0}, {"Comment", 0}, {"Any", 0},
	                       {"caa", 105},      {"dlv", 104}, {"winsr", 65282}, {"NSEC3PARAM", 51}, {"NSEC3", 50}};
	for (const auto& theCase : kCases)
		EXPECT_EQ(RR::getRecordType(theCase.itsName), theCase.itsType) << theCase.itsName;
	EXPECT_EQ(RR::getRecordType(nullptr), 0);

	EXPECT_EQ(RR::getRecordFormat(kUnknownRecord), 28);
	EXPECT_EQ(RR::getRecordFormat(kControlTTL), 28);
	EXPECT_EQ(RR::getRecordFormat(kAnyRecordType), 28);
	EXPECT_EQ(RR::getRecordFormat(kEmptyLineRecord), 27);

	// A code without a name gives an empty string and not null; EXPECT_STREQ would fail on null.
	EXPECT_STREQ(RR::typeAsString(kAnyRecordType), "");
	EXPECT_STREQ(RR::typeAsString(static_cast<qvResRecType>(7)), "");
	EXPECT_STREQ(RR::typeAsString(kUnknownRecord), "Comment");
	// One way only: the code gives "$TTL", but getRecordType("$TTL") above gives 0.
	EXPECT_STREQ(RR::typeAsString(kControlTTL), "$TTL");
	EXPECT_STREQ(RR::typeAsString(kControlInclude), "$INCLUDE");
	EXPECT_STREQ(RR::typeAsString(kControlGenerate), "$GENERATE");
	EXPECT_STREQ(RR::typeAsString(kEmptyLineRecord), "EmptyLine");
}

TEST(qvResRecType, WireNumbers)
{
	// CAA is 257 on the wire and 105 here, DLV 32769 and 104; 28 is the same on both sides. A
	// number already converted stays as it is (105 to 105, 257 to 257), so converting twice does
	// no harm.
	EXPECT_EQ(RR::rfcTypeToRecType(257), 105);
	EXPECT_EQ(RR::rfcTypeToRecType(32769), 104);
	EXPECT_EQ(RR::rfcTypeToRecType(105), 105);
	EXPECT_EQ(RR::rfcTypeToRecType(28), 28);
	EXPECT_EQ(RR::recTypeToRfcType(105), 257);
	EXPECT_EQ(RR::recTypeToRfcType(104), 32769);
	EXPECT_EQ(RR::recTypeToRfcType(257), 257);
}

TEST(qvResRecType, Classification)
{
	std::set<int> theDNSSEC;
	// Runs past 65535 to cover each 16-bit code. DLV counts under its internal 104; its wire
	// number 32769 is not in the set, so convert before asking.
	for (int t = 0; t < 66000; ++t)
		if (RR::isDNSSECRecordType(static_cast<qvResRecType>(t)))
			theDNSSEC.insert(t);
	EXPECT_EQ(theDNSSEC, (std::set<int>{43, 46, 47, 48, 50, 51, 104}));

	struct Case
	{
		qvResRecType itsType;
		std::vector<un32> itsNameFields; // of fields 0 to 9
	};
	// NS says yes for any index from 0 to 9 and MX for all but 0, its preference. A yes therefore
	// doesn't mean that the record has such a field.
	const Case kCases[] = {
	    {kNSRecord, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, {kCNAMERecord, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
	    {kMXRecord, {1, 2, 3, 4, 5, 6, 7, 8, 9}},    {kAFSDBRecord, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
	    {kRPRecord, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, {kSOARecord, {0, 1}},
	    {kSRVRecord, {3}},                           {kNAPTRRecord, {5}},
	    {kRRSIGRecord, {7}},                         {kNSECRecord, {0}},
	    {kNSEC3Record, {}},                          {kNSEC3PARAMRecord, {}},
	    {kARecord, {}},                              {kTXTRecord, {}},
	    {kUnknownRecord, {}},                        {kWINSRecord, {}},
	};
	for (const auto& theCase : kCases)
	{
		std::vector<un32> theFields;
		for (un32 n = 0; n < 10; ++n)
			if (RR::isDomainNameDataField(theCase.itsType, n))
				theFields.push_back(n);
		EXPECT_EQ(theFields, theCase.itsNameFields) << theCase.itsType;
		EXPECT_EQ(RR::hasDomainNameDataField(theCase.itsType), !theCase.itsNameFields.empty()) << theCase.itsType;
	}
}

TEST(qvResRecType, SortRanks)
{
	qvRecordCollection::setupRecordTypeSortOrder();
	EXPECT_TRUE(qvRecordCollection::isRecordTypeSortOrderInited());
	// Fifteen types have the ranks 0 to 14. The comment type shares 0 with SOA, and the other
	// types listed share 107.
	const std::pair<qvResRecType, int> kRanks[] = {
	    {kSOARecord, 0},   {kNSRecord, 1},     {kMXRecord, 2},     {kPTRRecord, 3},  {kARecord, 4},
	    {kHINFORecord, 5}, {kAAAARecord, 6},   {kCNAMERecord, 7},  {kRPRecord, 8},   {kLOCRecord, 9},
	    {kSRVRecord, 10},  {kTXTRecord, 11},   {kWKSRecord, 12},   {kAFSDBRecord, 13}, {kNAPTRRecord, 14},
	    {kUnknownRecord, 0}, {kCAARecord, 107}, {kDSRecord, 107},  {kWINSRecord, 107}, {kControlTTL, 107},
	    {kEmptyLineRecord, 107}, {kAnyRecordType, 107}};
	for (const auto& [theType, theRank] : kRanks)
		EXPECT_EQ(qvRecordCollection::recordTypeRank(theType), theRank) << theType;

	qvRecordCollection::recordData theComment{RR(), kAnswerSection};
	qvRecordCollection::recordData theWINS{RR(nullptr, "", "", kWINSRecord, "", "", 0, true), kAnswerSection};
	qvRecordCollection::recordData theNAPTR{RR(nullptr, "", "", kNAPTRRecord, "", "", 0, true), kAnswerSection};
	qvRecordCollection::recordData theDS{RR(nullptr, "", "", kDSRecord, "", "", 0, true), kAnswerSection};
	// Only the sign counts: WINS (107) goes after NAPTR (14), while WINS and DS, both 107, compare
	// as equal although their types differ.
	EXPECT_GT(qvRecordCollection::_sortByType(theWINS, theNAPTR), 0);
	EXPECT_EQ(qvRecordCollection::_sortByType(theWINS, theDS), 0);
	EXPECT_LT(qvRecordCollection::_sortByType(theComment, theNAPTR), 0);
}

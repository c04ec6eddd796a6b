/*
 * Compares the answers of the static predicates in voskDNSServiceCapabilities with expectations
 * written out as tables of numbers. The numbers pass through sub() and rr() into the enums without
 * a check, so values that name no subtype or record type can be tried too. Several tests also
 * watch the reports: a qvAssertionCapture is set up before the call and asked afterwards what it
 * caught. An unknown value has to give a defined answer and, where the expectation says so, a
 * report as well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "datastruct/qvResourceRecord.h"
#include "support/qvAssertionCapture.h"
#include "voskdns/voskDNSServiceCapabilities.h"

typedef voskDNSServiceCapabilities caps;

namespace
{
// One cell of the matrix: a record type on a subtype and the answer expected for the pair. The
// name serves the failure trace; the lookup goes by the code.
struct recordTypeSupport
{
	const char* itsName;
	int32 itsCode;
	un32 itsSubType;
	bool itsSupported;
};

// The array takes its length from the included rows. The matrix test checks that length, since a
// short include would otherwise pass with fewer cells compared.
const recordTypeSupport kRecordTypeSupport[] = {
#include "recordTypeSupportBySubtype.inc"
};

// A subtype added to the service has to be added here and to the expected sets, or the loops below
// pass it by.
const std::vector<un32> kKnownSubTypes = {2, 3, 4, 5, 6, 7, 64, 80, 95, 96, 112, 128, 144, 160, 176};
// Mostly neighbours of known values, where a range check that is off by one would show: 8 follows
// 7, 63 and 65 surround 64, 175 and 177 surround 176. The last is the largest 32-bit value.
const std::vector<un32> kUnknownSubTypes = {0, 1, 8, 63, 65, 97, 175, 177, 4294967295u};
const std::set<un32> kWindows = {2, 3, 4, 5, 6, 7};
// 176 is left out although it follows 160: the cloud predicates must be false for it.
const std::set<un32> kCloud = {95, 96, 112, 128, 144, 160};

voskNameServerSubType sub(un32 inValue)
{
	return static_cast<voskNameServerSubType>(inValue);
}

qvResRecType rr(int32 inCode)
{
	return static_cast<qvResRecType>(inCode);
}

std::set<un32> unite(std::initializer_list<std::set<un32>> inSets)
{
	std::set<un32> theResult;
	for (const auto& theSet : inSets)
		theResult.insert(theSet.begin(), theSet.end());
	return theResult;
}

// Both ends belong to a range: {43, 44} gives two codes, and a single code is written twice, as in
// {99, 99}.
std::set<qvResRecType> codes(std::initializer_list<std::pair<int32, int32>> inRanges)
{
	std::set<qvResRecType> theResult;
	for (const auto& [theFirst, theLast] : inRanges)
		for (int32 theCode = theFirst; theCode <= theLast; ++theCode)
			theResult.insert(rr(theCode));
	return theResult;
}
} // namespace

// The record-type matrix, generated from the capability table.
TEST(voskDNSServiceCapabilities, recordTypeMatrix)
{
	// Thirty-one record types on fifteen subtypes make 465 cells. ASSERT stops here, as a loop
	// over an incomplete table would prove too little.
	ASSERT_EQ(std::size(kRecordTypeSupport), 31u * 15u);
	for (const recordTypeSupport& theCell : kRecordTypeSupport)
	{
		SCOPED_TRACE(std::string(theCell.itsName) + " on " + std::to_string(theCell.itsSubType));
		EXPECT_EQ(caps::supportsRecordType(rr(theCell.itsCode), sub(theCell.itsSubType)), theCell.itsSupported);
	}
}

TEST(voskDNSServiceCapabilities, featurePredicatesBySubtype)
{
	// One row holds the subtypes a predicate is true for, its answer for an unknown subtype, and
	// whether it reports that subtype.
	struct predicate
	{
		const char* itsName;
		std::function<bool(voskNameServerSubType)> itsCall;
		std::set<un32> itsTrueFor;
		bool itsUnknown;
		bool itsReportsUnknown;
	};
	// The predicates that use this set are also the ones that answer true for an unknown subtype,
	// and they still report it.
	const std::set<un32> kEditable = unite({kWindows, {64, 80, 176}});
	// isCloudService and supportsAutoCreatingApexRecords need lambdas because they are overloaded
	// for the family enum, and a bare overloaded name cannot be converted to std::function. The
	// zone and blank-record predicates need them to fix an extra argument. The rows for the SOA
	// serial and the CNAME on the apex expect false for any subtype, without a report.
	const std::vector<predicate> kPredicates = {
	    {"isCloudService", [](auto s) { return caps::isCloudService(s); }, kCloud, false, true},
	    {"isWinServerType", caps::isWinServerType, kWindows, false, true},
	    {"supportsAutoCreatingApexRecords", [](auto s) { return caps::supportsAutoCreatingApexRecords(s); }, kCloud,
	     false, true},
	    {"supportsAutoUpdatingSOASerial", caps::supportsAutoUpdatingSOASerial, {}, false, false},
	    {"supportsCNAMEonApex", caps::supportsCNAMEonApex, {}, false, false},
	    {"supportsDNSSEC", caps::supportsDNSSEC, {4, 5, 6, 7, 64}, false, true},
	    {"supportsDNSSECSigning", caps::supportsDNSSECSigning, {4, 5, 6, 7}, false, true},
	    {"supportsDNSPolicies", caps::supportsDNSPolicies, {5, 6, 7}, false, true},
	    {"supportsShorthandTTL", caps::supportsShorthandTTL, {64}, false, true},
	    {"supportsClearingDNSCache", caps::supportsClearingDNSCache, {3, 4, 5, 6, 7, 64, 80}, false, true},
	    {"supportsClearingDNSCacheRecursively", caps::supportsClearingDNSCacheRecursively, {80}, false, true},
	    {"supportsViewingDNSCache", caps::supportsViewingDNSCache, {3, 4, 5, 6, 7, 64}, false, true},
	    {"supportsEditingServerOptions", caps::supportsEditingServerOptions, kEditable, true, true},
	    {"supportsEditingZoneOptions (master)", [](auto s) { return caps::supportsEditingZoneOptions(zt_master, s); },
	     kEditable, true, true},
	    {"supportsEditingZoneOptions (include)",
	     [](auto s) { return caps::supportsEditingZoneOptions(zt_include, s); }, kEditable, true, true},
	    {"supportsHavingSlaveInstances", caps::supportsHavingSlaveInstances, kEditable, true, true},
	    {"supportsBlankRecords (flag clear)", [](auto s) { return caps::supportsBlankRecords(s, false); },
	     unite({kWindows, {64}}), false, true},
	    {"supportsBlankRecords (flag set)", [](auto s) { return caps::supportsBlankRecords(s, true); }, {}, false,
	     true},
	};
	for (const predicate& thePredicate : kPredicates)
	{
		SCOPED_TRACE(thePredicate.itsName);
		for (const un32 theSubType : kKnownSubTypes)
		{
			SCOPED_TRACE(theSubType);
			// A capture for each call ties the count to that call: a known subtype must stay
			// silent whether the answer is true or false.
			qvAssertionCapture theAssertions;
			EXPECT_EQ(thePredicate.itsCall(sub(theSubType)), thePredicate.itsTrueFor.count(theSubType) == 1);
			EXPECT_EQ(theAssertions.count(), 0u);
		}
		for (const un32 theSubType : kUnknownSubTypes)
		{
			SCOPED_TRACE(theSubType);
			qvAssertionCapture theAssertions;
			EXPECT_EQ(thePredicate.itsCall(sub(theSubType)), thePredicate.itsUnknown);
			// The equality works both ways, so a predicate marked as silent fails here if it does
			// report.
			EXPECT_EQ(theAssertions.saw("false"), thePredicate.itsReportsUnknown);
		}
	}
}

TEST(voskDNSServiceCapabilities, familyPredicatesAnswerForTheCloudFamilies)
{
	// One capture spans all the calls, since the family overloads stay silent even for 4294967295,
	// unlike the subtype overloads.
	qvAssertionCapture theAssertions;
	// The loop runs past both ends of the cloud range, so 5 and 11 are checked to be false.
	for (un32 theType = 0; theType <= 12; ++theType)
	{
		SCOPED_TRACE(theType);
		const bool theCloud = theType >= 6 && theType <= 10;
		EXPECT_EQ(caps::isCloudService(static_cast<voskNameServerType>(theType)), theCloud);
		EXPECT_EQ(caps::supportsAutoCreatingApexRecords(static_cast<voskNameServerType>(theType)), theCloud);
	}
	EXPECT_FALSE(caps::isCloudService(static_cast<voskNameServerType>(4294967295u)));
	EXPECT_EQ(theAssertions.count(), 0u);
}

// Two predicates share a name: the capability one leaves DS out (a parent-zone record, edited like
// any other), the record one counts it among the DNSSEC types.
TEST(voskDNSServiceCapabilities, dnssecRecordTypesLeaveDSOutUnlikeTheRecordsOwnPredicate)
{
	EXPECT_FALSE(caps::isDNSSECRecordType(kDSRecord));
	EXPECT_TRUE(qvResourceRecord::isDNSSECRecordType(kDSRecord));
	for (const int32 theCode : {46, 47, 48, 50, 51, 104})
	{
		SCOPED_TRACE(theCode);
		qvAssertionCapture theAssertions;
		EXPECT_TRUE(caps::isDNSSECRecordType(rr(theCode)));
		EXPECT_TRUE(qvResourceRecord::isDNSSECRecordType(rr(theCode)));
		EXPECT_EQ(theAssertions.count(), 0u);
	}
	// Known codes: false without a report.
	for (int32 theCode = 1; theCode <= 105; ++theCode)
	{
		// The codes skipped are DNSSEC types, such as 46, or gaps in the record table, such as 42;
		// the loops around this one deal with those.
		const bool theKnown = theCode <= 41 || theCode == 43 || theCode == 44 || theCode == 49 || theCode == 52 ||
		                      theCode == 99 || theCode == 105;
		if (!theKnown)
			continue;
		SCOPED_TRACE(theCode);
		qvAssertionCapture theAssertions;
		EXPECT_FALSE(caps::isDNSSECRecordType(rr(theCode)));
		EXPECT_EQ(theAssertions.count(), 0u);
	}
	// Codes the record table does not know: false, reported.
	for (const int32 theCode : {0, 42, 45, 53, 98, 100, 103, 106, 257, 400, 32769, 65281, 65282, -1})
	{
		SCOPED_TRACE(theCode);
		qvAssertionCapture theAssertions;
		EXPECT_FALSE(caps::isDNSSECRecordType(rr(theCode)));
		EXPECT_TRUE(theAssertions.saw("false"));
	}
}

TEST(voskDNSServiceCapabilities, recordTypeReports)
{
	// The number of reports is exact because two lookups can each complain: the record table about
	// the type and the service about the pair. WINS gives 2 on subtype 2, but 1 on 176, where the
	// service accepts it.
	struct reportCase
	{
		int32 itsCode;
		un32 itsSubType;
		bool itsSupported;
		size_t itsReports;
	};
	for (const reportCase& theCase : {
	         reportCase{kDNAMERecord, 160, false, 1},  // Akamai lacks DNAME and says so
	         reportCase{kDNAMERecord, 144, true, 0},
	         reportCase{kNAPTRRecord, 2, false, 0},
	         reportCase{kCAARecord, 4, false, 0},
	         reportCase{kWKSRecord, 95, false, 0},
	         reportCase{kARecord, 80, false, 0},
	         reportCase{kWINSRecord, 2, false, 2},     // unknown to the record table and to the service
	         reportCase{kWINSRRecord, 64, false, 2},
	         reportCase{kWINSRecord, 176, true, 1},    // only the record table reports
	         reportCase{kWINSRecord, 80, false, 1},
	         reportCase{42, 176, true, 1},
	         reportCase{42, 112, false, 2},
	         reportCase{kRRSIGRecord, 80, false, 0},   // the signed zones' types follow supportsDNSSEC
	         reportCase{kRRSIGRecord, 176, false, 0},
	         reportCase{kDLVRecord, 4, true, 0},
	         reportCase{kARecord, 1, false, 1},        // unknown subtype
	         reportCase{kRRSIGRecord, 1, false, 1},
	     })
	{
		SCOPED_TRACE(std::to_string(theCase.itsCode) + " on " + std::to_string(theCase.itsSubType));
		qvAssertionCapture theAssertions;
		EXPECT_EQ(caps::supportsRecordType(rr(theCase.itsCode), sub(theCase.itsSubType)), theCase.itsSupported);
		EXPECT_EQ(theAssertions.count(), theCase.itsReports);
	}
}

TEST(voskDNSServiceCapabilities, supportedRecordTypeSets)
{
	const std::set<qvResRecType> kDNSSEC = {kRRSIGRecord, kNSECRecord,       kDNSKEYRecord,
	                                        kNSEC3Record, kNSEC3PARAMRecord, kDLVRecord};
	// The set starts with an entry and is handed on from call to call, so a method that added
	// without clearing would be caught: the call for 80 must leave nothing of what 176 put in.
	std::set<qvResRecType> theTypes = {kWINSRecord};

	caps::getSupportedRecordTypes(sub(176), theTypes);
	// 176 takes the codes from 1 to 105 without the six DNSSEC ones, which leaves 99, gaps such as
	// 42 included.
	std::set<qvResRecType> theExpected = codes({{1, 105}});
	for (const qvResRecType theType : kDNSSEC)
		theExpected.erase(theType);
	EXPECT_EQ(theTypes, theExpected);

	caps::getSupportedRecordTypes(sub(80), theTypes);
	EXPECT_TRUE(theTypes.empty());

	caps::getSupportedRecordTypes(sub(64), theTypes);
	EXPECT_EQ(theTypes, codes({{1, 41}, {43, 44}, {46, 52}, {99, 99}, {104, 105}}));

	// 49 stays in although it lies between DNSSEC codes, because it is not one of them.
	caps::getSupportedRecordTypes(sub(2), theTypes);
	EXPECT_EQ(theTypes, codes({{1, 34}, {36, 41}, {43, 44}, {49, 49}, {99, 99}}));

	caps::getSupportedRecordTypes(sub(128), theTypes);
	EXPECT_EQ(theTypes, codes({{1, 2}, {5, 6}, {12, 13}, {15, 17}, {28, 28}, {33, 33}, {35, 35}, {39, 39}, {105, 105}}));

	{
		// An unknown subtype must empty the set too, not leave the answer for 128 in it.
		qvAssertionCapture theAssertions;
		caps::getSupportedRecordTypes(sub(1), theTypes);
		EXPECT_TRUE(theTypes.empty());
		EXPECT_TRUE(theAssertions.saw("false"));
	}
}

TEST(voskDNSServiceCapabilities, windowsGenerationsDifferInNAPTRTLSAAndCAA)
{
	// Below TLSA, NAPTR is the one ordinary type that Windows 2003 lacks.
	for (int32 theCode = 1; theCode < kTLSARecord; ++theCode)
	{
		// These codes would break the plain rule below: subtypes 2 and 3 have no DNSSEC types, and
		// the record table does not know 42 and 45.
		if (caps::isDNSSECRecordType(rr(theCode)) || theCode == 42 || theCode == 45)
			continue;
		SCOPED_TRACE(theCode);
		EXPECT_EQ(caps::supportsRecordType(rr(theCode), sub(2)), theCode != kNAPTRRecord);
		EXPECT_TRUE(caps::supportsRecordType(rr(theCode), sub(3)));
	}
	for (const un32 theSubType : kKnownSubTypes)
	{
		SCOPED_TRACE(theSubType);
		const bool theNew = theSubType >= 5 && theSubType <= 7;
		// CAA holds for the whole cloud set, TLSA for 160 alone within it. On 2, 3, 4 and 80 both
		// are false.
		EXPECT_EQ(caps::supportsRecordType(kCAARecord, sub(theSubType)),
		          theNew || theSubType == 64 || theSubType == 176 || kCloud.count(theSubType) == 1);
		EXPECT_EQ(caps::supportsRecordType(kTLSARecord, sub(theSubType)),
		          theNew || theSubType == 64 || theSubType == 160 || theSubType == 176);
	}
}

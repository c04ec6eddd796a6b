/*
 * Answers questions about DNS service subtypes from one static table, in which a row holds a set
 * of feature bits and the ranges of record-type codes that the subtype accepts. Feature questions
 * go through hasFeature, which finds the row, tests one bit, and uses a fallback chosen by its
 * caller when no row matches. Record-type questions first split off the signed zones' own types,
 * which depend on the DNSSEC bit, and look up the rest in the row's ranges. Zone types and server
 * families are decided largely by comparing enum values, so the numeric order of those enums
 * matters here.
 */
#include "voskdns/voskDNSServiceCapabilities.h"

#include <limits>
#include <vector>

#include "datastruct/qvResourceRecord.h"
#include "debug/qvInfoLog.h"

namespace
{
// Each value is a separate bit, so a row can combine them with | and hasFeature can test one with
// &. The numbers stay inside this namespace and can change as long as no two features share a bit.
enum feature : un32
{
	feature_cloud = 1u << 0,
	feature_windows = 1u << 1,
	feature_dnssec = 1u << 2,
	feature_dnssecSigning = 1u << 3,
	feature_dnsPolicies = 1u << 4,
	feature_shorthandTTL = 1u << 5,
	feature_clearCache = 1u << 6,
	feature_clearCacheRecursively = 1u << 7,
	feature_viewCache = 1u << 8,
	feature_editServerOptions = 1u << 9,
	feature_editZoneOptions = 1u << 10,
	feature_slaveInstances = 1u << 11,
	// Blank records, when the caller's flag is clear.
	feature_blankRecords = 1u << 12
};

// An inclusive span of record-type codes; a single code has equal ends, as in {49, 49}.
struct codeRange
{
	int32 itsFirst;
	int32 itsLast;
};

// The initializers in rows() are positional, so a member added or moved here has to be matched in
// the rows there.
struct subtypeRow
{
	// The key for findRow, which stops at the first match; a second row for the same subtype would
	// have no effect.
	voskNameServerSubType itsSubType;
	un32 itsFeatures;
	// The record types other than the signed zones' own that may be created.
	std::vector<codeRange> itsRecordTypes;
	// Whether a code that the record-type table does not know is reported.
	bool itsReportsUnknownCodes;
	// Known codes that are reported all the same.
	std::vector<int32> itsReportedCodes;
};

// Shared by the Windows rows, which add cache, DNSSEC and policy bits by version.
constexpr un32 kWindowsBase = feature_windows | feature_editServerOptions | feature_editZoneOptions |
                              feature_slaveInstances | feature_blankRecords;
// The cloud rows carry this bit alone, so the other feature questions answer false for them, even
// the three whose fallback for an unknown subtype is true.
constexpr un32 kCloud = feature_cloud;
// With kMaxCode this spans all of int32, which lets the generic row accept codes that
// isKnownPlainCode rejects.
constexpr int32 kMinCode = std::numeric_limits<int32>::min();
constexpr int32 kMaxCode = std::numeric_limits<int32>::max();

// Builds the table on the first call; the language runs the initialization of local statics once,
// even with several threads. The range lists stand first because kRows copies them.
const std::vector<subtypeRow>& rows()
{
	// Leaves out 35, which the 2008 list includes: that code gives false for win2003 and true for
	// win2008.
	static const std::vector<codeRange> kWin2003 = {{1, 34}, {36, 41}, {43, 44}, {49, 49}, {99, 99}};
	static const std::vector<codeRange> kWin2008 = {{1, 41}, {43, 44}, {49, 49}, {99, 99}};
	// The 2008 list plus 52 and 105; bind9 shares it with the Windows versions from 2016 on.
	static const std::vector<codeRange> kWin2016 = {{1, 41}, {43, 44}, {49, 49}, {52, 52}, {99, 99}, {105, 105}};
	static const std::vector<codeRange> kAzure = {{1, 2},   {5, 6},   {12, 12}, {15, 16}, {28, 28},
	                                              {33, 33}, {99, 99}, {105, 105}};
	static const std::vector<codeRange> kRoute53 = {{1, 2},   {5, 6},   {12, 12}, {15, 16},  {28, 28},
	                                                {33, 33}, {35, 35}, {99, 99}, {105, 105}};
	// Differs from kDyn only in accepting 13.
	static const std::vector<codeRange> kNS1 = {{1, 2},   {5, 6},   {12, 13}, {15, 17},
	                                            {28, 28}, {33, 33}, {35, 35}, {39, 39}, {105, 105}};
	static const std::vector<codeRange> kDyn = {{1, 2},   {5, 6},   {12, 12}, {15, 17},
	                                            {28, 28}, {33, 33}, {35, 35}, {39, 39}, {105, 105}};
	// Has 52 where kDyn has 39, the standard DNAME code, which the akamai row also names as a code
	// to report.
	static const std::vector<codeRange> kAkamai = {{1, 2},   {5, 6},   {12, 12}, {15, 17},
	                                               {28, 28}, {33, 33}, {35, 35}, {52, 52}, {105, 105}};
	// The unbound row has no ranges, so it refuses the plain record types; its flag for unknown
	// codes is off.
	static const std::vector<subtypeRow> kRows = {
	    {voskNameServerSubType_win2003, kWindowsBase, kWin2003, true, {}},
	    {voskNameServerSubType_win2008, kWindowsBase | feature_clearCache | feature_viewCache, kWin2008, true, {}},
	    {voskNameServerSubType_win2012,
	     kWindowsBase | feature_dnssec | feature_dnssecSigning | feature_clearCache | feature_viewCache, kWin2008, true,
	     {}},
	    {voskNameServerSubType_win2016,
	     kWindowsBase | feature_dnssec | feature_dnssecSigning | feature_dnsPolicies | feature_clearCache |
	         feature_viewCache,
	     kWin2016, true, {}},
	    {voskNameServerSubType_win2019,
	     kWindowsBase | feature_dnssec | feature_dnssecSigning | feature_dnsPolicies | feature_clearCache |
	         feature_viewCache,
	     kWin2016, true, {}},
	    {voskNameServerSubType_win2022,
	     kWindowsBase | feature_dnssec | feature_dnssecSigning | feature_dnsPolicies | feature_clearCache |
	         feature_viewCache,
	     kWin2016, true, {}},
	    {voskNameServerSubType_bind9,
	     feature_dnssec | feature_shorthandTTL | feature_clearCache | feature_viewCache | feature_editServerOptions |
	         feature_editZoneOptions | feature_slaveInstances | feature_blankRecords,
	     kWin2016, true, {}},
	    {voskNameServerSubType_unbound,
	     feature_clearCache | feature_clearCacheRecursively | feature_editServerOptions | feature_editZoneOptions |
	         feature_slaveInstances,
	     {}, false, {}},
	    {voskNameServerSubType_azure, kCloud, kAzure, true, {}},
	    {voskNameServerSubType_azure2, kCloud, kAzure, true, {}},
	    {voskNameServerSubType_route53, kCloud, kRoute53, true, {}},
	    {voskNameServerSubType_ns1, kCloud, kNS1, true, {}},
	    {voskNameServerSubType_dyn, kCloud, kDyn, true, {}},
	    {voskNameServerSubType_akamai, kCloud, kAkamai, true, {kDNAMERecord}},
	    {voskNameServerSubType_generic,
	     feature_editServerOptions | feature_editZoneOptions | feature_slaveInstances,
	     {{kMinCode, kMaxCode}}, false, {}},
	};
	return kRows;
}

// The pointer refers to the static table and stays valid while the program runs; null means that
// the subtype has no row.
const subtypeRow* findRow(voskNameServerSubType inSubType)
{
	for (const subtypeRow& theRow : rows())
		if (theRow.itsSubType == inSubType)
			return &theRow;
	return nullptr;
}

// The answer of the subtype's row, or inUnknown (reported) for a subtype without one.
bool hasFeature(voskNameServerSubType inSubType, feature inFeature, bool inUnknown)
{
	const subtypeRow* theRow = findRow(inSubType);
	if (theRow == nullptr)
	{
		qvAssert(false);
		return inUnknown;
	}
	return (theRow->itsFeatures & inFeature) != 0;
}

// The codes of the record-type table that are not the signed zones' own.
bool isKnownPlainCode(int32 inCode)
{
	// Codes 1 to 41 count as one block and the later ones are named singly, so 42 is unknown.
	return (inCode >= 1 && inCode <= 41) || inCode == kDSRecord || inCode == kSSHFPRecord ||
	       inCode == kDHCIDRecord || inCode == kTLSARecord || inCode == kSPFRecord || inCode == kCAARecord;
}

bool inRanges(const std::vector<codeRange>& inRanges, int32 inCode)
{
	for (const codeRange& theRange : inRanges)
		if (inCode >= theRange.itsFirst && inCode <= theRange.itsLast)
			return true;
	return false;
}

// The per-service table for the codes that are not the signed zones' own.
bool supportsPlainRecordType(int32 inCode, voskNameServerSubType inSubType)
{
	const subtypeRow* theRow = findRow(inSubType);
	if (theRow == nullptr)
	{
		qvAssert(false);
		return false;
	}
	bool theReported = false;
	// A reported code only adds a log line; the answer still comes from the ranges below.
	for (const int32 theCode : theRow->itsReportedCodes)
		theReported = theReported || theCode == inCode;
	if (theReported || (theRow->itsReportsUnknownCodes && !isKnownPlainCode(inCode)))
		qvAssert(false);
	return inRanges(theRow->itsRecordTypes, inCode);
}
} // namespace

bool voskDNSServiceCapabilities::isCloudService(voskNameServerSubType inSubType)
{
	return hasFeature(inSubType, feature_cloud, false);
}

// Compares with the ends of the block from azure, 6, to akamai, 10. A cloud family numbered
// outside that span would be missed, and another kind numbered inside it would count as cloud.
bool voskDNSServiceCapabilities::isCloudService(voskNameServerType inType)
{
	return inType >= voskNameServerType_azure && inType <= voskNameServerType_akamai;
}

bool voskDNSServiceCapabilities::isWinServerType(voskNameServerSubType inSubType)
{
	return hasFeature(inSubType, feature_windows, false);
}

bool voskDNSServiceCapabilities::supportsAutoCreatingApexRecords(voskNameServerSubType inSubType)
{
	// The cloud services make the apex records of a new zone themselves.
	return hasFeature(inSubType, feature_cloud, false);
}

bool voskDNSServiceCapabilities::supportsAutoCreatingApexRecords(voskNameServerType inType)
{
	return isCloudService(inType);
}

bool voskDNSServiceCapabilities::supportsAutoUpdatingSOASerial(voskNameServerSubType)
{
	return false;
}

bool voskDNSServiceCapabilities::supportsCNAMEonApex(voskNameServerSubType)
{
	return false;
}

bool voskDNSServiceCapabilities::supportsDNSSEC(voskNameServerSubType inSubType)
{
	return hasFeature(inSubType, feature_dnssec, false);
}

bool voskDNSServiceCapabilities::supportsDNSSECSigning(voskNameServerSubType inSubType)
{
	return hasFeature(inSubType, feature_dnssecSigning, false);
}

bool voskDNSServiceCapabilities::supportsDNSPolicies(voskNameServerSubType inSubType)
{
	return hasFeature(inSubType, feature_dnsPolicies, false);
}

bool voskDNSServiceCapabilities::supportsShorthandTTL(voskNameServerSubType inSubType)
{
	return hasFeature(inSubType, feature_shorthandTTL, false);
}

bool voskDNSServiceCapabilities::supportsClearingDNSCache(voskNameServerSubType inSubType)
{
	return hasFeature(inSubType, feature_clearCache, false);
}

bool voskDNSServiceCapabilities::supportsClearingDNSCacheRecursively(voskNameServerSubType inSubType)
{
	return hasFeature(inSubType, feature_clearCacheRecursively, false);
}

bool voskDNSServiceCapabilities::supportsViewingDNSCache(voskNameServerSubType inSubType)
{
	return hasFeature(inSubType, feature_viewCache, false);
}

// The fallback is true here and in the zone-option and slave-instance questions, while the other
// features fall back to false.
bool voskDNSServiceCapabilities::supportsEditingServerOptions(voskNameServerSubType inSubType)
{
	return hasFeature(inSubType, feature_editServerOptions, true);
}

bool voskDNSServiceCapabilities::supportsEditingZoneOptions(qvZoneType, voskNameServerSubType inSubType)
{
	return hasFeature(inSubType, feature_editZoneOptions, true);
}

bool voskDNSServiceCapabilities::supportsHavingSlaveInstances(voskNameServerSubType inSubType)
{
	return hasFeature(inSubType, feature_slaveInstances, true);
}

// Needs both the row's bit and a clear inFlag: bind9 gives true for false and false for true.
bool voskDNSServiceCapabilities::supportsBlankRecords(voskNameServerSubType inSubType, bool inFlag)
{
	return hasFeature(inSubType, feature_blankRecords, false) && !inFlag;
}

bool voskDNSServiceCapabilities::supportsZoneType(qvZoneType inZoneType, voskNameServerSubType inSubType,
                                                  bool inADIntegrated, bool inHasDirectory)
{
	// Relies on the Windows subtypes being contiguous, 2 to 7.
	const bool theWindows = inSubType >= voskNameServerSubType_win2003 && inSubType <= voskNameServerSubType_win2022;
	if (inADIntegrated)
	{
		if (!theWindows || !inHasDirectory || inZoneType == zt_slave)
			return false;
		// For win2003 only a master zone can be integrated: an integrated stub zone is refused for
		// subtype 2 and accepted for 3.
		return inZoneType == zt_master || inSubType != voskNameServerSubType_win2003;
	}
	if (theWindows || inSubType == voskNameServerSubType_bind9 || inSubType == voskNameServerSubType_generic)
		return true;
	if (inSubType == voskNameServerSubType_unbound)
		return inZoneType == zt_stub || inZoneType == zt_forward;
	if (isCloudService(inSubType))
		return inZoneType == zt_master;
	// The branches above cover each subtype that has a row, so only one without a row gets here.
	qvAssert(false);
	return false;
}

bool voskDNSServiceCapabilities::isDNSSECRecordType(qvResRecType inType)
{
	// The record types of the zone signing, without DS: a DS record belongs to the parent zone.
	if (inType != kDSRecord && qvResourceRecord::isDNSSECRecordType(inType))
		return true;
	// A DS code arrives here too and counts as known, so it gives false without a report.
	if (!isKnownPlainCode(inType))
		qvAssert(false);
	return false;
}

// An RRSIG code follows the DNSSEC bit alone: bind9 accepts it and win2008 refuses it, whatever
// their ranges say.
bool voskDNSServiceCapabilities::supportsRecordType(qvResRecType inType, voskNameServerSubType inSubType)
{
	if (isDNSSECRecordType(inType))
		return supportsDNSSEC(inSubType);
	return supportsPlainRecordType(inType, inSubType);
}

void voskDNSServiceCapabilities::getSupportedRecordTypes(voskNameServerSubType inSubType,
                                                         std::set<qvResRecType>& outTypes)
{
	outTypes.clear();
	// Asking supportsRecordType for each code keeps the set in step with the single-type answer.
	// Codes above kCAARecord are not listed, even for generic, whose range has no upper limit.
	for (int32 theCode = 1; theCode <= kCAARecord; ++theCode)
		if (supportsRecordType(static_cast<qvResRecType>(theCode), inSubType))
			outTypes.insert(static_cast<qvResRecType>(theCode));
}

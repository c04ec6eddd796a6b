// What each kind of DNS service supports: the features the client may offer for a server or zone
// of that kind, and the record types that may be created there. Every answer is a fixed property
// of the service subtype; an unknown subtype or record-type code is reported by a debug-level
// assertion line and gets the answer that keeps the client conservative.
#pragma once

#include <set>

#include "datastruct/qvResRecType.h"
#include "datastruct/qvZoneType.h"
#include "voskdns/voskNameServerType.h"

class voskDNSServiceCapabilities
{
public:
	static bool isCloudService(voskNameServerSubType inSubType);
	static bool isCloudService(voskNameServerType inType);
	static bool isWinServerType(voskNameServerSubType inSubType);
	static bool supportsAutoCreatingApexRecords(voskNameServerSubType inSubType);
	static bool supportsAutoCreatingApexRecords(voskNameServerType inType);
	static bool supportsAutoUpdatingSOASerial(voskNameServerSubType inSubType);
	static bool supportsCNAMEonApex(voskNameServerSubType inSubType);
	static bool supportsDNSSEC(voskNameServerSubType inSubType);
	static bool supportsDNSSECSigning(voskNameServerSubType inSubType);
	static bool supportsDNSPolicies(voskNameServerSubType inSubType);
	static bool supportsShorthandTTL(voskNameServerSubType inSubType);
	static bool supportsClearingDNSCache(voskNameServerSubType inSubType);
	static bool supportsClearingDNSCacheRecursively(voskNameServerSubType inSubType);
	static bool supportsViewingDNSCache(voskNameServerSubType inSubType);
	static bool supportsEditingServerOptions(voskNameServerSubType inSubType);
	// The zone type does not matter.
	static bool supportsEditingZoneOptions(qvZoneType inZoneType, voskNameServerSubType inSubType);
	static bool supportsHavingSlaveInstances(voskNameServerSubType inSubType);
	static bool supportsBlankRecords(voskNameServerSubType inSubType, bool inFlag);
	// Whether a zone of the type may be created on the service; a directory-integrated zone needs a
	// Windows service that has a directory.
	static bool supportsZoneType(qvZoneType inZoneType, voskNameServerSubType inSubType, bool inADIntegrated,
	                             bool inHasDirectory);

	// The record types that only signed zones carry: RRSIG, NSEC, DNSKEY, NSEC3, NSEC3PARAM and
	// DLV. DS is not among them: it belongs to the parent zone and is edited like any record
	// (unlike qvResourceRecord::isDNSSECRecordType, which counts it).
	static bool isDNSSECRecordType(qvResRecType inType);
	// Whether records of the type may be created on the service.
	static bool supportsRecordType(qvResRecType inType, voskNameServerSubType inSubType);
	// Replaces outTypes with the codes from 1 to 105 that the service supports.
	static void getSupportedRecordTypes(voskNameServerSubType inSubType, std::set<qvResRecType>& outTypes);
};

// DNS record-type codes, with the pseudo types for comment lines, empty lines and zone-file control
// statements, and the fixed table of the known types' names and data formats.
#pragma once

#include "qvTypes.h"

// The codes are the RFC type numbers, except DLV (32769) and CAA (257), which are held as 104 and 105
// so that every ordinary type lies below kNumRecordTypes.
enum qvResRecType : int32
{
	kUnknownRecord = 0, // a comment line: no record
	kARecord = 1,
	kNSRecord = 2,
	kCNAMERecord = 5,
	kSOARecord = 6,
	kWKSRecord = 11,
	kPTRRecord = 12,
	kHINFORecord = 13,
	kMXRecord = 15,
	kTXTRecord = 16,
	kRPRecord = 17,
	kAFSDBRecord = 18,
	kAAAARecord = 28,
	kLOCRecord = 29,
	kSRVRecord = 33,
	kNAPTRRecord = 35,
	kCERTRecord = 37,
	kDNAMERecord = 39,
	kDSRecord = 43,
	kSSHFPRecord = 44,
	kRRSIGRecord = 46,
	kNSECRecord = 47,
	kDNSKEYRecord = 48,
	kDHCIDRecord = 49,
	kNSEC3Record = 50,
	kNSEC3PARAMRecord = 51,
	kTLSARecord = 52,
	kSPFRecord = 99,
	kDLVRecord = 104,
	kCAARecord = 105,
	kNumRecordTypes = 106,
	kAnyRecordType = 255, // any type, in lookups and counts
	kControlTTL = 300,    // $TTL
	kControlInclude = 301, // $INCLUDE
	kControlGenerate = 302, // $GENERATE
	kEmptyLineRecord = 400, // an empty line of a zone file
	kWINSRecord = 65281,
	kWINSRRecord = 65282
};

// Data formats: how the TAB-separated fields of a record's data are laid out.
enum qvRecordFormat : int32
{
	kFormatText = 1,          // TXT, SPF
	kFormatDomainName = 2,    // NS, CNAME, DNAME, PTR
	kFormatNumberAndName = 3, // MX, AFSDB
	kFormatTwoNames = 4,      // RP
	kFormatTwoTexts = 5,      // HINFO
	kFormatIPv4 = 6,          // A
	kFormatSOA = 8,
	kFormatLOC = 9,
	kFormatSRV = 10,
	kFormatIPv6 = 11, // AAAA
	kFormatWKS = 12,
	kFormatNAPTR = 13,
	kFormatWINS = 14,
	kFormatWINSR = 15,
	kFormatDNSKEY = 16,
	kFormatDS = 17, // DS, DLV
	kFormatSSHFP = 18,
	kFormatRRSIG = 19,
	kFormatDHCID = 20,
	kFormatNSEC = 21,
	kFormatNSEC3PARAM = 22,
	kFormatNSEC3 = 23,
	kFormatTLSA = 24,
	kFormatCERT = 25,
	kFormatCAA = 26,
	kFormatEmptyLine = 27,
	kFormatUnknown = 28 // any type without a row in the table
};

// One row of the record-type table.
struct RecordTypeInfo
{
	int32 type;
	int32 format;
	const char* name;
};

// The 32 known types, sorted by name.
extern const RecordTypeInfo recordTypes[32];
constexpr int kNumRecordTypeRows = 32;

// Syntax checks of resource-record parts (owner name, TTL text and the record data, one rule per data
// format), the TXT formatter, the DNSKEY key tag and the check of a kept $GENERATE line; and the
// single-line parse of one record with the master-file parser.
// The checks answer true for legal input and give no reason; none of them throws.
#pragma once

#include <string>

#include "datastruct/qvResRecType.h"
#include "qvTypes.h"

class qvResourceRecord;

class qvResourceRecordUtils
{
public:
	qvResourceRecordUtils() = delete;

	// The key tag value of a DNSKEY that has none (an illegal record, or RSA/MD5).
	static constexpr un32 kNoKeyTag = 0xFFFFFFFF;

	// The whole record: name and TTL, then the data by the type's format.
	static bool checkSyntax(const std::string& inName, const std::string& inTTL, qvResRecType inType,
	                        const std::string& inData, bool inAllowEmptyAddress, bool inLaxCNAME);

	// The checks of the data formats.
	static bool isStringData(const std::string& inData);
	static bool isDomainNameData(qvResRecType inType, const std::string& inData);
	static bool isShortAndDomainData(const std::string& inData);
	static bool isTwoDomainNames(qvResRecType inType, const std::string& inData);
	static bool isTwoStringsData(const std::string& inData);
	static bool isIPAddress(const std::string& inText, bool inAllowEmpty);
	static bool isSOARecordData(const std::string& inData);
	static bool isLOCRecordData(const std::string& inData);
	static bool isSRVRecordData(const std::string& inName, const std::string& inData);
	static bool isAAAARecordData(const std::string& inData);
	static bool isWKSRecordData(const std::string& inData);
	static bool isNAPTRRecordData(const std::string& inData);
	static bool isDNSKEYRecordData(const std::string& inData);
	static bool isDSRecordData(const std::string& inData) { return isDNSKEYRecordData(inData); }
	static bool isSSHFPRecordData(const std::string& inData);
	static bool isRRSIGRecordData(const std::string& inData);
	static bool isDHCIDRecordData(const std::string& inData);
	static bool isNSECRecordData(const std::string& inData);
	static bool isNSEC3RecordData(const std::string& inData);
	static bool isNSEC3PARAMRecordData(const std::string& inData) { return isNSEC3RecordData(inData); }
	static bool isTLSARecordData(const std::string& inData);
	static bool isCERTRecordData(const std::string& inData);
	static bool isCAARecordData(const std::string& inData);
	// The data of a kept $GENERATE record: the words of the statement, TAB-separated.
	static bool isControlGenerate(const std::string& inData);

	// TXT data typed by a user as master-file strings: inner quotes escaped, a typed "\t" starting a
	// new string, each TAB-separated piece in double quotes.
	static std::string formatTxtRecords(const std::string& inText);
	// The key tag of a DNSKEY record's data (flags, protocol, algorithm, Base64 key); kNoKeyTag for data
	// that is not a legal DNSKEY, that has no key field, or whose algorithm is RSA/MD5.
	static un32 computeZoneKeyTag(const std::string& inData);

	// One master-file line read as a record (origin "."); false when it yields none, carries a comment
	// (unless allowed), is a control statement (unless allowed) or has no TTL of its own (when required).
	static bool parseResourceRecord(const std::string& inText, qvResourceRecord& outRecord, bool inAllowComment,
	                                bool inAllowControl, bool inRequireTTL);
	// parseResourceRecord, then checkSyntax of the record unless it was read as a disabled record.
	static bool isLegalResourceRecord(const std::string& inText, bool inAllowComment, bool inAllowControl,
	                                  bool inRequireTTL);
};

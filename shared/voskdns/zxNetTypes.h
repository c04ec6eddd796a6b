// The value records of the DNS-server side of the protocol: a zone as its DNS server's controller
// describes it, the server itself, signing keys and their state, cache entries, zone and update
// errors and local zone data. Each has its writer into a qvNetWriter and its reader from a
// qvNetReader; members without a name of their own carry the server's data through unchanged.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "datastruct/qvCloudNetworkAssociation.h"
#include "datastruct/qvGUID.h"
#include "datastruct/qvZoneIdentifier.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "qvTypes.h"
#include "util/qvDateTime.h"
#include "util/qvIPv6.h"

struct qvZoneTimeStamp
{
	qvDateTime time;
	std::string text;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvZoneTimeStamp& inStamp);
qvNetReader& operator>>(qvNetReader& ioReader, qvZoneTimeStamp& outStamp);

struct zxServerInfo
{
	qvGUID guid;
	un32 value1 = 0;
	std::string text1;
	qvIPv6 address1;
	bool flag1 = false;
	un32 byte1 = 0; // travels as one byte
	un32 byte2 = 0; // travels as one byte
	qvIPv6 address2;
	qvIPv6 address3;
	std::string text2;
	std::string text3;
	std::string text4;
	std::string text5;
	bool flag2 = false; // travels after flag3
	bool flag3 = false;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const zxServerInfo& inInfo);
qvNetReader& operator>>(qvNetReader& ioReader, zxServerInfo& outInfo);

struct zxBindKey
{
	std::string text1;
	std::string text2;
	std::string text3;
	bool operator==(const zxBindKey& inOther) const
	{
		return text1 == inOther.text1 && text2 == inOther.text2 && text3 == inOther.text3;
	}
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const zxBindKey& inKey);
qvNetReader& operator>>(qvNetReader& ioReader, zxBindKey& outKey);

// The reader appends to the address and association lists; the key is replaced or removed.
struct zxZone
{
	qvZoneIdentifier identifier;
	un32 byte1 = 0; // travels as one byte
	un32 byte2 = 0; // travels as one byte
	bool flags1[6] = {false, false, false, false, false, false};
	std::string text1;
	std::string text2;
	std::optional<zxBindKey> key;
	qvIPv6 address;
	std::vector<qvIPv6> addresses1;
	std::vector<qvIPv6> addresses2;
	un8 byte3 = 0;
	std::string text3;
	qvDateTime time;
	std::string text4;
	bool flags2[4] = {false, false, false, false};
	std::vector<qv::CloudNetworkAssociation> associations;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const zxZone& inZone);
// An association of an unknown kind throws qvException 261.
qvNetReader& operator>>(qvNetReader& ioReader, zxZone& outZone);

struct zxUpdateError
{
	un32 value1 = 0;
	un16 code = 0;
	std::string text;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const zxUpdateError& inError);
qvNetReader& operator>>(qvNetReader& ioReader, zxUpdateError& outError);

struct zxSigningKeyDescriptor
{
	qvGUID guid;
	std::string keyStorageProvider;
	bool storeKeysInDirectory = false;
	bool isKSK = false;
	un8 signingAlgorithm = 5;
	un32 keyLength = 128;
	un32 initialRolloverOffset = 0;
	un32 dnsKeySignatureValidityPeriod = 259200;
	un32 dsSignatureValidityPeriod = 259200;
	un32 standardSignatureValidityPeriod = 864000;
	un32 rolloverType = 0;
	un32 rolloverPeriod = 2592000;
	un32 nextRolloverAction = 0;

	// The storage providers compare without regard to case.
	bool operator==(const zxSigningKeyDescriptor& inOther) const;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const zxSigningKeyDescriptor& inKey);
qvNetReader& operator>>(qvNetReader& ioReader, zxSigningKeyDescriptor& outKey);
// Counted lists; the reader appends.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const std::vector<zxSigningKeyDescriptor>& inKeys);
qvNetReader& operator>>(qvNetReader& ioReader, std::vector<zxSigningKeyDescriptor>& ioKeys);

struct zxSKDState
{
	qvGUID guid;
	qvDateTime time1;
	qvDateTime time2;
	un32 value1 = 0;
	un32 value2 = 0;
	std::string text1;
	std::string text2;
	std::string text3;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const zxSKDState& inState);
qvNetReader& operator>>(qvNetReader& ioReader, zxSKDState& outState);

// The flag, type and two numbers travel after the three texts.
struct zxCachedDNSEntry
{
	bool flag = false;
	un16 type = 0;
	un32 value1 = 0;
	un32 value2 = 0;
	std::string text1;
	std::string text2;
	std::string text3;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const zxCachedDNSEntry& inEntry);
qvNetReader& operator>>(qvNetReader& ioReader, zxCachedDNSEntry& outEntry);

class zxZoneError
{
public:
	zxZoneError() = default;
	zxZoneError(const std::string& inText1, const std::string& inText2, un16 inCode, const std::string& inText3)
	    : text1(inText1), text2(inText2), code(inCode), text3(inText3)
	{
	}
	// The third text is not compared.
	bool operator==(const zxZoneError& inOther) const
	{
		return text2 == inOther.text2 && text1 == inOther.text1 && code == inOther.code;
	}

	std::string text1;
	std::string text2;
	un16 code = 0;
	std::string text3;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const zxZoneError& inError);
qvNetReader& operator>>(qvNetReader& ioReader, zxZoneError& outError);

struct zxLocalZoneDataEntry
{
	un16 type = 0;
	std::string text;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const zxLocalZoneDataEntry& inEntry);
qvNetReader& operator>>(qvNetReader& ioReader, zxLocalZoneDataEntry& outEntry);

/*
 * Writes and reads the zone, server, key and error records that travel between programs through
 * qvNetWriter and qvNetReader. Each type has a pair of operators that must handle the same fields
 * in the same order and width, because fields are written without names or tags and a mismatch
 * shifts everything that follows. Larger records call the operators of the types they contain, and
 * lists start with a count. The readers fill an existing object field by field, so one that throws
 * midway leaves it partly changed.
 */
#include "voskdns/zxNetTypes.h"

#include "util/qvStringUtils.h"
#include "voskdns/vuzNetTypes.h"

namespace
{
// Copies the text out of the reader into a string of its own. Since it is built from a C string,
// it ends at the first NUL.
std::string getZoneText(qvNetReader& ioReader)
{
	return ioReader.getConstStrPtr();
}

// The smallest association on the wire: its kind and the smallest of the two alternatives.
constexpr un32 kMinAssociationBytes = 4 + 4 + 1 + 1;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvZoneTimeStamp& inStamp)
{
	ioWriter.putDateTime(inStamp.time);
	ioWriter.putString(inStamp.text);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, qvZoneTimeStamp& outStamp)
{
	outStamp.time = ioReader.getDateTime();
	outStamp.text = getZoneText(ioReader);
	return ioReader;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const zxServerInfo& inInfo)
{
	ioWriter << inInfo.guid;
	ioWriter.putUn32(inInfo.value1);
	ioWriter.putString(inInfo.text1);
	ioWriter.putIPv6(inInfo.address1);
	ioWriter.putBool(inInfo.flag1);
	// Each of these two travels as one byte, so just the low 8 bits survive: 255 arrives intact,
	// 256 would arrive as 0.
	ioWriter.putUn8(static_cast<un8>(inInfo.byte1));
	ioWriter.putUn8(static_cast<un8>(inInfo.byte2));
	ioWriter.putIPv6(inInfo.address2);
	ioWriter.putIPv6(inInfo.address3);
	ioWriter.putString(inInfo.text2);
	ioWriter.putString(inInfo.text3);
	ioWriter.putString(inInfo.text4);
	ioWriter.putString(inInfo.text5);
	// flag3 goes before flag2, and the reader does the same. Sorting them on one side alone would
	// swap the two values without any error.
	ioWriter.putBool(inInfo.flag3);
	ioWriter.putBool(inInfo.flag2);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, zxServerInfo& outInfo)
{
	ioReader >> outInfo.guid;
	outInfo.value1 = ioReader.getUn32();
	outInfo.text1 = getZoneText(ioReader);
	outInfo.address1 = ioReader.getIPv6();
	outInfo.flag1 = ioReader.getBool();
	outInfo.byte1 = ioReader.getUn8();
	outInfo.byte2 = ioReader.getUn8();
	outInfo.address2 = ioReader.getIPv6();
	outInfo.address3 = ioReader.getIPv6();
	outInfo.text2 = getZoneText(ioReader);
	outInfo.text3 = getZoneText(ioReader);
	outInfo.text4 = getZoneText(ioReader);
	outInfo.text5 = getZoneText(ioReader);
	outInfo.flag3 = ioReader.getBool();
	outInfo.flag2 = ioReader.getBool();
	return ioReader;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const zxBindKey& inKey)
{
	ioWriter.putString(inKey.text1);
	ioWriter.putString(inKey.text2);
	ioWriter.putString(inKey.text3);
	return ioWriter;
}

// All three fields are texts, so a changed order would still compile and read without error but
// put the texts in the wrong places.
qvNetReader& operator>>(qvNetReader& ioReader, zxBindKey& outKey)
{
	outKey.text1 = getZoneText(ioReader);
	outKey.text2 = getZoneText(ioReader);
	outKey.text3 = getZoneText(ioReader);
	return ioReader;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const zxZone& inZone)
{
	ioWriter << inZone.identifier;
	ioWriter.putUn8(static_cast<un8>(inZone.byte1));
	ioWriter.putUn8(static_cast<un8>(inZone.byte2));
	// No count is written for the flags. The reader takes as many as its own flags1 holds, so both
	// sides must be built with the same length; the same goes for flags2 below.
	for (const bool theFlag : inZone.flags1)
		ioWriter.putBool(theFlag);
	ioWriter.putString(inZone.text1);
	ioWriter.putString(inZone.text2);
	// A bool tells whether a key follows. Without a key nothing more is written for it, and the
	// address comes next.
	ioWriter.putBool(inZone.key.has_value());
	if (inZone.key)
		ioWriter << *inZone.key;
	ioWriter.putIPv6(inZone.address);
	vuzWriteList(ioWriter, inZone.addresses1);
	vuzWriteList(ioWriter, inZone.addresses2);
	ioWriter.putUn8(inZone.byte3);
	ioWriter.putString(inZone.text3);
	ioWriter.putDateTime(inZone.time);
	ioWriter.putString(inZone.text4);
	for (const bool theFlag : inZone.flags2)
		ioWriter.putBool(theFlag);
	// The count comes first and then each variant through save_variant, which load_variant undoes
	// on the other side.
	ioWriter.putUn32(static_cast<un32>(inZone.associations.size()));
	for (const qv::CloudNetworkAssociation& theAssociation : inZone.associations)
		qv::save_variant(ioWriter, theAssociation);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, zxZone& outZone)
{
	ioReader >> outZone.identifier;
	outZone.byte1 = ioReader.getUn8();
	outZone.byte2 = ioReader.getUn8();
	for (bool& theFlag : outZone.flags1)
		theFlag = ioReader.getBool();
	outZone.text1 = getZoneText(ioReader);
	outZone.text2 = getZoneText(ioReader);
	if (ioReader.getBool())
	{
		// An existing key object is reused, which is fine because its operator>> assigns all three
		// texts. Dereferencing an empty optional would be undefined, hence the emplace.
		if (!outZone.key)
			outZone.key.emplace();
		ioReader >> *outZone.key;
	}
	else
		outZone.key.reset();
	// By now the reader stands at the address in both cases, with or without a key. The reset
	// above keeps a key from an earlier use of outZone from surviving.
	outZone.address = ioReader.getIPv6();
	vuzReadList(ioReader, outZone.addresses1);
	vuzReadList(ioReader, outZone.addresses2);
	outZone.byte3 = ioReader.getUn8();
	outZone.text3 = getZoneText(ioReader);
	outZone.time = ioReader.getDateTime();
	outZone.text4 = getZoneText(ioReader);
	for (bool& theFlag : outZone.flags2)
		theFlag = ioReader.getBool();
	// The minimum is 4 + 4 + 1 + 1 = 10 bytes, so a count of 3 stands for at least 30 bytes still
	// to come. It must be lowered if a smaller alternative is ever added to the variant.
	const un32 theCount = vuzReadListCount(ioReader, kMinAssociationBytes);
	for (un32 i = 0; i < theCount; ++i)
	{
		// A new variant for each round, so nothing carries over from the previous entry; it is
		// then moved into the vector.
		qv::CloudNetworkAssociation theAssociation;
		qv::load_variant(ioReader, theAssociation);
		outZone.associations.push_back(std::move(theAssociation));
	}
	return ioReader;
}

// The code takes 16 bits between the 32-bit value and the text. Widening it means changing the
// reader as well.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const zxUpdateError& inError)
{
	ioWriter.putUn32(inError.value1);
	ioWriter.putUn16(inError.code);
	ioWriter.putString(inError.text);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, zxUpdateError& outError)
{
	outError.value1 = ioReader.getUn32();
	outError.code = ioReader.getUn16();
	outError.text = getZoneText(ioReader);
	return ioReader;
}

// Two descriptors are equal when all 13 fields match, the guid and the rollover fields included.
// The provider name is compared by stringCompare, the others by their own ==. A new field belongs
// here and in both stream operators below, otherwise a change to it goes unnoticed or is lost on
// the wire.
bool zxSigningKeyDescriptor::operator==(const zxSigningKeyDescriptor& inOther) const
{
	return guid == inOther.guid &&
	       qvStringUtils::stringCompare(keyStorageProvider.c_str(), inOther.keyStorageProvider.c_str(), false) == 0 &&
	       storeKeysInDirectory == inOther.storeKeysInDirectory && isKSK == inOther.isKSK &&
	       signingAlgorithm == inOther.signingAlgorithm && keyLength == inOther.keyLength &&
	       initialRolloverOffset == inOther.initialRolloverOffset &&
	       dnsKeySignatureValidityPeriod == inOther.dnsKeySignatureValidityPeriod &&
	       dsSignatureValidityPeriod == inOther.dsSignatureValidityPeriod &&
	       standardSignatureValidityPeriod == inOther.standardSignatureValidityPeriod &&
	       rolloverType == inOther.rolloverType && rolloverPeriod == inOther.rolloverPeriod &&
	       nextRolloverAction == inOther.nextRolloverAction;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const zxSigningKeyDescriptor& inKey)
{
	ioWriter << inKey.guid;
	ioWriter.putString(inKey.keyStorageProvider);
	ioWriter.putBool(inKey.storeKeysInDirectory);
	ioWriter.putBool(inKey.isKSK);
	ioWriter.putUn8(inKey.signingAlgorithm);
	ioWriter.putUn32(inKey.keyLength);
	ioWriter.putUn32(inKey.initialRolloverOffset);
	// This and the next two validity periods have the same type, so the order DNSKEY, DS, standard
	// is the one thing that tells them apart on the wire.
	ioWriter.putUn32(inKey.dnsKeySignatureValidityPeriod);
	ioWriter.putUn32(inKey.dsSignatureValidityPeriod);
	ioWriter.putUn32(inKey.standardSignatureValidityPeriod);
	ioWriter.putUn32(inKey.rolloverType);
	ioWriter.putUn32(inKey.rolloverPeriod);
	ioWriter.putUn32(inKey.nextRolloverAction);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, zxSigningKeyDescriptor& outKey)
{
	ioReader >> outKey.guid;
	outKey.keyStorageProvider = getZoneText(ioReader);
	outKey.storeKeysInDirectory = ioReader.getBool();
	outKey.isKSK = ioReader.getBool();
	outKey.signingAlgorithm = ioReader.getUn8();
	outKey.keyLength = ioReader.getUn32();
	outKey.initialRolloverOffset = ioReader.getUn32();
	outKey.dnsKeySignatureValidityPeriod = ioReader.getUn32();
	outKey.dsSignatureValidityPeriod = ioReader.getUn32();
	outKey.standardSignatureValidityPeriod = ioReader.getUn32();
	outKey.rolloverType = ioReader.getUn32();
	outKey.rolloverPeriod = ioReader.getUn32();
	outKey.nextRolloverAction = ioReader.getUn32();
	return ioReader;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const std::vector<zxSigningKeyDescriptor>& inKeys)
{
	vuzWriteList(ioWriter, inKeys);
	return ioWriter;
}

// Adds the keys behind those already in ioKeys, so a caller that wants just the received ones
// passes an empty vector. If a read throws midway, the keys added before it stay.
qvNetReader& operator>>(qvNetReader& ioReader, std::vector<zxSigningKeyDescriptor>& ioKeys)
{
	const un32 theCount = vuzReadListCount(ioReader, vuzMinWireSize<zxSigningKeyDescriptor>());
	// Reserves for old and new together: with 2 keys present and a count of 3 it asks for room for
	// 5, so the loop does not reallocate.
	ioKeys.reserve(ioKeys.size() + theCount);
	for (un32 i = 0; i < theCount; ++i)
	{
		zxSigningKeyDescriptor theKey;
		ioReader >> theKey;
		ioKeys.push_back(theKey);
	}
	return ioReader;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const zxSKDState& inState)
{
	ioWriter << inState.guid;
	ioWriter.putDateTime(inState.time1);
	ioWriter.putDateTime(inState.time2);
	ioWriter.putUn32(inState.value1);
	ioWriter.putUn32(inState.value2);
	ioWriter.putString(inState.text1);
	ioWriter.putString(inState.text2);
	ioWriter.putString(inState.text3);
	return ioWriter;
}

// The two times, the two values and the three texts are each of one type among themselves, so the
// compiler cannot notice a swap. Compare with the writer when changing the order.
qvNetReader& operator>>(qvNetReader& ioReader, zxSKDState& outState)
{
	ioReader >> outState.guid;
	outState.time1 = ioReader.getDateTime();
	outState.time2 = ioReader.getDateTime();
	outState.value1 = ioReader.getUn32();
	outState.value2 = ioReader.getUn32();
	outState.text1 = getZoneText(ioReader);
	outState.text2 = getZoneText(ioReader);
	outState.text3 = getZoneText(ioReader);
	return ioReader;
}

// The type takes 16 bits while value1 and value2 take 32, and the reader below must use the same
// widths.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const zxCachedDNSEntry& inEntry)
{
	ioWriter.putString(inEntry.text1);
	ioWriter.putString(inEntry.text2);
	ioWriter.putString(inEntry.text3);
	ioWriter.putUn16(inEntry.type);
	ioWriter.putUn32(inEntry.value1);
	ioWriter.putUn32(inEntry.value2);
	ioWriter.putBool(inEntry.flag);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, zxCachedDNSEntry& outEntry)
{
	outEntry.text1 = getZoneText(ioReader);
	outEntry.text2 = getZoneText(ioReader);
	outEntry.text3 = getZoneText(ioReader);
	outEntry.type = ioReader.getUn16();
	outEntry.value1 = ioReader.getUn32();
	outEntry.value2 = ioReader.getUn32();
	outEntry.flag = ioReader.getBool();
	return ioReader;
}

// The code stands between the second and the third text, unlike in zxUpdateError, where it follows
// a number.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const zxZoneError& inError)
{
	ioWriter.putString(inError.text1);
	ioWriter.putString(inError.text2);
	ioWriter.putUn16(inError.code);
	ioWriter.putString(inError.text3);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, zxZoneError& outError)
{
	outError.text1 = getZoneText(ioReader);
	outError.text2 = getZoneText(ioReader);
	outError.code = ioReader.getUn16();
	outError.text3 = getZoneText(ioReader);
	return ioReader;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const zxLocalZoneDataEntry& inEntry)
{
	ioWriter.putUn16(inEntry.type);
	ioWriter.putString(inEntry.text);
	return ioWriter;
}

// The type is read before the text, as written. Reading the text first would take the bytes of the
// type for characters.
qvNetReader& operator>>(qvNetReader& ioReader, zxLocalZoneDataEntry& outEntry)
{
	outEntry.type = ioReader.getUn16();
	outEntry.text = getZoneText(ioReader);
	return ioReader;
}

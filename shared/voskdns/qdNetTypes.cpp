/*
 * Carries DHCP records between memory and the network stream, field by field, and turns DHCP
 * option texts into settings. No field names are written, so the order of the calls is the format:
 * a writer and its reader must change together, since a field moved or added on one side shifts
 * what the other reads after it. Members held in 32 bits but sent in fewer go through the masking
 * helpers, and the readers widen them again. The option functions work apart from the stream: they
 * find an option by its identifier and convert its value text.
 */
#include "voskdns/qdNetTypes.h"

#include "debug/qvInfoLog.h"
#include "util/qvStringUtils.h"
#include "voskdns/vuzNetTypes.h"

namespace
{
constexpr const char* kDHCPSourceName = "shared/voskdns/qdNetTypes";

// Keeps the low 8 bits and drops the rest without an error: 300 (0x12C) is sent as 44 (0x2C).
// Callers must keep the value within 0 to 255 for it to arrive unchanged.
void putLowByte(qvNetWriter& ioWriter, un32 inValue)
{
	ioWriter.putUn8(static_cast<un8>(inValue & 0xFF));
}

// The 16-bit counterpart of putLowByte: 0x12345 is sent as 0x2345, so values above 65535 do not
// survive the trip.
void putLowShort(qvNetWriter& ioWriter, un32 inValue)
{
	ioWriter.putUn16(static_cast<un16>(inValue & 0xFFFF));
}

// Turns the reader's text into a std::string, so that the record owns its text. The readers below
// take their text members through here.
std::string getDHCPText(qvNetReader& ioReader)
{
	return ioReader.getConstStrPtr();
}

// The value of the first option with this identifier (letter case ignored), or null.
const qvFieldValue* findOption(const std::vector<qvFieldValue>& inOptions, const char* inID)
{
	// The pointer returned leads into the caller's vector, so it holds only while that vector
	// lives and is not changed. Among duplicates the earliest wins.
	for (const qvFieldValue& theOption : inOptions)
		if (qvStringUtils::stringCompare(theOption.getID().c_str(), inID, false) == 0)
			return &theOption;
	return nullptr;
}

// Resizes the list to the count received (the count must fit in the rest of the message) and reads
// each element over the one at its place.
template <typename T>
void readResizedList(qvNetReader& ioReader, std::vector<T>& ioList, un32 inMinElementBytes)
{
	const un32 theCount = vuzReadListCount(ioReader, inMinElementBytes);
	// A longer list loses its surplus elements and a shorter one gains default ones. Elements that
	// stay are not reset first, so the element's reader has to assign every member, or old values
	// would remain.
	ioList.resize(theCount);
	for (T& theElement : ioList)
		ioReader >> theElement;
}
}

// ---- qdScopeError

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qdScopeError& inError)
{
	ioWriter.putIPv6(inError.address);
	ioWriter.putUn16(inError.code);
	ioWriter.putString(inError.text);
	return ioWriter;
}

// Reads the text too, although equality of two errors ignores it.
qvNetReader& operator>>(qvNetReader& ioReader, qdScopeError& outError)
{
	outError.address = ioReader.getIPv6();
	outError.code = ioReader.getUn16();
	outError.text = getDHCPText(ioReader);
	return ioReader;
}

// ---- qdFailoverRelationship

const std::string& qdFailoverRelationship::getPeerName() const
{
	if (failoverServerType == dhcpFailoverServerType_primaryServer)
		return secondaryServer;
	// The type comes off the wire as a plain number, so a value such as 2 can get here. It is
	// reported only while checks are enabled, and the primary's name is returned either way.
	if (failoverServerType != dhcpFailoverServerType_secondaryServer && qvInfoLog::checksEnabled())
		qvInfoLog::assertionFailed(kDHCPSourceName, __LINE__, "serverType == dhcpFailoverServerType_secondaryServer");
	return primaryServer;
}

// Compares the members at their full 32 bits and includes secondaryServerID, which is not sent. A
// relationship just read into a fresh record therefore has 0xFFFFFFFF there and equals its source
// only if the source has that value as well.
bool qdFailoverRelationship::operator==(const qdFailoverRelationship& inOther) const
{
	return name == inOther.name && primaryServer == inOther.primaryServer &&
	       secondaryServer == inOther.secondaryServer && sharedSecret == inOther.sharedSecret &&
	       address1 == inOther.address1 && address2 == inOther.address2 && mclt == inOther.mclt &&
	       percentage == inOther.percentage && safePeriod == inOther.safePeriod &&
	       failoverServerType == inOther.failoverServerType && failoverMode == inOther.failoverMode &&
	       value1 == inOther.value1 && value2 == inOther.value2 && scopeAddresses == inOther.scopeAddresses &&
	       secondaryServerID == inOther.secondaryServerID;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qdFailoverRelationship& inRelationship)
{
	ioWriter.putString(inRelationship.name);
	ioWriter.putString(inRelationship.primaryServer);
	ioWriter.putString(inRelationship.secondaryServer);
	ioWriter.putString(inRelationship.sharedSecret);
	ioWriter.putIPv6(inRelationship.address1);
	ioWriter.putIPv6(inRelationship.address2);
	ioWriter.putUn32(inRelationship.mclt);
	// The one member here cut to 8 bits; the reader must take it with getUn8, or the fields after
	// it would be read from the wrong place.
	putLowByte(ioWriter, inRelationship.percentage);
	ioWriter.putUn32(inRelationship.safePeriod);
	// This and the next three members are cut to 16 bits, matching the four getUn16 calls in the
	// reader.
	putLowShort(ioWriter, inRelationship.failoverServerType);
	putLowShort(ioWriter, inRelationship.failoverMode);
	putLowShort(ioWriter, inRelationship.value1);
	putLowShort(ioWriter, inRelationship.value2);
	vuzWriteList(ioWriter, inRelationship.scopeAddresses);
	return ioWriter;
}

// Leaves secondaryServerID as it was, so a record that is reused keeps its earlier ID.
qvNetReader& operator>>(qvNetReader& ioReader, qdFailoverRelationship& outRelationship)
{
	outRelationship.name = getDHCPText(ioReader);
	outRelationship.primaryServer = getDHCPText(ioReader);
	outRelationship.secondaryServer = getDHCPText(ioReader);
	outRelationship.sharedSecret = getDHCPText(ioReader);
	outRelationship.address1 = ioReader.getIPv6();
	outRelationship.address2 = ioReader.getIPv6();
	outRelationship.mclt = ioReader.getUn32();
	outRelationship.percentage = ioReader.getUn8();
	outRelationship.safePeriod = ioReader.getUn32();
	outRelationship.failoverServerType = ioReader.getUn16();
	outRelationship.failoverMode = ioReader.getUn16();
	outRelationship.value1 = ioReader.getUn16();
	outRelationship.value2 = ioReader.getUn16();
	vuzReadList(ioReader, outRelationship.scopeAddresses);
	return ioReader;
}

// ---- qdServerInfo

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qdServerInfo& inInfo)
{
	// The four byte members are split into two pairs by flag2, and the reader has to keep that
	// split.
	ioWriter.putUn32(inInfo.value1);
	ioWriter.putString(inInfo.text1);
	ioWriter.putIPv6(inInfo.address);
	ioWriter.putBool(inInfo.flag1);
	ioWriter.putString(inInfo.text2);
	putLowByte(ioWriter, inInfo.byte1);
	putLowByte(ioWriter, inInfo.byte2);
	ioWriter.putBool(inInfo.flag2);
	putLowByte(ioWriter, inInfo.byte3);
	putLowByte(ioWriter, inInfo.byte4);
	ioWriter.putString(inInfo.text3);
	ioWriter.putString(inInfo.text4);
	ioWriter.putString(inInfo.text5);
	ioWriter.putBool(inInfo.flag3);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, qdServerInfo& outInfo)
{
	outInfo.value1 = ioReader.getUn32();
	outInfo.text1 = getDHCPText(ioReader);
	outInfo.address = ioReader.getIPv6();
	outInfo.flag1 = ioReader.getBool();
	outInfo.text2 = getDHCPText(ioReader);
	outInfo.byte1 = ioReader.getUn8();
	outInfo.byte2 = ioReader.getUn8();
	outInfo.flag2 = ioReader.getBool();
	outInfo.byte3 = ioReader.getUn8();
	outInfo.byte4 = ioReader.getUn8();
	outInfo.text3 = getDHCPText(ioReader);
	outInfo.text4 = getDHCPText(ioReader);
	outInfo.text5 = getDHCPText(ioReader);
	outInfo.flag3 = ioReader.getBool();
	return ioReader;
}

// ---- qdPoolPermit, qdDHCPLogEntry, qdOptionClass, qdScopeOptionsReportEntry, qdReconcileEntry

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qdPoolPermit& inPermit)
{
	ioWriter.putUn16(inPermit.value1);
	ioWriter.putUn16(inPermit.value2);
	ioWriter.putString(inPermit.text);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, qdPoolPermit& outPermit)
{
	outPermit.value1 = ioReader.getUn16();
	outPermit.value2 = ioReader.getUn16();
	outPermit.text = getDHCPText(ioReader);
	return ioReader;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qdDHCPLogEntry& inEntry)
{
	// Already an un8 in the record, so it needs no masking before it is sent.
	ioWriter.putUn8(inEntry.value);
	ioWriter.putDateTime(inEntry.time);
	ioWriter.putString(inEntry.text1);
	ioWriter.putString(inEntry.text2);
	ioWriter.putString(inEntry.text3);
	ioWriter.putString(inEntry.text4);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, qdDHCPLogEntry& outEntry)
{
	outEntry.value = ioReader.getUn8();
	outEntry.time = ioReader.getDateTime();
	outEntry.text1 = getDHCPText(ioReader);
	outEntry.text2 = getDHCPText(ioReader);
	outEntry.text3 = getDHCPText(ioReader);
	outEntry.text4 = getDHCPText(ioReader);
	return ioReader;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qdOptionClass& inClass)
{
	ioWriter.putString(inClass.text1);
	ioWriter.putString(inClass.text2);
	ioWriter.putString(inClass.text3);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, qdOptionClass& outClass)
{
	outClass.text1 = getDHCPText(ioReader);
	outClass.text2 = getDHCPText(ioReader);
	outClass.text3 = getDHCPText(ioReader);
	return ioReader;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qdScopeOptionsReportEntry& inEntry)
{
	ioWriter.putString(inEntry.text1);
	ioWriter.putIPv6(inEntry.address);
	ioWriter.putString(inEntry.text2);
	ioWriter.putBool(inEntry.flag);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, qdScopeOptionsReportEntry& outEntry)
{
	outEntry.text1 = getDHCPText(ioReader);
	outEntry.address = ioReader.getIPv6();
	outEntry.text2 = getDHCPText(ioReader);
	outEntry.flag = ioReader.getBool();
	return ioReader;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qdReconcileEntry& inEntry)
{
	ioWriter.putIPv6(inEntry.address1);
	ioWriter.putIPv6(inEntry.address2);
	ioWriter.putUn16(inEntry.value);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, qdReconcileEntry& outEntry)
{
	outEntry.address1 = ioReader.getIPv6();
	outEntry.address2 = ioReader.getIPv6();
	outEntry.value = ioReader.getUn16();
	return ioReader;
}

// ---- qdFailoverPeer

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qdFailoverPeer& inPeer)
{
	ioWriter.putString(inPeer.name);
	ioWriter.putBool(inPeer.role);
	ioWriter.putString(inPeer.address);
	// Both ports and split are un16 in the record, so this writer narrows nothing, unlike the one
	// for qdFailoverRelationship.
	ioWriter.putUn16(inPeer.port);
	ioWriter.putString(inPeer.peerAddress);
	ioWriter.putUn16(inPeer.peerPort);
	ioWriter.putUn32(inPeer.maxResponseDelay);
	ioWriter.putUn32(inPeer.maxUnackedUpdates);
	ioWriter.putUn32(inPeer.mclt);
	ioWriter.putUn16(inPeer.split);
	ioWriter.putUn32(inPeer.loadBalanceMaxSeconds);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, qdFailoverPeer& outPeer)
{
	outPeer.name = getDHCPText(ioReader);
	outPeer.role = ioReader.getBool();
	outPeer.address = getDHCPText(ioReader);
	outPeer.port = ioReader.getUn16();
	outPeer.peerAddress = getDHCPText(ioReader);
	outPeer.peerPort = ioReader.getUn16();
	outPeer.maxResponseDelay = ioReader.getUn32();
	outPeer.maxUnackedUpdates = ioReader.getUn32();
	outPeer.mclt = ioReader.getUn32();
	outPeer.split = ioReader.getUn16();
	outPeer.loadBalanceMaxSeconds = ioReader.getUn32();
	return ioReader;
}

// ---- qdDHCPDDNSSettings

un32 qdDHCPDDNSSettings::getAsOption81() const
{
	// Each member adds its own bit, so the order of the terms does not matter. With itsBit01,
	// itsBit04 and itsBit40 set the result is 0x01 + 0x04 + 0x40 = 0x45, which is 69.
	return (itsBit01 ? 0x01u : 0u) | (itsBit02 ? 0x02u : 0u) | (itsBit04 ? 0x04u : 0u) | (itsBit10 ? 0x10u : 0u) |
	       (itsBit40 ? 0x40u : 0u);
}

std::string qdDHCPDDNSSettings::getOptionValueAsString() const
{
	// Gives the form setFromStringValue reads, so the five members survive a trip through the
	// text: 0x45 becomes "69".
	return std::to_string(getAsOption81());
}

void qdDHCPDDNSSettings::setFromStringValue(const std::string& inValue)
{
	if (inValue.empty())
		return;
	// The conversion comes before the first assignment, so a text that makes it throw leaves the
	// members as they were. "69" sets bits 01, 04 and 40 and clears the other two; "8" clears all
	// five, as no member stands for 0x08. Bits without a member are lost when the value is written
	// again.
	const un32 theValue = qvStringUtils::strToUn32(inValue.c_str());
	itsBit01 = (theValue & 0x01) != 0;
	itsBit02 = (theValue & 0x02) != 0;
	itsBit04 = (theValue & 0x04) != 0;
	itsBit10 = (theValue & 0x10) != 0;
	itsBit40 = (theValue & 0x40) != 0;
}

void qdDHCPDDNSSettings::setFromOptions(const std::vector<qvFieldValue>& inOptions)
{
	// Only the first match counts: if its value is empty nothing changes, even when a later
	// duplicate has one.
	if (const qvFieldValue* theOption = findOption(inOptions, kOptionID))
		setFromStringValue(theOption->getValue());
}

// ---- qdPolicy

void qdPolicy::leaseDurationSettings::setFromOptions(const std::vector<qvFieldValue>& inOptions)
{
	// Both members are reset first, so settings used before do not keep an old duration when the
	// option is absent. If the conversion below throws, these defaults are what remains.
	kind = kDefault;
	seconds = kDefaultSeconds;
	if (const qvFieldValue* theOption = findOption(inOptions, kOptionID))
	{
		seconds = qvStringUtils::strToUn32(theOption->getValue().c_str());
		// The test is on the number alone: "3600" gives kLimited with 3600 seconds, and
		// "4294967295" gives kUnlimited with seconds left at 0xFFFFFFFF. An explicit "691200" is
		// kLimited, not kDefault, though the seconds are the same.
		kind = seconds == 0xFFFFFFFF ? kUnlimited : kLimited;
	}
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qdPolicy::policyCondition& inCondition)
{
	ioWriter.putUn16(inCondition.value1);
	ioWriter.putUn16(inCondition.value2);
	ioWriter.putUn32(inCondition.value3);
	ioWriter.putUn32(inCondition.value4);
	ioWriter.putUn32(inCondition.value5);
	ioWriter.putString(inCondition.text1);
	ioWriter.putString(inCondition.text2);
	return ioWriter;
}

// Assigns every member, as readResizedList needs when it reads over a condition that is already in
// the list.
qvNetReader& operator>>(qvNetReader& ioReader, qdPolicy::policyCondition& outCondition)
{
	outCondition.value1 = ioReader.getUn16();
	outCondition.value2 = ioReader.getUn16();
	outCondition.value3 = ioReader.getUn32();
	outCondition.value4 = ioReader.getUn32();
	outCondition.value5 = ioReader.getUn32();
	outCondition.text1 = getDHCPText(ioReader);
	outCondition.text2 = getDHCPText(ioReader);
	return ioReader;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qdPolicy::policyExpression& inExpression)
{
	ioWriter.putUn32(inExpression.value1);
	ioWriter.putUn16(inExpression.value2);
	return ioWriter;
}

// Like the condition's reader, it leaves no member of a reused element unassigned.
qvNetReader& operator>>(qvNetReader& ioReader, qdPolicy::policyExpression& outExpression)
{
	outExpression.value1 = ioReader.getUn32();
	outExpression.value2 = ioReader.getUn16();
	return ioReader;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qdPolicy& inPolicy)
{
	ioWriter.putString(inPolicy.name);
	ioWriter.putString(inPolicy.description);
	ioWriter.putUn32(inPolicy.value1);
	ioWriter.putBool(inPolicy.flag);
	vuzWriteList(ioWriter, inPolicy.conditions);
	vuzWriteList(ioWriter, inPolicy.expressions);
	// The ranges are written by hand as a count and then a from and to address for each; the
	// reader takes them apart in the same way.
	ioWriter.putUn32(static_cast<un32>(inPolicy.addressRanges.size()));
	for (const qvIPRange& theRange : inPolicy.addressRanges)
	{
		ioWriter.putIPv6(theRange.from);
		ioWriter.putIPv6(theRange.to);
	}
	ioWriter.putBool(inPolicy.flag1);
	ioWriter.putBool(inPolicy.flag2);
	// Flag 5 goes before 4 and 3. All six are sent alike, so putting them in numeric order on one
	// side would not upset the reading, but would silently swap flags 3 and 5.
	ioWriter.putBool(inPolicy.flag5);
	ioWriter.putBool(inPolicy.flag4);
	ioWriter.putBool(inPolicy.flag3);
	ioWriter.putBool(inPolicy.flag6);
	ioWriter.putString(inPolicy.text);
	// The kind fits in 16 bits, as its constants are 0 to 2. The seconds need all 32, or the
	// unlimited value 0xFFFFFFFF would be cut.
	putLowShort(ioWriter, inPolicy.leaseDuration.kind);
	ioWriter.putUn32(inPolicy.leaseDuration.seconds);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, qdPolicy& outPolicy)
{
	outPolicy.name = getDHCPText(ioReader);
	outPolicy.description = getDHCPText(ioReader);
	outPolicy.value1 = ioReader.getUn32();
	outPolicy.flag = ioReader.getBool();
	// The smallest size of one element on the wire is passed along so that the count can be held
	// against the bytes left before the list is resized.
	readResizedList(ioReader, outPolicy.conditions, vuzMinWireSize<qdPolicy::policyCondition>());
	readResizedList(ioReader, outPolicy.expressions, vuzMinWireSize<qdPolicy::policyExpression>());
	// Each range is two IPv6 addresses of 16 bytes, so it takes 32 bytes.
	const un32 theRangeCount = vuzReadListCount(ioReader, 32);
	// Ranges already in the policy stay in front, so room is made for both: 2 present and 3
	// received reserve 5. To get only the received ranges, pass a policy whose list is empty.
	outPolicy.addressRanges.reserve(outPolicy.addressRanges.size() + theRangeCount);
	for (un32 i = 0; i < theRangeCount; ++i)
	{
		qvIPRange theRange;
		theRange.from = ioReader.getIPv6();
		theRange.to = ioReader.getIPv6();
		outPolicy.addressRanges.push_back(theRange);
	}
	outPolicy.flag1 = ioReader.getBool();
	outPolicy.flag2 = ioReader.getBool();
	outPolicy.flag5 = ioReader.getBool();
	outPolicy.flag4 = ioReader.getBool();
	outPolicy.flag3 = ioReader.getBool();
	outPolicy.flag6 = ioReader.getBool();
	outPolicy.text = getDHCPText(ioReader);
	// The kind is taken as sent and not worked out again from the seconds, so it is the sender
	// that keeps the two in step.
	outPolicy.leaseDuration.kind = ioReader.getUn16();
	outPolicy.leaseDuration.seconds = ioReader.getUn32();
	return ioReader;
}

/*
 * Fixes the byte layout of the records that are read from a qvNetReader and written to a
 * qvDynamicNetWriter. A test spells out a message with WireBytes; roundTrip() reads it, requires
 * that it is used up, writes the record back and compares the bytes. A reader and a writer that
 * both swap two fields of the same width would still agree, so many tests then look at members by
 * name. Further tests cut messages short or give false list counts, and the last ones cover the
 * text form of a reservation and the conversion of a custom field into a qvFieldDef.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "datastruct/qvFieldDef.h"
#include "messages/qvException.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "support/qvAssertionCapture.h"
#include "support/qvWireBytes.h"
#include "voskdns/vuzNetTypes.h"

using qvtest::WireBytes;

namespace
{
// Makes a mismatch between messages readable, as two digits a byte. The cast to unsigned char
// comes before the shift because a plain char may be signed: 0xFF would be -1 and index in front
// of the digits.
std::string hexOf(const std::string& inBytes)
{
	static const char kDigits[] = "0123456789ABCDEF";
	std::string theText;
	for (const char theChar : inBytes)
	{
		theText += kDigits[static_cast<unsigned char>(theChar) >> 4];
		theText += kDigits[static_cast<unsigned char>(theChar) & 15];
	}
	return theText;
}

// The length is passed along with the pointer because records contain zero bytes, at which a plain
// C string would end.
template <typename T>
std::string bytesOf(const T& inRecord)
{
	qvDynamicNetWriter theWriter(64);
	theWriter << inRecord;
	return std::string(reinterpret_cast<const char*>(theWriter.getBuffer()), theWriter.count());
}

// Reads the fixture into a fresh record, which must use it up exactly, and writes the record back:
// the same bytes.
template <typename T>
T roundTrip(const std::string& inBytes)
{
	T theRecord;
	qvNetReader theReader(inBytes.data(), static_cast<un32>(inBytes.size()));
	theReader >> theRecord;
	// EXPECT is used rather than ASSERT, because ASSERT returns without a value and this function
	// has a record to return. The caller therefore goes on with its own checks even after a
	// mismatch.
	EXPECT_TRUE(theReader.good());
	EXPECT_EQ(theReader.count(), theReader.size());
	EXPECT_EQ(hexOf(bytesOf(theRecord)), hexOf(inBytes));
	return theRecord;
}

// Tries each proper prefix of the message, from empty to one byte short, with a fresh record and
// reader. The record must need its last byte: a prefix that already forms a complete record would
// not throw. After the throw the reader has to be marked bad as well.
template <typename T>
void expectShortFails(const std::string& inBytes)
{
	for (size_t theCut = 0; theCut < inBytes.size(); ++theCut)
	{
		T theRecord;
		qvNetReader theReader(inBytes.data(), static_cast<un32>(theCut));
		EXPECT_THROW(theReader >> theRecord, std::out_of_range) << "cut at " << theCut;
		EXPECT_FALSE(theReader.good());
	}
}

// Gives the address that WireBytes().ipv6() writes for the same argument, so that fixture and
// expectation come from one source.
qvIPv6 v6(un8 inLast)
{
	const std::string theBytes = WireBytes().ipv6(inLast);
	return qvIPv6(reinterpret_cast<const un8*>(theBytes.data()));
}

// Built from a count and a character, since a literal of zero bytes would be taken as an empty C
// string.
const std::string kEmptyList = std::string(4, '\0');
}

TEST(vuzNetTypes, SessionRoundTripAndSecondReadReplacesLists)
{
	// A list is a 32-bit count followed by its elements: 2, 11, 12 is a list of two numbers, and
	// 1, "t" a list of one text. The last line is a single property, a count of 1 and then key and
	// value.
	const std::string theFixture = WireBytes()
	                                   .u32(7)
	                                   .text("alice")
	                                   .u32(1700000000)
	                                   .ipv4(10, 0, 0, 9)
	                                   .u32(2).u32(11).u32(12)
	                                   .u32(1).text("t")
	                                   .u32(99)
	                                   .flag(true)
	                                   .flag(false)
	                                   .u32(1).text("k").text("v");
	const vuzSessionInfo theInfo = roundTrip<vuzSessionInfo>(theFixture);
	EXPECT_EQ(theInfo.userId, 7u);
	EXPECT_EQ(theInfo.userName, "alice");
	EXPECT_EQ(theInfo.loginTime.getTimeAsSecSince1970(), 1700000000u);
	EXPECT_EQ(theInfo.clientAddress.asIPAddress().dottedFormat(), "10.0.0.9");
	EXPECT_EQ(theInfo.values, (std::vector<un32>{11, 12}));
	EXPECT_EQ(theInfo.value1, 99u);
	EXPECT_TRUE(theInfo.isAdmin);
	EXPECT_EQ(theInfo.properties.getString("k"), "v");
	// The message has no field for the session id, so it keeps the all-ones value it was
	// constructed with.
	EXPECT_EQ(theInfo.sessionId, 0xFFFFFFFFu);

	const std::string theSecond = WireBytes()
	                                  .u32(8).text("bob").u32(0).ipv6(1)
	                                  .u32(1).u32(13)
	                                  .raw(kEmptyList).u32(0).flag(false).flag(true)
	                                  .raw(kEmptyList);
	// Starts from a record that an earlier read has filled. Reading again must replace the lists
	// and the properties, so values goes from {11, 12} to {13} and not to three elements. It must
	// also set value64 to 0, although the message does not carry it.
	vuzSessionInfo theTwice = theInfo;
	theTwice.value64 = 5;
	qvNetReader theReader(theSecond.data(), static_cast<un32>(theSecond.size()));
	theReader >> theTwice;
	EXPECT_EQ(theTwice.values, std::vector<un32>{13});
	EXPECT_TRUE(theTwice.texts.empty());
	EXPECT_TRUE(theTwice.properties.empty());
	EXPECT_EQ(theTwice.value64, 0u);

	const vuzSessionInfo theDefault;
	EXPECT_EQ(theDefault.userId, 0xFFFFFFFFu);
	EXPECT_EQ(theDefault.loginTime, kEmptyDateTime);
}

TEST(vuzNetTypes, UsersAndGroups)
{
	// The byte field travels as its low byte only; lastLogin 0 is four zero bytes.
	const vuzUserInfo theUser = roundTrip<vuzUserInfo>(WireBytes()
	                                                       .u32(3).u32(4).text("carol").u8(0x21)
	                                                       .text("a").text("Carol C").text("b").text("desc").text("c")
	                                                       .u32(0));
	EXPECT_EQ(theUser.value1, 3u);
	EXPECT_EQ(theUser.userId, 4u);
	EXPECT_EQ(theUser.value2, 0x21u);
	EXPECT_EQ(theUser.fullName, "Carol C");
	EXPECT_EQ(theUser.description, "desc");
	EXPECT_EQ(theUser.lastLogin.getTimeAsSecSince1970(), 0u);
	vuzUserInfo theWide = theUser;
	theWide.value2 = 0x1234;
	// Two 32-bit numbers take 8 bytes and "carol" takes 6, which puts the byte field at offset 14.
	// Of 0x1234, the low byte 0x34 arrives there.
	EXPECT_EQ(static_cast<un8>(bytesOf(theWide)[4 + 4 + 6]), 0x34);

	const vuzGroupInfo theGroup =
	    roundTrip<vuzGroupInfo>(WireBytes().u32(5).u32(6).text("ops").text("operators").flag(true).flag(false));
	EXPECT_EQ(theGroup.groupId, 6u);
	EXPECT_EQ(theGroup.description, "operators");
	EXPECT_TRUE(theGroup.flag1);
}

TEST(vuzNetTypes, ServerRecordsTravelOutOfMemberOrder)
{
	// No member is looked at here, so this shows that the fields fit the message and are written
	// back alike, not which member receives which number.
	roundTrip<vuzExternalDataSource>(WireBytes().u32(1).u32(2).u32(3).u32(4).text("x"));

	// The first flag is declared before the text but travels after it.
	const vuzDNSServerInfo theDNS = roundTrip<vuzDNSServerInfo>(
	    WireBytes().u32(40).text("ns1").ipv6(2).u16(53).u32(41).u8(42).text("kind").flag(true).flag(false));
	EXPECT_EQ(theDNS.serverId, 40u);
	EXPECT_EQ(theDNS.port, 53);
	EXPECT_EQ(theDNS.value2, 42u);
	EXPECT_EQ(theDNS.text1, "kind");
	EXPECT_TRUE(theDNS.flag1);
	EXPECT_FALSE(theDNS.flag2);

	const std::string theDHCPBytes = WireBytes()
	                                     .u32(50).text("dhcp1").ipv4(10, 1, 0, 1).ipv6(3).text("t1").u16(67)
	                                     .u32(2).u32(3).u32(4).u32(5).text("t2").u8(6).text("t3").text("t4")
	                                     .flag(true);
	// Read by hand instead of through roundTrip(): the test covers the reading direction of this
	// record and says nothing about what is written.
	vuzDHCPServerInfo theDHCP;
	qvNetReader theReader(theDHCPBytes.data(), static_cast<un32>(theDHCPBytes.size()));
	theReader >> theDHCP;
	EXPECT_EQ(theReader.count(), theReader.size());
	EXPECT_EQ(theDHCP.serverId, 50u);
	EXPECT_EQ(theDHCP.address1.asIPAddress().dottedFormat(), "10.1.0.1");
	EXPECT_EQ(theDHCP.port, 67);
	EXPECT_EQ(theDHCP.serverType, 2u);
	EXPECT_EQ(theDHCP.serverSubType, 3u);
	EXPECT_EQ(theDHCP.serverState, 6u);
	EXPECT_EQ(theDHCP.text4, "t4");
	EXPECT_TRUE(theDHCP.flag1);
	// Nothing in the message fills value0, so its initial value must survive the read.
	EXPECT_EQ(theDHCP.value0, 0xFFFFFFFFu);

	// The message runs against the numbering of the members: after a list of one address come
	// text2, value2, value1 and text1. A reader that followed the numbering would put 22 into
	// value1.
	const vuzInterfaceInfo theInterface = roundTrip<vuzInterfaceInfo>(
	    WireBytes().u32(1).ipv6(4).text("second").u32(22).u32(11).text("first"));
	EXPECT_EQ(theInterface.value1, 11u);
	EXPECT_EQ(theInterface.value2, 22u);
	EXPECT_EQ(theInterface.text1, "first");
	EXPECT_EQ(theInterface.text2, "second");
	ASSERT_EQ(theInterface.addresses.size(), 1u);
	EXPECT_EQ(theInterface.addresses[0], v6(4));

	// The same reversal: the number that comes first belongs to value2.
	const vuzDeviceInfo theDevice = roundTrip<vuzDeviceInfo>(WireBytes().u32(2).u32(1).text("dev"));
	EXPECT_EQ(theDevice.value1, 1u);
	EXPECT_EQ(theDevice.value2, 2u);

	// The address sits between text1 and text2, and both numbers between text3 and text4.
	const vuzNetworkDiscoveryInfo theDiscovery = roundTrip<vuzNetworkDiscoveryInfo>(
	    WireBytes().text("s1").ipv6(5).text("s2").text("s3").u32(31).u32(32).text("s4"));
	EXPECT_EQ(theDiscovery.text1, "s1");
	EXPECT_EQ(theDiscovery.address, v6(5));
	EXPECT_EQ(theDiscovery.value1, 31u);
	EXPECT_EQ(theDiscovery.text3, "s3");
	EXPECT_EQ(theDiscovery.value2, 32u);
	EXPECT_EQ(theDiscovery.text4, "s4");
}

TEST(vuzNetTypes, DirectoryAndFolderRecords)
{
	// For these short records one member is enough: a field of the wrong width in front of it
	// would shift its value, and roundTrip() has already compared the whole message.
	EXPECT_EQ(roundTrip<vuzADForestInfo>(WireBytes().u32(1).text("a").text("b").text("c").text("d").flag(true)).text4,
	          "d");
	EXPECT_EQ(roundTrip<vuzADSiteInfo>(WireBytes().u32(1).u32(2).text("a").text("b").text("c")).value2, 2u);
	EXPECT_EQ(roundTrip<vuzADSubnetInfo>(WireBytes().u32(1).u32(2).u32(3).text("a").text("b").text("c").text("d"))
	              .value3,
	          3u);
	EXPECT_EQ(roundTrip<vuzZoneInfo>(WireBytes().u32(1).u32(2).text("a").text("b").u32(3)).value3, 3u);
	EXPECT_EQ(roundTrip<vuzAddressSpace>(WireBytes().u32(1).text("space").text("all")).description, "all");
	EXPECT_EQ(roundTrip<vuzFilterInfo>(WireBytes().u32(9).flag(true).text("name=a*")).filter, "name=a*");
	const vuzFolderInfo theFolder = roundTrip<vuzFolderInfo>(WireBytes().u32(1).u32(2).u32(4).text("zones"));
	EXPECT_EQ(theFolder.folderId, 1u);
	EXPECT_EQ(theFolder.parentId, 2u);
	EXPECT_EQ(theFolder.objectType, 4u);
	// value0 has no place in the message; the three numbers went to folderId, parentId and
	// objectType.
	EXPECT_EQ(theFolder.value0, 0xFFFFFFFFu);
	EXPECT_EQ(roundTrip<vuzFolderEntryInfo>(WireBytes().u32(1).u32(2)).value2, 2u);
	EXPECT_EQ(roundTrip<vuzIdentity>(WireBytes().u8(1).u32(77)).identityId, 77u);
	// Four 32-bit numbers follow the kind byte, and value3 takes the last of them, 6.
	const vuzIdentityAccess theAccess =
	    roundTrip<vuzIdentityAccess>(WireBytes().u8(2).u32(3).u32(4).u32(5).u32(6).flag(false).flag(true));
	EXPECT_EQ(theAccess.identityKind, 2);
	EXPECT_EQ(theAccess.value3, 6u);
	EXPECT_TRUE(theAccess.flag2);
	const vuzNamedIdentity theNamed = roundTrip<vuzNamedIdentity>(WireBytes().u8(1).u32(0x80000001).text("g").flag(true));
	vuzNamedIdentity theSmaller;
	// Read as signed, 0x80000001 would be negative and sort before 2. The kinds are set the other
	// way round, 9 against 1, so that comparing them first would turn the result over.
	theSmaller.identityId = 2;
	theSmaller.identityKind = 9;
	EXPECT_TRUE(theSmaller < theNamed); // unsigned order of the id, the kind ignored
	const yixSchedule theSchedule =
	    roundTrip<yixSchedule>(WireBytes().u32(1).u32(2).u32(3).flag(true).u32(4).u32(5).u32(1600000000));
	EXPECT_EQ(theSchedule.value5, 5u);
	EXPECT_EQ(theSchedule.time.getTimeAsSecSince1970(), 1600000000u);
	EXPECT_EQ(roundTrip<vuzScopeMonitor>(WireBytes().flag(true).flag(false).flag(true).u32(1).u32(2).text("a").text("b"))
	              .text2,
	          "b");
}

TEST(vuzNetTypes, CustomFieldsAndValues)
{
	// The message ends with two lists of number and text pairs, first the cloud tags and then the
	// list items. readOnly is not a flag on the wire but a 32-bit number, the 1 in front of
	// "nobody".
	const std::string theFixture = WireBytes()
	                                   .u32(12).u32(4).text("Owner").u32(0).flag(false).flag(true).u32(1)
	                                   .text("nobody").flag(true).flag(true).u32(8).text("aux")
	                                   .u32(1).u32(70).text("tag")
	                                   .u32(2).u32(1).text("a").u32(2).text("b");
	const vuzCustomField theField = roundTrip<vuzCustomField>(theFixture);
	EXPECT_EQ(theField.fieldId, 12u);
	EXPECT_EQ(theField.objectType, 4u);
	EXPECT_TRUE(theField.mandatory);
	EXPECT_EQ(theField.readOnly, 1u);
	EXPECT_EQ(theField.text1, "aux");
	ASSERT_EQ(theField.listItems.size(), 2u);
	EXPECT_EQ(theField.listItems[1].text1, "b");
	roundTrip<vuzCustomFieldCloudTag>(WireBytes().u32(1).text("t"));
	roundTrip<vuzCustomFieldListItem>(WireBytes().u32(1).text("i"));
	EXPECT_EQ(roundTrip<vuzCustomFieldOrder>(WireBytes().u32(3).u32(1)).position, 1u);

	// A TAB goes out as a blank; what was received is kept as it came.
	vuzCustomFieldValue theValue;
	theValue.fieldId = 5;
	theValue.value = "a\tb";
	EXPECT_EQ(hexOf(bytesOf(theValue)), hexOf(WireBytes().u32(5).text("a b")));
	// Replacing the TAB loses information, so a round trip gives the same bytes only for a text
	// that has none.
	EXPECT_EQ(roundTrip<vuzCustomFieldValue>(WireBytes().u32(5).text("a b")).value, "a b");

	const vuzCustomFieldValuesObjectID theValues =
	    roundTrip<vuzCustomFieldValuesObjectID>(WireBytes().u32(99).u32(1).u32(5).text("v"));
	EXPECT_EQ(theValues.objectId, 99u);
	// at() throws on an empty list, which fails the test instead of reading past the end.
	EXPECT_EQ(theValues.values.at(0).value, "v");
	EXPECT_EQ(roundTrip<vuzIpamDeviceWithCustomFieldValues>(WireBytes().ipv6(9).raw(kEmptyList)).address, v6(9));

	// An empty list is four zero bytes.
	EXPECT_EQ(hexOf(bytesOf(vuzCustomFieldValuesObjectID())), hexOf(WireBytes().u32(0xFFFFFFFF).raw(kEmptyList)));
}

TEST(vuzNetTypes, ImportFailureCarriesTwoMessageMarkers)
{
	// After the index come the two markers, the message template, the number of parameters and,
	// for each of these, a one-byte key with its text. Both markers must be written again for the
	// bytes to match.
	const std::string theFixture = WireBytes()
	                                   .u32(3)
	                                   .u32(0x0000FFFF)
	                                   .u32(0x0000FFFF)
	                                   .text("Range \"$r\" overlaps.")
	                                   .u32(1)
	                                   .u8('r')
	                                   .text("10.0.0.0/8");
	const vuzImportDataCreateFailure theFailure = roundTrip<vuzImportDataCreateFailure>(theFixture);
	EXPECT_EQ(theFailure.index, 3u);
	// getMessage() gives back the template with $r still in it; the value stays apart, in the
	// parameter stored under 'r'.
	EXPECT_EQ(theFailure.error.getMessage(), "Range \"$r\" overlaps.");
	EXPECT_EQ(theFailure.error.getParam('r'), "10.0.0.0/8");
}

TEST(vuzNetTypes, HostRecordsCarryTheRecordIdFirst)
{
	// Kept as a separate string because it is embedded three times below, once in a vuzRecInfo and
	// twice in a vuzHostInfo. The 3600 travels as text, not as a number.
	const std::string theRecord =
	    WireBytes().u32(321).text("www").text("3600").u16(1).text("10.0.0.5").text("web").u8(1).u32(0);
	const vuzRecInfo theInfo = roundTrip<vuzRecInfo>(WireBytes().u32(1).raw(theRecord));
	EXPECT_EQ(theInfo.record.recordID(), 321u);
	EXPECT_EQ(theInfo.record.name(), "www");
	EXPECT_EQ(theInfo.record.data(), "10.0.0.5");
	// The host holds one record directly and then a list whose elements are each a number and a
	// record, the same layout as the vuzRecInfo above.
	const vuzHostInfo theHost =
	    roundTrip<vuzHostInfo>(WireBytes().u32(2).raw(theRecord).u32(1).u32(3).raw(theRecord).text("h").u8(4));
	EXPECT_EQ(theHost.records.size(), 1u);
	EXPECT_EQ(theHost.records[0].value1, 3u);
	EXPECT_EQ(theHost.value2, 4u);
}

TEST(vuzNetTypes, IpamRangeTakesItsTimeFromAfterTheDiscoveryList)
{
	const std::string theDiscovery = WireBytes().text("s1").ipv6(5).text("s2").text("s3").u32(31).u32(32).text("s4");
	const std::string theFixture = WireBytes()
	                                   .u32(1).u32(2).u32(3).u32(4)
	                                   .u32(1).ipv4(10, 0, 0, 0).ipv4(10, 0, 0, 255)
	                                   .u32(1).ipv6(6).ipv6(7)
	                                   .flag(true).flag(false).flag(true).flag(false)
	                                   .u64(0x0102030405060708ull).flag(true).u32(50).u32(60)
	                                   .u32(1).raw(theDiscovery)
	                                   .u32(1234567890);
	const ipamRange theRange = roundTrip<ipamRange>(theFixture);
	EXPECT_EQ(theRange.rangeId, 2u);
	EXPECT_EQ(theRange.value3, 4u);
	ASSERT_EQ(theRange.addressBlocks.size(), 1u);
	EXPECT_EQ(theRange.addressBlocks[0].to.asIPAddress().dottedFormat(), "10.0.0.255");
	EXPECT_EQ(theRange.rangeType, 1u);
	EXPECT_EQ(theRange.from, v6(6));
	EXPECT_TRUE(theRange.autoAssign);
	EXPECT_TRUE(theRange.locked);
	EXPECT_EQ(theRange.value64, 0x0102030405060708ull);
	EXPECT_EQ(theRange.utilization2, 60u);
	EXPECT_EQ(theRange.discovery.size(), 1u);
	EXPECT_EQ(theRange.time.getTimeAsSecSince1970(), 1234567890u);
	// The custom values follow the complete range, so the reader of the range has to stop exactly
	// behind the time. One byte more or less would spoil the count of the values.
	const vuzIpamRangeWithCustomFieldValues theWith =
	    roundTrip<vuzIpamRangeWithCustomFieldValues>(WireBytes().raw(theFixture).u32(1).u32(8).text("x"));
	EXPECT_EQ(theWith.values.at(0).fieldId, 8u);
}

TEST(vuzNetTypes, PoolsExclusionsAndReservationsCarryIPv4Mapped)
{
	const vuzAddressPoolInfo thePool = roundTrip<vuzAddressPoolInfo>(
	    WireBytes().u32(1).u32(2).ipv4(192, 168, 1, 10).ipv4(192, 168, 1, 20).text("a").text("b").text("c"));
	EXPECT_EQ(thePool.start, qvIPAddress(192, 168, 1, 10));
	EXPECT_EQ(thePool.end, qvIPAddress(192, 168, 1, 20));
	const vuzAddressPoolInfo theDefaultPool;
	EXPECT_EQ(theDefaultPool.poolId, 0xFFFFFFFFu);
	EXPECT_EQ(theDefaultPool.scopeId, 0xFFFFFFFFu);
	// The constructor takes its arguments in wire order. Comparing the written bytes covers the
	// members that travel in a single check.
	const vuzAddressPoolInfo theMade(1, 2, qvIPAddress(192, 168, 1, 10), qvIPAddress(192, 168, 1, 20), "a", "b", "c");
	EXPECT_EQ(bytesOf(theMade), bytesOf(thePool));
	const vuzExclusionInfo theExclusion =
	    roundTrip<vuzExclusionInfo>(WireBytes().u32(3).u32(4).ipv4(10, 0, 0, 1).ipv4(10, 0, 0, 2));
	EXPECT_EQ(bytesOf(vuzExclusionInfo(3, 4, qvIPAddress(10, 0, 0, 1), qvIPAddress(10, 0, 0, 2))),
	          bytesOf(theExclusion));

	// The 2 in front of the addresses is their count, while the 2 after "printer" is a single byte
	// that lands in value6.
	const vuzReservationInfo theReservation = roundTrip<vuzReservationInfo>(WireBytes()
	                                                                            .u32(10).u32(11).u32(12).u32(13)
	                                                                            .text("printer").u8(2).text("01:aa")
	                                                                            .u32(2).ipv4(10, 0, 0, 1).ipv4(10, 0, 0, 2)
	                                                                            .text("desc").text("DHCP").text("ddns")
	                                                                            .text("file").text("srv").text("next"));
	EXPECT_EQ(theReservation.reservationId, 10u);
	EXPECT_EQ(theReservation.scopeValue2, 12u);
	EXPECT_EQ(theReservation.value4, 13u);
	EXPECT_EQ(theReservation.value6, 2u);
	EXPECT_EQ(theReservation.clientIdentifier, "01:aa");
	EXPECT_EQ(theReservation.description, "desc");
	EXPECT_EQ(theReservation.protocol, "DHCP");
	EXPECT_EQ(theReservation.nextServer, "next");
	const vuzReservationInfo theNew;
	EXPECT_EQ(theNew.reservationId, 0xFFFFFFFFu);
	EXPECT_EQ(theNew.value4, 0xFFFFFFFFu);
}

TEST(vuzNetTypes, EventsAndTheirItems)
{
	// value3 and value5 are 16 bits wide on the wire, while the other numbers of an item take 32.
	// Reading either at the wrong width would shift the texts behind it.
	const std::string theItem =
	    WireBytes().u32(1).u32(2).u16(3).text("a").u32(4).u16(5).text("b").text("c");
	const yixEventItem theRead = roundTrip<yixEventItem>(theItem);
	EXPECT_EQ(theRead.value3, 3u);
	EXPECT_EQ(theRead.value5, 5u);
	// The detail travels ahead of the user name, and the text comes after the time. The
	// constructor used below has another order: text first, then detail.
	const yixEvent theEvent = roundTrip<yixEvent>(
	    WireBytes().u32(9).text("detail").text("user").ipv6(8).u32(1000).text("text").u32(1).raw(theItem));
	EXPECT_EQ(theEvent.detail, "detail");
	EXPECT_EQ(theEvent.userName, "user");
	EXPECT_EQ(theEvent.items.size(), 1u);
	// An event made in the program and not read: the id is still all ones, nullptr leaves the user
	// name empty, and the time is filled in although no argument gives it.
	const yixEvent theMade(nullptr, "what", "more");
	EXPECT_EQ(theMade.eventId, 0xFFFFFFFFu);
	EXPECT_EQ(theMade.text, "what");
	EXPECT_EQ(theMade.detail, "more");
	EXPECT_TRUE(theMade.userName.empty());
	EXPECT_NE(theMade.eventTime.getTimeAsSecSince1970(), 0u);
}

TEST(vuzNetTypes, ShortRecordsFail)
{
	// Default records have empty lists, so the cuts fall into plain fields and list counts. Counts
	// with elements missing behind them are the subject of the next test.
	expectShortFails<vuzSessionInfo>(bytesOf(vuzSessionInfo()));
	expectShortFails<vuzReservationInfo>(bytesOf(vuzReservationInfo()));
	expectShortFails<ipamRange>(bytesOf(ipamRange()));
}

// A count from the peer larger than the rest of the message can hold fails at once, before room for
// it is reserved: four billion elements would be gigabytes.
TEST(vuzNetTypes, ListCountsBeyondTheMessageFailAsShort)
{
	// Each case has a valid start and then a count with too little behind it; the session has one
	// number left against a count of 4294967295. For the reservation, 0x10000000 addresses of 16
	// bytes come to 2^32 bytes, which is 0 in 32 bits, so a check that multiplied in that width
	// would let the count through.
	const struct
	{
		const char* itsWhat;
		// The last two cases take the bytes of a default record and replace the final four, the
		// count of its last list. A default vuzCustomField has 35 bytes: seven 32-bit numbers make
		// 28, four flags 4 and three empty texts 3. The new count of 3 has a single item behind
		// it.
		std::string itsBytes;
		// Wrapping the read in a function hides the record type, so one loop can run cases for
		// different records.
		std::function<void(qvNetReader&)> itsRead;
	} kCases[] = {
	    {"session ids", WireBytes().u32(1).text("a").u32(0).ipv6(1).u32(0xFFFFFFFF).u32(1),
	     [](qvNetReader& r) { vuzSessionInfo x; r >> x; }},
	    {"range blocks", WireBytes().u32(1).u32(2).u32(3).u32(4).u32(0xFFFFFFFF).ipv6(1).ipv6(2),
	     [](qvNetReader& r) { ipamRange x; r >> x; }},
	    {"reservation addresses", WireBytes().u32(1).u32(2).u32(3).u32(4).text("n").u8(0).text("").u32(0x10000000),
	     [](qvNetReader& r) { vuzReservationInfo x; r >> x; }},
	    {"field list items", WireBytes().raw(bytesOf(vuzCustomField()).substr(0, 35 - 4)).u32(3).u32(1).text("a"),
	     [](qvNetReader& r) { vuzCustomField x; r >> x; }},
	    {"event items", WireBytes().raw(bytesOf(yixEvent()).substr(0, bytesOf(yixEvent()).size() - 4)).u32(0xFFFFFFFF),
	     [](qvNetReader& r) { yixEvent x; r >> x; }},
	};
	for (const auto& theCase : kCases)
	{
		qvNetReader theReader(theCase.itsBytes.data(), static_cast<un32>(theCase.itsBytes.size()));
		EXPECT_THROW(theCase.itsRead(theReader), std::out_of_range) << theCase.itsWhat;
		EXPECT_FALSE(theReader.good()) << theCase.itsWhat;
	}
	// A count that the rest can hold is read.
	const std::string theExact = WireBytes().u32(2).u32(1).u32(2);
	qvNetReader theReader(theExact.data(), static_cast<un32>(theExact.size()));
	// The 9 is there to show that vuzReadList() appends to what the vector holds; a caller that
	// wants the list replaced has to empty it first. The count of 2 needs exactly the 8 bytes that
	// are left, so this is the limit that must still pass.
	std::vector<un32> theList{9};
	vuzReadList(theReader, theList);
	EXPECT_EQ(theList, (std::vector<un32>{9, 1, 2}));
}

TEST(vuzNetTypes, ReservationAsString)
{
	// Empty members leave no trace in the text, neither a label nor an extra blank. The protocol
	// "both" turns into a phrase of its own, while DHCP and BOOTP are put behind the word Protocol
	// as they stand.
	vuzReservationInfo theReservation;
	theReservation.name = "printer";
	theReservation.protocol = "both";
	EXPECT_EQ(theReservation.asString(), "printer Both DHCP and BOOTP Protocols");
	theReservation.protocol = "DHCP";
	EXPECT_EQ(theReservation.asString(), "printer Protocol DHCP");

	theReservation.clientIdentifier = "01:02";
	theReservation.addresses = {qvIPAddress(10, 0, 0, 1), qvIPAddress(10, 0, 0, 2)};
	// Without a protocol the text ends after the description. Set again below, the protocol is
	// added at the end, which fixes the order: client identifier, addresses, description,
	// protocol.
	theReservation.protocol.clear();
	theReservation.description = "lab";
	EXPECT_EQ(theReservation.asString(),
	          "printer Client Identifier \"01:02\" Reserved Address(es) [10.0.0.1, 10.0.0.2] Description \"lab\"");
	theReservation.protocol = "BOOTP";
	EXPECT_EQ(theReservation.asString(), "printer Client Identifier \"01:02\" Reserved Address(es) [10.0.0.1, "
	                                     "10.0.0.2] Description \"lab\" Protocol BOOTP");

	// A record of its own, because the conditions seen at the end of this test want a file name or
	// a next server to go without a description.
	vuzReservationInfo theBoot;
	theBoot.name = "pxe";
	theBoot.filename = "boot.img";
	theBoot.nextServer = "10.0.0.3";
	EXPECT_EQ(theBoot.asString(), "pxe Filename \"boot.img\" Next Server \"10.0.0.3\"");

	// Mixed fields: the checks are reported at debug levels only; the text does not change.
	theBoot.description = "mixed";
	// Taken before the capture exists, so that the second call can show that catching the reports
	// leaves the text as it was.
	const std::string theQuiet = theBoot.asString();
	qvAssertionCapture theCapture;
	EXPECT_EQ(theBoot.asString(), theQuiet);
	EXPECT_TRUE(theCapture.saw("filename.empty() || (description.empty() && protocol.empty())"));
	EXPECT_TRUE(theCapture.saw("description.empty() || (ddnsHostName.empty() && filename.empty() && "
	                           "serverName.empty() && nextServer.empty())"));
	// The third report is counted without being matched by its condition, so a check added to or
	// removed from asString() can change this number.
	EXPECT_EQ(theCapture.count(), 3u);
}

TEST(vuzNetTypes, CustomFieldToFieldDef)
{
	// fieldType keeps its default here, which has to come out as type_str. The numbers 1 to 3 are
	// tried further down.
	vuzCustomField theField;
	theField.fieldId = 12;
	theField.name = "Owner";
	theField.defaultValue = "nobody";
	theField.mandatory = true;
	theField.readOnly = 7;
	theField.multiLine = true;
	theField.strictList = true;
	theField.text1 = "aux";
	theField.listItems = {{1, "a"}, {2, "b"}};
	theField.cloudTags = {{70, "tag"}};
	const qvFieldDef theText = theField.toFieldDef("cf");
	// The id is the prefix passed in followed by the field id: "cf" and 12 give "cf12".
	EXPECT_EQ(theText.getID(), "cf12");
	EXPECT_EQ(theText.getType(), static_cast<un32>(qvFieldDef::type_str));
	EXPECT_TRUE(theText.isMandatory());
	EXPECT_EQ(theText.getDefaultValue(), "nobody");
	EXPECT_EQ(theText.getLabel(), "Owner");
	EXPECT_TRUE(theText.getTextOption());
	// The pick list keeps the texts of the items in their order and drops their numbers, whereas
	// the cloud tags keep both number and name.
	EXPECT_EQ(theText.getPicklist(), (std::list<std::string>{"a", "b"}));
	ASSERT_EQ(theText.getCloudTags().size(), 1u);
	EXPECT_EQ(theText.getCloudTags().front().itsID, 70u);
	EXPECT_EQ(theText.getCloudTags().front().itsName, "tag");
	EXPECT_TRUE(theText.getAuxFlag());
	EXPECT_EQ(theText.getAuxText2(), "aux");

	// For flag, address and number fields the pick list must come out empty even though strictList
	// is set and an item is present, and the aux flag must stay false.
	const struct
	{
		un32 itsFieldType;
		un32 itsType;
	} kTypes[] = {{1, qvFieldDef::type_flag}, {2, qvFieldDef::type_ip}, {3, qvFieldDef::type_int}};
	for (const auto& theCase : kTypes)
	{
		vuzCustomField theOther;
		theOther.fieldId = 1;
		theOther.fieldType = theCase.itsFieldType;
		theOther.strictList = true;
		theOther.listItems = {{1, "ignored"}};
		const qvFieldDef theDef = theOther.toFieldDef("");
		EXPECT_EQ(theDef.getType(), theCase.itsType);
		EXPECT_TRUE(theDef.getPicklist().empty());
		EXPECT_FALSE(theDef.getAuxFlag());
	}
	// 4 lies just past the mapped numbers. It has to throw and must not fall back to the text
	// type.
	vuzCustomField theUnknown;
	theUnknown.fieldType = 4;
	EXPECT_THROW(theUnknown.toFieldDef("x"), qvException);
}

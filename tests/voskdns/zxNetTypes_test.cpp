// The DNS-server wire records against bytes written field by field: the zone with and without its
// key, its cloud-network associations, the server record's reversed flags, the signing-key
// defaults and list, and the records whose wire order differs from their members.
#include <gtest/gtest.h>

#include <stdexcept>

#include "messages/qvException.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "support/qvWireBytes.h"
#include "voskdns/zxNetTypes.h"

using qvtest::WireBytes;

namespace
{
// Gives the record's exact bytes, embedded zeros included, so that tests compare the wire layout
// itself and not just a round trip.
template <typename T>
std::string bytesOf(const T& inRecord)
{
	qvDynamicNetWriter theWriter(64);
	theWriter << inRecord;
	return std::string(reinterpret_cast<const char*>(theWriter.getBuffer()), theWriter.count());
}

// The final count check fails when a reader leaves bytes unread, which would otherwise shift
// whatever record came next. Lists in outRecord are not cleared first.
template <typename T>
void readAll(const std::string& inBytes, T& outRecord)
{
	qvNetReader theReader(inBytes.data(), static_cast<un32>(inBytes.size()));
	theReader >> outRecord;
	EXPECT_EQ(theReader.count(), inBytes.size());
}

// A zone up to its association list: identifier, two bytes, six flags, two texts, then the key
// part as given, the address and the rest.
std::string zoneBytes(const std::string& inKeyPart, const std::string& inAssociations)
{
	// Of the two counts after the IPv4 address, u32(1) belongs to addresses1 and u32(0) to
	// addresses2. inAssociations must start with its own count, even when it is zero.
	return WireBytes()
	    .text("example.com.").text("v").text("").text("")
	    .u8(3).u8(4)
	    .flag(true).flag(false).flag(false).flag(false).flag(false).flag(true)
	    .text("t1").text("t2")
	    .raw(inKeyPart)
	    .ipv4(10, 0, 0, 1)
	    .u32(1).ipv6(1)
	    .u32(0)
	    .u8(9).text("t3").u32(1700000000).text("t4")
	    .flag(false).flag(false).flag(true).flag(false)
	    .raw(inAssociations);
}

// An absent key is this single zero byte, with no texts after it; a present one is a 1 followed by
// its three texts.
const std::string kNoKey = WireBytes().u8(0);
const std::string kKey = WireBytes().u8(1).text("k1").text("k2").text("k3");
// After the count, each entry starts with its kind: 0 for a VPC, 1 for a VNet. The network's ID
// follows, then two texts for the VPC, but a 32-bit association type and one text for the VNet.
const std::string kTwoAssociations = WireBytes()
                                         .u32(2)
                                         .u32(0).u32(41).text("vpc-1").text("eu-west-1")
                                         .u32(1).u32(42).u32(2).text("vnet");
}

TEST(zxNetTypes, ZoneWithKeyAndAssociations)
{
	const std::string kBytes = zoneBytes(kKey, kTwoAssociations);
	zxZone theZone;
	readAll(kBytes, theZone);
	EXPECT_EQ(theZone.identifier.asString(), "example.com.[v]");
	EXPECT_EQ(theZone.byte1, 3u);
	EXPECT_EQ(theZone.byte2, 4u);
	ASSERT_TRUE(theZone.key.has_value());
	EXPECT_EQ(theZone.key->text3, "k3");
	ASSERT_EQ(theZone.addresses1.size(), 1u);
	EXPECT_TRUE(theZone.addresses2.empty());
	EXPECT_EQ(theZone.byte3, 9);
	EXPECT_TRUE(theZone.flags2[2]);
	ASSERT_EQ(theZone.associations.size(), 2u);
	// Given a pointer, boost::get returns null when the variant holds another alternative, so the
	// assertion has to come before the first use.
	const auto* theVpc = boost::get<qv::Aws::VpcAssociation>(&theZone.associations[0]);
	ASSERT_NE(theVpc, nullptr);
	// The bytes carry just the ID 41; the object type in the reference is supplied by the reader.
	EXPECT_EQ(theVpc->network(), qvObjReference(objectType_cloudNetwork, 41));
	EXPECT_EQ(theVpc->text2(), "eu-west-1");
	const auto* theVNet = boost::get<qv::Azure::VNetAssociation>(&theZone.associations[1]);
	ASSERT_NE(theVNet, nullptr);
	EXPECT_EQ(theVNet->network(), qvObjReference(objectType_cloudNetwork, 42));
	EXPECT_EQ(theVNet->type(), 2);
	EXPECT_EQ(theVNet->text(), "vnet");
	// Writing back what was read must give the same bytes, which also covers the fields not
	// checked one by one above.
	EXPECT_EQ(bytesOf(theZone), kBytes);
}

TEST(zxNetTypes, ZoneWithoutKeySendsOneByteAndRemovesAKey)
{
	zxZone theZone;
	readAll(zoneBytes(kKey, WireBytes().u32(0)), theZone);
	ASSERT_TRUE(theZone.key.has_value());
	// Reading appends to this list, so it is emptied to leave one address after the second read;
	// otherwise the bytes compared at the end would hold two. The key needs no such step, because
	// the zero byte resets it.
	theZone.addresses1.clear();
	readAll(zoneBytes(kNoKey, WireBytes().u32(0)), theZone);
	EXPECT_FALSE(theZone.key.has_value());
	EXPECT_EQ(theZone.addresses1.size(), 1u);
	EXPECT_EQ(bytesOf(theZone), zoneBytes(kNoKey, WireBytes().u32(0)));
}

// Two reads into one zone double its lists: 1 + 1 addresses and 2 + 2 associations. Code that
// reuses a zone must clear them itself or start from a new object.
TEST(zxNetTypes, ZoneListsAreAppended)
{
	zxZone theZone;
	readAll(zoneBytes(kNoKey, kTwoAssociations), theZone);
	readAll(zoneBytes(kNoKey, kTwoAssociations), theZone);
	EXPECT_EQ(theZone.addresses1.size(), 2u);
	EXPECT_EQ(theZone.associations.size(), 4u);
}

TEST(zxNetTypes, UnknownAssociationKindFailsWith261)
{
	// One association of kind 2, one past the two known kinds. Its remaining fields are present,
	// so the failure comes from the kind and not from a lack of data.
	const std::string kBytes = zoneBytes(kNoKey, WireBytes().u32(1).u32(2).u32(41).text("a").text("b"));
	zxZone theZone;
	qvNetReader theReader(kBytes.data(), static_cast<un32>(kBytes.size()));
	try
	{
		theReader >> theZone;
		FAIL() << "kind 2 was read";
	}
	catch (const qvException& inException)
	{
		EXPECT_EQ(inException.code(), 261);
		EXPECT_TRUE(inException.is("Error traversing variant during load"));
	}
	// The entry that failed must not be left in the list half read.
	EXPECT_TRUE(theZone.associations.empty());
}

TEST(zxNetTypes, AssociationReplacesTheVariantsAlternative)
{
	const std::string kVNet = WireBytes().u32(1).u32(7).u32(1).text("n");
	// Starts as a VPC, alternative 0, so that loading kind 1 has to change the type held and not
	// just fill in fields.
	qv::CloudNetworkAssociation theAssociation = qv::Aws::VpcAssociation(qv::Aws::Vpc{"a", "b"});
	qvNetReader theReader(kVNet.data(), static_cast<un32>(kVNet.size()));
	qv::load_variant(theReader, theAssociation);
	EXPECT_EQ(theAssociation.which(), 1);
	const auto& theVNet = boost::get<qv::Azure::VNetAssociation>(theAssociation);
	EXPECT_EQ(theVNet.network(), qvObjReference(objectType_cloudNetwork, 7));
	EXPECT_EQ(theVNet.type(), 1);
	EXPECT_EQ(theVNet.text(), "n");
	// Equality takes the reference, the association type and the text.
	const qv::Azure::VNetAssociation theByReference(qv::Azure::VNetAssociationType(1),
	                                                qvObjReference(objectType_cloudNetwork, 7));
	EXPECT_TRUE(theByReference == qv::Azure::VNetAssociation(qv::Azure::VNetAssociationType(1),
	                                                         qvObjReference(objectType_cloudNetwork, 7)));
	// These two differ from theByReference in one thing each: here the text, "n" against none
	// given, and below the association type, 1 against 2.
	EXPECT_TRUE(theByReference != theVNet);
	EXPECT_TRUE(theByReference != qv::Azure::VNetAssociation(qv::Azure::VNetAssociationType(2),
	                                                         qvObjReference(objectType_cloudNetwork, 7)));
	// A VPC made from the cloud's VPC has no network yet: the undefined ID travels.
	qvDynamicNetWriter theWriter(32);
	qv::save_variant(theWriter, qv::Aws::VpcAssociation(qv::Aws::Vpc{"a", "b"}));
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(theWriter.getBuffer()), theWriter.count()),
	          WireBytes().u32(0).u32(0xFFFFFFFF).text("a").text("b").str());
}

TEST(zxNetTypes, ServerInfoSendsItsLastFlagsReversed)
{
	zxServerInfo theInfo;
	theInfo.value1 = 5;
	theInfo.text1 = "ns1";
	// 0x102 is 258, and its low byte, 2, is what the expected bytes contain.
	theInfo.byte1 = 0x102; // one byte on the wire
	theInfo.flag2 = true;
	// The last two flags are flag3 and then flag2, so the true set in flag2 comes last. Fixed
	// bytes are needed to see this: a writer and a reader that both used member order would still
	// agree with each other.
	const std::string kBytes = WireBytes()
	                               .u32(0).u16(0).u16(0).u64(0)
	                               .u32(5).text("ns1").raw(std::string(16, '\0')).flag(false)
	                               .u8(2).u8(0).raw(std::string(32, '\0'))
	                               .text("").text("").text("").text("")
	                               .flag(false).flag(true);
	EXPECT_EQ(bytesOf(theInfo), kBytes);
	zxServerInfo theRead;
	readAll(kBytes, theRead);
	EXPECT_TRUE(theRead.flag2);
	EXPECT_FALSE(theRead.flag3);
}

TEST(zxNetTypes, SigningKeyDefaultsAndList)
{
	const zxSigningKeyDescriptor theDefault;
	const std::string kDefault = WireBytes()
	                                 .u32(0).u16(0).u16(0).u64(0)
	                                 .text("").flag(false).flag(false).u8(5)
	                                 .u32(128).u32(0).u32(259200).u32(259200).u32(864000).u32(0).u32(2592000).u32(0);
	EXPECT_EQ(bytesOf(theDefault), kDefault);

	zxSigningKeyDescriptor theOther;
	theOther.keyStorageProvider = "Microsoft Software Key Storage Provider";
	zxSigningKeyDescriptor theUpper = theOther;
	theUpper.keyStorageProvider = "MICROSOFT SOFTWARE KEY STORAGE PROVIDER";
	// The provider name is compared without regard to case, while a different key length makes the
	// keys unequal.
	EXPECT_TRUE(theOther == theUpper);
	theUpper.keyLength = 256;
	EXPECT_FALSE(theOther == theUpper);

	// The list starts with one descriptor to show that reading appends: 1 + 2 = 3.
	std::vector<zxSigningKeyDescriptor> theList(1);
	const std::string kList = WireBytes().u32(2).raw(kDefault).raw(kDefault);
	readAll(kList, theList);
	EXPECT_EQ(theList.size(), 3u);
	// Announces 1000 descriptors but holds one. The list must come out unchanged at 3, without
	// even the complete one, unlike the settings reader, which keeps what it had read.
	const std::string kHuge = WireBytes().u32(1000).raw(kDefault);
	qvNetReader theReader(kHuge.data(), static_cast<un32>(kHuge.size()));
	EXPECT_THROW(theReader >> theList, std::out_of_range);
	EXPECT_EQ(theList.size(), 3u);
}

TEST(zxNetTypes, RecordsWhoseWireOrderDiffersFromTheirMembers)
{
	zxCachedDNSEntry theEntry;
	theEntry.flag = true;
	theEntry.type = 28;
	theEntry.value1 = 1;
	theEntry.value2 = 2;
	theEntry.text1 = "a";
	// The flag is set first but travels last, after the three texts, the 16-bit type and the two
	// values. Distinct numbers make a swapped pair visible.
	EXPECT_EQ(bytesOf(theEntry), WireBytes().text("a").text("").text("").u16(28).u32(1).u32(2).flag(true).str());

	const zxZoneError theError("t1", "t2", 7, "t3");
	EXPECT_EQ(bytesOf(theError), WireBytes().text("t1").text("t2").u16(7).text("t3").str());
	// The last text takes no part in equality, so errors that differ just there count as the same;
	// the number does take part, as the next line shows.
	EXPECT_TRUE(theError == zxZoneError("t1", "t2", 7, "other"));
	EXPECT_FALSE(theError == zxZoneError("t1", "t2", 8, "t3"));

	zxUpdateError theUpdate{9, 3, "u"};
	EXPECT_EQ(bytesOf(theUpdate), WireBytes().u32(9).u16(3).text("u").str());
	EXPECT_EQ(bytesOf(zxLocalZoneDataEntry{16, "x"}), WireBytes().u16(16).text("x").str());
	// The time travels as a 32-bit number ahead of the text.
	EXPECT_EQ(bytesOf(qvZoneTimeStamp{qvDateTime(5u), "s"}), WireBytes().u32(5).text("s").str());
}

// The record change list's wire form and the two pair encodings, against bytes written field by
// field: the records in putResourceRecord order (the ID last).
#include <gtest/gtest.h>

#include <stdexcept>

#include "datastruct/qvRecordChangeList.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "netobjects/qvNetReader.h"
#include "support/qvWireBytes.h"

using qvtest::WireBytes;

namespace
{
std::string bytesOf(const qvNetWriter& inWriter)
{
	return std::string(reinterpret_cast<const char*>(inWriter.getBuffer()), inWriter.count());
}

const std::string kEmptyRecord = WireBytes().text("").text("").u16(0).text("").text("").u32(0).u8(1).u32(0xFFFFFFFF);

std::string recordBytes(const std::string& inName, const std::string& inTTL, std::uint16_t inType,
                        const std::string& inData, const std::string& inComment, std::uint32_t inAging, bool inEnabled,
                        std::uint32_t inID)
{
	return WireBytes().text(inName).text(inTTL).u16(inType).text(inData).text(inComment).u32(inAging).flag(inEnabled).u32(
	    inID);
}

qvRecordChangeList twoEntries()
{
	qvRecordChangeList theList;
	qvRecordChangeList::entry theCreate;
	theCreate.type = qvRecordChangeList::type_create;
	theCreate.newRecNo = 4;
	theCreate.prevRecordID = 17;
	theCreate.after = qvResourceRecord(nullptr, "www", "3600", kARecord, "", "new", 0, true);
	theList.addEntry(theCreate);
	qvRecordChangeList::entry theModify;
	theModify.type = qvRecordChangeList::type_modify;
	theModify.newRecNo = 2;
	theModify.before = qvResourceRecord(nullptr, 30, "mail", "", kMXRecord, "10\tmx1", "", 5, true);
	theModify.after = qvResourceRecord(nullptr, 30, "mail", "", kMXRecord, "20\tmx1", "", 5, false);
	theList.addEntry(theModify);
	return theList;
}

const std::string kTwoEntries = WireBytes()
                                    .u32(2)
                                    .u8(1).u32(0xFFFFFFFF).u32(4).u32(17)
                                    .raw(kEmptyRecord)
                                    .raw(recordBytes("www", "3600", 1, "", "new", 0, true, 0xFFFFFFFF))
                                    .u8(2).u32(0xFFFFFFFF).u32(2).u32(0xFFFFFFFF)
                                    .raw(recordBytes("mail", "", 15, "10\tmx1", "", 5, true, 30))
                                    .raw(recordBytes("mail", "", 15, "20\tmx1", "", 5, false, 30));
}

TEST(qvRecordChangeList, AnEmptyRecordTakesFifteenBytes)
{
	EXPECT_EQ(kEmptyRecord.size(), 15u);
}

TEST(qvRecordChangeList, WritesEntriesWithTheIdLast)
{
	qvDynamicNetWriter theWriter(256);
	theWriter << twoEntries();
	EXPECT_EQ(bytesOf(theWriter), kTwoEntries);

	qvDynamicNetWriter theEmpty(16);
	theEmpty << qvRecordChangeList();
	EXPECT_EQ(bytesOf(theEmpty), WireBytes().u32(0).str());
}

TEST(qvRecordChangeList, ReadsEntriesAndNumbersThem)
{
	qvRecordChangeList theList = twoEntries(); // replaced, not appended to
	qvNetReader theReader(kTwoEntries.data(), static_cast<un32>(kTwoEntries.size()));
	theReader >> theList;
	EXPECT_EQ(theReader.count(), kTwoEntries.size());
	ASSERT_EQ(theList.size(), 2u);
	const auto& theFirst = theList.getNthEntry(0);
	EXPECT_EQ(theFirst.type, qvRecordChangeList::type_create);
	EXPECT_EQ(theFirst.oldRecNo, -1);
	EXPECT_EQ(theFirst.newRecNo, 4);
	EXPECT_EQ(theFirst.prevRecordID, 17u);
	EXPECT_EQ(theFirst.listIndex, 0u);
	EXPECT_EQ(theFirst.before.recordID(), kNoRecordID);
	EXPECT_EQ(theFirst.after.name(), "www");
	EXPECT_EQ(theFirst.after.comment(), "new");
	const auto& theSecond = theList.getNthEntry(1);
	EXPECT_EQ(theSecond.listIndex, 1u);
	EXPECT_EQ(theSecond.before.recordID(), 30u);
	EXPECT_EQ(theSecond.before.aging(), 5u);
	EXPECT_EQ(theSecond.after.data(), "20\tmx1");
	EXPECT_FALSE(theSecond.after.isEnabled());
}

TEST(qvRecordChangeList, ShortListsFailTheRead)
{
	// Cut inside the second entry, and a count beyond what the bytes can hold.
	const std::string theCut = kTwoEntries.substr(0, kTwoEntries.size() - 3);
	const std::string theHuge = WireBytes().u32(0x10000000).raw(kTwoEntries.substr(4));
	for (const std::string& theBytes : {theCut, theHuge})
	{
		qvRecordChangeList theList;
		qvNetReader theReader(theBytes.data(), static_cast<un32>(theBytes.size()));
		EXPECT_THROW(theReader >> theList, std::out_of_range);
		EXPECT_FALSE(theReader.good());
		EXPECT_LE(theList.size(), 2u);
	}
}

TEST(qvRecordChangeList, PairEncodings)
{
	qvDynamicNetWriter theWriter(64);
	theWriter << std::pair<unsigned int, unsigned int>(3, 0x01020304);
	theWriter << std::pair<unsigned int, qvIPv6>(2, qvIPv6(qvIPAddress("10.0.0.5")));
	const std::string kBytes = WireBytes().u32(3).u32(0x01020304).u32(2).ipv4(10, 0, 0, 5);
	EXPECT_EQ(bytesOf(theWriter), kBytes);

	qvNetReader theReader(kBytes.data(), static_cast<un32>(kBytes.size()));
	std::pair<unsigned int, unsigned int> theIDs;
	std::pair<unsigned int, qvIPv6> theAddress;
	theReader >> theIDs >> theAddress;
	EXPECT_EQ(theIDs, (std::pair<unsigned int, unsigned int>(3, 0x01020304)));
	EXPECT_EQ(theAddress.first, 2u);
	EXPECT_EQ(theAddress.second.asIPAddress().dottedFormat(), "10.0.0.5");
	EXPECT_EQ(theReader.count(), 28u);
}

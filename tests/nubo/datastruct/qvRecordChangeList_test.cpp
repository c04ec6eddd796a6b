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
// The length is passed explicitly because the wire bytes hold zero bytes: a string built from the
// pointer alone would end at the first one, for a list count at its very first byte.
std::string bytesOf(const qvNetWriter& inWriter)
{
	return std::string(reinterpret_cast<const char*>(inWriter.getBuffer()), inWriter.count());
}

// An untouched record as the writer puts it out: each empty text takes one byte, type and aging
// are 0, the enabled flag is 1 and the ID is 0xFFFFFFFF. It must stay above kTwoEntries, which is
// built from it during static initialization in order of definition.
const std::string kEmptyRecord = WireBytes().text("").text("").u16(0).text("").text("").u32(0).u8(1).u32(0xFFFFFFFF);

// Arguments come in wire order, so a change of the record layout is made here and in kEmptyRecord
// together. A text takes its length plus one byte: "www" with TTL "3600" and comment "new" gives 4
// + 5 + 2 + 1 + 4 + 4 + 1 + 4 = 25 bytes.
std::string recordBytes(const std::string& inName, const std::string& inTTL, std::uint16_t inType,
                        const std::string& inData, const std::string& inComment, std::uint32_t inAging, bool inEnabled,
                        std::uint32_t inID)
{
	return WireBytes().text(inName).text(inTTL).u16(inType).text(inData).text(inComment).u32(inAging).flag(inEnabled).u32(
	    inID);
}

// One entry of each shape: the create sets only its after record and leaves before and oldRecNo at
// their defaults, while the modify sets both records but no prevRecordID. Anything left unset must
// therefore show up in kTwoEntries as the empty record or as 0xFFFFFFFF.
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

// The count, then for each entry the type byte, old and new record number, the previous record's
// ID, and the before and after records. Both records are written whatever the type, so the create
// carries an empty before. The sizes are 4 + (13 + 15 + 25) + (13 + 25 + 25) = 120 bytes.
const std::string kTwoEntries = WireBytes()
                                    .u32(2)
                                    .u8(1).u32(0xFFFFFFFF).u32(4).u32(17)
                                    .raw(kEmptyRecord)
                                    .raw(recordBytes("www", "3600", 1, "", "new", 0, true, 0xFFFFFFFF))
                                    .u8(2).u32(0xFFFFFFFF).u32(2).u32(0xFFFFFFFF)
                                    .raw(recordBytes("mail", "", 15, "10\tmx1", "", 5, true, 30))
                                    .raw(recordBytes("mail", "", 15, "20\tmx1", "", 5, false, 30));
}

// Four one-byte texts, two bytes of type, four of aging, one flag and four of ID make 4 + 2 + 4 +
// 1 + 4 = 15. This pins the expected bytes themselves before other tests build on them.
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

// The list index is not part of the wire form, so the reader has to assign it from the position: 0
// and 1 here. The 0xFFFFFFFF written for an unset oldRecNo must come back as the signed -1, and
// the reader must stop exactly at the last byte.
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
	// Only the four count bytes are replaced, so two whole entries still follow a count of
	// 268435456. The read has to fail without making room for entries that never arrive; at most
	// two in the list allows both for refusing the count at once and for stopping after the real
	// entries.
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

// Each pair is written as first, then second, with nothing between them. The IPv4 address travels
// in the 16-byte IPv6 form, so the two pairs take 4 + 4 + 4 + 16 = 28 bytes, and asIPAddress must
// give the dotted IPv4 text back.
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

namespace
{
// Taking int lets callers write 0xFF in the braces, which would be a narrowing error for a signed
// char. Adding one byte at a time also keeps the zeros that a string literal would end at.
std::string hexBytes(std::initializer_list<int> inBytes)
{
	std::string theBytes;
	for (const int theByte : inBytes)
		theBytes.push_back(static_cast<char>(theByte));
	return theBytes;
}

// Every line logged while it lives, with its level.
class qvChangeListLogLines
{
public:
	// The lines are static because the registered handler is a static function with no object to
	// write to. Clearing them first keeps out what an earlier instance collected; two instances
	// alive together would share and clear the same lines.
	qvChangeListLogLines()
	{
		lines().clear();
		qvInfoLog::registerHandler(&handler, 7);
	}
	~qvChangeListLogLines() { qvInfoLog::unRegisterHandler(&handler); }
	static std::vector<std::string>& lines()
	{
		static std::vector<std::string> theLines;
		return theLines;
	}

private:
	static bool handler(qvInfoLogLevel, const std::string& inText)
	{
		// Assertion reports arrive through the same log, so they are left out; otherwise one of
		// them would break the exact comparison of the expected lines.
		if (inText.find("Assertion failed.") == std::string::npos)
			lines().push_back(inText);
		return true;
	}
};
} // namespace

TEST(qvRecordChangeList, TheEmptyListIsFourZeroBytesAndLogsThatItIsEmpty)
{
	const qvRecordChangeList theList;
	qvDynamicNetWriter theWriter(16);
	theWriter << theList;
	EXPECT_EQ(bytesOf(theWriter), hexBytes({0, 0, 0, 0}));

	// The target starts with two entries, so an empty result shows that reading a count of 0
	// clears the list rather than leaving it as it was.
	qvRecordChangeList theRead = twoEntries();
	const std::string theBytes = bytesOf(theWriter);
	qvNetReader theReader(theBytes.data(), static_cast<un32>(theBytes.size()));
	theReader >> theRead;
	EXPECT_TRUE(theRead.empty());

	qvChangeListLogLines theLog;
	theList.log(6);
	EXPECT_EQ(theLog.lines(), std::vector<std::string>{"The change list is empty."});
}

// The expected bytes are spelled out in hex instead of being built with WireBytes, so a mistake in
// that helper cannot hide the same mistake in the writer.
TEST(qvRecordChangeList, ACreateEntryHasTheBytesOfTheTable)
{
	qvRecordChangeList theList;
	theList.addCreateEntry(qvResourceRecord(nullptr, "www", "", kARecord, "10.0.0.1", "", 0, true), 3, 17,
	                       0xFFFFFFFF);
	const std::string kExpected = hexBytes({0x00, 0x00, 0x00, 0x01,
	                                        0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x11,
	                                        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0xFF, 0xFF,
	                                        0xFF, 0xFF,
	                                        0x77, 0x77, 0x77, 0x00, 0x00, 0x00, 0x01, 0x31, 0x30, 0x2E, 0x30, 0x2E, 0x30,
	                                        0x2E, 0x31, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF});
	qvDynamicNetWriter theWriter(128);
	theWriter << theList;
	EXPECT_EQ(bytesOf(theWriter), kExpected);

	// Read back: numbered, and written again byte for byte.
	qvRecordChangeList theRead;
	qvNetReader theReader(kExpected.data(), static_cast<un32>(kExpected.size()));
	theReader >> theRead;
	ASSERT_EQ(theRead.size(), 1u);
	EXPECT_EQ(theRead.getNthEntry(0).listIndex, 0u);
	EXPECT_EQ(theRead.getNthEntry(0).after.data(), "10.0.0.1");
	qvDynamicNetWriter theAgain(128);
	theAgain << theRead;
	EXPECT_EQ(bytesOf(theAgain), kExpected);
}

// The indexes assigned while reading must not leak into the output: writing the list again gives
// the very bytes it was read from.
TEST(qvRecordChangeList, AListReadBackIsWrittenWithTheSameBytes)
{
	qvRecordChangeList theRead;
	qvNetReader theReader(kTwoEntries.data(), static_cast<un32>(kTwoEntries.size()));
	theReader >> theRead;
	for (un32 i = 0; i < theRead.size(); ++i)
		EXPECT_EQ(theRead.getNthEntry(i).listIndex, i);
	qvDynamicNetWriter theWriter(256);
	theWriter << theRead;
	EXPECT_EQ(bytesOf(theWriter), kTwoEntries);
}

// A header line comes first, then one line for each entry in the order added. A create shows the
// new record, a delete the old one and a modify both, joined by a slash. The record texts come
// from asString with the same arguments the log has to use, so a change of its format does not
// break this test.
TEST(qvRecordChangeList, LogWritesOneLinePerEntry)
{
	qvRecordChangeList theList;
	const qvResourceRecord theOld(nullptr, "www", "", kARecord, "10.0.0.1", "", 0, true);
	const qvResourceRecord theNew(nullptr, "www", "", kARecord, "10.0.0.2", "", 0, true);
	theList.addCreateEntry(theNew, 1, 0xFFFFFFFF, 0xFFFFFFFF);
	theList.addModifyEntry(theOld, theNew, -1, 2);
	theList.addDeleteEntry(theOld, -1, 0xFFFFFFFF);
	const std::string theOldText = theOld.asString(true, false, '\t');
	const std::string theNewText = theNew.asString(true, false, '\t');
	qvChangeListLogLines theLog;
	theList.log(6);
	EXPECT_EQ(theLog.lines(), (std::vector<std::string>{"Logging out <Change Type - DNS Record> - for the change list:",
	                                                    "type_create - " + theNewText,
	                                                    "type_modify - " + theOldText + "/" + theNewText,
	                                                    "type_delete - " + theOldText}));
}

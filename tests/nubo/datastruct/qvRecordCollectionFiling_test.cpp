#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datastruct/qvRecordCollection.h"
#include "support/qvAssertionCapture.h"

namespace
{
qvResourceRecord filingRecord(const std::string& inName, qvResRecType inType, const std::string& inData)
{
	return qvResourceRecord(nullptr, inName, "", inType, inData, "", 0, true);
}

// The data of the records of a type in store order.
std::vector<std::string> storeOrder(const qvRecordCollection& inZone, qvResRecType inType)
{
	std::vector<std::string> theData;
	for (un32 i = 0; const qvResourceRecord* theRecord = inZone.getNthRecord(i, inType, kAnySection); ++i)
		theData.push_back(theRecord->data());
	return theData;
}
}

TEST(qvRecordCollectionFiling, RecordsOfATypeStayInFilingOrderAcrossRemovals)
{
	qvRecordCollection theZone("example.com.");
	theZone.addRecord(filingRecord("a", kARecord, "192.0.2.1"));
	theZone.addRecord(filingRecord("a", kAAAARecord, "::1"));
	qvResourceRecord* const theSecond = theZone.addRecord(filingRecord("b", kARecord, "192.0.2.2"));
	theZone.addRecord(filingRecord("c", kMXRecord, "10\tmx"));
	theZone.addRecord(filingRecord("d", kARecord, "192.0.2.3"), 0);
	EXPECT_EQ(storeOrder(theZone, kARecord), (std::vector<std::string>{"192.0.2.1", "192.0.2.2", "192.0.2.3"}));

	// The last record of the type leaves: the next one still goes to the end of its type.
	theZone.deleteRecord(theZone.getNthRecord(2, kARecord, kAnySection));
	theZone.addRecord(filingRecord("e", kARecord, "192.0.2.4"));
	EXPECT_EQ(storeOrder(theZone, kARecord), (std::vector<std::string>{"192.0.2.1", "192.0.2.2", "192.0.2.4"}));

	// A record re-filed under the type comes last, and one filed after it comes after it.
	qvResourceRecord* const theMoved = theZone.setRecordType(theZone.getNthRecord(0, kAAAARecord, kAnySection), kARecord);
	theMoved->setData("192.0.2.5");
	theZone.addRecord(filingRecord("f", kARecord, "192.0.2.6"));
	EXPECT_EQ(storeOrder(theZone, kARecord),
	          (std::vector<std::string>{"192.0.2.1", "192.0.2.2", "192.0.2.4", "192.0.2.5", "192.0.2.6"}));
	theZone.deleteRecords("b", kARecord);
	(void)theSecond;
	theZone.addRecord(filingRecord("g", kARecord, "192.0.2.7"));
	EXPECT_EQ(storeOrder(theZone, kARecord),
	          (std::vector<std::string>{"192.0.2.1", "192.0.2.4", "192.0.2.5", "192.0.2.6", "192.0.2.7"}));

	theZone.clear();
	theZone.addRecord(filingRecord("h", kARecord, "192.0.2.8"));
	EXPECT_EQ(storeOrder(theZone, kARecord), (std::vector<std::string>{"192.0.2.8"}));
}

TEST(qvRecordCollectionFiling, DuplicatesGoTheFirstStays)
{
	qvRecordCollection theZone("example.com.");
	theZone.addRecord(qvResourceRecord(nullptr, "www", "60", kARecord, "192.0.2.1", "first", 0, true));
	theZone.addRecord(filingRecord("other", kARecord, "192.0.2.1"));
	theZone.addRecord(qvResourceRecord(nullptr, "WWW", "", kARecord, "192.0.2.1", "second", 0, true));
	theZone.addRecord(qvResourceRecord(nullptr, "www", "", kARecord, "192.0.2.1", "off", 0, false));
	theZone.addRecord(qvResourceRecord(nullptr, "www", "", kARecord, "192.0.2.1", "third", 0, true));
	theZone.addRecord(qvResourceRecord(nullptr, "www", "", kARecord, "192.0.2.1", "off again", 0, false));
	theZone.addRecord(filingRecord("", kCAARecord, "0\tissue\tca"));
	theZone.addRecord(filingRecord("", kCAARecord, "0\tissue\tca"));
	theZone.removeDuplicates();
	std::vector<std::string> theComments;
	for (un32 i = 0; i < theZone.size(); ++i)
		theComments.push_back(theZone.getNthRecord(i)->name() + ":" + theZone.getNthRecord(i)->comment());
	EXPECT_EQ(theComments, (std::vector<std::string>{"www:first", "other:", "www:off", ":", ":"}));
	// The store is the list's: a record of the type added now is the last of its type.
	theZone.addRecord(filingRecord("new", kARecord, "192.0.2.9"));
	EXPECT_EQ(storeOrder(theZone, kARecord), (std::vector<std::string>{"192.0.2.1", "192.0.2.1", "192.0.2.1", "192.0.2.9"}));
}

TEST(qvRecordCollectionFiling, DuplicatesGoInALargeZone)
{
	// Enough records for the entries to be spread by their hashes before they are sorted: the later
	// copy of a record goes wherever the two stand, also when only the case of its texts differs.
	constexpr un32 kDistinct = 50000;
	constexpr un32 kRecords = 90000;
	qvRecordCollection theZone("example.com.");
	for (un32 i = 0; i < kRecords; ++i)
	{
		const un32 theHost = i % kDistinct;
		const std::string theName = (i >= kDistinct && theHost % 3 == 0 ? "Host" : "host") + std::to_string(theHost);
		theZone.addRecord(qvResourceRecord(nullptr, theName, "", kTXTRecord, "\"t" + std::to_string(theHost) + "\"",
		                                   std::to_string(i), 0, true));
	}
	theZone.removeDuplicates();
	ASSERT_EQ(theZone.size(), kDistinct);
	bool theFirstsStay = true;
	for (un32 i = 0; i < kDistinct; ++i)
		theFirstsStay = theFirstsStay && theZone.getNthRecord(i)->comment() == std::to_string(i);
	EXPECT_TRUE(theFirstsStay);
}

TEST(qvRecordCollectionFiling, DuplicatesGoAsAPairwiseComparisonFindsThem)
{
	// Texts of every length around the eight bytes taken at once, a capital at each place, bytes past
	// ASCII (which no case rule joins: 0xC1 is not 0xE1) and the characters next to the letters; the
	// records that go are those equal to an earlier one, found here one pair at a time.
	const std::string kLetters[] = {"a", "Z", "@", "[", "`", "{", "\xC1", "\xE1", "0", "."};
	std::vector<qvResourceRecord> theRecords;
	for (un32 i = 0; theRecords.size() < 6000; ++i)
	{
		const size_t theLength = 1 + i % 19;
		std::string theName(theLength, 'x');
		theName[i % theLength] = kLetters[i % 10][0];
		std::string theUpper = theName;
		for (char& theChar : theUpper)
			if (theChar >= 'a' && theChar <= 'z')
				theChar = static_cast<char>(theChar - 'a' + 'A');
		const std::string theData = "d" + std::to_string(i % 37);
		theRecords.push_back(qvResourceRecord(nullptr, theName, "", kTXTRecord, theData, "", 0, true));
		if (i % 3 == 0)
			theRecords.push_back(qvResourceRecord(nullptr, theUpper, "", kTXTRecord, theData, "", 0, true));
		if (i % 7 == 0)
			theRecords.push_back(qvResourceRecord(nullptr, theName, "", kARecord, theData, "", 0, true));
	}
	qvRecordCollection theZone("");
	for (const qvResourceRecord& theRecord : theRecords)
		theZone.addRecord(theRecord);
	std::vector<const qvResourceRecord*> theExpected;
	for (const qvResourceRecord& theRecord : theRecords)
	{
		bool theSeen = false;
		for (const qvResourceRecord* theEarlier : theExpected)
			if (*theEarlier == theRecord)
			{
				theSeen = true;
				break;
			}
		if (!theSeen)
			theExpected.push_back(&theRecord);
	}
	ASSERT_LT(theExpected.size(), theRecords.size());
	theZone.removeDuplicates();
	ASSERT_EQ(theZone.size(), theExpected.size());
	size_t theDifferent = 0;
	for (un32 i = 0; i < theZone.size(); ++i)
		if (theZone.getNthRecord(i)->name() != theExpected[i]->name() ||
		    theZone.getNthRecord(i)->type() != theExpected[i]->type() ||
		    theZone.getNthRecord(i)->data() != theExpected[i]->data())
			++theDifferent;
	EXPECT_EQ(theDifferent, 0u);
}

TEST(qvRecordCollectionFiling, DeletingFromAnyPlaceAndNothingElse)
{
	qvRecordCollection theZone("example.com.");
	std::vector<qvResourceRecord*> theRecords;
	for (int i = 0; i < 8; ++i)
		theRecords.push_back(theZone.addRecord(
		    filingRecord("n" + std::to_string(i), i % 2 ? kARecord : kTXTRecord, "data" + std::to_string(i))));
	qvRecordCollection theOther("example.com.");
	const qvResourceRecord* const theForeign = theOther.addRecord(filingRecord("n1", kARecord, "data1"));
	auto theNames = [&theZone]() {
		std::string theList;
		for (un32 i = 0; i < theZone.size(); ++i)
			theList += theZone.getNthRecord(i)->name() + " ";
		return theList;
	};

	// The last, the first, one fetched by row, one after another row was fetched, one by type.
	theZone.deleteRecord(theRecords[7]);
	theZone.deleteRecord(theRecords[0]);
	theZone.deleteRecord(theZone.getNthRecord(2));
	theZone.getNthRecord(3);
	theZone.deleteRecord(theRecords[1]);
	theZone.deleteRecord(theZone.getNthRecord(0, kTXTRecord));
	EXPECT_EQ(theNames(), "n4 n5 n6 ");
	EXPECT_EQ(storeOrder(theZone, kARecord), (std::vector<std::string>{"data5"}));
	EXPECT_EQ(storeOrder(theZone, kTXTRecord), (std::vector<std::string>{"data4", "data6"}));

	// A record deleted before, one of another collection and one of none: reported, nothing goes.
	for (const qvResourceRecord* theStranger : {static_cast<const qvResourceRecord*>(theRecords[7]), theForeign,
	                                            static_cast<const qvResourceRecord*>(nullptr)})
	{
		qvAssertionCapture theCapture;
		theZone.deleteRecord(theStranger);
		EXPECT_TRUE(theCapture.saw("false"));
		EXPECT_FALSE(theZone.containsRecord(theStranger));
	}
	EXPECT_EQ(theNames(), "n4 n5 n6 ");
	EXPECT_EQ(theOther.size(), 1u);
	EXPECT_EQ(theZone.recordIndex(theRecords[6]), 2u);
	EXPECT_EQ(theZone.recordIndex(theRecords[4]), 0u);

	// Emptied from the back, cleared, and filled again.
	theZone.deleteRecord(theRecords[6]);
	theZone.deleteRecord(theRecords[5]);
	EXPECT_EQ(theNames(), "n4 ");
	theZone.clear();
	EXPECT_TRUE(theZone.isEmpty());
	theZone.addRecord(filingRecord("m", kARecord, "again"));
	EXPECT_EQ(theNames(), "m ");
	EXPECT_EQ(storeOrder(theZone, kARecord), (std::vector<std::string>{"again"}));
	EXPECT_EQ(storeOrder(theZone, kTXTRecord), (std::vector<std::string>{}));
}

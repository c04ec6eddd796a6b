#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datastruct/qvRecordStore.h"

namespace
{
// An entry that counts the live ones, so that every entry is seen to be destroyed once.
struct CountedEntry
{
	static int sLive;
	std::string itsText;
	qvResRecType itsType = kUnknownRecord;

	CountedEntry() { ++sLive; }
	CountedEntry(qvResRecType inType, std::string inText) : itsText(std::move(inText)), itsType(inType) { ++sLive; }
	CountedEntry(CountedEntry&& inOther) noexcept : itsText(std::move(inOther.itsText)), itsType(inOther.itsType)
	{
		++sLive;
	}
	CountedEntry& operator=(CountedEntry&&) = default;
	~CountedEntry() { --sLive; }
};
int CountedEntry::sLive = 0;

struct CountedType
{
	qvResRecType operator()(const CountedEntry& inEntry) const { return inEntry.itsType; }
};
typedef qvRecordStore<CountedEntry, CountedType> CountedStore;

// The store as "type:text" in its order.
std::string storeWalk(const CountedStore& inStore)
{
	std::string theWalk;
	for (const auto& [theType, theEntry] : inStore)
		theWalk += std::to_string(theType) + ":" + theEntry.itsText + " ";
	return theWalk;
}

CountedEntry* fileEntry(CountedStore& ioStore, qvResRecType inType, const char* inText)
{
	return ioStore.add(inType, CountedEntry(inType, inText));
}
}

TEST(qvRecordStore, OrderedByTypeThenByFiling)
{
	{
		CountedStore theStore;
		EXPECT_TRUE(theStore.empty());
		EXPECT_EQ(theStore.begin(), theStore.end());
		CountedEntry* const theA1 = fileEntry(theStore, kARecord, "a1");
		fileEntry(theStore, kSOARecord, "soa");
		CountedEntry* const theA2 = fileEntry(theStore, kARecord, "a2");
		fileEntry(theStore, kEmptyLineRecord, "empty");
		fileEntry(theStore, kUnknownRecord, "comment");
		CountedEntry* const theMX = fileEntry(theStore, kMXRecord, "mx");
		EXPECT_EQ(storeWalk(theStore), "0:comment 1:a1 1:a2 6:soa 15:mx 400:empty ");
		EXPECT_EQ(theStore.size(), 6u);

		// Lookups by type.
		EXPECT_EQ(theStore.find(kARecord)->second.itsText, "a1");
		EXPECT_EQ(theStore.find(kARecord).data(), theA1);
		EXPECT_EQ(theStore.find(kNSRecord), theStore.end());
		EXPECT_EQ(theStore.lowerBound(kNSRecord)->first, kSOARecord);
		EXPECT_EQ(theStore.upperBound(kARecord)->second.itsText, "soa");
		EXPECT_EQ(theStore.upperBound(kEmptyLineRecord), theStore.end());
		int theAs = 0;
		for (auto theIt = theStore.lowerBound(kARecord); theIt != theStore.upperBound(kARecord); ++theIt)
			++theAs;
		EXPECT_EQ(theAs, 2);

		// A refiled entry keeps its address and goes after the others of its new type.
		fileEntry(theStore, kMXRecord, "mx2");
		theStore.refile(theA1, kARecord, kMXRecord);
		EXPECT_EQ(storeWalk(theStore), "0:comment 1:a2 6:soa 15:mx 15:mx2 15:a1 400:empty ");
		theStore.refile(theA2, kARecord, kNSRecord);
		EXPECT_EQ(theStore.find(kARecord), theStore.end());
		EXPECT_EQ(storeWalk(theStore), "0:comment 2:a2 6:soa 15:mx 15:mx2 15:a1 400:empty ");

		// A removed entry's place is used again; the new entry still goes last of its type.
		theStore.remove(theMX, kMXRecord);
		EXPECT_EQ(theStore.size(), 6u);
		CountedEntry* const theReused = fileEntry(theStore, kMXRecord, "mx3");
		EXPECT_EQ(theReused, theMX);
		EXPECT_EQ(storeWalk(theStore), "0:comment 2:a2 6:soa 15:mx2 15:a1 15:mx3 400:empty ");

		EXPECT_EQ(theStore.removeIf([](const CountedEntry& inEntry) { return inEntry.itsText.size() == 3; }), 3u);
		EXPECT_EQ(storeWalk(theStore), "0:comment 2:a2 15:a1 400:empty ");
		EXPECT_EQ(CountedEntry::sLive, 4);
		theStore.clear();
		EXPECT_EQ(CountedEntry::sLive, 0);
		EXPECT_EQ(storeWalk(theStore), "");
		fileEntry(theStore, kTXTRecord, "after");
		EXPECT_EQ(storeWalk(theStore), "16:after ");
	}
	// The destructor destroys what is still filed.
	EXPECT_EQ(CountedEntry::sLive, 0);
}

TEST(qvRecordStore, ManyEntriesKeepTheirAddressesAndOrder)
{
	// Filed and never asked by type: cleared and destroyed all the same.
	{
		CountedStore theUnlisted;
		for (int i = 0; i < 5000; ++i)
			fileEntry(theUnlisted, kTXTRecord, "t");
		theUnlisted.clear();
		EXPECT_EQ(CountedEntry::sLive, 0);
		for (int i = 0; i < 3000; ++i)
			fileEntry(theUnlisted, kTXTRecord, "t");
		EXPECT_EQ(CountedEntry::sLive, 3000);
	}
	EXPECT_EQ(CountedEntry::sLive, 0);

	// Enough entries for several blocks, every third removed and filed again.
	CountedStore theStore;
	std::vector<CountedEntry*> theEntries;
	for (int i = 0; i < 20000; ++i)
		theEntries.push_back(fileEntry(theStore, i % 2 ? kARecord : kAAAARecord, std::to_string(i).c_str()));
	for (int i = 0; i < 20000; i += 3)
		theStore.remove(theEntries[i], i % 2 ? kARecord : kAAAARecord);
	for (int i = 0; i < 20000; i += 3)
		fileEntry(theStore, kARecord, ("again" + std::to_string(i)).c_str());
	for (int i = 1; i < 20000; i += 3)
		EXPECT_EQ(theEntries[i]->itsText, std::to_string(i));
	EXPECT_EQ(theStore.size(), 20000u);
	EXPECT_EQ(CountedEntry::sLive, 20000);

	// The A records: the odd numbers not removed in filing order, then the ones filed again.
	std::vector<std::string> theAs;
	for (auto theIt = theStore.find(kARecord); theIt != theStore.upperBound(kARecord); ++theIt)
		theAs.push_back(theIt->second.itsText);
	std::vector<std::string> theExpected;
	for (int i = 1; i < 20000; i += 2)
		if (i % 3 != 0)
			theExpected.push_back(std::to_string(i));
	for (int i = 0; i < 20000; i += 3)
		theExpected.push_back("again" + std::to_string(i));
	EXPECT_EQ(theAs, theExpected);
}

TEST(qvRecordStore, RemovalsInAnyOrderThenClearAndDestroy)
{
	// Removed from the back, from the front and in between, the types mixed: the others keep their
	// order, and a clear or the end of the store destroys each remaining entry once, none of the
	// removed ones again.
	for (const bool theClear : {true, false})
	{
		{
			CountedStore theStore;
			std::vector<CountedEntry*> theEntries;
			for (int i = 0; i < 40; ++i)
				theEntries.push_back(
				    fileEntry(theStore, i % 3 ? kARecord : kMXRecord, ("a text longer than a short one " + std::to_string(i)).c_str()));
			for (const int i : {39, 38, 0, 1, 3, 20, 21, 10, 9, 30})
				theStore.remove(theEntries[i], i % 3 ? kARecord : kMXRecord);
			std::string theExpected;
			for (const qvResRecType theType : {kARecord, kMXRecord})
				for (int i = 0; i < 40; ++i)
					if ((i % 3 ? kARecord : kMXRecord) == theType && i != 39 && i != 38 && i != 0 && i != 1 && i != 3 &&
					    i != 20 && i != 21 && i != 10 && i != 9 && i != 30)
						theExpected += std::to_string(theType) + ":a text longer than a short one " + std::to_string(i) + " ";
			EXPECT_EQ(storeWalk(theStore), theExpected);
			EXPECT_EQ(CountedEntry::sLive, 30);
			if (theClear)
			{
				theStore.clear();
				EXPECT_EQ(CountedEntry::sLive, 0);
				EXPECT_TRUE(theStore.empty());
				EXPECT_EQ(storeWalk(theStore), "");
				fileEntry(theStore, kNSRecord, "after");
				fileEntry(theStore, kARecord, "again");
				EXPECT_EQ(storeWalk(theStore), std::to_string(kARecord) + ":again " + std::to_string(kNSRecord) + ":after ");
				EXPECT_EQ(CountedEntry::sLive, 2);
			}
		}
		EXPECT_EQ(CountedEntry::sLive, 0);
	}
}

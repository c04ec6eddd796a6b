// The record orders under the checked standard library, which verifies the comparisons it is handed
// (irreflexivity, ordered ranges) and checks every iterator the algorithms move. This test unit is
// compiled in that mode on its own; it only builds records and entries (which hold no standard
// containers) and calls the library's comparisons, so it shares no container layout with the library.
#define _GLIBCXX_DEBUG 1

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "datastruct/qvRecordCollection.h"

typedef qvResourceRecord RR;
typedef qvRecordCollection::recordData Entry;

namespace
{
// Several SOA records at the front, owner-less comments and ordinary records mixed in, in more than
// one section: enough elements for the partitioning steps of the sort to run.
std::vector<Entry> mixedEntries()
{
	std::vector<Entry> theEntries;
	for (int i = 0; i < 3; ++i)
	{
		theEntries.push_back({RR(nullptr, "", "", kSOARecord, "ns\tmail\t1\t2\t3\t4\t5", "", 0, true), kAnswerSection});
		theEntries.push_back({RR(nullptr, "", "", kUnknownRecord, "", "note", 0, true), kAnswerSection});
		theEntries.push_back({RR(nullptr, "", "", kUnknownRecord, "", "other", 0, true), kAuthoritySection});
		theEntries.push_back({RR(nullptr, "z", "", kSOARecord, "ns\tmail\t9\t2\t3\t4\t5", "", 0, true), kAuthoritySection});
	}
	const char* const kNames[] = {"www", "WWW", "mail", "a", "B", "_srv", "host", "x.y"};
	for (int i = 0; i < 24; ++i)
	{
		const char* theName = kNames[i % 8];
		const qvResRecType kTypes[] = {kARecord, kMXRecord, kTXTRecord, kDSRecord, kCAARecord, kWINSRecord};
		const qvResRecType theType = kTypes[i % 6];
		std::string theData = theType == kMXRecord ? std::to_string(i % 4) + "\tmx" : "d" + std::to_string(i % 3);
		if (i % 5 == 0)
			theData += "\textra";
		theEntries.push_back({RR(nullptr, theName, "", theType, theData, "", 0, i % 7 != 0),
		                      i % 3 == 0 ? kAuthoritySection : kAnswerSection});
	}
	return theEntries;
}
}

TEST(qvRecordSortOrder, CollectionOrdersSortUnderTheCheckedLibrary)
{
	qvRecordCollection::setupRecordTypeSortOrder();
	for (int theMode = 0; theMode < 2; ++theMode)
		for (const bool theReverse : {false, true})
		{
			std::vector<Entry> theEntries = mixedEntries();
			auto theLess = [theMode, theReverse](const Entry& inA, const Entry& inB) {
				return qvRecordCollection::compareForSort(inA, inB, theMode, theReverse) < 0;
			};
			std::sort(theEntries.begin(), theEntries.end(), theLess);
			EXPECT_TRUE(std::is_sorted(theEntries.begin(), theEntries.end(), theLess));
			// Within each section the SOA records lead and the owner-less comments close.
			EXPECT_EQ(theEntries.front().record.type(), kSOARecord);
			EXPECT_EQ(theEntries[1].record.type(), kSOARecord);
			EXPECT_EQ(theEntries[2].record.type(), kSOARecord);
			EXPECT_EQ(theEntries.back().record.type(), kUnknownRecord);
			EXPECT_TRUE(theEntries.back().record.name().empty());
			EXPECT_EQ(theEntries.back().section, kAuthoritySection);
		}
}

TEST(qvRecordSortOrder, FullCompareSortsAndOrdersASet)
{
	std::vector<RR> theRecords;
	for (const Entry& theEntry : mixedEntries())
		theRecords.push_back(theEntry.record);
	std::sort(theRecords.begin(), theRecords.end(), &RR::fullCompare);
	EXPECT_TRUE(std::is_sorted(theRecords.begin(), theRecords.end(), &RR::fullCompare));

	struct Less
	{
		bool operator()(const RR& inA, const RR& inB) const { return RR::fullCompare(inA, inB); }
	};
	std::set<RR, Less> theSet(theRecords.begin(), theRecords.end());
	// Records that differ only in the case of their owner name are one entry.
	const RR theLower(nullptr, "www", "", kARecord, "d0", "", 0, true);
	const RR theUpper(nullptr, "WWW", "", kARecord, "d0", "", 0, true);
	EXPECT_EQ(theSet.count(theLower), theSet.count(theUpper));
	EXPECT_LT(theSet.size(), theRecords.size());
}

TEST(qvRecordSortOrder, TheCheckedLibraryCatchesAnOrderThatIsNotStrict)
{
	// The shape of a rule that puts "SOA first" without making two SOA records equivalent: the check
	// this test unit relies on must refuse it.
	auto theBroken = [](const Entry& inA, const Entry&) { return inA.record.type() == kSOARecord; };
	EXPECT_DEATH(
	    {
		    std::vector<Entry> theEntries = mixedEntries();
		    std::sort(theEntries.begin(), theEntries.end(), theBroken);
	    },
	    "irreflexive");
}

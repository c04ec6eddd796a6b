/*
 * Checks a zone's records in the two orders the collection keeps: the list, which positions, moves
 * and sorting act on, and the store, which groups records by type in the order they were filed.
 * Small zones are built through record() and compared as texts from listOf() and namesOf(), while
 * checkCounts() holds the answers of countRecords() against a fresh walk of the store. Calls that
 * break a precondition run under a qvAssertionCapture, which lets the test see both the reported
 * condition and the state left behind. Pointers returned by a type change or an overwrite replace
 * the earlier ones, since the record may be filed anew.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datastruct/qvRecordCollection.h"
#include "support/qvAssertionCapture.h"
#include "util/qvProperties.h"
#include "util/qvStringUtils.h"

typedef qvResourceRecord RR;

namespace
{
// TTL is empty, aging 0 and the record enabled, so records made here differ only in what the
// caller passes. Tests that need another TTL, ID or a disabled record call the constructor
// directly.
RR record(const char* inName, qvResRecType inType, const char* inData, const char* inComment = "")
{
	return RR(nullptr, inName, "", inType, inData, inComment, 0, true);
}

// The list as "name/TYPE/data" texts.
std::vector<std::string> listOf(const qvRecordCollection& inZone)
{
	std::vector<std::string> theList;
	for (un32 i = 0; i < inZone.size(); ++i)
	{
		const RR* theRecord = inZone.getNthRecord(i);
		theList.push_back(theRecord->name() + "/" + RR::typeAsString(theRecord->type()) + "/" + theRecord->data());
	}
	return theList;
}

std::vector<std::string> namesOf(const qvRecordCollection& inZone)
{
	std::vector<std::string> theNames;
	for (un32 i = 0; i < inZone.size(); ++i)
		theNames.push_back(inZone.getNthRecord(i)->name());
	return theNames;
}

// A fresh walk of the store, to check what the caches answer.
un32 walkCount(const qvRecordCollection& inZone, qvResRecType inType, sectionType inSection)
{
	un32 theCount = 0;
	for (const auto& [theType, theEntry] : inZone.records())
		if ((inType == kAnyRecordType || theType == inType) && (inSection == kAnySection || theEntry.section == inSection))
			++theCount;
	return theCount;
}

// Asks for 6 types in 4 sections, so 24 counts, and the streamed text names the pair that failed.
// Calling it after each change does double duty: it checks the current counts and leaves them
// remembered, so a later change that forgets to update one of them shows up at the next call.
void checkCounts(const qvRecordCollection& inZone)
{
	for (const qvResRecType theType : {kAnyRecordType, kUnknownRecord, kARecord, kAAAARecord, kSOARecord, kNSRecord})
		for (const sectionType theSection : {kAnySection, kAnswerSection, kAuthoritySection, kAdditionalSection})
			EXPECT_EQ(inZone.countRecords(theType, theSection), walkCount(inZone, theType, theSection))
			    << theType << "/" << theSection;
}
}

// The position is the index to insert before; -1 or one past the end appends. The list grows as a,
// then b a, then b a c, then b a c d, and e at 2 gives b a e c d. The last name and its data are
// given in full and must be stored relative to the zone.
TEST(qvRecordCollection, AddingAtPositionsAndTheDefaultTTL)
{
	qvRecordCollection theZone("example.");
	EXPECT_TRUE(theZone.isEmpty());
	theZone.addRecord(record("a", kARecord, "192.0.2.1"));
	theZone.addRecord(record("b", kARecord, "192.0.2.2"), 0);
	theZone.addRecord(record("c", kARecord, "192.0.2.3"), -1);
	theZone.addRecord(record("d", kARecord, "192.0.2.4"), 99);
	RR* theInserted = theZone.addRecord(record("e.example.", kCNAMERecord, "a.example."), 2);
	EXPECT_EQ(namesOf(theZone), (std::vector<std::string>{"b", "a", "e", "c", "d"}));
	EXPECT_EQ(theInserted->collection(), &theZone);
	EXPECT_EQ(theInserted->data(), "a");
	EXPECT_EQ(theZone.size(), 5u);

	// A TTL control record is not filed: it sets the zone's default and addRecord returns null, so
	// a caller that passes such records must not use the result unchecked. The size stays at 5.
	RR theTTL(nullptr, "", "2h", kControlTTL, "", "", 0, true);
	EXPECT_EQ(theZone.addRecord(theTTL), nullptr);
	EXPECT_EQ(theZone.getDefaultTTL(), "2h");
	EXPECT_EQ(theZone.size(), 5u);
	theZone.setDefaultTTL(std::string("3h"));
	EXPECT_EQ(theZone.getDefaultTTLRecord().ttl(), "3h");
	EXPECT_EQ(theZone.getDefaultTTLRecord().type(), kControlTTL);

	// A position below -1 is reported, yet the record is still added, at the end.
	qvAssertionCapture theCapture;
	theZone.addRecord(record("f", kARecord, ""), -5, kAnswerSection);
	EXPECT_TRUE(theCapture.saw("inBefore >= -1"));
	EXPECT_EQ(namesOf(theZone).back(), "f");
	theZone.setDefaultTTL(record("", kARecord, ""));
	EXPECT_TRUE(theCapture.saw("inTTLRec.type() == kControlTTL"));

	// Clearing removes the records but keeps the zone name, so the collection can be filled again
	// for the same zone.
	theZone.clear();
	EXPECT_TRUE(theZone.isEmpty());
	EXPECT_EQ(theZone.getDomainName(), "example.");
}

TEST(qvRecordCollection, CountsFollowEveryChange)
{
	qvRecordCollection theZone("example.");
	theZone.addRecord(record("", kSOARecord, "ns\tmail\t1\t2\t3\t4\t5"));
	theZone.addRecord(record("", kNSRecord, "ns"));
	theZone.addRecord(record("", kUnknownRecord, "", "comment"));
	checkCounts(theZone);
	EXPECT_EQ(theZone.countRecords(kAnyRecordType, kAnySection), theZone.size());

	// Both counts are asked for before the add, so they are already remembered when the record
	// arrives. The add has to raise the count for its own type as well as the one for any type.
	const un32 theA = theZone.countRecords(kARecord, kAnswerSection);
	const un32 theAny = theZone.countRecords(kAnyRecordType, kAnswerSection);
	RR* theRecord = theZone.addRecord(record("www", kARecord, "192.0.2.1"), -1, kAnswerSection);
	EXPECT_EQ(theZone.countRecords(kARecord, kAnswerSection), theA + 1);
	EXPECT_EQ(theZone.countRecords(kAnyRecordType, kAnswerSection), theAny + 1);
	theZone.addRecord(record("ns", kARecord, "192.0.2.2"), -1, kAdditionalSection);
	checkCounts(theZone);
	theZone.addRecord(record("", kUnknownRecord, "", "more"), -1, kAuthoritySection);
	checkCounts(theZone);
	// The result must replace theRecord: the store is keyed by type, so a change of type files the
	// record anew and the delete that follows needs the current pointer.
	theRecord = theZone.setRecordType(theRecord, kAAAARecord);
	checkCounts(theZone);
	theZone.deleteRecord(theRecord);
	checkCounts(theZone);
	// A null name matches every owner, so this takes the comments from the answer and the
	// authority section alike.
	theZone.deleteRecords(nullptr, kUnknownRecord);
	checkCounts(theZone);
	theZone.sortCollection(1, false);
	checkCounts(theZone);
	theZone.clear();
	checkCounts(theZone);
	EXPECT_EQ(theZone.countRecords(), 0u);
	// Empty lines have a count of their own, which clear() must reset as well and which the next
	// add has to raise again.
	EXPECT_EQ(theZone.countEmptyLines(), 0u);
	theZone.addRecord(record("", kEmptyLineRecord, ""));
	EXPECT_EQ(theZone.countEmptyLines(), 1u);
}

// The second SOA is inserted at the front of the list but filed after the first in the store.
// Asking by type and section therefore gives "first" at 0, while the plain index finds "second"
// there. An index past the end gives null in both orders.
TEST(qvRecordCollection, NthRecordsInListAndStoreOrder)
{
	qvRecordCollection theZone("example.");
	theZone.addRecord(record("a", kARecord, "192.0.2.1"));
	RR* theSOA = theZone.addRecord(record("", kSOARecord, "first"));
	theZone.addRecord(record("b", kARecord, "192.0.2.2"), -1, kAdditionalSection);
	theZone.addRecord(record("", kSOARecord, "second"), 0);
	theZone.addRecord(record("c", kARecord, "192.0.2.3"));

	EXPECT_EQ(theZone.getNthRecord(0, kSOARecord, kAnySection), theSOA);
	EXPECT_EQ(theZone.getNthRecord(1, kSOARecord, kAnySection)->data(), "second");
	EXPECT_EQ(theZone.getNthRecord(2, kSOARecord, kAnySection), nullptr);
	EXPECT_EQ(namesOf(theZone), (std::vector<std::string>{"", "a", "", "b", "c"}));
	EXPECT_EQ(theZone.getNthRecord(4)->name(), "c");
	EXPECT_EQ(theZone.getNthRecord(5), nullptr);
	EXPECT_EQ(theZone.getNthSection(3), kAdditionalSection);

	// Walks continue from the last answer and restart for a smaller index or another query.
	EXPECT_EQ(theZone.getNthRecord(0, kARecord, kAnswerSection)->name(), "a");
	// The A records are filed as a, b, c, with b in the additional section. For answers only,
	// index 1 is therefore c and index 2 is null, but for any section index 1 is b. The calls
	// switch section and step back on purpose, so a walk remembered for one query cannot answer
	// another.
	EXPECT_EQ(theZone.getNthRecord(1, kARecord, kAnswerSection)->name(), "c");
	EXPECT_EQ(theZone.getNthRecord(2, kARecord, kAnswerSection), nullptr);
	EXPECT_EQ(theZone.getNthRecord(0, kARecord, kAdditionalSection)->name(), "b");
	EXPECT_EQ(theZone.getNthRecord(1, kARecord, kAnySection)->name(), "b");
	EXPECT_EQ(theZone.getNthRecord(0, kARecord, kAnswerSection)->name(), "a");
	// With any type the store order still counts, not the list: the A records a and c come first,
	// then the two SOA records, so index 3 is the second SOA. In list order it would be c.
	EXPECT_EQ(theZone.getNthRecord(3, kAnyRecordType, kAnswerSection)->data(), "second");
	EXPECT_EQ(theZone.getNthRecord(0, kAnyRecordType, kAdditionalSection)->name(), "b");

	// A change drops the remembered walk.
	EXPECT_EQ(theZone.getNthRecord(1, kARecord, kAnswerSection)->name(), "c");
	// Being first in the list does not make b2 first of its type: the answers are now a, c, b2.
	// Once c at index 1 is deleted, b2 moves up to index 1, which a walk remembered from before
	// the change would miss.
	theZone.addRecord(record("b2", kARecord, "192.0.2.9"), 0);
	EXPECT_EQ(theZone.getNthRecord(1, kARecord, kAnswerSection)->name(), "c");
	EXPECT_EQ(theZone.getNthRecord(2, kARecord, kAnswerSection)->name(), "b2");
	theZone.deleteRecord(theZone.getNthRecord(1, kARecord, kAnswerSection));
	EXPECT_EQ(theZone.getNthRecord(1, kARecord, kAnswerSection)->name(), "b2");

	// The list is now b2, SOA (second), a, SOA (first), b (additional section).
	EXPECT_EQ(theZone.recordIndex(theSOA), 3u);
	// With a section given, the result is the number of that section's records ahead of the record
	// in the list, even when the record itself belongs to another. No additional record stands
	// before this SOA, so it is 0; four answer records stand before b, so the next line gives 4.
	EXPECT_EQ(theZone.recordIndex(theSOA, kAdditionalSection), 0u);
	EXPECT_EQ(theZone.recordIndex(theZone.getNthRecord(4), kAnswerSection), 4u);
	EXPECT_EQ(theZone.recordIndex(theZone.getNthRecord(4), kAdditionalSection), 0u);
	EXPECT_EQ(theZone.recordIndex(theZone.getNthRecord(0)), 0u);
	// A record that is not in the collection is reported and answered with 0, which is also a
	// valid index; the result alone does not tell the two cases apart.
	qvAssertionCapture theCapture;
	const RR theStranger;
	EXPECT_EQ(theZone.recordIndex(&theStranger), 0u);
	EXPECT_TRUE(theCapture.saw("false"));
}

TEST(qvRecordCollection, RecordTypeChangesAndOverwrites)
{
	qvRecordCollection theZone("example.");
	theZone.addRecord(record("x", kAAAARecord, "2001:db8::1"));
	RR* theA = theZone.addRecord(record("a", kARecord, "192.0.2.1"));
	theZone.addRecord(record("y", kAAAARecord, "2001:db8::2"));
	// Setting the type a record already has returns the same pointer. A real change keeps its
	// place in the list, index 1, but files it last under the new type: x, y and then the changed
	// record, so index 2 there.
	EXPECT_EQ(theZone.setRecordType(theA, kARecord), theA);
	RR* theChanged = theZone.setRecordType(theA, kAAAARecord);
	EXPECT_EQ(theChanged->type(), kAAAARecord);
	EXPECT_EQ(theZone.getNthRecord(1), theChanged);
	EXPECT_EQ(theZone.getNthRecord(2, kAAAARecord), theChanged);
	EXPECT_EQ(theZone.countRecords(kARecord), 0u);
	EXPECT_TRUE(theZone.containsRecord(theChanged));
	// A type without records gives recordsEnd(), which must be checked before the iterator is
	// used. Otherwise it points to the record of that type filed first, here x.
	EXPECT_EQ(theZone.findRecordOfType(kARecord), theZone.recordsEnd());
	EXPECT_EQ(&theZone.findRecordOfType(kAAAARecord)->second.record, theZone.getNthRecord(0));

	// setRecord takes id, names, TTL, data, comment, enabled flag, properties and type, keeps aging.
	theChanged->setAging(55);
	theChanged->setFromComment(true);
	RR theNew(nullptr, 42, "mail.example.", "60", kMXRecord, "10\tmx.example.", "new", 9, false);
	theNew.properties().putString("first", "1");
	// The new values carry aging 9, yet the record keeps its 55 and its from-comment mark. Name
	// and data are clipped to the zone on the way in: "mail.example." becomes "mail" and
	// "10\tmx.example." becomes "10\tmx". The type changes too, so only the returned pointer is
	// used from here on.
	RR* theSet = theZone.setRecord(1, theNew);
	EXPECT_EQ(theZone.getNthRecord(1), theSet);
	EXPECT_EQ(theSet->type(), kMXRecord);
	EXPECT_EQ(theSet->name(), "mail");
	EXPECT_EQ(theSet->data(), "10\tmx");
	EXPECT_EQ(theSet->recordID(), 42u);
	EXPECT_EQ(theSet->ttl(), "60");
	EXPECT_EQ(theSet->comment(), "new");
	EXPECT_FALSE(theSet->isEnabled());
	EXPECT_EQ(theSet->aging(), 55u);
	EXPECT_TRUE(theSet->isFromComment());
	EXPECT_EQ(theSet->properties().getString("FIRST"), "1");
	EXPECT_EQ(theZone.findRecord(42), theSet);
	EXPECT_EQ(theZone.findRecord(43), nullptr);

	// Source and target must be different objects; overwriting a record with itself is reported.
	// Changing the type of a record from outside the collection is reported as well and hands back
	// the pointer it was given.
	qvAssertionCapture theCapture;
	theZone.setRecord(1, *theSet);
	EXPECT_TRUE(theCapture.saw("theRec != &inRec"));
	RR theStranger = record("s", kARecord, "");
	EXPECT_EQ(theZone.setRecordType(&theStranger, kTXTRecord), &theStranger);
	EXPECT_TRUE(theCapture.saw("false"));
}

TEST(qvRecordCollection, MovingRecords)
{
	// Each call builds its own four records, so no case starts from the order another one left
	// behind.
	auto theMoved = [](un32 inOld, un32 inNew) {
		qvRecordCollection theZone("example.");
		for (const char* theName : {"a", "b", "c", "d"})
			theZone.addRecord(record(theName, kARecord, ""));
		theZone.moveRecord(inOld, inNew);
		std::string theOrder;
		for (const std::string& theName : namesOf(theZone))
			theOrder += theName;
		return theOrder;
	};
	// The new index names the record to insert before, counted while the moved one is still in
	// place. Moving 0 to 2 puts a before c, giving bacd, so it lands at index 1; moving 3 to 1
	// puts d before b. The target must be below the size, so 4 is refused here and the order
	// stays, as it does for a source of 9.
	EXPECT_EQ(theMoved(0, 2), "bacd");
	EXPECT_EQ(theMoved(3, 1), "adbc");
	EXPECT_EQ(theMoved(0, 3), "bcad");
	EXPECT_EQ(theMoved(3, 0), "dabc");
	EXPECT_EQ(theMoved(2, 2), "abcd");
	qvAssertionCapture theCapture;
	EXPECT_EQ(theMoved(1, 4), "abcd");
	EXPECT_EQ(theMoved(9, 0), "abcd");
	EXPECT_EQ(theCapture.count(), 2u);
}

TEST(qvRecordCollection, FindingAndRemoving)
{
	qvRecordCollection theZone("example.");
	theZone.addRecord(record("www", kARecord, "192.0.2.1"));
	theZone.addRecord(record("WWW.example.", kARecord, "192.0.2.2"), -1, kAdditionalSection);
	theZone.addRecord(record("www", kTXTRecord, "text"));
	theZone.addRecord(record("mail", kMXRecord, "10\tmx"));

	// The search ignores case and takes relative and full names alike, so "www" of any type
	// matches two A records and one TXT. A null target only counts the matches, and a null name
	// matches every owner.
	EXPECT_EQ(theZone.findRecords(nullptr, "www", kAnyRecordType), 3u);
	EXPECT_EQ(theZone.findRecords(nullptr, "www.EXAMPLE.", kARecord), 2u);
	EXPECT_EQ(theZone.findRecords(nullptr, "www.example.", kARecord, kAnswerSection), 1u);
	EXPECT_EQ(theZone.findRecords(nullptr, nullptr, kARecord), 2u);
	EXPECT_EQ(theZone.findRecords(nullptr, "nothing", kAnyRecordType), 0u);

	qvRecordCollection theFound("other.");
	theFound.addRecord(record("old", kARecord, ""));
	// The target is emptied first, so "old" is gone. The records lie outside the zone "other." and
	// therefore get full names; they keep their case and their sections.
	EXPECT_EQ(theZone.findRecords(&theFound, "www", kARecord), 2u);
	ASSERT_EQ(theFound.size(), 2u);
	EXPECT_EQ(theFound.getNthRecord(0)->name(), "www.example.");
	EXPECT_EQ(theFound.getNthRecord(1)->name(), "WWW.example.");
	EXPECT_EQ(theFound.getNthSection(1), kAdditionalSection);
	// The target may be the collection itself.
	qvRecordCollection theSelf(theZone);
	// The matches have to be collected before the target is emptied: when both are the same
	// collection, emptying it first would leave nothing to find.
	EXPECT_EQ(theSelf.findRecords(&theSelf, "mail", kMXRecord), 1u);
	EXPECT_EQ(listOf(theSelf), (std::vector<std::string>{"mail/MX/10\tmx"}));

	// Case is ignored here too, but the name must be given as it is stored: "mail" is found and
	// "mail.example." is not, unlike in findRecords. Data and section are optional and narrow the
	// match when given.
	EXPECT_TRUE(theZone.containsRecord("WWW", kARecord, "192.0.2.2"));
	EXPECT_FALSE(theZone.containsRecord("www", kARecord, "192.0.2.2", kAnswerSection));
	EXPECT_TRUE(theZone.containsRecord("mail", kMXRecord));
	EXPECT_FALSE(theZone.containsRecord("mail.example.", kMXRecord));
	EXPECT_FALSE(theZone.containsRecord("mail", kARecord));
	{
		// kWINSRecord lies outside both ranges the condition allows, so asking for it is reported.
		// The block ends this capture before the one at the end of the test begins.
		qvAssertionCapture theCapture;
		theZone.containsRecord("mail", kWINSRecord);
		EXPECT_TRUE(theCapture.saw(
		    "inRecType < kNumRecordTypes || (inRecType >= kControlTTL && inRecType <= kControlGenerate)"));
	}

	// Names are compared as stored (relative), byte for byte.
	theZone.deleteRecords("WWW.example.", kARecord);
	// The full name matches no stored one, so nothing goes. "WWW" then removes only the additional
	// record and "www" only the other A record; the TXT record of the same name stays because its
	// type differs.
	EXPECT_EQ(theZone.size(), 4u);
	theZone.deleteRecords("WWW", kARecord);
	EXPECT_EQ(theZone.size(), 3u);
	EXPECT_EQ(theZone.countRecords(kARecord, kAdditionalSection), 0u);
	theZone.deleteRecords("www", kARecord);
	EXPECT_EQ(theZone.size(), 2u);
	EXPECT_EQ(listOf(theZone), (std::vector<std::string>{"www/TXT/text", "mail/MX/10\tmx"}));
	theZone.deleteRecords(nullptr, kAnyRecordType);
	EXPECT_TRUE(theZone.isEmpty());
	EXPECT_EQ(theZone.size(), 0u);

	qvAssertionCapture theCapture;
	const RR theStranger;
	theZone.deleteRecord(&theStranger);
	EXPECT_TRUE(theCapture.saw("false"));
}

TEST(qvRecordCollection, CallbacksAndRecommendedPositions)
{
	qvRecordCollection theZone("example.");
	theZone.addRecord(record("", kSOARecord, "ns\tmail\t1\t2\t3\t4\t5"));
	theZone.addRecord(record("", kNSRecord, "ns"));
	theZone.addRecord(record("", kMXRecord, "10\tmx"));
	theZone.addRecord(record("host", kARecord, "192.0.2.1"));

	// A new NS at the zone's top goes behind the NS already there, index 2, and a TXT behind the
	// last record of the same name, index 3. For host the place is the end, given as 0xFFFFFFFF,
	// the unsigned form of the -1 that addRecord takes as append. An SOA goes to the front
	// whatever its name.
	EXPECT_EQ(theZone.recommendedPosition("", kNSRecord), 2u);
	EXPECT_EQ(theZone.recommendedPosition("example.", kNSRecord), 2u);
	EXPECT_EQ(theZone.recommendedPosition("", kTXTRecord), 3u);
	EXPECT_EQ(theZone.recommendedPosition("host", kARecord), 0xFFFFFFFFu);
	EXPECT_EQ(theZone.recommendedPosition("host", kSOARecord), 0u);
	qvRecordCollection theEmpty("example.");
	EXPECT_EQ(theEmpty.recommendedPosition("", kTXTRecord), 0u);

	un32 theSeen = 0;
	// The visit follows the list and stops at the first record for which the callback returns
	// true; that record is the result. SOA, NS and MX are seen, so the count is 3. The lambda
	// captures nothing, and its counter comes in through the user data pointer.
	RR* theFound = theZone.doForEachRecord(
	    [](qvResourceRecord* inRecord, sectionType, void* inUserData) {
		    ++*static_cast<un32*>(inUserData);
		    return inRecord->type() == kMXRecord;
	    },
	    &theSeen);
	EXPECT_EQ(theSeen, 3u);
	EXPECT_EQ(theFound, theZone.getNthRecord(2));
	theSeen = 0;
	// With a callback that never returns true, all four records are visited and the result is
	// null.
	EXPECT_EQ(theZone.doForEachRecord([](qvResourceRecord*, sectionType, void* inUserData) {
		++*static_cast<un32*>(inUserData);
		return false;
	}, &theSeen), nullptr);
	EXPECT_EQ(theSeen, 4u);
}

TEST(qvRecordCollection, CopyAppendAndZoneNames)
{
	qvRecordCollection theSub("sub.example.");
	theSub.setDefaultTTL(std::string("1h"));
	RR* theMX = theSub.addRecord(record("", kMXRecord, "10\t"));
	theMX->setRecordID(7);
	theMX->properties().putString("k", "v");
	theSub.addRecord(record("www", kCNAMERecord, "host.other."), -1, kAuthoritySection);

	// A copy holds its own records, each pointing back to the copy, and takes over IDs, sections
	// and the default TTL.
	const qvRecordCollection theCopy(theSub);
	EXPECT_EQ(listOf(theCopy), listOf(theSub));
	EXPECT_EQ(theCopy.getDefaultTTL(), "1h");
	EXPECT_EQ(theCopy.getNthRecord(0)->recordID(), 7u);
	EXPECT_EQ(theCopy.getNthSection(1), kAuthoritySection);
	EXPECT_EQ(theCopy.getNthRecord(0)->collection(), &theCopy);

	qvRecordCollection theParent("example.");
	// Between different zones the names are rewritten: the empty owner of "sub.example." becomes
	// "sub", and so does the empty host in the MX data, while "host.other." lies outside and
	// stays. The records count as new ones in the parent, so ID and properties are not carried
	// over; the section is.
	theParent.append(theSub);
	EXPECT_EQ(listOf(theParent), (std::vector<std::string>{"sub/MX/10\tsub", "www.sub/CNAME/host.other."}));
	EXPECT_EQ(theParent.getNthRecord(0)->recordID(), 0xFFFFFFFFu);
	EXPECT_FALSE(theParent.getNthRecord(0)->hasProperties());
	EXPECT_EQ(theParent.getNthSection(1), kAuthoritySection);

	// Zone names that differ only in case count as the same zone, so the IDs stay. Appending a
	// collection to itself changes nothing; otherwise the loop would run over records it is
	// adding.
	qvRecordCollection theSame("SUB.EXAMPLE.");
	theSame.append(theSub);
	EXPECT_EQ(theSame.getNthRecord(0)->recordID(), 7u);
	theSame.append(theSame);
	EXPECT_EQ(theSame.size(), 2u);

	qvRecordCollection theAssigned("x.");
	theAssigned.addRecord(record("gone", kARecord, ""));
	theAssigned = theSub;
	EXPECT_EQ(theAssigned.getDomainName(), "sub.example.");
	EXPECT_EQ(listOf(theAssigned), listOf(theSub));
	EXPECT_EQ(theAssigned.getDefaultTTL(), "1h");

	// Re-clipping with a new zone name; names relative to the old zone stay.
	qvRecordCollection theZone("");
	theZone.addRecord(record("a.example.", kCNAMERecord, "b.example."));
	theZone.addRecord(record("c", kARecord, ""));
	// With true, names and data are clipped to the new zone: "a.example." becomes "a" and
	// "b.example." becomes "b". With false only the zone name changes and the stored texts stay,
	// so the same "a" then stands for "a.other.".
	theZone.setDomainName("example.", true);
	EXPECT_EQ(listOf(theZone), (std::vector<std::string>{"a/CNAME/b", "c/A/"}));
	theZone.setDomainName(std::string("other."), false);
	EXPECT_EQ(theZone.getDomainName(), "other.");
	EXPECT_EQ(theZone.getNthRecord(0)->fullyQualifiedName(), "a.other.");
	qvAssertionCapture theCapture;
	// A zone name is either empty or ends in a dot; anything else is reported.
	theZone.setDomainName("nodot", false);
	EXPECT_TRUE(theCapture.saw("inName.empty() || inName.back() == '.'"));
}

TEST(qvRecordCollection, RemoveDuplicates)
{
	qvRecordCollection theZone("example.");
	// Owner, type, data and the enabled flag decide whether two records are equal. TTL, comment
	// and the case of the owner do not, so the second record is a duplicate of this one, while the
	// disabled third is not.
	RR theFirst(nullptr, "www", "60", kARecord, "192.0.2.1", "first", 0, true);
	theZone.addRecord(theFirst);
	theZone.addRecord(RR(nullptr, "WWW", "120", kARecord, "192.0.2.1", "second", 0, true));
	theZone.addRecord(RR(nullptr, "www", "", kARecord, "192.0.2.1", "", 0, false));
	// CAA, comment and WINS records are left alone even when two of them look the same; the counts
	// of 2 below check this for each of the three types.
	theZone.addRecord(record("", kCAARecord, "0\tissue\tca.example"));
	theZone.addRecord(record("", kCAARecord, "0\tissue\tca.example"));
	theZone.addRecord(record("", kUnknownRecord, "", "same"));
	theZone.addRecord(record("", kUnknownRecord, "", "same"));
	theZone.addRecord(record("", kWINSRecord, "x"));
	theZone.addRecord(record("", kWINSRecord, "x"));
	// Two different records whose hashes are equal: both stay.
	ASSERT_EQ(RR::generateHashValue("nakmvxxv", kARecord, "192.0.2.1"),
	          RR::generateHashValue("tbdxatiq", kARecord, "192.0.2.1"));
	// Equal hashes only make two records candidates; the full comparison must still keep them
	// apart. If the hash function changes, the assertion above fails and a new colliding pair has
	// to be found, since without one this case is not tested.
	theZone.addRecord(record("nakmvxxv", kARecord, "192.0.2.1"));
	theZone.addRecord(record("tbdxatiq", kARecord, "192.0.2.1"));
	theZone.addRecord(record("www", kARecord, "192.0.2.1"));

	theZone.removeDuplicates();
	// Twelve records went in and two go: the "WWW" one and the "www" added last. Of equal records
	// the first in the list stays, hence the comment "first" at index 0 and the disabled record
	// moving up to index 1.
	EXPECT_EQ(theZone.size(), 10u);
	EXPECT_EQ(theZone.getNthRecord(0)->comment(), "first");
	EXPECT_EQ(theZone.getNthRecord(1)->isEnabled(), false);
	EXPECT_EQ(theZone.countRecords(kCAARecord), 2u);
	EXPECT_EQ(theZone.countRecords(kUnknownRecord), 2u);
	EXPECT_EQ(theZone.countRecords(kWINSRecord), 2u);
	EXPECT_EQ(theZone.findRecords(nullptr, "nakmvxxv", kARecord), 1u);
	EXPECT_EQ(theZone.findRecords(nullptr, "tbdxatiq", kARecord), 1u);
	EXPECT_EQ(theZone.countRecords(kARecord), 4u);
	checkCounts(theZone);
}

TEST(qvRecordCollection, SOASerialRaise)
{
	qvRecordCollection theZone("example.");
	// Without an SOA there is no serial to raise and the result is 0.
	EXPECT_EQ(theZone.updateSOASerial(), 0u);
	theZone.addRecord(record("", kARecord, "192.0.2.1"));
	theZone.addRecord(record("", kSOARecord, "ns\tmail\t5\t3600\t600\t86400\t60"));
	theZone.addRecord(record("", kSOARecord, "ns\tmail\t77\t3600\t600\t86400\t60"));
	// Only the SOA filed first is raised, from 5 to 6, and its other fields stay as they are. The
	// second keeps its 77.
	EXPECT_EQ(theZone.updateSOASerial(), 6u);
	EXPECT_EQ(theZone.getNthRecord(0, kSOARecord)->data(), "ns\tmail\t6\t3600\t600\t86400\t60");
	EXPECT_EQ(theZone.getNthRecord(1, kSOARecord)->data(), "ns\tmail\t77\t3600\t600\t86400\t60");
	EXPECT_EQ(theZone.updateSOASerial(), 7u);

	// A serial that is no number counts as 0 and gets a date serial; the result is what was written.
	theZone.getNthRecord(0, kSOARecord)->setDataField(2, "junk");
	const un32 theSerial = theZone.updateSOASerial();
	EXPECT_NE(theSerial, 0u);
	EXPECT_EQ(RR::getField(theZone.getNthRecord(0, kSOARecord)->data(), 2), qvStringUtils::un32ToStr(theSerial));
}

TEST(qvRecordCollection, SortModes)
{
	qvRecordCollection theZone("example.");
	theZone.addRecord(record("b", kMXRecord, "20\tmx2"));
	theZone.addRecord(record("", kUnknownRecord, "", "trailing note"));
	theZone.addRecord(record("a", kARecord, "192.0.2.10"));
	theZone.addRecord(record("zz", kSOARecord, "ns\tmail\t1\t2\t3\t4\t5"));
	theZone.addRecord(record("b", kMXRecord, "5\tmx1"));
	theZone.addRecord(record("a", kARecord, "192.0.2.9"));
	theZone.addRecord(record("B", kNSRecord, "ns"));
	theZone.addRecord(record("a", kDSRecord, "1\t2\t3\tAB"));
	theZone.addRecord(record("a", kCAARecord, "0\tissue\tca"));
	theZone.addRecord(record("c", kARecord, "10.0.0.1"), -1, kAuthoritySection);
	theZone.addRecord(record("", kUnknownRecord, "", "first section end"), 0);
	theZone.addRecord(record("named", kUnknownRecord, "", "named comment"));

	// SOA records lead their section and comments without an owner close it, whatever the mode;
	// "named" has an owner and sorts like any other record. Owners compare without case, so B and
	// b stand together and the type puts NS before MX. Addresses and preferences compare as
	// numbers: .9 before .10 and 5 before 20. The authority record c comes after the whole answer
	// section.
	const std::vector<std::string> kByName = {
	    "zz/SOA/ns\tmail\t1\t2\t3\t4\t5", "a/A/192.0.2.9", "a/A/192.0.2.10", "a/DS/1\t2\t3\tAB",
	    "a/CAA/0\tissue\tca", "B/NS/ns", "b/MX/5\tmx1", "b/MX/20\tmx2", "named/Comment/",
	    "/Comment/", "/Comment/", "c/A/10.0.0.1"};
	theZone.sortCollection(0, false);
	std::vector<std::string> theList = listOf(theZone);
	EXPECT_EQ(theList, kByName);

	// Reversing turns owner, type and data around, but only for the records in between: the SOA
	// still leads, the comments without an owner still close the section and c still comes last.
	const std::vector<std::string> kByNameReverse = {
	    "zz/SOA/ns\tmail\t1\t2\t3\t4\t5", "named/Comment/", "b/MX/20\tmx2", "b/MX/5\tmx1", "B/NS/ns",
	    "a/CAA/0\tissue\tca", "a/DS/1\t2\t3\tAB", "a/A/192.0.2.10", "a/A/192.0.2.9", "/Comment/", "/Comment/",
	    "c/A/10.0.0.1"};
	theZone.sortCollection(0, true);
	EXPECT_EQ(listOf(theZone), kByNameReverse);

	// Type comes first here, then owner and data. The named comment precedes NS, MX, A, DS and
	// CAA, which is the order of types that also broke the ties between equal owners above.
	const std::vector<std::string> kByType = {
	    "zz/SOA/ns\tmail\t1\t2\t3\t4\t5", "named/Comment/", "B/NS/ns", "b/MX/5\tmx1", "b/MX/20\tmx2",
	    "a/A/192.0.2.9", "a/A/192.0.2.10", "a/DS/1\t2\t3\tAB", "a/CAA/0\tissue\tca", "/Comment/", "/Comment/",
	    "c/A/10.0.0.1"};
	theZone.sortCollection(1, false);
	EXPECT_EQ(listOf(theZone), kByType);

	const std::vector<std::string> kByTypeReverse = {
	    "zz/SOA/ns\tmail\t1\t2\t3\t4\t5", "a/CAA/0\tissue\tca", "a/DS/1\t2\t3\tAB", "a/A/192.0.2.10",
	    "a/A/192.0.2.9", "b/MX/20\tmx2", "b/MX/5\tmx1", "B/NS/ns", "named/Comment/", "/Comment/", "/Comment/",
	    "c/A/10.0.0.1"};
	theZone.sortCollection(1, true);
	EXPECT_EQ(listOf(theZone), kByTypeReverse);

	// Sorting moves only the list: pointers stay valid.
	RR* theSOA = theZone.getNthRecord(0, kSOARecord);
	theZone.sortCollection(0, false);
	EXPECT_EQ(theZone.getNthRecord(0), theSOA);

	qvAssertionCapture theCapture;
	// An unknown mode is reported. The list was sorted by name just before, and it must come out
	// in that order.
	theZone.sortCollection(2, false);
	EXPECT_TRUE(theCapture.saw("false"));
	EXPECT_EQ(listOf(theZone), kByName);
}

// Each type's fields are compared by their kind. As text, "10" would come before "9" and "443"
// before "80"; as numbers, SRV priority 9 leads and port 80 precedes 443, and TLSA 9 precedes 10.
// An A record whose data is no address sorts before the valid ones.
TEST(qvRecordCollection, DataOrderByFormat)
{
	qvRecordCollection theZone("example.");
	theZone.addRecord(record("s", kSRVRecord, "10\t5\t80\tb"));
	theZone.addRecord(record("s", kSRVRecord, "9\t50\t80\ta"));
	theZone.addRecord(record("s", kSRVRecord, "10\t5\t443\ta"));
	theZone.addRecord(record("t", kTLSARecord, "3\t1\t10\tAA"));
	theZone.addRecord(record("t", kTLSARecord, "3\t1\t9\tBB"));
	theZone.addRecord(record("h", kARecord, "not an address"));
	theZone.addRecord(record("h", kARecord, "1.2.3.4"));
	theZone.addRecord(record("x", kTXTRecord, "b"));
	theZone.addRecord(record("x", kTXTRecord, "A"));
	theZone.addRecord(record("x", kTXTRecord, "a\tz"));
	theZone.sortCollection(0, false);
	EXPECT_EQ(listOf(theZone), (std::vector<std::string>{"h/A/not an address", "h/A/1.2.3.4", "s/SRV/9\t50\t80\ta",
	                                                      "s/SRV/10\t5\t80\tb", "s/SRV/10\t5\t443\ta",
	                                                      "t/TLSA/3\t1\t9\tBB", "t/TLSA/3\t1\t10\tAA", "x/TXT/A",
	                                                      "x/TXT/a\tz", "x/TXT/b"}));
}

TEST(qvRecordCollection, SortBuildingBlocksAreStrictWeakOrders)
{
	// The comparison is called directly here and not through sortCollection, so the order of the
	// types has to be set up first.
	qvRecordCollection::setupRecordTypeSortOrder();
	typedef qvRecordCollection::recordData Entry;
	// The checks at the end pick entries by index, so new ones belong at the end. The set mixes
	// near ties on purpose: the same SOA in two sections, owners that differ only in case, and
	// data with one field against data with two.
	const std::vector<Entry> theEntries = {
	    {record("", kSOARecord, "a\tb\t1"), kAnswerSection},   {record("z", kSOARecord, "a\tb\t2"), kAnswerSection},
	    {record("", kSOARecord, "a\tb\t1"), kAuthoritySection}, {record("", kUnknownRecord, "", "x"), kAnswerSection},
	    {record("", kUnknownRecord, "", "y"), kAnswerSection},  {record("n", kUnknownRecord, "", ""), kAnswerSection},
	    {record("a", kARecord, "1.2.3.4"), kAnswerSection},     {record("A", kARecord, "1.2.3.4"), kAnswerSection},
	    {record("a", kDSRecord, "1\t2"), kAnswerSection},       {record("a", kTLSARecord, "1\t2\t3\tx"), kAnswerSection},
	    {record("a", kTXTRecord, "x"), kAnswerSection},         {record("a", kTXTRecord, "x\ty"), kAnswerSection},
	    {record("b", kMXRecord, "10\tm"), kAnswerSection},      {record("b", kMXRecord, "9\tm"), kAnswerSection},
	    {record("a", kWINSRecord, "x"), kAnswerSection},        {record("", kEmptyLineRecord, ""), kAnswerSection},
	};
	qvAssertionCapture theCapture; // the field-count check may speak; it must not stop anything
	for (int theMode = 0; theMode < 2; ++theMode)
		for (const bool theReverse : {false, true})
		{
			// This is the yes or no form a sort needs. An order that is not strict weak makes the
			// behaviour of std::sort undefined, so all 16 entries are tried against each other in
			// both modes and both directions, 16384 triples in all.
			auto less = [theMode, theReverse](const Entry& inA, const Entry& inB) {
				return qvRecordCollection::compareForSort(inA, inB, theMode, theReverse) < 0;
			};
			for (const Entry& theA : theEntries)
			{
				EXPECT_FALSE(less(theA, theA));
				for (const Entry& theB : theEntries)
				{
					EXPECT_FALSE(less(theA, theB) && less(theB, theA));
					// The three-way result must also agree with itself when the sides are swapped:
					// the sign turns around and a tie stays a tie.
					const int theAB = qvRecordCollection::compareForSort(theA, theB, theMode, theReverse);
					const int theBA = qvRecordCollection::compareForSort(theB, theA, theMode, theReverse);
					EXPECT_EQ(theAB < 0, theBA > 0);
					EXPECT_EQ(theAB == 0, theBA == 0);
					for (const Entry& theC : theEntries)
					{
						const bool theABC = less(theA, theB) && less(theB, theC);
						EXPECT_TRUE(!theABC || less(theA, theC));
						// Being equivalent has to carry over as well: if A ties with B and B with
						// C, A must tie with C. Rules that apply only to some pairs of types break
						// this most easily, even while the plain less-than stays transitive.
						const bool theSame = !less(theA, theB) && !less(theB, theA) && !less(theB, theC) &&
						                     !less(theC, theB);
						EXPECT_TRUE(!theSame || (!less(theA, theC) && !less(theC, theA)));
					}
				}
			}
		}
	// The hard-coded block: SOA first, owner-less comment last, two of a kind equivalent.
	EXPECT_EQ(qvRecordCollection::_sortByHardCodedRecordType(theEntries[0], theEntries[1]), 0);
	// A result of 0 means this step does not decide and leaves the pair to the next one. That
	// holds for two comments without an owner, and also for the named comment against an A record,
	// since only comments without an owner are sent to the end.
	EXPECT_EQ(qvRecordCollection::_sortByHardCodedRecordType(theEntries[3], theEntries[4]), 0);
	EXPECT_LT(qvRecordCollection::_sortByHardCodedRecordType(theEntries[0], theEntries[6]), 0);
	EXPECT_GT(qvRecordCollection::_sortByHardCodedRecordType(theEntries[3], theEntries[6]), 0);
	EXPECT_EQ(qvRecordCollection::_sortByHardCodedRecordType(theEntries[5], theEntries[6]), 0);
	EXPECT_LT(qvRecordCollection::_sortBySection(theEntries[0], theEntries[2]), 0);
	// Data with different field counts compares every field, whichever record comes first.
	EXPECT_LT(qvRecordCollection::_sortSecondLevelByData(theEntries[10], theEntries[11]), 0);
	// The first fields are equal, so the extra one decides: "x" comes before "x\ty", and swapping
	// the sides only changes the sign. The unequal field counts are reported, but the comparison
	// still runs to its end.
	EXPECT_GT(qvRecordCollection::_sortSecondLevelByData(theEntries[11], theEntries[10]), 0);
	EXPECT_TRUE(theCapture.saw("theCountA == theCountB"));
}

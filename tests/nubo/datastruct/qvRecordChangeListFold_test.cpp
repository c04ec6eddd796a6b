// Folding, order, change texts and the index operations of the record change list, on small lists
// built in code; the folds also against a plain walk of the list kept here.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <stdexcept>

#include "datastruct/qvRecordChangeList.h"
#include "datastruct/qvRecordCollection.h"
#include "messages/qvMessage.h"
#include "support/qvAssertionCapture.h"

namespace
{
typedef qvRecordChangeList::entry changeEntry;

// The TTL comes after the data here but before the type in the constructor, so that most calls can
// leave it out. The fixed 0 is the aging value, which only ChangeTexts varies.
qvResourceRecord foldRecord(const std::string& inName, qvResRecType inType, const std::string& inData,
                            const std::string& inTTL = "", const std::string& inComment = "", bool inEnabled = true)
{
	return qvResourceRecord(nullptr, inName, inTTL, inType, inData, inComment, 0, inEnabled);
}

// Fills only the after record and newRecNo. The before record stays empty, which recordShape
// prints as "-".
changeEntry createOf(const qvResourceRecord& inRecord, int32 inRow = -1)
{
	changeEntry theEntry;
	theEntry.type = qvRecordChangeList::type_create;
	theEntry.newRecNo = inRow;
	theEntry.after = inRecord;
	return theEntry;
}

// The mirror image of createOf: the record goes into before and its row into oldRecNo, the field
// that the sort test reads for deletes.
changeEntry deleteOf(const qvResourceRecord& inRecord, int32 inRow = -1)
{
	changeEntry theEntry;
	theEntry.type = qvRecordChangeList::type_delete;
	theEntry.oldRecNo = inRow;
	theEntry.before = inRecord;
	return theEntry;
}

// Carries both records but a single row, in newRecNo; oldRecNo keeps its default.
changeEntry modifyOf(const qvResourceRecord& inBefore, const qvResourceRecord& inAfter, int32 inRow = -1)
{
	changeEntry theEntry;
	theEntry.type = qvRecordChangeList::type_modify;
	theEntry.newRecNo = inRow;
	theEntry.before = inBefore;
	theEntry.after = inAfter;
	return theEntry;
}

std::string recordShape(const qvResourceRecord& inRecord)
{
	if (inRecord.empty(false))
		return "-";
	std::string theShape = inRecord.name() + " " + qvResourceRecord::typeAsString(inRecord.type()) + " " + inRecord.data();
	if (!inRecord.ttl().empty())
		theShape += " ttl=" + inRecord.ttl();
	if (!inRecord.comment().empty())
		theShape += " #" + inRecord.comment();
	if (!inRecord.isEnabled())
		theShape += " off";
	return theShape;
}

// "C", "D", "M" or "I", then the before and after records.
std::string entryShape(const changeEntry& inEntry)
{
	// The letters stand in the order of the entry types' numbers: ignore 0, create 1, modify 2,
	// delete 3. Any number from 4 up prints X instead of reading past the letters.
	static const char* const kLetters = "ICMDX";
	return std::string(1, kLetters[std::min(static_cast<int>(inEntry.type), 4)]) + " " + recordShape(inEntry.before) + " > " +
	       recordShape(inEntry.after);
}

std::vector<std::string> listShape(const qvRecordChangeList& inList)
{
	std::vector<std::string> theShape;
	for (const changeEntry& theEntry : inList)
		theShape.push_back(entryShape(theEntry));
	return theShape;
}

// Entries keep the order of the braces, so the first one has index 0 in the index operations and
// queries below.
qvRecordChangeList changeListOf(const std::vector<changeEntry>& inEntries)
{
	qvRecordChangeList theList;
	for (const changeEntry& theEntry : inEntries)
		theList.addEntry(theEntry);
	return theList;
}

// These two differ in both name and data, so neither can pair with the other in a fold. Both are
// enabled and have no TTL or comment.
const qvResourceRecord kWww = foldRecord("www", kARecord, "10.0.0.1");
const qvResourceRecord kMail = foldRecord("mail", kARecord, "10.0.0.2");

struct foldCase
{
	const char* what;
	std::vector<changeEntry> entries;
	std::vector<std::string> expected;
};
} // namespace

TEST(qvRecordChangeListFold, OpposingEntries)
{
	// A create and a delete pair when type, name, data and enabled flag agree, with letter case
	// ignored. Equal TTL and comment cancel both entries; otherwise one modify remains at the
	// create's place. In "the first later opposite pairs", entries 0 and 1 cancel and the delete
	// with comment "c" stays. Had the create paired with that one instead, a modify would be left.
	const std::vector<foldCase> kCases = {
	    {"delete then an identical create", {deleteOf(kWww), createOf(kWww)}, {}},
	    {"create then an identical delete", {createOf(kWww), deleteOf(kWww)}, {}},
	    {"only the TTL differs: a modify at the create's place",
	     {deleteOf(foldRecord("www", kARecord, "10.0.0.1", "60")), createOf(kMail),
	      createOf(foldRecord("www", kARecord, "10.0.0.1", "300"))},
	     {"C - > mail A 10.0.0.2", "M www A 10.0.0.1 ttl=60 > www A 10.0.0.1 ttl=300"}},
	    {"only the comment differs, the create first",
	     {createOf(foldRecord("www", kARecord, "10.0.0.1", "", "new")), createOf(kMail),
	      deleteOf(foldRecord("www", kARecord, "10.0.0.1", "", "old"))},
	     {"M www A 10.0.0.1 #old > www A 10.0.0.1 #new", "C - > mail A 10.0.0.2"}},
	    {"name and data differ in letter case only",
	     {deleteOf(foldRecord("WWW", kCNAMERecord, "Host")), createOf(foldRecord("www", kCNAMERecord, "host"))},
	     {}},
	    {"the data differs",
	     {deleteOf(kWww), createOf(foldRecord("www", kARecord, "10.0.0.9"))},
	     {"D www A 10.0.0.1 > -", "C - > www A 10.0.0.9"}},
	    {"the enabled flag differs",
	     {deleteOf(kWww), createOf(foldRecord("www", kARecord, "10.0.0.1", "", "", false))},
	     {"D www A 10.0.0.1 > -", "C - > www A 10.0.0.1 off"}},
	    {"the first later opposite pairs, the third stays",
	     {createOf(kWww), deleteOf(kWww), deleteOf(foldRecord("www", kARecord, "10.0.0.1", "", "c"))},
	     {"D www A 10.0.0.1 #c > -"}},
	    {"a merged create is no longer an opposite",
	     {deleteOf(foldRecord("www", kARecord, "10.0.0.1", "60")), createOf(kWww), deleteOf(kWww)},
	     {"M www A 10.0.0.1 ttl=60 > www A 10.0.0.1", "D www A 10.0.0.1 > -"}},
	    {"modifies never pair", {modifyOf(kWww, kWww), createOf(kWww)}, {"M www A 10.0.0.1 > www A 10.0.0.1", "C - > www A 10.0.0.1"}},
	};
	for (const foldCase& theCase : kCases)
	{
		qvRecordChangeList theList = changeListOf(theCase.entries);
		theList.dropOpposingEntries();
		EXPECT_EQ(listShape(theList), theCase.expected) << theCase.what;
	}
}

TEST(qvRecordChangeListFold, TheMergedModifyKeepsTheCreatesRowsAndTheDeletedRecord)
{
	// The extra argument 40 gives this record an ID, as a record already stored would have, so the
	// test can follow it into the modify.
	qvResourceRecord theSaved(nullptr, 40, "www", "60", kARecord, "10.0.0.1", "", 0, true);
	changeEntry theCreate = createOf(foldRecord("www", kARecord, "10.0.0.1", "300"), 7);
	theCreate.prevRecordID = 12;
	qvRecordChangeList theList = changeListOf({deleteOf(theSaved), theCreate});
	theList.dropOpposingEntries();
	ASSERT_EQ(theList.size(), 1u);
	// The modify is the create's entry with the deleted record put into before. Row 7 and previous
	// ID 12 therefore come from the create, while record ID 40 and TTL 60 come from the delete.
	const changeEntry& theModify = theList.getNthEntry(0);
	EXPECT_EQ(theModify.type, qvRecordChangeList::type_modify);
	EXPECT_EQ(theModify.newRecNo, 7);
	EXPECT_EQ(theModify.prevRecordID, 12u);
	EXPECT_EQ(theModify.before.recordID(), 40u);
	EXPECT_EQ(theModify.before.ttl(), "60");
	EXPECT_EQ(theModify.after.ttl(), "300");
}

TEST(qvRecordChangeListFold, RedundantAndDuplicateEntries)
{
	// The two differ only in the letter case of the name and in the comment. They count as the
	// same record, yet the comment shows which of them survived.
	const qvResourceRecord theFirst = foldRecord("www", kARecord, "10.0.0.1", "", "1");
	const qvResourceRecord theSecond = foldRecord("WWW", kARecord, "10.0.0.1", "", "2");
	// An unknown type with nothing but a comment stands for a comment line of the zone.
	const qvResourceRecord theBlank = foldRecord("", kUnknownRecord, "", "", "note");
	const qvResourceRecord theGenerate = foldRecord("", kControlGenerate, "1-5\thost$\tA\t10.0.0.$");
	// An entry is dropped here when a later opposite exists, and that later one stays. In delete,
	// create, delete the first goes because of the create, the create goes because of the last
	// delete, and only that last delete remains. dropOpposingEntries would have removed the first
	// two as a pair.
	const std::vector<foldCase> kRedundant = {
	    {"create then delete: the delete stays", {createOf(kWww), deleteOf(kWww)}, {"D www A 10.0.0.1 > -"}},
	    {"delete, create, delete: the last stays",
	     {deleteOf(kWww), createOf(kWww), deleteOf(kWww)},
	     {"D www A 10.0.0.1 > -"}},
	    {"different records stay", {createOf(kWww), deleteOf(kMail)}, {"C - > www A 10.0.0.1", "D mail A 10.0.0.2 > -"}},
	};
	for (const foldCase& theCase : kRedundant)
	{
		qvRecordChangeList theList = changeListOf(theCase.entries);
		theList.dropRedundantEntries();
		EXPECT_EQ(listShape(theList), theCase.expected) << theCase.what;
	}
	// The later of two equal entries replaces the earlier. With a delete of the same record
	// between two creates, both creates stay, since the second one puts back what the delete took
	// away.
	const std::vector<foldCase> kDuplicates = {
	    {"create twice: the later stays", {createOf(theFirst), createOf(theSecond)}, {"C - > WWW A 10.0.0.1 #2"}},
	    {"delete twice: the later stays", {deleteOf(theFirst), deleteOf(theSecond)}, {"D WWW A 10.0.0.1 #2 > -"}},
	    {"create, delete, create: all stay",
	     {createOf(theFirst), deleteOf(kWww), createOf(theSecond)},
	     {"C - > www A 10.0.0.1 #1", "D www A 10.0.0.1 > -", "C - > WWW A 10.0.0.1 #2"}},
	    {"comment lines are never duplicates",
	     {createOf(theBlank), createOf(theBlank)},
	     {"C - > " + recordShape(theBlank), "C - > " + recordShape(theBlank)}},
	    {"control statements are never duplicates",
	     {createOf(theGenerate), createOf(theGenerate)},
	     {"C - > " + recordShape(theGenerate), "C - > " + recordShape(theGenerate)}},
	};
	for (const foldCase& theCase : kDuplicates)
	{
		qvRecordChangeList theList = changeListOf(theCase.entries);
		theList.dropDuplicateEntries();
		EXPECT_EQ(listShape(theList), theCase.expected) << theCase.what;
	}
}

TEST(qvRecordChangeListFold, TheDuplicateOrder)
{
	// Both flags false means that the order treats the two records as equal, which is what makes
	// them duplicates.
	struct orderCase
	{
		qvResourceRecord a;
		qvResourceRecord b;
		bool aFirst;
		bool bFirst;
	};
	// Names that differ only in case count as one name, so for "WWW" and "www" the type decides
	// and A comes before NS. Names that really differ compare by their bytes: "B" is 0x42 and goes
	// before "a", 0x61. TTL, comment and enabled flag take no part, as the last row shows.
	const std::vector<orderCase> kCases = {
	    {foldRecord("a", kARecord, "10.0.0.1"), foldRecord("b", kARecord, "10.0.0.1"), true, false},
	    {foldRecord("B", kARecord, "10.0.0.1"), foldRecord("a", kARecord, "10.0.0.1"), true, false}, // byte-wise
	    {foldRecord("WWW", kNSRecord, "x"), foldRecord("www", kARecord, "y"), false, true},           // then type
	    {foldRecord("www", kCNAMERecord, "Host"), foldRecord("WWW", kCNAMERecord, "host"), false, false},
	    {foldRecord("www", kCNAMERecord, "Host"), foldRecord("www", kCNAMERecord, "hosts"), true, false},
	    {foldRecord("www", kARecord, "10.0.0.1", "60", "x"), foldRecord("www", kARecord, "10.0.0.1", "", "", false),
	     false, false},
	};
	for (const orderCase& theCase : kCases)
	{
		// Checking both directions catches an order that puts each record before the other, which
		// standard sorting does not allow.
		EXPECT_EQ(compareResourceRecordOrder(theCase.a, theCase.b), theCase.aFirst) << recordShape(theCase.a);
		EXPECT_EQ(compareResourceRecordOrder(theCase.b, theCase.a), theCase.bFirst) << recordShape(theCase.b);
	}
}

TEST(qvRecordChangeListFold, SortPutsDeletesDisablingChangesCreatesThenTheRest)
{
	const qvResourceRecord theOff = foldRecord("www", kARecord, "10.0.0.1", "", "", false);
	// Turning the type afterwards leaves the after record and row 0 in place, so the ignored entry
	// still has a row to be sorted by.
	changeEntry theIgnored = createOf(kMail, 0);
	theIgnored.type = qvRecordChangeList::type_ignore;
	// Deletes come first with the highest row leading, so removing row 4 leaves row 1 where it
	// was. M9 follows because it turns an enabled record off. The creates then run upwards from -1
	// to 5, and the rest is ordered by row. The modify at row 0 enables a record and so belongs to
	// the rest.
	qvRecordChangeList theList = changeListOf({createOf(kWww, 5), modifyOf(kWww, kMail, 3), deleteOf(kWww, 1),
	                                     createOf(kWww, -1), modifyOf(kWww, theOff, 9), theIgnored,
	                                     deleteOf(kMail, 4), createOf(kWww, 2), modifyOf(theOff, kWww, 0)});
	theList.sort();
	std::vector<std::string> theOrder;
	// Deletes hold their row in oldRecNo and the others in newRecNo, so "D4" is the delete of row
	// 4 and "M9" the modify of row 9.
	for (const changeEntry& theEntry : theList)
		theOrder.push_back(entryShape(theEntry).substr(0, 1) + std::to_string(
		                       theEntry.type == qvRecordChangeList::type_delete ? theEntry.oldRecNo : theEntry.newRecNo));
	EXPECT_EQ(theOrder, (std::vector<std::string>{"D4", "D1", "M9", "C-1", "C2", "C5", "I0", "M0", "M3"}));
}

TEST(qvRecordChangeListFold, ChangeTexts)
{
	// A default TTL statement keeps its value in the TTL field, with name and data empty.
	const qvResourceRecord theTTLBefore = foldRecord("", kControlTTL, "", "3600");
	const qvResourceRecord theTTLAfter = foldRecord("", kControlTTL, "", "7200");
	// Equal to kWww except for the aging value 99, a difference that must produce no text.
	const qvResourceRecord theAged(nullptr, "www", "", kARecord, "10.0.0.1", "", 99, true);
	// Built by the same call that the expected sentences rely on, so the cases check the wording
	// around a record and not the record's own format.
	const std::string theWww = kWww.asString(true, false, '\t');
	const std::string theOther = foldRecord("www", kARecord, "10.0.0.2").asString(true, false, '\t');
	struct textCase
	{
		const char* what;
		changeEntry entry;
		// True asks for the past tense, "Created", and false for the progressive form, "Creating".
		bool past;
		std::vector<std::string> expected;
	};
	// One modify can give two sentences: first the changed data, then the switch of the enabled
	// flag, which quotes the record as it is after the change. An empty expected list means the
	// change is not worth a sentence, as for a blank record, a change of letter case, or aging
	// alone.
	const std::vector<textCase> kCases = {
	    {"create, past", createOf(kWww), true, {"Created record \"" + theWww + "\""}},
	    {"create, progressive", createOf(kWww), false, {"Creating record \"" + theWww + "\""}},
	    {"delete, past", deleteOf(kWww), true, {"Deleted record \"" + theWww + "\""}},
	    {"delete, progressive", deleteOf(kWww), false, {"Deleting record \"" + theWww + "\""}},
	    {"a blank create", createOf(qvResourceRecord()), true, {}},
	    {"data changed and disabled",
	     modifyOf(kWww, foldRecord("www", kARecord, "10.0.0.2", "", "", false)),
	     true,
	     {"Changed record \"" + theWww + "\" to \"" + theOther + "\"", "Disabled record \"" + theOther + "\""}},
	    {"enabled, progressive",
	     modifyOf(foldRecord("www", kARecord, "10.0.0.1", "", "", false), kWww),
	     false,
	     {"Enabling record \"" + theWww + "\""}},
	    {"only the letter case of the data", modifyOf(foldRecord("www", kCNAMERecord, "Host"), foldRecord("WWW", kCNAMERecord, "host")), true, {}},
	    {"only aging", modifyOf(kWww, theAged), true, {}},
	    {"the comment of a record",
	     modifyOf(kWww, foldRecord("www", kARecord, "10.0.0.1", "", "new")),
	     false,
	     {"Changing comment of record \"" + foldRecord("www", kARecord, "10.0.0.1", "", "new").asString(true, false, '\t') +
	      "\" from \"\" to \"new\""}},
	    {"a comment line", modifyOf(foldRecord("", kUnknownRecord, "", "", "old"), foldRecord("", kUnknownRecord, "", "", "new")),
	     true, {"Changed comment \"old\" to \"new\""}},
	    {"the default TTL, past", modifyOf(theTTLBefore, theTTLAfter), true,
	     {"Changed default TTL from \"3600\" to \"7200\""}},
	    {"the default TTL, progressive", modifyOf(theTTLBefore, theTTLAfter), false,
	     {"Changing default TTL from 3600 to 7200"}},
	    {"an unchanged default TTL", modifyOf(theTTLBefore, theTTLBefore), true, {}},
	};
	for (const textCase& theCase : kCases)
	{
		std::vector<qvMessage> theTexts;
		qvRecordChangeList::generateHumanReadableChange(theCase.entry, theTexts, theCase.past);
		std::vector<std::string> theBuilt;
		for (const qvMessage& theText : theTexts)
			theBuilt.push_back(theText.buildMessage());
		EXPECT_EQ(theBuilt, theCase.expected) << theCase.what;
	}

	// The list form starts afresh and keeps the entries' order.
	std::vector<qvMessage> theTexts(3);
	changeListOf({deleteOf(kWww), createOf(kMail)}).generateHumanReadableChangeList(theTexts, true);
	ASSERT_EQ(theTexts.size(), 2u);
	EXPECT_EQ(theTexts[0].buildMessage(), "Deleted record \"" + theWww + "\"");
}

TEST(qvRecordChangeListFold, IndexOperationsBeyondTheEndChangeNothing)
{
	qvRecordChangeList theList = changeListOf({createOf(kWww, 1), deleteOf(kMail)});
	const std::vector<std::string> theBefore = listShape(theList);
	// Must exist before the calls below, as it collects the checks that fail during its lifetime.
	qvAssertionCapture theChecks;
	// The list has two entries, so 2 is the first index beyond the end and 7 lies well past it.
	// Each of the three calls fails one check and leaves the list as it was.
	theList.setNthEntry(2, createOf(kMail));
	theList.ignoreEntry(2);
	theList.removeEntry(7);
	EXPECT_EQ(listShape(theList), theBefore);
	EXPECT_TRUE(theChecks.saw("n < size()"));
	EXPECT_EQ(theChecks.count(), 3u);
	// Reading has no entry to hand back, so it throws where the changing operations above return
	// quietly.
	EXPECT_THROW(theList.getNthEntry(2), std::out_of_range);

	// Inside the list they work, and the ignored ones can be dropped.
	theList.setNthEntry(1, createOf(kMail, 4));
	theList.addEntry(deleteOf(kWww));
	theList.ignoreEntry(0);
	theList.dropIgnores();
	EXPECT_EQ(listShape(theList), (std::vector<std::string>{"C - > mail A 10.0.0.2", "D www A 10.0.0.1 > -"}));
	theList.removeEntry(0);
	EXPECT_EQ(theList.size(), 1u);
}

TEST(qvRecordChangeListFold, BuildingAndQueries)
{
	qvRecordCollection theZone("example.com.");
	// The SOA record takes row 0, which puts www at row 1 and mail at row 2.
	theZone.addRecord(qvResourceRecord(nullptr, "", "", kSOARecord, "ns1\thost\t1\t3600\t600\t86400\t300", "", 0, true));
	theZone.addRecord(kWww);
	theZone.addRecord(kMail);
	qvRecordChangeList theList;
	// With true the SOA record is skipped, but the entries keep their rows in the zone, so they
	// start at 1 and not at 0.
	theList.add(theZone, true);
	ASSERT_EQ(theList.size(), 2u);
	EXPECT_EQ(theList.getNthEntry(0).newRecNo, 1);
	EXPECT_EQ(theList.getNthEntry(1).newRecNo, 2);
	EXPECT_EQ(theList.getNthEntry(1).prevRecordID, kNoRecordID);
	// With false all three records are added behind the first two. The creates are now www, mail,
	// SOA, www, mail at indexes 0 to 4.
	theList.add(theZone, false);
	EXPECT_EQ(theList.size(), 5u);
	// The last argument counts matches from 0. There is one SOA create, so asking for 1 finds
	// nothing, while A record 3 is the fourth A create, the second mail.
	EXPECT_NE(theList.findEntry(qvRecordChangeList::type_create, kSOARecord, 0), nullptr);
	EXPECT_EQ(theList.findEntry(qvRecordChangeList::type_create, kSOARecord, 1), nullptr);
	EXPECT_EQ(theList.findEntry(qvRecordChangeList::type_create, kARecord, 3)->after.name(), "mail");

	// These two entries land at indexes 5 and 6, which the searches below expect.
	theList.addDeleteEntry(foldRecord("old", kARecord, "10.0.0.3", "60", "gone"), -1, 0xFFFFFFFF);
	theList.addModifyEntry(kWww, foldRecord("www", kARecord, "10.0.0.4"), -1, 1);
	// The search compares whole records: letter case in the name is ignored, but a different
	// comment prevents a match, unlike in the pairing of opposites. When nothing is found, the
	// index is set to 0xFFFFFFFF.
	un32 theIndex = 0;
	const qvResourceRecord theOld = foldRecord("OLD", kARecord, "10.0.0.3", "60", "gone");
	EXPECT_NE(theList.findEntry(qvRecordChangeList::type_delete, &theOld, nullptr, theIndex), nullptr);
	EXPECT_EQ(theIndex, 5u);
	const qvResourceRecord theOtherComment = foldRecord("old", kARecord, "10.0.0.3", "60", "other");
	EXPECT_EQ(theList.findEntry(qvRecordChangeList::type_delete, &theOtherComment, nullptr, theIndex), nullptr);
	EXPECT_EQ(theIndex, 0xFFFFFFFFu);
	// The modify at index 6 does have kWww as its before record. Null for the after record is no
	// wildcard here, so the real after record keeps it from matching.
	EXPECT_EQ(theList.findEntry(qvRecordChangeList::type_modify, &kWww, nullptr, theIndex), nullptr);

	un32 theFound = 0;
	// Here null and kAnyRecordType do leave a field open. What remains is the name before the
	// change, then the type, data and enabled flag after it, and these fit index 6.
	EXPECT_TRUE(theList.contains(qvRecordChangeList::type_modify, -1, 1, "WWW", nullptr, kAnyRecordType, nullptr, true,
	                             nullptr, nullptr, kARecord, "10.0.0.4", true, &theFound));
	EXPECT_EQ(theFound, 6u);
	// The same search with the after record expected to be disabled, which the modify's record is
	// not.
	EXPECT_FALSE(theList.contains(qvRecordChangeList::type_modify, -1, 1, nullptr, nullptr, kAnyRecordType, nullptr,
	                              true, nullptr, nullptr, kARecord, "10.0.0.4", false, nullptr));
	// Names, types and data are all left open, so it is the 2 against the 1 given to
	// addModifyEntry that fails.
	EXPECT_FALSE(theList.contains(qvRecordChangeList::type_modify, -1, 2, nullptr, nullptr, kAnyRecordType, nullptr,
	                              true, nullptr, nullptr, kAnyRecordType, nullptr, true, nullptr));

	// The opposite of the first create of www, and none for a modify.
	theList.addDeleteEntry(foldRecord("Www", kARecord, "10.0.0.1", "5", "x"), -1, 0xFFFFFFFF);
	EXPECT_EQ(theList.findOpposingEntry(theList.begin()), theList.begin() + 7);
	EXPECT_EQ(theList.findOpposingEntry(theList.begin() + 6), theList.end());

	theList.clearIDFromEntries();
	for (const changeEntry& theEntry : theList)
		EXPECT_EQ(theEntry.after.recordID(), kNoRecordID);
	// Calling an empty std::function throws. The count after the next drop also shows that no
	// create was lost by the failed call.
	EXPECT_THROW(theList.dropEntriesIf(qvRecordChangeList::entryPredicate()), std::bad_function_call);
	// Of the eight entries, the delete, the modify and the second delete go, which leaves the five
	// creates.
	theList.dropEntriesIf([](const changeEntry& inEntry) { return inEntry.type != qvRecordChangeList::type_create; });
	EXPECT_EQ(theList.size(), 5u);
	// The ignoring only marks the SOA create; dropIgnores then removes it, taking the list from
	// five to four.
	theList.ignoreEntriesIf([](const changeEntry& inEntry) { return inEntry.after.type() == kSOARecord; });
	theList.dropIgnores();
	EXPECT_EQ(theList.size(), 4u);

	qvRecordChangeList theCopy;
	theCopy.append(theList);
	// The list is its own source here, so append must cope with storage that may move while it
	// grows. Four entries become eight.
	theCopy.append(theCopy);
	EXPECT_EQ(theCopy.size(), 8u);
}

TEST(qvRecordChangeListFold, SyntaxCheckSkipsDeletesAndDisabledRecords)
{
	// Building a record does not check its data, so the bad address is only noticed by
	// syntaxCheckRecords.
	const qvResourceRecord theBad = foldRecord("www", kARecord, "not an address");
	EXPECT_TRUE(changeListOf({createOf(kWww), deleteOf(theBad),
	                    createOf(foldRecord("www", kARecord, "not an address", "", "", false))})
	                .syntaxCheckRecords(false));
	// The bad record is the enabled after record of a modify, so unlike the delete and the
	// disabled create above it is checked.
	EXPECT_FALSE(changeListOf({createOf(kWww), modifyOf(kWww, theBad)}).syntaxCheckRecords(false));
}

TEST(qvRecordChangeListFold, EntryTypeTexts)
{
	// The number 9 belongs to no entry type. It must give a usable text and also fail a check,
	// whose recorded text is "false".
	qvAssertionCapture theChecks;
	EXPECT_STREQ(qvRecordChangeList::getEntryTypeAsString(qvRecordChangeList::type_delete_and_add),
	             "type_delete_and_add");
	EXPECT_STREQ(qvRecordChangeList::getEntryTypeAsString(static_cast<qvRecordChangeList::entryType>(9)),
	             "type_unknown");
	EXPECT_TRUE(theChecks.saw("false"));
}

namespace
{
// Compares the create's after record with the delete's before record, whichever comes first. TTL
// and comment do not count here, as plainDropOpposing compares those itself. Two creates, two
// deletes or any modify are never opposites.
bool plainOpposite(const changeEntry& inA, const changeEntry& inB)
{
	if (inA.type == qvRecordChangeList::type_create && inB.type == qvRecordChangeList::type_delete)
		return qvResourceRecord::equal(inA.after, inB.before, false, true, false, true);
	if (inA.type == qvRecordChangeList::type_delete && inB.type == qvRecordChangeList::type_create)
		return qvResourceRecord::equal(inA.before, inB.after, false, true, false, true);
	return false;
}

// The entries at the positions left in inLive, in that order.
void keepOnly(std::vector<changeEntry>& ioEntries, const std::vector<size_t>& inLive)
{
	std::vector<changeEntry> theKept;
	theKept.reserve(inLive.size());
	// Each entry is moved out, so a position may appear only once. This holds because the walks
	// start from allPositions and do nothing but erase.
	for (const size_t i : inLive)
		theKept.push_back(std::move(ioEntries[i]));
	ioEntries = std::move(theKept);
}

std::vector<size_t> allPositions(const std::vector<changeEntry>& inEntries)
{
	std::vector<size_t> thePositions(inEntries.size());
	std::iota(thePositions.begin(), thePositions.end(), size_t{0});
	return thePositions;
}

// The walk from the front, erasing as it goes, with a forward search for each entry's opposite.
// It erases from a list of the entries' positions, so that the entries themselves stay in place
// and are not moved along at every erase.
void plainDropOpposing(std::vector<changeEntry>& ioEntries)
{
	std::vector<size_t> theLive = allPositions(ioEntries);
	// Both p and q index theLive, and the value found there is the position in ioEntries. Mixing
	// up the two levels works only until the first erase.
	size_t p = 0;
	while (p < theLive.size())
	{
		// Looking forward is enough: an earlier opposite would already have taken this entry when
		// the walk stood there.
		size_t q = p + 1;
		while (q < theLive.size() && !plainOpposite(ioEntries[theLive[p]], ioEntries[theLive[q]]))
			++q;
		if (q == theLive.size())
		{
			++p;
			continue;
		}
		const bool theCurrentIsCreate = ioEntries[theLive[p]].type == qvRecordChangeList::type_create;
		// These references stay valid through the erases below, which shorten theLive and leave
		// ioEntries alone.
		changeEntry& theCreate = ioEntries[theLive[theCurrentIsCreate ? p : q]];
		changeEntry& theDelete = ioEntries[theLive[theCurrentIsCreate ? q : p]];
		// This comparison minds letter case, so the comments "note" and "Note" give a modify and
		// do not cancel.
		if (theCreate.after.comment() != theDelete.before.comment() || theCreate.after.ttl() != theDelete.before.ttl())
		{
			theCreate.before = theDelete.before;
			theCreate.type = qvRecordChangeList::type_modify;
			// The delete's position goes and the create's entry lives on as the modify. If the
			// create was at p, the walk steps past it. If the delete was at p, the next entry has
			// already slid into p, so p must not move.
			theLive.erase(theLive.begin() + static_cast<long>(theCurrentIsCreate ? q : p));
			if (theCurrentIsCreate)
				++p;
		}
		else
		{
			// The later position goes first, because erasing p would shift q down by one. With
			// positions 0, 1, 2 and a pair at 0 and 1, only 2 is left and p stays 0.
			theLive.erase(theLive.begin() + static_cast<long>(q));
			theLive.erase(theLive.begin() + static_cast<long>(p));
		}
	}
	keepOnly(ioEntries, theLive);
}

// Only the earlier entry of a pair is erased, and p stays put because the next entry slides into
// its place. The later one remains a candidate and may be dropped in its turn by an opposite
// further on.
void plainDropRedundant(std::vector<changeEntry>& ioEntries)
{
	std::vector<size_t> theLive = allPositions(ioEntries);
	size_t p = 0;
	while (p < theLive.size())
	{
		size_t q = p + 1;
		while (q < theLive.size() && !plainOpposite(ioEntries[theLive[p]], ioEntries[theLive[q]]))
			++q;
		if (q == theLive.size())
			++p;
		else
			theLive.erase(theLive.begin() + static_cast<long>(p));
	}
	keepOnly(ioEntries, theLive);
}

// Creates, deletes and a few modifies of a small pool of records, so that many pair up; names and
// data vary in letter case, TTLs, comments and the enabled flag now and then.
std::vector<changeEntry> randomEntries(std::mt19937& ioRandom, size_t inCount)
{
	static const char* const kNames[] = {"www", "WWW", "mail", "Mail", "ftp", ""};
	static const char* const kData[] = {"Host", "host", "other", "HOST.sub"};
	// Repeating the empty text sets the odds: three in four records have no TTL and three in five
	// no comment, so both exact pairs and pairs that merge occur.
	static const char* const kTTLs[] = {"", "", "", "60"};
	static const char* const kComments[] = {"", "", "", "note", "Note"};
	std::vector<changeEntry> theEntries;
	for (size_t i = 0; i < inCount; ++i)
	{
		// About one record in eight is a line without name and data, and the others split evenly
		// between CNAME and NS.
		const qvResRecType theType = ioRandom() % 8 == 0 ? kUnknownRecord : (ioRandom() % 2 ? kCNAMERecord : kNSRecord);
		// The order in which the arguments draw their numbers is up to the compiler, so one seed
		// may give different lists on different platforms. Both walks get the same list, so the
		// comparison still holds.
		const qvResourceRecord theRecord =
		    theType == kUnknownRecord
		        ? foldRecord("", kUnknownRecord, "", kTTLs[ioRandom() % 4], kComments[ioRandom() % 5])
		        : foldRecord(kNames[ioRandom() % 6], theType, kData[ioRandom() % 4], kTTLs[ioRandom() % 4],
		                     kComments[ioRandom() % 5], ioRandom() % 10 != 0);
		// The values 0 to 4 give a create, 5 to 8 a delete and 9 a modify.
		const unsigned theKind = ioRandom() % 10;
		changeEntry theEntry = theKind < 5 ? createOf(theRecord, static_cast<int32>(i))
		                                   : theKind < 9 ? deleteOf(theRecord, static_cast<int32>(i))
		                                                 : modifyOf(theRecord, theRecord, static_cast<int32>(i));
		// Numbers the entry by its place in the original list, which identifies it after the folds
		// have removed others.
		theEntry.listIndex = static_cast<un32>(i);
		theEntries.push_back(theEntry);
	}
	return theEntries;
}

// Many entries of the small pool look alike, so the number in front tells which of them was kept
// and in what order.
std::vector<std::string> numberedShapes(const std::vector<changeEntry>& inEntries)
{
	std::vector<std::string> theShapes;
	for (const changeEntry& theEntry : inEntries)
		theShapes.push_back(std::to_string(theEntry.listIndex) + " " + entryShape(theEntry));
	return theShapes;
}
} // namespace

TEST(qvRecordChangeListFold, FoldsGiveTheResultOfThePlainWalk)
{
	// A fixed seed gives the same sequence of numbers in each run, so a failing round can be
	// repeated.
	std::mt19937 theRandom(20240611);
	for (int theRound = 0; theRound < 6; ++theRound)
	{
		// The plain walk may search the rest of the list for each entry, so its time grows with
		// the square of the length; keep that in mind when raising 2500.
		const std::vector<changeEntry> theEntries = randomEntries(theRandom, theRound == 0 ? 40 : 2500);

		// Both folds change their list in place, so each one works on its own copy of the same
		// entries.
		std::vector<changeEntry> thePlain = theEntries;
		plainDropOpposing(thePlain);
		std::vector<changeEntry> theFolded = theEntries;
		qvRecordChangeList::dropOpposingEntries(theFolded);
		ASSERT_EQ(numberedShapes(theFolded), numberedShapes(thePlain)) << "round " << theRound;
		// Guards against an empty success: if no entry ever paired, the two results would agree
		// without having tested anything.
		ASSERT_LT(theFolded.size(), theEntries.size());

		std::vector<changeEntry> thePlainRedundant = theEntries;
		plainDropRedundant(thePlainRedundant);
		std::vector<changeEntry> theRedundant = theEntries;
		qvRecordChangeList::dropRedundantEntries(theRedundant);
		ASSERT_EQ(numberedShapes(theRedundant), numberedShapes(thePlainRedundant)) << "round " << theRound;
	}
}

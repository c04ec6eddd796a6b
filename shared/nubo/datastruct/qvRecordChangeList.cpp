/*
 * Builds, edits, searches and transmits an ordered vector of record changes. The adding methods
 * append one entry each and fill only the fields that their kind of change uses, leaving the rest
 * at the defaults. Code that looks at the record after a change goes through afterRecord(), so
 * entries that copy their record and entries that refer to one behave alike. Marking an entry as
 * ignored keeps all positions valid until dropIgnores() compacts the list. write() and read()
 * mirror each other field by field and must change together.
 */
#include "datastruct/qvRecordChangeList.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "datastruct/qvRecordCollection.h"
#include "datastruct/qvResourceRecordUtils.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "util/qvHugePages.h"
#include "util/qvStringUtils.h"

namespace
{
// An entry with two empty records: type, three numbers and 15 bytes per record.
constexpr un32 kMinEntryBytes = 1 + 4 + 4 + 4 + 15 + 15;
}

namespace
{
// A null inGiven is the wildcard. An empty string is not: it matches only an empty text.
bool sameTextNoCase(const char* inGiven, const std::string& inText)
{
	if (!inGiven)
		return true;
	const size_t theLength = std::strlen(inGiven);
	if (theLength != inText.size())
		return false;
	// The casts matter where char is signed: a byte above 127 would otherwise reach toUpper as a
	// negative number.
	for (size_t i = 0; i < theLength; ++i)
		if (qvStringUtils::toUpper(static_cast<unsigned char>(inGiven[i])) !=
		    qvStringUtils::toUpper(static_cast<unsigned char>(inText[i])))
			return false;
	return true;
}

// The enabled flag has no wildcard, so a caller must give the right value even when all the texts
// are null.
bool recordMatches(const qvResourceRecord& inRecord, const char* inName, const char* inTTL, qvResRecType inType,
                   const char* inData, bool inEnabled)
{
	return sameTextNoCase(inName, inRecord.name()) && sameTextNoCase(inTTL, inRecord.ttl()) &&
	       (inType == kAnyRecordType || inType == inRecord.type()) && sameTextNoCase(inData, inRecord.data()) &&
	       inEnabled == inRecord.isEnabled();
}
} // namespace

// ---- Building and editing ----

void qvRecordChangeList::addCreateEntry(const qvResourceRecord& inRecord, int32 inNewRecNo, un32 inPrevRecordID,
                                        un32 inListIndex)
{
	// inRecord must not be a record held by this list: emplace_back may move the entries before
	// the record is copied.
	entry& theEntry = itsEntries.emplace_back();
	theEntry.type = type_create;
	theEntry.newRecNo = inNewRecNo;
	theEntry.prevRecordID = inPrevRecordID;
	theEntry.after = inRecord;
	theEntry.listIndex = inListIndex;
}

void qvRecordChangeList::addCreateReference(const qvResourceRecord& inRecord, int32 inNewRecNo,
                                            un32 inPrevRecordID, un32 inListIndex)
{
	entry& theEntry = itsEntries.emplace_back();
	theEntry.type = type_create;
	theEntry.newRecNo = inNewRecNo;
	theEntry.prevRecordID = inPrevRecordID;
	// Only the address is kept and after stays empty. A temporary also binds to this parameter,
	// but it would be gone once the calling statement ends.
	theEntry.afterSource = &inRecord;
	theEntry.listIndex = inListIndex;
}

qvResourceRecord& qvRecordChangeList::entry::ownAfter()
{
	// The copy comes before the pointer is cleared, because the pointer is the only way to the
	// record. A second call finds null and returns after with any edits made since.
	if (afterSource)
	{
		after = *afterSource;
		afterSource = nullptr;
	}
	return after;
}

void qvRecordChangeList::addDeleteEntry(const qvResourceRecord& inRecord, int32 inOldRecNo, un32 inListIndex)
{
	entry& theEntry = itsEntries.emplace_back();
	theEntry.type = type_delete;
	theEntry.oldRecNo = inOldRecNo;
	theEntry.before = inRecord;
	theEntry.listIndex = inListIndex;
}

void qvRecordChangeList::addModifyEntry(const qvResourceRecord& inBefore, const qvResourceRecord& inAfter,
                                        int32 inOldRecNo, int32 inNewRecNo)
{
	entry& theEntry = itsEntries.emplace_back();
	theEntry.type = type_modify;
	theEntry.oldRecNo = inOldRecNo;
	theEntry.newRecNo = inNewRecNo;
	theEntry.before = inBefore;
	theEntry.after = inAfter;
}

void qvRecordChangeList::reserve(un32 inCount)
{
	// Compared with the capacity, not the size, so a list that already has the room is neither
	// moved nor advised again.
	if (inCount <= itsEntries.capacity())
		return;
	itsEntries.reserve(inCount);
	// Advised after the reservation, since that may move the storage to a new address. The range
	// covers the unfilled room too.
	qvAdviseHugePages(itsEntries.data(), itsEntries.capacity() * sizeof(entry));
}

void qvRecordChangeList::add(const qvRecordCollection& inCollection, bool inSkipSOA)
{
	// Room for every row at once, still at least doubling when lists are added up.
	const size_t theNeeded = itsEntries.size() + inCollection.size();
	// With 90 entries, a capacity of 100 and 20 new rows, 110 are needed and 200 reserved.
	// Reserving just 110 would move all the entries again at the next small addition.
	if (theNeeded > itsEntries.capacity())
		reserve(static_cast<un32>(std::max(theNeeded, itsEntries.capacity() * 2)));
	for (un32 i = 0;; ++i)
	{
		const qvResourceRecord* theRecord = inCollection.getNthRecord(i);
		if (!theRecord)
			break;
		if (inSkipSOA && theRecord->type() == kSOARecord)
			continue;
		// The row number counts skipped SOA records: with the SOA at row 0 left out, the first
		// entry gets newRecNo 1.
		addCreateEntry(*theRecord, static_cast<int32>(i), 0xFFFFFFFF, 0xFFFFFFFF);
	}
}

void qvRecordChangeList::append(const qvRecordChangeList& inOther)
{
	if (&inOther == this)
	{
		// A vector may not insert a range of its own elements, as growing would invalidate the
		// source iterators; hence the copy.
		const std::vector<entry> theCopy = inOther.itsEntries;
		itsEntries.insert(itsEntries.end(), theCopy.begin(), theCopy.end());
		return;
	}
	// Entries that refer to a record are copied with their pointer, so afterwards both lists
	// depend on that record staying in place.
	itsEntries.insert(itsEntries.end(), inOther.itsEntries.begin(), inOther.itsEntries.end());
}

bool qvRecordChangeList::checkIndex(un32 inIndex) const
{
	if (inIndex < itsEntries.size())
		return true;
	// The setting decides only whether the failure is reported; the caller gets false either way.
	if (qvInfoLog::checksEnabled())
		qvInfoLog::assertionFailed(__FILE__, __LINE__, "n < size()");
	return false;
}

const qvRecordChangeList::entry& qvRecordChangeList::getNthEntry(un32 inIndex) const
{
	// The result is dropped on purpose: the call is there for the report, and at() then throws for
	// the same index.
	checkIndex(inIndex);
	return itsEntries.at(inIndex);
}

void qvRecordChangeList::setNthEntry(un32 inIndex, const entry& inEntry)
{
	if (checkIndex(inIndex))
		itsEntries[inIndex] = inEntry;
}

void qvRecordChangeList::ignoreEntry(un32 inIndex)
{
	if (checkIndex(inIndex))
		itsEntries[inIndex].type = type_ignore;
}

void qvRecordChangeList::removeEntry(un32 inIndex)
{
	// Later entries move down by one, so a loop that removes by index must not advance after a
	// removal.
	if (checkIndex(inIndex))
		itsEntries.erase(itsEntries.begin() + inIndex);
}

void qvRecordChangeList::dropIgnores()
{
	std::erase_if(itsEntries, [](const entry& inEntry) { return inEntry.type == type_ignore; });
}

void qvRecordChangeList::ignoreEntriesIf(const entryPredicate& inPredicate)
{
	// Entries that are already ignored are passed to the predicate as well.
	for (entry& theEntry : itsEntries)
		if (inPredicate(theEntry))
			theEntry.type = type_ignore;
}

void qvRecordChangeList::dropEntriesIf(const entryPredicate& inPredicate)
{
	std::erase_if(itsEntries, [&inPredicate](const entry& inEntry) { return inPredicate(inEntry); });
}

void qvRecordChangeList::clearIDFromEntries()
{
	for (entry& theEntry : itsEntries)
	{
		theEntry.before.setRecordID(kNoRecordID);
		// ownAfter() keeps the ID of a referred record untouched by copying it first. A list built
		// from references therefore holds full copies after this call.
		theEntry.ownAfter().setRecordID(kNoRecordID);
	}
}

// ---- Queries ----

const qvRecordChangeList::entry* qvRecordChangeList::findEntry(entryType inType, qvResRecType inRecordType,
                                                               un32 inIndex) const
{
	qvAssert(inRecordType >= 1 && inRecordType < kNumRecordTypes);
	un32 theFound = 0;
	for (const entry& theEntry : itsEntries)
	{
		if (theEntry.type != inType ||
		    (theEntry.before.type() != inRecordType && theEntry.afterRecord().type() != inRecordType))
			continue;
		// The counter is compared before it is raised, so index 0 means the first match. With
		// matches at positions 1, 4 and 7, index 2 returns the entry at 7.
		if (theFound++ == inIndex)
			return &theEntry;
	}
	return nullptr;
}

const qvRecordChangeList::entry* qvRecordChangeList::findEntry(entryType inType, const qvResourceRecord* inBefore,
                                                               const qvResourceRecord* inAfter,
                                                               un32& outIndex) const
{
	// Set before any return, so a failed search leaves 0xFFFFFFFF and not an old index.
	outIndex = 0xFFFFFFFF;
	bool theUsable = true;
	if (inType == type_ignore)
		theUsable = false;
	else if (inType == type_create)
		theUsable = inAfter != nullptr;
	else if (inType == type_delete)
		theUsable = inBefore != nullptr;
	else
		theUsable = inBefore != nullptr && inAfter != nullptr;
	qvAssert(theUsable);
	if (!theUsable)
		return nullptr;
	for (un32 i = 0; i < size(); ++i)
	{
		const entry& theEntry = itsEntries[i];
		if (theEntry.type != inType)
			continue;
		// The test of inType comes first so that inBefore, which may be null for a create, is not
		// dereferenced. The same holds for inAfter and deletes below.
		const bool theBeforeSame = inType == type_create ||
		                           qvResourceRecord::equal(theEntry.before, *inBefore, false, false, false, false);
		const bool theAfterSame = inType == type_delete ||
		                          qvResourceRecord::equal(theEntry.afterRecord(), *inAfter, false, false, false, false);
		if (theBeforeSame && theAfterSame)
		{
			outIndex = i;
			return &theEntry;
		}
	}
	return nullptr;
}

bool qvRecordChangeList::contains(entryType inType, int32 inOldRecNo, int32 inNewRecNo, const char* inBeforeName,
                                  const char* inBeforeTTL, qvResRecType inBeforeType, const char* inBeforeData,
                                  bool inBeforeEnabled, const char* inAfterName, const char* inAfterTTL,
                                  qvResRecType inAfterType, const char* inAfterData, bool inAfterEnabled,
                                  un32* outIndex) const
{
	for (un32 i = 0; i < size(); ++i)
	{
		const entry& theEntry = itsEntries[i];
		// Row numbers have no wildcard: a create made by addCreateEntry is found only with -1 as
		// the old number.
		if (theEntry.type != inType || theEntry.oldRecNo != inOldRecNo || theEntry.newRecNo != inNewRecNo)
			continue;
		// Both sides are tested for each type, so a search for a create must also describe its
		// empty before record, for instance with null texts and kAnyRecordType.
		if (!recordMatches(theEntry.before, inBeforeName, inBeforeTTL, inBeforeType, inBeforeData, inBeforeEnabled) ||
		    !recordMatches(theEntry.afterRecord(), inAfterName, inAfterTTL, inAfterType, inAfterData, inAfterEnabled))
			continue;
		// Written only on a match; unlike findEntry, a failed search leaves the caller's value
		// alone.
		if (outIndex)
			*outIndex = i;
		return true;
	}
	return false;
}

qvRecordChangeList::iterator qvRecordChangeList::findOpposingEntry(iterator inEntry)
{
	if (inEntry == end() || (inEntry->type != type_create && inEntry->type != type_delete))
		return end();
	const bool theCreate = inEntry->type == type_create;
	const entryType theWanted = theCreate ? type_delete : type_create;
	const qvResourceRecord& theRecord = theCreate ? inEntry->afterRecord() : inEntry->before;
	// Starts behind the given entry, so an opposite that stands earlier in the list is not
	// reported.
	for (iterator theOther = inEntry + 1; theOther != end(); ++theOther)
	{
		if (theOther->type != theWanted)
			continue;
		const qvResourceRecord& theCandidate = theCreate ? theOther->before : theOther->afterRecord();
		// Comment and TTL are left out of the comparison, so the opposite found may still differ
		// in them.
		if (qvResourceRecord::equal(theRecord, theCandidate, false, true, false, true))
			return theOther;
	}
	return end();
}

bool qvRecordChangeList::syntaxCheckRecords(bool inLaxCNAME) const
{
	for (const entry& theEntry : itsEntries)
	{
		// A delete puts no record into the zone and a disabled record is not checked, so bad data
		// in either does not fail the list.
		if (theEntry.type == type_ignore || theEntry.type == type_delete || !theEntry.afterRecord().isEnabled())
			continue;
		const qvResourceRecord& theRecord = theEntry.afterRecord();
		if (!qvResourceRecordUtils::checkSyntax(theRecord.name(), theRecord.ttl(), theRecord.type(), theRecord.data(),
		                                        false, inLaxCNAME))
			return false;
	}
	return true;
}

const char* qvRecordChangeList::getEntryTypeAsString(entryType inType)
{
	switch (inType)
	{
	case type_ignore:
		return "type_ignore";
	case type_create:
		return "type_create";
	case type_modify:
		return "type_modify";
	case type_delete:
		return "type_delete";
	case type_delete_and_add:
		return "type_delete_and_add";
	}
	// Reached by a value outside the enum, such as 9, which read() would store as it came.
	qvAssert(false);
	return "type_unknown";
}

// ---- Wire form ----

void qvRecordChangeList::write(qvNetWriter& ioWriter) const
{
	// The count goes first because read() sizes its list from it; ignored entries are counted and
	// sent too.
	ioWriter.putUn32(size());
	for (const entry& theEntry : itsEntries)
	{
		ioWriter.putUn8(static_cast<un8>(theEntry.type & 0xFF));
		ioWriter.putInt32(theEntry.oldRecNo);
		ioWriter.putInt32(theEntry.newRecNo);
		ioWriter.putUn32(theEntry.prevRecordID);
		ioWriter.putResourceRecord(theEntry.before);
		// A referred record is written out in full, so the receiver cannot tell it from a copied
		// one.
		ioWriter.putResourceRecord(theEntry.afterRecord());
	}
}

void qvRecordChangeList::read(qvNetReader& ioReader)
{
	const un32 theCount = ioReader.getUn32();
	// An entry takes at least 43 bytes, so a count of 100 needs 4300 more. The product is formed
	// in 64 bits because 200,000,000 entries would already exceed 32 bits.
	if (static_cast<un64>(theCount) * kMinEntryBytes > ioReader.remaining())
	{
		// A count the rest of the message cannot hold fails as a short message would, before the
		// list is sized for it.
		itsEntries.clear();
		ioReader.getData(nullptr, ioReader.remaining() + 1);
	}
	// Fresh entries also clear any afterSource, so the records read into after below are the ones
	// afterRecord() returns.
	itsEntries.assign(theCount, entry());
	for (un32 i = 0; i < theCount; ++i)
	{
		entry& theEntry = itsEntries[i];
		theEntry.type = static_cast<entryType>(ioReader.getUn8());
		theEntry.oldRecNo = ioReader.getInt32();
		theEntry.newRecNo = ioReader.getInt32();
		theEntry.prevRecordID = ioReader.getUn32();
		ioReader.getResourceRecord(theEntry.before);
		ioReader.getResourceRecord(theEntry.after);
		theEntry.listIndex = i;
	}
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvRecordChangeList& inList)
{
	inList.write(ioWriter);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, qvRecordChangeList& outList)
{
	outList.read(ioReader);
	return ioReader;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const std::pair<unsigned int, unsigned int>& inPair)
{
	ioWriter.putUn32(inPair.first);
	ioWriter.putUn32(inPair.second);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, std::pair<unsigned int, unsigned int>& outPair)
{
	// Two statements fix the order of the reads; as arguments of one function call they could be
	// evaluated in either order.
	outPair.first = ioReader.getUn32();
	outPair.second = ioReader.getUn32();
	return ioReader;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const std::pair<unsigned int, qvIPv6>& inPair)
{
	// The pair takes 20 bytes, number first; the matching reader relies on that order.
	ioWriter.putUn32(inPair.first);
	ioWriter.putIPv6(inPair.second);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, std::pair<unsigned int, qvIPv6>& outPair)
{
	outPair.first = ioReader.getUn32();
	outPair.second = ioReader.getIPv6();
	return ioReader;
}

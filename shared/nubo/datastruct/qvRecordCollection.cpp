/*
 * Holds DNS resource records in two linked structures: a store that owns the entries and groups
 * them by type, and a list of pointers to those entries that gives the visible order. Additions
 * end in fileRecord, which puts an entry in both structures and ties it to this collection; each
 * removal must take it out of both, or the list keeps a dangling pointer. Lookups by type walk the
 * store, while lookups by row, moves and sorts use the list. The remembered counts and the last
 * store position are derived from these structures, so changes of membership, type or order end
 * with dropCaches. Owner names are normally kept relative to the zone name, which is empty or ends
 * with a dot.
 */
#include "datastruct/qvRecordCollection.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_set>
#include <utility>

#include "debug/qvInfoLog.h"
#include "dns/qvDNSStringUtils.h"
#include "util/qvIPAddress.h"
#include "util/qvProperties.h"
#include "util/qvStringUtils.h"

namespace
{
// Eight bytes of text (fewer at its end, padded with zeros) with ASCII capitals made small, all at once.
inline un64 foldedWord(const char* inText, size_t inCount)
{
	// Starting from zero gives the padding for a short tail. inCount must not exceed 8, the size
	// of the word. Byte order affects the value, but equally for both texts of a comparison within
	// one process.
	un64 theWord = 0;
	std::memcpy(&theWord, inText, inCount);
	constexpr un64 kOnes = 0x0101010101010101ULL;
	// The top bit of each byte is removed here so that the additions below cannot spill into the
	// next byte. The real top bit is checked later through ~theWord, which leaves bytes of 0x80
	// and above unchanged.
	const un64 theLow = theWord & (0x7F * kOnes);
	// Bit 7 of each byte: at least 'A', and more than 'Z' (no carry crosses a byte: at most 127 + 63).
	const un64 theFromA = theLow + (0x80 - 'A') * kOnes;
	// For 'Z' (0x5A) the sum is 0x5A + 0x25 = 0x7F, so bit 7 stays clear; for '[' (0x5B) it is
	// 0x80 and the byte is ruled out. At the lower end, 'A' gives 0x41 + 0x3F = 0x80 and '@' gives
	// 0x7F.
	const un64 thePastZ = theLow + (0x80 - 'Z' - 1) * kOnes;
	const un64 theCapitals = theFromA & ~thePastZ & ~theWord & (0x80 * kOnes);
	// A capital is marked by 0x80 in its byte; shifted right by two this is 0x20, the bit that
	// separates 'A' (0x41) from 'a' (0x61).
	return theWord | (theCapitals >> 2);
}

// Chains a text into a running hash, eight bytes at a time, so that several texts can be hashed
// one after the other.
inline un64 mixText(un64 inHash, const std::string& inText)
{
	constexpr un64 kMultiplier = 0x9E3779B97F4A7C15ULL;
	const char* theText = inText.data();
	size_t theLeft = inText.size();
	// The length goes in first, because the zero padding of the last word would otherwise make a
	// text and the same text with trailing zero bytes look alike.
	un64 theHash = (inHash ^ theLeft) * kMultiplier;
	for (; theLeft >= 8; theText += 8, theLeft -= 8)
		theHash = ((theHash ^ foldedWord(theText, 8)) * kMultiplier) ^ (theHash >> 29);
	if (theLeft > 0)
		theHash = ((theHash ^ foldedWord(theText, theLeft)) * kMultiplier) ^ (theHash >> 29);
	return theHash;
}

// Equal for records that compare equal (type, owner name and data, ASCII case ignored).
un32 duplicateHashOf(const qvResourceRecord& inRecord)
{
	// Each result seeds the next call, so the order type, name, data matters and text moved from
	// the name to the data changes the hash.
	un64 theHash = mixText(static_cast<un64>(inRecord.type()) + 1, inRecord.name());
	theHash = mixText(theHash, inRecord.data());
	// Multiplication carries differences upwards only, so the upper half is folded into the lower
	// one before the cut to 32 bits.
	theHash ^= theHash >> 32;
	return static_cast<un32>(theHash);
}

// Sorts entries with a 32-bit itsHash by it, stable, in three passes of 11 bits.
template <typename Entry>
void sortEntriesByHash(std::vector<Entry>& ioEntries)
{
	// Small inputs do not repay clearing and summing the 3 * 2048 counters. Both ways must be
	// stable, since removeDuplicates relies on list order among equal hashes.
	if (ioEntries.size() < 4096)
	{
		std::stable_sort(ioEntries.begin(), ioEntries.end(),
		                 [](const Entry& inA, const Entry& inB) { return inA.itsHash < inB.itsHash; });
		return;
	}
	// Three passes of 11 bits cover 33 bits, so the last one sees only the top 10 bits of the
	// hash.
	constexpr int kBits = 11;
	constexpr size_t kPlaces = size_t(1) << kBits;
	std::vector<Entry> theOther(ioEntries.size());
	std::vector<un32> theCounts(kPlaces * 3, 0);
	// One read fills the counters of all three passes: how often a digit occurs does not depend on
	// the order of the entries. A hash of 2049 (0x801) counts as digit 1 in pass 0, digit 1 in
	// pass 1 and digit 0 in pass 2.
	for (const Entry& theEntry : ioEntries)
		for (int thePass = 0; thePass < 3; ++thePass)
			++theCounts[thePass * kPlaces + ((theEntry.itsHash >> (thePass * kBits)) & (kPlaces - 1))];
	std::vector<Entry>* theFrom = &ioEntries;
	std::vector<Entry>* theTo = &theOther;
	for (int thePass = 0; thePass < 3; ++thePass)
	{
		un32* const theStarts = theCounts.data() + thePass * kPlaces;
		un32 theSum = 0;
		// Turns counts into the first target index of each digit: counts 2, 0, 3 become starts 0,
		// 2, 2.
		for (size_t b = 0; b < kPlaces; ++b)
		{
			const un32 theCount = theStarts[b];
			theStarts[b] = theSum;
			theSum += theCount;
		}
		Entry* const theTarget = theTo->data();
		// Reading forwards and advancing the start after each write keeps entries with the same
		// digit in their earlier order. Without that, a later pass would destroy the work of the
		// one before.
		for (const Entry& theEntry : *theFrom)
			theTarget[theStarts[(theEntry.itsHash >> (thePass * kBits)) & (kPlaces - 1)]++] = theEntry;
		std::swap(theFrom, theTo);
	}
	// Three passes leave the result in the other vector.
	ioEntries.swap(theOther);
}

// Works without the locale, so the order of records does not change with the user's settings.
char upperAscii(char inC)
{
	return (inC >= 'a' && inC <= 'z') ? static_cast<char>(inC - 'a' + 'A') : inC;
}

// Whole texts, ASCII letters compared as upper case, a shorter prefix first.
int compareNoCase(const std::string& inA, const std::string& inB)
{
	// Folding to upper case decides where the characters between 'Z' and 'a' go: '_' (0x5F) sorts
	// after every letter, so "ab" comes before "a_".
	const size_t theLength = std::min(inA.size(), inB.size());
	for (size_t i = 0; i < theLength; ++i)
	{
		// Compared as unsigned, so that bytes of 0x80 and above sort after ASCII even where char
		// is signed.
		const auto theA = static_cast<unsigned char>(upperAscii(inA[i]));
		const auto theB = static_cast<unsigned char>(upperAscii(inB[i]));
		if (theA != theB)
			return theA < theB ? -1 : 1;
	}
	if (inA.size() == inB.size())
		return 0;
	return inA.size() < inB.size() ? -1 : 1;
}

// The size test comes first because texts of different length can never be equal, which spares the
// walk through the characters.
bool equalNoCase(const std::string& inA, const std::string& inB)
{
	return inA.size() == inB.size() && compareNoCase(inA, inB) == 0;
}

// Compares instead of subtracting, since the difference of two un32 values wraps: 1 - 2 would come
// out as a large positive number.
template <typename T>
int compareValues(T inA, T inB)
{
	return inA < inB ? -1 : (inB < inA ? 1 : 0);
}

// A field that is not a decimal number counts as 0.
un32 fieldNumber(const std::string& inField)
{
	un32 theValue = 0;
	qvStringUtils::strToUn32(inField.c_str(), theValue);
	return theValue;
}

// The address in numeric order; a text that does not parse counts as 0.0.0.0.
un32 fieldAddress(const std::string& inField)
{
	return qvIPAddress(inField.c_str()).asNumber();
}

// Rank of each record type, indexed by type code. It is all zeros until setupRecordTypeSortOrder
// has run, and is only read after that.
int32 sRecordTypeSortOrder[kNumRecordTypes] = {};
std::atomic<bool> sSortOrderInited{false};
std::once_flag sSortOrderOnce;

// Such an entry has neither a known type nor an owner name; sorting keeps these entries at the end
// of their section.
bool isOwnerlessComment(const qvResourceRecord& inRecord)
{
	return inRecord.type() == kUnknownRecord && inRecord.name().empty();
}
}

// ---- Construction, copying, clearing ----

qvRecordCollection::qvRecordCollection(const char* inDomainName)
    : qvRecordCollection(std::string(inDomainName ? inDomainName : ""))
{
}

// The default TTL is held as a record of its own, of type kControlTTL and with an empty TTL at
// first. It is in neither the store nor the list.
qvRecordCollection::qvRecordCollection(const std::string& inDomainName)
    : itsDomainName(inDomainName), itsDefaultTTLRec(nullptr, "", "", kControlTTL, "", "", 0, true)
{
	qvAssert(itsDomainName.empty() || itsDomainName.back() == '.');
}

// Entries are filed anew in list order instead of copying the containers, because the other list
// points into the other store. The visible order and the sections are kept.
qvRecordCollection::qvRecordCollection(const qvRecordCollection& inOther)
    : itsDomainName(inOther.itsDomainName), itsDefaultTTLRec(inOther.itsDefaultTTLRec)
{
	for (const recordData* theEntry : inOther.itsRecordVector)
		addRecord(theEntry->record, -1, theEntry->section);
}

qvRecordCollection& qvRecordCollection::operator=(const qvRecordCollection& inOther)
{
	assign(inOther);
	return *this;
}

qvRecordCollection::~qvRecordCollection() = default;

// Replaces zone name, default TTL and records. The self test must come before clear, which would
// otherwise empty the source too.
void qvRecordCollection::assign(const qvRecordCollection& inOther)
{
	if (&inOther == this)
		return;
	clear();
	// Set before append, which then finds equal zone names and takes the records over as they
	// stand, without expanding them.
	itsDomainName = inOther.itsDomainName;
	itsDefaultTTLRec = inOther.itsDefaultTTLRec;
	itsDefaultTTLRec.itsCollection = nullptr;
	append(inOther);
}

void qvRecordCollection::clear()
{
	// The list goes first, so that it never points to entries already destroyed. The zone name and
	// the default TTL stay.
	itsRecordVector.clear();
	itsRecords.clear();
	dropCaches();
}

un32 qvRecordCollection::countEmptyLines() const
{
	un32 theCount = 0;
	for (const recordData* theEntry : itsRecordVector)
		if (theEntry->record.type() == kEmptyLineRecord)
			++theCount;
	return theCount;
}

void qvRecordCollection::dropCaches() const
{
	// The remembered store iterator may point to an entry that is gone, so it must not be used
	// after a change. itsPositionHint needs no reset: listPosition checks it against the wanted
	// record before trusting it.
	itsNthValid = false;
	for (auto& theCounts : itsCounts)
		theCounts.clear();
}

// ---- Zone name and default TTL ----

void qvRecordCollection::setDomainName(const char* inName, bool inReclip)
{
	setDomainName(std::string(inName ? inName : ""), inReclip);
}

// Without inReclip only the zone name changes and the text of the records stays as it is, so
// relative names then belong to the new zone.
void qvRecordCollection::setDomainName(const std::string& inName, bool inReclip)
{
	qvAssert(inName.empty() || inName.back() == '.');
	itsDomainName = inName;
	if (!inReclip)
		return;
	// With no zone name, the suffix to clip is the root, a single dot.
	const std::string theSuffix = itsDomainName.empty() ? std::string(".") : itsDomainName;
	for (recordData* theEntry : itsRecordVector)
	{
		qvResourceRecord& theRecord = theEntry->record;
		qvResourceRecord::clipDomainNameSuffix(theSuffix, theRecord.itsName);
		theRecord.clipSuffixInDataString();
	}
}

// The copy is cut loose from the collection its source may belong to, so that it holds no pointer
// to another object.
void qvRecordCollection::setDefaultTTL(const qvResourceRecord& inTTLRec)
{
	qvAssert(inTTLRec.type() == kControlTTL);
	itsDefaultTTLRec = inTTLRec;
	itsDefaultTTLRec.itsCollection = nullptr;
}

void qvRecordCollection::setDefaultTTL(const std::string& inTTL)
{
	qvAssert(itsDefaultTTLRec.type() == kControlTTL);
	itsDefaultTTLRec.setTTL(inTTL);
}

// ---- Adding, changing, moving, removing ----

qvResourceRecord* qvRecordCollection::addRecord(const qvResourceRecord& inRecord, int inBefore, sectionType inSection)
{
	return addRecord(qvResourceRecord(inRecord), inBefore, inSection);
}

// Returns the stored record, or null for a kControlTTL record, which replaces the default TTL and
// is not listed. inBefore is a row; -1, or a row past the end, appends.
qvResourceRecord* qvRecordCollection::addRecord(qvResourceRecord&& inRecord, int inBefore, sectionType inSection)
{
	qvAssert(inBefore >= -1);
	qvAssert(inSection >= kAnswerSection && inSection <= kAdditionalSection);
	if (inRecord.type() == kControlTTL)
	{
		setDefaultTTL(inRecord);
		return nullptr;
	}
	return fileRecord(std::move(inRecord), inBefore, inSection, true);
}

// For records whose names are already in relative form: nothing is clipped. A kControlTTL record
// is not accepted here, as this path does not divert it to the default TTL.
qvResourceRecord* qvRecordCollection::addRelativeRecord(qvResourceRecord&& inRecord, sectionType inSection)
{
	qvAssert(inSection >= kAnswerSection && inSection <= kAdditionalSection);
	qvAssert(inRecord.type() != kControlTTL);
	return fileRecord(std::move(inRecord), -1, inSection, false);
}

qvResourceRecord* qvRecordCollection::fileRecord(qvResourceRecord&& inRecord, int inBefore, sectionType inSection,
                                                 bool inClip)
{
	// Read before the record is moved into the store, because the moved-from object may no longer
	// be relied on.
	const qvResRecType theType = inRecord.type();
	// A new record goes after the others of its type.
	recordData* const theEntry = itsRecords.emplace(theType, std::move(inRecord), inSection);
	// The list keeps raw pointers, so the store must leave its entries at a fixed address when
	// others are added or refiled.
	if (inBefore < 0 || static_cast<size_t>(inBefore) >= itsRecordVector.size())
	{
		itsRecordVector.push_back(theEntry);
		// The row just filled becomes the hint, so a caller that goes on with the returned record
		// finds its position at once.
		itsPositionHint = itsRecordVector.size() - 1;
	}
	else
	{
		itsRecordVector.insert(itsRecordVector.begin() + inBefore, theEntry);
		itsPositionHint = static_cast<size_t>(inBefore);
	}

	qvResourceRecord& theRecord = theEntry->record;
	theRecord.itsCollection = this;
	theRecord.itsAlignedLayout = false;
	if (inClip && !itsDomainName.empty())
		theRecord.clipDomainSuffix(itsDomainName);
	dropCaches();
	return &theRecord;
}

// Finds a record by its address, not its contents, so an equal copy is not found. The list size is
// returned for a record that is not here, including null.
size_t qvRecordCollection::listPosition(const qvResourceRecord* inRecord) const
{
	const size_t theSize = itsRecordVector.size();
	// A record named by its row (fetched by position, or just filed) is found without a search.
	if (itsPositionHint < theSize && &itsRecordVector[itsPositionHint]->record == inRecord)
		return itsPositionHint;
	// Rows are mostly taken in ascending order: the search starts at the last one and wraps.
	const size_t theStart = itsPositionHint < theSize ? itsPositionHint : 0;
	for (size_t n = 0; n < theSize; ++n)
	{
		// Wraps without a division: with 5 rows and a start of 3, the rows visited are 3, 4, 0, 1,
		// 2.
		const size_t i = theStart + n < theSize ? theStart + n : theStart + n - theSize;
		if (&itsRecordVector[i]->record == inRecord)
		{
			itsPositionHint = i;
			return i;
		}
	}
	return theSize;
}

// The pointer must belong to this collection; otherwise nothing is removed. After the call
// inRecord is dangling.
void qvRecordCollection::deleteRecord(const qvResourceRecord* inRecord)
{
	const size_t thePos = listPosition(inRecord);
	if (thePos == itsRecordVector.size())
	{
		qvAssert(false);
		return;
	}
	// The entry pointer is taken before the row is erased, since the store still needs it, and the
	// type under which it is filed, for the removal.
	recordData* const theEntry = itsRecordVector[thePos];
	itsRecordVector.erase(itsRecordVector.begin() + thePos);
	itsRecords.remove(theEntry, theEntry->record.type());
	dropCaches();
}

// A null name matches every owner. The name is compared exactly as stored, with case, and is not
// made relative first.
void qvRecordCollection::deleteRecords(const char* inName, qvResRecType inType)
{
	// Doomed entries are collected first and then dropped from both structures in one pass each,
	// which avoids a list search and a shift of the rows for every record.
	std::unordered_set<const recordData*> theDoomed;
	const recordIterator theBegin = inType == kAnyRecordType ? itsRecords.begin() : itsRecords.lowerBound(inType);
	const recordIterator theEnd = inType == kAnyRecordType ? itsRecords.end() : itsRecords.upperBound(inType);
	for (recordIterator theIt = theBegin; theIt != theEnd; ++theIt)
		if (!inName || theIt->second.record.name() == inName)
			theDoomed.insert(theIt.data());
	if (theDoomed.empty())
		return;

	const size_t theListSize = itsRecordVector.size();
	itsRecordVector.erase(std::remove_if(itsRecordVector.begin(), itsRecordVector.end(),
	                                     [&theDoomed](const recordData* inEntry) { return theDoomed.count(inEntry) != 0; }),
	                      itsRecordVector.end());
	// Every stored record is in the list exactly once.
	const bool theAllListed = theListSize - itsRecordVector.size() == theDoomed.size();
	qvAssert(theAllListed);
	(void)theAllListed;
	itsRecords.removeIf([&theDoomed](const recordData& inEntry) { return theDoomed.count(&inEntry) != 0; });
	dropCaches();
}

// Moves the entry to another type group in the store; its row in the list and its address stay the
// same. Null, or a type that does not change, is handed straight back.
qvResourceRecord* qvRecordCollection::setRecordType(qvResourceRecord* inRecord, qvResRecType inType)
{
	if (!inRecord || inRecord->type() == inType)
		return inRecord;
	const size_t thePos = listPosition(inRecord);
	if (thePos == itsRecordVector.size())
	{
		qvAssert(false);
		return inRecord;
	}
	recordData* const theEntry = itsRecordVector[thePos];
	// The record goes after the records already of its type.
	itsRecords.refile(theEntry, theEntry->record.itsType, inType);
	// Changed only after refile, which is given the old type as the place where the entry is filed
	// now.
	theEntry->record.itsType = inType;
	dropCaches();
	return &theEntry->record;
}

// Overwrites the record at a list row and keeps its row, section and collection. Returns null if
// the row does not exist.
qvResourceRecord* qvRecordCollection::setRecord(un32 inIndex, const qvResourceRecord& inRec)
{
	if (inIndex >= itsRecordVector.size())
	{
		qvAssert(inIndex < itsRecordVector.size());
		return nullptr;
	}
	qvResourceRecord* theRec = &itsRecordVector[inIndex]->record;
	// Lets the setRecordType call at the end find the row without a search.
	itsPositionHint = inIndex;
	qvAssert(theRec != &inRec);
	if (theRec == &inRec)
		return theRec;
	theRec->itsRecordID = inRec.itsRecordID;
	theRec->itsName = inRec.itsName;
	theRec->itsTTL = inRec.itsTTL;
	theRec->itsData = inRec.itsData;
	theRec->setComment(inRec.comment());
	theRec->itsEnabled = inRec.itsEnabled;
	theRec->setProperties(inRec.properties());
	// Names made relative by the rules of the type the record is about to get.
	const std::string theSuffix = theRec->zoneSuffix();
	qvResourceRecord::clipDomainNameSuffix(theSuffix, theRec->itsName);
	qvResourceRecord::clipDomainDataSuffix(itsDomainName, inRec.itsType, theRec->itsData);
	dropCaches();
	// The type comes last: it is the key in the store, so it may not be overwritten like the other
	// fields but has to go through refile. Caches are dropped before this, because setRecordType
	// returns early when the type is unchanged.
	return setRecordType(theRec, inRec.itsType);
}

void qvRecordCollection::moveRecord(un32 inOld, un32 inNew)
{
	const size_t theSize = itsRecordVector.size();
	qvAssert(inOld < theSize && inNew < theSize);
	if (inOld >= theSize || inNew >= theSize || inOld == inNew)
		return;
	const auto theBegin = itsRecordVector.begin();
	if (inOld < inNew)
		std::rotate(theBegin + inOld, theBegin + inOld + 1, theBegin + inNew);
	else
		std::rotate(theBegin + inNew, theBegin + inOld, theBegin + inOld + 1);
	dropCaches();
}

// ---- Finding and counting ----

const qvRecordCollection::recordData* qvRecordCollection::nthInStore(un32 inIndex, qvResRecType inType,
                                                                      sectionType inSection) const
{
	// kAnyRecordType is not a key to look up but stands for the whole store, hence the separate
	// bounds here and in the other searches.
	const bool theAnyType = inType == kAnyRecordType;
	const constRecordIterator theEnd = theAnyType ? itsRecords.end() : itsRecords.upperBound(inType);
	constRecordIterator theIt;
	un32 theIndex = 0;
	// A loop asking for 0, 1, 2 and so on moves one match further each time instead of starting
	// over. A smaller index, or another type or section, starts from the beginning.
	if (itsNthValid && itsNthType == inType && itsNthSection == inSection && inIndex >= itsNthIndex)
	{
		// Continue the last walk for the same type and section.
		theIt = itsNthIter;
		theIndex = itsNthIndex;
	}
	else
	{
		theIt = theAnyType ? itsRecords.begin() : itsRecords.lowerBound(inType);
		// Position on the first match.
		while (theIt != theEnd && inSection != kAnySection && theIt->second.section != inSection)
			++theIt;
	}
	while (theIt != theEnd)
	{
		if (inSection == kAnySection || theIt->second.section == inSection)
		{
			if (theIndex == inIndex)
			{
				// The match is remembered with its own index, so asking for the same one again
				// returns at once. A failed search leaves the earlier position in place.
				itsNthValid = true;
				itsNthType = inType;
				itsNthSection = inSection;
				itsNthIndex = theIndex;
				itsNthIter = theIt;
				return &theIt->second;
			}
			++theIndex;
		}
		++theIt;
	}
	return nullptr;
}

const qvResourceRecord* qvRecordCollection::getNthRecord(un32 inIndex, qvResRecType inType,
                                                         sectionType inSection) const
{
	// Without a type or section the index is a list row. With either, it counts matches in the
	// store, grouped by type, and sorting or moving rows does not affect it.
	if (inType == kAnyRecordType && inSection == kAnySection)
	{
		if (inIndex >= itsRecordVector.size())
			return nullptr;
		itsPositionHint = inIndex;
		return &itsRecordVector[inIndex]->record;
	}
	const recordData* theData = nthInStore(inIndex, inType, inSection);
	return theData ? &theData->record : nullptr;
}

qvResourceRecord* qvRecordCollection::getNthRecord(un32 inIndex, qvResRecType inType, sectionType inSection)
{
	return const_cast<qvResourceRecord*>(std::as_const(*this).getNthRecord(inIndex, inType, inSection));
}

sectionType qvRecordCollection::getNthSection(un32 inIndex) const
{
	// kAnySection stands for a row that does not exist.
	return inIndex < itsRecordVector.size() ? itsRecordVector[inIndex]->section : kAnySection;
}

// Row of the record or, with a section, the number of entries of that section listed before it. An
// unknown record gives 0, the same as the first row, so use containsRecord when membership is in
// doubt.
un32 qvRecordCollection::recordIndex(const qvResourceRecord* inRecord, sectionType inSection) const
{
	if (inSection == kAnySection)
	{
		const size_t thePos = listPosition(inRecord);
		if (thePos != itsRecordVector.size())
			return static_cast<un32>(thePos);
		qvAssert(false);
		return 0;
	}
	un32 theCount = 0;
	for (const recordData* theEntry : itsRecordVector)
	{
		if (&theEntry->record == inRecord)
			return theCount;
		if (inSection == kAnySection || theEntry->section == inSection)
			++theCount;
	}
	qvAssert(false);
	return 0;
}

qvResourceRecord* qvRecordCollection::findRecord(un32 inRecordID)
{
	for (const auto theEntry : itsRecords)
		if (theEntry.second.record.recordID() == inRecordID)
			return &theEntry.second.record;
	return nullptr;
}

qvRecordCollection::recordIterator qvRecordCollection::findRecordOfType(qvResRecType inType)
{
	if (inType == kAnyRecordType)
		return itsRecords.begin();
	const recordIterator theIt = itsRecords.lowerBound(inType);
	// The lower bound lands on the next higher type when the wanted one has no records, so the key
	// has to be checked.
	return (theIt != itsRecords.end() && theIt->first == inType) ? theIt : itsRecords.end();
}

// Counts the matches and, if a target is given, replaces its contents with copies of them. A null
// name matches every owner; case is ignored.
un32 qvRecordCollection::findRecords(qvRecordCollection* inTarget, const char* inName, qvResRecType inType,
                                     sectionType inSection)
{
	std::string theName;
	if (inName)
	{
		// Stored names are relative to the zone, so the wanted name is clipped in the same way
		// before the comparison.
		theName = inName;
		if (!itsDomainName.empty())
			qvResourceRecord::clipDomainNameSuffix(itsDomainName, theName);
	}
	std::vector<recordData> theMatches;
	un32 theCount = 0;
	const recordIterator theBegin = inType == kAnyRecordType ? itsRecords.begin() : itsRecords.lowerBound(inType);
	const recordIterator theEnd = inType == kAnyRecordType ? itsRecords.end() : itsRecords.upperBound(inType);
	for (recordIterator theIt = theBegin; theIt != theEnd; ++theIt)
	{
		const recordData& theEntry = theIt->second;
		if (inSection != kAnySection && theEntry.section != inSection)
			continue;
		if (inName && !equalNoCase(theEntry.record.name(), theName))
			continue;
		++theCount;
		if (inTarget)
		{
			const qvResourceRecord& theRecord = theEntry.record;
			// The copies carry full owner names because the target may have another zone name;
			// addRecord clips them against the target's own.
			theMatches.push_back(recordData{
			    qvResourceRecord(nullptr, theRecord.fullyQualifiedName(), theRecord.ttl(), theRecord.type(),
			                     theRecord.data(), theRecord.comment(), theRecord.aging(), theRecord.isEnabled(), true),
			    theEntry.section});
		}
	}
	if (inTarget)
	{
		// Collected first, so that the target may be this collection.
		inTarget->clear();
		for (recordData& theMatch : theMatches)
			inTarget->addRecord(std::move(theMatch.record), -1, theMatch.section);
	}
	return theCount;
}

bool qvRecordCollection::containsRecord(const qvResourceRecord* inRecord) const
{
	return listPosition(inRecord) != itsRecordVector.size();
}

// Name and data must be given in the form in which they are stored, since neither is clipped here.
// Case is ignored in both.
bool qvRecordCollection::containsRecord(const std::string& inName, qvResRecType inRecType, const std::string& inData,
                                        sectionType inSection) const
{
	qvAssert(inRecType < kNumRecordTypes || (inRecType >= kControlTTL && inRecType <= kControlGenerate));
	const bool theAnyType = inRecType == kAnyRecordType;
	const auto theBegin = theAnyType ? itsRecords.begin() : itsRecords.lowerBound(inRecType);
	const auto theEnd = theAnyType ? itsRecords.end() : itsRecords.upperBound(inRecType);
	for (auto theIt = theBegin; theIt != theEnd; ++theIt)
	{
		const recordData& theEntry = theIt->second;
		if ((inSection == kAnySection || theEntry.section == inSection) && equalNoCase(theEntry.record.name(), inName) &&
		    equalNoCase(theEntry.record.data(), inData))
			return true;
	}
	return false;
}

bool qvRecordCollection::containsRecord(const std::string& inName, qvResRecType inRecType, sectionType inSection) const
{
	qvAssert(inRecType < kNumRecordTypes || (inRecType >= kControlTTL && inRecType <= kControlGenerate));
	const bool theAnyType = inRecType == kAnyRecordType;
	const auto theBegin = theAnyType ? itsRecords.begin() : itsRecords.lowerBound(inRecType);
	const auto theEnd = theAnyType ? itsRecords.end() : itsRecords.upperBound(inRecType);
	for (auto theIt = theBegin; theIt != theEnd; ++theIt)
	{
		const recordData& theEntry = theIt->second;
		if ((inSection == kAnySection || theEntry.section == inSection) && equalNoCase(theEntry.record.name(), inName))
			return true;
	}
	return false;
}

un32 qvRecordCollection::countRecords(qvResRecType inType, sectionType inSection) const
{
	if (inType == kAnyRecordType && inSection == kAnySection)
		return size();
	// The section serves as an index into itsCounts, so a value outside the range is counted
	// without the cache.
	const bool theCacheable = inSection >= kAnySection && inSection <= kAdditionalSection;
	if (theCacheable)
	{
		const auto theCached = itsCounts[inSection].find(inType);
		if (theCached != itsCounts[inSection].end())
			return theCached->second;
	}

	const bool theAnyType = inType == kAnyRecordType;
	const auto theBegin = theAnyType ? itsRecords.begin() : itsRecords.lowerBound(inType);
	const auto theEnd = theAnyType ? itsRecords.end() : itsRecords.upperBound(inType);
	un32 theCount = 0;
	for (auto theIt = theBegin; theIt != theEnd; ++theIt)
		if (inSection == kAnySection || theIt->second.section == inSection)
			++theCount;
	// Holds until the next dropCaches. A count of zero is stored too, so repeated questions about
	// an absent type stay cheap.
	if (theCacheable)
		itsCounts[inSection][inType] = theCount;
	return theCount;
}

// Calls back in list order and stops at the first call that returns true, giving back that record.
// Null means that no call stopped the walk, or that there was no callback.
qvResourceRecord* qvRecordCollection::doForEachRecord(recordCallback inCallback, void* inUserData)
{
	if (!inCallback)
		return nullptr;
	// The callback may not change the collection; walk a snapshot of the list all the same.
	for (recordData* theEntry : std::vector<recordData*>(itsRecordVector))
		if (inCallback(&theEntry->record, theEntry->section, inUserData))
			return &theEntry->record;
	return nullptr;
}

// Suggests a row for a new record: an SOA goes first, a record of another owner goes to the end,
// and one of the zone itself goes after the leading records without an owner name.
un32 qvRecordCollection::recommendedPosition(const std::string& inName, qvResRecType inType) const
{
	if (inType == kSOARecord)
		return 0;
	if (!inName.empty() && !equalNoCase(inName, itsDomainName))
		return kAppend;
	un32 thePos = 0;
	for (; thePos < itsRecordVector.size(); ++thePos)
	{
		// Given rows SOA, NS, NS, A (all without an owner name) and then "www", a new NS record
		// gets row 3, before the A record, and a new MX record gets row 4, before "www".
		const qvResourceRecord& theRecord = itsRecordVector[thePos]->record;
		if (theRecord.type() == kSOARecord)
			continue;
		if (!theRecord.name().empty())
			break;
		if (inType == kNSRecord && theRecord.type() != kNSRecord)
			break;
	}
	return thePos;
}

// ---- Whole-collection operations ----

void qvRecordCollection::append(const qvRecordCollection& inOther)
{
	// Appending to itself would lengthen the list while it is being walked, so it does nothing.
	if (&inOther == this)
		return;
	// With the same zone name, relative names mean the same in both collections and the records
	// can be copied unchanged. The default TTL of the other collection is not taken over.
	if (equalNoCase(inOther.itsDomainName, itsDomainName))
	{
		for (const recordData* theEntry : inOther.itsRecordVector)
			addRecord(theEntry->record, -1, theEntry->section);
		return;
	}
	for (const recordData* theEntry : inOther.itsRecordVector)
	{
		const qvResourceRecord& theRecord = theEntry->record;
		std::string theData = theRecord.data();
		// Relative names inside the data would point into the wrong zone after the move, so such
		// data is rebuilt field by field with full names. addRecord then clips whatever lies in
		// this zone.
		if (qvResourceRecord::hasDomainNameDataField(theRecord.type()))
		{
			const un32 theCount = qvResourceRecord::countDataFields(theData);
			theData.clear();
			for (un32 n = 0; n < theCount; ++n)
			{
				if (n != 0)
					theData += kDataSeperator;
				theData += theRecord.getDataField(n, true);
			}
		}
		addRecord(qvResourceRecord(this, theRecord.fullyQualifiedName(), theRecord.ttl(), theRecord.type(), theData,
		                           theRecord.comment(), theRecord.aging(), theRecord.isEnabled()),
		          -1, theEntry->section);
	}
}

void qvRecordCollection::append(qvRecordCollection&& ioOther)
{
	if (&ioOther == this)
		return;
	// Records can only be moved when the zone names agree; otherwise their names must be expanded,
	// which the copying version does. Either way the source ends up without records.
	if (!equalNoCase(ioOther.itsDomainName, itsDomainName))
		append(static_cast<const qvRecordCollection&>(ioOther));
	else
	{
		itsRecordVector.reserve(itsRecordVector.size() + ioOther.itsRecordVector.size());
		for (recordData* theEntry : ioOther.itsRecordVector)
			addRecord(std::move(theEntry->record), -1, theEntry->section);
	}
	ioOther.clear();
}

void qvRecordCollection::removeDuplicates()
{
	// The records of standard types by a hash of what the comparison looks at, then by list position:
	// equal records are neighbours with equal hashes, the first of them in the list first. A record
	// equal to one before it goes. Which records go depends only on the comparison, not on the hash.
	struct Entry
	{
		un32 itsHash;
		un32 itsPosition;
	};
	std::vector<Entry> theEntries;
	theEntries.reserve(itsRecordVector.size());
	for (size_t i = 0; i < itsRecordVector.size(); ++i)
	{
		const qvResourceRecord& theRecord = itsRecordVector[i]->record;
		// Other kinds of entry, which are not of a standard type, never count as duplicates and
		// stay where they are.
		if (theRecord.isStandardRecordType())
			theEntries.push_back(Entry{duplicateHashOf(theRecord), static_cast<un32>(i)});
	}
	// A stable radix sort by the hash keeps the list order among equal hashes.
	sortEntriesByHash(theEntries);

	// Indexed by list row and left empty until the first duplicate turns up, so a collection
	// without duplicates never allocates it.
	std::vector<bool> theDoomed;
	for (size_t theFirst = 0; theFirst < theEntries.size();)
	{
		size_t theLast = theFirst + 1;
		while (theLast < theEntries.size() && theEntries[theLast].itsHash == theEntries[theFirst].itsHash)
			++theLast;
		// Equal hashes do not prove equal records, so each record is compared with the earlier
		// ones of its group. With rows 2, 5 and 9 sharing a hash and only 2 and 9 equal, 5 stays
		// and 9 goes.
		for (size_t j = theFirst + 1; j < theLast; ++j)
		{
			const qvResourceRecord& theRecord = itsRecordVector[theEntries[j].itsPosition]->record;
			for (size_t i = theFirst; i < j; ++i)
			{
				const un32 theEarlier = theEntries[i].itsPosition;
				// A doomed record can be passed over, because it equals an earlier one that stays
				// and is compared as well.
				if ((theDoomed.empty() || !theDoomed[theEarlier]) &&
				    itsRecordVector[theEarlier]->record == theRecord)
				{
					if (theDoomed.empty())
						theDoomed.resize(itsRecordVector.size());
					theDoomed[theEntries[j].itsPosition] = true;
					break;
				}
			}
		}
		theFirst = theLast;
	}
	if (theDoomed.empty())
		return;

	std::unordered_set<const recordData*> theGoing;
	size_t theKept = 0;
	for (size_t i = 0; i < itsRecordVector.size(); ++i)
	{
		// Closes the gaps in place: theKept never runs ahead of i, so no pointer is overwritten
		// before it has been read. The doomed pointers are saved for the removal from the store.
		if (theDoomed[i])
			theGoing.insert(itsRecordVector[i]);
		else
			itsRecordVector[theKept++] = itsRecordVector[i];
	}
	itsRecordVector.resize(theKept);
	itsRecords.removeIf([&theGoing](const recordData& inEntry) { return theGoing.count(&inEntry) != 0; });
	dropCaches();
}

// Advances the serial of the first SOA record in the store and returns the new value, or 0 if
// there is no SOA.
un32 qvRecordCollection::updateSOASerial()
{
	const recordIterator theSOA = findRecordOfType(kSOARecord);
	if (theSOA == itsRecords.end())
		return 0;
	qvResourceRecord& theRecord = theSOA->second.record;
	un32 theSerial = 0;
	// Fields count from 0; the SOA data begins with the primary server and the mailbox, which puts
	// the serial at 2.
	qvStringUtils::strToUn32(qvResourceRecord::getField(theRecord.data(), 2).c_str(), theSerial);
	const un32 theNext = qvDNSStringUtils::getNextSerial(theSerial);
	// Only the data changes, not the type or section, so the remembered counts and positions still
	// hold.
	theRecord.setDataField(2, qvStringUtils::un32ToStr(theNext));
	return theNext;
}

// ---- Sorting ----

bool qvRecordCollection::isRecordTypeSortOrderInited()
{
	// Pairs with the release store in setupRecordTypeSortOrder: a thread that reads true here also
	// sees the filled table.
	return sSortOrderInited.load(std::memory_order_acquire);
}

void qvRecordCollection::setupRecordTypeSortOrder()
{
	std::call_once(sSortOrderOnce, [] {
		// Every type from 1 up first gets the rank that sorts behind all the listed ones; the
		// table below then overwrites the types that have a fixed place.
		for (int t = 1; t < kNumRecordTypes; ++t)
			sRecordTypeSortOrder[t] = 107;
		const std::pair<qvResRecType, int32> kRanks[] = {
		    {kSOARecord, 0},  {kNSRecord, 1},  {kMXRecord, 2},   {kPTRRecord, 3},   {kARecord, 4},
		    {kHINFORecord, 5}, {kAAAARecord, 6}, {kCNAMERecord, 7}, {kRPRecord, 8},    {kLOCRecord, 9},
		    {kSRVRecord, 10}, {kTXTRecord, 11}, {kWKSRecord, 12}, {kAFSDBRecord, 13}, {kNAPTRRecord, 14},
		};
		for (const auto& [theType, theRank] : kRanks)
			sRecordTypeSortOrder[theType] = theRank;
		sSortOrderInited.store(true, std::memory_order_release);
	});
}

int qvRecordCollection::recordTypeRank(qvResRecType inType)
{
	// Codes outside the table, such as negative ones, share the rank of the unlisted types instead
	// of being used as an index.
	if (inType < 0 || inType >= kNumRecordTypes)
		return 107;
	return sRecordTypeSortOrder[inType];
}

int qvRecordCollection::_sortBySection(const recordData& inA, const recordData& inB)
{
	return static_cast<int>(inA.section) - static_cast<int>(inB.section);
}

int qvRecordCollection::_sortByHardCodedRecordType(const recordData& inA, const recordData& inB)
{
	// SOA records first, owner-less comments last; two of a kind are equivalent.
	auto theClass = [](const qvResourceRecord& inRecord) {
		if (inRecord.type() == kSOARecord)
			return 0;
		return isOwnerlessComment(inRecord) ? 2 : 1;
	};
	return theClass(inA.record) - theClass(inB.record);
}

int qvRecordCollection::_sortByName(const recordData& inA, const recordData& inB)
{
	return compareNoCase(inA.record.name(), inB.record.name());
}

int qvRecordCollection::_sortByType(const recordData& inA, const recordData& inB)
{
	qvAssert(isRecordTypeSortOrderInited());
	return recordTypeRank(inA.record.type()) - recordTypeRank(inB.record.type());
}

// Compares the data field by field, so that numbers and addresses sort by value. Both records must
// have the same type, because the format of the first one is applied to both.
int qvRecordCollection::_sortSecondLevelByData(const recordData& inA, const recordData& inB)
{
	const qvResourceRecord& theA = inA.record;
	const qvResourceRecord& theB = inB.record;
	qvAssert(theA.type() == theB.type());
	const un32 theCountA = qvResourceRecord::countDataFields(theA.data());
	const un32 theCountB = qvResourceRecord::countDataFields(theB.data());
	qvAssert(theCountA == theCountB);
	const int32 theFormat = qvResourceRecord::getRecordFormat(theA.type());
	// Every field of the longer data is compared, a missing field reading as empty, so that the
	// order does not depend on which record comes first.
	const un32 theCount = std::max(theCountA, theCountB);
	for (un32 n = 0; n < theCount; ++n)
	{
		const std::string theFieldA = qvResourceRecord::getField(theA.data(), n);
		const std::string theFieldB = qvResourceRecord::getField(theB.data(), n);
		int theOrder = 0;
		// As numbers, a preference of 5 comes before 10, where text order would put "10" first.
		// For SRV and TLSA this covers the first three fields; the remaining ones are compared as
		// text.
		if ((theFormat == kFormatNumberAndName && n == 0) ||
		    ((theFormat == kFormatSRV || theFormat == kFormatTLSA) && n <= 2))
			theOrder = compareValues(fieldNumber(theFieldA), fieldNumber(theFieldB));
		else if (theFormat == kFormatIPv4 && n == 0)
			theOrder = compareValues(fieldAddress(theFieldA), fieldAddress(theFieldB));
		else
			theOrder = compareNoCase(theFieldA, theFieldB);
		if (theOrder != 0)
			return theOrder;
	}
	return 0;
}

// Negative if inA goes first, positive if inB does, 0 if they tie. Mode 0 orders by name, type,
// data; mode 1 by type, data, name.
int qvRecordCollection::compareForSort(const recordData& inA, const recordData& inB, int inMode, bool inReverse)
{
	// Section and the place of SOA records and owner-less comments are settled before inReverse is
	// looked at, so a reversed sort still starts each section with its SOA.
	if (const int theOrder = _sortBySection(inA, inB))
		return theOrder;
	if (const int theOrder = _sortByHardCodedRecordType(inA, inB))
		return theOrder;
	// Records of one rank but different types (the unranked ones) are kept apart by their type
	// code, so that the data order only ever compares records of one type.
	auto theTypeOrder = [&inA, &inB]() {
		if (const int theOrder = _sortByType(inA, inB))
			return theOrder;
		return compareValues(static_cast<int32>(inA.record.type()), static_cast<int32>(inB.record.type()));
	};
	const int theSign = inReverse ? -1 : 1;
	int theOrder = 0;
	if (inMode == 0)
	{
		// The data may only be compared once the types are known to be equal, so the type order
		// has to come before it in both modes.
		if ((theOrder = _sortByName(inA, inB)) != 0 || (theOrder = theTypeOrder()) != 0)
			return theSign * theOrder;
		return theSign * _sortSecondLevelByData(inA, inB);
	}
	if ((theOrder = theTypeOrder()) != 0)
		return theSign * theOrder;
	// In mode 1 the reversed order is not a plain mirror: within a type it goes by name first and
	// then by data, both descending.
	if (!inReverse)
	{
		if ((theOrder = _sortSecondLevelByData(inA, inB)) != 0)
			return theOrder;
		return _sortByName(inA, inB);
	}
	if ((theOrder = _sortByName(inA, inB)) != 0)
		return -theOrder;
	return -_sortSecondLevelByData(inA, inB);
}

// Reorders the list only; the store keeps its grouping, and record pointers stay valid. Modes
// other than 0 and 1 change nothing.
void qvRecordCollection::sortCollection(int inMode, bool inReverse)
{
	if (inMode != 0 && inMode != 1)
	{
		qvAssert(false);
		return;
	}
	// The comparison reads the rank table, so it must be filled before the sort starts.
	if (!isRecordTypeSortOrderInited())
		setupRecordTypeSortOrder();
	// std::sort is not stable: records that tie in section, name, type and data may change places.
	std::sort(itsRecordVector.begin(), itsRecordVector.end(),
	          [inMode, inReverse](const recordData* inA, const recordData* inB)
	          { return compareForSort(*inA, *inB, inMode, inReverse) < 0; });
	dropCaches();
}

// The record changes of one zone that the client sends when it saves the zone, and that the
// central server sends back when it analyses one: an ordered list of entries, each saying that a
// record was created, changed or deleted, with the record before and after the change (copies).
// A create entry may instead refer to the record it creates (addCreateReference), so that a list
// of every record of a large zone copies none of them; such a record must stay as it is, and in
// place, for as long as the entry refers to it. Readers take the record after through
// afterRecord(); a change of an entry's record after goes through ownAfter().
// On the wire the records travel in putResourceRecord order (the record ID last).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "datastruct/qvResourceRecord.h"
#include "debug/qvInfoLog.h"
#include "qvTypes.h"
#include "util/qvIPv6.h"

class qvNetWriter;
class qvNetReader;
class qvRecordCollection;
class qvMessage;

class qvRecordChangeList
{
public:
	enum entryType : un32
	{
		type_ignore = 0,
		type_create = 1,
		type_modify = 2,
		type_delete = 3,
		type_delete_and_add = 4
	};

	struct entry
	{
		entryType type = type_ignore;
		int32 oldRecNo = -1;
		int32 newRecNo = -1;
		un32 prevRecordID = kNoRecordID;
		qvResourceRecord before;
		qvResourceRecord after;
		// The entry's position in a list read from the wire; not sent.
		un32 listIndex = 0xFFFFFFFF;
		// The record a create entry refers to instead of holding it in after; null for a copy.
		const qvResourceRecord* afterSource = nullptr;

		// The record after the change: the one referred to, or after.
		const qvResourceRecord& afterRecord() const { return afterSource ? *afterSource : after; }
		// The record after, held by the entry from now on (a referred record is copied into it first).
		qvResourceRecord& ownAfter();
	};

	typedef std::vector<entry>::iterator iterator;
	typedef std::vector<entry>::const_iterator const_iterator;
	typedef std::function<bool(const entry&)> entryPredicate;

	un32 size() const { return static_cast<un32>(itsEntries.size()); }
	bool empty() const { return itsEntries.empty(); }
	iterator begin() { return itsEntries.begin(); }
	iterator end() { return itsEntries.end(); }
	const_iterator begin() const { return itsEntries.begin(); }
	const_iterator end() const { return itsEntries.end(); }
	void clear() { itsEntries.clear(); }
	// Room for the given number of entries in all, so that adding up to it moves none. A list of
	// every record of a large zone is tens of megabytes filled once in order: its room is advised
	// for large pages.
	void reserve(un32 inCount);

	// ---- Building and editing (appending at the end) ----
	void addCreateEntry(const qvResourceRecord& inRecord, int32 inNewRecNo, un32 inPrevRecordID, un32 inListIndex);
	// A create entry that refers to the record instead of copying it (see above).
	void addCreateReference(const qvResourceRecord& inRecord, int32 inNewRecNo, un32 inPrevRecordID,
	                        un32 inListIndex);
	void addDeleteEntry(const qvResourceRecord& inRecord, int32 inOldRecNo, un32 inListIndex);
	void addModifyEntry(const qvResourceRecord& inBefore, const qvResourceRecord& inAfter, int32 inOldRecNo,
	                    int32 inNewRecNo);
	// A create entry for every row of the collection (SOA records left out with inSkipSOA).
	void add(const qvRecordCollection& inCollection, bool inSkipSOA);
	void addEntry(const entry& inEntry) { itsEntries.push_back(inEntry); }
	void append(const qvRecordChangeList& inOther);
	// The index operations take n below the entry count; beyond it they report the failed check
	// and change nothing (getNthEntry throws std::out_of_range).
	const entry& getNthEntry(un32 inIndex) const;
	void setNthEntry(un32 inIndex, const entry& inEntry);
	void ignoreEntry(un32 inIndex);
	void removeEntry(un32 inIndex);
	void dropIgnores();
	// An empty predicate throws std::bad_function_call once there is an entry to test.
	void ignoreEntriesIf(const entryPredicate& inPredicate);
	void dropEntriesIf(const entryPredicate& inPredicate);
	void clearIDFromEntries();

	// ---- Queries ----
	// The n-th entry of the type whose before or after record is of the record type; null when
	// there are fewer.
	const entry* findEntry(entryType inType, qvResRecType inRecordType, un32 inIndex) const;
	// The first entry of the type whose records equal the given ones (letter case ignored; comment,
	// enabled flag and TTL compared): creates compare after only, deletes before only.
	const entry* findEntry(entryType inType, const qvResourceRecord* inBefore, const qvResourceRecord* inAfter,
	                       un32& outIndex) const;
	// Null texts match anything, type kAnyRecordType any type; texts compared ignoring case.
	bool contains(entryType inType, int32 inOldRecNo, int32 inNewRecNo, const char* inBeforeName,
	              const char* inBeforeTTL, qvResRecType inBeforeType, const char* inBeforeData, bool inBeforeEnabled,
	              const char* inAfterName, const char* inAfterTTL, qvResRecType inAfterType,
	              const char* inAfterData, bool inAfterEnabled, un32* outIndex) const;
	// The first later entry that cancels this create or delete; end() when there is none.
	iterator findOpposingEntry(iterator inEntry);
	bool syntaxCheckRecords(bool inLaxCNAME) const;
	static const char* getEntryTypeAsString(entryType inType);

	// ---- Folding and order ----
	// A create and a later delete of the same record (or the other way round) cancel out; when
	// their comments or TTLs differ they merge into one modify at the create's place.
	void dropOpposingEntries();
	static void dropOpposingEntries(std::vector<entry>& ioEntries);
	// Of a create and a later delete of the same record only the later stays.
	void dropRedundantEntries();
	static void dropRedundantEntries(std::vector<entry>& ioEntries);
	// Of two creates (or two deletes) of the same record with no opposite between them only the
	// later stays.
	void dropDuplicateEntries();
	static void dropDuplicateEntries(std::vector<entry>& ioEntries);
	// Deletes, then records being disabled, then creates, then the rest; by row within each.
	void sort();

	// ---- Texts ----
	// Appends the texts of one entry's change (none, one or two).
	static void generateHumanReadableChange(const entry& inEntry, std::vector<qvMessage>& ioTexts, bool inPast);
	void generateHumanReadableChangeList(std::vector<qvMessage>& outTexts, bool inPast) const;
	void log(qvInfoLogLevel inLevel) const;

	// u32 count, then per entry: the type's low byte, oldRecNo, newRecNo, prevRecordID, before, after.
	void write(qvNetWriter& ioWriter) const;
	// Replaces the entries by exactly the count read and numbers them 0, 1, ...; a list cut short
	// throws from the reader and stays partly filled.
	void read(qvNetReader& ioReader);

private:
	bool checkIndex(un32 inIndex) const;

	std::vector<entry> itsEntries;
};

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvRecordChangeList& inList);
qvNetReader& operator>>(qvNetReader& ioReader, qvRecordChangeList& outList);

// Two u32; a u32 and the address's 16 bytes.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const std::pair<unsigned int, unsigned int>& inPair);
qvNetReader& operator>>(qvNetReader& ioReader, std::pair<unsigned int, unsigned int>& outPair);
qvNetWriter& operator<<(qvNetWriter& ioWriter, const std::pair<unsigned int, qvIPv6>& inPair);
qvNetReader& operator>>(qvNetReader& ioReader, std::pair<unsigned int, qvIPv6>& outPair);

// The order that finds duplicate records: owner name (byte-wise, once they differ ignoring case),
// then type, then data (byte-wise, once they differ ignoring case).
bool compareResourceRecordOrder(const qvResourceRecord& inA, const qvResourceRecord& inB);

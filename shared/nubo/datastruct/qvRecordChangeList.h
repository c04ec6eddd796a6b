// The record changes of one zone that the client sends when it saves the zone, and that the
// central server sends back when it analyses one: an ordered list of entries, each saying that a
// record was created, changed or deleted, with the record before and after the change (copies).
// On the wire the records travel in putResourceRecord order (the record ID last).
#pragma once

#include <utility>
#include <vector>

#include "datastruct/qvResourceRecord.h"
#include "qvTypes.h"
#include "util/qvIPv6.h"

class qvNetWriter;
class qvNetReader;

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
	};

	typedef std::vector<entry>::iterator iterator;
	typedef std::vector<entry>::const_iterator const_iterator;

	un32 size() const { return static_cast<un32>(itsEntries.size()); }
	bool empty() const { return itsEntries.empty(); }
	iterator begin() { return itsEntries.begin(); }
	iterator end() { return itsEntries.end(); }
	const_iterator begin() const { return itsEntries.begin(); }
	const_iterator end() const { return itsEntries.end(); }

	void addEntry(const entry& inEntry) { itsEntries.push_back(inEntry); }
	// n must be below the entry count.
	const entry& getNthEntry(un32 inIndex) const { return itsEntries.at(inIndex); }
	void setNthEntry(un32 inIndex, const entry& inEntry) { itsEntries.at(inIndex) = inEntry; }

	// u32 count, then per entry: the type's low byte, oldRecNo, newRecNo, prevRecordID, before, after.
	void write(qvNetWriter& ioWriter) const;
	// Replaces the entries by exactly the count read and numbers them 0, 1, ...; a list cut short
	// throws from the reader and stays partly filled.
	void read(qvNetReader& ioReader);

private:
	std::vector<entry> itsEntries;
};

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvRecordChangeList& inList);
qvNetReader& operator>>(qvNetReader& ioReader, qvRecordChangeList& outList);

// Two u32; a u32 and the address's 16 bytes.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const std::pair<unsigned int, unsigned int>& inPair);
qvNetReader& operator>>(qvNetReader& ioReader, std::pair<unsigned int, unsigned int>& outPair);
qvNetWriter& operator<<(qvNetWriter& ioWriter, const std::pair<unsigned int, qvIPv6>& inPair);
qvNetReader& operator>>(qvNetReader& ioReader, std::pair<unsigned int, qvIPv6>& outPair);

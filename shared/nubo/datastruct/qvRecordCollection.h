// The records of one zone: the zone's name, its default TTL and its records with their message
// sections, held in a store ordered by record type and shown and written in the order of a list.
// Owner names and domain names in the data are kept relative to the zone.
#pragma once

#include <array>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "datastruct/qvRecordStore.h"
#include "datastruct/qvResourceRecord.h"

enum sectionType
{
	kAnySection = 0, // in queries only
	kAnswerSection = 1,
	kAuthoritySection = 2,
	kAdditionalSection = 3
};

class qvRecordCollection
{
public:
	struct recordData
	{
		qvResourceRecord record;
		sectionType section;
	};
	// Iterated by type, the records of one type in the order they were filed; an iterator's first is
	// the type, its second the record and its section.
	struct recordType
	{
		qvResRecType operator()(const recordData& inData) const { return inData.record.type(); }
	};
	typedef qvRecordStore<recordData, recordType> recordMap;
	typedef recordMap::iterator recordIterator;
	typedef recordMap::const_iterator constRecordIterator;
	// Called per record in list order until it returns true.
	typedef bool (*recordCallback)(qvResourceRecord* inRecord, sectionType inSection, void* inUserData);

	static constexpr un32 kAppend = 0xFFFFFFFF;

	explicit qvRecordCollection(const char* inDomainName = "");
	explicit qvRecordCollection(const std::string& inDomainName);
	qvRecordCollection(const qvRecordCollection& inOther);
	qvRecordCollection& operator=(const qvRecordCollection& inOther);
	virtual ~qvRecordCollection();

	void assign(const qvRecordCollection& inOther);
	// Removes every record; the zone name and the default TTL stay.
	void clear();
	un32 size() const { return static_cast<un32>(itsRecords.size()); }
	bool isEmpty() const { return itsRecordVector.empty(); }
	un32 countEmptyLines() const;

	// ---- Zone name and default TTL ----
	const std::string& getDomainName() const { return itsDomainName; }
	// With inReclip every record is clipped with the new zone; names relative to an earlier zone
	// stay as they are.
	void setDomainName(const char* inName, bool inReclip);
	void setDomainName(const std::string& inName, bool inReclip);
	const qvResourceRecord& getDefaultTTLRecord() const { return itsDefaultTTLRec; }
	const std::string& getDefaultTTL() const { return itsDefaultTTLRec.ttl(); }
	void setDefaultTTL(const qvResourceRecord& inTTLRec);
	void setDefaultTTL(const std::string& inTTL);

	// ---- Adding, changing, moving, removing ----
	// Files a copy before list position inBefore (-1 or past the end: at the end); a $TTL record
	// sets the default TTL instead and gives null.
	qvResourceRecord* addRecord(const qvResourceRecord& inRecord, int inBefore = -1,
	                            sectionType inSection = kAnswerSection);
	qvResourceRecord* addRecord(qvResourceRecord&& inRecord, int inBefore = -1,
	                            sectionType inSection = kAnswerSection);
	// Files the record at the end, its owner name and data already relative to the zone as the
	// collection would make them (a reader that clips its own texts saves copying the longer ones).
	// Not for a $TTL record.
	qvResourceRecord* addRelativeRecord(qvResourceRecord&& inRecord, sectionType inSection = kAnswerSection);
	void deleteRecord(const qvResourceRecord* inRecord);
	// Every record of the type (all for kAnyRecordType) whose stored name is the given one (every
	// name for null).
	void deleteRecords(const char* inName, qvResRecType inType);
	// Re-files the record under the new type and returns the pointer to use from now on.
	qvResourceRecord* setRecordType(qvResourceRecord* inRecord, qvResRecType inType);
	// Overwrites the record at the list position (its aging and disabled-comment flag stay).
	qvResourceRecord* setRecord(un32 inIndex, const qvResourceRecord& inRec);
	// Moves the record at inOld before the record at inNew.
	void moveRecord(un32 inOld, un32 inNew);

	// ---- Finding and counting ----
	qvResourceRecord* getNthRecord(un32 inIndex, qvResRecType inType = kAnyRecordType,
	                               sectionType inSection = kAnySection);
	const qvResourceRecord* getNthRecord(un32 inIndex, qvResRecType inType = kAnyRecordType,
	                                     sectionType inSection = kAnySection) const;
	sectionType getNthSection(un32 inIndex) const;
	un32 recordIndex(const qvResourceRecord* inRecord, sectionType inSection = kAnySection) const;
	qvResourceRecord* findRecord(un32 inRecordID);
	recordIterator findRecordOfType(qvResRecType inType);
	recordIterator recordsEnd() { return itsRecords.end(); }
	const recordMap& records() const { return itsRecords; }
	// Counts the records of the name (relative or absolute; every name for null), type and section,
	// and copies them with absolute names into the target when one is given.
	un32 findRecords(qvRecordCollection* inTarget, const char* inName, qvResRecType inType,
	                 sectionType inSection = kAnySection);
	bool containsRecord(const qvResourceRecord* inRecord) const;
	bool containsRecord(const std::string& inName, qvResRecType inRecType, const std::string& inData,
	                    sectionType inSection = kAnySection) const;
	bool containsRecord(const std::string& inName, qvResRecType inRecType, sectionType inSection = kAnySection) const;
	un32 countRecords(qvResRecType inType = kAnyRecordType, sectionType inSection = kAnySection) const;
	qvResourceRecord* doForEachRecord(recordCallback inCallback, void* inUserData);
	// Where a new record of the name and type belongs in the list (kAppend: at the end).
	un32 recommendedPosition(const std::string& inName, qvResRecType inType) const;

	// ---- Whole-collection operations ----
	void append(const qvRecordCollection& inOther);
	// The same, the records moved over rather than copied when both collections have the same zone;
	// the other collection is left empty.
	void append(qvRecordCollection&& ioOther);
	void removeDuplicates();
	// Raises the serial of the first SOA record; the new serial, or 0 without an SOA record.
	un32 updateSOASerial();
	// Mode 0 by name, mode 1 by type.
	void sortCollection(int inMode, bool inReverse);

	// The zone as master-file text: the $TTL line when asked, the comments and statements at the head,
	// the SOA, then every other record in list order, each followed by a line feed. Names come out as
	// held, relative to the zone; no $ORIGIN line is written.
	void write(std::ostream& ioStream, bool inWithTTLLine) const;

	// ---- Writer settings ----
	char getColumnSeparator() const { return itsColumnSeparator; }
	bool alwaysWritesTTL() const { return itsAlwaysWriteTTL; }
	bool alignedLayout() const { return itsAlignedLayout; }

	// ---- Sort order building blocks (negative, zero or positive) ----
	static bool isRecordTypeSortOrderInited();
	static void setupRecordTypeSortOrder();
	static int recordTypeRank(qvResRecType inType);
	static int _sortBySection(const recordData& inA, const recordData& inB);
	static int _sortByHardCodedRecordType(const recordData& inA, const recordData& inB);
	static int _sortByName(const recordData& inA, const recordData& inB);
	static int _sortByType(const recordData& inA, const recordData& inB);
	static int _sortSecondLevelByData(const recordData& inA, const recordData& inB);
	// The order sortCollection puts the list in (mode 0 or 1), a strict weak order: negative when a
	// goes before b, zero when either may go first.
	static int compareForSort(const recordData& inA, const recordData& inB, int inMode, bool inReverse);

private:
	// The text of write, into a stream or a sink that takes the same pieces.
	template <typename Out>
	void writeTo(Out& ioStream, bool inWithTTLLine) const;
	qvResourceRecord* fileRecord(qvResourceRecord&& inRecord, int inBefore, sectionType inSection, bool inClip);
	void dropCaches() const;
	// The list position of the record, or the list's length.
	size_t listPosition(const qvResourceRecord* inRecord) const;
	const recordData* nthInStore(un32 inIndex, qvResRecType inType, sectionType inSection) const;

	std::string itsDomainName;
	recordMap itsRecords;
	std::vector<recordData*> itsRecordVector;
	qvResourceRecord itsDefaultTTLRec;

	// Remembered by getNthRecord and countRecords; dropped by every change.
	mutable bool itsNthValid = false;
	mutable qvResRecType itsNthType = kAnyRecordType;
	mutable sectionType itsNthSection = kAnySection;
	mutable un32 itsNthIndex = 0;
	mutable constRecordIterator itsNthIter;
	mutable std::map<qvResRecType, un32> itsCounts[4];
	// The list position last handed out by getNthRecord or filed; only ever a place to look first.
	mutable size_t itsPositionHint = 0;

	char itsColumnSeparator = '\t';
	bool itsAlwaysWriteTTL = true;
	bool itsAlignedLayout = false;
};

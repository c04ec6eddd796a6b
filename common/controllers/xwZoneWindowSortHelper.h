// The sort element of a zone window's row table: one record number. While a window sorts, the
// statics point at its collection and its sort options, so an element needs no pointer of its
// own; two windows never sort at once (main thread only). The comparison is a strict weak order:
// LOC numbers are compared exactly, records of different formats by their format number, and
// every key chain ends with the record number.
#pragma once

#include <string>
#include <vector>

#include "datastruct/qvResRecType.h"
#include "qvTypes.h"

class qvRecordCollection;
class qvResourceRecord;

class xwZoneWindowSortHelper
{
public:
	struct options
	{
		un32 itsColumn = 0;
		un32 itsDescending = 0;
	};

	static constexpr size_t kRankTableSize = 106;
	static constexpr int kUnrankedType = 107;

	xwZoneWindowSortHelper() = default;
	explicit xwZoneWindowSortHelper(un32 inRecNo) : itsRecNo(inRecNo) {}

	bool operator<(const xwZoneWindowSortHelper& inOther) const;

	// Builds the rank table once; later calls change nothing.
	static void setupRecordTypeSortOrder();
	static int recordTypeRank(qvResRecType inType);

	// Negative when the first comes first, zero when the key does not tell them apart.
	static int compare(const qvResourceRecord& inA, const qvResourceRecord& inB, un32 inColumn);
	static int compareName(const qvResourceRecord& inA, const qvResourceRecord& inB);
	static int compareType(const qvResourceRecord& inA, const qvResourceRecord& inB);
	static int compareTTL(const qvResourceRecord& inA, const qvResourceRecord& inB);
	static int compareComment(const qvResourceRecord& inA, const qvResourceRecord& inB);
	static int compareAging(const qvResourceRecord& inA, const qvResourceRecord& inB);
	static int compareTypeByData(const qvResourceRecord& inA, const qvResourceRecord& inB);
	static int compareData(const qvResourceRecord& inA, const qvResourceRecord& inB);
	static int compareDataByType(const qvResourceRecord& inA, const qvResourceRecord& inB);
	// Sub-field 0 to 5 of two LOC data texts.
	static int compareLOCRecord(const std::string& inA, const std::string& inB, un32 inSubField);

	un32 itsRecNo = 0;

	static const qvRecordCollection* itsStaticRecordCollection;
	static options itsStaticSortOptions;
	static std::vector<int> itsRecordTypeSortOrder;
};

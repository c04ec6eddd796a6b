// The record table of a zone window: the sub-columns of the data column for every record format
// and their widths, the hint of every column, lenient parsing of typed record types and WKS
// protocols, the initial TTL of a new record, and the checks of what is typed into a cell.
// Columns: 0 owner name, 1 TTL, 2 record type, 3 data, 4 comment, 5 record timestamp (aging).
// Stateless apart from three regular expressions compiled on first use and then only read.
#pragma once

#include <cstddef>
#include <string>

#include "datastruct/qvResRecType.h"
#include "qvTypes.h"

class qvRecordCollection;
class qvResourceRecord;

class xwZoneTableInfo
{
public:
	// What a cell check needs of the zone window: the record shown in a row.
	class zoneWindow
	{
	public:
		virtual ~zoneWindow() = default;
		virtual const qvResourceRecord* getRecInRow(un32 inRow) const = 0;
	};

	xwZoneTableInfo() = delete;

	// Formats as qvResourceRecord::getRecordFormat gives them; a type missing from the type table
	// counts as format 27.
	static un32 getSubColCount(int32 inFormat);
	// -1 for a sub-column that shares what the fixed ones leave.
	static int32 getSubColWidth(int32 inFormat, un32 inSubColumn);
	static void getSubColBounds(int32 inFormat, un32 inSubColumn, int inLeft, int inRight, int& outLeft,
	                            int& outRight);
	// Columns 0 to 5; any other column leaves outHint as it is.
	static void getHintMessage(qvResRecType inType, un32 inColumn, un32 inSubColumn, std::string& outHint);

	static bool isLegalRecordName(const std::string& inName);
	static bool isLegalRecordTTL(const std::string& inTTL);
	// The type whose name begins with the typed text (the first letter choosing the candidate);
	// 0 when none.
	static qvResRecType getFuzzyRecType(const std::string& inText);
	static qvResRecType getFuzzyRecType(const char* inText, size_t inLength);
	// "TCP", "UDP" or empty.
	static std::string getFuzzyWKSProtocol(const std::string& inText);

	// A new record without a TTL takes the TTL of the record above it, where the rule applies.
	static bool applyInitialTTL(const qvRecordCollection* inCollection, qvResourceRecord* ioRecord, bool inApplies);
	static std::string getInitialTTL(const qvRecordCollection* inCollection, un32 inRow, bool inApplies);

	static bool isLegalRegexp(const std::string& inText, bool inAllowEmpty);
	static bool isLegalListOfWKSServices(const std::string& inText);
	static bool isAAAARecordAddress(const std::string& inText, bool inAllowEmpty);
	static bool isLegalRecordDataField(qvResRecType inType, un32 inSubColumn, const std::string& inText,
	                                   bool inAllowEmpty);
	static bool isLegalRecordDataField(qvResRecType inType, un32 inSubColumn, const char* inText, size_t inLength,
	                                   bool inAllowEmpty);
	static bool isLegalRecordData(qvResRecType inType, const std::string& inData, bool inAllowEmpty);
	// Checks a typed cell; shows "The field contains invalid data." when it fails.
	static bool validateCell(const zoneWindow* inWindow, un32 inColumn, un32 inRow, un32 inSubColumn,
	                         const std::string& inText);
	static bool validateCell(const zoneWindow* inWindow, un32 inColumn, un32 inRow, un32 inSubColumn,
	                         const char* inText, size_t inLength);
};

// The CSV files of IP data that exportdata writes and importdata reads: ranges ("subnets") with
// their flags and custom-field columns, and devices (an address and custom-field columns). The
// writer puts each range's line together in memory; the reader prints each problem on its output
// as one line, prefixed with the file and the line, and collects the items of the valid lines.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "parser/qvCSVParser.h"
#include "voskdns/vuzNetTypes.h"

class xwIPAMRange;

class xwIPDataFile
{
public:
	static constexpr const char* kWriteErrorText = "Error writing to file \"$f\".";
	static constexpr const char* kRangeHeader = "network_address, subnet_mask, is_subnet, locked, can_auto_assign";

	xwIPDataFile() = delete;

	// The header with a column per field definition (in their order), a line per range that is no
	// root range (in their order), then one empty line. A range that is one IPv4 CIDR block is
	// written as its network and netmask; any other range as its range text with an empty mask.
	static void writeRanges(std::ostream& outStream, const std::vector<vuzCustomField>& inFields,
	                        const std::vector<xwIPAMRange>& inRanges);

	class reader
	{
	public:
		// inFields: the custom fields of the file's object type; inPath names the file in messages.
		reader(std::istream& inStream, char inSeparator, const std::string& inPath,
		       const std::vector<vuzCustomField>& inFields, bool inEcho, std::ostream& outProblems);

		// The items of the valid lines; false, with no items (nothing may be sent), after a header
		// problem and after a quote that is never closed (reported at the line where it opens;
		// nothing after it can be read). A UTF-8 byte-order mark at the start is skipped.
		bool readRanges(std::vector<vuzIpamRangeWithCustomFieldValues>& outItems);
		bool readDevices(std::vector<vuzIpamDeviceWithCustomFieldValues>& outItems);
		// The number of problems reported so far (lines skipped, header and quote problems).
		size_t problems() const { return itsProblemCount; }

	private:
		// The next row and the number of its last line; false at the end, and when the row's
		// quoted item is not closed (reported, the reader is then unreadable).
		bool nextRow();
		void problem(const std::string& inText);
		// Takes a UTF-8 byte-order mark at the start of the stream.
		void skipByteOrderMark();
		// The end of a read: the items, or none after a quote that is never closed.
		template <typename Item>
		bool finish(std::vector<Item>& ioItems);
		// The header's fixed columns, then its custom columns resolved to field IDs; false (reported)
		// when they do not fit.
		bool readHeader(const std::vector<const char*>& inColumns);
		// About how many lines follow the header; 0 when the stream cannot tell.
		size_t expectedLines();
		// The custom-field values of the current row.
		std::vector<vuzCustomFieldValue> customValues() const;
		bool rangeOfRow(ipamRange& outRange);

		std::istream& itsStream;
		qvCSVParser itsParser;
		char itsSeparator;
		std::string itsPath;
		const std::vector<vuzCustomField>& itsFields;
		bool itsEcho;
		std::ostream& itsProblems;
		std::vector<std::string> itsRow;
		un32 itsLine = 0;
		// A quoted item was not closed: nothing after it could be read.
		bool itsUnreadable = false;
		size_t itsProblemCount = 0;
		size_t itsHeaderSize = 0;
		// The header line's bytes, the unit of the estimate of the lines that follow.
		size_t itsHeaderBytes = 0;
		size_t itsFixedColumns = 0;
		// Per custom column (from itsFixedColumns on): the IDs of the fields of its name.
		std::vector<std::vector<un32>> itsColumnFields;
		// The number of custom-field values of a row (the IDs of all custom columns).
		size_t itsValueCount = 0;
	};
};

// The IP data files that importdata reads, through the import's own reader (xwIPDataFile::reader):
// the first byte picks the kind (subnets or devices), the echo of refused lines and whether the
// stream can tell its size; the second is the separator, any byte as "-d" takes it; the third picks
// the custom fields of the kind; the rest is the file. Only the parser's qvException may leave; a
// read that gives false (a header problem, a quote never closed) gives no items, as nothing of
// such a file may be sent; every item has a value per custom column's field (the same count in
// every item, each of a field of the kind), ranges have ordered bounds (IPv6 ones neither subnet
// nor auto-assigned, IPv4 subnets one block of four addresses or more), devices an IPv4 address;
// and ranges written as exportdata writes them read back as the same ranges.
#include <algorithm>
#include <sstream>
#include <streambuf>
#include <vector>

#include "datastruct/qvObjReference.h"
#include "engine/xwIPAMRange.h"
#include "messages/qvException.h"
#include "qvFlavour.h"
#include "qvFuzz.h"
#include "util/qvIPAddress.h"
#include "xwIPDataFile.h"

namespace
{
// A stream buffer over the text that cannot seek: the reader then has no size to estimate from.
class UnseekableText : public std::streambuf
{
public:
	explicit UnseekableText(std::string& inText)
	{
		char* const theStart = inText.data();
		setg(theStart, theStart, theStart + inText.size());
	}
};

vuzCustomField customField(un32 inID, un32 inType, const char* inName)
{
	vuzCustomField theField;
	theField.fieldId = inID;
	theField.objectType = inType;
	theField.name = inName;
	return theField;
}

// The custom-field sets a file may name: none, distinct names, and a name two fields share.
const std::vector<std::vector<vuzCustomField>>& fieldSets(bool inSubnets)
{
	static const auto sMake = [](un32 inType) {
		return std::vector<std::vector<vuzCustomField>>{
		    {},
		    {customField(11, inType, "Owner"), customField(12, inType, "Tag")},
		    {customField(21, inType, "Tag"), customField(22, inType, "Tag"), customField(23, inType, "")},
		};
	};
	static const std::vector<std::vector<vuzCustomField>> sRanges = sMake(objectType_range);
	static const std::vector<std::vector<vuzCustomField>> sDevices = sMake(objectType_ipAddress);
	return inSubnets ? sRanges : sDevices;
}

// Each value is of a field of the set, and every item carries as many.
template <typename Item>
void checkValues(const std::vector<Item>& inItems, const std::vector<vuzCustomField>& inFields)
{
	for (const Item& theItem : inItems)
	{
		QV_FUZZ_CHECK(theItem.values.size() == inItems.front().values.size(), "items with different value counts");
		for (const vuzCustomFieldValue& theValue : theItem.values)
			QV_FUZZ_CHECK(std::any_of(inFields.begin(), inFields.end(),
			                          [&](const vuzCustomField& inField) { return inField.fieldId == theValue.fieldId; }),
			              "a value of no custom field");
	}
}

// A range that reaches beyond the IPv4-mapped block (from an IPv6 address to a mapped one included)
// is an IPv6 range.
void checkRange(const ipamRange& inRange)
{
	QV_FUZZ_CHECK(!(inRange.to < inRange.from), "range bounds out of order");
	if (!inRange.from.isIPv4() || !inRange.to.isIPv4())
		QV_FUZZ_CHECK(!inRange.subnet && !inRange.autoAssign, "IPv6 range taken as subnet or auto-assigned");
	else if (inRange.subnet)
		QV_FUZZ_CHECK(qvIPAddress::getSubnetMask(inRange.from.asIPAddress(), inRange.to.asIPAddress()) <= 30,
		              "a subnet that is no block of four addresses or more");
}

// The ranges as exportdata writes them (without custom columns) read back with the same bounds and flags.
void checkWrittenRanges(const std::vector<vuzIpamRangeWithCustomFieldValues>& inItems)
{
	std::vector<xwIPAMRange> theRanges;
	std::vector<const ipamRange*> theKept;
	for (const auto& theItem : inItems)
	{
		if (xwIPAMRange::isRootRange(theItem.range.from, theItem.range.to))
			continue;
		xwIPAMRange theRange(0);
		theRange.setRange(theItem.range);
		theRanges.push_back(theRange);
		theKept.push_back(&theItem.range);
	}
	std::ostringstream theFile;
	xwIPDataFile::writeRanges(theFile, {}, theRanges);
	std::istringstream theBackFile(theFile.str());
	std::ostringstream theProblems;
	const std::vector<vuzCustomField> theNoFields;
	xwIPDataFile::reader theReader(theBackFile, ',', "back", theNoFields, false, theProblems);
	std::vector<vuzIpamRangeWithCustomFieldValues> theBack;
	QV_FUZZ_CHECK(theReader.readRanges(theBack), "the written header does not read");
	QV_FUZZ_CHECK(theProblems.str().empty(), "written ranges refused: " + theProblems.str() + theFile.str());
	QV_FUZZ_CHECK(theBack.size() == theKept.size(), "written ranges lost: " + theFile.str());
	for (size_t i = 0; i < theBack.size(); ++i)
	{
		const ipamRange& theOld = *theKept[i];
		const ipamRange& theNew = theBack[i].range;
		QV_FUZZ_CHECK(theOld.from == theNew.from && theOld.to == theNew.to, "written range bounds change: " + theFile.str());
		QV_FUZZ_CHECK(theOld.subnet == theNew.subnet && theOld.locked == theNew.locked &&
		                  theOld.autoAssign == theNew.autoAssign,
		              "written range flags change: " + theFile.str());
	}
}

// The items of one kind read and checked alike; false when the file may not be sent (no items).
template <typename Item>
bool readChecked(xwIPDataFile::reader& ioReader, bool (xwIPDataFile::reader::*inRead)(std::vector<Item>&),
                 const std::vector<vuzCustomField>& inFields, size_t inMostItems, std::vector<Item>& outItems)
{
	if (!(ioReader.*inRead)(outItems))
	{
		QV_FUZZ_CHECK(outItems.empty(), "items of a file that may not be sent");
		QV_FUZZ_CHECK(ioReader.problems() > 0, "a file refused without a problem");
		return false;
	}
	QV_FUZZ_CHECK(outItems.size() <= inMostItems, "more items than lines");
	checkValues(outItems, inFields);
	return true;
}

size_t lineBreaks(const std::string& inText)
{
	return static_cast<size_t>(std::count(inText.begin(), inText.end(), '\n') +
	                           std::count(inText.begin(), inText.end(), '\r'));
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
	qvFuzzSetUp();
	qvSetLibraryFlavour(qvLibraryFlavour::client);
	qvFuzzData theData(inData, inSize);
	const un8 theFlags = theData.takeUn8();
	const char theSeparator = static_cast<char>(theData.takeUn8());
	const bool theSubnets = (theFlags & 1) == 0;
	const bool theEcho = (theFlags & 2) != 0;
	const bool theSeekable = (theFlags & 4) == 0;
	const auto& theSets = fieldSets(theSubnets);
	const std::vector<vuzCustomField>& theFields = theSets[theData.takeIndex(static_cast<un32>(theSets.size()))];
	std::string theText = theData.takeRest();

	std::istringstream theSeekableStream(theText);
	UnseekableText theUnseekableBuffer(theText);
	std::istream theUnseekableStream(&theUnseekableBuffer);
	std::istream& theStream = theSeekable ? static_cast<std::istream&>(theSeekableStream) : theUnseekableStream;
	std::ostringstream theProblems;
	xwIPDataFile::reader theReader(theStream, theSeparator, "fuzz.csv", theFields, theEcho, theProblems);
	// Rows are at most the line breaks and the last line; the header is one of them.
	const size_t theMostItems = lineBreaks(theText);
	try
	{
		if (theSubnets)
		{
			std::vector<vuzIpamRangeWithCustomFieldValues> theItems;
			if (!readChecked(theReader, &xwIPDataFile::reader::readRanges, theFields, theMostItems, theItems))
				return 0;
			for (const auto& theItem : theItems)
				checkRange(theItem.range);
			checkWrittenRanges(theItems);
		}
		else
		{
			std::vector<vuzIpamDeviceWithCustomFieldValues> theItems;
			if (!readChecked(theReader, &xwIPDataFile::reader::readDevices, theFields, theMostItems, theItems))
				return 0;
			for (const auto& theItem : theItems)
				QV_FUZZ_CHECK(theItem.address.isIPv4(), "a device address that is no IPv4 address");
		}
	}
	catch (const qvException&)
	{
	}
	return 0;
}

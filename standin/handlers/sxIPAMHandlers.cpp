#include "handlers/sxIPAMHandlers.h"

#include <algorithm>

#include "netobjects/qvDynamicNetWriter.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "sxDHCPWire.h"
#include "sxIPAMWire.h"
#include "sxWire.h"

namespace
{
constexpr un32 kObjectTypeRange = 6;
constexpr un32 kObjectTypeIPAddress = 8;
// The smallest element of a bulk device import: an address and an empty value list.
constexpr un32 kMinBulkDeviceSize = 16 + 4;

// The devices within the range, in address order.
std::vector<const sxDevice*> devicesOfRange(const sxIPAMData& inData, const sxIPRange& inRange)
{
	std::vector<const sxDevice*> theDevices;
	for (const sxDevice& theDevice : inData.itsDevices)
		if (sxRangeHolds(inRange, theDevice.itsAddress))
			theDevices.push_back(&theDevice);
	return theDevices;
}

void putDevices(qvNetWriter& outWriter, const std::vector<const sxDevice*>& inDevices)
{
	outWriter.putUn32(static_cast<un32>(inDevices.size()));
	for (const sxDevice* const theDevice : inDevices)
		sxIPAMWire::putDevice(outWriter, *theDevice);
}

// Whether a stored range, or one of inMore, crosses the range.
bool crossesAny(const sxDataSet& inData, const std::vector<sxIPRange>& inMore, const sxIPRange& inRange)
{
	const auto theCrosses = [&inRange](const sxIPRange& inOther) { return sxRangesCross(inOther, inRange); };
	return std::any_of(inData.itsIPRanges.begin(), inData.itsIPRanges.end(), theCrosses) ||
	       std::any_of(inMore.begin(), inMore.end(), theCrosses);
}

bool heldByARange(const sxDataSet& inData, const qvIPv6& inAddress)
{
	return std::any_of(inData.itsIPRanges.begin(), inData.itsIPRanges.end(),
	                   [&inAddress](const sxIPRange& inRange) { return sxRangeHolds(inRange, inAddress); });
}

// Keeps a range made by a request under a new ID, with the eight flags and access flags of a new
// range.
un32 keepNewRange(sxRequest& ioRequest, sxIPRange inRange, const std::string& inComment, const char* inWhat)
{
	sxDataSet& theData = ioRequest.itsData;
	inRange.itsId = theData.itsDHCP.newRangeId();
	const un32 theId = inRange.itsId;
	sxWire::addHistory(ioRequest, sxRangeName(inRange), theId, kObjectTypeRange, inComment, inWhat);
	theData.itsIPRanges.push_back(std::move(inRange));
	return theId;
}

// A device's values merged with those sent, or a new device at the address with them.
void storeDevice(sxIPAMData& ioData, const qvIPv6& inAddress, const std::vector<sxCustomFieldValue>& inValues)
{
	sxDevice* theDevice = ioData.findDevice(inAddress);
	if (!theDevice)
		theDevice = &ioData.addDevice(inAddress);
	sxMergeCustomValues(theDevice->itsCustomValues, inValues);
}

// ---- ranges

// IPAM_createRange (0x20C0). Payload: range type, first and last address, auto-assign, subnet
// and locked (u8 each), the two u32 after the range ID, address blocks (counted), custom-field
// values (counted), save comment. The range is kept under a new range ID. Reply: the new ID,
// then the IDs of the ranges made (counted: the new one).
un16 ipamCreateRange(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	sxIPRange theRange;
	theRange.itsRangeType = theReader.getUn32();
	theRange.itsFirst = sxDHCPWire::getAddress(theReader);
	theRange.itsLast = sxDHCPWire::getAddress(theReader);
	for (size_t i = 0; i < 3; ++i)
		theRange.itsRangeFlags[i] = theReader.getUn8() != 0;
	theRange.itsNumbers[1] = theReader.getUn32();
	theRange.itsNumbers[2] = theReader.getUn32();
	theRange.itsBlocks.resize(sxWire::getCount(theReader, 32));
	for (auto& [theFirst, theLast] : theRange.itsBlocks)
	{
		theFirst = sxDHCPWire::getAddress(theReader);
		theLast = sxDHCPWire::getAddress(theReader);
	}
	theRange.itsCustomFieldValues = sxDHCPWire::getCustomFieldValues(theReader);
	const std::string theComment = theReader.getConstStrPtr();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	const un32 theId = keepNewRange(ioRequest, std::move(theRange), theComment, "create range");
	ioRequest.itsWriter.putUn32(theId);
	sxDHCPWire::putIds(ioRequest.itsWriter, {theId});
	return 0;
}

// IPAM_modifyRanges (0x20C2). Payload: the pair count, then per pair the range record as it was
// with its custom-field values (counted) and as it is to be with its values; save comment. The
// stored range with the ID of the second takes its members but the utilization counters,
// discovery entries and time (the server's), and its custom-field values. Reply: the IDs of the
// ranges changed (counted); unknown IDs are left out.
un16 ipamModifyRanges(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	const un32 theCount = sxWire::getCount(theReader, 2 * (sxIPAMWire::kMinRangeRecordSize + 4));
	std::vector<sxIPRange> theAfter;
	for (un32 i = 0; i < theCount; ++i)
	{
		sxIPAMWire::getRangeRecord(theReader);
		sxDHCPWire::getCustomFieldValues(theReader);
		theAfter.push_back(sxIPAMWire::getRangeRecord(theReader));
		theAfter.back().itsCustomFieldValues = sxDHCPWire::getCustomFieldValues(theReader);
	}
	const std::string theComment = theReader.getConstStrPtr();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	std::vector<un32> theChanged;
	for (sxIPRange& theNew : theAfter)
	{
		sxIPRange* const theStored = ioRequest.itsData.findRange(theNew.itsId);
		if (!theStored)
			continue;
		theStored->itsNumbers = theNew.itsNumbers;
		theStored->itsBlocks = std::move(theNew.itsBlocks);
		theStored->itsRangeType = theNew.itsRangeType;
		theStored->itsFirst = theNew.itsFirst;
		theStored->itsLast = theNew.itsLast;
		theStored->itsRangeFlags = theNew.itsRangeFlags;
		theStored->itsNumber64 = theNew.itsNumber64;
		theStored->itsFlag5 = theNew.itsFlag5;
		theStored->itsCustomFieldValues = std::move(theNew.itsCustomFieldValues);
		theChanged.push_back(theStored->itsId);
		sxWire::addHistory(ioRequest, sxRangeName(*theStored), theStored->itsId, kObjectTypeRange, theComment,
		                   "modify range");
	}
	sxDHCPWire::putIds(ioRequest.itsWriter, theChanged);
	return 0;
}

// IPAM_removeRanges (0x20C3). Payload: a flag (u8, journalled), range IDs (counted), save
// comment. The ranges named go; their addresses stay. Reply: the IDs of the ranges removed
// (counted).
un16 ipamRemoveRanges(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	const un8 theFlag = theReader.getUn8();
	const std::vector<un32> theIds = sxDHCPWire::getIds(theReader);
	const std::string theComment = theReader.getConstStrPtr();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	ioRequest.itsNote = "flag=" + std::to_string(theFlag);
	std::vector<sxIPRange>& theRanges = ioRequest.itsData.itsIPRanges;
	std::vector<un32> theRemoved;
	for (const un32 theId : theIds)
	{
		const auto theFound = std::find_if(theRanges.begin(), theRanges.end(),
		                                   [theId](const sxIPRange& inRange) { return inRange.itsId == theId; });
		if (theFound == theRanges.end())
			continue;
		sxWire::addHistory(ioRequest, sxRangeName(*theFound), theId, kObjectTypeRange, theComment, "remove range");
		theRanges.erase(theFound);
		theRemoved.push_back(theId);
	}
	sxDHCPWire::putIds(ioRequest.itsWriter, theRemoved);
	return 0;
}

// IPAM_getRangeBlocks (0x20C7). Payload: range ID. Reply: the range's show-last-seen flag, its
// address blocks (counted: first and last address); false and none for an unknown range.
un16 ipamGetRangeBlocks(sxRequest& ioRequest)
{
	const un32 theId = ioRequest.itsReader.getUn32();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	const sxIPRange* const theRange = ioRequest.itsData.findRange(theId);
	qvNetWriter& theWriter = ioRequest.itsWriter;
	sxWire::putFlag(theWriter, theRange && theRange->itsShowLastSeen);
	theWriter.putUn32(theRange ? static_cast<un32>(theRange->itsBlocks.size()) : 0);
	if (theRange)
		for (const auto& [theFirst, theLast] : theRange->itsBlocks)
		{
			sxDHCPWire::putAddress(theWriter, theFirst);
			sxDHCPWire::putAddress(theWriter, theLast);
		}
	return 0;
}

// IPAM_getRangeUtilization (0x20C8). Payload: range ID. Reply: the range's two utilization
// counters; 0xFFFFFFFF twice (unknown) for an unknown range.
un16 ipamGetRangeUtilization(sxRequest& ioRequest)
{
	const un32 theId = ioRequest.itsReader.getUn32();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	const sxIPRange* const theRange = ioRequest.itsData.findRange(theId);
	ioRequest.itsWriter.putUn32(theRange ? theRange->itsUtilization[0] : kNoID);
	ioRequest.itsWriter.putUn32(theRange ? theRange->itsUtilization[1] : kNoID);
	return 0;
}

// IPAM_getRangeAccessBits (0x20CD). Payload: range ID. Reply: the user's five access flags on the
// range (u8 each); all 0 for an unknown range.
un16 ipamGetRangeAccessBits(sxRequest& ioRequest)
{
	const un32 theId = ioRequest.itsReader.getUn32();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	const sxIPRange* const theRange = ioRequest.itsData.findRange(theId);
	for (size_t i = 0; i < 5; ++i)
		sxWire::putFlag(ioRequest.itsWriter,
		                theRange && sxAccessOf(theRange->itsAccessBits, theRange->itsAccessBitsByUser,
		                                       ioRequest.userName())[i]);
	return 0;
}

// IPAM_bulkCreateRange (0x20CE). Payload: ranges (counted), each its range record and custom-field
// values (counted). Each range is kept under a new ID, unless its last address is below its
// first or of another kind, or it crosses a range kept before it: that one is refused. Reply:
// the failures (counted): the refused range's position in the list and the error.
un16 ipamBulkCreateRange(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	std::vector<sxIPRange> theSent(sxWire::getCount(theReader, sxIPAMWire::kMinRangeRecordSize + 4));
	for (sxIPRange& theRange : theSent)
	{
		theRange = sxIPAMWire::getRangeRecord(theReader);
		theRange.itsCustomFieldValues = sxDHCPWire::getCustomFieldValues(theReader);
	}
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	std::vector<sxIPRange> theKept;
	qvDynamicNetWriter theFailures(256);
	un32 theFailureCount = 0;
	for (size_t i = 0; i < theSent.size(); ++i)
	{
		sxIPRange& theRange = theSent[i];
		const std::map<char, std::string> theParameters{{'f', theRange.itsFirst.dottedFormat()},
		                                                {'t', theRange.itsLast.dottedFormat()}};
		if (theRange.itsFirst.isIPv4() != theRange.itsLast.isIPv4() || theRange.itsLast < theRange.itsFirst)
			sxIPAMWire::putFailure(theFailures, static_cast<un32>(i), "The range $f-$t is not a range of addresses.",
			                       theParameters);
		else if (crossesAny(ioRequest.itsData, theKept, theRange))
			sxIPAMWire::putFailure(theFailures, static_cast<un32>(i), "The range $f-$t overlaps another range.",
			                       theParameters);
		else
		{
			theKept.push_back(std::move(theRange));
			continue;
		}
		++theFailureCount;
	}
	for (sxIPRange& theRange : theKept)
		keepNewRange(ioRequest, std::move(theRange), std::string(), "import range");
	ioRequest.itsWriter.putUn32(theFailureCount);
	ioRequest.itsWriter.putData(theFailures.getBuffer(), theFailures.count());
	return 0;
}

// ---- devices

// IPAM_claimAddresses (0x20C4). Payload: address IDs (counted), claim (u8: 1 claims, 0
// releases). The addresses named are claimed or released. No reply body.
un16 ipamClaimAddresses(sxRequest& ioRequest)
{
	const std::vector<un32> theIds = sxDHCPWire::getIds(ioRequest.itsReader);
	const bool theClaim = ioRequest.itsReader.getUn8() != 0;
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	for (const un32 theId : theIds)
		if (sxDevice* const theDevice = ioRequest.itsData.itsIPAM.findDevice(theId))
			theDevice->itsClaimed = theClaim;
	return 0;
}

// IPAM_deleteAddresses (0x20C5). Payload: address IDs (counted), save comment. The addresses
// named go. Reply: whether every ID named an address (u8).
un16 ipamDeleteAddresses(sxRequest& ioRequest)
{
	const std::vector<un32> theIds = sxDHCPWire::getIds(ioRequest.itsReader);
	const std::string theComment = ioRequest.itsReader.getConstStrPtr();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	std::vector<sxDevice>& theDevices = ioRequest.itsData.itsIPAM.itsDevices;
	bool theAll = true;
	for (const un32 theId : theIds)
	{
		const auto theFound = std::find_if(theDevices.begin(), theDevices.end(),
		                                   [theId](const sxDevice& inDevice) { return inDevice.itsId == theId; });
		if (theFound == theDevices.end())
		{
			theAll = false;
			continue;
		}
		sxWire::addHistory(ioRequest, theFound->itsAddress.dottedFormat(), theId, kObjectTypeIPAddress, theComment,
		                   "delete address");
		theDevices.erase(theFound);
	}
	sxWire::putFlag(ioRequest.itsWriter, theAll);
	return 0;
}

// IPAM_getDeviceList (0x20C6). Payload: the form (u32), then for form 1 a range ID: the
// addresses within the range, in address order; for form 2 address IDs (counted): those
// addresses, in the order asked; for form 3 a query: text, a number (journalled), range IDs
// (counted), a flag (u8, journalled): the addresses whose address text, a DNS name, MAC address or
// device name holds the text (letter case ignored), within one of the ranges when any is named.
// Another form is refused (772). Reply: the rows (counted).
un16 ipamGetDeviceList(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	const un32 theForm = theReader.getUn32();
	sxDataSet& theData = ioRequest.itsData;
	std::vector<const sxDevice*> theDevices;
	if (theForm == 1)
	{
		const un32 theRangeId = theReader.getUn32();
		if (const un16 theEnd = ioRequest.end())
			return theEnd;
		if (const sxIPRange* const theRange = theData.findRange(theRangeId))
			theDevices = devicesOfRange(theData.itsIPAM, *theRange);
	}
	else if (theForm == 2)
	{
		const std::vector<un32> theIds = sxDHCPWire::getIds(theReader);
		if (const un16 theEnd = ioRequest.end())
			return theEnd;
		for (const un32 theId : theIds)
			if (const sxDevice* const theDevice = theData.itsIPAM.findDevice(theId))
				theDevices.push_back(theDevice);
	}
	else if (theForm == 3)
	{
		const std::string theText = theReader.getConstStrPtr();
		const un32 theNumber = theReader.getUn32();
		const std::vector<un32> theRangeIds = sxDHCPWire::getIds(theReader);
		const un8 theFlag = theReader.getUn8();
		if (const un16 theEnd = ioRequest.end())
			return theEnd;
		ioRequest.itsNote = "number=" + std::to_string(theNumber) + " flag=" + std::to_string(theFlag);
		for (const sxDevice& theDevice : theData.itsIPAM.itsDevices)
		{
			const bool theInRange =
			    theRangeIds.empty() || std::any_of(theRangeIds.begin(), theRangeIds.end(), [&](un32 inId) {
				    const sxIPRange* const theRange = theData.findRange(inId);
				    return theRange && sxRangeHolds(*theRange, theDevice.itsAddress);
			    });
			const bool theMatches =
			    sxWire::containsIgnoringCase(theDevice.itsAddress.dottedFormat(), theText) ||
			    sxWire::containsIgnoringCase(theDevice.itsMacAddress, theText) ||
			    sxWire::containsIgnoringCase(theDevice.itsDeviceName, theText) ||
			    std::any_of(theDevice.itsDNSNames.begin(), theDevice.itsDNSNames.end(),
			                [&theText](const std::string& inName) { return sxWire::containsIgnoringCase(inName, theText); });
			if (theInRange && theMatches)
				theDevices.push_back(&theDevice);
		}
	}
	else
		return 772;
	putDevices(ioRequest.itsWriter, theDevices);
	return 0;
}

// IPAM_addDevice (0x20CA). Payload: address, custom-field values (counted). The address's values
// are merged with those sent (a value replaces the one of its field); an address IPAM does not
// hold is added under a new ID. No reply body.
un16 ipamAddDevice(sxRequest& ioRequest)
{
	const qvIPv6 theAddress = sxDHCPWire::getAddress(ioRequest.itsReader);
	const std::vector<sxCustomFieldValue> theValues = sxDHCPWire::getCustomFieldValues(ioRequest.itsReader);
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	storeDevice(ioRequest.itsData.itsIPAM, theAddress, theValues);
	return 0;
}

// IPAM_modifyDevice (0x20CB). Payload: address, custom-field values (counted). The values of an
// address IPAM holds are merged with those sent; another address changes nothing. No reply body.
un16 ipamModifyDevice(sxRequest& ioRequest)
{
	const qvIPv6 theAddress = sxDHCPWire::getAddress(ioRequest.itsReader);
	const std::vector<sxCustomFieldValue> theValues = sxDHCPWire::getCustomFieldValues(ioRequest.itsReader);
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	if (sxDevice* const theDevice = ioRequest.itsData.itsIPAM.findDevice(theAddress))
		sxMergeCustomValues(theDevice->itsCustomValues, theValues);
	return 0;
}

// IPAM_removeDevice (0x20CC). Payload: address. The address goes. No reply body.
un16 ipamRemoveDevice(sxRequest& ioRequest)
{
	const qvIPv6 theAddress = sxDHCPWire::getAddress(ioRequest.itsReader);
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	std::vector<sxDevice>& theDevices = ioRequest.itsData.itsIPAM.itsDevices;
	theDevices.erase(std::remove_if(theDevices.begin(), theDevices.end(),
	                                [&theAddress](const sxDevice& inDevice) { return inDevice.itsAddress == theAddress; }),
	                 theDevices.end());
	return 0;
}

// IPAM_bulkAddDevice (0x20CF). Payload: devices (counted), each an address and custom-field
// values (counted). Each is stored as by IPAM_addDevice, unless no range holds its address:
// that one is refused. Reply: the failures (counted): the refused device's position in the list
// and the error.
un16 ipamBulkAddDevice(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	const un32 theCount = sxWire::getCount(theReader, kMinBulkDeviceSize);
	std::vector<std::pair<qvIPv6, std::vector<sxCustomFieldValue>>> theSent;
	for (un32 i = 0; i < theCount; ++i)
	{
		const qvIPv6 theAddress = sxDHCPWire::getAddress(theReader);
		theSent.emplace_back(theAddress, sxDHCPWire::getCustomFieldValues(theReader));
	}
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	qvDynamicNetWriter theFailures(256);
	un32 theFailureCount = 0;
	for (size_t i = 0; i < theSent.size(); ++i)
	{
		const auto& [theAddress, theValues] = theSent[i];
		if (heldByARange(ioRequest.itsData, theAddress))
			storeDevice(ioRequest.itsData.itsIPAM, theAddress, theValues);
		else
		{
			sxIPAMWire::putFailure(theFailures, static_cast<un32>(i), "The address $a is in no range.",
			                       {{'a', theAddress.dottedFormat()}});
			++theFailureCount;
		}
	}
	ioRequest.itsWriter.putUn32(theFailureCount);
	ioRequest.itsWriter.putData(theFailures.getBuffer(), theFailures.count());
	return 0;
}

// A CSV field: in double quotes, a double quote inside doubled.
std::string quoted(const std::string& inText)
{
	std::string theField = "\"";
	for (const char theChar : inText)
		theField += theChar == '"' ? std::string("\"\"") : std::string(1, theChar);
	return theField + "\"";
}

// The export of the devices in the form the device import reads: a header line of "address" and
// the names of the custom fields of IP addresses (in definition order), then one line per IPv4
// device in address order: its address in dotted form and its value of each field (empty when it
// has none). The names and values are quoted; every line ends with a line feed. A data set
// without devices exports nothing.
std::string exportOfDevices(const sxDataSet& inData)
{
	if (inData.itsIPAM.itsDevices.empty())
		return std::string();
	std::vector<const sxCustomField*> theFields;
	if (const sxCustomFields* const theKind = inData.itsLoading.findCustomFields(kObjectTypeIPAddress))
		for (const sxCustomField& theField : theKind->itsFields)
			theFields.push_back(&theField);
	std::string theText = "address";
	for (const sxCustomField* const theField : theFields)
		theText += "," + quoted(theField->itsName);
	theText += "\n";
	for (const sxDevice& theDevice : inData.itsIPAM.itsDevices)
	{
		if (!theDevice.itsAddress.isIPv4())
			continue;
		theText += theDevice.itsAddress.dottedFormat();
		for (const sxCustomField* const theField : theFields)
		{
			const auto theValue =
			    std::find_if(theDevice.itsCustomValues.begin(), theDevice.itsCustomValues.end(),
			                 [theField](const sxCustomFieldValue& inValue) { return inValue.itsField == theField->itsId; });
			theText += "," + quoted(theValue == theDevice.itsCustomValues.end() ? std::string() : theValue->itsValue);
		}
		theText += "\n";
	}
	return theText;
}

// IPAM_ExportAllDevices (0x20D0). Payload: none. Reply: the fixture's export text when it gives
// one, else the export of the data set's devices (exportOfDevices); its bytes to the end of the
// body, sent packet by packet.
un16 ipamExportAllDevices(sxRequest& ioRequest)
{
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	const sxIPAMData& theData = ioRequest.itsData.itsIPAM;
	const std::string theText = theData.itsHasExport ? theData.itsExport : exportOfDevices(ioRequest.itsData);
	ioRequest.itsWriter.putData(theText.data(), static_cast<un32>(theText.size()));
	return 0;
}

// IPAM_CreateIPAddress (0x20D1). Payload: address. Reply: the ID of the address; one IPAM does not
// hold yet is added under a new ID.
un16 ipamCreateIPAddress(sxRequest& ioRequest)
{
	const qvIPv6 theAddress = sxDHCPWire::getAddress(ioRequest.itsReader);
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	sxIPAMData& theData = ioRequest.itsData.itsIPAM;
	const sxDevice* theDevice = theData.findDevice(theAddress);
	if (!theDevice)
		theDevice = &theData.addDevice(theAddress);
	ioRequest.itsWriter.putUn32(theDevice->itsId);
	return 0;
}
}

namespace sxIPAMHandlers
{
const std::vector<sxRequestType>& types()
{
	static const std::vector<sxRequestType> sTypes{
	    {0x20C0, "vuzNOT_IPAM_createRange", "IPAMCreateRange", sxAccess::changes, &ipamCreateRange},
	    {0x20C2, "vuzNOT_IPAM_modifyRanges", "IPAMModifyRanges", sxAccess::changes, &ipamModifyRanges},
	    {0x20C3, "vuzNOT_IPAM_removeRanges", "IPAMRemoveRanges", sxAccess::changes, &ipamRemoveRanges},
	    {0x20C4, "vuzNOT_IPAM_claimAddresses", "IPAMClaimAddresses", sxAccess::changes, &ipamClaimAddresses},
	    {0x20C5, "vuzNOT_IPAM_deleteAddresses", "IPAMDeleteAddresses", sxAccess::changes, &ipamDeleteAddresses},
	    {0x20C6, "vuzNOT_IPAM_getDeviceList", "IPAMGetDeviceList", sxAccess::reads, &ipamGetDeviceList},
	    {0x20C7, "vuzNOT_IPAM_getRangeBlocks", "IPAMGetRangeBlocks", sxAccess::reads, &ipamGetRangeBlocks},
	    {0x20C8, "vuzNOT_IPAM_getRangeUtilization", "GetRangeUtilization", sxAccess::reads, &ipamGetRangeUtilization},
	    {0x20CA, "vuzNOT_IPAM_addDevice", "IPAMAddDevice", sxAccess::changes, &ipamAddDevice},
	    {0x20CB, "vuzNOT_IPAM_modifyDevice", "IPAMModifyDevice", sxAccess::changes, &ipamModifyDevice},
	    {0x20CC, "vuzNOT_IPAM_removeDevice", "IPAMRemoveDevice", sxAccess::changes, &ipamRemoveDevice},
	    {0x20CD, "vuzNOT_IPAM_getRangeAccessBits", "IPAMGetRangeAccessBits", sxAccess::reads, &ipamGetRangeAccessBits},
	    {0x20CE, "vuzNOT_IPAM_bulkCreateRange", "IPAMBulkCreateRange", sxAccess::changes, &ipamBulkCreateRange},
	    {0x20CF, "vuzNOT_IPAM_bulkAddDevice", "IPAMBulkAddDevice", sxAccess::changes, &ipamBulkAddDevice},
	    {0x20D0, "vuzNOT_IPAM_ExportAllDevices", "IPAMExportAllDevices", sxAccess::reads, &ipamExportAllDevices},
	    {0x20D1, "vuzNOT_IPAM_CreateIPAddress", "IPAMCreateIPAddress", sxAccess::changes, &ipamCreateIPAddress},
	};
	return sTypes;
}
}

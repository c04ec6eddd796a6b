/*
 * Turns ranges, devices and import failures into the byte sequence of the address-management
 * records, and reads the range record back. The fields carry no names or tags, so position alone
 * gives them meaning: putRangeRecord() and getRangeRecord() must change together, step by step.
 * Lists go out as a u32 count followed by their elements. putRange() builds on the bare record and
 * appends what only the longer form carries.
 */
#include "sxIPAMWire.h"

#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "sxDHCPWire.h"
#include "sxWire.h"

namespace
{
// The smallest discovery entry: four empty texts, an address and two u32.
constexpr un32 kMinDiscoverySize = 4 + 16 + 8;

// Returning a std::string gives the record its own text, which stays valid after the reader is
// gone.
std::string ipamText(qvNetReader& inReader)
{
	return inReader.getConstStrPtr();
}
}

namespace sxIPAMWire
{
// With both lists empty the record takes 85 bytes: 16 for the four numbers, 4 for the block count,
// 4 for the type, 32 for the two addresses, 4 flags, 8 for the u64, 1 flag, 8 for utilization, 4
// for the discovery count and 4 for the time. A field added here changes kMinRangeRecordSize too.
void putRangeRecord(qvNetWriter& outWriter, const sxIPRange& inRange)
{
	outWriter.putUn32(inRange.itsNumbers[0]);
	outWriter.putUn32(inRange.itsId);
	outWriter.putUn32(inRange.itsNumbers[1]);
	outWriter.putUn32(inRange.itsNumbers[2]);
	outWriter.putUn32(static_cast<un32>(inRange.itsBlocks.size()));
	for (const auto& [theFirst, theLast] : inRange.itsBlocks)
	{
		sxDHCPWire::putAddress(outWriter, theFirst);
		sxDHCPWire::putAddress(outWriter, theLast);
	}
	outWriter.putUn32(inRange.itsRangeType);
	sxDHCPWire::putAddress(outWriter, inRange.itsFirst);
	sxDHCPWire::putAddress(outWriter, inRange.itsLast);
	for (const bool theFlag : inRange.itsRangeFlags)
		sxWire::putFlag(outWriter, theFlag);
	outWriter.putUn64(inRange.itsNumber64);
	sxWire::putFlag(outWriter, inRange.itsFlag5);
	outWriter.putUn32(inRange.itsUtilization[0]);
	outWriter.putUn32(inRange.itsUtilization[1]);
	outWriter.putUn32(static_cast<un32>(inRange.itsDiscovery.size()));
	for (const sxIPRange::discovery& theEntry : inRange.itsDiscovery)
	{
		outWriter.putString(theEntry.itsText1);
		sxDHCPWire::putAddress(outWriter, theEntry.itsAddress);
		outWriter.putString(theEntry.itsText2);
		outWriter.putString(theEntry.itsText3);
		outWriter.putUn32(theEntry.itsNumber1);
		outWriter.putUn32(theEntry.itsNumber2);
		outWriter.putString(theEntry.itsText4);
	}
	outWriter.putUn32(inRange.itsTime);
}

// The flags in itsFlags and the custom-field values are not part of this record, so a caller
// replacing a stored range with the result has to carry them over itself.
sxIPRange getRangeRecord(qvNetReader& inReader)
{
	sxIPRange theRange;
	theRange.itsNumbers[0] = inReader.getUn32();
	theRange.itsId = inReader.getUn32();
	theRange.itsNumbers[1] = inReader.getUn32();
	theRange.itsNumbers[2] = inReader.getUn32();
	// A block is two addresses of 16 bytes, hence 32 as the element size given with the count. The
	// list is sized first and then filled in place through references.
	theRange.itsBlocks.resize(sxWire::getCount(inReader, 32));
	for (auto& [theFirst, theLast] : theRange.itsBlocks)
	{
		theFirst = sxDHCPWire::getAddress(inReader);
		theLast = sxDHCPWire::getAddress(inReader);
	}
	theRange.itsRangeType = inReader.getUn32();
	theRange.itsFirst = sxDHCPWire::getAddress(inReader);
	theRange.itsLast = sxDHCPWire::getAddress(inReader);
	// Any nonzero byte counts as true.
	for (bool& theFlag : theRange.itsRangeFlags)
		theFlag = inReader.getUn8() != 0;
	theRange.itsNumber64 = inReader.getUn64();
	theRange.itsFlag5 = inReader.getUn8() != 0;
	theRange.itsUtilization[0] = inReader.getUn32();
	theRange.itsUtilization[1] = inReader.getUn32();
	theRange.itsDiscovery.resize(sxWire::getCount(inReader, kMinDiscoverySize));
	for (sxIPRange::discovery& theEntry : theRange.itsDiscovery)
	{
		theEntry.itsText1 = ipamText(inReader);
		theEntry.itsAddress = sxDHCPWire::getAddress(inReader);
		theEntry.itsText2 = ipamText(inReader);
		theEntry.itsText3 = ipamText(inReader);
		theEntry.itsNumber1 = inReader.getUn32();
		theEntry.itsNumber2 = inReader.getUn32();
		theEntry.itsText4 = ipamText(inReader);
	}
	theRange.itsTime = inReader.getUn32();
	return theRange;
}

// The record must come first, since the flags and custom-field values follow directly after its
// time field.
void putRange(qvNetWriter& outWriter, const sxIPRange& inRange)
{
	putRangeRecord(outWriter, inRange);
	for (const bool theFlag : inRange.itsFlags)
		sxWire::putFlag(outWriter, theFlag);
	sxWire::putCustomFieldValues(outWriter, inRange.itsCustomFieldValues);
}

// Widths matter as much as order here: the discovery type and PTR status take one byte, while the
// type code and aging take four. A device without DNS names still writes a count of 0.
void putDevice(qvNetWriter& outWriter, const sxDevice& inDevice)
{
	outWriter.putUn32(inDevice.itsId);
	sxDHCPWire::putAddress(outWriter, inDevice.itsAddress);
	sxWire::putFlag(outWriter, inDevice.itsClaimed);
	outWriter.putUn32(static_cast<un32>(inDevice.itsDNSNames.size()));
	for (const std::string& theName : inDevice.itsDNSNames)
		outWriter.putString(theName);
	outWriter.putUn8(inDevice.itsDiscoveryType);
	outWriter.putUn32(inDevice.itsLastSeen);
	outWriter.putUn32(inDevice.itsLastChecked);
	outWriter.putString(inDevice.itsMacAddress);
	outWriter.putUn8(inDevice.itsPtrStatus);
	outWriter.putString(inDevice.itsDeviceName);
	outWriter.putString(inDevice.itsInterfaceName);
	outWriter.putUn32(inDevice.itsDeviceId);
	outWriter.putUn32(inDevice.itsInterfaceId);
	outWriter.putUn32(inDevice.itsTypeCode);
	sxWire::putFlag(outWriter, inDevice.itsInUse);
	outWriter.putString(inDevice.itsTypeText);
	outWriter.putUn32(inDevice.itsAging);
	outWriter.putString(inDevice.itsState);
	outWriter.putString(inDevice.itsPlatform);
	outWriter.putString(inDevice.itsCloudDNSName);
	sxDHCPWire::putAddress(outWriter, inDevice.itsPublicAddress);
	sxWire::putCustomFieldValues(outWriter, inDevice.itsCustomValues);
}

void putFailure(qvNetWriter& outWriter, un32 inIndex, const std::string& inTemplate,
                const std::map<char, std::string>& inParameters)
{
	outWriter.putUn32(inIndex);
	// The error message's code field, then the message's own marker.
	outWriter.putUn32(0x0000FFFFu);
	outWriter.putUn32(0x0000FFFFu);
	outWriter.putString(inTemplate);
	outWriter.putUn32(static_cast<un32>(inParameters.size()));
	// The map yields its letters in ascending order, so parameters entered as b, a go out as a, b.
	// With no parameters the record ends after the count of 0.
	for (const auto& [theLetter, theValue] : inParameters)
	{
		outWriter.putUn8(static_cast<un8>(theLetter));
		outWriter.putString(theValue);
	}
}
}

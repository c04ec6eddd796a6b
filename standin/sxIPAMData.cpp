/*
 * Finds and adds devices in a vector kept sorted by address, and holds the helpers for ranges and
 * custom-field values. Lookup by ID walks the vector, while lookup by address and insertion use
 * the same binary search and so depend on the sort order. The pointers and references handed out
 * point into the vector, so a later addDevice() can invalidate them.
 */
#include "sxIPAMData.h"

#include <algorithm>

sxDevice* sxIPAMData::findDevice(un32 inId)
{
	const auto theFound = std::find_if(itsDevices.begin(), itsDevices.end(),
	                                   [inId](const sxDevice& inDevice) { return inDevice.itsId == inId; });
	return theFound == itsDevices.end() ? nullptr : &*theFound;
}

sxDevice* sxIPAMData::findDevice(const qvIPv6& inAddress)
{
	const auto theFound = std::lower_bound(
	    itsDevices.begin(), itsDevices.end(), inAddress,
	    [](const sxDevice& inDevice, const qvIPv6& inWanted) { return inDevice.itsAddress < inWanted; });
	return theFound == itsDevices.end() || !(theFound->itsAddress == inAddress) ? nullptr : &*theFound;
}

sxDevice& sxIPAMData::addDevice(const qvIPv6& inAddress)
{
	// The first device not below the address marks the place; inserting there keeps the order both
	// searches need.
	const auto thePlace = std::lower_bound(
	    itsDevices.begin(), itsDevices.end(), inAddress,
	    [](const sxDevice& inDevice, const qvIPv6& inWanted) { return inDevice.itsAddress < inWanted; });
	sxDevice theDevice;
	theDevice.itsId = newDeviceId();
	theDevice.itsAddress = inAddress;
	return *itsDevices.insert(thePlace, std::move(theDevice));
}

std::string sxRangeName(const sxIPRange& inRange)
{
	return inRange.itsFirst.dottedFormat() + "-" + inRange.itsLast.dottedFormat();
}

bool sxRangeHolds(const sxIPRange& inRange, const qvIPv6& inAddress)
{
	return !(inAddress < inRange.itsFirst) && !(inRange.itsLast < inAddress);
}

// Bounds are inclusive: 10-20 and 20-30 share 20 and cross, while 10-20 and 12-18 do not, as the
// first holds the second. Equal ranges hold each other, so without the early return they would
// give false.
bool sxRangesCross(const sxIPRange& inA, const sxIPRange& inB)
{
	if (inA.itsFirst == inB.itsFirst && inA.itsLast == inB.itsLast)
		return true;
	const bool theShare = !(inA.itsLast < inB.itsFirst) && !(inB.itsLast < inA.itsFirst);
	const bool theAHoldsB = !(inB.itsFirst < inA.itsFirst) && !(inA.itsLast < inB.itsLast);
	const bool theBHoldsA = !(inA.itsFirst < inB.itsFirst) && !(inB.itsLast < inA.itsLast);
	return theShare && !theAHoldsB && !theBHoldsA;
}

void sxMergeCustomValues(std::vector<sxCustomFieldValue>& ioStored, const std::vector<sxCustomFieldValue>& inSent)
{
	for (const sxCustomFieldValue& theSent : inSent)
	{
		// The search runs anew for each value sent, so a field sent twice ends with its last
		// value.
		const auto theFound = std::find_if(ioStored.begin(), ioStored.end(), [&theSent](const sxCustomFieldValue& inValue) {
			return inValue.itsField == theSent.itsField;
		});
		if (theFound == ioStored.end())
			ioStored.push_back(theSent);
		else
			theFound->itsValue = theSent.itsValue;
	}
}

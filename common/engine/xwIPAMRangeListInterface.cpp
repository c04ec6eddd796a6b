/*
 * Judges whether an address row holds data of its own and formats aging values for display.
 */
#include "engine/xwIPAMRangeListInterface.h"

#include "debug/qvInfoLog.h"

xwIPAMRangeListInterface::entry::entry()
{
	// Catches a member default that empty() would take for data.
	qvAssert(empty());
}

bool xwIPAMRangeListInterface::entry::empty() const
{
	if (claimed || !dnsNames.empty() || ptrStatus != 0 || deviceID != kNoObjectID)
		return false;
	for (const vuzCustomFieldValue& theValue : customValues)
		if (!theValue.value.empty())
			return false;
	return true;
}

std::string xwIPAMRangeListInterface::agingAsString(un32 inAging)
{
	if (inAging == 0)
		return std::string();
	// Must come before the conversion, which would treat this marker as an hour count.
	if (inAging == 0xFFFFFFFF)
		return "<multiple values>";
	qvDateTime theTime;
	theTime.setTimeAsHoursSince1601(inAging);
	return theTime.asString(static_cast<qvDate::dateFormat>(0), true, false, false);
}

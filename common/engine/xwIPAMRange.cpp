/*
 * Builds address ranges, keeps their display title in line with their bounds and compares them.
 * The title is derived from the two bounds and stored, not worked out on reading. The copying
 * constructor and setFromTo refresh it; after setRange or a direct write to a bound, the caller
 * has to call updateTitle.
 */
#include "engine/xwIPAMRange.h"

#include "util/qvStringParser.h"

xwIPAMRange::xwIPAMRange(ipamRangeType inType)
{
	value1 = 0;
	rangeId = kNoObjectID;
	value2 = kNoObjectID;
	value3 = kNoObjectID;
	rangeType = inType;
	from = qvIPv6(10, 0, 0, 0);
	to = qvIPv6(10, 255, 255, 255);
	autoAssign = false;
	subnet = true;
	locked = false;
	flag4 = true;
}

xwIPAMRange::xwIPAMRange(const ipamRange& inRange, const std::vector<vuzCustomFieldValue>& inValues, bool in1,
                         bool in2, bool in3, bool in4, bool in5, bool in6, bool in7, bool in8)
    : ipamRange(inRange), itsCustomFields(inValues), itsAccessFlags{in1, in2, in3, in4, in5, in6}, itsFlag7(in7),
      itsFlag8(in8)
{
	updateTitle();
}

void xwIPAMRange::setFromTo(const qvIPv6& inFrom, const qvIPv6& inTo)
{
	from = inFrom;
	to = inTo;
	updateTitle();
}

void xwIPAMRange::updateTitle()
{
	itsTitle = qvStringParser::ipRangeToSubnetMaskFormat(from, to);
}

bool xwIPAMRange::isRootRange(const qvIPv6& inFrom, const qvIPv6& inTo)
{
	// Both bounds must match within one family; a subnet that merely starts at the root address
	// does not count.
	return (inFrom == kRootIPv6FromAddress && inTo == kRootIPv6ToAddress) ||
	       (inFrom == kRootIPv4FromAddress && inTo == kRootIPv4ToAddress);
}

std::string xwIPAMRange::getCommonPrefix(const qvIPv6& inFrom, const qvIPv6& inTo)
{
	const std::string theFirst = inFrom.dottedFormat(true);
	const std::string theSecond = inTo.dottedFormat(true);
	const size_t theLength = std::min(theFirst.size(), theSecond.size());
	size_t i = 0;
	while (i < theLength && theFirst[i] == theSecond[i])
		++i;
	if (i == 0)
		return std::string();
	for (size_t p = std::min(i, theFirst.size() - 1); p >= 1; --p)
		if (theFirst[p] == '.' || theFirst[p] == ':')
			return theFirst.substr(0, p + 1);
	return std::string();
}

bool xwIPAMRange::operator==(const xwIPAMRange& inOther) const
{
	if (rangeId != inOther.rangeId || value2 != inOther.value2 || value3 != inOther.value3 ||
	    rangeType != inOther.rangeType || !(from == inOther.from) || !(to == inOther.to) ||
	    autoAssign != inOther.autoAssign || subnet != inOther.subnet || locked != inOther.locked ||
	    flag4 != inOther.flag4)
		return false;
	if (itsCustomFields.size() != inOther.itsCustomFields.size())
		return false;
	// Values are compared position by position, so the same fields in another order count as a
	// change.
	for (size_t i = 0; i < itsCustomFields.size(); ++i)
		if (itsCustomFields[i].fieldId != inOther.itsCustomFields[i].fieldId ||
		    itsCustomFields[i].value != inOther.itsCustomFields[i].value)
			return false;
	for (int i = 0; i < 5; ++i)
		if (itsAccessFlags[i] != inOther.itsAccessFlags[i])
			return false;
	return itsTitle == inOther.itsTitle && itsInheritedADSiteID == inOther.itsInheritedADSiteID &&
	       itsFlag7 == inOther.itsFlag7 && itsFlag8 == inOther.itsFlag8 && itsFlag9 == inOther.itsFlag9;
}

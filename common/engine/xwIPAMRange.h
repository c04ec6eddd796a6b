// An IP address range or subnet of the address management part: the wire record with the user's
// rights, the custom-field values and the display title.
#pragma once

#include <string>
#include <vector>

#include "qvConstants.h"
#include "qvTypes.h"
#include "util/qvIPv6.h"
#include "voskdns/vuzNetTypes.h"

// The IPAM range kind (0 range, 1 scope).
typedef un32 ipamRangeType;

class xwIPAMRange : public ipamRange
{
public:
	explicit xwIPAMRange(ipamRangeType inType);
	// The eight flags are access flags 1 to 6, then flags 7 and 8.
	xwIPAMRange(const ipamRange& inRange, const std::vector<vuzCustomFieldValue>& inValues, bool in1, bool in2,
	            bool in3, bool in4, bool in5, bool in6, bool in7, bool in8);

	// Overwrites the wire part only.
	void setRange(const ipamRange& inRange) { static_cast<ipamRange&>(*this) = inRange; }
	void setFromTo(const qvIPv6& inFrom, const qvIPv6& inTo);
	void updateTitle();
	bool isIPv4() const { return from.isIPv4() && to.isIPv4(); }

	static bool isRootRange(const qvIPv6& inFrom, const qvIPv6& inTo);
	static std::string getCommonPrefix(const qvIPv6& inFrom, const qvIPv6& inTo);

	// Compares what decides whether a reloaded range has changed: not the first value, the address
	// blocks, the 64-bit value and the flag after it, the counters, the time, the discovery records
	// or access flag 6.
	bool operator==(const xwIPAMRange& inOther) const;
	bool operator!=(const xwIPAMRange& inOther) const { return !(*this == inOther); }

	std::vector<vuzCustomFieldValue> itsCustomFields;
	// Flags 1 to 6: flag 5 edits the properties and title, flag 6 assigns an AD site.
	bool itsAccessFlags[6] = {true, true, true, true, true, true};
	std::string itsTitle;
	un32 itsInheritedADSiteID = kNoObjectID;
	bool itsFlag7 = false;
	bool itsFlag8 = false;
	bool itsFlag9 = true;
};

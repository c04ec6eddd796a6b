// The logged-on user's five access flags on one IP range, in the order the central server sends
// them.
#pragma once

struct xwIPAMRangeAccessBits
{
	bool flag1 = false;
	bool flag2 = false;
	// Claim, release and the custom-field values of addresses.
	bool editAddressData = false;
	// Together with editAddressData: the DNS data of addresses.
	bool editDNSData = false;
	bool ping = false;
};

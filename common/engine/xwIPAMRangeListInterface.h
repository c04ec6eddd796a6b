// The receiver of IPAM address rows: every view of IP addresses (the range window, the DHCP scope
// window, the host lister) gets its rows through addIPAMEntry, called on the connection thread
// that reads the device-list reply, once per address and in reply order. The entry passed is the
// caller's temporary: a receiver that keeps it copies it.
#pragma once

#include <string>
#include <vector>

#include "qvConstants.h"
#include "qvTypes.h"
#include "util/qvDateTime.h"
#include "util/qvIPv6.h"
#include "voskdns/vuzNetTypes.h"

class xwIPAMRangeListInterface
{
public:
	enum pingStateType : int32
	{
		ping_none = 0,
		ping_reply = 1,
		ping_noReply = 2
	};

	// One IP address with what the central server knows about it.
	struct entry
	{
		entry();

		// No data of its own: not claimed, no DNS names, no PTR status, no custom value with a
		// text, and no device. Dates, MAC address, in-use flag and texts do not count.
		bool empty() const;

		qvIPv6 addr;
		un32 id = kNoObjectID;
		bool claimed = false;
		std::vector<std::string> dnsNames;
		int32 discoveryType = 0; // 1 Ping, 2 ARP, 3 Lease, 20 Custom
		qvDateTime lastSeen = kEmptyDateTime;
		qvDateTime lastChecked = kEmptyDateTime;
		std::string macAddress;
		std::vector<vuzCustomFieldValue> customValues;
		pingStateType pingState = ping_none; // set by ping replies only, never on the wire
		int32 ptrStatus = 0;                 // 0 none, 1 OK, 2 Verify, else Unknown
		std::string deviceName;
		std::string interfaceName;
		un32 deviceID = kNoObjectID;
		un32 interfaceID = kNoObjectID;
		un32 typeCode = 0;
		bool inUse = false;
		std::string typeText;
		un32 aging = 0; // hours since 1601-01-01; 0 none, 0xFFFFFFFF several values
		std::string state;
		std::string platform;
		std::string cloudDNSName;
		qvIPv6 publicAddress;
	};

	// Selects the addresses of a query; passed whole to the device-list request.
	struct query
	{
		std::string text;
		un32 number = 1;
		std::vector<un32> ids;
		un8 flag = 0;
	};

	virtual ~xwIPAMRangeListInterface() = default;
	virtual void addIPAMEntry(const entry& inEntry) = 0;

	// The display text of an aging value: empty for 0, "<multiple values>" for 0xFFFFFFFF, else the
	// date and time without seconds.
	static std::string agingAsString(un32 inAging);
};

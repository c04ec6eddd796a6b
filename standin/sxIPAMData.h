// The address-management side of the stand-in's data set beyond the ranges: the devices (IP
// addresses) with their rows as the device list gives them, the addresses that answer a ping, the
// text an export of all devices gives (when not made from the devices), and the scope monitors by scope or range ID. Plain data,
// guarded with the rest of the data set.
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "qvTypes.h"
#include "sxDNSData.h"
#include "util/qvIPv6.h"

// One IP address, its members in the order of the device row.
struct sxDevice
{
	un32 itsId = 0;
	qvIPv6 itsAddress;
	bool itsClaimed = false;
	std::vector<std::string> itsDNSNames;
	// 1 ping, 2 ARP, 3 DHCP lease, 20 custom.
	un8 itsDiscoveryType = 0;
	// Seconds since 1970; 0: never.
	un32 itsLastSeen = 0;
	un32 itsLastChecked = 0;
	std::string itsMacAddress;
	// 1 OK, 2 needs verification.
	un8 itsPtrStatus = 0;
	std::string itsDeviceName;
	std::string itsInterfaceName;
	un32 itsDeviceId = 0xFFFFFFFFu;
	un32 itsInterfaceId = 0xFFFFFFFFu;
	un32 itsTypeCode = 0;
	bool itsInUse = false;
	std::string itsTypeText;
	un32 itsAging = 0;
	std::string itsState;
	std::string itsPlatform;
	std::string itsCloudDNSName;
	qvIPv6 itsPublicAddress;
	std::vector<sxCustomFieldValue> itsCustomValues;
};

// A monitor of a scope, its members in record order.
struct sxScopeMonitor
{
	std::array<bool, 3> itsFlags{false, false, false};
	std::array<un32, 2> itsNumbers{0, 0};
	std::array<std::string, 2> itsTexts;
};

// The range's name in history entries: its first and last address.
std::string sxRangeName(const sxIPRange& inRange);
// Whether the range holds the address.
bool sxRangeHolds(const sxIPRange& inRange, const qvIPv6& inAddress);
// Whether the two ranges cross: they share an address and neither holds the other, or they have
// the same bounds.
bool sxRangesCross(const sxIPRange& inA, const sxIPRange& inB);
// The values sent replace the stored values of their fields; values of new fields are added.
void sxMergeCustomValues(std::vector<sxCustomFieldValue>& ioStored, const std::vector<sxCustomFieldValue>& inSent);

struct sxIPAMData
{
	// In ascending address order.
	std::vector<sxDevice> itsDevices;
	std::set<qvIPv6> itsPingAnswers;
	// The text the export of all devices answers, when the fixture gives one.
	bool itsHasExport = false;
	std::string itsExport;
	// By the scope or range ID they monitor.
	std::map<un32, sxScopeMonitor> itsScopeMonitors;

	sxDevice* findDevice(un32 inId);
	sxDevice* findDevice(const qvIPv6& inAddress);
	// A new device at the address, in address order, under a new ID; the address must be free.
	sxDevice& addDevice(const qvIPv6& inAddress);

	// IDs for new devices: above the highest the fixture gave, never used twice.
	un32 newDeviceId() { return ++itsLastDeviceId; }
	un32 itsLastDeviceId = 0;
};

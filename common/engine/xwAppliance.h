// A managed appliance that hosts a DNS and/or DHCP service. Appliances reach the client as XML
// command answers, so the class reads and writes its own XML.
#pragma once

#include <string>

#include "qvTypes.h"
#include "util/qvIPv6.h"
#include "voskdns/vuzNetTypes.h"

class TiXmlElement;
class qvXMLWriter;

class xwAppliance
{
public:
	enum applianceType : un32
	{
		type_unknown = 0,
		type_ddi = 1,
		type_caching = 2
	};
	enum applianceState : un32
	{
		state_unknown = 0,
		state_ok = 1,
		state_unreachable = 2,
		state_outOfDate = 3,
		state_updating = 4,
		state_uninitialized = 5,
		state_down = 6
	};

	xwAppliance();
	xwAppliance(un32 inID, const std::string& inName, const qvIPv6& inAddress);
	// Reads an "appliance" element; throws qvException 2049 when it lacks what an appliance needs.
	explicit xwAppliance(const TiXmlElement* inElement);
	xwAppliance(const xwAppliance&) = default;
	xwAppliance& operator=(const xwAppliance&) = default;
	virtual ~xwAppliance() = default;

	static un32 getApplianceTypeFromString(const std::string& inText);
	static un32 getApplianceStateFromString(const std::string& inText);
	std::string getStateAsString() const;
	bool isAccessible() const;
	bool needsToBeInitialized() const { return !itsServerInitialized; }

	un32 itsID = kNoObjectID;
	std::string itsName;
	qvIPv6 itsAddress;
	un32 itsType = type_unknown;
	un32 itsDNSServerID = kNoObjectID;
	un32 itsDHCPServerID = kNoObjectID;
	bool itsServerInitialized = true;
	un32 itsState = state_unknown;
};

qvXMLWriter& operator<<(qvXMLWriter& ioWriter, const xwAppliance& inAppliance);

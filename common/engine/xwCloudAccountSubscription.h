// An account or subscription under a cloud service, with its regions and resource groups. It has no
// rights and no DNS or IPAM flags of its own: it takes them from its parent service, which it looks
// up in the configuration cache each time.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/vuzCloudType.h"
#include "engine/xwCloudService.h"
#include "qvTypes.h"
#include "voskdns/vuzNetTypes.h"

class TiXmlElement;

class xwCloudAccountSubscription
{
public:
	xwCloudAccountSubscription() = default;
	xwCloudAccountSubscription(const xwCloudAccountSubscription&) = default;
	xwCloudAccountSubscription& operator=(const xwCloudAccountSubscription&) = default;
	// Reads a "cloudAccountSubscription" element; a malformed list of regions or resource groups
	// throws qvException 2049.
	explicit xwCloudAccountSubscription(const TiXmlElement* inElement);

	// A copy of the cached parent service; a default one when it is not cached.
	xwCloudService getParent() const;
	std::string getCloudTypeName() const;
	// The parent's kind; without a cached parent the empty text is looked up, which throws
	// std::out_of_range as an unknown text does.
	vuzCloudType getCloudType() const;
	bool canEditProperties() const;
	bool canViewHistory() const;
	bool canCreateNetwork() const;
	bool dnsEnabled() const;
	bool ipamEnabled() const;
	// The detail under the key ("alias"), or the empty text.
	std::string getDetailField(const std::string& inKey) const;

	un32 itsCloudServiceID = kNoObjectID;
	un32 itsID = kNoObjectID;
	std::string itsName;
	// The DNS server that stands for the subscription's DNS service, or 0xFFFFFFFF.
	un32 itsDNSServerID = kNoObjectID;
	std::vector<std::string> itsRegions;
	std::vector<std::string> itsResourceGroups;
	std::vector<vuzCustomFieldValue> itsCustomFields;
	std::map<std::string, std::string> itsDetails;
};

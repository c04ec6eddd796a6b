// A network inside a cloud account subscription, with its address blocks and the user's rights on it.
#pragma once

#include <string>
#include <vector>

#include "qvTypes.h"
#include "voskdns/vuzNetTypes.h"

class TiXmlElement;

class xwCloudNetwork
{
public:
	xwCloudNetwork() = default;
	xwCloudNetwork(const xwCloudNetwork&) = default;
	xwCloudNetwork& operator=(const xwCloudNetwork&) = default;

	// Reads a "cloudNetwork" element of the network list, the rights left false; outReference gets the
	// network's reference text in its own form. A child of "addressBlocks" that is no "addressBlock"
	// throws qvException 2049.
	static xwCloudNetwork fromXML(const TiXmlElement* inElement, std::string& outReference);

	bool canEditProperties() const { return itsCanEditProperties; }
	bool canViewHistory() const { return itsCanViewHistory; }
	bool canDelete() const { return itsCanDelete; }

	un32 cloudNetworkID = kNoObjectID;
	un32 itsSubscriptionID = kNoObjectID;
	std::string itsName;
	// "Edit cloud network properties", "View cloud network history", "Delete cloud network".
	bool itsCanEditProperties = false;
	bool itsCanViewHistory = false;
	bool itsCanDelete = false;
	std::string itsRegion;
	// The address blocks joined with ",".
	std::string itsAddressBlocks;
	std::string itsResourceGroup;
	std::vector<vuzCustomFieldValue> itsCustomFields;
};

// One connection of the central server to a cloud provider: its provider kind, whether it serves DNS
// and IPAM, the user's rights on it, its custom fields and its login details. The login details are
// held in memory only: nothing writes them to a log, a file or the screen.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/vuzCloudType.h"
#include "qvTypes.h"
#include "voskdns/vuzNetTypes.h"

class TiXmlElement;

class xwCloudService
{
public:
	xwCloudService() = default;
	// Reads a "cloudService" element; a flag that is no flag throws qvException 2049.
	explicit xwCloudService(const TiXmlElement* inElement);

	// The kind's text as the central server sent it.
	const std::string& getCloudTypeName() const { return itsCloudTypeName; }
	// The kind named by the text (letter case ignored); an unknown text throws std::out_of_range.
	vuzCloudType getCloudType() const;
	bool supportsMultipleAccountSubscriptions() const { return getCloudType() == cloudType_aws; }
	// The login detail under the key ("accessKeyID", "secretAccessKey"), or the empty text.
	std::string getDetailField(const std::string& inKey) const;

	bool dnsEnabled() const { return itsDNSEnabled; }
	bool ipamEnabled() const { return itsIPAMEnabled; }
	bool canEditProperties() const { return itsCanEditProperties; }
	bool canViewHistory() const { return itsCanViewHistory; }
	bool canCreateNetwork() const { return itsCanCreateNetwork; }

	// Appends the custom-field values of a record's "customProperties" child (which may be missing):
	// the properties that name a defined custom field of the object type, by field ID.
	static void readCustomProperties(const TiXmlElement* inRecord, un32 inObjectType,
	                                 std::vector<vuzCustomFieldValue>& ioValues);

	un32 cloudServiceID = kNoObjectID;
	std::string itsName;
	std::string itsCloudTypeName;
	bool itsDNSEnabled = false;
	bool itsIPAMEnabled = false;
	// "Edit cloud properties", "View cloud history", "Create cloud network": false until granted.
	bool itsCanEditProperties = false;
	bool itsCanViewHistory = false;
	bool itsCanCreateNetwork = false;
	std::vector<vuzCustomFieldValue> itsCustomFields;
	// "accessKeyID" and "secretAccessKey".
	std::map<std::string, std::string> itsLoginDetails;
};

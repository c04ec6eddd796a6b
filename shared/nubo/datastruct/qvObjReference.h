// References to the central server's managed objects (object type and id), their text forms, and the
// object-type table with its type names, REST collection names and display names.
#pragma once

#include <string>
#include <vector>

#include "qvTypes.h"

// The kinds of managed objects; the numbers index kObjectType.
enum objectType : int32
{
	objectType_unknown = 0,
	objectType_suite = 1,
	objectType_dnsServer = 2,
	objectType_dhcpServer = 3,
	objectType_dnsZone = 4,
	objectType_dnsView = 5,
	objectType_range = 6,
	objectType_dhcpScope = 7,
	objectType_ipAddress = 8,
	objectType_dhcpReservation = 9,
	objectType_dhcpAddressPool = 10,
	objectType_dhcpGroup = 11,
	objectType_adSite = 12,
	objectType_dnsRecord = 13,
	objectType_user = 14,
	objectType_unnamed15 = 15,
	objectType_group = 16,
	objectType_dhcpExclusion = 17,
	objectType_dhcpFailoverPeer = 18,
	objectType_dhcpLease = 19,
	objectType_device = 20,
	objectType_interface = 21,
	objectType_folder = 22,
	objectType_superscope = 23,
	objectType_adSiteLink = 24,
	objectType_addressSpace = 25,
	objectType_adForest = 26,
	objectType_appliance = 27,
	objectType_changeRequest = 28,
	objectType_cloudServiceAccount = 29,
	objectType_cloudNetwork = 30,
	objectType_role = 31,
	objectType_zoneReplicationGroup = 32,
	objectType_reportDefinition = 33,
	objectType_report = 34,
	objectType_cloudService = 35,
	objectType_cloudAccountSubscription = 36,
	objectType_serverGroup = 37,
	objectType_policy = 38,
	objectType_agent = 39,
	objectType_service = 40
};

constexpr int32 kObjectTypeCount = 41;
// One row per object type: the type name, the REST collection name and the display name.
extern const char* const kObjectType[kObjectTypeCount][3];

class qvObjReference
{
public:
	static constexpr un32 kUndefinedID = 0xFFFFFFFF;

	// The undefined reference: type 0, id 0xFFFFFFFF.
	qvObjReference() = default;
	qvObjReference(objectType inType, un32 inID) : itsType(inType), itsID(inID) {}
	// Reads a reference text (stringToObjectReference); a text that names an object instead of an id,
	// or that does not parse, leaves the undefined reference.
	explicit qvObjReference(const std::string& inText);

	objectType getType() const { return itsType; }
	un32 getID() const { return itsID; }
	void setType(objectType inType) { itsType = inType; }
	void setID(un32 inID) { itsID = inID; }

	// "{#<type>-#<id>}"; the undefined reference gives "{#0-#0}".
	std::string asString() const;
	std::string typeName() const;
	std::string typeDescription(bool inPlural) const;

	bool operator==(const qvObjReference& inOther) const
	{
		return itsType == inOther.itsType && itsID == inOther.itsID;
	}
	bool operator!=(const qvObjReference& inOther) const { return !(*this == inOther); }

	// The type name and the REST name of a type; "Unknown" outside 0 to 40.
	static std::string getObjectTypeName(objectType inType);
	static std::string getRestTypeName(objectType inType);
	// The display name ("IP Addresses" in the plural of type 8); "Unknown" for 0, 15 and outside 1 to 40.
	static std::string getObjectTypeDescription(objectType inType, bool inPlural);

	// Look a name up without regard to case; false leaves outType unchanged.
	static bool findObjectTypeName(const std::string& inName, objectType& outType);
	static bool findRestTypeName(const std::string& inName, objectType& outType);
	static bool findObjectTypeDescription(const std::string& inName, objectType& outType);
	// The type of a type name, or 0.
	static objectType stringToObjectType(const std::string& inName);

	// The names of each column, sorted without regard to case (row 15 absent, duplicates once).
	static std::vector<std::string> getObjectTypeNames();
	static std::vector<std::string> getRestTypeNames();
	static std::vector<std::string> getObjectTypeDescriptions();

	// Replaces outReferences by one reference of the type per id, in order.
	static void fromObjIDVector(objectType inType, const std::vector<un32>& inIDs,
	                            std::vector<qvObjReference>& outReferences);

	// "{#4-#17}", "{DNSZone-#17}", "{dnszone-#17}", "{DNSZone-a.b.}" (a reference by object name).
	static bool parseObjectReference(const std::string& inText, qvObjReference& ioReference, std::string& outName);
	// The braced forms above, the REST forms "DNSZones/17", "4/17", "DNSZones/~a.b." and a bare object
	// name; the empty text is the undefined reference.
	static bool stringToObjectReference(const std::string& inText, qvObjReference& outReference,
	                                    std::string& outName);

private:
	objectType itsType = objectType_unknown;
	un32 itsID = kUndefinedID;
};

// The undefined reference.
inline const qvObjReference kInvalidReference;

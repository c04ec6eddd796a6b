/*
 * Converts object references between type and id pairs and their texts, and object types to and
 * from their names. A type's names are read straight from kObjectType by number, while the reverse
 * search uses case-insensitive indexes built from the same table, so a new row serves both
 * directions. stringToObjectReference chooses the form by the text: braced ones go to
 * parseObjectReference, others are read as a REST path or a bare name. An object given by name is
 * returned in outName while the id stays undefined, leaving the lookup to the caller.
 */
#include "datastruct/qvObjReference.h"

#include <cstdio>
#include <map>

#include "debug/qvInfoLog.h"
#include "util/qvStringUtils.h"

// The row position is the type number, so rows must follow the order of the objectType enum. The
// first two columns are also parsed from text, so changing an entry changes which references can
// be read. The third holds the singular, to which getObjectTypeDescription adds the plural ending.
const char* const kObjectType[kObjectTypeCount][3] = {
    {"Unknown", "Unknown", "Unknown"},
    {"Suite", "Suite", "Stellix"},
    {"DNSServer", "DNSServers", "DNS Server"},
    {"DHCPServer", "DHCPServers", "DHCP Server"},
    {"DNSZone", "DNSZones", "DNS Zone"},
    {"DNSView", "DNSViews", "DNS View"},
    {"Range", "Ranges", "IP Range"},
    {"DHCPScope", "DHCPScopes", "DHCP Scope"},
    {"IPAddress", "IPAMRecords", "IP Address"},
    {"DHCPReservation", "DHCPReservations", "DHCP Reservation"},
    {"DHCPAddressPool", "DHCPAddressPools", "DHCP Address Pool"},
    {"DHCPGroup", "DHCPGroups", "DHCP Group"},
    {"ADSite", "ADSites", "AD Site"},
    {"DNSRecord", "DNSRecords", "DNS Record"},
    {"User", "Users", "User"},
    {"Unknown", "Unknown", "Unknown"},
    {"Group", "Groups", "Group"},
    {"DHCPExclusion", "DHCPExclusions", "DHCP Exclusion"},
    {"DHCPFailoverPeer", "DHCPFailoverPeers", "DHCP Failover Peer"},
    {"DHCPLease", "DHCPLeases", "DHCP Lease"},
    {"Device", "Devices", "Device"},
    {"Interface", "Interfaces", "Interface"},
    {"Folder", "Folders", "Folder"},
    {"Superscope", "Superscopes", "Superscope"},
    {"ADSiteLink", "ADSiteLinks", "AD Site Link"},
    {"AddressSpace", "AddressSpaces", "Address Space"},
    {"ADForest", "ADForests", "AD Forest"},
    {"Appliance", "Appliances", "Appliance"},
    {"ChangeRequest", "ChangeRequests", "Change Request"},
    {"CloudServiceAccount", "CloudServiceAccounts", "Cloud Service Account"},
    {"CloudNetwork", "CloudNetworks", "Cloud Network"},
    {"Role", "Roles", "Role"},
    {"ZoneReplicationGroup", "ZoneReplicationGroups", "Zone Replication Group"},
    {"ReportDefinition", "ReportDefinitions", "Report Definition"},
    {"Report", "Reports", "Report"},
    {"CloudService", "CloudServices", "Cloud Service"},
    {"CloudAccountSubscription", "CloudAccountSubscriptions", "Cloud Account Subscription"},
    {"ServerGroup", "ServerGroups", "Server Group"},
    {"Policy", "Policies", "Policy"},
    {"Agent", "Agents", "Agent"},
    {"Service", "Services", "Service"},
};

namespace
{
// These values index both the columns of kObjectType and the array of indexes in index().
enum column
{
	column_typeName = 0,
	column_restName = 1,
	column_description = 2
};

// Row 15 has no name of its own.
constexpr int32 kUnnamedRow = 15;

// The comparator makes lookups ignore case and also sets the order of the names that keys()
// returns.
typedef std::map<std::string, objectType, qvStringUtils::lowercase_compare> typeIndex;

typeIndex buildIndex(int inIndex)
{
	typeIndex theIndex;
	for (int32 i = 0; i < kObjectTypeCount; ++i)
	{
		// This row repeats the "Unknown" of row 0; without the skip, the later assignment would
		// map "Unknown" to 15 instead of 0.
		if (i == kUnnamedRow)
			continue;
		const char* const theKey = kObjectType[i][inIndex];
		// A repeated name is reported only when checks are enabled; in either case the assignment
		// below lets the later row win.
		if (qvInfoLog::checksEnabled() && theIndex.find(theKey) != theIndex.end())
			qvInfoLog::assertionFailed(__FILE__, __LINE__, "result.find(kObjectType[i][inIndex]) == result.end()");
		theIndex[theKey] = static_cast<objectType>(i);
	}
	return theIndex;
}

// Built on first use (thread-safe) and only read afterwards.
const typeIndex& index(column inColumn)
{
	// The initializers must stand in the order of the column enum, because the result is picked by
	// its value.
	static const typeIndex kIndexes[3] = {buildIndex(column_typeName), buildIndex(column_restName),
	                                      buildIndex(column_description)};
	return kIndexes[inColumn];
}

bool find(column inColumn, const std::string& inName, objectType& outType)
{
	const typeIndex& theIndex = index(inColumn);
	const auto theFound = theIndex.find(inName);
	if (theFound == theIndex.end())
		return false;
	outType = theFound->second;
	return true;
}

std::vector<std::string> keys(column inColumn)
{
	std::vector<std::string> theKeys;
	for (const auto& theEntry : index(inColumn))
		theKeys.push_back(theEntry.first);
	return theKeys;
}

bool isKnownType(objectType inType)
{
	// The enum has int32 as its underlying type, so a cast number may be negative or too large;
	// this check guards the table access.
	return inType >= 0 && inType < kObjectTypeCount;
}

// A decimal type number from 0 to 40.
bool parseTypeNumber(const std::string& inText, objectType& outType)
{
	// The upper bound keeps the type within kObjectType: "40" passes and "41" fails. "15" is
	// accepted as a number although that row cannot be found by name.
	un32 theNumber = 0;
	if (!qvStringUtils::strToUn32(inText.c_str(), theNumber) || theNumber >= static_cast<un32>(kObjectTypeCount))
		return false;
	outType = static_cast<objectType>(theNumber);
	return true;
}

bool parseID(const std::string& inText, un32& outID)
{
	// outID is written only on success; stringToObjectReference relies on this to keep the id
	// undefined when the text is a name.
	un32 theID = 0;
	if (!qvStringUtils::strToUn32(inText.c_str(), theID))
		return false;
	outID = theID;
	return true;
}
}

qvObjReference::qvObjReference(const std::string& inText)
{
	// Parsed into a temporary because a type may already be set when the id turns out to be a
	// name: "{DNSZone-a.b.}" yields type 4 and a name, which this constructor cannot pass on, so
	// the whole result is dropped.
	qvObjReference theReference;
	std::string theName;
	if (stringToObjectReference(inText, theReference, theName) && theName.empty())
		*this = theReference;
}

std::string qvObjReference::asString() const
{
	// Only the fully undefined pair is shortened; a known type with an undefined id prints
	// 4294967295. Reading "{#0-#0}" back gives id 0, which does not compare equal to
	// kInvalidReference.
	if (itsType == objectType_unknown && itsID == kUndefinedID)
		return "{#0-#0}";
	// Two numbers of up to ten digits plus five other characters and the null need 26 bytes.
	char theBuffer[32];
	std::snprintf(theBuffer, sizeof theBuffer, "{#%u-#%u}", static_cast<unsigned>(itsType),
	              static_cast<unsigned>(itsID));
	return theBuffer;
}

std::string qvObjReference::typeName() const
{
	return getObjectTypeName(itsType);
}

std::string qvObjReference::typeDescription(bool inPlural) const
{
	return getObjectTypeDescription(itsType, inPlural);
}

std::string qvObjReference::getObjectTypeName(objectType inType)
{
	return isKnownType(inType) ? kObjectType[inType][column_typeName] : "Unknown";
}

std::string qvObjReference::getRestTypeName(objectType inType)
{
	return isKnownType(inType) ? kObjectType[inType][column_restName] : "Unknown";
}

std::string qvObjReference::getObjectTypeDescription(objectType inType, bool inPlural)
{
	// Returning here also keeps a plural ending off "Unknown".
	if (!isKnownType(inType) || inType == objectType_unknown || inType == kUnnamedRow)
		return "Unknown";
	std::string theText = kObjectType[inType][column_description];
	if (inPlural)
	{
		// "IP Address" needs "es", and the suite's name is the same in the plural.
		if (inType == objectType_ipAddress)
			theText += "es";
		else if (inType != objectType_suite)
			theText += "s";
	}
	return theText;
}

bool qvObjReference::findObjectTypeName(const std::string& inName, objectType& outType)
{
	return find(column_typeName, inName, outType);
}

bool qvObjReference::findRestTypeName(const std::string& inName, objectType& outType)
{
	return find(column_restName, inName, outType);
}

bool qvObjReference::findObjectTypeDescription(const std::string& inName, objectType& outType)
{
	return find(column_description, inName, outType);
}

objectType qvObjReference::stringToObjectType(const std::string& inName)
{
	objectType theType = objectType_unknown;
	// The result can be ignored, since a miss leaves theType at objectType_unknown.
	findObjectTypeName(inName, theType);
	return theType;
}

std::vector<std::string> qvObjReference::getObjectTypeNames()
{
	return keys(column_typeName);
}

std::vector<std::string> qvObjReference::getRestTypeNames()
{
	return keys(column_restName);
}

std::vector<std::string> qvObjReference::getObjectTypeDescriptions()
{
	return keys(column_description);
}

void qvObjReference::fromObjIDVector(objectType inType, const std::vector<un32>& inIDs,
                                     std::vector<qvObjReference>& outReferences)
{
	// Built aside and swapped in at the end, so outReferences keeps its old content if an
	// allocation throws.
	std::vector<qvObjReference> theReferences;
	theReferences.reserve(inIDs.size());
	for (const un32 theID : inIDs)
		theReferences.emplace_back(inType, theID);
	outReferences.swap(theReferences);
}

// Only the parts present in the text are written: "{-#17}" sets the id and keeps the type passed
// in. outName is set only for a reference by name and is not cleared here, so a direct caller must
// do that.
bool qvObjReference::parseObjectReference(const std::string& inText, qvObjReference& ioReference,
                                          std::string& outName)
{
	if (inText.size() <= 2 || inText.front() != '{' || inText.back() != '}')
		return false;
	// The first dash separates type and id, so an object name may contain dashes itself. In
	// "{DNSZone-#17}", 13 characters long with the dash at 8, the id part has 13 - 8 - 2 = 3
	// characters: "#17".
	const size_t theDash = inText.find('-');
	if (theDash == std::string::npos)
		return false;
	const std::string theTypePart = inText.substr(1, theDash - 1);
	if (!theTypePart.empty())
	{
		objectType theType = objectType_unknown;
		if (theTypePart[0] == '#')
		{
			if (!parseTypeNumber(theTypePart.substr(1), theType))
				return false;
		}
		else if (!findObjectTypeName(theTypePart, theType))
			return false;
		ioReference.itsType = theType;
	}
	// Up to the final brace; "{DNSZone-}" has an empty id part.
	const std::string theIDPart = inText.substr(theDash + 1, inText.size() - theDash - 2);
	if (theIDPart.empty())
		return true;
	// Only the # marks an id; "{DNSZone-17}" refers to an object named "17".
	if (theIDPart[0] == '#')
	{
		if (!parseID(theIDPart.substr(1), ioReference.itsID))
		{
			// The type may have been stored above; resetting it avoids a typed reference after a
			// failed parse.
			ioReference.itsType = objectType_unknown;
			return false;
		}
		return true;
	}
	outName = theIDPart;
	return true;
}

// False comes only from a malformed braced text, as everything else is accepted at least as a bare
// name. True therefore does not mean that an id was found; check outName as well.
bool qvObjReference::stringToObjectReference(const std::string& inText, qvObjReference& outReference,
                                             std::string& outName)
{
	// Both outputs are reset first because the paths below fill in only what they find.
	outReference = qvObjReference();
	outName.clear();
	if (inText.empty())
		return true;
	if (inText[0] == '{')
		return parseObjectReference(inText, outReference, outName);
	const size_t theSlash = inText.find('/');
	if (theSlash == std::string::npos)
	{
		outName = inText;
		return true;
	}
	const std::string theTypePart = inText.substr(0, theSlash);
	objectType theType = objectType_unknown;
	// The REST name is tried before the number. If neither fits, the slash belongs to the name and
	// the whole text is returned: "abc/def" stays "abc/def", and so does "DNSZone/17", which uses
	// the type name instead of the REST name.
	if (!findRestTypeName(theTypePart, theType) && !parseTypeNumber(theTypePart, theType))
	{
		outName = inText;
		return true;
	}
	outReference.itsType = theType;
	const std::string theIDPart = inText.substr(theSlash + 1);
	// A text that is no number is taken as the object's name. One leading tilde is dropped, so
	// "DNSZones/~a.b." and "DNSZones/a.b." both give "a.b.".
	if (!parseID(theIDPart, outReference.itsID))
		outName = (!theIDPart.empty() && theIDPart[0] == '~') ? theIDPart.substr(1) : theIDPart;
	return true;
}

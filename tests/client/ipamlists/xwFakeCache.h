// A configuration cache filled in code for the list rule tables: ranges, scope instances, DHCP
// servers, failover names, AD forests, settings and custom fields, and the user's privileges.
// Everything it put in is taken out again when it goes.
#pragma once

#include <string>
#include <vector>

#include "engine/xwConfiguration.h"
#include "engine/xwCustomFieldClipboard.h"
#include "users/xwUserInfo.h"

namespace ipamliststest
{
// The highest un32 value. makeRange writes it to both utilization fields, since 0 could be taken
// for a real figure.
constexpr un32 kNone = 0xFFFFFFFF;

// A range of the kind over first..last with every right; utilization unknown.
inline xwIPAMRange makeRange(un32 inID, const char* inFrom, const char* inTo, un32 inKind = 0)
{
	xwIPAMRange theRange(inKind);
	theRange.rangeId = inID;
	theRange.rangeType = inKind;
	theRange.setFromTo(qvIPv6(inFrom), qvIPv6(inTo));
	theRange.utilization1 = kNone;
	theRange.utilization2 = kNone;
	return theRange;
}

// Ties a range to a server by their IDs without checking that either exists, so a test can put in
// scopes alone. All access flags are granted, so a command that is off owes it to the selection or
// to the user's privileges.
inline xwScope makeScope(un32 inID, un32 inRangeID, un32 inServerID, un32 inEnabled = 1,
                         const std::string& inSuperscope = std::string())
{
	xwScope theScope;
	theScope.scopeInstanceID = inID;
	theScope.ipRangeID = inRangeID;
	theScope.dhcpServerID = inServerID;
	theScope.enabled = inEnabled;
	theScope.superscope = inSuperscope;
	theScope.accessFlag1 = theScope.canReadOptions = theScope.canWriteOptions = theScope.accessFlag4 = true;
	return theScope;
}

// An accessible server with every right.
inline xwDHCPServer makeServer(un32 inID, const std::string& inName, voskDHCPServerType inType,
                               voskDHCPServerSubType inSubType = voskDHCPServerSubType_unknown,
                               vuzServerState inState = serverState_ok, bool inEnabled = true,
                               const std::string& inProxy = std::string(), const char* inAddress = "192.0.2.1")
{
	// The status text is "OK" whatever inState is, so a test for an unreachable server has to go
	// by the state and not by the text.
	return xwDHCPServer(inID, inName, inProxy, qvIPv6(inAddress), qvIPv6(), inType, inSubType, inState, "OK",
	                    inEnabled, true, true, true, true, true, true, true, true, std::string());
}

// The defaults grant each right listed and leave both history flags off, so a test only names what
// it wants to differ.
struct privileges
{
	bool itsIPAMAccess = true;
	bool itsDHCPAccess = true;
	bool itsDHCPAdmin = true;
	bool itsIPAMAdmin = true;
	bool itsAdmin = true;
	bool itsViewAllHistory = false;
	bool itsNoHistory = false;
};

inline void setPrivileges(const privileges& inPrivileges)
{
	// The arguments are matched by position and are nearly all bools, so a swapped pair would
	// still compile. gUser is global: what is set here stays until the next call, which the
	// FakeCache destructor makes with the defaults.
	gUser.setUserPriv(false, false, false, false, true, inPrivileges.itsIPAMAccess, inPrivileges.itsDHCPAccess, true,
	                  inPrivileges.itsDHCPAdmin, inPrivileges.itsIPAMAdmin, inPrivileges.itsAdmin, true, true,
	                  inPrivileges.itsViewAllHistory, inPrivileges.itsNoHistory, false, false);
}

class FakeCache
{
public:
	FakeCache()
	{
		// What a logged-on suite of the same program may have left: its ranges, scopes and servers
		// too, which the superscope list and the scope rules would otherwise read.
		clearObjects();
		gConfig.itsCloudNetworks.clear();
		gConfig.itsADForests.clear();
		gConfig.rebuildADSiteIndex();
		gConfig.setCustomFieldDefinition(objectType_range, {});
		gConfig.setCustomFieldDefinition(objectType_dhcpServer, {});
		gConfig.itsSubnetDiscoveryEnabled = false;
		gConfig.itsCurrentAddressSpace = xwAddressSpace();
		// The copy has to be taken before the setting() calls below, or the destructor would put
		// back the test's values instead of the earlier ones.
		itsSettings = gConfig.itsSystemSettings;
		setPrivileges(privileges());
		setting("monitorDHCPScopes", "1");
		setting("disableVrfScan", "1");
		setting("adSitesAndSubnetsAvailable", "0");
	}
	~FakeCache()
	{
		clearObjects();
		gConfig.lock();
		gConfig.itsSystemSettings = itsSettings;
		gConfig.unlock();
		gConfig.itsADForests.clear();
		gConfig.rebuildADSiteIndex();
		gConfig.setCustomFieldDefinition(objectType_range, {});
		gConfig.setCustomFieldDefinition(objectType_dhcpServer, {});
		gConfig.itsSubnetDiscoveryEnabled = false;
		gConfig.itsCurrentAddressSpace = xwAddressSpace();
		setPrivileges(privileges());
	}
	// The object stands for the one global gConfig. A copy would clear the configuration and write
	// the saved settings back a second time when it is destroyed, so copying is ruled out.
	FakeCache(const FakeCache&) = delete;
	FakeCache& operator=(const FakeCache&) = delete;

	static void clearObjects()
	{
		gConfig.setIPAMRanges({});
		gConfig.lock();
		gConfig.itsScopes.clear();
		gConfig.itsDHCPServers.clear();
		gConfig.itsScopeFailoverRelationshipNames.clear();
		gConfig.itsFailoverRelationships.clear();
		gConfig.unlock();
	}

	// Like scopes, servers and forests, this replaces what was there and does not add to it:
	// passing one range after forty leaves one.
	void ranges(const std::vector<xwIPAMRange>& inRanges) { gConfig.setIPAMRanges(inRanges); }
	void scopes(const std::vector<xwScope>& inScopes)
	{
		gConfig.lock();
		gConfig.itsScopes = inScopes;
		gConfig.unlock();
	}
	void servers(const std::vector<xwDHCPServer>& inServers)
	{
		gConfig.lock();
		gConfig.itsDHCPServers = inServers;
		gConfig.unlock();
	}
	void failover(un32 inScopeID, const std::string& inName)
	{
		gConfig.lock();
		// Keyed by scope ID, so a second call for the same scope overwrites the first name.
		gConfig.itsScopeFailoverRelationshipNames[inScopeID] = inName;
		gConfig.unlock();
	}
	void setting(const char* inName, const char* inValue)
	{
		gConfig.lock();
		// Stored as the central server sends it, an empty text included.
		gConfig.itsSystemSettings.itsSettings[inName] = inValue;
		gConfig.unlock();
	}
	// The built-in Title and Description fields, with more fields after them.
	void rangeFields(const std::vector<std::string>& inMore = {})
	{
		// IDs run on across both loops: Title is 1, Description is 2 and the first extra field is
		// 3. Of the fields made here only Description is multi-line, and flag1 is set here just
		// for the two built-in ones.
		std::vector<vuzCustomField> theFields;
		un32 theID = 1;
		for (const char* theName : {"Title", "Description"})
		{
			vuzCustomField theField;
			theField.fieldId = theID++;
			theField.name = theName;
			theField.flag1 = true;
			theField.multiLine = std::string(theName) == "Description";
			theFields.push_back(theField);
		}
		for (const std::string& theName : inMore)
		{
			vuzCustomField theField;
			theField.fieldId = theID++;
			theField.name = theName;
			theFields.push_back(theField);
		}
		gConfig.setCustomFieldDefinition(objectType_range, theFields);
	}
	void forests(const std::vector<xwADForest>& inForests)
	{
		gConfig.itsADForests.assign(inForests.begin(), inForests.end());
		// The site index is built from the forests, so it has to be rebuilt after each change to
		// them; otherwise it would still describe the previous ones.
		gConfig.rebuildADSiteIndex();
	}

private:
	// The system settings as they were before this object changed them, held for the destructor.
	vuzSystemSettings itsSettings;
};

inline xwADForest makeForest(un32 inID, const std::string& inName, const std::vector<std::pair<un32, std::string>>& inSites,
                             bool inReadOnly = false)
{
	// The second text is derived from the name: "lab.example.com" gives "gc.lab.example.com",
	// which the forest list shows as its second column. Each site stores the forest's ID in
	// value2.
	vuzADForestInfo theInfo;
	theInfo.forestId = inID;
	theInfo.text1 = inName;
	theInfo.text2 = "gc." + inName;
	theInfo.flag1 = inReadOnly;
	std::list<xwADSite> theSites;
	for (const auto& [theSiteID, theName] : inSites)
	{
		vuzADSiteInfo theSite;
		theSite.value1 = theSiteID;
		theSite.value2 = inID;
		theSite.text1 = theName;
		theSite.text2 = theName + " description";
		theSite.text3 = theName + " location";
		theSites.push_back(xwADSite(theSite, {}));
	}
	return xwADForest(theInfo, theSites);
}
}

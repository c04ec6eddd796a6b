// Cloud services, account subscriptions, networks and appliances put into the configuration cache
// in code for the list rule tables, with the privileges those lists read; taken out again when the
// cache goes.
#pragma once

#include <string>
#include <vector>

#include "engine/xwConfiguration.h"
#include "users/xwUserInfo.h"

namespace cloudliststest
{
// The defaults are the baseline the suites start from. Tests fill this aggregate by position, so
// the order of the fields matters: {false} clears itsCloudAdmin alone, and {true, true, false,
// true} sets itsNoHistory.
struct cloudPrivileges
{
	bool itsCloudAdmin = true;
	bool itsApplianceAdmin = true;
	bool itsViewAllHistory = false;
	bool itsNoHistory = false;
	bool itsDNSAdmin = true;
	bool itsIPAMAdmin = true;
};

inline void setCloudPrivileges(const cloudPrivileges& inPrivileges)
{
	// The arguments are a row of plain bools matched by position alone. All six fields are passed
	// on and the others stay fixed, so each call replaces what an earlier one set.
	gUser.setUserPriv(false, false, false, false, true, true, true, inPrivileges.itsDNSAdmin, true,
	                  inPrivileges.itsIPAMAdmin, true, inPrivileges.itsApplianceAdmin, inPrivileges.itsCloudAdmin,
	                  inPrivileges.itsViewAllHistory, inPrivileges.itsNoHistory, false, false);
}

inline xwCloudService makeService(un32 inID, const std::string& inName, const std::string& inType, bool inDNS = true,
                                  bool inIPAM = true, bool inEdit = true, bool inHistory = true, bool inCreate = true)
{
	xwCloudService theService;
	theService.cloudServiceID = inID;
	theService.itsName = inName;
	theService.itsCloudTypeName = inType;
	theService.itsDNSEnabled = inDNS;
	theService.itsIPAMEnabled = inIPAM;
	theService.itsCanEditProperties = inEdit;
	theService.itsCanViewHistory = inHistory;
	theService.itsCanCreateNetwork = inCreate;
	return theService;
}

inline xwCloudAccountSubscription makeSubscription(un32 inID, un32 inServiceID, const std::string& inName,
                                                   const std::string& inAlias = std::string(),
                                                   un32 inDNSServerID = kNoObjectID)
{
	xwCloudAccountSubscription theSubscription;
	theSubscription.itsID = inID;
	theSubscription.itsCloudServiceID = inServiceID;
	theSubscription.itsName = inName;
	theSubscription.itsDNSServerID = inDNSServerID;
	// Without an alias the key is left out rather than stored empty, so a list also meets details
	// that lack it.
	if (!inAlias.empty())
		theSubscription.itsDetails["alias"] = inAlias;
	return theSubscription;
}

inline xwCloudNetwork makeNetwork(un32 inID, un32 inSubscriptionID, const std::string& inName,
                                  const std::string& inRegion, const std::string& inBlocks, bool inRights = true)
{
	xwCloudNetwork theNetwork;
	theNetwork.cloudNetworkID = inID;
	theNetwork.itsSubscriptionID = inSubscriptionID;
	theNetwork.itsName = inName;
	theNetwork.itsRegion = inRegion;
	theNetwork.itsAddressBlocks = inBlocks;
	// One argument sets the three rights alike; a test that needs them to differ changes the
	// returned network.
	theNetwork.itsCanEditProperties = theNetwork.itsCanViewHistory = theNetwork.itsCanDelete = inRights;
	return theNetwork;
}

inline xwAppliance makeAppliance(un32 inID, const std::string& inName, const char* inAddress, un32 inType,
                                 un32 inState, bool inInitialized = true)
{
	// A null address gives a default-constructed qvIPv6, the unset address of an appliance not yet
	// set up.
	xwAppliance theAppliance(inID, inName, inAddress ? qvIPv6(inAddress) : qvIPv6());
	theAppliance.itsType = inType;
	theAppliance.itsState = inState;
	theAppliance.itsServerInitialized = inInitialized;
	return theAppliance;
}

inline vuzCustomField makeField(un32 inID, const std::string& inName)
{
	vuzCustomField theField;
	theField.fieldId = inID;
	theField.name = inName;
	return theField;
}

// Ties the global gConfig and gUser to the life of one test: the baseline privileges are set on
// construction, and on destruction the lists are emptied and the baseline is set again, whatever
// the test changed.
class CloudFakeCache
{
public:
	CloudFakeCache() { setCloudPrivileges(cloudPrivileges()); }
	~CloudFakeCache()
	{
		gConfig.itsCloudServices.clear();
		gConfig.itsCloudAccountSubscriptions.clear();
		gConfig.itsCloudNetworks.clear();
		gConfig.updateAppliances({}, true);
		// Definitions left behind would add custom-field columns to the lists of later tests and
		// change their row texts.
		for (const un32 theType : {objectType_cloudService, objectType_cloudAccountSubscription,
		                           objectType_cloudNetwork, objectType_appliance})
			gConfig.setCustomFieldDefinition(theType, {});
		setCloudPrivileges(cloudPrivileges());
	}
	// The destructor of a copy would empty the cache while the original is still in use.
	CloudFakeCache(const CloudFakeCache&) = delete;
	CloudFakeCache& operator=(const CloudFakeCache&) = delete;
};
}

// The cache's folder and object collections for the tests: a recording receiver of the change
// notifications, a cache emptied of servers, zones, folders, filters, appliances, AD objects,
// address spaces and clouds before and after each test, and small builders of servers and zones.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/support/xwTestApplication.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwView.h"
#include "engine/xwZone.h"

namespace xwtest
{
inline xwServer* makeFolderTestServer(un32 inID, const std::string& inName)
{
	return new xwServer(inID, inName, "", qvIPv6(10, 1, 0, static_cast<un8>(inID)), qvIPv6(), qvPlatform(0),
	                    serverState_ok, "status", 53, voskNameServerType_bind, voskNameServerSubType_bind9, "", "", "",
	                    true, true, true, true, true, true, true, true, true, true);
}

inline xwZone* makeFolderTestZone(xwView* inView, const std::string& inName, un32 inID)
{
	return gConfig.addZone(inView, inName, inID, zt_master, true, voskZoneCategory_static, false,
	                       zxZoneReplication_none, "", false, "", "", "", "", true);
}

inline void emptyObjectCollections()
{
	gConfig.clear();
	gConfig.setIPAMRanges({});
	gConfig.setFolders({}, {});
	gConfig.setCustomFilters({});
	gConfig.itsCustomFieldDefinitions.clear();
	gConfig.updateAppliances({}, true);
	gConfig.itsADForests.clear();
	gConfig.rebuildADSiteIndex();
	gConfig.itsAddressSpaces.clear();
	gConfig.itsCurrentAddressSpace = xwAddressSpace();
	gConfig.itsCloudServices.clear();
	gConfig.itsCloudAccountSubscriptions.clear();
	gConfig.itsCloudNetworks.clear();
}

class ObjectCacheTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		app();
		emptyObjectCollections();
		itsReceiver = makeWindow(app());
	}
	void TearDown() override
	{
		itsReceiver->itsOnReceive = nullptr;
		itsReceiver->attemptClose(false);
		emptyObjectCollections();
		drainMessages();
	}
	// The change types of the notifications 3 received since the last call.
	std::vector<un32> takeChanges()
	{
		std::vector<un32> theTypes = itsReceiver->dataOf(xwConfiguration::kChangeNotification);
		itsReceiver->itsReceived.clear();
		return theTypes;
	}
	Receiver* itsReceiver = nullptr;
};
} // namespace xwtest

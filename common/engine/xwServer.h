// One DNS server as the central server hands it out. Owned by the configuration cache: it registers
// itself on construction and leaves the cache on destruction. Owns its views.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "datastruct/qvObjReference.h"
#include "datastruct/qvZoneType.h"
#include "engine/xwView.h"
#include "qvPlatform.h"
#include "qvTypes.h"
#include "util/qvIPv6.h"
#include "util/qvStringUtils.h"
#include "voskdns/voskNameServerType.h"
#include "voskdns/vuzNetTypes.h"
#include "voskdns/vuzServerState.h"

class xwWindow;

// One long-lived object per server, identified by its address: the cache, the views and the
// windows refer to it by pointer, and update changes it in place when new data arrives.
class xwServer
{
public:
	static const qvStringUtils::enumStrMapEntry kDNSServerTypes[];
	static const qvStringUtils::enumStrMapEntry kDNSServerSubtypes[];

	// The ten flags are access flags 1 to 9 and then the usable flag.
	xwServer(un32 inID, const std::string& inName, const std::string& inProxyName, const qvIPv6& inAddress,
	         const qvIPv6& inSecondAddress, qvPlatform inPlatform, vuzServerState inState,
	         const std::string& inStatusText, un16 inPort, voskNameServerType inType, voskNameServerSubType inSubType,
	         const std::string& inServerTypeText, const std::string& inDirectoryText, const std::string& inExtraText,
	         bool in1, bool in2, bool in3, bool in4, bool in5, bool in6, bool in7, bool in8, bool in9,
	         bool inUsable);
	// A copy would carry views that still point to the original server, and the cache would not
	// know it.
	xwServer(const xwServer&) = delete;
	xwServer& operator=(const xwServer&) = delete;
	virtual ~xwServer();

	// Overwrites all the values passed in, without reporting whether anything changed. The ID,
	// custom fields, appliance mark, windows and views stay as they are, so pointers to views
	// outlive a refresh.
	void update(const std::string& inName, const std::string& inProxyName, const qvIPv6& inAddress,
	            const qvIPv6& inSecondAddress, qvPlatform inPlatform, vuzServerState inState,
	            const std::string& inStatusText, un16 inPort, voskNameServerType inType,
	            voskNameServerSubType inSubType, const std::string& inServerTypeText,
	            const std::string& inDirectoryText, const std::string& inExtraText, bool in1, bool in2, bool in3,
	            bool in4, bool in5, bool in6, bool in7, bool in8, bool in9, bool inUsable);
	// Replaces the whole set. Since update does not touch these values, a refresh that brings new
	// ones has to call this as well.
	void setCustomFields(const std::vector<vuzCustomFieldValue>& inValues) { itsCustomFields = inValues; }
	// One-way: no function here takes the mark back, so it lasts as long as the object.
	void setOnAppliance() { itsOnAppliance = true; }

	qvObjReference getRef() const { return qvObjReference(objectType_dnsServer, itsID); }
	un32 getID() const { return itsID; }
	// The getters returning references give the live members, so a later update changes the text
	// behind them; a caller that needs the old value has to copy it.
	const std::string& getName() const { return itsName; }
	const std::string& getProxyName() const { return itsProxyName; }
	const qvIPv6& getAddress() const { return itsAddress; }
	const qvIPv6& getSecondAddress() const { return itsSecondAddress; }
	vuzServerState getState() const { return itsState; }
	const std::string& getStatusText() const { return itsStatusText; }
	un16 getPort() const { return itsPort; }
	// The bare flag as last passed to update; isAccessible also looks at the state.
	bool isUsable() const { return itsUsable; }
	bool isOnAppliance() const { return itsOnAppliance; }
	// Flags 1 to 9.
	bool getAccessFlag(unsigned inFlag) const { return inFlag >= 1 && inFlag <= 9 && itsAccessFlags[inFlag - 1]; }
	qvPlatform getPlatform() const { return itsPlatform; }
	const std::string& getExtraText() const { return itsExtraText; }
	voskNameServerType getNameServerType() const { return itsType; }
	voskNameServerSubType getNameServerSubType() const { return itsSubType; }
	std::string getNameServerSubTypeString() const;
	const std::string& getServerTypeText() const { return itsServerTypeText; }
	const std::string& getDirectoryText() const { return itsDirectoryText; }
	const std::vector<vuzCustomFieldValue>& getCustomFields() const { return itsCustomFields; }

	// Looks at the state alone: an enabled server may still be inaccessible, for example when the
	// usable flag is off.
	bool isEnabled() const { return itsState != serverState_disabled; }
	bool isAccessible() const;
	bool hasWarning() const;
	bool isWinServer() const;
	bool isAgentFree() const;
	bool isCloudService() const;
	bool supportsAutoCreatingApexRecords() const;
	bool canClearCacheEntries() const;
	bool canViewCacheEntries() const;
	bool supportsDNSPolicies() const;
	bool supportsDNSSEC() const;
	bool supportsDNSSECSigning() const;
	bool canCreateZone(qvZoneType inType, bool inADIntegrated) const;
	bool hasMasterZone() const;

	void setOptionsWindow(xwWindow* inWindow);
	void setLogWindow(xwWindow* inWindow);
	void setStatsWindow(xwWindow* inWindow);
	// Null when no window of this kind is attached.
	xwWindow* getOptionsWindow() const { return itsOptionsWindow; }
	xwWindow* getLogWindow() const { return itsLogWindow; }
	xwWindow* getStatsWindow() const { return itsStatsWindow; }

	// The pointers returned by the view functions belong to the server and must not be used after
	// it is deleted. The lookups give null when nothing matches, while getOrCreateView always
	// gives a view.
	xwView* getView(const std::string& inName);
	xwView* getViewByID(un32 inID);
	xwView* getNthView(un32 inIndex);
	void getViews(std::vector<xwView*>& outViews, bool inAppend);
	xwView* getOrCreateView(const std::string& inName, un32 inID);

	// Orders vectors of server pointers, none of which may be null.
	struct sortByName
	{
		bool operator()(const xwServer* inA, const xwServer* inB) const
		{
			// Strictly less, so two servers with equal names compare false both ways, as the
			// standard sort requires.
			return qvStringUtils::stringCompare(inA->itsName.c_str(), inB->itsName.c_str(), false) < 0;
		}
	};

private:
	// Set only by the constructor; update has no parameter for it.
	un32 itsID;
	std::string itsName;
	std::string itsProxyName;
	qvIPv6 itsAddress;
	qvIPv6 itsSecondAddress;
	// This and the other plain members without an initialiser hold no defined value until the
	// constructor's call of update.
	vuzServerState itsState;
	std::string itsStatusText;
	un16 itsPort;
	bool itsUsable;
	bool itsOnAppliance = false;
	// Flags 1 to 9 at index 0 to 8.
	bool itsAccessFlags[9];
	qvPlatform itsPlatform;
	std::string itsExtraText;
	voskNameServerType itsType;
	voskNameServerSubType itsSubType;
	std::string itsServerTypeText;
	std::string itsDirectoryText;
	std::vector<vuzCustomFieldValue> itsCustomFields;
	// The three windows are not owned: the destructor only checks that they are gone and does not
	// delete them.
	xwWindow* itsOptionsWindow = nullptr;
	xwWindow* itsLogWindow = nullptr;
	xwWindow* itsStatsWindow = nullptr;
	// A list, because pointers to its elements are handed out and adding a view must not move the
	// others. It is destroyed after the destructor's body, so the views still exist while the
	// cache removes the server.
	std::list<xwView> itsViews;
};

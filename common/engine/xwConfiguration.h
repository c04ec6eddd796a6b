// The client's cache of what it has loaded from the central server, the global gConfig. Worker
// threads and the connection thread write it, the main thread reads it; every change is announced
// to the controllers with notification 3, held back while any thread has a batch open and sent once
// when the last batch ends.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "datastruct/qvObjReference.h"
#include "qvConstants.h"
#include "qvTypes.h"
#include "threads/qvMemMutex.h"
#include "engine/xwAddressSpace.h"
#include "voskdns/vuzSystemSettings.h"

// The name of the custom field that holds a range's description.
inline const std::string kRangeDescriptionCustomFieldName = "Description";

class xwConfiguration
{
public:
	// The kind of change announced with notification 3, carried in the notification's data pointer.
	enum changeType : un32
	{
		change_none = 0,
		change_servers = 1,
		change_zones = 2,
		change_scopesAndRanges = 3,
		change_dhcpServers = 4,
		change_foldersAndFilters = 5,
		change_everything = 6
	};

	// The controller notification that announces a change.
	static constexpr unsigned kChangeNotification = 3;

	// Opens a batch for the calling thread for its lifetime and ends it with the stored type.
	class qvStBatchModifyMode
	{
	public:
		explicit qvStBatchModifyMode(changeType inType);
		~qvStBatchModifyMode();
		qvStBatchModifyMode(const qvStBatchModifyMode&) = delete;
		qvStBatchModifyMode& operator=(const qvStBatchModifyMode&) = delete;

	private:
		changeType itsType;
	};

	xwConfiguration();
	xwConfiguration(const xwConfiguration&) = delete;
	xwConfiguration& operator=(const xwConfiguration&) = delete;
	virtual ~xwConfiguration();

	void lock();
	void unlock();

	// Batch mode, keyed by the calling thread (a thread may open nested batches).
	void beginBatchModify();
	void endBatchModify(changeType inType);
	bool isInBatchModifyMode();
	// Announces a change: at once when no batch is open, else when the last batch ends.
	void configurationHasChanged(changeType inType);

	// The display name of an object kind, or its plural; empty (and "s" in the plural) for an
	// unknown kind.
	static std::string getObjectTypeName(un32 inType, bool inPlural);
	// Parses "{#type-#id}"; with a required type other than 0 the type must match (the ID is
	// written as soon as it has been parsed).
	static bool stringToObjectReference(un32 inRequiredType, const std::string& inText, unsigned& outID);

	// Whether Active Directory sites may be shown and used: both AD settings allow them and the
	// default address space is the current one.
	bool hasADSites() const;
	bool isLDAPAuthenticationEnabled() const;

	void setHasZoneScopes(bool inHasZoneScopes) { itsHasZoneScopes = inHasZoneScopes; }

	// Guards the folder, filter, appliance, range and DHCP parts.
	qvMemMutex itsMutex;
	// True while the DNS and DHCP part is being emptied.
	bool itsIsClearing = false;
	std::vector<xwAddressSpace> itsAddressSpaces;
	xwAddressSpace itsCurrentAddressSpace;
	un32 itsZoneCount = 0;
	bool itsHasZoneScopes = false;
	std::set<un32> itsMissingServerIDs;
	std::set<un32> itsMissingZoneIDs;
	// Group name (case-sensitive) to the IDs of its zones.
	std::map<std::string, std::set<un32>> itsZoneReplicationGroupMembers;
	bool itsAppliancesEnabled = true;
	vuzSystemSettings itsSystemSettings;
	std::string itsUmbrellaVersion;
	bool itsSubnetDiscoveryEnabled = false;

private:
	static bool settingIsZero(const std::string& inValue);

	// One entry per open batch: the thread number of the thread that opened it.
	std::vector<un32> itsBatchModifyThreads;
	bool itsChangePending = false;
	// Guards the two batch members for one step at a time; never held while a notification is sent.
	qvMemMutex itsBatchMutex;
};

extern xwConfiguration gConfig;

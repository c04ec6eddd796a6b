// The client's cache of what it has loaded from the central server, the global gConfig. Worker
// threads and the connection thread write it, the main thread reads it; every change is announced
// to the controllers with notification 3, held back while any thread has a batch open and sent once
// when the last batch ends.
#pragma once

#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "datastruct/qvObjReference.h"
#include "qvConstants.h"
#include "qvTypes.h"
#include "threads/qvMemMutex.h"
#include "engine/xwAddressSpace.h"
#include "engine/xwZone.h"
#include "engine/xwZoneReplicationGroup.h"
#include "voskdns/vuzSystemSettings.h"

// The name of the custom field that holds a range's description.
inline const std::string kRangeDescriptionCustomFieldName = "Description";

class TiXmlElement;
class qvNetRequestXMLCommand;
class xwRequestThread;
class xwServer;
class xwView;
class xwZoneFilter;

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

	// Empties the DNS and DHCP part on disconnection and announces the servers once.
	void clear();

	// ---- DNS servers, kept in name order (letter case ignored)
	void addServer(xwServer* inServer);
	void removeServer(xwServer* inServer);
	xwServer* findServerByName(const std::string& inName) const;
	xwServer* findServerByID(un32 inID) const;
	un32 countServers() const { return static_cast<un32>(itsServers.size()); }
	xwServer* getNthServer(un32 inIndex) const { return inIndex < itsServers.size() ? itsServers[inIndex] : nullptr; }
	void getAllServers(std::list<xwServer*>& outServers) const;
	bool contains(const xwServer* inServer) const;
	bool contains(const xwView* inView) const;
	bool contains(const xwZone* inZone) const;
	xwView* getViewByID(un32 inID) const;
	bool hasViews() const;
	bool canCreateMasterZones() const;
	bool canCreateSlaveZones() const;

	// ---- Zone instances, with an index by (zone ID, server ID) and one by name
	typedef std::list<xwZone> zoneList;
	typedef std::vector<zoneList::iterator> zoneIDIndex;
	typedef std::set<xwZone*, xwZone::sortByNameTypeServerView> zoneOrderedIndex;

	xwZone* addZone(const xwView* inView, const std::string& inName, un32 inZoneID, qvZoneType inType, bool inEnabled,
	                voskZoneCategory inCategory, bool inADIntegrated, zxZoneReplication inReplication,
	                const std::string& inPartitionName, bool inSigned, const std::string& inKSK,
	                const std::string& inZSK, const std::string& inZoneScope, const std::string& inReplicationGroupName,
	                bool inExistsOnServer);
	void removeZone(xwZone* inZone);
	// Gives a zone the ID the central server assigned. The master-zone step that refreshes the IPAM
	// zone names runs on the request thread that calls this.
	void updateZoneID(xwZone* inZone, un32 inZoneID);
	un32 getNextFakeZoneID();
	void updateIndex();
	zoneIDIndex::iterator findZoneInIndex(un32 inZoneID, un32 inServerID, bool inExact);
	zoneIDIndex::iterator zoneIndexEnd() { return itsZoneByIDIndex.end(); }
	xwZone* getZoneByID(un32 inZoneID);
	bool getZonesByID(un32 inZoneID, std::vector<xwZone*>& outZones);
	un32 countZones() const { return itsZoneCount; }
	xwZone* getNthZone(un32 inIndex)
	{
		updateIndex();
		return &*itsZoneByIDIndex[inIndex];
	}
	zoneOrderedIndex::iterator findZoneInOrderedSet(const std::string& inLowerCaseName);
	const zoneOrderedIndex& getZoneOrderedIndex() const { return itsZoneOrderedIndex; }
	// Exclusion bits: 1 directory-integrated masters, 2 other masters, 4 zones that are not masters.
	xwZone* findZonesByName(const std::string& inName, std::vector<xwZone*>* outZones, un32 inExclude);
	xwZone* findZone(const std::string& inName, xwServer* inServer, const std::string& inViewName,
	                 const char* inZoneScope = nullptr);
	bool hasNonMasterInstance(const xwZone* inZone) const;
	void countZonesOnServer(xwServer* inServer, un32& outMaster, un32& outSlave, un32& outStub, un32& outForward,
	                        un32& outHint) const;
	un32 getZones(std::vector<xwZone*>& outZones, xwZoneFilter* inFilter, bool inByType);
	static xwView* getMostPopularMaster(const std::vector<xwView*>& inViews);

	// Order of the ID index: zone ID, then server ID.
	struct sortZonesByID
	{
		bool operator()(const zoneList::iterator& inA, const zoneList::iterator& inB) const;
	};

	// ---- IDs that an incremental load reported as gone
	bool getMissingDNSServerAndZones(std::set<un32>& outServers, std::set<un32>& outZones) const;
	void clearMissingDNSServerAndZones();
	void setMissingDNSZones(const std::vector<un32>& inZoneIDs);

	// ---- The reload from the central server (xwConfigurationReload.cpp)
	// On a request thread only: refills the cache step by step, in one batch that ends with one
	// change of everything. A failed step throws; the steps before it keep what they loaded.
	void reloadFromWexhold();
	// The object's flag of every reference text the server answers for that access name.
	static void checkObjectAccess(xwRequestThread* inThread, const std::string& inAccessName,
	                              std::map<std::string, bool*>& ioObjects);

	// ---- Zone replication groups
	void addToZoneReplicationGroupMemberRegistry(const std::string& inGroupName, un32 inZoneID);
	void getZoneReplicationGroupMembers(const std::string& inGroupName, std::vector<un32>& outZoneIDs) const;
	bool getZoneReplicationGroup(un32 inGroupID, xwZoneReplicationGroup& outGroup) const;
	bool getZoneReplicationGroup(const std::string& inName, xwZoneReplicationGroup& outGroup) const;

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
	std::vector<xwZoneReplicationGroup> itsZoneReplicationGroups;
	bool itsAppliancesEnabled = true;
	vuzSystemSettings itsSystemSettings;
	std::string itsUmbrellaVersion;
	bool itsSubnetDiscoveryEnabled = false;

private:
	// The steps of the reload.
	void loadAddressSpaces(xwRequestThread* inThread);
	void loadCustomFieldDef(un32 inObjectType, xwRequestThread* inThread);
	void loadClouds(xwRequestThread* inThread);
	void loadZoneReplicationGroups(xwRequestThread* inThread);
	void loadUpdateStatusAndUmbrellaVersion(xwRequestThread* inThread);
	void loadDHCPData(xwRequestThread* inThread);
	void loadFailoverRelationships(xwRequestThread* inThread);
	void eraseUnusedScopeRanges();
	void loadAppliances(xwRequestThread* inThread);
	void loadSubnetDiscoveryStatus(xwRequestThread* inThread);

	// Refreshes the same-name links of the zone at that place of the name index.
	void updatePrevNextPtrs(zoneOrderedIndex::iterator inPosition);
	// The ID index entry of this very instance, or the end.
	zoneIDIndex::iterator findEntryInIndex(const xwZone* inZone);

	std::vector<xwServer*> itsServers;
	zoneList itsZones;
	zoneIDIndex itsZoneByIDIndex;
	bool itsZoneByIDIndexSorted = true;
	zoneOrderedIndex itsZoneOrderedIndex;

	static bool settingIsZero(const std::string& inValue);

	// One entry per open batch: the thread number of the thread that opened it.
	std::vector<un32> itsBatchModifyThreads;
	bool itsChangePending = false;
	// Guards the two batch members for one step at a time; never held while a notification is sent.
	qvMemMutex itsBatchMutex;
};

extern xwConfiguration gConfig;

// The client's cache of what it has loaded from the central server, the global gConfig. Worker
// threads and the connection thread write it, the main thread reads it; every change is announced
// to the controllers with notification 3, held back while any thread has a batch open and sent once
// when the last batch ends.
#pragma once

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "datastruct/qvObjReference.h"
#include "qvConstants.h"
#include "qvTypes.h"
#include "threads/qvMemMutex.h"
#include "engine/xwADForest.h"
#include "engine/xwAddressSpace.h"
#include "engine/xwAppliance.h"
#include "engine/xwCloudAccountSubscription.h"
#include "engine/xwCloudNetwork.h"
#include "engine/xwCloudService.h"
#include "engine/xwDHCPServer.h"
#include "engine/xwFolder.h"
#include "engine/xwIPAMRange.h"
#include "engine/xwNameIDEntry.h"
#include "engine/xwScope.h"
#include "engine/xwZone.h"
#include "engine/xwZoneReplicationGroup.h"
#include "voskdns/qdNetTypes.h"
#include "voskdns/vuzNetTypes.h"
#include "netrequests/xwZoneInfo.h"
#include "voskdns/vuzSystemSettings.h"

// The name of the custom field that holds a range's description.
inline const std::string kRangeDescriptionCustomFieldName = "Description";

class TiXmlElement;
class qvNetRequestXMLCommand;
class xwCustomFilter;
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
	// A central system setting as a number: false when it is absent, empty or not a number.
	bool getSystemSettingNumber(const char* inName, un32& outNumber) const;
	// Whether a user authenticated by a directory can be created: with directory log-on enabled, or
	// when the central server logged on to runs on Windows.
	bool canCreateDirectoryAuthenticatedUser() const;

	void setHasZoneScopes(bool inHasZoneScopes) { itsHasZoneScopes = inHasZoneScopes; }
	bool hasZoneScopes() const { return itsHasZoneScopes; }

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
	// Counts every zone instance the cache has let go; a holder of a zone pointer that sees the
	// count unchanged knows the zone is still cached.
	un64 getZoneRemovalCount() const { return itsZoneRemovalCount.load(std::memory_order_acquire); }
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

	// ---- IP ranges, scope instances, DHCP servers and failover relationships
	// The ranges are kept in sortByAddress order: nested or disjoint, a range before the ranges
	// inside it. The lookups copy under the mutex: worker threads merge ranges while the main thread reads.
	struct sortByAddress
	{
		bool operator()(const xwIPAMRange& inA, const xwIPAMRange& inB) const;
	};

	// The position of the range, 0xFFFFFFFF when it is not cached; rebuilds the ID index when needed.
	// Under itsMutex: the position holds only while the mutex is held.
	un32 getRangeIndex(un32 inRangeID);
	bool getRangeByID(un32 inRangeID, xwIPAMRange& outRange);
	// What the lists sort by: the bounds and the utilization percentage, without copying the range.
	bool getRangeSortKey(un32 inRangeID, qvIPv6& outFrom, qvIPv6& outTo, un32& outUtilization);
	// The known ranges in the order of the IDs; unknown IDs are skipped.
	void getRangesByID(const std::vector<un32>& inIDs, std::vector<xwIPAMRange>& outRanges);
	// The first range with exactly the addresses of the text.
	bool getRangeByTitle(const std::string& inText, xwIPAMRange& outRange) const;
	// The ID of the innermost range that holds [from, to], 0xFFFFFFFF when none does.
	un32 getRangeContaining(const qvIPv6& inAddressA, const qvIPv6& inAddressB) const;
	// The IDs of the innermost ranges that hold the addresses, each once, in ID order: one pass
	// over the ranges, however many addresses.
	std::vector<un32> getRangesHolding(std::vector<qvIPv6> inAddresses) const;
	bool hasChildren(un32 inRangeID);
	// Whether the range or a range that holds it is the range of a scope instance.
	bool isAncestorOrSelfScope(un32 inRangeID);
	// Appends the ranges of scopes, in address order.
	void getRangesWithScopes(std::vector<xwIPAMRange>& outRanges);
	// Merges ranges from the central server; announces only a change.
	void updateIPAMRanges(const std::vector<xwIPAMRange>& inRanges);
	// Replaces all ranges with ones taken whole from a reply, put in address order.
	void setIPAMRanges(const std::vector<xwIPAMRange>& inRanges);
	void removeIPAMRanges(const std::vector<un32>& inRangeIDs);
	void removeIPAMRange(un32 inRangeID);
	void setIPAMRangeCustomFields(un32 inRangeID, const std::vector<vuzCustomFieldValue>& inValues);
	// Stores the two utilization counters; with inRefresh the manager window updates the range later.
	void updateRangeUtilization(un32 inRangeID, un32 inFirst, un32 inSecond, bool inRefresh);
	// Rebuilds the auto-assign list and the inherited AD sites.
	void updateIPAMRangesWithAutoAssign();
	bool canIPAMAutoAssign() const;
	// Gives the subtree rooted at the position its inherited AD sites; returns the position after
	// it. Requires itsMutex.
	un32 updateInheritedADSiteIDs(un32 inPosition);

	bool getScope(un32 inInstanceID, xwScope& outScope) const;
	bool getScope(const qvIPv6& inServerAddress, qvIPAddress inScopeAddress, xwScope& outScope) const;
	// Throws qvException 5379 when the server has no such scope.
	un32 getScopeInstanceID(const qvIPv6& inServerAddress, const qvIPAddress& inScopeAddress) const;
	bool hasScopeContaining(const qvIPAddress& inAddress) const;
	void getScopesByRangeID(un32 inRangeID, std::vector<xwScope>& outScopes) const;
	void getScopesByRangeIDs(const std::vector<un32>& inRangeIDs, std::vector<xwScope>& outScopes) const;
	void getScopesByServerID(un32 inServerID, std::vector<xwScope>& outScopes) const;
	// All instances of the scope's range; true for a scope served by several servers.
	bool getSplitScopeInstances(const xwScope& inScope, std::vector<xwScope>& outScopes) const;
	void getRangeIDsOfScopesOnServer(un32 inServerID, std::set<un32>& outRangeIDs) const;
	// The distinct superscope names, letter case ignored, in that order.
	bool getSuperscopes(std::vector<std::string>& outNames) const;
	void addScopeInstance(const xwScope& inScope);
	// Replaces the instances with known IDs in place and appends the others.
	void updateScopes(const std::vector<xwScope>& inScopes);
	void removeScopesByInstanceID(const std::vector<un32>& inInstanceIDs);

	bool getDHCPServerByID(un32 inID, xwDHCPServer& outServer) const;
	bool getDHCPServerByName(const std::string& inName, xwDHCPServer& outServer) const;
	bool getDHCPServerByAddress(const qvIPv6& inAddress, xwDHCPServer& outServer) const;
	std::string getDHCPServerName(un32 inID) const;
	void setDHCPServerCustomFields(un32 inID, const std::vector<vuzCustomFieldValue>& inValues);
	void setDHCPServerEnabled(un32 inID, bool inEnabled);
	bool canCreateScopes() const;
	// Whether a server of the type has an ID outside the set; with inKeaCountsAsISC a Kea server
	// (type 4) counts for ISC (type 2).
	bool hasRemainingServersOfType(voskDHCPServerType inType, const std::set<un32>& inExcludedIDs,
	                               bool inKeaCountsAsISC) const;

	bool getFailoverRelationships(un32 inDHCPServerID, std::vector<qdFailoverRelationship>& outRelationships) const;
	bool getScopeFailoverRelationshipName(un32 inScopeInstanceID, std::string& outName) const;

	std::vector<xwIPAMRange> itsIPAMRanges;
	// Copies of the ranges that allow automatic assignment and are not locked, in address order.
	std::vector<xwIPAMRange> itsAutoAssignRanges;
	// Range ID to position; valid only while it has as many entries as there are ranges.
	std::map<un32, un32> itsRangeIndex;
	std::vector<xwScope> itsScopes;
	std::vector<xwDHCPServer> itsDHCPServers;
	// DHCP server ID to its failover relationships.
	std::map<un32, std::vector<qdFailoverRelationship>> itsFailoverRelationships;
	// Scope instance ID to the name of the relationship that covers it.
	std::map<un32, std::string> itsScopeFailoverRelationshipNames;

	// Guards the folder, filter, appliance, range and DHCP parts.
	mutable qvMemMutex itsMutex;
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
	// The zone names of the IPAM part, as the central server lists them.
	std::vector<xwZoneInfo> itsIPAMZoneNames;

	// ---- Folders, saved filters, custom-field definitions, appliances, AD sites, address spaces and clouds
	// Folders. Every operation holds itsMutex; the changes are announced after it is released, so
	// that a receiver may read the folders from any thread.
	void setFolders(const std::vector<xwFolder>& inFolders, const std::multimap<un32, un32>& inMembers);
	// Replaces the folder with the same ID; an unknown ID changes nothing.
	void updateFolder(const xwFolder& inFolder);
	// One membership entry per object, after the folder's existing ones (duplicates are kept).
	void addToFolder(un32 inFolderID, const std::vector<un32>& inObjectIDs);
	void getFolders(std::vector<xwFolder>& outFolders);
	bool getFolderByID(un32 inFolderID, xwFolder& outFolder);
	// The first folder of the kind under the parent whose name equals, letter case ignored.
	bool getFolderByName(un32 inObjectType, const std::string& inName, un32 inParentID, xwFolder& outFolder);
	// Whether the ancestor is the folder itself or on its parent chain.
	bool isParentFolder(un32 inAncestorID, un32 inFolderID);
	// The member objects of the folder and the folders directly under it (for 0xFFFFFFFF no
	// objects and the root folders).
	void getObjectsInFolder(un32 inFolderID, std::set<un32>& outObjects, std::set<un32>& outSubfolders);
	// The first folder of the kind, in folder order, that holds the object; 0xFFFFFFFF when none.
	un32 getContainingFolder(un32 inObjectType, un32 inObjectID);
	// Puts every folder after its parent and drops those whose parent chain does not reach the root
	// (a missing parent or a cycle). Requires itsMutex.
	void sortFolders();

	// Saved filters, under itsMutex.
	void setCustomFilters(const std::vector<vuzFilterInfo>& inFilters);
	void getCustomFilters(std::vector<vuzFilterInfo>& outFilters);
	// With, for each filter, the filter read from its text, read again only when the text has
	// changed since; null for a text that is no saved filter (reading it again gives the error).
	void getCustomFilters(std::vector<vuzFilterInfo>& outFilters,
	                      std::vector<std::shared_ptr<const xwCustomFilter>>& outParsed);
	// The output's ID stays 0xFFFFFFFF for an unknown filter.
	void getCustomFilter(un32 inFilterID, vuzFilterInfo& outFilter);
	void updateCustomFilter(const vuzFilterInfo& inFilter);

	// Custom-field definitions per object kind, under itsMutex: a reload on its own thread writes
	// them while the windows read them.
	void setCustomFieldDefinition(un32 inObjectType, const std::vector<vuzCustomField>& inDefinitions);
	bool getCustomFieldDefinition(un32 inObjectType, std::vector<vuzCustomField>& outDefinitions) const;
	bool hasCustomFieldDefinition(un32 inObjectType) const;
	// Appends {ID, values} per object of the kinds 2, 3, 4, 6 and 7 (empty values for an object
	// that is not cached); other kinds append nothing.
	void getCustomFieldsForObjects(un32 inObjectType, const std::vector<un32>& inObjectIDs,
	                               std::vector<vuzCustomFieldValuesObjectID>& outValues);

	// Appliances, under itsMutex.
	void getAppliances(std::vector<xwAppliance>& outAppliances);
	bool getApplianceByID(un32 inApplianceID, xwAppliance& outAppliance);
	// Replaces the list (with the flag, or when none is cached) or merges by ID, then marks the DNS
	// and DHCP servers that run on an appliance.
	void updateAppliances(const std::vector<xwAppliance>& inAppliances, bool inReplaceAll);
	void removeAppliances(const std::vector<un32>& inApplianceIDs);
	void removeAppliance(un32 inApplianceID);

	// Active Directory forests and sites; written by the reload only, so no lock.
	typedef std::list<xwADForest> adForestList;
	typedef std::map<un32, std::list<xwADSite>::iterator> adSiteIndex;
	bool getADForest(un32 inForestID, xwADForest& outForest) const;
	bool getADForestName(un32 inForestID, std::string& outName) const;
	bool getADSite(un32 inSiteID, xwADSite& outSite) const;
	bool getADForestBySiteID(un32 inSiteID, xwADForest& outForest) const;
	// The site's name, with " [forest]" when asked for and more than one forest is cached.
	std::string getADSiteName(un32 inSiteID, bool inWithForest) const;
	bool getADSites(std::vector<xwNameIDEntry>& outSites, bool inWithForest) const;
	// Maps every site of itsADForests to its entry; of two sites with one ID the later wins.
	void rebuildADSiteIndex();

	// Address spaces (itsAddressSpaces, itsCurrentAddressSpace); under itsMutex, as a reload writes them.
	un32 getAddressSpaces(std::vector<xwAddressSpace>& outSpaces) const;
	// The space whose reference text is that of (25, ID), letter case ignored.
	bool getAddressSpace(un32 inAddressSpaceID, xwAddressSpace& outSpace) const;
	void getCurrentAddressSpace(xwAddressSpace& outSpace) const;

	// Clouds: copies taken under itsMutex, which the reload swaps new lists in under.
	bool getCloudService(un32 inServiceID, xwCloudService& outService) const;
	un32 getCloudServices(std::vector<xwCloudService>& outServices) const;
	bool getCloudAccountSubscription(un32 inSubscriptionID, xwCloudAccountSubscription& outSubscription) const;
	un32 getCloudAccountSubscriptions(std::vector<xwCloudAccountSubscription>& outSubscriptions) const;
	bool getCloudNetwork(un32 inNetworkID, xwCloudNetwork& outNetwork) const;
	un32 getCloudNetworks(std::vector<xwCloudNetwork>& outNetworks) const;
	un32 getCloudNetworks(un32 inSubscriptionID, std::vector<xwCloudNetwork>& outNetworks) const;
	// {ID, name} of every network whose subscription is cached, the name followed by
	// " [subscription]" when asked for and more than one subscription is cached.
	bool getCloudNetworks(std::vector<xwNameIDEntry>& outNetworks, bool inWithSubscriptionName) const;
	std::string getCloudNetworkName(un32 inNetworkID, bool inWithSubscriptionName) const;
	// The kind of the network's subscription; unknown (0) without a cached network or subscription.
	vuzCloudType getCloudNetworkType(un32 inNetworkID) const;
	bool hasCloudServices() const;
	bool hasCloudNetworks() const;

	std::vector<xwCloudService> itsCloudServices;
	std::vector<xwCloudAccountSubscription> itsCloudAccountSubscriptions;
	std::vector<xwCloudNetwork> itsCloudNetworks;
	std::vector<xwAppliance> itsAppliances;
	adForestList itsADForests;
	adSiteIndex itsADSiteIndex;
	// Object kind to its definitions, in definition order.
	std::map<un32, std::vector<vuzCustomField>> itsCustomFieldDefinitions;
	std::vector<vuzFilterInfo> itsCustomFilters;
	// The text each saved filter was read from, and what it gave; under itsMutex.
	struct parsedCustomFilter
	{
		std::string itsText;
		std::shared_ptr<const xwCustomFilter> itsFilter;
	};
	std::vector<parsedCustomFilter> itsParsedCustomFilters;
	// Parents before children.
	std::vector<xwFolder> itsFolders;
	// Folder ID to object ID; a folder's entries keep their insertion order.
	std::multimap<un32, un32> itsFolderMembers;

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
	std::atomic<un64> itsZoneRemovalCount{0};

	static bool settingIsZero(const std::string& inValue);

	// One entry per open batch: the thread number of the thread that opened it.
	std::vector<un32> itsBatchModifyThreads;
	bool itsChangePending = false;
	// Guards the two batch members for one step at a time; never held while a notification is sent.
	qvMemMutex itsBatchMutex;
};

extern xwConfiguration gConfig;

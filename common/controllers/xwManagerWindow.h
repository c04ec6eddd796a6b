// The manager window: the one window through which the user sees every object of the cache. It
// owns the thirteen object lists, the bucket tree on its left-hand side that selects what a list
// shows, the work set of DNS servers, and the routing of the numbered commands to the list that
// handles them. It applies configuration changes to the lists, deferring them while its worker
// threads run, and refreshes rows that worker threads ask for from its idle step.
#pragma once

#include <array>
#include <cstddef>
#include <iosfwd>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "controllers/xwTree.h"
#include "controllers/xwTreeQuickFilter.h"
#include "controllers/xwWindow.h"
#include "datastruct/qvObjReference.h"
#include "engine/xwConfiguration.h"
#include "threads/qvMemMutex.h"

class xwCustomFilter;
class xwFolderFilter;
class xwManagerBucket;
class xwManagerList;
class xwManagerWindowSkinBase;
class xwManagerZoneList;
class xwManagerDNSServerList;
class xwManagerDNSViewList;
class xwManagerAddressRangeList;
class xwManagerScopeList;
class xwManagerSuperscopeList;
class xwManagerDHCPServerList;
class xwManagerADForestList;
class xwManagerADSiteList;
class xwManagerApplianceList;
class xwManagerCloudList;
class xwManagerCloudAccountSubscriptionList;
class xwManagerCloudNetworkList;
class xwServer;
class xwZone;
struct vuzADSiteInfo;
class xwCloudAccountSubscription;
class xwCloudNetwork;
class xwFolder;
class xwIPAMRangeListWindow;
struct xwAddressSpace;
class xwIPAMRange;
class qvIPv6;
class TiXmlNode;
struct vuzCustomFieldValuesObjectID;

class xwManagerWindow : public xwWindow
{
public:
	// ---- the numbered commands of the window, its lists and the zone window
	enum commandType : int32
	{
		cmd_open = 1,
		cmd_zoneCommand2 = 2,
		cmd_options = 3,
		cmd_zoneCommand4 = 4,
		cmd_drillDown = 5,
		cmd_delete = 6,
		cmd_enable = 7,
		cmd_disable = 8,
		cmd_history = 9,
		cmd_duplicate = 10,
		cmd_log = 11,
		cmd_stats = 12,
		cmd_reloadZoneList = 13,
		cmd_reloadScopeList = 14,
		cmd_reload = 15,
		cmd_zoneCommand16 = 16,
		cmd_serverCommand17 = 17,
		cmd_clearCache = 18,
		cmd_viewCache = 19,
		cmd_restartServer = 20,
		cmd_serverCommand21 = 21,
		cmd_serverCommand22 = 22,
		cmd_properties = 24,
		cmd_rangeProperties = 25,
		cmd_containerProperties = 26,
		cmd_rangeCommand27 = 27,
		cmd_rangeCommand28 = 28,
		cmd_rangeCommand29 = 29,
		cmd_pasteCustomFields = 30,
		cmd_createScope = 31,
		cmd_rangeCommand32 = 32,
		cmd_containerCommand33 = 33,
		cmd_createFailover = 34,
		cmd_failoverCommand35 = 35,
		cmd_serverFailoverCommand36 = 36,
		cmd_failoverCommand37 = 37,
		cmd_failoverCommand38 = 38,
		cmd_scopeCommand39 = 39,
		cmd_migrateScope = 40,
		cmd_reconcileScopes = 41,
		cmd_setMonitoring = 42,
		cmd_removeMonitoring = 43,
		cmd_groups = 44,
		cmd_toggleHierarchial = 45,
		cmd_toggleTrailingGaps = 46,
		cmd_moveToAddressSpace = 47,
		cmd_rangeCommand48 = 48,
		cmd_rangeCommand49 = 49,
		cmd_rangeCommand50 = 50,
		cmd_rangeCommand51 = 51,
		cmd_zoneScopes = 52,
		cmd_dnsPolicy1 = 53,
		cmd_dnsPolicy2 = 54,
		cmd_dnsPolicy3 = 55,
		cmd_dnsPolicy4 = 56,
		cmd_dnsPolicy5 = 57,
		cmd_dnsPolicy6 = 58,
		cmd_dnsPolicy7 = 59,
		cmd_dnsPolicy8 = 60,
		cmd_dnsPolicy9 = 61,
		cmd_reconnect = 62,
		cmd_initialize = 63,
		cmd_serverCommand64 = 64,
		cmd_zoneCommand66 = 66,
		cmd_accessControl = 67,
		cmd_setWorkSet = 68,
		cmd_zoneCommand69 = 69,
		cmd_signZone = 70,
		cmd_zoneCommand71 = 71,
		cmd_zoneCommand72 = 72,
		cmd_applianceCommand73 = 73,
		cmd_applianceCommand74 = 74,
		cmd_addressUtilization = 75,
		cmd_zoneCommand76 = 76,
		cmd_addToReplicationGroup = 77,
		cmd_replicationGroupCommand79 = 79,
		cmd_copy = 80,
		cmd_listCommand81 = 81,
		cmd_new = 82,
		cmd_newZone = 83,
		cmd_newZone84 = 84,
		cmd_newZone85 = 85,
		cmd_newZone86 = 86,
		cmd_newScope = 87,
		cmd_newDNSServer = 88,
		cmd_newDHCPServer = 89,
		cmd_newAppliance = 90,
		cmd_newRange = 91,
		cmd_ipamCommand92 = 92,
		cmd_expand = 93,
		cmd_collapse = 94,
		cmd_newZone95 = 95,
		cmd_listCommand96 = 96,
		cmd_saveFilter = 97,
		cmd_editFilter = 98,
		cmd_zoneCommand99 = 99,
		cmd_windowCommand100 = 100,
		cmd_windowCommand101 = 101,
		cmd_createFolder = 102,
		cmd_renameFolder = 103,
		cmd_removeFromFolder = 104,
		cmd_editSavedFilter = 105,
		cmd_adForestCommand106 = 106,
		cmd_removeFromADSite = 107,
		cmd_reloadADSites = 108,
		cmd_newCloudService = 109,
		cmd_newCloudNetwork = 110,
		cmd_removeFromCloudNetwork = 111,
		cmd_analyzeZone = 112,
		cmd_zoneCommand113 = 113,
		cmd_zoneCommand114 = 114,
		cmd_serverLogin = 115,
		cmd_failoverPeers = 116,
		cmd_failoverRelationships = 117,
		cmd_policies = 118,
		cmd_defineOptions = 119,
		cmd_classes = 120,
		cmd_rangeCommand121 = 121,
		cmd_rangeCommand122 = 122,
		cmd_reverseZoneCommand123 = 123,
		cmd_reverseZoneCommand124 = 124,
		cmd_promoteZone = 125,
	};
	// Command to enabled; written by the lists through xwManagerList::setCommandEnable.
	typedef std::map<commandType, bool> commandMap;

	// Which top-level buckets the bucket tree shows.
	enum bucketfilterType : un32
	{
		bucketfilter_all = 0,
		bucketfilter_cloud = 1,
		bucketfilter_none = 2,
		bucketfilter_dns = 3,
		bucketfilter_ipam = 4,
		bucketfilter_appliances = 5,
		bucketfilter_ad = 6
	};

	// The positions of the lists, in their fixed order (also the fixed part of the bucket order).
	enum listIndex : unsigned
	{
		list_zones = 0,
		list_dnsServers,
		list_dnsViews,
		list_addressRanges,
		list_scopes,
		list_superscopes,
		list_dhcpServers,
		list_adForests,
		list_adSites,
		list_appliances,
		list_cloudServices,
		list_cloudAccountSubscriptions,
		list_cloudNetworks,
		kListCount
	};

	// The buckets of the bucket tree, kept in bucket order; owns them.
	class bucketList
	{
	public:
		bucketList();
		~bucketList();
		bucketList(const bucketList&) = delete;
		bucketList& operator=(const bucketList&) = delete;

		// True when a stands before b.
		static bool findPos(const xwManagerBucket* inA, const xwManagerBucket* inB);
		// At its place in the order; while appending (beginAppending), at the end.
		xwManagerBucket* add(xwManagerBucket* inBucket);
		// Makes a filter for a bucket of this list in the list's own blocks: given to addNew, it
		// is ended by its bucket as any other filter, and its memory goes with the list's blocks.
		template <class T, class... A>
		T* newFilter(A&&... inArgs)
		{
			static_assert(alignof(T) <= alignof(std::max_align_t), "a filter of ordinary alignment");
			return new (filterRoom(sizeof(T), alignof(T))) T(std::forward<A>(inArgs)...);
		}
		// Makes a bucket (the arguments of its constructor) in the list's own blocks and adds it.
		// The list destroys it with the others; its memory goes with the list's blocks.
		xwManagerBucket* addNew(objectType inListObjType, un32 inObjID, objectType inObjType,
		                        const std::string& inName, const xwManagerBucket* inParent, xwManagerList* inList,
		                        bool inVisible, bool inEditable, un32 inType, xwTree::filter* inFilter,
		                        bool inHasWarnings);
		// From here add appends, and endAppending puts the appended buckets into the order at once,
		// the same order that adding them one by one gives (of two equal buckets the later first).
		void beginAppending() { itsAppending = true; }
		void endAppending();
		void del(xwManagerBucket* inBucket);
		// Deletes every bucket, last first.
		void clear();
		xwManagerBucket* getBaseBucket(objectType inListType) const;
		bool empty() const { return itsBuckets.empty(); }
		size_t size() const { return itsBuckets.size(); }
		const std::vector<xwManagerBucket*>& getBuckets() const { return itsBuckets; }
		// Takes the other's buckets and gives it these (the rebuild builds aside, then swaps).
		void swap(bucketList& ioOther)
		{
			itsBuckets.swap(ioOther.itsBuckets);
			itsParents.swap(ioOther.itsParents);
			std::swap(itsParentsKnown, ioOther.itsParentsKnown);
			itsBlocks.swap(ioOther.itsBlocks);
			std::swap(itsUsedInLastBlock, ioOther.itsUsedInLastBlock);
			itsFilterBlocks.swap(ioOther.itsFilterBlocks);
			std::swap(itsUsedInLastFilterBlock, ioOther.itsUsedInLastFilterBlock);
		}
		// Per place, the place of the bucket's parent: kNoParent for a top-level bucket, kNotListed
		// for a parent that is not in the list.
		static constexpr size_t kNoParent = static_cast<size_t>(-1);
		static constexpr size_t kNotListed = static_cast<size_t>(-2);
		void getParentPlaces(std::vector<size_t>& outPlaces) const;

		// objectType to rank, refilled by every constructor.
		static std::map<un32, un32> sSortOrder;

	private:
		// The appended buckets ordered per parent, then a walk from the top; false, with the buckets
		// left as they were, when two equal buckets of one parent hold buckets of their own (or a
		// bucket's kind has no rank): their order then depends on the order of insertion.
		bool orderByParents();

		std::vector<xwManagerBucket*> itsBuckets;
		bool itsAppending = false;
		// The parents' places as the last ordering found them, until the list changes.
		std::vector<size_t> itsParents;
		bool itsParentsKnown = false;
		// The blocks of addNew's buckets: one allocation for many buckets, which also lie side by
		// side for the walks of the rebuild. A bucket in them is destroyed, never deleted.
		static constexpr size_t kBlockBuckets = 256;
		struct block;
		std::vector<std::unique_ptr<block>> itsBlocks;
		size_t itsUsedInLastBlock = 0;
		bool isInBlocks(const xwManagerBucket* inBucket) const;
		void destroy(xwManagerBucket* inBucket);
		// The blocks of newFilter's filters, filled one after another.
		static constexpr size_t kFilterBlockBytes = 32768;
		std::vector<std::unique_ptr<unsigned char[]>> itsFilterBlocks;
		size_t itsUsedInLastFilterBlock = 0;
		void* filterRoom(size_t inSize, size_t inAlignment);
		bool isInFilterBlocks(const void* inFilter) const;
	};

	// Passes the top-level bucket nodes whose list matches the window's bucket filter type.
	class bucketFilterTypeFilter : public xwTree::filter
	{
	public:
		explicit bucketFilterTypeFilter(xwManagerWindow* inWindow) : itsWindow(inWindow) {}
		bool matches(xwTree::node* inNode) override;
		xwManagerWindow* itsWindow;
	};

	// Takes the utilization terms of the quick filters (xwUtilizationFilterDelegate.h).
	class utilizationPercentageFilterDelegate;

	explicit xwManagerWindow(qvControllerSkin* inSkin);
	// Stops being the application's manager window.
	~xwManagerWindow() override;

	// Creates the window through the front end's skin under the owner.
	static xwManagerWindow* create(qvController* inOwner);

	// ---- the lists
	// The list whose tree this is; null (a failed check) when none.
	xwManagerList* getList(const xwTree* inTree) const;
	// The first list of the kind; throws 261 when none shows it.
	xwManagerList* getListByType(objectType inType) const;
	xwManagerList* getNthList(unsigned inIndex) const { return inIndex < kListCount ? itsLists[inIndex] : nullptr; }
	xwManagerZoneList* getZoneList() const;
	xwManagerDNSServerList* getDNSServerList() const;
	xwManagerDNSViewList* getDNSViewList() const;
	xwManagerAddressRangeList* getAddressRangeList() const;
	xwManagerScopeList* getScopeList() const;
	xwManagerSuperscopeList* getSuperscopeList() const;
	xwManagerDHCPServerList* getDHCPServerList() const;
	xwManagerApplianceList* getApplianceList() const;
	xwManagerCloudList* getCloudList() const;
	xwManagerCloudAccountSubscriptionList* getCloudAccountSubscriptionList() const;
	xwManagerCloudNetworkList* getCloudNetworkList() const;
	// The list of the selected bucket; null when none.
	xwManagerList* getSelectedList() const;
	xwManagerBucket* getSelectedBucket() const { return itsSelectedBucket; }
	xwTree& getBucketTree() { return itsBucketTree; }
	xwTreeQuickFilter& getQuickFilter() { return itsQuickFilter; }
	bucketfilterType getBucketFilterType() const { return itsBucketFilterType; }

	// ---- login, cleanup, configuration changes and the idle step
	void userHasLoggedIn();
	bool hasUserLoggedIn() const { return itsUserHasLoggedIn; }
	void doCleanup() override;
	// Reloads the whole cache on a worker thread; ends with change 6.
	void doReloadFromWexhold();
	void receiveNotification(unsigned inType, void* inData) override;
	void handleChangeNotification(xwConfiguration::changeType inChange);
	void updateData(xwConfiguration::changeType inChange);
	xwConfiguration::changeType getPendingChange() const { return itsPendingChange; }
	// Any thread: rows to refresh once no worker thread of the window runs.
	void requestDeferredUpdate(const std::vector<qvObjReference>& inObjects);
	void requestDeferredUpdate(const qvObjReference& inObject);
	// Takes the deferred references out (under the window's mutex only) as their IDs, in order.
	std::vector<un32> takeDeferredRangeIDs();
	size_t countDeferredUpdates() const;
	// Its share of the application's idle step.
	void doIdle();
	// True when a thread of the window has not finished.
	bool workerThreadRunning() const;
	void cleanUpMissingServersAndZones();
	// Sends notification 10 with the zone to the controller tree (queued from a worker thread).
	void zoneCategoryHasChanged(xwZone* inZone);
	// The DHCP server list's (type 3) or else the DNS server list's warning marks.
	void setWarningIDs(const std::vector<un32>& inIDs, objectType inType);
	static bool hasWarnings(un32 inID, const std::vector<un32>& inIDs);
	void ownedControllerIsClosing(qvController* inController, bool inLast) override;
	void threadIsDone(qvProgressThread* inThread) override;
	void revertToStandardLayout();

	// ---- forwarders to the current list and to the skin
	void setListHierMode(bool inOn);
	bool getListHierMode() const;
	void setShowTrailingGaps(bool inOn);
	bool getShowTrailingGaps() const;
	void updateStatusPanel();
	void reloadList(xwManagerList* inList);
	void reloadTree(xwTree* inTree);
	void selectNode(xwTree* inTree, xwTree::node* inNode, bool inSelect, bool inExclusive, bool inExpandParents);
	void getSelectedTreeNodesInSortedOrder(xwTree* inTree, xwTree::nodeVector& outNodes);
	void updateHierButtons();
	bool showFileSaveAsDialog(std::string& ioPath);
	void setVisible(bool inVisible);
	void clearFilters();
	void applyExclusiveFilter(xwTree::filter* inFilter, const std::string& inName);
	void clearExclusiveFilter();
	// The skin as the manager window's skin; null without one.
	xwManagerWindowSkinBase* getManagerSkin() const;

	// ---- buckets and the bucket tree
	xwManagerBucket* getBaseBucket(objectType inListType) const { return itsBuckets.getBaseBucket(inListType); }
	xwManagerBucket* findBucketByTypeAndID(objectType inType, un32 inObjID) const;
	xwManagerBucket* findBucketByTypeAndName(objectType inType, const std::string& inObjName) const;
	void getSubBuckets(const xwManagerBucket* inBucket, std::vector<xwManagerBucket*>& outBuckets) const;
	bool getBuckets(std::vector<xwManagerBucket*>& outBuckets, un32 inListType) const;
	void getBaseBuckets(std::vector<xwManagerBucket*>& outBuckets) const;
	const bucketList& getBucketList() const { return itsBuckets; }
	xwManagerBucket* getNodeBucket(xwTree::node* inNode) const;
	bool getFolderOfNode(xwTree::node* inNode, xwFolder& outFolder) const;
	bool getCloudNetworkOfNode(xwTree::node* inNode, xwCloudNetwork& outNetwork) const;
	bool getADSiteOfNode(xwTree::node* inNode, vuzADSiteInfo& outSite) const;
	void loadBucket(xwManagerBucket* inBucket);
	void switchToBucket(xwManagerBucket* inBucket);
	void switchToBucket(objectType inType, un32 inObjID);
	void switchToBucket(objectType inType, const std::string& inName);
	xwManagerList* switchLists();
	bool needToSwitchLists() const;
	void setBucketfilter(bucketfilterType inType);
	// Rebuilds every bucket from the cache; keeps the old ones when the rebuild fails.
	void updateBucketTree();
	void bucketsToTree(const bucketList& inBuckets, xwTree& ioTree);
	// Add the buckets of a subscription (and its networks) to the bucket list being built.
	xwManagerBucket* addIPAMCloudAccountSubscriptionBucket(bucketList& ioBuckets, xwManagerBucket* inParent,
	                                                       const xwCloudAccountSubscription& inSubscription);
	xwManagerBucket* addDNSCloudAccountSubscriptionBucket(bucketList& ioBuckets, xwManagerBucket* inParent,
	                                                      const xwCloudAccountSubscription& inSubscription);

	// ---- work set and the bucket selection memory
	// True when the work set is empty or holds the server.
	bool isInWorkSet(un32 inServerID) const;
	bool isInWorkSet(const xwServer* inServer) const;
	void setWorkSet(const std::vector<un32>& inIDs);
	// The servers selected in the DNS server list become the work set; false empties it.
	void setWorkSet(bool inFromSelection);
	// The cached DNS servers of the work set (every one when it is empty), in cache order.
	void getWorkSet(std::list<xwServer*>& outServers) const;
	const std::set<un32>& getWorkSetIDs() const { return itsWorkSet; }
	void rememberSelectedAndExpandedBuckets();
	void restoreSelectedAndExpandedBuckets();
	static void nodeToIndVector(xwTree* inTree, xwTree::node* inNode, std::vector<un32>& outPath);
	static xwTree::node* indVectorToNode(xwTree* inTree, const std::vector<un32>& inPath);
	static void makeAncestryVector(const xwManagerBucket* inBucket, std::vector<const xwManagerBucket*>& outVector);
	static void stripCommonAncestors(std::vector<const xwManagerBucket*>& ioA, std::vector<const xwManagerBucket*>& ioB);

	// ---- commands
	// The list runs the command whatever bucket is shown; the first registration stays.
	void addHandledCommand(commandType inCommand, xwManagerList* inList);
	bool doCommand(commandType inCommand);
	void doCommandLeftHand(commandType inCommand);
	void getEnabledCommands(commandMap& ioMap);
	void getEnabledCommandsLeftHand(commandMap& ioMap);
	void doSelectAll(xwTree* inTree);

	// ---- closing and disconnecting
	// Asks every owned window whether it may close and closes them all when they agree.
	bool closeAllWindows(bool inQuitting, unsigned inSaveOption);
	// Closes the windows and starts the disconnect thread; false when a window refused. True at
	// once when nobody is logged on.
	bool closeWindowsAndDisconnect();
	qvProgressThread* getDisconnectThread() const { return itsDisconnectThread; }

	// ---- export
	// The selected bucket's list as tab-separated lines; false without a selected bucket, after
	// an exception or when the stream failed.
	bool doExport(std::ostream& outStream, bool inWithHeader, bool inSkipFiltered, bool inOnlySelected);
	// Asks the windows open on the DNS server and on its zones (of every view) whether they may
	// close, and closes them all when every one agrees; false, with nothing closed, otherwise.
	bool closeAllWindowsForServer(xwServer* inServer, bool inQuitting, unsigned inSaveOption);

	// The controller notification of a changed zone category.
	static constexpr unsigned kZoneCategoryNotification = 10;
	// The controller notification of a configuration change.
	static constexpr unsigned kConfigurationNotification = 3;

	// Set when the application is to store window positions and local preferences at its clean-up.
	bool itsRememberLayout = false;

	// ---- folders and saved filters, placement, object properties and navigation
	// The folder right for the member kind: DNS, IPAM or DHCP administration for zones, ranges and
	// scopes; none for other kinds.
	static bool canAdminFolderType(un32 inObjectType);
	void placeInFolder(const std::vector<un32>& inObjectIDs, un32 inFolderID);
	void removeFromFolder(un32 inFolderID, const std::vector<un32>& inObjectIDs);
	// True when the deletion was started.
	bool doCmdDeleteFolder(un32 inFolderID);
	// Waits for the change; the cache and the bucket tree follow when it succeeded.
	void doPlaceFilterInFolder(xwCustomFilter* inFilter, un32 inFolderID);
	void doPlaceFolderInFolder(un32 inFolderID, un32 inParentFolderID);
	// No dialogs for these in this client.
	bool doCmdCreateFolder(un32 inParentFolderID, objectType inType);
	bool doCmdRenameFolder(un32 inFolderID);
	bool addCustomFilter(xwManagerBucket* inBucket, const std::string& inName);
	bool delCustomFilter(xwCustomFilter* inFilter);
	void editCustomFilter(xwCustomFilter* inFilter);

	// Moves the objects selected in the right-hand list; asks first unless forced.
	void moveToAddressSpace(un32 inAddressSpaceID, bool inForce);
	void moveObjectsToAddressSpace(objectType inType, const std::vector<un32>& inIDs, un32 inAddressSpaceID,
	                               bool inForce);
	void addressSpaceChanged(const xwAddressSpace& inSpace);
	void placeInCloudNetwork(const std::vector<un32>& inRangeIDs, un32 inCloudNetworkID);
	// Waits for the placement; asks whether to force it when the central server wants that.
	void placeInADSite(const std::vector<un32>& inRangeIDs, un32 inADSiteID);
	bool hasMovableItemsSelected() const;
	// One console line per objectError of the reply's errors element.
	static void writeXMLCommandErrorsToConsole(const TiXmlNode* inReply);

	bool showOptionsFor(const qvObjReference& inReference);
	bool showPropertiesFor(const qvObjReference& inReference);
	bool doReconnectFor(const qvObjReference& inReference);
	void setCustomFields(objectType inType, const std::vector<vuzCustomFieldValuesObjectID>& inValues);
	bool showCustomFieldEditDialog(objectType inType, const std::vector<un32>& inIDs);
	xwServer* getSelectedDNSServer() const;
	un32 getSelectedDHCPServerID() const;
	xwIPAMRangeListWindow* getIPAMRangeListWindow(un32 inRangeID);
	qvController* getAddressUtilizationWindow(un32) { return nullptr; }
	qvController* getZoneOptionsWindow(un32) { return nullptr; }
	qvController* getServerOptionsWindow(un32) { return nullptr; }
	qvController* showZoneHistoryWindow(xwZone*) { return nullptr; }
	bool showFileSaveAsDialog(const std::string& inTitle, std::string& ioPath);
	bool showHelpFor(const std::string& inTopic);
	void selectDNSServer(xwServer*) {}
	void selectDHCPServer(un32) {}
	void copyTreeSelectionToClipboard(xwTree*) {}
	void hideDHCPFailoverAction(bool) {}
	bool doAccessControlDialog(objectType, const std::vector<un32>&) { return false; }
	void showUserGroupManager();

	bool showInManagerWindow(void* inUserData, xwManagerBucket* inBucket);
	bool showInManagerWindow(const qvObjReference& inReference);
	bool doJumpTo(const qvObjReference& inReference);
	// Shows what fails and answers false.
	bool doJumpTo(const std::string& inText);
	bool doJumpToIPAddressOrRange(const std::string& inText);
	bool doJumpToIPAddress(const qvIPv6& inAddress);
	bool doJumpToIPAddressOrRange(const xwIPAMRange& inRange, const qvIPv6& inAddress);
	bool doJumpToDNSZone(const std::vector<xwZone*>& inZones, const std::string& inText);
	// Always fails: this client finds no zone by a record's name.
	bool doJumpToDNSRecord(const std::string& inText);
	// Selects the next row of the current list that holds the text (letter case ignored).
	void find(const std::string& inText);

	// The kinds of an IP range.
	static constexpr un32 kRangeKindRange = 0;
	static constexpr un32 kRangeKindScope = 1;
	static constexpr un32 kRangeKindContainer = 2;

private:
	// ---- placement: the name a move question gives the object, the AD-site placement waiting for
	// its first attempt, and what that attempt's end asked to force
	std::string objectNameForMove(objectType inType, un32 inID) const;
	static bool getAdministeredFolder(un32 inFolderID, xwFolder& outFolder);
	qvProgressThread* itsADSitePlacement = nullptr;
	std::string itsADSiteForceQuestion;
	// A move the user confirmed after the central server asked: repeated, forced, once its thread
	// has gone.
	struct confirmedMove
	{
		bool itsWanted = false;
		bool itsOfSentObjects = false;
		objectType itsType = objectType_unknown;
		std::vector<un32> itsIDs;
		un32 itsAddressSpaceID = 0;
	};
	confirmedMove itsConfirmedMove;
	// The first steps of a thread's end: the move and force questions, and the per-object errors of
	// its XML replies.
	void takePlacementAnswers(qvProgressThread* inThread);
	// The last step: the confirmed move, if any.
	void repeatConfirmedMove();
	xwTree itsBucketTree;
	bucketFilterTypeFilter itsBucketFilter{this};
	bucketfilterType itsBucketFilterType = bucketfilter_all;
	bucketList itsBuckets;
	xwManagerBucket* itsSelectedBucket = nullptr;
	std::array<xwManagerList*, kListCount> itsLists{};
	xwTreeQuickFilter itsQuickFilter;
	// The IDs of the DNS servers the window works with; empty: all.
	std::set<un32> itsWorkSet;
	bool itsUserHasLoggedIn = false;
	qvProgressThread* itsDisconnectThread = nullptr;
	bool itsUpdatingData = false;
	xwConfiguration::changeType itsPendingChange = xwConfiguration::change_none;
	std::map<commandType, xwManagerList*> itsCommandHandlers;
	// Guards itsDeferredUpdateObjects.
	mutable qvMemMutex itsMutex;
	std::vector<qvObjReference> itsDeferredUpdateObjects;

	// Empties the buckets and the lists once the user has logged off.
	void emptyAfterLogOff();
	// Applies a pending change once no thread runs.
	void flushPendingChange();
	// Builds the buckets of the cache into outBuckets; throws what the cache or the lists throw.
	void buildBuckets(bucketList& outBuckets);
	void deleteLists();
};

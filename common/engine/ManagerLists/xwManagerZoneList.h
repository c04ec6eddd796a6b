// The manager window's list of DNS zones: one row per zone instance of the cache, narrowed by the
// selected bucket (a server, a view name, a folder, a saved filter), by the window's work set and
// by a filter that hides the slave copies of a zone whose master is shown. It opens zone windows,
// sets up new zones and starts the long zone actions.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "datastruct/qvObjReference.h"
#include "engine/ManagerLists/xwManagerList.h"
#include "engine/ManagerLists/xwZoneIDSet.h"
#include "engine/ManagerLists/xwZoneTree.h"
#include "voskdns/vuzNetTypes.h"

class qvRecordCollection;
class xwServer;
class xwView;
class xwZone;
class xwZoneWindow;

class xwManagerZoneList : public xwManagerList
{
public:
	// How the selected rows turn into zone instances.
	enum selType : un32
	{
		sel_oneMaster = 0,
		sel_allInstances = 1,
		sel_allMasters = 2,
		sel_allFiltered = 3,
		sel_rows = 4,
		sel_oneMasterOrRow = 5
	};

	// A filter of zone rows: the row's zone decides.
	class zoneFilter : public xwTree::filter
	{
	public:
		bool matches(xwTree::node* inNode) override;
		virtual bool matchesZone(xwZone* inZone) = 0;
	};
	// The zones of one DNS server (a server or DNS cloud-subscription bucket).
	class filterByServerID : public zoneFilter
	{
	public:
		explicit filterByServerID(un32 inServerID);
		bool matchesZone(xwZone* inZone) override;
		void preRun() override;
		un32 getServerID() const { return itsServerID; }

	private:
		un32 itsServerID;
		xwZoneIDSet itsZoneIDs;
	};
	// The zones of the views of one name (a view bucket).
	class filterByViewName : public zoneFilter
	{
	public:
		explicit filterByViewName(un32 inViewNameIndex);
		bool matchesZone(xwZone* inZone) override;
		un32 getViewNameIndex() const { return itsViewNameIndex; }

	private:
		un32 itsViewNameIndex;
	};
	// The zones of the window's work set of DNS servers.
	class filterByWorkSet : public zoneFilter
	{
	public:
		explicit filterByWorkSet(xwManagerWindow* inWindow);
		bool matches(xwTree::node* inNode) override;
		bool matchesZone(xwZone* inZone) override;

	private:
		xwManagerWindow* itsWindow;
	};
	// Hides the slave copies of a zone whose master passes in a view of the same name. The masters
	// are found in the zone order of the rows, whatever order the rows are shown in.
	class duplZoneFilter : public xwTree::filter
	{
	public:
		explicit duplZoneFilter(xwManagerZoneList* inList);
		bool matches(xwTree::node* inNode) override;
		void preRun() override;
		void postRun() override;

	private:
		xwManagerZoneList* itsList;
		xwZoneIDSet itsZoneIDs;
		// Set while a run is under way: the masters that can hide a row are then all known.
		bool itsRunning = false;
	};
	// Passes every row and counts the masters and the other zones without a master of their name
	// in a view of the same name: the list's total.
	class countMasterAndUniqueSlaveZones : public zoneFilter
	{
	public:
		bool matchesZone(xwZone* inZone) override;
		void preRun() override;
		un64 getCount() const { return itsZoneIDs.size(); }
		// The IDs the rows' zones are expected to have, from inLowest to inHighest.
		void setIDRange(un32 inLowest, un32 inHighest);

	private:
		xwZoneIDSet itsZoneIDs;
		un32 itsLowestID = 1;
		un32 itsHighestID = 0;
	};

	explicit xwManagerZoneList(xwManagerWindow* inWindow);
	~xwManagerZoneList() override;

	static const xwTree::columnInfo kDefaultCols[];
	// Row icons by zone type.
	static const un32 kIconIDs[8];

	// ---- overrides of the list base
	bool matches(bucketfilterType inType) override;
	bool doCommand(commandType inCommand, bool inIsInLeftHandList, xwTree::filter* inBucketFilter) override;
	bool getSelectedObjects(bool inIsInLeftHandList, xwTree::filter* inFilter, std::vector<un32>& outIDs) override;
	bool isAllowedToDrag() override;
	void bucketSelected(xwManagerBucket* inBucket) override;
	void bucketDeleted(xwManagerBucket* inBucket) override;
	int compareNodes(xwTree::node* inA, xwTree::node* inB, unsigned inColumn) override;
	std::string getStatusString() override;
	void updateCustomFields(const std::vector<vuzCustomFieldValuesObjectID>& inValues) override;
	int getOverlayIcon(xwTree::node* inNode) override;
	un64 getTotalCountInList() override;
	bool getCustomFields(xwTree::node* inNode, std::vector<vuzCustomFieldValue>& outValues) override;
	void update() override;
	// The command rules of the rows, a zone folder and the left-hand zone buckets
	// (xwZoneListCommands.cpp).
	bool supportsCommandInToolbar(commandType inCommand) override;
	void getEnabledCommands(commandMap& ioMap, bool inIsInLeftHandList, xwTree::filter* inFilter) override;
	void getEnabledCommandsOnFolder(commandMap& ioMap, xwFolderFilter* inFolderFilter) override;
	bool doCommandOnFolder(commandType inCommand, xwFolderFilter* inFolderFilter) override;

	// ---- own operations
	void updateFilterData();
	xwZone* nodeToZone(xwTree::node* inNode);
	xwZoneTree* getZoneTree() const { return static_cast<xwZoneTree*>(itsTree); }
	un32 getServerFilterID() const { return itsServerFilterID; }
	un32 getViewFilterIndex() const { return itsViewFilterIndex; }
	zoneFilter* getCurrentZoneFilter() const { return itsCurrentZoneFilter; }
	// The rows in the order they were added: the zone order.
	const std::vector<xwTree::node*>& getRowsInZoneOrder() const { return itsRowsInZoneOrder; }
	// The lowest and the highest zone ID of the rows (the highest below the lowest without rows).
	un32 getLowestRowZoneID() const { return itsLowestRowZoneID; }
	un32 getHighestRowZoneID() const { return itsHighestRowZoneID; }
	// Whether a run of the filters asks the rows in zone order and meets every master row before
	// any other row: the rows are in the tree as they were added, no zone has left the cache since
	// (a row's zone is the one it was made for, of the same type) and the masters came first.
	bool rowsMeetMastersFirst() const;

	// ---- zone windows
	xwZoneWindow* openZoneWindow(xwZone* inZone);
	void openZoneWindows(const std::vector<xwZone*>& inZones);
	xwZoneWindow* openZoneOptionsForSingleZone(xwZone* inZone) { return nullptr; }
	xwZoneWindow* openZoneOptionsFromDrillDown(xwZone* inZone) { return nullptr; }
	bool openZoneOptionsForZoneVec(const std::vector<xwZone*>& inZones) { return false; }
	bool openZoneOptionsForSelection(xwView* inView, qvZoneType inZoneType);
	void doOpenSelectionFrom(xwView* inView);
	// Makes temporary zones for a zone that does not exist yet and a window to edit them.
	xwZoneWindow* openNewZoneWindow(const std::string& inZoneName, xwView* inView,
	                                const std::vector<xwView*>& inFurtherViews, qvRecordCollection* inRecords,
	                                xwZone* inZoneToClone, const std::vector<vuzCustomFieldValue>& inCustomFields,
	                                bool inADIntegrated, zxZoneReplication inReplication,
	                                const std::string& inPartitionName, bool inWindowFlag);

	// ---- zone actions
	// True when a thread was started; throws 4624 or 1028 for a zone that cannot be changed.
	bool doEnableDisableZones(const std::vector<xwZone*>& inZones, bool inEnable, bool inAsk);
	void doReloadZones(const std::vector<xwZone*>& inZones);
	void doUnsignZone(xwZone* inZone);
	void doAnalyzeZone() {}
	void doCloneZone() {}
	void doSignZone() {}
	void doPromoteZone() {}
	void doMigrateZone() {}
	void doAddZonesToReplicationGroup() {}
	void doAddSlaveServerToSelection() {}
	void doAddDNSZoneScopes() {}

	// ---- selection queries
	bool getSelectedZones(std::vector<xwZone*>& outZones, selType inSelType);
	bool getAllSelectedZones(std::vector<xwZone*>& outZones) { return getSelectedZones(outZones, sel_rows); }
	bool getSelectedZoneRefs(std::vector<qvObjReference>& outRefs, selType inSelType);
	static void toObjRefList(const std::vector<xwZone*>& inZones, std::vector<qvObjReference>& outRefs);
	static void getZoneIDs(const std::vector<xwZone*>& inZones, std::vector<un32>& outIDs);
	void getAllInstances(xwZone* inZone, std::vector<xwZone*>& ioZones, bool inApplyZoneFilter, bool inMastersOnly);
	static void reduceZoneList(std::vector<xwZone*>& ioZones, unsigned inZoneType, un32 inZoneID);
	void getOpenFromViews(std::vector<xwView*>& outViews);
	void getPossibleSlaves(std::vector<xwView*>& ioViews);
	void getZoneInstances(std::vector<xwZone*>& ioZones, std::vector<std::string>& outLabels);
	void getOptionsSubmenuData(bool& outHasMaster, bool& outHasSlave, bool& outHasStub, bool& outHasForward,
	                           std::vector<xwView*>& outViews);

private:
	// The selected rows in tree order.
	void getSelectedRows(xwTree::nodeVector& outRows) const;
	void appendZonesOfRow(xwTree::node* inRow, selType inSelType, std::vector<xwZone*>& ioZones);

	un32 itsServerFilterID = 0xFFFFFFFF;
	un32 itsViewFilterIndex = 0xFFFFFFFF;
	zoneFilter* itsCurrentZoneFilter = nullptr;
	filterByWorkSet itsWorkSetFilter;
	duplZoneFilter itsDuplicateFilter;
	countMasterAndUniqueSlaveZones itsCounter;
	std::vector<xwTree::node*> itsRowsInZoneOrder;
	un32 itsLowestRowZoneID = 1;
	un32 itsHighestRowZoneID = 0;
	// Whether every master row was added before every other row, and the cache's zone-removal
	// count then.
	bool itsMasterRowsFirst = true;
	un64 itsRowsRemovalCount = 0;
	// The zone IDs already given a row, kept for the next rebuild's room.
	xwZoneIDSet itsSeenZoneIDs;
};

// The manager window's list of IP address ranges: every cached range as one row, nested by address
// (a range under the smallest earlier range that holds it; an IPv4 range never under an IPv6
// one), or as a flat list for the buckets of AD sites and cloud networks. It holds the command
// rules of ranges, opens range and scope windows and the range properties dialog, and takes
// ranges out of AD sites, cloud networks and subnet monitoring.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/ManagerLists/xwManagerList.h"
#include "engine/xwIPAMRange.h"
#include "engine/xwScope.h"
#include "engine/xwNameIDEntry.h"
#include "voskdns/vuzNetTypes.h"

class xwDHCPConfigWindow;
class xwIPAMRangeListWindow;
class TiXmlElement;

class xwManagerAddressRangeList : public xwManagerList
{
public:
	// Builds the rows of one rebuild or one refresh of rows: which system columns the list shows,
	// and one range's cells and flags. The scope list shares it.
	class treeUpdateHelper
	{
	public:
		// Without column work only rows are refreshed (the columns are set up already).
		treeUpdateHelper(xwManagerAddressRangeList* inList, bool inWithoutColumnWork);
		~treeUpdateHelper() = default;
		treeUpdateHelper(const treeUpdateHelper&) = delete;
		treeUpdateHelper& operator=(const treeUpdateHelper&) = delete;

		void rangeToNode(const xwIPAMRange& inRange, xwTree::node* inNode);
		// Copies of the range's scope instances: from this rebuild's index for the scope list,
		// else from the cache.
		void getScopesByRangeID(un32 inRangeID, std::vector<xwScope>& outScopes) const;

		bool showsFailover() const { return itsShowFailover; }
		bool showsDiscovery() const { return itsShowDiscovery; }
		bool showsVrf() const { return itsShowDiscovery && !itsVrfScanDisabled; }

	private:
		std::string siteName(un32 inSiteID);
		std::string cloudNetworkName(un32 inNetworkID);
		// The cells "Server" and "Superscope" of the scope list; sets the greyed flag and the
		// icon of several instances.
		void scopeCells(const xwIPAMRange& inRange, std::string& outServer, std::string& outSuperscope,
		                std::set<std::string>& outFailoverNames, bool& outGreyed, bool& outSeveral) const;

		xwManagerAddressRangeList* itsList;
		bool itsHasADSites = false;
		bool itsHasCloudNetworks = false;
		bool itsMonitorScopes = false;
		bool itsShowFailover = false;
		bool itsVrfScanDisabled = false;
		bool itsShowDiscovery = false;
		std::map<un32, std::string> itsSiteNames;
		std::map<un32, std::string> itsCloudNetworkNames;
		std::vector<vuzCustomField> itsCustomFieldDefinitions;
		// Copies of the cache's scope instances by range ID; filled for the scope list only, so
		// that a reload of the cache during the rebuild leaves them valid.
		std::multimap<un32, xwScope> itsScopesByRange;
	};

	// Passes the ranges whose own AD site is the one held (an inherited site does not count).
	class filterBySiteID : public xwTree::filter
	{
	public:
		explicit filterBySiteID(un32 inSiteID) : itsSiteID(inSiteID) {}
		bool matches(xwTree::node* inNode) override;
		un32 itsSiteID;
	};
	// Passes the ranges in the cloud network held.
	class filterByCloudNetworkID : public xwTree::filter
	{
	public:
		explicit filterByCloudNetworkID(un32 inNetworkID) : itsNetworkID(inNetworkID) {}
		bool matches(xwTree::node* inNode) override;
		un32 itsNetworkID;
	};

	explicit xwManagerAddressRangeList(xwManagerWindow* inWindow);
	~xwManagerAddressRangeList() override;

	// ---- the base's operations
	bool matches(bucketfilterType inType) override;
	bool supportsHierMode() override;
	void setHierMode(bool inOn) override;
	bool getHierMode() override { return itsHierMode; }
	bool supportsTrailingGap() override { return true; }
	bool supportsCommandInToolbar(commandType inCommand) override;
	void setShowTrailingGaps(bool inOn) override;
	bool getShowTrailingGaps() override;
	void getEnabledCommands(commandMap& ioMap, bool inIsInLeftHandList, xwTree::filter* inFilter) override;
	void getEnabledCommandsOnFolder(commandMap& ioMap, xwFolderFilter* inFolderFilter) override;
	bool doCommand(commandType inCommand, bool inIsInLeftHandList, xwTree::filter* inBucketFilter) override;
	bool doCommandOnFolder(commandType inCommand, xwFolderFilter* inFolderFilter) override;
	bool isAllowedToDrag() override { return canAdminListType(); }
	void asXML(TiXmlElement* ioElement) override;
	void bucketSelected(xwManagerBucket* inBucket) override;
	void bucketDeleted(xwManagerBucket* inBucket) override;
	int compareNodes(xwTree::node* inA, xwTree::node* inB, unsigned inColumn) override;
	std::string getStatusString() override;
	void updateCustomFields(const std::vector<vuzCustomFieldValuesObjectID>& inValues) override;
	int getOverlayIcon(xwTree::node* inNode) override;
	bool getCustomFields(xwTree::node* inNode, std::vector<vuzCustomFieldValue>& outValues) override;
	void preUpdate() override;
	void update() override;

	// ---- this list's own slots
	// Answers true and does nothing in this client.
	virtual bool doDelete(const std::vector<un32>& inRangeIDs, bool inFlag, un32 inNumber) { return true; }
	// The cache's subnet-discovery status: whether the discovery columns are shown.
	virtual bool hasRouterScanningEnabled();
	// The IPAM administration privilege (the scope list: DHCP administration).
	virtual bool canAdminListType();

	// ---- rows and tree
	// Refreshes the cells of these ranges' rows in place; nothing for none.
	void updateRangeNodes(const std::vector<un32>& inRangeIDs);
	void toggleShowTrailingGaps() { setShowTrailingGaps(!getShowTrailingGaps()); }
	// A flat list while the bucket allows no hierarchy; a tree again when it does and the mode is on.
	void enforceTreeType();
	void setExpanded(const xwTree::nodeVector& inNodes, bool inExpand);
	static un32 getUtilizationColIndex(const xwTree::columnInfo* inColumns);
	// The node's utilization percentage in the utilization column; 0xFFFFFFFF for no bar.
	un32 getBarChartPercentage(xwTree::node* inNode, unsigned inColumn);
	xwTree::node* selectRangeByID(un32 inRangeID);
	// The ranges above the one selected row, nearest first, while the cache knows them.
	bool getParentsOfSelectedRange(std::vector<xwNameIDEntry>& outParents);
	un32 getRangeCount() const { return itsRangeCount; }
	un32 getUtilizationColumn() const { return itsUtilizationColumn; }

	// ---- commands and windows
	xwIPAMRangeListWindow* openRangeWindow(un32 inRangeID);
	xwDHCPConfigWindow* openScopeWindow(const std::vector<xwScope>& inScopes, un32 inRangeID);
	xwDHCPConfigWindow* openScopeWindow(un32 inScopeRangeID, un32 inRangeID);
	void openRangePropertiesWindow(const std::vector<xwIPAMRange>& inRanges);
	void doRemoveFromADSite(const std::vector<un32>& inRangeIDs);
	void doRemoveFromCloudNetwork(const std::vector<un32>& inRangeIDs);
	void doRemoveScopeMonitorCommand(const std::vector<un32>& inRangeIDs);
	static void rangesAsXML(const std::vector<xwIPAMRange>& inRanges, TiXmlElement* ioParent);
	static void autoAssignRangesAsXML(TiXmlElement* ioParent);
	// The base text with $x as the one known range's quoted title, else the count and the plural.
	std::string getAppropriateWindowTitle(const std::vector<un32>& inRangeIDs, const std::string& inBaseText) const;
	// Kept without action in this client.
	void openContainerProperties(const std::vector<xwIPAMRange>& inRanges) {}
	void doSetScopeMonitorCommand(const std::vector<un32>& inRangeIDs) {}
	void doSetSchedules(const std::vector<un32>& inRangeIDs) {}
	void doRunSchedules(const std::vector<un32>& inRangeIDs) {}
	void openUtilizationWindow(const xwIPAMRange& inRange) {}
	bool doConvertContainer(const std::vector<un32>& inRangeIDs, bool inFlag) { return false; }

	static const xwTree::columnInfo kDefaultCols[];

protected:
	// For the lists built on this one: the title "IP Address Ranges" and the given values; the
	// tree type and the handled commands stay the subclass's.
	xwManagerAddressRangeList(xwManagerWindow* inWindow, objectType inType, const xwTree::columnInfo* inColumns,
	                          const std::string& inSingularName, const std::string& inPluralName,
	                          const std::string& inTreeKey);

	// A copy of the cached ranges in address order, taken under the cache's lock, so that a
	// worker merging ranges meanwhile changes nothing that a walk reads.
	static std::vector<xwIPAMRange> copyOfRanges();

	bool itsHierMode = true;
	un32 itsRangeCount = 0;
	std::set<un32> itsKnownRangeIDs;
	un32 itsUtilizationColumn = 0;

private:
	void getEnabledCommandsForRanges(commandMap& ioMap, const std::vector<un32>& inIDs);
	void getEnabledExpandCollapse(commandMap& ioMap);
};

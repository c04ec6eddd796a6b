// The manager window's list of DHCP scopes: one row per scope range (a range that DHCP servers
// serve as scope instances; a split scope or a failover pair is one range with instances on
// several servers), as a flat list. It reuses the address range list for rows, columns and most
// commands, and adds the buckets of DHCP servers and superscopes, the exclusive filter and the
// enabling rules of scope commands, which look at every instance of the selected ranges.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/ManagerLists/xwManagerAddressRangeList.h"
#include "engine/xwDHCPServer.h"

class xwManagerScopeList : public xwManagerAddressRangeList
{
public:
	// Passes the ranges with an instance on the server.
	class filterByServerID : public xwTree::filter
	{
	public:
		explicit filterByServerID(un32 inServerID) : itsServerID(inServerID) {}
		void preRun() override;
		bool matches(xwTree::node* inNode) override;
		un32 itsServerID;
		std::set<un32> itsRangeIDs;
	};
	// Passes the rows whose Superscope cell is the name, letter case ignored.
	class filterBySuperscope : public xwTree::filter
	{
	public:
		explicit filterBySuperscope(const std::string& inName) : itsName(inName) {}
		bool matches(xwTree::node* inNode) override;
		std::string itsName;
	};
	// Passes the ranges of a set; emptied when the tree drops it.
	class searchWizardFilter : public xwTree::filter
	{
	public:
		bool matches(xwTree::node* inNode) override;
		void wasRemoved(xwTree* inTree) override;
		std::set<un32> itsRangeIDs;
	};

	explicit xwManagerScopeList(xwManagerWindow* inWindow);
	~xwManagerScopeList() override = default;

	bool matches(bucketfilterType inType) override;
	bool supportsTrailingGap() override { return false; }
	bool getShowTrailingGaps() override { return false; }
	bool supportsCommandInToolbar(commandType inCommand) override;
	bool doCommand(commandType inCommand, bool inIsInLeftHandList, xwTree::filter* inBucketFilter) override;
	std::string getStatusString() override;
	void update() override;
	bool canAdminListType() override;

	void setExclusiveFilter(const std::set<un32>& inRangeIDs);
	void clearExclusiveFilter();
	un32 getFilteredDHCPServerID() const;
	un32 getRowCount() const { return itsRowCount; }

	// ---- the scope rules, asked by the address range list for whatever ranges it shows
	static void _getEnabledCommands(xwManagerAddressRangeList* inList, commandMap& ioMap, bool inIsInLeftHandList,
	                                xwTree::filter* inBucketFilter);
	static void _getEnabledCommandsOnFolder(xwManagerAddressRangeList* inList, commandMap& ioMap,
	                                        xwFolderFilter* inFolderFilter);
	// Declines every command in this client: the range list handles it.
	static bool _doCommand(xwManagerAddressRangeList* inList, commandType inCommand, un32 inServerID,
	                       bool inIsInLeftHandList, xwTree::filter* inBucketFilter);
	static bool _doCommandOnFolder(xwManagerAddressRangeList* inList, commandType inCommand,
	                               xwFolderFilter* inFolderFilter);
	// Reads the ranges' instances; opens no dialog in this client.
	static void doScopeProperties(xwManagerAddressRangeList* inList, const std::vector<un32>& inRangeIDs,
	                              un32 inServerID);
	static void doOptionsCommand(xwManagerAddressRangeList* inList, const std::vector<un32>& inRangeIDs) {}

	// ---- scope instances
	// The instance IDs of the ranges, ascending and without duplicates.
	static void getAllScopeInstances(const std::vector<un32>& inRangeIDs, std::vector<un32>& outInstanceIDs);
	// Whether the ranges' instances may be enabled or disabled; true when the caller is to ask
	// per instance (every multi-instance range on the same servers).
	static bool getEnableDisableCommandStatus(const std::vector<un32>& inRangeIDs, bool& outCanEnable,
	                                          bool& outCanDisable, bool& outHasDisabledInstances,
	                                          bool& outHasEnabledInstances,
	                                          std::vector<xwNameIDEntry>& outDisabledServers,
	                                          std::vector<xwNameIDEntry>& outEnabledServers);
	static bool getSingleScopeInstance(un32 inRangeID, un32& outScopeID, std::string& outText);
	static void doDuplicateCommand(un32 inRangeID);
	static bool promptUserForScopeInstances(const std::vector<un32>& inInstanceIDs, std::vector<un32>& ioIDs,
	                                        un32 inNumber, const std::string& inTitle)
	{
		return !ioIDs.empty();
	}
	void doNewScope() {}
	void doEnableDisableScopes() {}
	void doMigrateCommand() {}

	static const xwTree::columnInfo kScopeCols[];

private:
	searchWizardFilter itsExclusiveFilter;
	un32 itsRowCount = 0;
};

// Whether two server types count as one: equal, or ISC DHCP and Kea when allowed.
bool equivalentServerTypes(voskDHCPServerType inA, voskDHCPServerType inB, bool inAllowISCAndKea);

// The manager window's list of DNS servers: one row per server of the work set, sorted by name,
// with its address, proxy, kind and status, and the commands that act on servers (remove,
// initialise, reconnect, reload, reload the zone list, history, access control).
#pragma once

#include <vector>

#include "engine/ManagerLists/xwManagerList.h"

class xwServer;
class xwWindow;

class xwManagerDNSServerList : public xwManagerList
{
public:
	explicit xwManagerDNSServerList(xwManagerWindow* inWindow);
	~xwManagerDNSServerList() override = default;

	static const xwTree::columnInfo kDefaultCols[];
	// The row icon.
	static constexpr un32 kServerIcon = 5;

	// ---- overrides of the list base
	bool matches(bucketfilterType inType) override;
	void update() override;
	int compareNodes(xwTree::node* inA, xwTree::node* inB, unsigned inColumn) override;
	bool getSelectedObjects(bool inIsInLeftHandList, xwTree::filter* inFilter, std::vector<un32>& outIDs) override;
	bool getCustomFields(xwTree::node* inNode, std::vector<vuzCustomFieldValue>& outValues) override;
	void updateCustomFields(const std::vector<vuzCustomFieldValuesObjectID>& inValues) override;
	bool supportsCommandInToolbar(commandType inCommand) override;
	void getEnabledCommands(commandMap& ioMap, bool inIsInLeftHandList, xwTree::filter* inFilter) override;
	bool doCommand(commandType inCommand, bool inIsInLeftHandList, xwTree::filter* inBucketFilter) override;

	// ---- own operations
	bool getSelectedServers(std::vector<xwServer*>& outServers);
	// The server of a DNS server bucket's filter; null for any other filter or an unknown server.
	static xwServer* getServerForFilter(xwTree::filter* inFilter);
	static void getServerIDs(const std::vector<xwServer*>& inServers, std::vector<un32>& outIDs);
	static void toObjRefList(const std::vector<xwServer*>& inServers, std::vector<qvObjReference>& outRefs);
	bool showOptionsFor(const qvObjReference& inRef);
	void getEnabledCommandsFor(const std::vector<xwServer*>& inServers, commandMap& ioMap);
	bool doCommandFor(const std::vector<xwServer*>& inServers, commandType inCommand);
	// False, with a message, while a window works with one of the servers.
	bool doRemoveServers(const std::vector<xwServer*>& inServers);
	void doInitializeServers(const std::vector<xwServer*>& inServers, bool inFlag);
	void doReconnectToServers(const std::vector<xwServer*>& inServers);
	void doReloadServerZoneList(const std::vector<xwServer*>& inServers);
	void doReloadServers(const std::vector<xwServer*>& inServers, bool inFlag);

	// The windows and dialogs below do not exist in this client.
	xwWindow* openServerOptionsWindow(xwServer* inServer) { return nullptr; }
	xwWindow* openServerLogWindow(xwServer* inServer) { return nullptr; }
	void openServerStatWindow(xwServer* inServer) {}
	void doDNSPolicyDialog(const std::vector<xwServer*>& inServers) {}
	void doManageLocalZones(xwServer* inServer) {}
	void doFlushCache(const std::vector<xwServer*>& inServers) {}
	void doChangeServiceStatus(const std::vector<xwServer*>& inServers) {}
	void doConfigureResponseRateLimiting(const std::vector<xwServer*>& inServers) {}
	void doConfigureClientSubnets(const std::vector<xwServer*>& inServers) {}
	void doSetEnabled(const std::vector<xwServer*>& inServers, bool inEnable) {}

private:
	// The first window below the manager window working with one of the servers; null when none.
	xwServer* serverWithOpenWindow(const std::vector<xwServer*>& inServers) const;
};

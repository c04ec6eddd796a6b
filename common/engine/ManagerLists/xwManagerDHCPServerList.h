// The manager window's list of DHCP servers: one row per cached server with its address, proxy,
// type and status. It decides which commands the selected servers allow, from the user's
// privileges, each server's rights, reachability, enabled state and type, and offers reloading
// the scope list, restarting, reconnecting and enabling or disabling servers.
#pragma once

#include <string>
#include <vector>

#include "engine/ManagerLists/xwManagerList.h"
#include "engine/xwDHCPServer.h"

class xwManagerDHCPServerList : public xwManagerList
{
public:
	explicit xwManagerDHCPServerList(xwManagerWindow* inWindow);
	~xwManagerDHCPServerList() override = default;

	bool matches(bucketfilterType inType) override;
	bool supportsCommandInToolbar(commandType inCommand) override;
	void getEnabledCommands(commandMap& ioMap, bool inIsInLeftHandList, xwTree::filter* inFilter) override;
	bool doCommand(commandType inCommand, bool inIsInLeftHandList, xwTree::filter* inBucketFilter) override;
	bool getSelectedObjects(bool inIsInLeftHandList, xwTree::filter* inFilter, std::vector<un32>& outIDs) override;
	int compareNodes(xwTree::node* inA, xwTree::node* inB, unsigned inColumn) override;
	void updateCustomFields(const std::vector<vuzCustomFieldValuesObjectID>& inValues) override;
	bool getCustomFields(xwTree::node* inNode, std::vector<vuzCustomFieldValue>& outValues) override;
	void update() override;

	// One server per selected row; a row whose server left the cache gives a default server.
	bool getSelectedServers(std::vector<xwDHCPServer>& outServers);
	bool getServerForFilter(xwTree::filter* inFilter, xwDHCPServer& outServer);
	void getEnabledCommandsFor(const std::vector<xwDHCPServer>& inServers, commandMap& ioMap);
	bool doCommandFor(const std::vector<xwDHCPServer>& inServers, commandType inCommand) { return true; }
	// Whether the reference names a cached DHCP server; no dialog opens in this client.
	bool showPropertiesFor(const qvObjReference& inRef);
	bool showOptionsFor(const qvObjReference& inRef);
	void showPropertiesFor(const std::vector<xwDHCPServer>& inServers) {}
	void showOptionsFor(const std::vector<xwDHCPServer>& inServers) {}

	void doReloadServerScopeList(const std::vector<xwDHCPServer>& inServers);
	void doReconnectToServers(const std::vector<xwDHCPServer>& inServers);
	void doResetServers(const std::vector<xwDHCPServer>& inServers);
	// Waits for the change; false when it failed (the failure was reported once, by the window's
	// thread handling), and the cache stays as it was.
	bool doSetEnabled(const std::vector<xwDHCPServer>& inServers, bool inEnable);

	// The proxy cell: blank for 127.0.0.1, the server's own name or its own address.
	static std::string proxyText(const xwDHCPServer& inServer);

	static const xwTree::columnInfo kDefaultCols[];
};

// The template with $x as the one server's quoted name, else the count and " DHCP Servers".
std::string getAppropriateWindowTitle(const std::vector<xwDHCPServer>& inServers, const std::string& inTemplate);

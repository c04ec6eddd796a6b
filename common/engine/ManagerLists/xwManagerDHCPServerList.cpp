/*
 * Shows the cached DHCP servers as tree rows and works out which commands a selection allows. Rows
 * carry only a server ID, so sorting, custom fields and selection look the server up in gConfig
 * again and must cope with one that has gone. A selection comes either from the selected rows or,
 * in the left-hand list, from a bucket filter, and both lead to the same list of servers. Command
 * rights are then combined across that list through setCommandEnable, where a refusal is final.
 * Operations on servers run as threads launched for the manager window, and only enabling or
 * disabling waits for the result and then updates the cache.
 */
#include "engine/ManagerLists/xwManagerDHCPServerList.h"

#include <cstring>
#include <memory>

#include "controllers/xwCustomFieldUtil.h"
#include "controllers/xwSaveCommentDialog.h"
#include "controllers/xwXMLCommandWindow.h"
#include "debug/qvInfoLog.h"
#include "engine/ManagerLists/xwListCheck.h"
#include "engine/ManagerLists/xwErrorKeepingCommandThread.h"
#include "engine/ManagerLists/xwManagerListRights.h"
#include "engine/ManagerLists/xwManagerScopeList.h"
#include "engine/xwConfiguration.h"
#include "engine/xwCustomFieldClipboard.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvMessage.h"
#include "netobjects/qvNetRequestXMLCommand.h"
#include "netrequests/qdNReqRestartServers.h"
#include "netrequests/vuzNReqReloadScopeList.h"
#include "threads/xwCommandThread.h"
#include "threads/xwReconnectDHCPThread.h"
#include "users/xwUserInfo.h"
#include "util/qvMessageReporter.h"
#include "util/qvStringUtils.h"

namespace
{
typedef xwManagerWindow w;
constexpr un32 kServerIcon = 6;

// Keeps the order of the input and any duplicates; the requests below take IDs, not server
// objects.
std::vector<un32> serverIDs(const std::vector<xwDHCPServer>& inServers)
{
	std::vector<un32> theIDs;
	for (const xwDHCPServer& theServer : inServers)
		theIDs.push_back(theServer.getID());
	return theIDs;
}
}

// The order must match the cells joined in update(), and compareNodes() relies on Address being
// column 1. The null name ends the table, which is how getDefaultColCount() finds its length, here
// 5.
const xwTree::columnInfo xwManagerDHCPServerList::kDefaultCols[] = {
	{"Name", 0xFFFFFFFF},
	{"Address", 80},
	{"Proxy", 80},
	{"Type", 150},
	{"Status", 150},
	{nullptr, 0},
};

xwManagerDHCPServerList::xwManagerDHCPServerList(xwManagerWindow* inWindow)
    : xwManagerList(inWindow, "DHCP Servers", objectType_dhcpServer, kDefaultCols, "server", "servers",
                    "ZNRQ:ManagerWindow:DHCPServerTree")
{
	// Without a window there is nowhere to register, and the list still works as a plain tree.
	if (itsManagerWindow)
		itsManagerWindow->addHandledCommand(w::cmd_newDHCPServer, this);
}

bool xwManagerDHCPServerList::matches(bucketfilterType inType)
{
	// Widens the base rule, which accepts the "all" type alone.
	return inType == w::bucketfilter_all || inType == w::bucketfilter_ipam;
}

bool xwManagerDHCPServerList::supportsCommandInToolbar(commandType inCommand)
{
	// The base class answers false for these two, so they have to be caught before it is asked.
	if (inCommand == w::cmd_options || inCommand == w::cmd_history)
		return true;
	return xwManagerList::supportsCommandInToolbar(inCommand);
}

// ---- rows

std::string xwManagerDHCPServerList::proxyText(const xwDHCPServer& inServer)
{
	const std::string& theProxy = inServer.getProxyName();
	if (theProxy == "127.0.0.1" || theProxy == inServer.getName())
		return std::string();
	qvIPv6 theAddress;
	if (!theProxy.empty() && theAddress.set(theProxy) && theAddress.isLegal() && theAddress == inServer.getAddress())
		return std::string();
	return theProxy;
}

void xwManagerDHCPServerList::update()
{
	xwManagerList::update();
	std::vector<vuzCustomField> theDefinitions;
	gConfig.getCustomFieldDefinition(objectType_dhcpServer, theDefinitions);
	std::vector<xwDHCPServer> theServers;
	// Copies the servers under the lock and builds the rows after releasing it, so the lock is
	// held only for the copy and the loop cannot see the list change.
	gConfig.lock();
	theServers = gConfig.itsDHCPServers;
	gConfig.unlock();
	if (theServers.empty())
		return;
	// Adds all rows in one call, one per server; the iterator then moves in step with the loop, so
	// no path may skip a server without also advancing it.
	auto theNode = itsTree->addNodes(nullptr, static_cast<unsigned>(theServers.size()));
	for (const xwDHCPServer& theServer : theServers)
	{
		xwTree::node* const theRow = *theNode++;
		const std::string theAddress =
		    theServer.getAddress().isLegal() ? theServer.getAddress().dottedFormat(true) : std::string();
		// Cells are separated by tabs in column order, with the custom field values last because
		// preUpdate() appends their columns after the default ones. An address that is not legal
		// leaves an empty cell, which keeps the later cells in their columns.
		theRow->setStr(theServer.getName() + '\t' + theAddress + '\t' + proxyText(theServer) + '\t' +
		               theServer.getServerSubTypeString() + '\t' + theServer.getStatusText() + '\t' +
		               xwCustomFieldUtil::buildString(theDefinitions, theServer.getCustomFields(), '\t'));
		// getObjID() reads this ID back, and it is the row's only link to its server.
		theRow->userData = idAsUserData(theServer.getID());
		theRow->icon = kServerIcon;
		theRow->inactive = !theServer.isEnabled();
		theRow->color = theServer.isEnabled() ? xwTree::color_normal : xwTree::color_grey;
	}
}

int xwManagerDHCPServerList::compareNodes(xwTree::node* inA, xwTree::node* inB, unsigned inColumn)
{
	if (inColumn == 1)
	{
		xwDHCPServer theA;
		xwDHCPServer theB;
		if (gConfig.getDHCPServerByID(getObjID(inA), theA) && gConfig.getDHCPServerByID(getObjID(inB), theB))
			return std::memcmp(theA.getAddress().getAddress(), theB.getAddress().getAddress(), 16);
	}
	return xwManagerList::compareNodes(inA, inB, inColumn);
}

void xwManagerDHCPServerList::updateCustomFields(const std::vector<vuzCustomFieldValuesObjectID>& inValues)
{
	// With no custom fields defined for DHCP servers there are no columns to fill, so neither the
	// cache nor the tree is touched.
	if (!gConfig.hasCustomFieldDefinition(objectType_dhcpServer))
		return;
	for (const vuzCustomFieldValuesObjectID& theEntry : inValues)
		gConfig.setDHCPServerCustomFields(theEntry.objectId, theEntry.values);
	// One rebuild after all values are stored, rather than one per server.
	doUpdate();
}

bool xwManagerDHCPServerList::getCustomFields(xwTree::node* inNode, std::vector<vuzCustomFieldValue>& outValues)
{
	xwDHCPServer theServer;
	// On failure outValues is left as the caller passed it.
	if (!gConfig.getDHCPServerByID(getObjID(inNode), theServer))
		return false;
	outValues = theServer.getCustomFields();
	return true;
}

// ---- selection

bool xwManagerDHCPServerList::getSelectedServers(std::vector<xwDHCPServer>& outServers)
{
	outServers.clear();
	xwTree::nodeVector theNodes;
	itsTree->getSelectedNodes(theNodes);
	for (xwTree::node* theNode : theNodes)
	{
		xwDHCPServer theServer;
		// Puts a default server in place of one that is gone, so the result has one entry per
		// selected row. getEnabledCommandsFor() tells a single from a multiple selection by that
		// count.
		if (!gConfig.getDHCPServerByID(getObjID(theNode), theServer))
			theServer = xwDHCPServer();
		outServers.push_back(theServer);
	}
	return !outServers.empty();
}

bool xwManagerDHCPServerList::getServerForFilter(xwTree::filter* inFilter, xwDHCPServer& outServer)
{
	// The cast gives null for a null filter and for any other kind of filter, so both simply
	// return false.
	const auto* const theFilter = dynamic_cast<xwManagerScopeList::filterByServerID*>(inFilter);
	return theFilter && gConfig.getDHCPServerByID(theFilter->itsServerID, outServer);
}

bool xwManagerDHCPServerList::getSelectedObjects(bool inIsInLeftHandList, xwTree::filter* inFilter,
                                                 std::vector<un32>& outIDs)
{
	outIDs.clear();
	// A bucket's server must still be in the cache to be returned. Row IDs below are taken
	// straight from the nodes without a lookup, so they can include a server that has since left
	// the cache.
	if (inIsInLeftHandList && inFilter)
	{
		xwDHCPServer theServer;
		if (getServerForFilter(inFilter, theServer))
			outIDs.push_back(theServer.getID());
	}
	else
	{
		xwTree::nodeVector theNodes;
		itsTree->getSelectedNodes(theNodes);
		for (xwTree::node* theNode : theNodes)
			outIDs.push_back(getObjID(theNode));
	}
	return !outIDs.empty();
}

// ---- commands

void xwManagerDHCPServerList::getEnabledCommandsFor(const std::vector<xwDHCPServer>& inServers, commandMap& ioMap)
{
	if (inServers.empty())
		return;
	// An administrator without the DHCP privilege passes theManage but not theDHCPAdmin, which
	// guards reconciling scopes and the failover commands further down.
	const bool theManage = gUser.isAdmin() || gUser.canAdminDHCP();
	const bool theDHCPAdmin = gUser.canAdminDHCP();
	const bool theOne = inServers.size() == 1;
	// These entries do not depend on a particular server. Because setCommandEnable() never turns a
	// false back to true, a true here is only provisional and the loop below can still withdraw
	// it.
	setCommandEnable(ioMap, w::cmd_drillDown, theOne);
	setCommandEnable(ioMap, w::cmd_accessControl, true);
	setCommandEnable(ioMap, w::cmd_delete, theManage);
	setCommandEnable(ioMap, w::cmd_reloadScopeList, theManage);
	setCommandEnable(ioMap, w::cmd_serverCommand64, theManage && theOne);
	setCommandEnable(ioMap, w::cmd_enable, theManage);
	setCommandEnable(ioMap, w::cmd_disable, theManage);
	// Commands that work on one server are refused before the loop. The false sticks, so the
	// per-server calls below cannot enable them again for a selection of two or more.
	if (!theOne)
		for (const commandType theCommand :
		     {w::cmd_groups, w::cmd_failoverPeers, w::cmd_failoverRelationships, w::cmd_policies, w::cmd_defineOptions,
		      w::cmd_classes, w::cmd_reconcileScopes, w::cmd_createFailover, w::cmd_serverFailoverCommand36})
			setCommandEnable(ioMap, theCommand, false);

	const voskDHCPServerType theFirstType = inServers.front().getServerType();
	bool theSameType = true;
	for (const xwDHCPServer& theServer : inServers)
	{
		// Becomes false at the first server of another type and stays so. With types A, A, B the
		// first two passes allow options and properties, and the third withdraws them for the
		// whole selection.
		theSameType = theSameType && theServer.getServerType() == theFirstType;
		// Flag 1 is the access-control right, flag 2 the history right, flag 8 the properties right.
		const bool theAccessible = theServer.isAccessible();
		setCommandEnable(ioMap, w::cmd_history,
		                 xwManagerListRights::historyAllowed(theAccessible && theServer.getAccessFlag(2)));
		setCommandEnable(ioMap, w::cmd_accessControl, theAccessible && theServer.getAccessFlag(1));
		setCommandEnable(ioMap, w::cmd_serverLogin, theServer.supportsLogin());
		if (theAccessible)
		{
			std::vector<qdFailoverRelationship> theRelationships;
			// The creation of a failover relationship needs only server support, while
			// cmd_serverFailoverCommand36 also needs this lookup to succeed with at least one
			// relationship.
			const bool theHasRelationships = gConfig.getFailoverRelationships(theServer.getID(), theRelationships);
			setCommandEnable(ioMap, w::cmd_options,
			                 theServer.canReadOptions() && theSameType && theServer.supportsServerOptions());
			setCommandEnable(ioMap, w::cmd_properties, theSameType && theServer.getAccessFlag(8));
			setCommandEnable(ioMap, w::cmd_restartServer, theManage && theServer.supportsRestartServer());
			setCommandEnable(ioMap, w::cmd_groups, theServer.supportsGroups());
			setCommandEnable(ioMap, w::cmd_failoverPeers, theServer.supportsFailoverPeers());
			setCommandEnable(ioMap, w::cmd_failoverRelationships,
			                 theManage && theServer.supportsFailoverRelationships());
			setCommandEnable(ioMap, w::cmd_policies, theServer.supportsServerPolicies());
			setCommandEnable(ioMap, w::cmd_defineOptions, theManage && theServer.supportsDefineOptions());
			setCommandEnable(ioMap, w::cmd_classes, theServer.canReadClassData() && theServer.supportsClasses());
			setCommandEnable(ioMap, w::cmd_reconcileScopes, theDHCPAdmin && theServer.supportsReconcileScope());
			setCommandEnable(ioMap, w::cmd_createFailover, theDHCPAdmin && theServer.supportsFailoverRelationships());
			setCommandEnable(ioMap, w::cmd_serverFailoverCommand36,
			                 theDHCPAdmin && theServer.supportsFailoverRelationships() && theHasRelationships &&
			                     !theRelationships.empty());
		}
		else
		{
			// An unreachable server can be reconnected only while enabled. Reachable servers do
			// not touch this entry, so a mixed selection can still offer reconnecting, while the
			// four commands below are refused for all of it.
			setCommandEnable(ioMap, w::cmd_reconnect, theServer.isEnabled());
			for (const commandType theCommand :
			     {w::cmd_options, w::cmd_properties, w::cmd_restartServer, w::cmd_reloadScopeList})
				setCommandEnable(ioMap, theCommand, false);
		}
		// A selection holding one enabled and one disabled server gets false for both commands,
		// since each server refuses one of them.
		setCommandEnable(ioMap, w::cmd_enable, !theServer.isEnabled());
		setCommandEnable(ioMap, w::cmd_disable, theServer.isEnabled());
	}
	// Read after the loop so that it holds the combined answer; emplace leaves an existing entry
	// alone and adds false if there is none. Pasting custom fields changes properties, so it needs
	// the same right.
	const bool theProperties = ioMap.emplace(w::cmd_properties, false).first->second;
	setCommandEnable(ioMap, w::cmd_pasteCustomFields,
	                 theProperties && gCustomFieldClipboard.canPaste(objectType_dhcpServer));
}

void xwManagerDHCPServerList::getEnabledCommands(commandMap& ioMap, bool inIsInLeftHandList, xwTree::filter* inFilter)
{
	// On the left, no filter means the list's own heading, where only adding a server applies, and
	// a server's bucket is treated as a selection of that one server. The base class is not called
	// on this path, so the caller's map is added to and not cleared.
	if (inIsInLeftHandList)
	{
		if (!inFilter)
			setCommandEnable(ioMap, w::cmd_newDHCPServer, gUser.canAdminDHCP());
		else
		{
			xwDHCPServer theServer;
			if (getServerForFilter(inFilter, theServer))
				getEnabledCommandsFor({theServer}, ioMap);
		}
		return;
	}
	// Has to come first, because the base class clears the map.
	xwManagerList::getEnabledCommands(ioMap, false, inFilter);
	// The generic "new" command follows the right to add a DHCP server, which the base class has
	// just worked out.
	ioMap[w::cmd_new] = ioMap.emplace(w::cmd_newDHCPServer, false).first->second;
	std::vector<xwDHCPServer> theServers;
	if (getSelectedServers(theServers))
		getEnabledCommandsFor(theServers, ioMap);
}

bool xwManagerDHCPServerList::doCommand(commandType inCommand, bool inIsInLeftHandList, xwTree::filter* inBucketFilter)
{
	std::vector<xwDHCPServer> theServers;
	xwDHCPServer theServer;
	// Mirrors getSelectedObjects(): a bucket filter decides when there is one, otherwise the
	// selected rows do. A bucket whose server is gone gives an empty list.
	if (inIsInLeftHandList && inBucketFilter)
	{
		if (getServerForFilter(inBucketFilter, theServer))
			theServers.push_back(theServer);
	}
	else
		getSelectedServers(theServers);
	return doCommandFor(theServers, inCommand);
}

bool xwManagerDHCPServerList::showPropertiesFor(const qvObjReference& inRef)
{
	// A reference of another type is a caller's mistake, so it is reported as well as refused; its
	// ID could otherwise match an unrelated DHCP server.
	if (inRef.getType() != objectType_dhcpServer)
	{
		xwListCheckFailed(__FILE__, __LINE__, "inRef.type == obj_dhcpserver");
		return false;
	}
	xwDHCPServer theServer;
	return gConfig.getDHCPServerByID(inRef.getID(), theServer);
}

bool xwManagerDHCPServerList::showOptionsFor(const qvObjReference& inRef)
{
	xwDHCPServer theServer;
	return gConfig.getDHCPServerByID(inRef.getID(), theServer);
}

// ---- server operations

void xwManagerDHCPServerList::doReloadServerScopeList(const std::vector<xwDHCPServer>& inServers)
{
	// A single request covers all the servers, and nothing here waits for the thread, unlike
	// doSetEnabled().
	xwThreadLauncher::launchThread(
	    new xwCommandThread(new vuzNReqReloadScopeList(serverIDs(inServers)), true, true, std::string(), 0),
	    qvMessage("Reloading scope list on server(s)"), itsManagerWindow, xwThreadLauncher::flags_window);
}

void xwManagerDHCPServerList::doResetServers(const std::vector<xwDHCPServer>& inServers)
{
	xwThreadLauncher::launchThread(
	    new xwCommandThread(new qdNReqRestartServers(serverIDs(inServers)), true, false, std::string(), 0),
	    qvMessage("Reloading server(s)."), itsManagerWindow, xwThreadLauncher::flags_window);
}

void xwManagerDHCPServerList::doReconnectToServers(const std::vector<xwDHCPServer>& inServers)
{
	// All servers are checked before anything starts, so one open window stops the reconnect for
	// the whole selection. The message names the first such server.
	for (const xwDHCPServer& theServer : inServers)
		if (itsManagerWindow &&
		    itsManagerWindow->getFirstSubwindowWorkingWith(objectType_dhcpServer, theServer.getID(), nullptr))
		{
			qvMessageReporter::reportMessage(qvMessage(
			    "Please close all windows for the server \"$s\" before reconnecting.", 's', theServer.getName()));
			return;
		}
	xwThreadLauncher::launchThread(new xwReconnectDHCPThread(inServers), qvMessage("Reconnecting to server(s)"),
	                               itsManagerWindow, xwThreadLauncher::flags_window);
}

bool xwManagerDHCPServerList::doSetEnabled(const std::vector<xwDHCPServer>& inServers, bool inEnable)
{
	std::string theComment;
	// Cancelling the comment dialog ends here, before any request has been created.
	if (!xwSaveCommentDialog::doSaveCommentDialog(theComment, xwSaveCommentDialog::DHCPServerProperties,
	                                              std::string(), std::string()))
		return false;
	const std::map<std::string, std::string> theProperties{{"enabled", inEnable ? "1" : "0"}};
	// Starts with no request of its own; the loop adds one per server, each with the same property
	// and comment.
	auto* const theThread = new xwCommandThread(nullptr, true, false, std::string(), 0);
	for (const xwDHCPServer& theServer : inServers)
		theThread->addRequest(xwXMLCommandWindow::generateSetPropertiesReq(
		                          qvObjReference(objectType_dhcpServer, theServer.getID()), theProperties, &theComment),
		                      true, true);
	std::string theTitle = inEnable ? "Enabling Server" : "Disabling Server";
	if (inServers.size() > 1)
		theTitle += "s";
	qvProgressThread* const theRunning =
	    xwThreadLauncher::launchThread(theThread, qvMessage(theTitle.c_str()), itsManagerWindow,
	                                   xwThreadLauncher::flags_window);
	// A failure has been reported by the window's thread handling; it is not thrown a second time.
	if (!itsManagerWindow || !itsManagerWindow->waitOnThread(theRunning, nullptr))
		return false;
	// Reached only after the thread has succeeded, so the cache never shows a state the change did
	// not reach. The notification follows once, after all servers are updated.
	for (const xwDHCPServer& theServer : inServers)
		gConfig.setDHCPServerEnabled(theServer.getID(), inEnable);
	gConfig.configurationHasChanged(xwConfiguration::change_dhcpServers);
	return true;
}

std::string getAppropriateWindowTitle(const std::vector<xwDHCPServer>& inServers, const std::string& inTemplate)
{
	// A template without $x is reported but still processed. "Options for $x" gives Options for
	// "alpha" for one server of that name, and Options for 3 DHCP Servers for three; an empty list
	// reads "0 DHCP Servers".
	if (inTemplate.find("$x") == std::string::npos)
		xwListCheckFailed(__FILE__, __LINE__, "inTitle has $x");
	const std::string theValue = inServers.size() == 1 ? "\"" + inServers.front().getName() + "\""
	                                                   : std::to_string(inServers.size()) + " DHCP Servers";
	std::string theText = inTemplate;
	return qvStringUtils::replaceParam(theText, 'x', theValue);
}

#include "engine/ManagerLists/xwManagerDNSServerList.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <memory>

#include "controllers/xwCustomFieldUtil.h"
#include "controllers/xwHistoryQueryWindow.h"
#include "debug/qvInfoLog.h"
#include "engine/ManagerLists/xwManagerZoneList.h"
#include "engine/xwConfiguration.h"
#include "engine/xwCustomFieldClipboard.h"
#include "engine/xwServer.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvMessage.h"
#include "netrequests/vuzNReqReloadZoneList.h"
#include "threads/xwCommandThread.h"
#include "threads/xwInitializeServerThread.h"
#include "threads/xwReconnectThread.h"
#include "threads/xwReloadServerThread.h"
#include "threads/xwRemoveServerThread.h"
#include "users/xwUserInfo.h"
#include "util/qvMessageReporter.h"
#include "voskdns/vuzNetTypes.h"

const xwTree::columnInfo xwManagerDNSServerList::kDefaultCols[] = {
	{"Name", 0xFFFFFFFF},
	{"Address", 80},
	{"Proxy", 80},
	{"Type", 150},
	{"Status", 150},
	{nullptr, 0},
};

namespace
{
typedef xwManagerWindow dnsCmd;

bool isDNSAdministering()
{
	return gUser.isAdmin() || gUser.canAdminDNS();
}

// The server's row: name, address, proxy, kind, status and the custom-field values.
std::string dnsServerRowText(const xwServer* inServer, const std::vector<vuzCustomField>& inDefinitions)
{
	std::string theAddress;
	if (!inServer->isCloudService() && inServer->getAddress().isLegal())
		theAddress = inServer->getAddress().dottedFormat(true);
	const std::string theProxy = inServer->getProxyName() == "127.0.0.1" ? std::string() : inServer->getProxyName();
	return inServer->getName() + '\t' + theAddress + '\t' + theProxy + '\t' + inServer->getNameServerSubTypeString() +
	       '\t' + inServer->getStatusText() + '\t' +
	       xwCustomFieldUtil::buildString(inDefinitions, inServer->getCustomFields(), '\t');
}

// Flag 10 of the server record: the usable flag, which keeps a server from being initialised.
bool hasFlag10(const xwServer* inServer)
{
	return inServer->isUsable();
}

bool isInitializable(const xwServer* inServer)
{
	return inServer->getState() == serverState_usable5 && !hasFlag10(inServer);
}
}

xwManagerDNSServerList::xwManagerDNSServerList(xwManagerWindow* inWindow)
    : xwManagerList(inWindow, "DNS Servers", objectType_dnsServer, kDefaultCols, "server", "servers",
                    "ZNRQ:ManagerWindow:DNSServerTree")
{
	if (inWindow)
		inWindow->addHandledCommand(dnsCmd::cmd_newDNSServer, this);
}

bool xwManagerDNSServerList::matches(bucketfilterType inType)
{
	return inType == xwManagerWindow::bucketfilter_dns || inType == xwManagerWindow::bucketfilter_all;
}

void xwManagerDNSServerList::update()
{
	std::vector<vuzCustomField> theDefinitions;
	gConfig.getCustomFieldDefinition(itsCustomFieldObjectType, theDefinitions);
	std::list<xwServer*> theWorkSet;
	if (itsManagerWindow)
		itsManagerWindow->getWorkSet(theWorkSet);
	else
		gConfig.getAllServers(theWorkSet);
	std::vector<xwServer*> theServers(theWorkSet.begin(), theWorkSet.end());
	std::stable_sort(theServers.begin(), theServers.end(), xwServer::sortByName());
	if (theServers.empty())
		return;
	auto theNode = itsTree->addNodes(nullptr, static_cast<unsigned>(theServers.size()));
	for (const xwServer* const theServer : theServers)
	{
		xwTree::node* const theRow = *theNode++;
		theRow->setStr(dnsServerRowText(theServer, theDefinitions));
		theRow->icon = kServerIcon;
		theRow->userData = idAsUserData(theServer->getID());
		if (!theServer->isEnabled())
		{
			theRow->inactive = true;
			theRow->color = xwTree::color_grey;
		}
	}
}

int xwManagerDNSServerList::compareNodes(xwTree::node* inA, xwTree::node* inB, unsigned inColumn)
{
	if (inColumn == 1)
	{
		const xwServer* const theA = gConfig.findServerByID(getObjID(inA));
		const xwServer* const theB = gConfig.findServerByID(getObjID(inB));
		if (theA && theB)
			return std::memcmp(theA->getAddress().getAddress(), theB->getAddress().getAddress(), 16);
	}
	return xwManagerList::compareNodes(inA, inB, inColumn);
}

xwServer* xwManagerDNSServerList::getServerForFilter(xwTree::filter* inFilter)
{
	const auto* const theFilter = dynamic_cast<const xwManagerZoneList::filterByServerID*>(inFilter);
	return theFilter ? gConfig.findServerByID(theFilter->getServerID()) : nullptr;
}

bool xwManagerDNSServerList::getSelectedObjects(bool inIsInLeftHandList, xwTree::filter* inFilter,
                                                std::vector<un32>& outIDs)
{
	outIDs.clear();
	if (inIsInLeftHandList)
	{
		if (const xwServer* const theServer = getServerForFilter(inFilter))
			outIDs.push_back(theServer->getID());
		return !outIDs.empty();
	}
	std::vector<xwServer*> theServers;
	getSelectedServers(theServers);
	getServerIDs(theServers, outIDs);
	return !outIDs.empty();
}

bool xwManagerDNSServerList::getCustomFields(xwTree::node* inNode, std::vector<vuzCustomFieldValue>& outValues)
{
	const xwServer* const theServer = gConfig.findServerByID(getObjID(inNode));
	if (!theServer)
		return false;
	outValues = theServer->getCustomFields();
	return true;
}

void xwManagerDNSServerList::updateCustomFields(const std::vector<vuzCustomFieldValuesObjectID>& inValues)
{
	if (!gConfig.hasCustomFieldDefinition(objectType_dnsServer))
		return;
	for (const vuzCustomFieldValuesObjectID& theEntry : inValues)
		if (xwServer* const theServer = gConfig.findServerByID(theEntry.objectId))
			theServer->setCustomFields(theEntry.values);
	doUpdate();
}

bool xwManagerDNSServerList::supportsCommandInToolbar(commandType inCommand)
{
	switch (inCommand)
	{
	case dnsCmd::cmd_options:
	case dnsCmd::cmd_history:
	case dnsCmd::cmd_log:
	case dnsCmd::cmd_stats:
		return true;
	default:
		return xwManagerList::supportsCommandInToolbar(inCommand);
	}
}

bool xwManagerDNSServerList::getSelectedServers(std::vector<xwServer*>& outServers)
{
	outServers.clear();
	xwTree::nodeVector theNodes;
	itsTree->getSelectedNodes(theNodes);
	for (xwTree::node* const theNode : theNodes)
		if (xwServer* const theServer = gConfig.findServerByID(getObjID(theNode)))
			outServers.push_back(theServer);
	return !outServers.empty();
}

void xwManagerDNSServerList::getServerIDs(const std::vector<xwServer*>& inServers, std::vector<un32>& outIDs)
{
	outIDs.clear();
	for (const xwServer* const theServer : inServers)
		outIDs.push_back(theServer->getID());
}

void xwManagerDNSServerList::toObjRefList(const std::vector<xwServer*>& inServers, std::vector<qvObjReference>& outRefs)
{
	outRefs.clear();
	for (const xwServer* const theServer : inServers)
		outRefs.push_back(theServer->getRef());
}

bool xwManagerDNSServerList::showOptionsFor(const qvObjReference& inRef)
{
	if (inRef.getType() != objectType_dnsServer)
	{
		if (qvInfoLog::checksEnabled())
			qvInfoLog::assertionFailed(__FILE__, __LINE__, "inRef.type == obj_dnsserver");
		return false;
	}
	return gConfig.findServerByID(inRef.getID()) != nullptr;
}

// ---- command rules

void xwManagerDNSServerList::getEnabledCommandsFor(const std::vector<xwServer*>& inServers, commandMap& ioMap)
{
	const bool theAdmin = isDNSAdministering();
	if (!inServers.empty())
	{
		const bool theOne = inServers.size() == 1;
		setCommandEnable(ioMap, dnsCmd::cmd_accessControl, true);
		setCommandEnable(ioMap, dnsCmd::cmd_stats, true);
		setCommandEnable(ioMap, dnsCmd::cmd_drillDown, theOne);
		setCommandEnable(ioMap, dnsCmd::cmd_setWorkSet, itsManagerWindow && itsManagerWindow->getWorkSetIDs().empty());
		setCommandEnable(ioMap, dnsCmd::cmd_delete, theAdmin);
		setCommandEnable(ioMap, dnsCmd::cmd_reloadZoneList, theAdmin);
		setCommandEnable(ioMap, dnsCmd::cmd_reload, theAdmin);
		setCommandEnable(ioMap, dnsCmd::cmd_clearCache, theAdmin);
		setCommandEnable(ioMap, dnsCmd::cmd_viewCache, theAdmin);
		setCommandEnable(ioMap, dnsCmd::cmd_properties, gConfig.hasCustomFieldDefinition(objectType_dnsServer));
		setCommandEnable(ioMap, dnsCmd::cmd_serverCommand64, theAdmin && theOne);
		setCommandEnable(ioMap, dnsCmd::cmd_enable, true);
		setCommandEnable(ioMap, dnsCmd::cmd_disable, true);

		bool theUnbound = false;
		bool theOtherKind = false;
		for (const xwServer* const theServer : inServers)
		{
			const bool theAccessible = theServer->isAccessible();
			const bool theCloud = theServer->isCloudService();
			const bool theIsUnbound = theServer->getNameServerSubType() == voskNameServerSubType_unbound;
			(theIsUnbound ? theUnbound : theOtherKind) = true;
			setCommandEnable(ioMap, dnsCmd::cmd_history,
			                 gUser.canViewAllHistory() ||
			                     (!gUser.hasNoHistory() && theAccessible && theServer->getAccessFlag(2)));
			setCommandEnable(ioMap, dnsCmd::cmd_accessControl, theAccessible && theServer->getAccessFlag(1));
			setCommandEnable(ioMap, dnsCmd::cmd_serverCommand21, theIsUnbound && theAdmin);
			setCommandEnable(ioMap, dnsCmd::cmd_serverCommand22, theIsUnbound && theAdmin);
			const bool thePolicies = theServer->supportsDNSPolicies() && theAccessible && !theCloud;
			for (int theCommand = dnsCmd::cmd_dnsPolicy1; theCommand <= dnsCmd::cmd_dnsPolicy9; ++theCommand)
				setCommandEnable(ioMap, static_cast<commandType>(theCommand), thePolicies);
			setCommandEnable(ioMap, dnsCmd::cmd_options, theAccessible && !theCloud);
			setCommandEnable(ioMap, dnsCmd::cmd_log,
			                 theAccessible && !theCloud && !theServer->isAgentFree() && theServer->getAccessFlag(5));
			setCommandEnable(ioMap, dnsCmd::cmd_properties, theAccessible && theServer->getAccessFlag(8));
			setCommandEnable(ioMap, dnsCmd::cmd_serverCommand17, theAccessible && theServer->getAccessFlag(9));
			setCommandEnable(ioMap, dnsCmd::cmd_clearCache, theServer->canClearCacheEntries());
			setCommandEnable(ioMap, dnsCmd::cmd_viewCache, theServer->canViewCacheEntries());
			if (!theAccessible)
			{
				for (const commandType theCommand :
				     {dnsCmd::cmd_stats, dnsCmd::cmd_reloadZoneList, dnsCmd::cmd_reload, dnsCmd::cmd_serverCommand21,
				      dnsCmd::cmd_properties, dnsCmd::cmd_serverCommand22})
					setCommandEnable(ioMap, theCommand, false);
				setCommandEnable(ioMap, dnsCmd::cmd_reconnect,
				                 theAdmin && theServer->isEnabled() &&
				                     (theServer->getState() != serverState_usable5 || hasFlag10(theServer)));
				setCommandEnable(ioMap, dnsCmd::cmd_initialize, theAdmin && isInitializable(theServer));
			}
			setCommandEnable(ioMap, dnsCmd::cmd_delete, !theCloud);
			setCommandEnable(ioMap, dnsCmd::cmd_serverCommand64, !theCloud);
			setCommandEnable(ioMap, dnsCmd::cmd_enable, !theServer->isEnabled());
			setCommandEnable(ioMap, dnsCmd::cmd_disable, theServer->isEnabled());
			if (theCloud)
				for (const commandType theCommand :
				     {dnsCmd::cmd_log, dnsCmd::cmd_reload, dnsCmd::cmd_serverCommand22, dnsCmd::cmd_serverCommand21,
				      dnsCmd::cmd_clearCache, dnsCmd::cmd_initialize, dnsCmd::cmd_serverCommand17, dnsCmd::cmd_options,
				      dnsCmd::cmd_viewCache})
					setCommandEnable(ioMap, theCommand, false);
		}
		if (theUnbound && theOtherKind)
			setCommandEnable(ioMap, dnsCmd::cmd_options, false);
	}
	const auto theProperties = ioMap.find(dnsCmd::cmd_properties);
	setCommandEnable(ioMap, dnsCmd::cmd_pasteCustomFields,
	                 theProperties != ioMap.end() && theProperties->second &&
	                     gCustomFieldClipboard.canPaste(objectType_dnsServer));
}

void xwManagerDNSServerList::getEnabledCommands(commandMap& ioMap, bool inIsInLeftHandList, xwTree::filter* inFilter)
{
	if (inIsInLeftHandList)
	{
		if (!inFilter)
		{
			setCommandEnable(ioMap, dnsCmd::cmd_newDNSServer, gUser.canAdminDNS());
			return;
		}
		if (xwServer* const theServer = getServerForFilter(inFilter))
		{
			getEnabledCommandsFor(std::vector<xwServer*>{theServer}, ioMap);
			ioMap[dnsCmd::cmd_setWorkSet] = false;
		}
		return;
	}
	xwManagerList::getEnabledCommands(ioMap, inIsInLeftHandList, inFilter);
	const auto theNewServer = ioMap.find(dnsCmd::cmd_newDNSServer);
	ioMap[dnsCmd::cmd_new] = theNewServer != ioMap.end() && theNewServer->second;
	std::vector<xwServer*> theServers;
	getSelectedServers(theServers);
	getEnabledCommandsFor(theServers, ioMap);
}

bool xwManagerDNSServerList::doCommand(commandType inCommand, bool inIsInLeftHandList, xwTree::filter* inBucketFilter)
{
	std::vector<xwServer*> theServers;
	if (inIsInLeftHandList && inBucketFilter)
	{
		if (xwServer* const theServer = getServerForFilter(inBucketFilter))
			theServers.push_back(theServer);
	}
	else
		getSelectedServers(theServers);
	if (doCommandFor(theServers, inCommand))
		return true;
	return xwManagerList::doCommand(inCommand, inIsInLeftHandList, inBucketFilter);
}

bool xwManagerDNSServerList::doCommandFor(const std::vector<xwServer*>& inServers, commandType inCommand)
{
	if (inCommand == dnsCmd::cmd_new || inCommand == dnsCmd::cmd_newDNSServer)
		return true;
	if (inServers.empty())
		return false;
	switch (inCommand)
	{
	case dnsCmd::cmd_drillDown:
		qvAssert(inServers.size() == 1);
		if (itsManagerWindow)
			itsManagerWindow->switchToBucket(objectType_dnsServer, inServers.front()->getID());
		return true;
	case dnsCmd::cmd_delete:
		doRemoveServers(inServers);
		return true;
	case dnsCmd::cmd_reloadZoneList:
		doReloadServerZoneList(inServers);
		return true;
	case dnsCmd::cmd_reload:
		doReloadServers(inServers, false);
		return true;
	case dnsCmd::cmd_reconnect:
		doReconnectToServers(inServers);
		return true;
	case dnsCmd::cmd_initialize:
		doInitializeServers(inServers, true);
		return true;
	case dnsCmd::cmd_setWorkSet:
		if (itsManagerWindow)
			itsManagerWindow->setWorkSet(true);
		return true;
	case dnsCmd::cmd_history:
		for (const xwServer* const theServer : inServers)
			xwHistoryQueryWindow::createOrBringToFront(itsManagerWindow, objectType_dnsServer, theServer->getID(),
			                                           theServer->getName());
		return true;
	// The access-control dialog, like the other dialogs of these commands, does not exist in
	// this client.
	case dnsCmd::cmd_accessControl:
	case dnsCmd::cmd_serverCommand17:
	case dnsCmd::cmd_clearCache:
	case dnsCmd::cmd_options:
	case dnsCmd::cmd_enable:
	case dnsCmd::cmd_disable:
	case dnsCmd::cmd_dnsPolicy1:
	case dnsCmd::cmd_dnsPolicy4:
		return true;
	default:
		if (inCommand == dnsCmd::cmd_log || inCommand == dnsCmd::cmd_stats)
			return std::any_of(inServers.begin(), inServers.end(),
			                   [](const xwServer* inServer) { return inServer->isAccessible(); });
		return false;
	}
}

// ---- actions

xwServer* xwManagerDNSServerList::serverWithOpenWindow(const std::vector<xwServer*>& inServers) const
{
	if (!itsManagerWindow)
		return nullptr;
	for (xwServer* const theServer : inServers)
		if (itsManagerWindow->getFirstSubwindowWorkingWith(objectType_dnsServer, theServer->getID(), nullptr))
			return theServer;
	return nullptr;
}

bool xwManagerDNSServerList::doRemoveServers(const std::vector<xwServer*>& inServers)
{
	if (const xwServer* const theServer = serverWithOpenWindow(inServers))
	{
		qvMessageReporter::reportMessage(
		    qvMessage("You can not disconnect from the server \"$s\" because it has open windows.", 's',
		              theServer->getName()));
		return false;
	}
	const qvMessage theTitle = inServers.size() == 1
	                               ? qvMessage("Removing server \"$s\"", 's', inServers.front()->getName())
	                               : qvMessage("Removing servers");
	xwThreadLauncher::launchThread(new xwRemoveServerThread(inServers, std::string()), theTitle, itsManagerWindow,
	                               xwThreadLauncher::flags_window);
	return true;
}

void xwManagerDNSServerList::doInitializeServers(const std::vector<xwServer*>& inServers, bool inFlag)
{
	std::vector<un32> theIDs;
	for (const xwServer* const theServer : inServers)
		if (isInitializable(theServer))
			theIDs.push_back(theServer->getID());
	// Started also when no server qualifies: the thread then sends nothing.
	xwThreadLauncher::launchThread(new xwInitializeServerThread(theIDs, inFlag), qvMessage("Initializing server(s)"),
	                               itsManagerWindow, xwThreadLauncher::flags_window);
}

void xwManagerDNSServerList::doReconnectToServers(const std::vector<xwServer*>& inServers)
{
	if (const xwServer* const theServer = serverWithOpenWindow(inServers))
	{
		qvMessageReporter::reportMessage(
		    qvMessage("Please close all windows for the server \"$s\" before reconnecting.", 's', theServer->getName()));
		return;
	}
	xwThreadLauncher::launchThread(new xwReconnectThread(inServers), qvMessage("Reconnecting to server(s)"),
	                               itsManagerWindow, xwThreadLauncher::flags_window);
}

void xwManagerDNSServerList::doReloadServerZoneList(const std::vector<xwServer*>& inServers)
{
	std::vector<un32> theIDs;
	getServerIDs(inServers, theIDs);
	auto theRequest = std::make_unique<vuzNReqReloadZoneList>(theIDs);
	xwThreadLauncher::launchThread(new xwCommandThread(theRequest.release(), true, true, std::string(), 0),
	                               qvMessage("Reloading zone list on server(s)"), itsManagerWindow,
	                               xwThreadLauncher::flags_window);
}

void xwManagerDNSServerList::doReloadServers(const std::vector<xwServer*>& inServers, bool inFlag)
{
	xwThreadLauncher::launchThread(new xwReloadServerThread(inServers, inFlag), qvMessage("Reloading server(s)"),
	                               itsManagerWindow, xwThreadLauncher::flags_window);
}

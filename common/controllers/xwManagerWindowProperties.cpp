// The manager window: options, properties and reconnection of objects given by reference, new
// custom-field values for the lists, the selected DNS and DHCP server, and the window services that
// do nothing in this client.
#include "controllers/xwApplication.h"
#include "controllers/xwIPAMRangeListWindow.h"
#include "controllers/xwManagerWindow.h"
#include "debug/qvInfoLog.h"
#include "engine/ManagerLists/xwManagerAddressRangeList.h"
#include "engine/ManagerLists/xwManagerBucket.h"
#include "engine/ManagerLists/xwManagerDHCPServerList.h"
#include "engine/ManagerLists/xwManagerDNSServerList.h"
#include "engine/ManagerLists/xwManagerList.h"
#include "engine/ManagerLists/xwManagerScopeList.h"
#include "engine/ManagerLists/xwManagerZoneList.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "users/xwUserInfo.h"

namespace
{
void propertiesCheckFailed(int inLine, const char* inText)
{
	if (qvInfoLog::checksEnabled())
		qvInfoLog::assertionFailed(__FILE__, inLine, inText);
}
}

// Hands the reference to the list in charge of its type. For servers the list's answer is returned
// and for a zone whether a window came up; a scope gives true whatever its options command does.
bool xwManagerWindow::showOptionsFor(const qvObjReference& inReference)
{
	switch (inReference.getType())
	{
	case objectType_dnsServer:
		return getDNSServerList()->showOptionsFor(inReference);
	case objectType_dhcpServer:
		return getDHCPServerList()->showOptionsFor(inReference);
	case objectType_dnsZone:
	{
		xwZone* const theZone = gConfig.getZoneByID(inReference.getID());
		// An unknown zone ends the test before the list is asked to open anything.
		return theZone && getZoneList()->openZoneOptionsFromDrillDown(theZone) != nullptr;
	}
	case objectType_dhcpScope:
		xwManagerScopeList::doOptionsCommand(getAddressRangeList(), std::vector<un32>{inReference.getID()});
		return true;
	default:
		propertiesCheckFailed(__LINE__, "Unhandled object type.");
		return false;
	}
}

// A range reference may stand for a range, a scope or a container, so the range is looked up first
// and its rangeType picks the window. An object unknown to the configuration gives false.
bool xwManagerWindow::showPropertiesFor(const qvObjReference& inReference)
{
	switch (inReference.getType())
	{
	case objectType_range:
	{
		xwIPAMRange theRange(0);
		if (!gConfig.getRangeByID(inReference.getID(), theRange))
			return false;
		switch (theRange.rangeType)
		{
		case kRangeKindRange:
			getAddressRangeList()->openRangePropertiesWindow(std::vector<xwIPAMRange>{theRange});
			return true;
		case kRangeKindScope:
			// Scope properties are asked for by the ID of the IP range. Here that is the range's
			// own ID.
			xwManagerScopeList::doScopeProperties(getScopeList(), std::vector<un32>{theRange.rangeId}, kNoObjectID);
			return true;
		case kRangeKindContainer:
			getAddressRangeList()->openContainerProperties(std::vector<xwIPAMRange>{theRange});
			return true;
		default:
			propertiesCheckFailed(__LINE__, "Unhandled range type.");
			return false;
		}
	}
	case objectType_dhcpScope:
	{
		xwScope theScope;
		if (!gConfig.getScope(inReference.getID(), theScope))
			return false;
		// The scope's own ID would name the wrong object here; doScopeProperties gets the range
		// ID, as in the range case above.
		xwManagerScopeList::doScopeProperties(getScopeList(), std::vector<un32>{theScope.ipRangeID}, kNoObjectID);
		return true;
	}
	case objectType_dhcpServer:
		return getDHCPServerList()->showPropertiesFor(inReference);
	default:
		propertiesCheckFailed(__LINE__, "Unhandled object type.");
		return false;
	}
}

// True says that the server is known and was passed to its list, not that the reconnection worked.
bool xwManagerWindow::doReconnectFor(const qvObjReference& inReference)
{
	switch (inReference.getType())
	{
	case objectType_dnsServer:
	{
		xwServer* const theServer = gConfig.findServerByID(inReference.getID());
		if (!theServer)
			return false;
		getDNSServerList()->doReconnectToServers(std::vector<xwServer*>{theServer});
		return true;
	}
	case objectType_dhcpServer:
	{
		// A server that is not cached is not reconnected, and says so.
		xwDHCPServer theServer;
		if (!gConfig.getDHCPServerByID(inReference.getID(), theServer))
			return false;
		getDHCPServerList()->doReconnectToServers(std::vector<xwDHCPServer>{theServer});
		return true;
	}
	default:
		propertiesCheckFailed(__LINE__, "Unhandled object type.");
		return false;
	}
}

// Visits all lists, not just the visible one, because more than one may show objects of the type.
// Each matching list gets the same values.
void xwManagerWindow::setCustomFields(objectType inType, const std::vector<vuzCustomFieldValuesObjectID>& inValues)
{
	for (unsigned i = 0; i < kListCount; ++i)
	{
		xwManagerList* const theList = getNthList(i);
		// A slot may have no list, so null has to be ruled out before the type is read.
		if (!theList || theList->getCustomFieldObjectType() != inType)
			continue;
		if (inType == objectType_dhcpScope)
			propertiesCheckFailed(__LINE__, "objType != obj_scope");
		theList->updateCustomFields(inValues);
		// The values are stored even when nobody is logged in; only the refresh depends on a
		// login.
		if (gUser.isLoggedIn())
		{
			// The list is updated before its tree is reloaded, so that the reload shows the new
			// values.
			theList->doUpdate();
			reloadTree(theList->getTree());
		}
	}
}

bool xwManagerWindow::showCustomFieldEditDialog(objectType inType, const std::vector<un32>&)
{
	if (inType == objectType_dhcpScope)
		propertiesCheckFailed(__LINE__, "inObjType != obj_scope");
	propertiesCheckFailed(__LINE__, "false");
	return false;
}

// Looks in two places in order: the server selected in the DNS server list, then the server whose
// ID the selected bucket filters by. Null means that neither names a known server.
xwServer* xwManagerWindow::getSelectedDNSServer() const
{
	if (!itsSelectedBucket)
		return nullptr;
	if (getSelectedList() == reinterpret_cast<xwManagerList*>(getDNSServerList()))
	{
		std::vector<un32> theIDs;
		// With several servers selected the first one counts. With none selected the method does
		// not give up but goes on to the bucket's filter.
		if (getSelectedList()->getSelectedObjects(false, nullptr, theIDs))
			return gConfig.findServerByID(theIDs.front());
	}
	// The cast gives null both for a bucket without a filter and for a filter of another kind.
	if (const auto* const theFilter = dynamic_cast<const xwManagerZoneList::filterByServerID*>(itsSelectedBucket->getFilter()))
		return gConfig.findServerByID(theFilter->getServerID());
	return nullptr;
}

// Follows the same order as getSelectedDNSServer, but returns the ID without looking it up. A
// caller has to expect an ID that the configuration does not know.
un32 xwManagerWindow::getSelectedDHCPServerID() const
{
	if (!itsSelectedBucket)
		return kNoObjectID;
	if (getSelectedList() == reinterpret_cast<xwManagerList*>(getDHCPServerList()))
	{
		std::vector<un32> theIDs;
		if (getSelectedList()->getSelectedObjects(false, nullptr, theIDs))
			return theIDs.front();
	}
	if (const auto* const theFilter = dynamic_cast<const xwManagerScopeList::filterByServerID*>(itsSelectedBucket->getFilter()))
		return theFilter->itsServerID;
	return kNoObjectID;
}

// Null if no subwindow works with the range, and also if the first one found is a window of
// another class; no further subwindow is tried.
xwIPAMRangeListWindow* xwManagerWindow::getIPAMRangeListWindow(un32 inRangeID)
{
	return dynamic_cast<xwIPAMRangeListWindow*>(getFirstSubwindowWorkingWith(objectType_range, inRangeID, nullptr));
}

bool xwManagerWindow::showFileSaveAsDialog(const std::string&, std::string& ioPath)
{
	return showFileSaveAsDialog(ioPath);
}

// The topic goes to openURL unchanged, so it has to be something that can be opened as a URL. The
// result is true even without an application object.
bool xwManagerWindow::showHelpFor(const std::string& inTopic)
{
	if (gApp)
		gApp->openURL(inTopic);
	return true;
}

void xwManagerWindow::showUserGroupManager()
{
	propertiesCheckFailed(__LINE__, "false");
}

/*
 * Connects the object lists, the bucket tree and the skin of the manager window to the cache. A
 * configuration notification goes through handleChangeNotification to updateData, which rebuilds
 * the lists concerned, then the buckets, and then tells the skin. While an update or a worker
 * thread runs, the change waits in itsPendingChange, and flushPendingChange applies it at the end
 * of either. Row refreshes take another path: they queue under itsMutex until doIdle hands them to
 * the address range list. The selected bucket decides which list the forwarders act on, so without
 * one they do nothing or answer false.
 */
#include "controllers/xwManagerWindow.h"
#include "controllers/xwUtilizationFilterDelegate.h"

#include <algorithm>
#include <exception>
#include <typeinfo>

#include "controllers/xwApplication.h"
#include "controllers/xwApplicationSkinBase.h"
#include "controllers/xwManagerWindowSkinBase.h"
#include "debug/qvInfoLog.h"
#include "engine/ManagerLists/xwManagerADForestList.h"
#include "engine/ManagerLists/xwManagerADSiteList.h"
#include "engine/ManagerLists/xwManagerAddressRangeList.h"
#include "engine/ManagerLists/xwManagerApplianceList.h"
#include "engine/ManagerLists/xwManagerBucket.h"
#include "engine/ManagerLists/xwManagerCloudAccountSubscriptionList.h"
#include "engine/ManagerLists/xwManagerCloudList.h"
#include "engine/ManagerLists/xwManagerCloudNetworkList.h"
#include "engine/ManagerLists/xwManagerDHCPServerList.h"
#include "engine/ManagerLists/xwManagerDNSServerList.h"
#include "engine/ManagerLists/xwManagerDNSViewList.h"
#include "engine/ManagerLists/xwManagerScopeList.h"
#include "engine/ManagerLists/xwManagerSuperscopeList.h"
#include "engine/ManagerLists/xwManagerZoneList.h"
#include "engine/xwServer.h"
#include "engine/xwThreadLauncher.h"
#include "engine/xwZone.h"
#include "messages/qvException.h"
#include "messages/qvMessage.h"
#include "messages/qvStandardTexts.h"
#include "threads/qvStMutex.h"
#include "threads/xwCommandThread.h"
#include "users/xwUserInfo.h"
#include "util/qvMessageReporter.h"
#include "util/qvProperties.h"
#include "util/qvStringUtils.h"

xwManagerWindow::xwManagerWindow(qvControllerSkin* inSkin)
    : xwWindow(inSkin), itsBucketTree("ZNRQ:ManagerWindow:BucketTree", xwTree::type_tree, nullptr, 2, 0)
{
	// A constructor that throws gets no destructor call, so the lists made so far have to be
	// deleted here. The array starts out all null, which makes the slots not yet filled harmless
	// to delete.
	try
	{
		// Position and class belong together: the typed getters cast a slot with static_cast and
		// no check, so a list of another class in a slot would be undefined behaviour.
		itsLists[list_zones] = new xwManagerZoneList(this);
		itsLists[list_dnsServers] = new xwManagerDNSServerList(this);
		itsLists[list_dnsViews] = new xwManagerDNSViewList(this);
		itsLists[list_addressRanges] = new xwManagerAddressRangeList(this);
		itsLists[list_scopes] = new xwManagerScopeList(this);
		itsLists[list_superscopes] = new xwManagerSuperscopeList(this);
		itsLists[list_dhcpServers] = new xwManagerDHCPServerList(this);
		itsLists[list_adForests] = new xwManagerADForestList(this);
		itsLists[list_adSites] = new xwManagerADSiteList(this);
		itsLists[list_appliances] = new xwManagerApplianceList(this);
		itsLists[list_cloudServices] = new xwManagerCloudList(this);
		itsLists[list_cloudAccountSubscriptions] = new xwManagerCloudAccountSubscriptionList(this);
		itsLists[list_cloudNetworks] = new xwManagerCloudNetworkList(this);
		// The quick filter owns the delegate that takes its utilization terms.
		itsQuickFilter.setDelegate(new utilizationPercentageFilterDelegate(this));
	}
	catch (...)
	{
		deleteLists();
		throw;
	}
}

xwManagerWindow::~xwManagerWindow()
{
	// The buckets go while the lists are still there to hear of it; the tree no longer asks its filter.
	itsBucketTree.clearAllFilters();
	// The pointer refers to a bucket that itsBuckets owns. It is reset first, so that
	// getSelectedList answers null instead of following a destroyed bucket while the rest is taken
	// down.
	itsSelectedBucket = nullptr;
	itsBuckets.clear();
	deleteLists();
	// The application keeps a pointer to it, but does not own it (the progress window does).
	if (gApp)
		gApp->managerWindowIsGone(this);
}

void xwManagerWindow::deleteLists()
{
	// The loop variable is a reference to the slot, so the null written after the delete lands in
	// the array itself. The searches over itsLists skip such slots, and a second call deletes
	// nothing.
	for (xwManagerList*& theList : itsLists)
	{
		delete theList;
		theList = nullptr;
	}
}

xwManagerWindow* xwManagerWindow::create(qvController* inOwner)
{
	// The tests run from left to right, so the application is asked for its skin only when there
	// is one. If either is lacking, a null skin is passed on.
	return xwTakeWindowOfNewSkin<xwManagerWindow>(
	    gApp && gApp->getApplicationSkin() ? gApp->getApplicationSkin()->createManagerWindowSkin() : nullptr, inOwner);
}

xwManagerWindowSkinBase* xwManagerWindow::getManagerSkin() const
{
	// The cast gives null both without a skin and with a skin of another kind, which is why
	// callers test the result before using it.
	return dynamic_cast<xwManagerWindowSkinBase*>(getSkin());
}

// ---- the lists

xwManagerList* xwManagerWindow::getList(const xwTree* inTree) const
{
	// Trees are compared by address, not by content: the caller must pass the very tree that a
	// list holds.
	for (xwManagerList* theList : itsLists)
		if (theList && theList->getTree() == inTree)
			return theList;
	qvAssert(false);
	return nullptr;
}

xwManagerList* xwManagerWindow::getListByType(objectType inType) const
{
	// The search goes in slot order, so of two lists with the same object type the one with the
	// lower index wins. A caller gets a list or an exception, never null.
	for (xwManagerList* theList : itsLists)
		if (theList && theList->getObjectType() == inType)
			return theList;
	throw qvException(qvStandardTexts::makeInternalError("no list shows objects of type " + std::to_string(inType)));
}

xwManagerZoneList* xwManagerWindow::getZoneList() const
{
	return static_cast<xwManagerZoneList*>(itsLists[list_zones]);
}
xwManagerDNSServerList* xwManagerWindow::getDNSServerList() const
{
	return static_cast<xwManagerDNSServerList*>(itsLists[list_dnsServers]);
}
xwManagerDNSViewList* xwManagerWindow::getDNSViewList() const
{
	return static_cast<xwManagerDNSViewList*>(itsLists[list_dnsViews]);
}
xwManagerAddressRangeList* xwManagerWindow::getAddressRangeList() const
{
	return static_cast<xwManagerAddressRangeList*>(itsLists[list_addressRanges]);
}
xwManagerScopeList* xwManagerWindow::getScopeList() const
{
	return static_cast<xwManagerScopeList*>(itsLists[list_scopes]);
}
xwManagerSuperscopeList* xwManagerWindow::getSuperscopeList() const
{
	return static_cast<xwManagerSuperscopeList*>(itsLists[list_superscopes]);
}
xwManagerDHCPServerList* xwManagerWindow::getDHCPServerList() const
{
	return static_cast<xwManagerDHCPServerList*>(itsLists[list_dhcpServers]);
}
xwManagerApplianceList* xwManagerWindow::getApplianceList() const
{
	return static_cast<xwManagerApplianceList*>(itsLists[list_appliances]);
}
xwManagerCloudList* xwManagerWindow::getCloudList() const
{
	return static_cast<xwManagerCloudList*>(itsLists[list_cloudServices]);
}
xwManagerCloudAccountSubscriptionList* xwManagerWindow::getCloudAccountSubscriptionList() const
{
	return static_cast<xwManagerCloudAccountSubscriptionList*>(itsLists[list_cloudAccountSubscriptions]);
}
xwManagerCloudNetworkList* xwManagerWindow::getCloudNetworkList() const
{
	return static_cast<xwManagerCloudNetworkList*>(itsLists[list_cloudNetworks]);
}

xwManagerList* xwManagerWindow::getSelectedList() const
{
	return itsSelectedBucket ? itsSelectedBucket->getList() : nullptr;
}

// ---- login and cleanup

void xwManagerWindow::userHasLoggedIn()
{
	setWindowTitle(std::string("Manager"));
	// From here on doCleanup writes the preferences and revertToStandardLayout rebuilds rows as
	// well as columns.
	itsUserHasLoggedIn = true;
	qvProperties& thePrefs = gApp->getPrefs();
	std::vector<un32> theIDs;
	// A stored text that cannot be parsed leaves the work set as it is.
	if (qvStringUtils::strToUn32Vector(thePrefs.getStringDef("WorkSet", ""), theIDs, ','))
	{
		// Servers may have left the cache since the set was stored. With "4,9,12" stored and
		// server 9 gone, 4 and 12 remain. If none remains, the set is empty, which stands for all
		// servers.
		theIDs.erase(std::remove_if(theIDs.begin(), theIDs.end(),
		                            [](un32 inID) { return gConfig.findServerByID(inID) == nullptr; }),
		             theIDs.end());
		setWorkSet(theIDs);
	}
	std::string thePosition;
	// Only a missing position brings the standard layout. The window state is applied afterwards
	// in both cases.
	if (thePrefs.getString("ManagerWindowPos", thePosition))
		setWindowPosition(thePosition);
	else
		gApp->revertToStandardLayout();
	setWindowState(thePrefs.getStringDef("ManagerWindowState", "0"));
	if (xwManagerWindowSkinBase* const theSkin = getManagerSkin())
		theSkin->putFocusOnList();
}

void xwManagerWindow::doCleanup()
{
	// Before a login the stored preferences have not been applied to the window, so writing now
	// would replace them with the values of a window nobody has used.
	if (!itsUserHasLoggedIn)
		return;
	qvProperties& thePrefs = gApp->getPrefs();
	thePrefs.putString("ManagerWindowPos", getWindowPosition());
	thePrefs.putString("ManagerWindowState", getWindowState());
	// This needs the buckets, so it comes before the disconnect: once the user is logged off, an
	// update empties them.
	rememberSelectedAndExpandedBuckets();
	std::string theWorkSet;
	// The comma goes in front of every ID but the first: 4 gives "4", then 9 gives "4,9". The IDs
	// come out ascending and without duplicates because they are kept in a std::set.
	// userHasLoggedIn splits at the same comma.
	for (const un32 theID : itsWorkSet)
		theWorkSet += (theWorkSet.empty() ? "" : ",") + std::to_string(theID);
	thePrefs.putString("WorkSet", theWorkSet);
	closeWindowsAndDisconnect();
}

void xwManagerWindow::doReloadFromWexhold()
{
	xwThreadLauncher::launchThread(new xwCommandThread(nullptr, true, true, std::string(), 0),
	                               qvMessage("Reloading data"), this, xwThreadLauncher::flags_window);
}

// ---- configuration changes

void xwManagerWindow::receiveNotification(unsigned inType, void* inData)
{
	// For this notification the pointer is the change number itself and must not be dereferenced.
	// The zone category notification carries a zone instead, which is not used here: the whole
	// zone list is reloaded.
	if (inType == kConfigurationNotification)
		handleChangeNotification(
		    static_cast<xwConfiguration::changeType>(reinterpret_cast<std::uintptr_t>(inData)));
	else if (inType == kZoneCategoryNotification)
		handleChangeNotification(xwConfiguration::change_zones);
}

void xwManagerWindow::handleChangeNotification(xwConfiguration::changeType inChange)
{
	// A change during a running update is kept as one during a running thread, so that it is
	// applied when the update ends instead of being lost.
	if (!workerThreadRunning() && !itsUpdatingData)
	{
		updateData(inChange);
		return;
	}
	// One slot is enough because differing changes merge. Zones followed by zones stays zones;
	// zones followed by servers becomes everything, and everything stays so whatever comes next.
	// The order of the changes is lost, but the full reload covers them all.
	if (itsPendingChange == xwConfiguration::change_none)
		itsPendingChange = inChange;
	else if (itsPendingChange != inChange)
		itsPendingChange = xwConfiguration::change_everything;
}

void xwManagerWindow::flushPendingChange()
{
	// Bounded: each round applies one change, and a round that brings none ends the loop.
	for (unsigned theRound = 0; theRound < 8; ++theRound)
	{
		if (itsPendingChange == xwConfiguration::change_none || workerThreadRunning() || itsUpdatingData)
			return;
		// The slot is emptied before the update runs. Emptied afterwards, it would lose a change
		// that came in during the update.
		const xwConfiguration::changeType theChange = itsPendingChange;
		itsPendingChange = xwConfiguration::change_none;
		updateData(theChange);
	}
}

void xwManagerWindow::updateData(xwConfiguration::changeType inChange)
{
	// A nested call is dropped, not kept. Code that must not lose a change goes through
	// handleChangeNotification, which stores it.
	if (itsUpdatingData)
		return;
	itsUpdatingData = true;
	try
	{
		// This comes before the reloads, so that the lists are not filled with rows for servers
		// and zones about to be removed.
		cleanUpMissingServersAndZones();
		std::vector<unsigned> theLists;
		bool theTree = true;
		// Each case names the lists to rebuild, and theTree tells whether the buckets follow. For
		// example, change_dhcpServers rebuilds scopes, superscopes and DHCP servers and then the
		// tree, change_zones rebuilds one list and leaves the tree alone, and
		// change_foldersAndFilters rebuilds only the tree.
		switch (inChange)
		{
		case xwConfiguration::change_servers:
			theLists = {list_zones, list_dnsServers, list_dnsViews};
			break;
		case xwConfiguration::change_zones:
			theLists = {list_zones};
			theTree = false;
			break;
		case xwConfiguration::change_scopesAndRanges:
			theLists = {list_addressRanges, list_scopes, list_superscopes};
			break;
		case xwConfiguration::change_dhcpServers:
			theLists = {list_scopes, list_superscopes, list_dhcpServers};
			break;
		case xwConfiguration::change_foldersAndFilters:
			break;
		case xwConfiguration::change_everything:
			for (unsigned n = 0; n < kListCount; ++n)
				theLists.push_back(n);
			break;
		// Any other value, change_none included, reloads no list and no bucket, but the clean-up
		// above and the skin's update below still run.
		default:
			theTree = false;
			break;
		}
		// reloadList does nothing once the user is logged off, so the old rows have to be emptied
		// here, whatever the change is.
		if (!gUser.isLoggedIn())
			emptyAfterLogOff();
		for (const unsigned theIndex : theLists)
			reloadList(itsLists[theIndex]);
		if (theTree)
		{
			// The rebuild may replace the selected bucket, so the list to show is settled only
			// after it.
			updateBucketTree();
			switchLists();
		}
		if (xwManagerWindowSkinBase* const theSkin = getManagerSkin())
		{
			theSkin->updateData(inChange);
			theSkin->enableCommandsBasedOnSelection();
		}
	}
	catch (const std::exception& theException)
	{
		qvExceptionHandler::displayException(theException);
	}
	catch (...)
	{
		qvExceptionHandler::displayUnhandledException(8);
	}
	// Both handlers above end the exception, so this line is reached after a failure too. Left
	// true, the flag would make every later update return at once. It must also be false before
	// the flush, which otherwise applies nothing.
	itsUpdatingData = false;
	flushPendingChange();
}

void xwManagerWindow::emptyAfterLogOff()
{
	// Nothing of the cache outlives the session: the buckets go and every list is rebuilt from the
	// emptied cache, so that no row or bucket stands for an object that has gone. Buckets exist only
	// after a login: without them there is no session's data to let go.
	if (itsBuckets.empty())
		return;
	// The filter belongs to the bucket, while the list's tree outlives it. Without this step the
	// tree would go on asking a filter destroyed together with its bucket.
	if (itsSelectedBucket && itsSelectedBucket->getFilter() && itsSelectedBucket->getList())
		itsSelectedBucket->getList()->getTree()->removeFilter(itsSelectedBucket->getFilter());
	itsSelectedBucket = nullptr;
	// The tree's nodes stand for buckets, so they go before the buckets do.
	itsBucketTree.clear();
	itsBuckets.clear();
	// doUpdate is called directly because reloadList refuses to work without a logged-in user.
	// Lists without root rows are already empty and are skipped.
	for (xwManagerList* theList : itsLists)
		if (theList && !theList->getTree()->getRootNodes().empty())
			theList->doUpdate();
}

// ---- deferred row updates and the idle step

void xwManagerWindow::requestDeferredUpdate(const std::vector<qvObjReference>& inObjects)
{
	qvStMutex theLock(itsMutex);
	itsDeferredUpdateObjects.insert(itsDeferredUpdateObjects.end(), inObjects.begin(), inObjects.end());
}

void xwManagerWindow::requestDeferredUpdate(const qvObjReference& inObject)
{
	qvStMutex theLock(itsMutex);
	itsDeferredUpdateObjects.push_back(inObject);
}

std::vector<un32> xwManagerWindow::takeDeferredRangeIDs()
{
	std::vector<qvObjReference> theObjects;
	{
		qvStMutex theLock(itsMutex);
		// The swap keeps the lock short and leaves an empty vector behind, so requests made during
		// the conversion below wait for the next idle step. Order and duplicates are kept:
		// requests for ranges 7, 3 and 7 give the IDs 7, 3, 7.
		theObjects.swap(itsDeferredUpdateObjects);
	}
	std::vector<un32> theIDs;
	theIDs.reserve(theObjects.size());
	for (const qvObjReference& theObject : theObjects)
	{
		qvAssertAs(theObject.getType() == objectType_range, "itsDeferredUpdateObjects[i].type == obj_range");
		theIDs.push_back(theObject.getID());
	}
	return theIDs;
}

size_t xwManagerWindow::countDeferredUpdates() const
{
	qvStMutex theLock(itsMutex);
	return itsDeferredUpdateObjects.size();
}

void xwManagerWindow::doIdle()
{
	// Nothing is taken out yet, so the requests stay queued until an idle step finds no unfinished
	// thread.
	if (workerThreadRunning())
		return;
	// The window's mutex is released before any list runs: the lists read the cache under the
	// cache's mutex, which worker threads hold when they ask for updates.
	const std::vector<un32> theIDs = takeDeferredRangeIDs();
	if (!theIDs.empty())
		if (xwManagerAddressRangeList* const theList = getAddressRangeList())
			theList->updateRangeNodes(theIDs);
}

bool xwManagerWindow::workerThreadRunning() const
{
	return countUnfinishedThreads() != 0;
}

void xwManagerWindow::cleanUpMissingServersAndZones()
{
	std::set<un32> theServerIDs;
	std::set<un32> theZoneIDs;
	if (gConfig.getMissingDNSServerAndZones(theServerIDs, theZoneIDs))
	{
		// The batch object lives until the end of this block, so all the window closing and
		// removing below happens within it.
		xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_none);
		auto closeWindowsWorkingWith = [this](objectType inType, un32 inID) {
			// Bounded by the windows there are: each round closes one or stops.
			for (unsigned theRound = 0; theRound < 1000; ++theRound)
			{
				// The search starts anew in each round, because closing one window can change
				// which windows are left. The manager window itself is never closed here.
				xwWindow* const theWindow = getFirstSubwindowWorkingWith(inType, inID, nullptr);
				if (!theWindow || theWindow == this)
					break;
				const qvController::controllerState theBefore = theWindow->getState();
				theWindow->attemptClose(false);
				// The same window in the same state means that it did not close, and asking again
				// would bring the same answer. A changed state or another window in first place
				// earns a further round.
				if (getFirstSubwindowWorkingWith(inType, inID, nullptr) == theWindow &&
				    theWindow->getState() == theBefore)
					break;
			}
		};
		// Only IDs are held across the rounds and each is looked up afresh, so an object that has
		// meanwhile gone is skipped. Windows are closed before their object is removed, since they
		// work with it.
		for (const un32 theZoneID : theZoneIDs)
			if (xwZone* const theZone = gConfig.getZoneByID(theZoneID))
			{
				closeWindowsWorkingWith(objectType_dnsZone, theZoneID);
				gConfig.removeZone(theZone);
			}
		for (const un32 theServerID : theServerIDs)
			if (xwServer* const theServer = gConfig.findServerByID(theServerID))
			{
				closeWindowsWorkingWith(objectType_dnsServer, theServerID);
				delete theServer;
			}
	}
	// This runs on every call, so that the next update does not take up the same IDs again.
	gConfig.clearMissingDNSServerAndZones();
}

void xwManagerWindow::zoneCategoryHasChanged(xwZone* inZone)
{
	qvAssert(gUser.isLoggedIn());
	try
	{
		// receiveNotification treats this as a change of the zones. An exception from any receiver
		// is shown here and does not reach the caller.
		sendNotification(kZoneCategoryNotification, inZone);
	}
	catch (const std::exception& theException)
	{
		qvExceptionHandler::displayException(theException);
	}
	catch (...)
	{
		qvExceptionHandler::displayUnhandledException(11);
	}
}

void xwManagerWindow::setWarningIDs(const std::vector<un32>& inIDs, objectType inType)
{
	// Every type other than the DHCP server goes to the DNS server list, so inType is not checked
	// further.
	xwManagerList* const theList =
	    inType == objectType_dhcpServer ? itsLists[list_dhcpServers] : itsLists[list_dnsServers];
	// The order of the tests matters: the list takes the marks even while a worker thread runs,
	// and only the rebuild of the buckets is left out then.
	if (theList && theList->setWarningIDs(inIDs) && !workerThreadRunning())
		updateBucketTree();
}

bool xwManagerWindow::hasWarnings(un32 inID, const std::vector<un32>& inIDs)
{
	return std::find(inIDs.begin(), inIDs.end(), inID) != inIDs.end();
}

void xwManagerWindow::threadIsDone(qvProgressThread* inThread)
{
	// The answers are read from the thread before the base class deals with its end. The pending
	// change comes after that, when this thread need no longer count as running. The confirmed
	// move is last, because a thread started for it would hold the pending change back again.
	takePlacementAnswers(inThread);
	if (inThread == itsDisconnectThread)
		itsDisconnectThread = nullptr;
	xwWindow::threadIsDone(inThread);
	flushPendingChange();
	repeatConfirmedMove();
}

void xwManagerWindow::revertToStandardLayout()
{
	for (xwManagerList* theList : itsLists)
	{
		if (!theList)
			continue;
		theList->getTree()->resetColumns();
		// Before a login only the columns are reset, as there are no rows of a session to rebuild.
		if (itsUserHasLoggedIn)
		{
			theList->doUpdate();
			reloadTree(theList->getTree());
		}
	}
}

// ---- forwarders

void xwManagerWindow::setListHierMode(bool inOn)
{
	if (xwManagerList* const theList = getSelectedList())
	{
		// The list changes its mode first, then the skin reloads the tree, so that the reload
		// already shows the new mode.
		theList->setHierMode(inOn);
		reloadTree(theList->getTree());
	}
}

bool xwManagerWindow::getListHierMode() const
{
	xwManagerList* const theList = getSelectedList();
	return theList && theList->getHierMode();
}

void xwManagerWindow::setShowTrailingGaps(bool inOn)
{
	if (xwManagerList* const theList = getSelectedList())
	{
		theList->setShowTrailingGaps(inOn);
		reloadTree(theList->getTree());
	}
}

bool xwManagerWindow::getShowTrailingGaps() const
{
	xwManagerList* const theList = getSelectedList();
	return theList && theList->getShowTrailingGaps();
}

void xwManagerWindow::updateStatusPanel()
{
	xwManagerList* const theList = getSelectedList();
	xwManagerWindowSkinBase* const theSkin = getManagerSkin();
	if (theList && theSkin)
		theSkin->setStatusPanel(theList->getStatusString());
}

void xwManagerWindow::reloadList(xwManagerList* inList)
{
	// After a log-off the lists are left to emptyAfterLogOff.
	if (!inList || !gUser.isLoggedIn())
		return;
	inList->doUpdate();
	reloadTree(inList->getTree());
}

void xwManagerWindow::reloadTree(xwTree* inTree)
{
	if (xwManagerWindowSkinBase* const theSkin = getManagerSkin())
		theSkin->reloadTree(inTree);
}

void xwManagerWindow::selectNode(xwTree* inTree, xwTree::node* inNode, bool inSelect, bool inExclusive,
                                 bool inExpandParents)
{
	if (xwManagerWindowSkinBase* const theSkin = getManagerSkin())
		theSkin->selectNode(inTree, inNode, inSelect, inExclusive, inExpandParents);
}

void xwManagerWindow::getSelectedTreeNodesInSortedOrder(xwTree* inTree, xwTree::nodeVector& outNodes)
{
	// Cleared here as well as in the skin, so that without a skin the caller gets an empty vector
	// and not its old content.
	outNodes.clear();
	if (xwManagerWindowSkinBase* const theSkin = getManagerSkin())
		theSkin->getSelectedTreeNodesInSortedOrder(inTree, outNodes);
}

void xwManagerWindow::updateHierButtons()
{
	if (xwManagerWindowSkinBase* const theSkin = getManagerSkin())
		theSkin->setHierFlatButtons(true, true);
}

bool xwManagerWindow::showFileSaveAsDialog(std::string& ioPath)
{
	xwManagerWindowSkinBase* const theSkin = getManagerSkin();
	// Without a skin the answer is false, as if no file had been chosen, and ioPath keeps its
	// value.
	return theSkin && theSkin->showFileSaveAsDialog(ioPath);
}

void xwManagerWindow::setVisible(bool inVisible)
{
	if (qvWindowSkin* const theSkin = dynamic_cast<qvWindowSkin*>(getSkin()))
		theSkin->setVisible(inVisible);
}

void xwManagerWindow::clearFilters()
{
	xwManagerWindowSkinBase* const theSkin = getManagerSkin();
	xwManagerList* const theList = getSelectedList();
	// Both are needed before anything changes: without a selected list the skin's filters stay as
	// they are. The reload follows the clearing, so that the rows filtered out before come back.
	if (!theSkin || !theList)
		return;
	theSkin->clearFilters();
	theSkin->reloadTree(theList->getTree());
	theSkin->putFocusOnList();
}

void xwManagerWindow::applyExclusiveFilter(xwTree::filter* inFilter, const std::string& inName)
{
	xwManagerWindowSkinBase* const theSkin = getManagerSkin();
	xwManagerList* const theList = getSelectedList();
	if (!theSkin || !theList)
		return;
	// The filter has to be in place before the reload, which is what makes the tree show its
	// effect.
	theSkin->applyExclusiveFilter(inFilter, inName);
	theSkin->reloadTree(theList->getTree());
	theSkin->putFocusOnList();
}

void xwManagerWindow::clearExclusiveFilter()
{
	xwManagerWindowSkinBase* const theSkin = getManagerSkin();
	xwManagerList* const theList = getSelectedList();
	if (!theSkin || !theList)
		return;
	theSkin->clearExclusiveFilter();
	theSkin->reloadTree(theList->getTree());
	theSkin->putFocusOnList();
}

void xwManagerWindowSkinBase::getSelectedTreeNodesInSortedOrder(xwTree* inTree, xwTree::nodeVector& outNodes)
{
	outNodes.clear();
	if (!inTree)
		return;
	xwTree::iterator theIterator(*inTree, nullptr);
	// The order is that of the walk through the tree, not that of the clicks: with rows A, B and
	// C, selecting C and then A gives A, C. A null tree gives an empty result.
	for (xwTree::node* theNode = theIterator.next(); theNode; theNode = theIterator.next())
		if (inTree->isSelected(theNode))
			outNodes.push_back(theNode);
}

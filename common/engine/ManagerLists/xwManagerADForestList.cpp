/*
 * Fills the forest rows from the cached configuration and turns commands on them into bucket
 * switches or server requests. The ID stored in each row links the parts: update writes it,
 * getSelectedObjects collects it, and doCommand passes it to the window or to removeForests. In
 * the bucket tree a forest is identified by the site list's forest filter instead, since a
 * forest's bucket shows its sites. Removal waits for its thread and reports failure by exception,
 * while the site reload is only started.
 */
#include "engine/ManagerLists/xwManagerADForestList.h"

#include <memory>

#include "controllers/qvDialogManager.h"
#include "debug/qvInfoLog.h"
#include "engine/ManagerLists/xwListCheck.h"
#include "engine/ManagerLists/xwErrorKeepingCommandThread.h"
#include "engine/ManagerLists/xwManagerADSiteList.h"
#include "engine/xwConfiguration.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvException.h"
#include "messages/qvMessage.h"
#include "netobjects/qvNetRequestXMLCommand.h"
#include "netrequests/vuzNReqReloadADSites.h"
#include "threads/xwCommandThread.h"
#include "users/xwUserInfo.h"

namespace
{
typedef xwManagerWindow w;
constexpr un32 kForestIcon = 19;

}

// The order must match the tab-separated fields that update builds for a row. The null name ends
// the array.
const xwTree::columnInfo xwManagerADForestList::kDefaultCols[] = {
	{"AD Forest Name", 0xFFFFFFFF},
	{"Catalog Server", 100},
	{"Read Only", 80},
	{nullptr, 0},
};

xwManagerADForestList::xwManagerADForestList(xwManagerWindow* inWindow)
    : xwManagerList(inWindow, "AD Forests", objectType_adForest, kDefaultCols, "forest", "forests",
                    "ZNRQ:ManagerWindow:ForestTree")
{
}

bool xwManagerADForestList::matches(bucketfilterType inType)
{
	return inType == w::bucketfilter_all || inType == w::bucketfilter_ad;
}

void xwManagerADForestList::update()
{
	xwManagerList::update();
	const xwConfiguration::adForestList& theForests = gConfig.itsADForests;
	if (theForests.empty())
		return;
	// One node is requested for each forest, so advancing the iterator once per pass of the loop
	// stays within the new nodes. The early return above avoids a request for zero nodes.
	auto theNode = itsTree->addNodes(nullptr, static_cast<unsigned>(theForests.size()));
	for (const xwADForest& theForest : theForests)
	{
		xwTree::node* const theRow = *theNode++;
		// A writable forest "corp" with catalog server "gc1" becomes "corp", "gc1" and "No",
		// separated by tabs, one field for each column.
		theRow->setStr(theForest.getName() + '\t' + theForest.itsInfo.text2 + '\t' +
		               (theForest.isReadOnly() ? "Yes" : "No"));
		theRow->userData = idAsUserData(theForest.getID());
		theRow->icon = kForestIcon;
	}
}

bool xwManagerADForestList::getForestForFilter(xwTree::filter* inFilter, xwADForest& outForest)
{
	// A null filter or one of another class gives a null cast result and so false, as does an ID
	// no longer in the configuration. Use outForest only after true.
	const auto* const theFilter = dynamic_cast<xwManagerADSiteList::filterByForestID*>(inFilter);
	return theFilter && gConfig.getADForest(theFilter->itsForestID, outForest);
}

bool xwManagerADForestList::getSelectedObjects(bool inIsInLeftHandList, xwTree::filter* inFilter,
                                               std::vector<un32>& outIDs)
{
	// Cleared first so that IDs from an earlier call cannot survive when the filter names no known
	// forest.
	outIDs.clear();
	if (inIsInLeftHandList && inFilter)
	{
		xwADForest theForest;
		if (getForestForFilter(inFilter, theForest))
			outIDs.push_back(theForest.getID());
		return !outIDs.empty();
	}
	return xwManagerList::getSelectedObjects(inIsInLeftHandList, inFilter, outIDs);
}

void xwManagerADForestList::getEnabledCommands(commandMap& ioMap, bool inIsInLeftHandList, xwTree::filter* inFilter)
{
	const bool theAdmin = gUser.canAdminIPAM();
	// In the bucket tree a filter means one forest's bucket, so the commands for a single forest
	// apply; without one only the general command is set.
	if (inIsInLeftHandList)
	{
		if (inFilter)
			for (const commandType theCommand : {w::cmd_delete, w::cmd_properties, w::cmd_reloadADSites})
				setCommandEnable(ioMap, theCommand, theAdmin);
		else
			setCommandEnable(ioMap, w::cmd_adForestCommand106, theAdmin);
		return;
	}
	// The base class goes first so that the settings below are applied on top of its own.
	xwManagerList::getEnabledCommands(ioMap, false, inFilter);
	std::vector<un32> theIDs;
	const bool theSelected = getSelectedObjects(false, inFilter, theIDs);
	if (theSelected)
	{
		// For an administrator with two forests selected and no filter, delete is passed true but
		// drill-down and properties false, because those two need exactly one forest. With a
		// filter delete is passed false.
		setCommandEnable(ioMap, w::cmd_delete, theAdmin && !inFilter);
		setCommandEnable(ioMap, w::cmd_drillDown, theIDs.size() == 1);
		setCommandEnable(ioMap, w::cmd_properties, theIDs.size() == 1 && theAdmin);
	}
	setCommandEnable(ioMap, w::cmd_new, theAdmin);
	setCommandEnable(ioMap, w::cmd_adForestCommand106, theAdmin && !theSelected);
}

bool xwManagerADForestList::doCommand(commandType inCommand, bool inIsInLeftHandList, xwTree::filter* inBucketFilter)
{
	switch (inCommand)
	{
	case w::cmd_drillDown:
	{
		// The check only logs; the command still runs, and a left-hand call takes its ID from the
		// filter.
		if (inIsInLeftHandList)
			xwListCheckFailed(__FILE__, __LINE__, "!inIsInLeftHandList");
		std::vector<un32> theIDs;
		getSelectedObjects(inIsInLeftHandList, inBucketFilter, theIDs);
		if (theIDs.size() == 1 && itsManagerWindow)
			itsManagerWindow->switchToBucket(objectType_adForest, theIDs.front());
		return true;
	}
	case w::cmd_delete:
	{
		std::vector<un32> theIDs;
		getSelectedObjects(inIsInLeftHandList, inBucketFilter, theIDs);
		// An empty selection counts as handled, so the user is not asked to confirm removing
		// nothing.
		return theIDs.empty() || removeForests(theIDs);
	}
	case w::cmd_reloadADSites:
		doReloadADSites(itsManagerWindow);
		return true;
	case w::cmd_properties:
	case w::cmd_new:
	case w::cmd_adForestCommand106:
		return true;
	default:
		return xwManagerList::doCommand(inCommand, inIsInLeftHandList, inBucketFilter);
	}
}

bool xwManagerADForestList::removeForests(const std::vector<un32>& inForestIDs)
{
	// Answering "No" also returns true: the command was dealt with, and no request has been built
	// yet.
	if (!qvDialogManager::askUser(std::string("Are you sure you want to remove the selected AD forests?")))
		return true;
	// The central server takes this command without a session element and without a save comment.
	auto* const theCommand = new qvNetRequestXMLCommand();
	// The elements nest as RemoveObjects, objRefs, then one ref per forest, so the two end calls
	// close objRefs first and RemoveObjects second.
	theCommand->doWriteStartElement("RemoveObjects");
	theCommand->doWriteStartElement("objRefs");
	for (const un32 theID : inForestIDs)
		theCommand->writeElementString("ref", qvObjReference(objectType_adForest, theID).asString().c_str());
	theCommand->doWriteEndElement();
	theCommand->doWriteEndElement();

	// Shared by this method and the thread: the thread's destructor fills it in, and it stays
	// alive here to be thrown even though the thread object is gone.
	const auto theError = std::make_shared<qvErrorMessage>();
	auto* const theThread = new xwErrorKeepingCommandThread(theError, true);
	// The thread is constructed without a request, so this must be added before the launch.
	theThread->addRequest(theCommand, false, true);
	qvProgressThread* const theRunning = xwThreadLauncher::launchThread(
	    theThread, qvMessage("Removing AD Forest(s)"), itsManagerWindow, xwThreadLauncher::flags_window);
	if (!itsManagerWindow || !itsManagerWindow->waitOnThread(theRunning, nullptr))
		throw qvException(*theError);
	return true;
}

void xwManagerADForestList::doReloadADSites(xwManagerWindow* inWindow)
{
	// Static and given its window, so the site list can start the same reload without having a
	// forest list object.
	xwThreadLauncher::launchThread(new xwCommandThread(new vuzNReqReloadADSites(), true, true, std::string(), 0),
	                               qvMessage("Reloading AD Sites"), inWindow, xwThreadLauncher::flags_window);
}

// The zone list's zone windows, new zones, zone actions and selection queries.
#include <algorithm>
#include <exception>
#include <set>

#include "controllers/qvDialogManager.h"
#include "controllers/xwSaveCommentDialog.h"
#include "controllers/xwZoneWindow.h"
#include "debug/qvInfoLog.h"
#include "engine/ManagerLists/xwManagerZoneList.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwThreadLauncher.h"
#include "engine/xwView.h"
#include "engine/xwZone.h"
#include "engine/xwZoneUtil.h"
#include "messages/qvException.h"
#include "messages/qvMessage.h"
#include "datastruct/qvRecordCollection.h"
#include "messages/qvStandardTexts.h"
#include "threads/xwEnableZoneThread.h"
#include "threads/xwReloadZoneThread.h"
#include "threads/xwUnsignZoneThread.h"
#include "unix/skins/qvControllerSkin.h"
#include "util/qvMessageReporter.h"
#include "util/qvStringUtils.h"

// ---- zone windows

xwZoneWindow* xwManagerZoneList::openZoneWindow(xwZone* inZone)
{
	if (!inZone)
		return nullptr;
	const xwServer* const theServer = inZone->getServer();
	// Such a stub zone is sent to its options instead of a zone window, and the caller gets null,
	// so a null result does not have to mean a failure.
	if (inZone->getType() == zt_stub && theServer && theServer->getNameServerSubType() == 80)
	{
		openZoneOptionsForSingleZone(inZone);
		return nullptr;
	}
	// A zone has one window at a time: the one it already points to is raised instead of opening a
	// second.
	if (xwZoneWindow* const theOpen = dynamic_cast<xwZoneWindow*>(inZone->getZoneWindow()))
	{
		theOpen->bringToFront(true);
		return theOpen;
	}
	xwZoneWindow* const theWindow = xwZoneWindow::create(itsManagerWindow, false);
	// No window could be made; the zone is left as it was.
	if (!theWindow)
		return nullptr;
	theWindow->openZone(inZone);
	theWindow->bringToFront(true);
	return theWindow;
}

void xwManagerZoneList::openZoneWindows(const std::vector<xwZone*>& inZones)
{
	for (xwZone* theZone : inZones)
		openZoneWindow(theZone);
}

bool xwManagerZoneList::openZoneOptionsForSelection(xwView*, qvZoneType)
{
	try
	{
		std::vector<xwZone*> theZones;
		getSelectedZones(theZones, sel_rows);
		return true;
	}
	catch (const std::exception& theException)
	{
		qvExceptionHandler::displayException(theException);
		return false;
	}
}

void xwManagerZoneList::doOpenSelectionFrom(xwView* inView)
{
	if (!inView)
		return;
	std::vector<xwZone*> theMasters;
	// The selected rows only supply the names: their masters are collected first, then each base
	// name is looked up in the given view and that view's own instance is opened. Names the view
	// does not have are passed over, and a name met twice just raises the window opened the first
	// time.
	getSelectedZones(theMasters, sel_allMasters);
	for (const xwZone* theMaster : theMasters)
		if (xwZone* const theZone = inView->findZoneByName(theMaster->getBaseName()))
			openZoneWindow(theZone);
}

xwZoneWindow* xwManagerZoneList::openNewZoneWindow(const std::string& inZoneName, xwView* inView,
                                                   const std::vector<xwView*>& inFurtherViews,
                                                   qvRecordCollection* inRecords, xwZone* inZoneToClone,
                                                   const std::vector<vuzCustomFieldValue>& inCustomFields,
                                                   bool inADIntegrated, zxZoneReplication inReplication,
                                                   const std::string& inPartitionName, bool inWindowFlag)
{
	// Lives until the function is left, so the zones added here and, after a failure, their
	// removal fall into the same batch of zone changes.
	xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_zones);
	// Declared outside the try block so that the handler can see how far the setup got and take
	// back just that.
	xwZone* theMaster = nullptr;
	std::vector<xwZone*> theSlaves;
	xwZoneWindow* theWindow = nullptr;
	try
	{
		const xwServer* const theServer = inView ? inView->getServer() : nullptr;
		// Directory integration decides first, then an agent-free server. Without a view there is
		// no server to ask, and a zone that is not integrated becomes static.
		const voskZoneCategory theCategory = inADIntegrated ? voskZoneCategory_dynamic
		                                     : theServer && theServer->isAgentFree() ? voskZoneCategory_agentFree
		                                                                            : voskZoneCategory_static;
		// The zone does not exist on a server yet, so it gets an ID from the configuration's
		// supply of fake zone IDs, as do the slaves below.
		theMaster = gConfig.addZone(inView, inZoneName, gConfig.getNextFakeZoneID(), zt_master, true, theCategory,
		                            inADIntegrated, inReplication, inPartitionName, false, "", "", "", "", false);
		// A directory-integrated zone gets no slave zones here; inFurtherViews is then ignored.
		if (!inADIntegrated)
			for (xwView* theView : inFurtherViews)
				theSlaves.push_back(gConfig.addZone(theView, inZoneName, gConfig.getNextFakeZoneID(), zt_slave, true,
				                                    theCategory, false, zxZoneReplication_none, "", false, "", "",
				                                    "", "", false));
		theWindow = xwZoneWindow::create(itsManagerWindow, inWindowFlag);
		// Thrown inside the try block, so the handler below removes the zones already added.
		if (!theWindow)
			throw qvException(qvStandardTexts::makeInternalError("no zone window"));
		if (inRecords)
		{
			// The records have to be for the zone being created; only the letter case of the names
			// may differ.
			qvAssert(qvStringUtils::uppercase(inRecords->getDomainName()) == qvStringUtils::uppercase(inZoneName));
			theWindow->setupNewZone(theMaster, theSlaves, inCustomFields, *inRecords);
		}
		else
		{
			// Without records the window is set up from inZoneToClone and raised at once. With
			// records it is returned without being raised.
			theWindow->setupNewZone(theMaster, theSlaves, inCustomFields, inZoneToClone);
			theWindow->bringToFront(true);
		}
		return theWindow;
	}
	catch (...)
	{
		if (theWindow)
		{
			// The window would let its zones go as it closes; here they go below, once the window
			// (which points at the master) is gone.
			if (theMaster && theMaster->getZoneWindow() == theWindow)
				theMaster->setZoneWindow(nullptr);
			delete theWindow->getSkin();
		}
		// Slaves go before their master, the reverse of the order in which they were added.
		for (xwZone* theSlave : theSlaves)
			gConfig.removeZone(theSlave);
		gConfig.removeZone(theMaster);
		// The caller still gets the original exception, after the zones and the window have been
		// taken back.
		throw;
	}
}

// ---- zone actions

bool xwManagerZoneList::doEnableDisableZones(const std::vector<xwZone*>& inZones, bool inEnable, bool inAsk)
{
	if (inZones.empty())
		return false;
	// The whole list is checked before the question is asked or a thread started, so one zone that
	// does not qualify stops the action for all of them.
	for (const xwZone* theZone : inZones)
	{
		// Signed zones and cloud zones are refused with the same text as dynamic ones.
		if (theZone->getZoneCategory() != voskZoneCategory_static || theZone->isSigned() || theZone->isCloudZone())
			throw qvException(4624,
			                  inEnable ? "You can not enable the zone \"$d\" because it is dynamic."
			                           : "You can not disable the zone \"$d\" because it is dynamic.",
			                  'd', theZone->getFullName());
		if (!theZone->supportsEnableDisableZone())
			throw qvException(1028, inEnable ? "You do not have access privileges to enable this zone."
			                                 : "You do not have access privileges to disable this zone.");
	}
	const bool theOne = inZones.size() == 1;
	// The first zone's name appears only in the texts for a single zone; those for several have no
	// $d to fill. The list is known not to be empty here.
	const std::string theName = inZones.front()->getFullName();
	const qvMessage theQuestion(theOne ? (inEnable ? "Are you sure you want to enable the zone \"$d\"?"
	                                               : "Are you sure you want to disable the zone \"$d\"?")
	                                   : (inEnable ? "Are you sure you want to enable the selected zones?"
	                                               : "Are you sure you want to disable the selected zones?"),
	                            'd', theName);
	const qvMessage theProgress(theOne ? (inEnable ? "Enabling zone \"$d\"" : "Disabling zone \"$d\"")
	                                   : (inEnable ? "Enabling zones" : "Disabling zones"),
	                            'd', theName);
	// With inAsk false the question is skipped and the thread starts directly.
	if (inAsk && !qvDialogManager::askUser(theQuestion))
		return false;
	xwThreadLauncher::launchThread(new xwEnableZoneThread(inZones, inEnable), theProgress, itsManagerWindow,
	                               xwThreadLauncher::flags_window);
	return true;
}

void xwManagerZoneList::doReloadZones(const std::vector<xwZone*>& inZones)
{
	if (inZones.empty())
		return;
	xwThreadLauncher::launchThread(new xwReloadZoneThread(inZones), qvMessage("Reloading zone(s)"),
	                               itsManagerWindow, xwThreadLauncher::flags_window);
}

void xwManagerZoneList::doUnsignZone(xwZone* inZone)
{
	if (!inZone)
		return;
	std::string theComment;
	// Leaving the dialog without confirming ends the action before a thread exists; otherwise the
	// comment travels with the thread.
	if (!xwSaveCommentDialog::doSaveCommentDialog(theComment, xwSaveCommentDialog::UnsignZone, "", ""))
		return;
	xwThreadLauncher::launchThread(new xwUnsignZoneThread(inZone, theComment),
	                               qvMessage("Unsigning zone.  Please wait."), itsManagerWindow,
	                               xwThreadLauncher::flags_window);
}

// ---- selection queries

void xwManagerZoneList::getAllInstances(xwZone* inZone, std::vector<xwZone*>& ioZones, bool inApplyZoneFilter,
                                        bool inMastersOnly)
{
	if (!inZone)
		return;
	std::vector<xwZone*> theInstances;
	// The search goes by base name through the whole configuration, so the result can include
	// inZone itself and its instances in other views.
	gConfig.findZonesByName(inZone->getBaseName(), &theInstances, 0);
	for (xwZone* theZone : theInstances)
	{
		if (inMastersOnly && theZone->getType() != zt_master)
			continue;
		// Without a zone filter selected, asking for the filter has no effect and all instances
		// stay.
		if (inApplyZoneFilter && itsCurrentZoneFilter)
		{
			// The server filter decides by the zone IDs of its last pass; a fresh pass reads them.
			itsCurrentZoneFilter->preRun();
			if (!itsCurrentZoneFilter->matchesZone(theZone))
				continue;
		}
		// Appended without looking for repeats: two selected rows of one name each add all its
		// instances. getZoneIDs() drops such repeats when only the IDs are needed.
		ioZones.push_back(theZone);
	}
}

void xwManagerZoneList::reduceZoneList(std::vector<xwZone*>& ioZones, unsigned inZoneType, un32 inZoneID)
{
	// 255 means that zones of all types are kept.
	if (inZoneType != 255)
		ioZones.erase(std::remove_if(ioZones.begin(), ioZones.end(),
		                             [inZoneType](const xwZone* inZone) { return inZone->getType() != inZoneType; }),
		              ioZones.end());
	// Only a list of two or more zones, all of them masters, is thinned out. Two masters and a
	// slave with type 255 stay three; with zt_master the slave goes first and the two masters are
	// then passed on.
	if (ioZones.size() > 1 &&
	    std::all_of(ioZones.begin(), ioZones.end(), [](const xwZone* inZone) { return inZone->getType() == zt_master; }))
		xwZoneUtil::stripADReplicants(ioZones, true, inZoneID);
}

void xwManagerZoneList::appendZonesOfRow(xwTree::node* inRow, selType inSelType, std::vector<xwZone*>& ioZones)
{
	xwZone* const theZone = nodeToZone(inRow);
	if (!theZone)
		return;
	switch (inSelType)
	{
	case sel_rows:
		ioZones.push_back(theZone);
		break;
	case sel_allInstances:
		getAllInstances(theZone, ioZones, false, false);
		break;
	case sel_allMasters:
		getAllInstances(theZone, ioZones, false, true);
		break;
	case sel_allFiltered:
		getAllInstances(theZone, ioZones, true, false);
		break;
	case sel_oneMaster:
	case sel_oneMasterOrRow:
	{
		// Reduces a row to at most one zone: the masters of its name that pass the selected
		// bucket's filter are collected and thinned out, then one is chosen from what is left.
		std::vector<xwZone*> theMasters;
		getAllInstances(theZone, theMasters, true, true);
		reduceZoneList(theMasters, zt_master, theZone->getZoneID());
		xwZone* theChoice = nullptr;
		// The row's own zone is preferred if it is among the masters. With masters 5 and 7, a row
		// for 7 gives 7, while a row for slave 9 finds no equal ID and gets the first, 5.
		for (xwZone* theMaster : theMasters)
			if (theMaster->getZoneID() == theZone->getZoneID())
				theChoice = theMaster;
		if (!theChoice && !theMasters.empty())
			theChoice = theMasters.front();
		// This is where the two selection types differ: without a master, sel_oneMaster adds
		// nothing and sel_oneMasterOrRow falls back to the row's zone.
		if (!theChoice && inSelType == sel_oneMasterOrRow)
			theChoice = theZone;
		if (theChoice)
			ioZones.push_back(theChoice);
		break;
	}
	}
}

bool xwManagerZoneList::getSelectedZones(std::vector<xwZone*>& outZones, selType inSelType)
{
	// Earlier content is dropped, so the result tells whether this selection gave any zones. They
	// follow the zone order of the selected rows.
	outZones.clear();
	xwTree::nodeVector theRows;
	getSelectedRows(theRows);
	for (xwTree::node* theRow : theRows)
		appendZonesOfRow(theRow, inSelType, outZones);
	return !outZones.empty();
}

bool xwManagerZoneList::getSelectedZoneRefs(std::vector<qvObjReference>& outRefs, selType inSelType)
{
	std::vector<xwZone*> theZones;
	// Without zones outRefs keeps what it held; it is rewritten only on success.
	if (!getSelectedZones(theZones, inSelType))
		return false;
	toObjRefList(theZones, outRefs);
	return true;
}

void xwManagerZoneList::toObjRefList(const std::vector<xwZone*>& inZones, std::vector<qvObjReference>& outRefs)
{
	outRefs.resize(inZones.size());
	for (size_t i = 0; i < inZones.size(); ++i)
		outRefs[i] = qvObjReference(objectType_dnsZone, inZones[i]->getZoneID());
}

void xwManagerZoneList::getZoneIDs(const std::vector<xwZone*>& inZones, std::vector<un32>& outIDs)
{
	outIDs.clear();
	std::set<un32> theSeen;
	// The set only detects repeats, while the vector keeps the order of first appearance: 8, 3, 8
	// gives 8, 3.
	for (const xwZone* theZone : inZones)
		if (theSeen.insert(theZone->getZoneID()).second)
			outIDs.push_back(theZone->getZoneID());
}

void xwManagerZoneList::getOpenFromViews(std::vector<xwView*>& outViews)
{
	outViews.clear();
	std::vector<xwZone*> theZones;
	getSelectedZones(theZones, sel_rows);
	for (const xwZone* theZone : theZones)
	{
		// A single directory-integrated zone in the selection empties the whole list, including
		// views collected from earlier rows.
		if (theZone->isADIntegrated())
		{
			outViews.clear();
			return;
		}
		// Several selected zones may share a view, which is listed once.
		if (std::find(outViews.begin(), outViews.end(), theZone->getView()) == outViews.end())
			outViews.push_back(theZone->getView());
	}
	std::sort(outViews.begin(), outViews.end(), xwView::sortByServerAndName());
}

void xwManagerZoneList::getPossibleSlaves(std::vector<xwView*>& ioViews)
{
	std::list<xwServer*> theServers;
	itsManagerWindow->getWorkSet(theServers);
	// Starts from the views of the servers in the work set; the selected zones then strike out the
	// ones that do not qualify.
	for (xwServer* theServer : theServers)
		theServer->getViews(ioViews, true);
	std::vector<xwZone*> theZones;
	// With nothing selected there is no zone to make a slave of, so the views just gathered are
	// dropped.
	if (!getSelectedZones(theZones, sel_rows))
	{
		ioViews.clear();
		return;
	}
	bool theAny = false;
	for (const xwZone* theZone : theZones)
	{
		// Zones of other types neither strike out views nor count as a reason to offer them.
		if (theZone->getType() != zt_master && theZone->getType() != zt_slave)
			continue;
		theAny = true;
		// One zone that cannot have slave instances rules out all views for the whole selection.
		if (!theZone->supportsHavingSlaveInstances())
		{
			ioViews.clear();
			return;
		}
		// A view that already has a zone of this name cannot take another copy. Each zone narrows
		// what the earlier ones left: with views A, B and C, one zone present in A and another in
		// B leave only C.
		ioViews.erase(std::remove_if(ioViews.begin(), ioViews.end(),
		                             [theZone](const xwView* inView) {
			                             return inView->findZoneByName(theZone->getBaseName()) != nullptr;
		                             }),
		              ioViews.end());
		if (ioViews.empty())
			return;
	}
	// If only other types were selected, the loop struck out nothing, and the full list must not
	// be taken for an answer.
	if (!theAny)
		ioViews.clear();
}

void xwManagerZoneList::getZoneInstances(std::vector<xwZone*>& ioZones, std::vector<std::string>& outLabels)
{
	// The instances are added only for a single selected row; otherwise the caller's own zones are
	// all there is to label.
	if (itsTree->countSelectedNodes() == 1)
	{
		xwTree::nodeVector theRows;
		getSelectedRows(theRows);
		if (!theRows.empty())
			if (xwZone* const theZone = nodeToZone(theRows.front()))
			{
				std::vector<xwZone*> theInstances;
				gConfig.findZonesByName(theZone->getBaseName(), &theInstances, 0);
				ioZones.insert(ioZones.end(), theInstances.begin(), theInstances.end());
			}
	}
	outLabels.clear();
	std::set<std::string> theDomains;
	std::vector<xwZone*> theKept;
	for (xwZone* theZone : ioZones)
	{
		const xwServer* const theServer = theZone->getServer();
		const std::string theDomain = theServer ? theServer->getDirectoryText() : std::string();
		// Of the zones whose servers share a directory text only the first is kept. An empty text
		// is never treated as a match: the texts X, empty, X, empty keep the first, second and
		// fourth zones.
		if (!theDomain.empty() && !theDomains.insert(theDomain).second)
			continue;
		// Zones and labels grow together, so after the swap the label at an index belongs to the
		// zone at the same index.
		theKept.push_back(theZone);
		outLabels.push_back(theZone->getFullNameSuffix(true));
	}
	ioZones.swap(theKept);
}

void xwManagerZoneList::getOptionsSubmenuData(bool& outHasMaster, bool& outHasSlave, bool& outHasStub,
                                              bool& outHasForward, std::vector<xwView*>& outViews)
{
	outHasMaster = outHasSlave = outHasStub = outHasForward = false;
	outViews.clear();
	// Skips a missing view and keeps each view once, in the order in which they are first met.
	auto collect = [&outViews](xwView* inView) {
		if (inView && std::find(outViews.begin(), outViews.end(), inView) == outViews.end())
			outViews.push_back(inView);
	};
	std::vector<xwZone*> theZones;
	getSelectedZones(theZones, sel_rows);
	for (xwZone* theZone : theZones)
	{
		// One selected zone that is not on its server ends the collection without any views; flags
		// set by earlier rows stay as they are.
		if (!theZone->existsOnServer())
		{
			outViews.clear();
			return;
		}
		// A row without this access flag adds neither its type nor its view.
		if (!theZone->getAccessFlag(4))
			continue;
		collect(theZone->getView());
		switch (theZone->getType())
		{
		case zt_master:
		{
			outHasMaster = true;
			std::vector<xwZone*> theInstances;
			// A master row also stands for its other instances, as far as they pass the selected
			// bucket's filter, so a selected master can turn on the slave, stub and forward
			// entries as well.
			getAllInstances(theZone, theInstances, true, false);
			for (xwZone* theInstance : theInstances)
			{
				// An instance that fails these tests is just left out, unlike a selected zone
				// missing on its server, which ends everything.
				if (!theInstance->existsOnServer() || !theInstance->getAccessFlag(4))
					continue;
				switch (theInstance->getType())
				{
				case zt_slave:
					outHasSlave = true;
					collect(theInstance->getView());
					break;
				case zt_stub:
					outHasStub = true;
					collect(theInstance->getView());
					break;
				case zt_forward:
					outHasForward = true;
					collect(theInstance->getView());
					break;
				// Further masters of the name, and the row's own zone met again, add nothing here.
				default:
					break;
				}
			}
			break;
		}
		// Rows that are not masters speak only for themselves; their other instances are not
		// looked up.
		case zt_slave:
			outHasSlave = true;
			break;
		case zt_stub:
			outHasStub = true;
			break;
		case zt_forward:
			outHasForward = true;
			break;
		default:
			break;
		}
	}
}

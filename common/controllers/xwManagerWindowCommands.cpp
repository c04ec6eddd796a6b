// The manager window's numbered commands: which list runs a command, and which commands are
// enabled on either side of the window.
#include <exception>

#include "controllers/xwApplication.h"
#include "controllers/xwCustomFilter.h"
#include "controllers/xwFolderFilter.h"
#include "controllers/xwManagerWindow.h"
#include "controllers/xwManagerWindowSkinBase.h"
#include "debug/qvInfoLog.h"
#include "engine/ManagerLists/xwManagerBucket.h"
#include "engine/ManagerLists/xwManagerList.h"
#include "util/qvMessageReporter.h"

// Routes numbered commands to the list that must carry them out, and works out which of them are
// enabled. For the main side, a list registered here for a command takes precedence over the
// selected list, and the first registration for a command stays in force. The left-hand side goes
// by the type of the selected bucket instead, so a command may act on a folder, a saved filter or
// a whole list. Running and enabling make the same choice of list on the left, so a change to one
// needs the same change in the other.
void xwManagerWindow::addHandledCommand(commandType inCommand, xwManagerList* inList)
{
	const bool theNew = itsCommandHandlers.find(inCommand) == itsCommandHandlers.end();
	qvAssertAs(theNew, "itsCommandHandlers.find(inCommand) == itsCommandHandlers.end()");
	if (theNew)
		itsCommandHandlers[inCommand] = inList;
}

bool xwManagerWindow::doCommand(commandType inCommand)
{
	// A blocked window refuses the command before looking for a handler; getEnabledCommands stops
	// on the same state.
	if (getState() == state_blocked)
		return false;
	xwManagerList* const theList = getSelectedList();
	qvAssertAs(theList, "getSelectedList()");
	try
	{
		const auto theHandler = itsCommandHandlers.find(inCommand);
		// A registered entry settles the matter: its answer is returned and the selected list is
		// not tried, even when that answer is false.
		if (theHandler != itsCommandHandlers.end())
		{
			qvAssertAs(theHandler->second, "cmdHandlerIter->second");
			return theHandler->second && theHandler->second->doCommand(inCommand, false, nullptr);
		}
		if (inCommand == cmd_saveFilter)
			return false;
		if (inCommand == cmd_editFilter)
		{
			if (itsSelectedBucket && itsSelectedBucket->getType() == xwManagerBucket::type_filter)
				qvAssertAs(dynamic_cast<xwCustomFilter*>(itsSelectedBucket->getFilter()), "aFilt");
			return false;
		}
		return theList && theList->doCommand(inCommand, false, nullptr);
	}
	catch (const std::exception& theException)
	{
		// After an exception the method falls through to the last return, so the caller gets the
		// same false as for a command that was not carried out.
		qvExceptionHandler::displayException(theException);
	}
	catch (...)
	{
		qvExceptionHandler::displayUnhandledException(9);
	}
	return false;
}

void xwManagerWindow::doCommandLeftHand(commandType inCommand)
{
	qvAssertAs(itsSelectedBucket, "itsSelectedBucket");
	try
	{
		// Copy comes before the test for a list because it needs just the selected node's text. A
		// bucket without a list can therefore still be copied.
		if (inCommand == cmd_copy)
		{
			if (xwTree::node* const theNode = itsBucketTree.getSelectedNode())
				if (gApp)
					gApp->setClipboard(theNode->getStr());
			return;
		}
		if (!itsSelectedBucket || !itsSelectedBucket->getList())
			return;
		xwManagerList* const theList = itsSelectedBucket->getList();
		switch (itsSelectedBucket->getType())
		{
		case xwManagerBucket::type_folder:
		{
			// The cast gives null when the bucket's filter is of another class, and the command is
			// then dropped.
			xwFolderFilter* const theFilter = dynamic_cast<xwFolderFilter*>(itsSelectedBucket->getFilter());
			qvAssertAs(theFilter, "foldFilt");
			if (theFilter)
				theList->doCommandOnFolder(inCommand, theFilter);
			break;
		}
		case xwManagerBucket::type_filter:
		{
			xwCustomFilter* const theFilter = dynamic_cast<xwCustomFilter*>(itsSelectedBucket->getFilter());
			qvAssertAs(theFilter, "filt");
			if (theFilter)
				theList->doCommandOnFilter(inCommand, theFilter);
			break;
		}
		case xwManagerBucket::type_list:
		{
			const xwManagerBucket* const theParent = itsSelectedBucket->getParent();
			// The parent's list runs the command if there is one. With list A on the parent and
			// list B on the bucket, A gets the command along with the bucket's filter; a bucket
			// without a parent uses B.
			xwManagerList* const theRunner = theParent && theParent->getList() ? theParent->getList() : theList;
			theRunner->doCommand(inCommand, true, itsSelectedBucket->getFilter());
			break;
		}
		default:
			qvAssert(false);
			break;
		}
	}
	catch (const std::exception& theException)
	{
		qvExceptionHandler::displayException(theException);
	}
	catch (...)
	{
		qvExceptionHandler::displayUnhandledException(10);
	}
}

void xwManagerWindow::getEnabledCommands(commandMap& ioMap)
{
	xwManagerList* const theList = getSelectedList();
	if (!theList || getState() == state_blocked)
		return;
	// The list answers first, because the lines below read its entries and overwrite some of them.
	theList->getEnabledCommands(ioMap, false, nullptr);
	// A list that gives its own answer for drilling down keeps it; otherwise the answer for
	// opening is used, so open = true gives drill down = true.
	if (ioMap.find(cmd_drillDown) == ioMap.end())
		ioMap[cmd_drillDown] = ioMap[cmd_open];
	ioMap[cmd_saveFilter] = !itsQuickFilter.getFilterStr().empty() && itsSelectedBucket->canAddSavedFilter();
	ioMap[cmd_editFilter] =
	    itsSelectedBucket->getType() == xwManagerBucket::type_filter && itsSelectedBucket->isEditable();
	ioMap[cmd_windowCommand100] = true;
	ioMap[cmd_windowCommand101] = true;
}

void xwManagerWindow::getEnabledCommandsLeftHand(commandMap& ioMap)
{
	if (!itsSelectedBucket)
		return;
	// Set before the test for a list, matching the order in doCommandLeftHand.
	ioMap[cmd_copy] = true;
	xwManagerList* const theList = itsSelectedBucket->getList();
	if (!theList)
		return;
	switch (itsSelectedBucket->getType())
	{
	case xwManagerBucket::type_folder:
	{
		xwFolderFilter* const theFilter = dynamic_cast<xwFolderFilter*>(itsSelectedBucket->getFilter());
		qvAssertAs(theFilter, "foldFilt");
		if (theFilter)
			theList->getEnabledCommandsOnFolder(ioMap, theFilter);
		break;
	}
	case xwManagerBucket::type_filter:
	{
		xwCustomFilter* const theFilter = dynamic_cast<xwCustomFilter*>(itsSelectedBucket->getFilter());
		qvAssertAs(theFilter, "filt");
		if (theFilter)
			theList->getEnabledCommandsOnFilter(ioMap, theFilter);
		break;
	}
	case xwManagerBucket::type_list:
	{
		const xwManagerBucket* const theParent = itsSelectedBucket->getParent();
		// The list asked here is the one doCommandLeftHand would run the command on, with the same
		// true and the same filter.
		xwManagerList* const theRunner = theParent && theParent->getList() ? theParent->getList() : theList;
		theRunner->getEnabledCommands(ioMap, true, itsSelectedBucket->getFilter());
		break;
	}
	default:
		qvAssert(false);
		break;
	}
}

void xwManagerWindow::doSelectAll(xwTree* inTree)
{
	if (!inTree)
		return;
	inTree->selectAll();
	reloadTree(inTree);
}


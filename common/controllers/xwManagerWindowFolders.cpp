// The manager window: folder membership, deleting and moving folders, and moving saved filters into
// folders. Each change runs on a command thread that then reloads the folders and saved filters.
#include "controllers/qvDialogManager.h"
#include "controllers/xwCustomFilter.h"
#include "controllers/xwManagerWindow.h"
#include "engine/xwConfiguration.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvMessage.h"
#include "netrequests/vuzNReqDeleteFolder.h"
#include "netrequests/vuzNReqGetFiltersAndFolders.h"
#include "netrequests/vuzNReqPlaceInFolder.h"
#include "netrequests/vuzNReqRemoveFromFolder.h"
#include "netrequests/vuzNReqUpdateFilter.h"
#include "netrequests/vuzNReqUpdateFolder.h"
#include "threads/xwCommandThread.h"
#include "users/xwUserInfo.h"
#include "util/qvStringUtils.h"
#include "voskdns/vuzNetTypes.h"

namespace
{
// The change, then the reload of the folders and saved filters; each goes on when the other fails.
xwCommandThread* folderThread(qvNetRequest* inChange)
{
	// The thread starts without a request of its own and gets both through addRequest, whereas the
	// methods that wait for their result pass a single request to the constructor.
	auto* const theThread = new xwCommandThread(nullptr, true, false, std::string(), 0);
	theThread->addRequest(inChange, true, true);
	// Added second so that the reload fetches the folders as they are after the change.
	theThread->addRequest(new vuzNReqGetFiltersAndFolders(), true, true);
	return theThread;
}
}

// Ties the right to change a folder to the type of object it holds: a folder of ranges needs
// canAdminIPAM(), for instance. A type not listed here is refused for every user.
bool xwManagerWindow::canAdminFolderType(un32 inObjectType)
{
	switch (inObjectType)
	{
	case objectType_dnsZone:
		return gUser.canAdminDNS();
	case objectType_range:
		return gUser.canAdminIPAM();
	case objectType_dhcpScope:
		return gUser.canAdminDHCP();
	default:
		return false;
	}
}

bool xwManagerWindow::getAdministeredFolder(un32 inFolderID, xwFolder& outFolder)
{
	// The lookup must come first, since it fills in the type that the right is judged by. False
	// means either an unknown folder or a missing right, and callers can't tell which.
	return gConfig.getFolderByID(inFolderID, outFolder) && canAdminFolderType(outFolder.itsObjectType);
}

void xwManagerWindow::placeInFolder(const std::vector<un32>& inObjectIDs, un32 inFolderID)
{
	xwFolder theFolder;
	if (!getAdministeredFolder(inFolderID, theFolder))
		return;
	// Nothing waits for this thread, so the method returns before the change is known to have
	// worked. The reload queued behind the change brings in the result.
	xwThreadLauncher::launchThread(folderThread(new vuzNReqPlaceInFolder(inFolderID, inObjectIDs)),
	                               qvMessage("Updating folders"), this, xwThreadLauncher::flags_window);
}

void xwManagerWindow::removeFromFolder(un32 inFolderID, const std::vector<un32>& inObjectIDs)
{
	xwFolder theFolder;
	if (!getAdministeredFolder(inFolderID, theFolder))
		return;
	xwThreadLauncher::launchThread(folderThread(new vuzNReqRemoveFromFolder(inFolderID, inObjectIDs)),
	                               qvMessage("Updating folders"), this, xwThreadLauncher::flags_window);
}

// True means that the deletion was launched, not that it succeeded. False covers an unknown
// folder, a missing right and a user who declined.
bool xwManagerWindow::doCmdDeleteFolder(un32 inFolderID)
{
	xwFolder theFolder;
	if (!getAdministeredFolder(inFolderID, theFolder))
		return false;
	// Asked after the check above, which supplies the name and spares the user a question about a
	// folder that would be refused anyway.
	if (!qvDialogManager::askUser("Are you sure you want to delete the folder " +
	                              qvStringUtils::quoteString(theFolder.itsName) + "?"))
		return false;
	xwThreadLauncher::launchThread(folderThread(new vuzNReqDeleteFolder(inFolderID)), qvMessage("Updating folders"),
	                               this, xwThreadLauncher::flags_window);
	return true;
}

void xwManagerWindow::doPlaceFilterInFolder(xwCustomFilter* inFilter, un32 inFolderID)
{
	if (!inFilter || inFilter->getInfoFlag())
		return;
	inFilter->setFolderID(inFolderID);
	vuzFilterInfo theInfo;
	// Fetches the stored record so that just its filter text is replaced below and its other
	// fields go back unchanged.
	gConfig.getCustomFilter(inFilter->getID(), theInfo);
	// The folder's ID is written into the filter text itself, and this same text goes both to the
	// request and to gConfig.
	theInfo.filter = xwCustomFilter::asString(inFilter->getObjectType(), inFilter->getName(),
	                                          inFilter->getFilterStr(), inFolderID);
	qvProgressThread* const theThread = xwThreadLauncher::launchThread(
	    new xwCommandThread(new vuzNReqUpdateFilter(inFilter->getID(), theInfo.filter), true, false, std::string(), 0),
	    qvMessage("Updating filters"), this, xwThreadLauncher::flags_window);
	// The stored configuration and the tree are touched only once the wait reports success.
	if (!waitOnThread(theThread, nullptr))
		return;
	gConfig.updateCustomFilter(theInfo);
	updateBucketTree();
}

void xwManagerWindow::doPlaceFolderInFolder(un32 inFolderID, un32 inParentFolderID)
{
	// The same folder right as every other folder change; the central server checks it again.
	xwFolder theFolder;
	if (!getAdministeredFolder(inFolderID, theFolder))
		return;
	// Just the parent changes; the type and name sent below are those found by the lookup, as the
	// request carries all of them.
	theFolder.setParentID(inParentFolderID);
	qvProgressThread* const theThread = xwThreadLauncher::launchThread(
	    new xwCommandThread(new vuzNReqUpdateFolder(inFolderID, inParentFolderID,
	                                                static_cast<objectType>(theFolder.itsObjectType), theFolder.itsName),
	                        true, false, std::string(), 0),
	    qvMessage("Updating folders"), this, xwThreadLauncher::flags_window);
	if (!waitOnThread(theThread, nullptr))
		return;
	// This thread has no reload request, unlike those from folderThread, so the local copy is
	// updated by hand before the tree is.
	gConfig.updateFolder(theFolder);
	updateBucketTree();
}

bool xwManagerWindow::doCmdCreateFolder(un32, objectType)
{
	return false;
}

bool xwManagerWindow::doCmdRenameFolder(un32)
{
	return false;
}

bool xwManagerWindow::addCustomFilter(xwManagerBucket*, const std::string&)
{
	return false;
}

bool xwManagerWindow::delCustomFilter(xwCustomFilter*)
{
	return true;
}

void xwManagerWindow::editCustomFilter(xwCustomFilter*) {}

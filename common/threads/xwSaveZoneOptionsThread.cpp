/*
 * Saves the changed zone options one zone after another and passes on what the server reports
 * back. For unbound servers, the modification time read after one save goes into the next save on
 * the same server. A changed zone category is written to the zone object at once, while the
 * manager window is told after the last save. The records belong to the caller, are modified in
 * place and must outlive the thread.
 */
#include "threads/xwSaveZoneOptionsThread.h"

#include <cstdint>
#include <map>

#include "controllers/xwApplication.h"
#include "controllers/xwManagerWindow.h"
#include "debug/qvInfoLog.h"
#include "engine/xwServer.h"
#include "engine/xwZone.h"
#include "netrequests/xwNReqGetZoneOptions.h"
#include "netrequests/xwNReqSaveZoneOptions.h"
#include "voskdns/voskNameServerType.h"

namespace
{
constexpr const char* kModificationTime = "modTime";
}

xwSaveZoneOptionsThread::xwSaveZoneOptionsThread(std::vector<xwZoneOptionsWindow::zoneOptions>& ioZoneOptions,
                                                 const std::string& inSaveComment, bool inSaveFlag)
    : itsZoneOptions(&ioZoneOptions), itsSaveFlag(inSaveFlag), itsSaveComment(inSaveComment)
{
}

xwSaveZoneOptionsThread::~xwSaveZoneOptionsThread()
{
	stopAndWait(stopReason_none);
}

void xwSaveZoneOptionsThread::run()
{
	setProgressValues(0, static_cast<un32>(itsZoneOptions->size()), 0);
	// Server ID to the last configuration time read from it; 0 until one was read.
	std::map<un32, int32> theModificationTimes;
	bool theCategoryChanged = false;
	for (xwZoneOptionsWindow::zoneOptions& theRecord : *itsZoneOptions)
	{
		if (!theRecord.changed)
		{
			// Unchanged records count as steps too, so the progress reaches its end without a
			// completeProgress call.
			moveProgress(1);
			continue;
		}
		xwZone* const theZone = theRecord.zone;
		xwServer* const theServer = theZone->getServer();
		qvAssert(!theZone->getServer()->isCloudService());
		const un32 theServerID = theServer->getID();
		const bool theTimed = theServer->getNameServerSubType() == voskNameServerSubType_unbound;
		if (theTimed)
		{
			// Looking up a server not seen before adds it with 0, and the options then keep the
			// time they came with. With two zones on one server, the first is saved that way and
			// the second with the time read back after the first save.
			const int32 theTime = theModificationTimes[theServerID];
			if (theTime != 0)
				theRecord.options.putString(kModificationTime, std::to_string(theTime));
		}
		bool theReloadFailed = false;
		voskZoneCategory theCategory = voskZoneCategory_unknown;
		xwNReqSaveZoneOptions theSave(theZone->getZoneID(), theServerID, true, &theRecord.options, itsSaveFlag,
		                              itsSaveComment, theReloadFailed, theCategory);
		doRequest(theSave, true, nullptr, true);
		if (theTimed)
		{
			// A fresh set for the answer, so the caller's options are not overwritten; just the
			// time is taken from it. If the read fails, the time stored earlier for this server
			// stays.
			qvProperties theReadBack;
			xwNReqGetZoneOptions theRead;
			theRead.getZoneOption(theZone->getZoneID(), theServerID, true, &theReadBack);
			// A failed read leaves its error for the owner; the saves go on.
			if (doRequest(theRead, false, nullptr, true))
				theModificationTimes[theServerID] = theReadBack.getInt32Def(kModificationTime, 0, INT32_MIN, INT32_MAX);
		}
		if (theReloadFailed && gApp)
			gApp->logToConsole(qvMessage("Unable to reload the DNS Server $s", 's', theServer->getName()));
		// The save's reply supplies the category; the zone object is touched just when it differs.
		if (theCategory != theZone->getZoneCategory())
		{
			theZone->setZoneCategory(theCategory);
			theCategoryChanged = true;
		}
		moveProgress(1);
	}
	// One changed category is enough to announce every changed record, including those whose own
	// category stayed the same.
	if (theCategoryChanged && gApp && gApp->getManagerWindow())
		for (xwZoneOptionsWindow::zoneOptions& theRecord : *itsZoneOptions)
			if (theRecord.changed)
				gApp->getManagerWindow()->zoneCategoryHasChanged(theRecord.zone);
	setSuccess(true);
}

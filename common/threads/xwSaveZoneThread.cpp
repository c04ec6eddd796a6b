/*
 * Saves one zone's record changes on a worker thread, then creates the wanted slave zones and
 * clones zone options. The save in run comes first because both later steps work with the zone ID,
 * which a new zone must have by then. Results such as itsNewSerial, itsNewRecordIDs and
 * itsAssignedAddresses stay in members for the owner to read. An exception from the save leaves
 * run, while errors after it are reported to the user and do not take back the success.
 */
#include "threads/xwSaveZoneThread.h"

#include <exception>

#include "controllers/xwApplication.h"
#include "datastruct/qvRecordChangeList.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwView.h"
#include "engine/xwZone.h"
#include "netrequests/xwNReqCreateSlaveZone.h"
#include "netrequests/xwNReqGetZoneOptions.h"
#include "netrequests/xwNReqSaveZoneOptions.h"
#include "threads/xwSlaveZoneNotice.h"
#include "util/qvMessageReporter.h"
#include "util/qvProperties.h"

namespace
{
// The $s is filled with the server name that is passed to qvMessage under the letter 's'.
constexpr const char* kCannotCloneOptions = "Unable to clone zone options from zone on server $s";
constexpr const char* kCannotReloadServer = "Unable to reload the DNS Server $s";
}

xwSaveZoneThread::xwSaveZoneThread(xwZone* inZone, qvRecordChangeList* ioChangeList, un32 inIPAMRangeID,
                                   bool inZoneReplaced, const std::string& inSaveComment,
                                   const std::vector<xwZone*>& inSlaveZones,
                                   const std::vector<vuzCustomFieldValue>& inCustomFieldValues,
                                   const std::map<un32, un32>& inZoneOptionSources)
    : itsZone(inZone), itsChangeList(ioChangeList), itsIPAMRangeID(inIPAMRangeID), itsZoneReplaced(inZoneReplaced),
      itsSaveComment(inSaveComment), itsSlaveZones(inSlaveZones), itsZoneOptionSources(inZoneOptionSources),
      itsCustomFieldValues(inCustomFieldValues)
{
}

// Leaves the slave list, the option sources and the custom field values empty, so run does the
// save alone.
xwSaveZoneThread::xwSaveZoneThread(xwZone* inZone, qvRecordChangeList* ioChangeList, un32 inIPAMRangeID,
                                   const std::string& inSaveComment)
    : itsZone(inZone), itsChangeList(ioChangeList), itsIPAMRangeID(inIPAMRangeID), itsZoneReplaced(false),
      itsSaveComment(inSaveComment)
{
}

xwSaveZoneThread::~xwSaveZoneThread()
{
	// Has to happen in this destructor and not in a base one: the running thread uses this class's
	// members, which are destroyed before the base part.
	stopAndWait(stopReason_none);
}

void xwSaveZoneThread::run()
{
	throwIfWexholdConnectionBroken();
	// Lives to the end of run, so one batch mode spans the save, the slave zones and the option
	// cloning.
	xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_zones);
	const un32 theSlaves = static_cast<un32>(itsSlaveZones.size());
	// An existing zone counts 3 steps, a new one 4 plus one for each slave. Cloning adds one for
	// the zone and one for each slave, so a new zone with 2 slaves and option sources gives 4 + 2
	// + 3 = 9.
	un32 theSteps = itsZone->existsOnServer() ? 3 : 4 + theSlaves;
	if (!itsZoneOptionSources.empty())
		theSteps += theSlaves + 1;
	setProgressValues(0, theSteps, 0);
	itsNewSerial = doSave(itsZone, itsChangeList, itsIPAMRangeID, true, itsZoneReplaced, itsSaveComment,
	                      itsCustomFieldValues, itsNewRecordIDs);
	// The zone is saved: the editor must take the new record IDs and serial, so the thread
	// succeeds from here on. A slave creation or cloning cut short is told to the user instead.
	try
	{
		if (!itsSlaveZones.empty())
			doCreateOnSlaves();
		if (!itsZoneOptionSources.empty())
			doCloneZoneOptions();
	}
	catch (const std::exception& theException)
	{
		qvMessageReporter::reportMessage(qvMessageReporter::level_error,
		                                 qvThread::exceptionToErrorMessage(theException));
		// Once shown, the error is dropped so that it does not stay on a thread that ends in
		// success.
		clearThreadError();
	}
	completeProgress();
	setSuccess(true);
}

void xwSaveZoneThread::handleAssignedAddresses(qvRecordChangeList* ioChangeList, const assignedAddressList& inAddresses)
{
	xwUpdateRecordsThread::handleAssignedAddresses(ioChangeList, inAddresses);
	for (const auto& [theIndex, theAddress] : inAddresses)
	{
		// theIndex is a position in the change list; what is kept for the owner is the entry's
		// newRecNo together with the address.
		const qvRecordChangeList::entry& theEntry = ioChangeList->getNthEntry(theIndex);
		qvAssert(theEntry.afterRecord().type() == kARecord);
		itsAssignedAddresses.push_back({static_cast<un32>(theEntry.newRecNo), theAddress.asIPAddress()});
	}
}

void xwSaveZoneThread::doCreateOnSlaves()
{
	for (xwZone* const theSlave : itsSlaveZones)
	{
		// Zones of another type, or already on their server, are skipped but still move the
		// progress.
		if (theSlave->getType() == zt_slave && !theSlave->existsOnServer())
		{
			qvAssert(!theSlave->isZoneScope());
			// Relies on run having saved the zone first, as its ID is sent with each slave.
			qvAssert(itsZone->getZoneID() != kNoObjectID);
			xwServer* const theServer = theSlave->getServer();
			const xwView* const theView = theSlave->getView();
			xwNReqCreateSlaveZone theRequest;
			theRequest.createZone(theServer->getID(), theView ? theView->getName(false) : std::string(),
			                      theSlave->getBaseName(), zt_slave, false, zxZoneReplication_none, std::string(), false,
			                      false, std::vector<qvIPv6>(), itsSaveComment, itsZone->getZoneID());
			// With false as second argument a failed request returns false, so the error can be
			// reported here and the next slave still gets its turn.
			if (doRequest(theRequest, false, nullptr, true))
			{
				if (theRequest.notifyFailed())
					xwSlaveZoneNotice::report(theServer->getName());
				theSlave->setExistsOnServer(true);
				gConfig.updateZoneID(theSlave, theRequest.getZoneID());
			}
			else
			{
				qvMessageReporter::reportMessage(qvMessageReporter::level_error, getThreadError());
				clearThreadError();
			}
		}
		moveProgress(1);
	}
}

void xwSaveZoneThread::doCloneZoneOptions()
{
	std::vector<xwZone*> theZones{itsZone};
	theZones.insert(theZones.end(), itsSlaveZones.begin(), itsSlaveZones.end());
	for (xwZone* const theZone : theZones)
	{
		xwServer* const theServer = theZone->getServer();
		const un32 theServerID = theServer->getID();
		const auto theSource = itsZoneOptionSources.find(theServerID);
		// Sources are found by server, so the zone and its slaves can each take options from a
		// different zone.
		if (theSource == itsZoneOptionSources.end())
		{
			qvMessageReporter::reportMessage(qvMessageReporter::level_error,
			                                 qvMessage(kCannotCloneOptions, 's', theServer->getName()));
			moveProgress(1);
			continue;
		}
		qvProperties theCloned;
		qvProperties theCurrent;
		xwNReqGetZoneOptions theSourceRequest;
		// The source zone's options go into theCloned and the target's own into theCurrent. The
		// second read is tried only if the first worked, and nothing is saved unless both did.
		theSourceRequest.getZoneOption(theSource->second, theServerID, true, &theCloned);
		bool theRead = doRequest(theSourceRequest, false, nullptr, true);
		if (theRead)
		{
			xwNReqGetZoneOptions theCurrentRequest;
			theCurrentRequest.getZoneOption(theZone->getZoneID(), theServerID, true, &theCurrent);
			theRead = doRequest(theCurrentRequest, false, nullptr, true);
		}
		if (!theRead)
		{
			clearThreadError();
			qvMessageReporter::reportMessage(qvMessageReporter::level_error,
			                                 qvMessage(kCannotCloneOptions, 's', theServer->getName()));
			moveProgress(1);
			continue;
		}
		// The target keeps its own zone file.
		std::string theFile;
		// If the source has file "a" and the target "b", "b" is saved. If the target has none, the
		// entry is erased, so the source's file name is never carried over.
		if (theCurrent.getString("file", theFile))
			theCloned.putString("file", theFile);
		else
			theCloned.erase("file");
		bool theReloadFailed = false;
		voskZoneCategory theCategory = voskZoneCategory_unknown;
		// The request fills theReloadFailed and theCategory, so both must live until doRequest
		// returns, and they are used only after it succeeds.
		xwNReqSaveZoneOptions theSave(theZone->getZoneID(), theServerID, true, &theCloned, true, std::string(),
		                              theReloadFailed, theCategory);
		if (doRequest(theSave, false, nullptr, true))
		{
			theZone->setZoneCategory(theCategory);
			// A failed reload does not count as a failed save; it is only logged, and only where
			// there is an application object.
			if (theReloadFailed && gApp)
				gApp->logToConsole(qvMessage(kCannotReloadServer, 's', theServer->getName()));
		}
		else
			clearThreadError();
		moveProgress(1);
	}
}

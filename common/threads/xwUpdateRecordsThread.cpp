/*
 * Sends a zone's change list to the server in one request, then brings the zone object and the
 * list into line with the reply. The update and the create branch fill the same address list,
 * whose pairs refer to change-list entries by index, so the entries must keep their order until
 * handleAssignedAddresses has run.
 */
#include "threads/xwUpdateRecordsThread.h"

#include "controllers/xwApplication.h"
#include "datastruct/qvRecordChangeList.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwView.h"
#include "engine/xwZone.h"
#include "netrequests/xwNReqCreateZone.h"
#include "netrequests/xwNReqUpdateZone.h"

xwUpdateRecordsThread::~xwUpdateRecordsThread()
{
	stopAndWait(stopReason_none);
}

std::string xwUpdateRecordsThread::doSave(xwZone* inZone, qvRecordChangeList* ioChangeList, un32 inIPAMRangeID,
                                          bool inFlag, bool inZoneReplaced, const std::string& inSaveComment,
                                          const std::vector<vuzCustomFieldValue>& inCustomFieldValues,
                                          std::vector<std::pair<un32, un32>>& outNewRecordIDs)
{
	std::string theSerial;
	assignedAddressList theAddresses;
	std::vector<std::string> theErrors;
	if (inZone->existsOnServer())
	{
		xwNReqUpdateZone theRequest;
		theRequest.updateZone(inZone->getZoneID(), ioChangeList, inSaveComment, inIPAMRangeID, !inFlag, true,
		                      inZoneReplaced, &outNewRecordIDs, &theAddresses, &theErrors);
		doRequest(theRequest, true, nullptr, true);
		theSerial = theRequest.getSerial();
		inZone->setZoneCategory(theRequest.getZoneCategory());
	}
	else
	{
		// Creation needs a zone that is no scope and whose category is already known; the update
		// branch instead takes the category from the reply.
		qvAssert(!inZone->isZoneScope());
		qvAssert(inZone->getZoneCategory() != voskZoneCategory_unknown);
		xwNReqCreateZone theRequest;
		const xwView* const theView = inZone->getView();
		theRequest.createZone(inZone->getServer()->getID(), theView ? theView->getName(false) : std::string(),
		                      inZone->getBaseName(), ioChangeList, inZone->isADIntegrated(), inZone->getReplication(),
		                      inZone->getPartitionName(), inSaveComment, inIPAMRangeID, !inFlag, true,
		                      inCustomFieldValues, &outNewRecordIDs, &theAddresses);
		doRequest(theRequest, true, nullptr, true);
		theSerial = theRequest.getSerial();
		gConfig.updateZoneID(inZone, theRequest.getZoneID());
	}
	handleAssignedAddresses(ioChangeList, theAddresses);
	moveProgress(1);
	// Reached only when the request did not throw, so after a failed creation the next save tries
	// to create the zone again.
	inZone->setExistsOnServer(true);
	// Creation passes no error list, so it clears the flag. Errors of an update do not stop the
	// save: they are logged and the serial is still returned.
	itsHasErrorMessages = !theErrors.empty();
	if (gApp)
		for (const std::string& theError : theErrors)
			gApp->logToConsole(theError);
	moveProgress(1);
	return theSerial;
}

void xwUpdateRecordsThread::handleAssignedAddresses(qvRecordChangeList* ioChangeList,
                                                    const assignedAddressList& inAddresses)
{
	for (const auto& [theIndex, theAddress] : inAddresses)
	{
		// The entry is changed in a local object, so it has to be stored back under the same
		// index.
		qvRecordChangeList::entry theEntry = ioChangeList->getNthEntry(theIndex);
		qvAssert(theEntry.afterRecord().type() == kARecord);
		theEntry.ownAfter().setData(theAddress.dottedFormat(true));
		ioChangeList->setNthEntry(theIndex, theEntry);
	}
}

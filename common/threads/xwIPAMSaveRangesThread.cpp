/*
 * Saves IP ranges in two stages that share one ID list. save() sends the change or creation and
 * adds the IDs the server reports; run() then re-reads all IDs in the list into the cache. The
 * re-read also follows a failed save, provided a defined ID is left.
 */
#include "threads/xwIPAMSaveRangesThread.h"

#include <algorithm>

#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "messages/qvException.h"
#include "netrequests/vuzNReqGetIPAMRanges.h"
#include "netrequests/vuzNReqIPAMCreateRange.h"
#include "netrequests/vuzNReqIPAMModifyRanges.h"
#include "netrequests/vuzNReqPlaceInFolder.h"
#include "util/qvMessageReporter.h"

xwIPAMSaveRangesThread::xwIPAMSaveRangesThread(const std::vector<xwIPAMRange>& inBeforeRanges,
                                               const std::vector<xwIPAMRange>& inAfterRanges, un32 inFolderID,
                                               const std::string& inSaveComment)
    : itsBeforeRanges(inBeforeRanges), itsAfterRanges(inAfterRanges), itsFolderID(inFolderID),
      itsSaveComment(inSaveComment)
{
	qvAssert(inBeforeRanges.size() == inAfterRanges.size());
}

xwIPAMSaveRangesThread::~xwIPAMSaveRangesThread()
{
	stopAndWait(stopReason_none);
}

void xwIPAMSaveRangesThread::save(std::vector<un32>& ioRangeIDs)
{
	if (ioRangeIDs.empty())
		return;
	// The first ID alone picks the path: a defined one means modifying, the undefined one means
	// creating from the first after range.
	if (ioRangeIDs[0] != kNoObjectID)
	{
		vuzNReqIPAMModifyRanges theRequest(itsBeforeRanges, itsAfterRanges, itsSaveComment);
		doRequest(theRequest, true, nullptr, true);
		ioRangeIDs.insert(ioRangeIDs.end(), theRequest.getIDs().begin(), theRequest.getIDs().end());
		setSuccess(true);
		return;
	}
	vuzNReqIPAMCreateRange theRequest(itsAfterRanges[0], itsSaveComment);
	doRequest(theRequest, true, nullptr, true);
	const un32 theNewID = theRequest.getNewRangeID();
	// The new ID takes the place of the undefined one, which run() would otherwise strip before
	// the re-read. If the server assigns 41 and also reports 12, the list becomes 41, 12.
	ioRangeIDs[0] = theNewID;
	ioRangeIDs.insert(ioRangeIDs.end(), theRequest.getIDs().begin(), theRequest.getIDs().end());
	setSuccess(true);
	// By now the range exists and its ID is in the list, so run() still re-reads it when placing
	// it in the folder fails.
	if (itsFolderID != kNoObjectID)
	{
		vuzNReqPlaceInFolder thePlace(itsFolderID, {theNewID});
		doRequest(thePlace, true, nullptr, true);
		gConfig.addToFolder(itsFolderID, {theNewID});
	}
}

void xwIPAMSaveRangesThread::run()
{
	throwIfWexholdConnectionBroken();
	setProgressValues(0, static_cast<un32>(itsAfterRanges.size()), 0);
	std::vector<un32> theRangeIDs;
	for (size_t i = 0; i < itsAfterRanges.size(); ++i)
	{
		if (i < itsBeforeRanges.size())
			qvAssert(itsBeforeRanges[i].rangeId == itsAfterRanges[i].rangeId);
		theRangeIDs.push_back(itsAfterRanges[i].rangeId);
		qvAssert((theRangeIDs[i] != kNoObjectID) || (theRangeIDs.size() == 1));
	}

	try
	{
		save(theRangeIDs);
	}
	catch (const qvException& theError)
	{
		// The refusal is reported here and cleared from the thread. The list still holds the
		// original IDs, so the re-read below brings the server's current ranges into the cache.
		if (theError.code() == kModifiedByOtherUser)
		{
			qvAssert(theError.message().hasParam('n'));
			clearThreadError();
			qvMessageReporter::reportMessage(qvErrorMessage(
			    kModifiedByOtherUser,
			    "Can't save the range \"$n\" because it has been modified by another user.  Please close the window "
			    "and try again.",
			    'n', theError.message().hasParam('n') ? theError.message().getParam('n') : std::string()));
		}
		else
			handleException(theError);
	}

	// A range the server did not create has no ID to re-read; with no ID left there is nothing to
	// re-read (an empty list would ask for every range).
	theRangeIDs.erase(std::remove(theRangeIDs.begin(), theRangeIDs.end(), kNoObjectID), theRangeIDs.end());
	if (!theRangeIDs.empty())
	{
		// The re-read's own failure ends the run; the error of the save, if any, stays otherwise.
		const qvErrorMessage theSaveError = getThreadError();
		std::vector<xwIPAMRange> theRanges;
		vuzNReqGetIPAMRanges theRequest(theRangeIDs, theRanges);
		doRequest(theRequest, true, nullptr, true);
		if (!theSaveError.empty())
			itsErrorMessage = theSaveError;
		gConfig.updateIPAMRanges(theRanges);
	}
	completeProgress();
}

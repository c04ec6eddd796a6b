/*
 * Deletes the addresses with one request and, if a range was given, follows with two more that
 * refresh it. The delete's answer lands in itsResult, which decides whether the refresh takes
 * place and becomes the success flag. The queue inherited from the command thread is run in either
 * case, unless a request has thrown before.
 */
#include "threads/xwRemoveAddressesThread.h"

#include "engine/xwConfiguration.h"
#include "engine/xwIPAMRange.h"
#include "netrequests/vuzNReqGetIPAMRanges.h"
#include "netrequests/vuzNReqIPAMDeleteAddresses.h"
#include "netrequests/vuzNReqIPAMGetDeviceList.h"

xwRemoveAddressesThread::xwRemoveAddressesThread(const std::vector<un32>& inAddressIDs,
                                                 const std::string& inSaveComment)
    : xwRemoveAddressesThread(inAddressIDs, kNoObjectID, nullptr, inSaveComment)
{
}

xwRemoveAddressesThread::xwRemoveAddressesThread(const std::vector<un32>& inAddressIDs, un32 inRangeID,
                                                 xwIPAMRangeListInterface* inRangeList,
                                                 const std::string& inSaveComment)
    : xwCommandThread(nullptr, true, false), itsAddressIDs(inAddressIDs), itsRangeID(inRangeID),
      itsRangeList(inRangeList), itsSaveComment(inSaveComment)
{
}

xwRemoveAddressesThread::~xwRemoveAddressesThread()
{
	stopAndWait(stopReason_none);
}

void xwRemoveAddressesThread::run()
{
	// One step for the delete alone, three with the device list and the range. When the server
	// refuses the delete, the progress stands at 1 of 3 until completeProgress closes the gap.
	setProgressValues(0, itsRangeID == kNoObjectID ? 1 : 3, 0);
	{
		vuzNReqIPAMDeleteAddresses theDelete(itsAddressIDs, itsSaveComment, itsResult);
		doRequest(theDelete, true, nullptr, true);
	}
	moveProgress(1);
	// After a refusal there is nothing new to show, and without a receiver the device list has
	// nowhere to go.
	if (itsRangeID != kNoObjectID && itsResult && itsRangeList)
	{
		{
			vuzNReqIPAMGetDeviceList theDevices(itsRangeList, itsRangeID);
			doRequest(theDevices, true, nullptr, true);
		}
		moveProgress(1);
		// Declared outside the block because the ranges are still needed after the request that
		// fills them is gone.
		std::vector<xwIPAMRange> theRanges;
		{
			vuzNReqGetIPAMRanges theRange(std::vector<un32>{itsRangeID}, theRanges);
			doRequest(theRange, true, nullptr, true);
		}
		gConfig.updateIPAMRanges(theRanges);
		moveProgress(1);
	}
	// Entries the owner queued as well.
	runQueue();
	completeProgress();
	setSuccess(itsResult);
}

/*
 * Removes IP ranges, then DHCP scopes, at the central server and brings the cache in line. run()
 * gathers two ID lists on the way: ranges to drop from the cache and ranges to read again. The
 * cached ranges are touched only after both removals, drop first and re-read second, because an ID
 * may stand in both lists.
 */
#include "threads/xwDeleteIPAMRangeThread.h"

#include "engine/xwConfiguration.h"
#include "engine/xwIPAMRange.h"
#include "messages/qvException.h"
#include "messages/qvStandardTexts.h"
#include "netrequests/qdNReqDeleteScopes.h"
#include "netrequests/vuzNReqGetIPAMRanges.h"
#include "netrequests/vuzNReqIPAMRemoveRanges.h"
#include "users/xwUserInfo.h"

xwDeleteIPAMRangeThread::xwDeleteIPAMRangeThread(const std::vector<un32>& inRangeIDs,
                                                 const std::vector<un32>& inScopeInstanceIDs,
                                                 const std::vector<un32>& inRelatedRangeIDs, bool inFirstScopeFlag,
                                                 bool inSecondScopeFlag, const std::string& inSaveComment)
    : itsRangeIDs(inRangeIDs), itsScopeInstanceIDs(inScopeInstanceIDs), itsRelatedRangeIDs(inRelatedRangeIDs),
      itsFirstScopeFlag(inFirstScopeFlag), itsSecondScopeFlag(inSecondScopeFlag), itsSaveComment(inSaveComment)
{
}

xwDeleteIPAMRangeThread::~xwDeleteIPAMRangeThread()
{
	// The members run() works on are destroyed right after this body, so the thread has to be
	// stopped first.
	stopAndWait(stopReason_none);
}

void xwDeleteIPAMRangeThread::run()
{
	throwIfWexholdConnectionBroken();
	// Access is asked only for the kinds of object given: with scopes but no range IDs, DHCP
	// access is enough.
	if ((!itsRangeIDs.empty() && !gUser.canAccessIPAM()) || (!itsScopeInstanceIDs.empty() && !gUser.canAccessDHCP()))
		throw qvException(qvStandardTexts::makeInternalError(kModuleAccessError));

	setProgressValues(0, 3, 0);
	std::vector<un32> theDropped;
	std::vector<un32> theReread;
	if (!itsRangeIDs.empty())
	{
		vuzNReqIPAMRemoveRanges theRequest(itsRangeIDs, itsSaveComment, false, theReread);
		doRequest(theRequest, true, nullptr, true);
		theDropped = itsRangeIDs;
	}
	moveProgress(1);
	if (!itsScopeInstanceIDs.empty())
	{
		std::vector<un32> theRemovedRanges;
		std::vector<un32> theChangedRanges;
		qdNReqDeleteScopes theRequest(itsScopeInstanceIDs, itsFirstScopeFlag ? 1 : 0, itsSecondScopeFlag ? 1 : 0,
		                              itsSaveComment, theRemovedRanges, theChangedRanges);
		doRequest(theRequest, true, nullptr, true);
		theDropped.insert(theDropped.end(), theRemovedRanges.begin(), theRemovedRanges.end());
		gConfig.removeScopesByInstanceID(itsScopeInstanceIDs);
		// Related ranges go into both lists: each is dropped from the cache, and whatever the
		// re-read returns for it is stored anew.
		if (itsFirstScopeFlag)
		{
			theDropped.insert(theDropped.end(), itsRelatedRangeIDs.begin(), itsRelatedRangeIDs.end());
			theReread.insert(theReread.end(), itsRelatedRangeIDs.begin(), itsRelatedRangeIDs.end());
		}
		theReread.insert(theReread.end(), theChangedRanges.begin(), theChangedRanges.end());
	}
	moveProgress(1);
	if (!theDropped.empty())
		gConfig.removeIPAMRanges(theDropped);
	// An empty list would ask the server for every range.
	if (!theReread.empty())
	{
		std::vector<xwIPAMRange> theRanges;
		vuzNReqGetIPAMRanges theRequest(theReread, theRanges);
		doRequest(theRequest, true, nullptr, true);
		gConfig.updateIPAMRanges(theRanges);
	}
	completeProgress();
	setSuccess(true);
}

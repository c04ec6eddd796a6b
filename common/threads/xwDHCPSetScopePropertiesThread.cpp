/*
 * Saves scope properties together with what belongs to the scopes' ranges: site, custom fields and
 * the automatic assignment flag. run takes one of two paths, saveExisting for known scopes or
 * createNew for a single new one. Both collect the IDs they touched, and run then reads those
 * ranges and scopes from the server and puts them into gConfig. The changes go out as separate
 * requests, so an exception part way leaves the earlier ones in effect and skips the final cache
 * update.
 */
#include "threads/xwDHCPSetScopePropertiesThread.h"

#include <algorithm>
#include <map>

#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "controllers/xwCustomFieldUtil.h"
#include "engine/xwConfiguration.h"
#include "engine/xwIPAMRange.h"
#include "netrequests/qdNReqCreateScope.h"
#include "netrequests/qdNReqGetScopes.h"
#include "netrequests/qdNReqSetScopeProperties.h"
#include "netrequests/vuzNReqGetIPAMRanges.h"
#include "netrequests/vuzNReqIPAMModifyRanges.h"
#include "netrequests/vuzNReqPlaceInADSite.h"
#include "netrequests/vuzNReqPlaceInFolder.h"
#include "netrequests/vuzNReqRemoveFromADSite.h"
#include "netrequests/vuzNReqSetCustomFieldValues.h"

namespace
{
// The dialog's automatic-assignment property when it was left alone.
constexpr un8 kAutoAssignUnchanged = 2;
// Serves two cases: an existing scope whose range is unknown, refused before anything is sent, and
// a new scope that was created without its flag.
constexpr un16 kRangeNotFound = 16403;
constexpr const char* kFlagNotStoredText =
    "The scope was created, but the automatic assignment of IP addresses was not stored: its range could not be found.";
}

// Two arguments have a value for leaving things alone. A site ID of 0 keeps the ranges' sites,
// kNoObjectID removes them from their site, and another ID places them there. For inAutoAssign 0
// is no, 1 is yes, and 2 or more changes nothing.
xwDHCPSetScopePropertiesThread::xwDHCPSetScopePropertiesThread(
    const std::vector<un32>& inScopeInstanceIDs, const qdFieldValueMap& inLoadedProperties,
    const qdFieldValueMap& inProperties, const std::vector<vuzCustomFieldValuesObjectID>& inCustomFields,
    const std::string& inSaveComment, un32 inADSiteID, un8 inAutoAssign)
    : itsFolderID(kNoObjectID), itsScopeInstanceIDs(inScopeInstanceIDs), itsIsNewScope(false),
      itsLoadedProperties(inLoadedProperties), itsProperties(inProperties), itsCustomFields(inCustomFields),
      itsSaveComment(inSaveComment), itsADSiteID(inADSiteID), itsAutoAssign(inAutoAssign)
{
}

// The new scope has no instance ID yet, so its properties must come as one entry under
// kNoObjectID; createNew files them under the real ID later.
xwDHCPSetScopePropertiesThread::xwDHCPSetScopePropertiesThread(
    const xwScope& inScope, const qdFieldValueMap& inProperties,
    const std::vector<vuzCustomFieldValuesObjectID>& inCustomFields, const std::string& inSaveComment,
    un32 inADSiteID, un32 inFolderID, un8 inAutoAssign)
    : itsScope(inScope), itsFolderID(inFolderID), itsIsNewScope(true), itsProperties(inProperties),
      itsCustomFields(inCustomFields), itsSaveComment(inSaveComment), itsADSiteID(inADSiteID),
      itsAutoAssign(inAutoAssign)
{
}

xwDHCPSetScopePropertiesThread::~xwDHCPSetScopePropertiesThread()
{
	stopAndWait(stopReason_none);
}

void xwDHCPSetScopePropertiesThread::saveExisting(std::vector<un32>& ioRangeIDs, std::vector<un32>& ioScopeIDs)
{
	qvAssert(!itsScopeInstanceIDs.empty());
	// Found before anything is sent, so that a flag with nowhere to go saves nothing.
	std::vector<xwIPAMRange> theAssignBefore;
	std::vector<xwIPAMRange> theAssignAfter;
	autoAssignChanges(theAssignBefore, theAssignAfter);
	std::vector<vuzCustomField> theDefinitions;
	gConfig.getCustomFieldDefinition(objectType_range, theDefinitions);
	std::list<qvFieldDef> theFieldDefs;
	std::map<unsigned, std::list<qvFieldValue>> theValues;
	xwCustomFieldUtil::customFieldListToFieldValueList(theDefinitions, itsCustomFields, theFieldDefs, theValues, true,
	                                                   "");
	// Without custom field values the list stays empty, and run then reads all scopes instead of
	// just these.
	if (!theValues.empty())
		ioScopeIDs = itsScopeInstanceIDs;

	std::vector<un32> theMoved;
	for (const vuzCustomFieldValuesObjectID& theObject : itsCustomFields)
	{
		ioRangeIDs.push_back(theObject.objectId);
		xwIPAMRange theRange(0);
		// Picks the ranges whose site really changes. For site 7, a range with value2 3 is moved
		// and one with value2 7 is not; a range missing from gConfig is left out.
		if (itsADSiteID != 0 && gConfig.getRangeByID(theObject.objectId, theRange) && theRange.value2 != itsADSiteID)
			theMoved.push_back(theRange.rangeId);
	}
	{
		qdNReqSetScopeProperties theRequest(itsProperties, itsLoadedProperties, itsSaveComment);
		doRequest(theRequest, true, nullptr, true);
	}
	moveProgress(1);
	if (!theMoved.empty())
	{
		if (itsADSiteID == kNoObjectID)
		{
			vuzNReqRemoveFromADSite theRequest(theMoved, itsSaveComment);
			doRequest(theRequest, true, nullptr, true);
		}
		else
		{
			qvAssert(itsADSiteID != 0);
			vuzNReqPlaceInADSite theRequest(itsADSiteID, theMoved, false, itsSaveComment);
			doRequest(theRequest, true, nullptr, true);
		}
	}
	if (!theAssignAfter.empty())
	{
		// The two lists run in parallel: entry i of the first is the old state of entry i of the
		// second.
		vuzNReqIPAMModifyRanges theRequest(theAssignBefore, theAssignAfter, itsSaveComment);
		doRequest(theRequest, true, nullptr, true);
		// A changed range need not be among the custom field objects, so it is added to the ranges
		// run reads again, but not twice.
		for (const xwIPAMRange& theRange : theAssignAfter)
			if (std::find(ioRangeIDs.begin(), ioRangeIDs.end(), theRange.rangeId) == ioRangeIDs.end())
				ioRangeIDs.push_back(theRange.rangeId);
	}
	// The custom fields of the scopes' ranges, as the dialog edited them.
	std::vector<vuzCustomFieldValuesObjectID> theCustomFields;
	// Objects without values are left out only here; the loop above still needed them for the
	// range IDs and the site.
	for (const vuzCustomFieldValuesObjectID& theObject : itsCustomFields)
		if (!theObject.values.empty())
			theCustomFields.push_back(theObject);
	if (!theCustomFields.empty())
	{
		vuzNReqSetCustomFieldValues theRequest(objectType_range, theCustomFields, itsSaveComment);
		doRequest(theRequest, true, nullptr, true);
	}
	moveProgress(1);
}

// Turns the flag into before and after copies of the ranges. It sends nothing, so its exception
// leaves the server unchanged. Scopes missing from gConfig are passed over.
void xwDHCPSetScopePropertiesThread::autoAssignChanges(std::vector<xwIPAMRange>& outBefore,
                                                       std::vector<xwIPAMRange>& outAfter) const
{
	if (itsAutoAssign >= kAutoAssignUnchanged)
		return;
	std::vector<un32> theSeen;
	for (const un32 theInstanceID : itsScopeInstanceIDs)
	{
		xwScope theScope;
		if (!gConfig.getScope(theInstanceID, theScope))
			continue;
		// Scopes can share a range: two scopes on range 5 give one change, not two.
		if (std::find(theSeen.begin(), theSeen.end(), theScope.ipRangeID) != theSeen.end())
			continue;
		theSeen.push_back(theScope.ipRangeID);
		xwIPAMRange theRange(0);
		// A range the cache does not know was shown as not assigning; a yes has nowhere to go.
		if (!gConfig.getRangeByID(theScope.ipRangeID, theRange))
		{
			// Even one unknown range stops the whole save when the answer is yes; with no, the
			// range is simply skipped.
			if (itsAutoAssign != 0)
				throw qvException(kRangeNotFound, "The range could not be found.");
			continue;
		}
		addAutoAssignChange(theRange, outBefore, outAfter);
	}
}

// A range that already has the wanted flag adds to neither list, so an empty ioAfter means there
// is nothing to send. Both lists grow together, which keeps their positions matched, and the
// copies differ in autoAssign alone.
void xwDHCPSetScopePropertiesThread::addAutoAssignChange(const xwIPAMRange& inRange, std::vector<xwIPAMRange>& ioBefore,
                                                         std::vector<xwIPAMRange>& ioAfter) const
{
	const bool theAutoAssign = itsAutoAssign != 0;
	if (inRange.autoAssign == theAutoAssign)
		return;
	ioBefore.push_back(inRange);
	ioAfter.push_back(inRange);
	ioAfter.back().autoAssign = theAutoAssign;
}

// Returns false only when a yes could not be stored because the reply did not hold the range. A
// failed request is a separate matter and can still leave by exception.
bool xwDHCPSetScopePropertiesThread::storeNewScopesAutoAssign(un32 inRangeID)
{
	if (itsAutoAssign >= kAutoAssignUnchanged)
		return true;
	// The range the central server made (or took) for the scope, as it is now.
	std::vector<xwIPAMRange> theRanges;
	{
		// Asks the server rather than gConfig, because run updates the cache with the new range
		// only at the end.
		vuzNReqGetIPAMRanges theRequest({inRangeID}, theRanges);
		doRequest(theRequest, true, nullptr, true);
	}
	const auto theRange = std::find_if(theRanges.begin(), theRanges.end(),
	                                   [inRangeID](const xwIPAMRange& inRange) { return inRange.rangeId == inRangeID; });
	// A yes with nowhere to go is not stored; a no is what a range without the flag has.
	if (theRange == theRanges.end())
		return itsAutoAssign == 0;
	std::vector<xwIPAMRange> theBefore;
	std::vector<xwIPAMRange> theAfter;
	addAutoAssignChange(*theRange, theBefore, theAfter);
	if (theAfter.empty())
		return true;
	vuzNReqIPAMModifyRanges theRequest(theBefore, theAfter, itsSaveComment);
	doRequest(theRequest, true, nullptr, true);
	return true;
}

// Creates the scope first, since each later step needs the instance ID or range ID from its reply.
// The result is that of storeNewScopesAutoAssign; other failures leave by exception, with the
// scope already created.
bool xwDHCPSetScopePropertiesThread::createNew(std::vector<un32>& ioRangeIDs, std::vector<un32>& ioScopeIDs)
{
	qvAssert(itsCustomFields.size() == 1);
	const std::vector<vuzCustomFieldValue> theNoValues;
	const std::vector<vuzCustomFieldValue>& cf = itsCustomFields.empty() ? theNoValues : itsCustomFields.front().values;
	qvAssert(!cf.empty());
	un32 theInstanceID = kNoObjectID;
	un32 theRangeID = kNoObjectID;
	{
		qdNReqCreateScope theRequest(itsScope, itsADSiteID, cf, itsSaveComment);
		doRequest(theRequest, true, nullptr, true);
		theInstanceID = theRequest.getScope().scopeInstanceID;
		theRangeID = theRequest.getScope().ipRangeID;
		// These IDs join the new range in the list that run reads again.
		ioRangeIDs.insert(ioRangeIDs.end(), theRequest.getValues().begin(), theRequest.getValues().end());
	}
	moveProgress(1);
	if (!itsProperties.empty())
	{
		qvAssert((itsProperties.size() == 1) && (itsProperties.begin()->first == kNoObjectID));
		// Moves the entry from kNoObjectID to the real ID: if the server gave 42, the map ends up
		// with the single key 42. The loaded side gets an empty list under the same key, as a new
		// scope has no earlier values.
		qvFieldValueList theList = std::move(itsProperties.begin()->second);
		itsProperties.clear();
		itsProperties[theInstanceID] = std::move(theList);
		itsLoadedProperties[theInstanceID] = qvFieldValueList();
		qdNReqSetScopeProperties theRequest(itsProperties, itsLoadedProperties, itsSaveComment);
		doRequest(theRequest, true, nullptr, true);
	}
	if (itsFolderID != kNoObjectID)
	{
		vuzNReqPlaceInFolder theRequest(itsFolderID, {theRangeID});
		doRequest(theRequest, true, nullptr, true);
		// The cache follows only after the request has returned, so a placement that throws does
		// not show up locally.
		gConfig.addToFolder(itsFolderID, {theRangeID});
	}
	// A missing flag is carried back as a result, not thrown here, so that run can still read and
	// cache the new scope.
	const bool theFlagStored = storeNewScopesAutoAssign(theRangeID);
	moveProgress(1);
	ioRangeIDs.push_back(theRangeID);
	ioScopeIDs.push_back(theInstanceID);
	itsScope.scopeInstanceID = theInstanceID;
	itsScope.ipRangeID = theRangeID;
	return theFlagStored;
}

void xwDHCPSetScopePropertiesThread::run()
{
	setProgressValues(0, 5, 0);
	// A local object, so the batch covers every gConfig change made below, in createNew too, and
	// ends when run is left by an exception as well.
	xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_scopesAndRanges);
	std::vector<un32> theRangeIDs;
	std::vector<un32> theScopeIDs;
	bool theFlagStored = true;
	if (itsIsNewScope)
		theFlagStored = createNew(theRangeIDs, theScopeIDs);
	else
		saveExisting(theRangeIDs, theScopeIDs);

	// Both are asked even with empty lists: an empty list reads everything.
	std::vector<xwIPAMRange> theRanges;
	{
		vuzNReqGetIPAMRanges theRequest(theRangeIDs, theRanges);
		doRequest(theRequest, true, nullptr, true);
	}
	moveProgress(1);
	std::vector<xwScope> theScopes;
	{
		qdNReqGetScopes theRequest(theScopeIDs, theScopes);
		doRequest(theRequest, true, nullptr, true);
	}
	moveProgress(1);
	// Both replies are in before the cache is touched, so a failed read of the scopes does not
	// leave the ranges updated alone.
	gConfig.updateIPAMRanges(theRanges);
	gConfig.updateScopes(theScopes);
	completeProgress();
	// The new scope exists and is cached by now: the failure says so, so that nobody creates it
	// a second time.
	if (!theFlagStored)
		throw qvException(kRangeNotFound, kFlagNotStoredText);
	setSuccess(true);
}

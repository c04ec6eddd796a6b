/*
 * Loads, checks and saves the properties of existing scopes or of one new scope; a non-null
 * itsScope marks the second case and steers each stage. After the setup thread succeeds, two
 * fields kept on the ranges and the ranges' custom fields are added to what the server sent, and
 * the base then takes over. On OK the addresses and AD site are checked, the two added fields are
 * read and stripped from the scope values, and one thread saves it all. That thread's result
 * updates the new scope and announces the change to gConfig.
 */
#include "controllers/xwDHCPScopePropertiesDialog.h"

#include <algorithm>

#include "controllers/qvProgressThread.h"
#include "controllers/xwCustomFieldUtil.h"
#include "controllers/xwIPAMRangePropertiesDialog.h"
#include "controllers/xwIPAMWindowFactory.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwThreadLauncher.h"
#include "netrequests/qdNReqGetScopeProperties.h"
#include "netrequests/qdNReqGetScopePropertiesInfo.h"
#include "threads/xwCommandThread.h"
#include "threads/xwDHCPSetScopePropertiesThread.h"
#include "util/qvStringUtils.h"

namespace
{
// GetScopePropertiesInfo's kinds: the definitions of a server, or of a scope instance's server.
constexpr un32 kPropertiesOfServer = 1;
constexpr un32 kPropertiesOfScope = 2;
}

xwDHCPScopePropertiesDialog::xwDHCPScopePropertiesDialog(qvControllerSkin* inSkin) : xwFieldViewDialog(inSkin)
{
	itsSaveCommentDialog = xwSaveCommentDialog::ScopeProperties;
}

xwDHCPScopePropertiesDialog::~xwDHCPScopePropertiesDialog() = default;

xwDHCPScopePropertiesDialog* xwDHCPScopePropertiesDialog::create(qvController* inOwner,
                                                                 const std::vector<un32>& inScopeIDs,
                                                                 const std::string& inTitle)
{
	xwDHCPScopePropertiesDialog* const theGuts =
	    xwIPAMWindowFactory::makeDialog(&xwIPAMWindowFactory::createDHCPScopePropertiesDialog, inTitle, inOwner);
	if (theGuts)
		theGuts->setup(inScopeIDs);
	return theGuts;
}

xwDHCPScopePropertiesDialog* xwDHCPScopePropertiesDialog::create(qvController* inOwner, const xwScope& inScope,
                                                                 const std::string& inTitle)
{
	xwDHCPScopePropertiesDialog* const theGuts =
	    xwIPAMWindowFactory::makeDialog(&xwIPAMWindowFactory::createDHCPScopePropertiesDialog, inTitle, inOwner);
	if (!theGuts)
		return nullptr;
	// Must be in place before setup starts the load, as addSetupRequests picks its requests by it.
	// The ID list is empty because the scope does not exist yet.
	theGuts->itsScope = std::make_unique<xwScope>(inScope);
	theGuts->setup(std::vector<un32>());
	return theGuts;
}

// ---- the two properties of the ranges

un32 xwDHCPScopePropertiesDialog::getADSiteID()
{
	const xwFieldListControllerElement* const theField = itsFieldsController.getElement(kADSiteProperty);
	if (!theField || theField->hasMultipleValues())
		return 0;
	// A field that cannot be changed leaves every range in its own site.
	if (theField->getFieldDef() && theField->getFieldDef()->getAuxFlag())
		return 0;
	// The field holds the site's name, so the ID is found by an exact comparison with the offered
	// names; with duplicate names the first entry wins.
	const std::string& theText = theField->getText();
	for (const xwNameIDEntry& theEntry : itsADSiteChoice)
		if (theEntry.itsName == theText)
			return theEntry.itsID;
	return 0;
}

un8 xwDHCPScopePropertiesDialog::getBoolProperty(const std::string& inName)
{
	const xwFieldListControllerElement* const theField = itsFieldsController.getElement(inName);
	if (!theField || theField->hasMultipleValues() || (theField->getFieldDef() && theField->getFieldDef()->getAuxFlag()))
		return kBoolUnchanged;
	// Any text other than "1", including an empty one, counts as 0.
	return qvStringUtils::stringCompare(theField->getText().c_str(), "1", false) == 0 ? 1 : 0;
}

void xwDHCPScopePropertiesDialog::removeField(const std::string& inName, fieldValueMap& ioValues)
{
	for (auto& [theID, theValues] : ioValues)
	{
		const auto theValue = std::find_if(theValues.begin(), theValues.end(), [&inName](const qvFieldValue& inValue) {
			return qvStringUtils::stringCompare(inValue.getID().c_str(), inName.c_str(), false) == 0;
		});
		// At most one value is erased for an object, and the iterator is not used afterwards, so
		// the erase cannot upset a running search.
		if (theValue != theValues.end())
			theValues.erase(theValue);
	}
}

// ---- loading

void xwDHCPScopePropertiesDialog::addSetupRequests(xwCommandThread* inThread)
{
	// A new scope has no ID to ask by, so its definitions come from its server, and there are no
	// stored values to request.
	if (itsScope)
	{
		inThread->addRequest(new qdNReqGetScopePropertiesInfo(kPropertiesOfServer, itsScope->dhcpServerID, itsFieldDefs),
		                     true, true);
		return;
	}
	qvAssert(!itsObjectIDs.empty());
	if (itsObjectIDs.empty())
		return;
	// The first scope supplies the definitions for the whole selection, while the values are
	// requested for all the IDs.
	inThread->addRequest(new qdNReqGetScopePropertiesInfo(kPropertiesOfScope, itsObjectIDs.front(), itsFieldDefs),
	                     true, true);
	inThread->addRequest(new qdNReqGetScopeProperties(itsObjectIDs, itsFields), true, true);
}

void xwDHCPScopePropertiesDialog::addADSiteField(un32 inSelectedID, bool inEnabled)
{
	std::list<std::string> theNames;
	// Stays empty when the selected ID is not among the choices; the field then starts without a
	// site, and getADSiteID finds no entry for it.
	std::string theSelected;
	for (const xwNameIDEntry& theEntry : itsADSiteChoice)
	{
		theNames.push_back(theEntry.itsName);
		if (theEntry.itsID == inSelectedID)
			theSelected = theEntry.itsName;
	}
	qvFieldDef theDef;
	// Disabling sets the flag that getADSiteID reads through getAuxFlag, so a disabled field saves
	// as 0 whatever it shows.
	theDef.setupAsStr(kADSiteProperty, "AD Site", "", theSelected, !inEnabled, inEnabled, false, false, &theNames);
	itsFieldDefs.push_back(theDef);
	// One selection covers all the ranges, so every object gets the same text.
	for (auto& [theID, theValues] : itsFields)
		theValues.push_back(qvFieldValue(kADSiteProperty, theSelected));
}

void xwDHCPScopePropertiesDialog::addAutoAssignField(const std::set<un32>& inAutoAssignScopes)
{
	qvFieldDef theDef;
	theDef.setupAsFlag(kAutoAssignProperty, "Allow auto-assignment of IP Addresses", "", "0", false, false);
	itsFieldDefs.push_back(theDef);
	// The value differs by scope. With scopes 3 and 4 and only 3 in the set, they get "1" and "0";
	// a field still showing both values is later read as kBoolUnchanged.
	for (auto& [theID, theValues] : itsFields)
		theValues.push_back(qvFieldValue(kAutoAssignProperty, inAutoAssignScopes.count(theID) ? "1" : "0"));
}

void xwDHCPScopePropertiesDialog::setupThreadIsDone(qvProgressThread* inThread)
{
	// After a failed load no fields are added, and the base handles the failure alone.
	if (!inThread->getSuccess())
	{
		xwFieldViewDialog::setupThreadIsDone(inThread);
		return;
	}
	std::vector<vuzCustomField> theDefinitions;
	gConfig.getCustomFieldDefinition(objectType_range, theDefinitions);

	std::set<un32> theAutoAssignScopes;
	for (const un32 theID : itsObjectIDs)
	{
		xwScope theScope;
		if (!gConfig.getScope(theID, theScope))
			continue;
		// Several scopes can lie on one range, so the ID is added once and the range's custom
		// fields are not requested twice.
		if (std::find(itsRangeIDs.begin(), itsRangeIDs.end(), theScope.ipRangeID) == itsRangeIDs.end())
			itsRangeIDs.push_back(theScope.ipRangeID);
		xwIPAMRange theRange(0);
		if (gConfig.getRangeByID(theScope.ipRangeID, theRange) && theRange.autoAssign)
			theAutoAssignScopes.insert(theID);
	}

	// Holds because a new scope's ID list is still empty here, so the loop above had nothing to
	// visit.
	qvAssert(!itsScope || itsRangeIDs.empty());
	if (itsScope)
	{
		const qvIPv6 theFirst(itsScope->fromAddress);
		const qvIPv6 theLast(itsScope->toAddress);
		xwIPAMRange theRange(0);
		// The containing range may be larger than the scope. It is used only when both ends match
		// exactly; if the scope ends one address earlier, the range is a parent whose custom
		// fields must not be taken for the new scope's.
		if (gConfig.getRangeByID(gConfig.getRangeContaining(theFirst, theLast), theRange) && theRange.from == theFirst &&
		    theRange.to == theLast)
		{
			itsRangeIDs.push_back(theRange.rangeId);
			// Gives the new scope one entry in the ID list. It is no real scope, so code must test
			// itsScope before looking up the first ID, as getCheckedAddresses does.
			if (itsObjectIDs.empty())
				itsObjectIDs.push_back(kNoObjectID);
		}
	}

	std::vector<vuzCustomFieldValuesObjectID> theValues;
	// Without ranges the values stay empty, but the conversion below still receives the
	// definitions.
	if (!itsRangeIDs.empty())
		gConfig.getCustomFieldsForObjects(objectType_range, itsRangeIDs, theValues);
	// The save converts back with the same kNoIDPrefix; the two calls must agree for the field
	// names to match.
	xwCustomFieldUtil::customFieldListToFieldValueList(theDefinitions, theValues, itsCustomFieldDefs, itsCustomFields,
	                                                   false, xwCustomFieldUtil::kNoIDPrefix);

	itsADSiteChoice.clear();
	un32 theSelectedID = kNoObjectID;
	bool theEnabled = false;
	// When no AD sites are offered the field is not added, and getADSiteID then answers 0.
	if (xwIPAMRangePropertiesDialog::getADSiteUIData(itsRangeIDs, itsADSiteChoice, theSelectedID, theEnabled))
		addADSiteField(theSelectedID, theEnabled);
	addAutoAssignField(theAutoAssignScopes);

	// Called after both fields are in the definitions and values, so that the base works with the
	// complete lists.
	xwFieldViewDialog::setupThreadIsDone(inThread);
	if (itsScope)
	{
		// A new scope counts as changed even if the user edits nothing, so both lists are marked.
		itsCustomFieldsController.setDirty();
		itsFieldsController.setDirty();
	}
}

// ---- OK

bool xwDHCPScopePropertiesDialog::getCheckedAddresses(qvIPv6& outFirst, qvIPv6& outLast) const
{
	if (itsScope)
	{
		outFirst = qvIPv6(itsScope->fromAddress);
		outLast = qvIPv6(itsScope->toAddress);
		return true;
	}
	xwScope theScope;
	if (itsObjectIDs.empty() || !gConfig.getScope(itsObjectIDs.front(), theScope))
		return false;
	outFirst = qvIPv6(theScope.fromAddress);
	outLast = qvIPv6(theScope.toAddress);
	return true;
}

bool xwDHCPScopePropertiesDialog::validateData()
{
	qvIPv6 theFirst;
	qvIPv6 theLast;
	// If the first scope has left the cache there are no addresses to check, and OK is refused.
	if (!getCheckedAddresses(theFirst, theLast))
		return false;
	const un32 theSiteID = getADSiteID();
	// Site 0 means the ranges keep their own sites, so there is nothing to verify.
	if (theSiteID != 0 && !xwIPAMRangePropertiesDialog::verifyADSite(theFirst, theLast, theSiteID, isCreatingScope()))
		return false;
	// Only a new scope is placed in a folder; an existing one is never asked about it.
	if (isCreatingScope() && itsFolderID == kNoObjectID)
		itsFolderID = xwIPAMRangePropertiesDialog::promptForFolder(theFirst, theLast);
	return true;
}

xwRequestThread* xwDHCPScopePropertiesDialog::startSaveThread()
{
	std::vector<vuzCustomFieldValuesObjectID> theCustomFields;
	xwCustomFieldUtil::fieldValueListToCustomFieldList(itsCustomFieldDefs, itsCustomFields, theCustomFields,
	                                                   xwCustomFieldUtil::kNoIDPrefix);
	// The order matters: each property is read before its values are removed. It must leave both
	// the edited and the loaded values, or the two would differ by a property that is not the
	// scope's.
	const un32 theSiteID = getADSiteID();
	removeField(kADSiteProperty, itsFields);
	removeField(kADSiteProperty, itsLoadedFields);
	const un8 theAutoAssign = getBoolProperty(kAutoAssignProperty);
	removeField(kAutoAssignProperty, itsFields);
	removeField(kAutoAssignProperty, itsLoadedFields);
	// A new scope takes the folder and has no loaded values; existing scopes pass the loaded and
	// edited values together.
	xwDHCPSetScopePropertiesThread* const theThread =
	    itsScope ? new xwDHCPSetScopePropertiesThread(*itsScope, itsFields, theCustomFields, itsSaveComment, theSiteID,
	                                                  itsFolderID, theAutoAssign)
	             : new xwDHCPSetScopePropertiesThread(itsObjectIDs, itsLoadedFields, itsFields, theCustomFields,
	                                                  itsSaveComment, theSiteID, theAutoAssign);
	xwThreadLauncher::launchThread(theThread, qvMessage(getSaveMessage()), this, xwThreadLauncher::flags_save);
	return theThread;
}

void xwDHCPScopePropertiesDialog::saveThreadIsDone(qvProgressThread* inThread)
{
	// The cast gives null for another kind of thread, and the copy below is then skipped.
	auto* const theThread = dynamic_cast<xwDHCPSetScopePropertiesThread*>(inThread);
	if (theThread && theThread->isCreatingScope() && inThread->getSuccess())
	{
		qvAssert(isCreatingScope());
		// Replaces the draft with the scope as the thread created it, before the base's handling,
		// so getNewScope already returns the result there.
		if (itsScope)
			*itsScope = theThread->getScope();
	}
	xwFieldViewDialog::saveThreadIsDone(inThread);
	// Announced after a failed save too, not just after a successful one.
	gConfig.configurationHasChanged(xwConfiguration::change_scopesAndRanges);
}

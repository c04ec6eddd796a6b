/*
 * Edits the options of one or more scopes, or of a policy on them, and decides whether inherited
 * values can be shown for the whole selection. On loading, the first scope is looked up in
 * gConfig, its server supplies the definitions, and the split-scope rule sets the members that the
 * base's request step reads. Saving is left to the owner when a policy name is set.
 */
#include "controllers/xwDHCPScopeOptionsDialog.h"

#include <set>

#include "controllers/xwIPAMWindowFactory.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"

xwDHCPScopeOptionsDialog::xwDHCPScopeOptionsDialog(qvControllerSkin* inSkin)
    : xwDHCPOptionsDialog(inSkin, objectType_dhcpScope)
{
}

xwDHCPScopeOptionsDialog::~xwDHCPScopeOptionsDialog() = default;

xwDHCPScopeOptionsDialog* xwDHCPScopeOptionsDialog::create(qvController* inOwner, const std::vector<un32>& inScopeIDs,
                                                           const std::string& inTitle, bool inFlag,
                                                           const std::string& inPolicyName)
{
	xwDHCPScopeOptionsDialog* const theGuts =
	    xwIPAMWindowFactory::makeDialog(&xwIPAMWindowFactory::createDHCPScopeOptionsDialog, inTitle, inOwner);
	if (!theGuts)
		return nullptr;
	// Set before the setup below, because the load reads the policy name to choose which values to
	// fetch.
	theGuts->setPolicyName(inPolicyName);
	theGuts->itsFlag = inFlag;
	theGuts->xwFieldViewDialog::setup(inScopeIDs);
	return theGuts;
}

void xwDHCPScopeOptionsDialog::applySplitScopeRule(const xwScope& inFirstScope)
{
	// Cleared first, so that the early returns leave no second scope behind.
	itsSecondScopeID = kNoObjectID;
	if (itsObjectIDs.size() == 1)
	{
		itsFetchInherited = true;
		return;
	}
	// Finds the first scope on a different server from those before it. For scopes 11, 12 and 13
	// on servers 5, 5 and 7, the third insert makes the set two long and scope 13 becomes the
	// second scope. Scopes unknown to the cache are passed over.
	std::set<un32> theServers;
	for (const un32 theID : itsObjectIDs)
	{
		xwScope theScope;
		if (!gConfig.getScope(theID, theScope))
			continue;
		if (theServers.insert(theScope.dhcpServerID).second && theServers.size() == 2)
		{
			itsSecondScopeID = theID;
			break;
		}
	}
	// All known scopes share one server, so the first scope's answer is enough.
	if (theServers.size() < 2)
	{
		itsFetchInherited = true;
		return;
	}
	// Starts at index 1 since the first scope is the one compared with. A scope missing from the
	// cache does not break the match.
	bool theSameName = true;
	for (size_t i = 1; i < itsObjectIDs.size() && theSameName; ++i)
	{
		xwScope theScope;
		if (gConfig.getScope(itsObjectIDs[i], theScope) && theScope.name != inFirstScope.name)
			theSameName = false;
	}
	bool theKnowsRelationship = false;
	for (const un32 theID : itsObjectIDs)
	{
		std::string theName;
		if (gConfig.getScopeFailoverRelationshipName(theID, theName))
		{
			theKnowsRelationship = true;
			break;
		}
	}
	bool theOneRelationship = false;
	if (theKnowsRelationship)
	{
		std::set<std::string> theNames;
		for (const un32 theID : itsObjectIDs)
		{
			std::string theName;
			// A scope without a relationship counts as an empty name, so a mix of "A" and none
			// gives two names and fails the test below.
			if (!gConfig.getScopeFailoverRelationshipName(theID, theName))
				theName.clear();
			theNames.insert(theName);
			if (theNames.size() == 2)
				break;
		}
		theOneRelationship = theNames.size() == 1 && !theNames.begin()->empty();
	}
	// Either sign of a split scope is enough. Otherwise the scopes are unrelated, and the second
	// ID is dropped so that it starts neither a query nor a conflict check.
	itsFetchInherited = theSameName || theOneRelationship;
	if (!itsFetchInherited)
		itsSecondScopeID = kNoObjectID;
}

void xwDHCPScopeOptionsDialog::addSetupRequests(xwCommandThread* inThread)
{
	qvAssert(!itsObjectIDs.empty());
	xwScope theFirst;
	if (itsObjectIDs.empty() || !gConfig.getScope(itsObjectIDs.front(), theFirst))
		return;
	// This and the split-scope rule must come before the base call, which uses their results to
	// build its requests.
	itsServerIDToLoadDefFrom = theFirst.dhcpServerID;
	applySplitScopeRule(theFirst);
	addGetOptionsRequest(inThread, itsPolicyName);
	xwDHCPOptionsDialog::addSetupRequests(inThread);
}

void xwDHCPScopeOptionsDialog::addSaveRequests(xwCommandThread* inThread)
{
	qvAssert(!itsObjectIDs.empty());
	// With a policy name nothing is queued; the owner collects the values through
	// getDHCPOptionsForSaving.
	if (itsPolicyName.empty())
		addSetOptionsRequest(inThread);
}

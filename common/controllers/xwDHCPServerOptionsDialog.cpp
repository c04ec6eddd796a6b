/*
 * Edits the options of one or more DHCP servers, or of a policy on them. The first server supplies
 * the option definitions for the whole selection, while values are loaded for all the servers. The
 * base adds an inherited-options query only if a policy name is set and fetching has been switched
 * on, which this code does not do itself.
 */
#include "controllers/xwDHCPServerOptionsDialog.h"

#include "controllers/xwIPAMWindowFactory.h"
#include "debug/qvInfoLog.h"

xwDHCPServerOptionsDialog::xwDHCPServerOptionsDialog(qvControllerSkin* inSkin)
    : xwDHCPOptionsDialog(inSkin, objectType_dhcpServer)
{
}

xwDHCPServerOptionsDialog::~xwDHCPServerOptionsDialog() = default;

xwDHCPServerOptionsDialog* xwDHCPServerOptionsDialog::create(qvController* inOwner,
                                                             const std::vector<un32>& inServerIDs,
                                                             const std::string& inTitle, bool inFlag,
                                                             const std::string& inPolicyName)
{
	xwDHCPServerOptionsDialog* const theGuts =
	    xwIPAMWindowFactory::makeDialog(&xwIPAMWindowFactory::createDHCPServerOptionsDialog, inTitle, inOwner);
	if (!theGuts)
		return nullptr;
	// Needed before setup, since the load passes the policy name on.
	theGuts->setPolicyName(inPolicyName);
	theGuts->itsFlag = inFlag;
	theGuts->xwFieldViewDialog::setup(inServerIDs);
	return theGuts;
}

void xwDHCPServerOptionsDialog::addSetupRequests(xwCommandThread* inThread)
{
	qvAssert(!itsObjectIDs.empty());
	if (itsObjectIDs.empty())
		return;
	// Has to be set before the base call, which asserts it.
	itsServerIDToLoadDefFrom = itsObjectIDs.front();
	addGetOptionsRequest(inThread, itsPolicyName);
	xwDHCPOptionsDialog::addSetupRequests(inThread);
}

void xwDHCPServerOptionsDialog::addSaveRequests(xwCommandThread* inThread)
{
	qvAssert(!itsObjectIDs.empty());
	// For a policy the owner saves, so no request is queued here.
	if (itsPolicyName.empty())
		addSetOptionsRequest(inThread);
}

/*
 * Loads and saves the DHCP options of a set of hosts on top of the general options dialog. The
 * create method gets a dialog from the window factory and passes it to setup, which records the
 * server and the inheritance choice before the base class receives the host IDs. Both request
 * methods expect at least one ID.
 */
#include "controllers/xwDHCPHostOptionsDialog.h"

#include "controllers/xwIPAMWindowFactory.h"
#include "debug/qvInfoLog.h"

xwDHCPHostOptionsDialog::xwDHCPHostOptionsDialog(qvControllerSkin* inSkin)
    : xwDHCPOptionsDialog(inSkin, objectType_dhcpReservation)
{
}

xwDHCPHostOptionsDialog::~xwDHCPHostOptionsDialog() = default;

xwDHCPHostOptionsDialog* xwDHCPHostOptionsDialog::create(qvController* inOwner, un32 inServerID,
                                                         const std::vector<un32>& inHostIDs, const std::string& inTitle)
{
	xwDHCPHostOptionsDialog* const theGuts =
	    xwIPAMWindowFactory::makeDialog(&xwIPAMWindowFactory::createDHCPHostOptionsDialog, inTitle, inOwner);
	if (!theGuts)
		return nullptr;
	theGuts->setup(inServerID, inHostIDs);
	return theGuts;
}

void xwDHCPHostOptionsDialog::setup(un32 inServerID, const std::vector<un32>& inHostIDs)
{
	itsServerIDToLoadDefFrom = inServerID;
	itsFetchInherited = inHostIDs.size() == 1;
	xwFieldViewDialog::setup(inHostIDs);
}

void xwDHCPHostOptionsDialog::addSetupRequests(xwCommandThread* inThread)
{
	qvAssert(!itsObjectIDs.empty());
	// The options request is added ahead of the base class's own setup requests.
	addGetOptionsRequest(inThread, std::string());
	xwDHCPOptionsDialog::addSetupRequests(inThread);
}

void xwDHCPHostOptionsDialog::addSaveRequests(xwCommandThread* inThread)
{
	qvAssert(!itsObjectIDs.empty());
	addSetOptionsRequest(inThread);
}

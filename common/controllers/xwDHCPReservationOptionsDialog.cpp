/*
 * Edits the options of a single reservation by feeding the shared options dialog one object ID and
 * a server ID given by the caller. Loading queues the reservation's values and then the base's
 * definitions request; saving queues one set request. Inherited values are not fetched, because
 * itsFetchInherited keeps its initial false.
 */
#include "controllers/xwDHCPReservationOptionsDialog.h"

#include "controllers/xwIPAMWindowFactory.h"
#include "debug/qvInfoLog.h"

xwDHCPReservationOptionsDialog::xwDHCPReservationOptionsDialog(qvControllerSkin* inSkin)
    : xwDHCPOptionsDialog(inSkin, objectType_dhcpReservation)
{
}

xwDHCPReservationOptionsDialog::~xwDHCPReservationOptionsDialog() = default;

xwDHCPReservationOptionsDialog* xwDHCPReservationOptionsDialog::create(qvController* inOwner, un32 inServerID,
                                                                       un32 inReservationID, const std::string& inTitle)
{
	xwDHCPReservationOptionsDialog* const theGuts =
	    xwIPAMWindowFactory::makeDialog(&xwIPAMWindowFactory::createDHCPReservationOptionsDialog, inTitle, inOwner);
	if (!theGuts)
		return nullptr;
	theGuts->setup(inServerID, inReservationID);
	return theGuts;
}

void xwDHCPReservationOptionsDialog::setup(un32 inServerID, un32 inReservationID)
{
	// Must precede the base setup, which starts the load: addSetupRequests asserts that this ID is
	// set.
	itsServerIDToLoadDefFrom = inServerID;
	// The qualified name is needed, since the two-argument setup hides the base's.
	xwFieldViewDialog::setup(std::vector<un32>{inReservationID});
}

void xwDHCPReservationOptionsDialog::addSetupRequests(xwCommandThread* inThread)
{
	qvAssert(itsObjectIDs.size() == 1);
	// The empty policy name asks for the reservation's own values.
	addGetOptionsRequest(inThread, std::string());
	xwDHCPOptionsDialog::addSetupRequests(inThread);
}

void xwDHCPReservationOptionsDialog::addSaveRequests(xwCommandThread* inThread)
{
	qvAssert(itsObjectIDs.size() == 1);
	addSetOptionsRequest(inThread);
}

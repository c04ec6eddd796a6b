// The DHCP options of one reservation, with the definitions of the server given; no inherited
// values.
#pragma once

#include <string>
#include <vector>

#include "controllers/xwDHCPOptionsDialog.h"

class qvController;

class xwDHCPReservationOptionsDialog : public xwDHCPOptionsDialog
{
public:
	explicit xwDHCPReservationOptionsDialog(qvControllerSkin* inSkin);
	~xwDHCPReservationOptionsDialog() override;

	// A new dialog from the installed window factory's skin, owned by inOwner and loading; null
	// when no skin made one.
	static xwDHCPReservationOptionsDialog* create(qvController* inOwner, un32 inServerID, un32 inReservationID,
	                                              const std::string& inTitle);
	void setup(un32 inServerID, un32 inReservationID);

	std::string getLoadMessage() override { return "Loading DHCP reservation options..."; }
	std::string getSaveMessage() override { return "Saving DHCP reservation options..."; }
	void addSetupRequests(xwCommandThread* inThread) override;
	void addSaveRequests(xwCommandThread* inThread) override;
};

// The DHCP options of one or more hosts, edited as reservations (object type 9) with the
// definitions of the server given; the inherited values are loaded for a single host.
#pragma once

#include <string>
#include <vector>

#include "controllers/xwDHCPOptionsDialog.h"

class qvController;

class xwDHCPHostOptionsDialog : public xwDHCPOptionsDialog
{
public:
	explicit xwDHCPHostOptionsDialog(qvControllerSkin* inSkin);
	~xwDHCPHostOptionsDialog() override;

	// A new dialog from the installed window factory's skin, owned by inOwner and loading; null
	// when no skin made one.
	static xwDHCPHostOptionsDialog* create(qvController* inOwner, un32 inServerID, const std::vector<un32>& inHostIDs,
	                                       const std::string& inTitle);
	void setup(un32 inServerID, const std::vector<un32>& inHostIDs);

	std::string getLoadMessage() override { return "Loading DHCP reservation options..."; }
	std::string getSaveMessage() override { return "Saving DHCP reservation options..."; }
	void addSetupRequests(xwCommandThread* inThread) override;
	void addSaveRequests(xwCommandThread* inThread) override;
};

// The command line's IPAM windows: the IP range window and the DHCP option and property dialogs
// with their text skins; the DHCP scope window and the range properties dialog are not made here
// (null).
#pragma once

#include "controllers/xwIPAMWindowFactory.h"

class xwIPAMWindowSkinFactory : public xwIPAMWindowFactory
{
public:
	xwDHCPConfigWindow* createDHCPConfigWindow(const std::vector<xwScope>& inScopes,
	                                           const xwIPAMRange& inRange) override;
	xwIPAMRangeListWindow* createIPAMRangeListWindow(const xwIPAMRange& inRange) override;
	xwIPAMRangeListWindow* createIPAMRangeQueryWindow() override;
	xwIPAMRangePropertiesDialog* createIPAMRangePropertiesDialog(const std::vector<xwIPAMRange>& inRanges,
	                                                             xwWindow* inOwner) override;

	xwDHCPServerOptionsDialog* createDHCPServerOptionsDialog(const std::string& inTitle) override;
	xwDHCPScopeOptionsDialog* createDHCPScopeOptionsDialog(const std::string& inTitle) override;
	xwDHCPReservationOptionsDialog* createDHCPReservationOptionsDialog(const std::string& inTitle) override;
	xwDHCPHostOptionsDialog* createDHCPHostOptionsDialog(const std::string& inTitle) override;
	xwDHCPServerPropertiesDialog* createDHCPServerPropertiesDialog(const std::string& inTitle) override;

	// Installs the program's one factory.
	static void install();
};

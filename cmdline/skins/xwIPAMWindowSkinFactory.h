// The command line's IPAM windows: the IP range window and the DHCP scope window, the range
// properties dialog and the DHCP option and property dialogs, with their text skins.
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
	xwIPAMRangePropertiesDialog* createNewIPAMRangePropertiesDialog(const xwIPAMRange& inRange, un32 inFolderID,
	                                                                un32 inCloudNetworkID, xwWindow* inOwner) override;

	xwDHCPServerOptionsDialog* createDHCPServerOptionsDialog(const std::string& inTitle) override;
	xwDHCPScopeOptionsDialog* createDHCPScopeOptionsDialog(const std::string& inTitle) override;
	xwDHCPReservationOptionsDialog* createDHCPReservationOptionsDialog(const std::string& inTitle) override;
	xwDHCPHostOptionsDialog* createDHCPHostOptionsDialog(const std::string& inTitle) override;
	xwDHCPScopePropertiesDialog* createDHCPScopePropertiesDialog(const std::string& inTitle) override;
	xwDHCPServerPropertiesDialog* createDHCPServerPropertiesDialog(const std::string& inTitle) override;

	// Installs the program's one factory.
	static void install();
};

// The command line's IPAM windows: the IP range window, the DHCP scope window and the range
// properties dialog with their text skins.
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

	// Installs the program's one factory.
	static void install();
};

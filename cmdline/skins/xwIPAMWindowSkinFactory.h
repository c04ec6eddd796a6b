// The command line's IPAM windows: the IP range window and the DHCP scope window with their text
// skins; the range properties dialog is not made here (null).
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

	// Installs the program's one factory.
	static void install();
};

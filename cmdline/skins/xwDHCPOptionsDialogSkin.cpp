/*
 * Gives the DHCP option dialogs an xwOptionTextView as their table view.
 */
#include "skins/xwDHCPOptionsDialogSkin.h"

#include "skins/xwOptionTextView.h"

xwDHCPOptionsDialogSkin::xwDHCPOptionsDialogSkin()
{
	itsTableView = std::make_unique<xwOptionTextView>();
}

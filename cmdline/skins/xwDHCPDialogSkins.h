// The text skins of the DHCP option and property dialogs. Each creates its dialog with itself as
// the skin and owns it (the dialog goes with the skin); the title is not shown. The option dialogs
// print through the option view, the property dialogs through the plain table view.
#pragma once

#include <string>

#include "skins/xwDHCPOptionsDialogSkin.h"
#include "skins/xwFieldViewDialogSkin.h"

class xwDHCPHostOptionsDialog;
class xwDHCPReservationOptionsDialog;
class xwDHCPScopeOptionsDialog;
class xwDHCPScopePropertiesDialog;
class xwDHCPServerOptionsDialog;
class xwDHCPServerPropertiesDialog;

template <class Base, class Dialog>
class xwDHCPDialogSkin : public Base
{
public:
	xwDHCPDialogSkin() { this->setGuts(new Dialog(this)); }

	static xwDHCPDialogSkin* create(const std::string& /*inTitle*/) { return new xwDHCPDialogSkin(); }
	Dialog* getDialog() const { return static_cast<Dialog*>(this->getGuts()); }
};

typedef xwDHCPDialogSkin<xwDHCPOptionsDialogSkin, xwDHCPHostOptionsDialog> xwDHCPHostOptionsDialogSkin;
typedef xwDHCPDialogSkin<xwDHCPOptionsDialogSkin, xwDHCPScopeOptionsDialog> xwDHCPScopeOptionsDialogSkin;
typedef xwDHCPDialogSkin<xwDHCPOptionsDialogSkin, xwDHCPServerOptionsDialog> xwDHCPServerOptionsDialogSkin;
typedef xwDHCPDialogSkin<xwDHCPOptionsDialogSkin, xwDHCPReservationOptionsDialog> xwDHCPReservationOptionsDialogSkin;
typedef xwDHCPDialogSkin<xwFieldViewDialogSkin, xwDHCPScopePropertiesDialog> xwDHCPScopePropertiesDialogSkin;
typedef xwDHCPDialogSkin<xwFieldViewDialogSkin, xwDHCPServerPropertiesDialog> xwDHCPServerPropertiesDialogSkin;

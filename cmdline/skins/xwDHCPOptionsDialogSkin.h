// The text skin shared by the DHCP option dialogs: the fields are printed and found through the
// option view (identifier and label in a 45-column label column).
#pragma once

#include "skins/xwFieldViewDialogSkin.h"

class xwDHCPOptionsDialogSkin : public xwFieldViewDialogSkin
{
public:
	xwDHCPOptionsDialogSkin();
};

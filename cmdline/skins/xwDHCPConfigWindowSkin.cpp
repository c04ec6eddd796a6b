/*
 * Builds the text skin and its DHCP configuration window as a pair.
 */
#include "skins/xwDHCPConfigWindowSkin.h"

#include "controllers/xwDHCPConfigWindow.h"
#include "debug/qvInfoLog.h"

xwDHCPConfigWindowSkin::xwDHCPConfigWindowSkin()
{
	setGuts(new xwDHCPConfigWindow(this));
}

xwDHCPConfigWindowSkin::~xwDHCPConfigWindowSkin() = default;

xwDHCPConfigWindow* xwDHCPConfigWindowSkin::create()
{
	xwDHCPConfigWindow* const theWindow =
	    dynamic_cast<xwDHCPConfigWindow*>((new xwDHCPConfigWindowSkin())->getGuts());
	// The cast gives null when the guts are missing or of another type.
	qvAssertAs(theWindow, "theWindow");
	return theWindow;
}

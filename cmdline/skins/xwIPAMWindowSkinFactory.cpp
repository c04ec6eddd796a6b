#include "skins/xwIPAMWindowSkinFactory.h"

#include "controllers/xwDHCPConfigWindow.h"
#include "controllers/xwIPAMRangeListWindow.h"
#include "skins/xwDHCPConfigWindowSkin.h"
#include "skins/xwIPAMRangeListWindowSkin.h"

xwDHCPConfigWindow* xwIPAMWindowSkinFactory::createDHCPConfigWindow(const std::vector<xwScope>& inScopes,
                                                                    const xwIPAMRange& inRange)
{
	xwDHCPConfigWindow* const theWindow = xwDHCPConfigWindowSkin::create();
	// A window that its set-up closed (every server offline) is not handed out: it may be gone.
	return theWindow->setupWindow(inScopes, inRange) ? theWindow : nullptr;
}

xwIPAMRangeListWindow* xwIPAMWindowSkinFactory::createIPAMRangeListWindow(const xwIPAMRange& inRange)
{
	xwIPAMRangeListWindow* const theWindow = xwIPAMRangeListWindowSkin::create(&inRange);
	theWindow->setupWindow(inRange);
	return theWindow;
}

xwIPAMRangeListWindow* xwIPAMWindowSkinFactory::createIPAMRangeQueryWindow()
{
	return xwIPAMRangeListWindowSkin::create(nullptr);
}

xwIPAMRangePropertiesDialog* xwIPAMWindowSkinFactory::createIPAMRangePropertiesDialog(
    const std::vector<xwIPAMRange>& inRanges, xwWindow* inOwner)
{
	return nullptr;
}

void xwIPAMWindowSkinFactory::install()
{
	static xwIPAMWindowSkinFactory sFactory;
	xwIPAMWindowFactory::install(&sFactory);
}

/*
 * Makes the text versions of the IP range and DHCP windows and dialogs and registers itself as
 * their factory. Each creating function builds a skin but returns the window or dialog behind it,
 * so callers work with controllers and not with skins. How far the result is prepared differs:
 * some are set up with ranges here, others get just a title or nothing. The range properties
 * dialogs share one helper, which sets the owner before their data is loaded.
 */
#include "skins/xwIPAMWindowSkinFactory.h"

#include "controllers/xwDHCPConfigWindow.h"
#include "controllers/xwDHCPHostOptionsDialog.h"
#include "controllers/xwDHCPReservationOptionsDialog.h"
#include "controllers/xwDHCPScopeOptionsDialog.h"
#include "controllers/xwDHCPScopePropertiesDialog.h"
#include "controllers/xwDHCPServerOptionsDialog.h"
#include "controllers/xwDHCPServerPropertiesDialog.h"
#include "controllers/xwIPAMRangeListWindow.h"
#include "controllers/xwIPAMRangePropertiesDialog.h"
#include "debug/qvInfoLog.h"
#include "skins/xwDHCPConfigWindowSkin.h"
#include "skins/xwDHCPDialogSkins.h"
#include "skins/xwIPAMRangeListWindowSkin.h"
#include "skins/xwIPAMRangePropertiesDialogSkin.h"

namespace
{
// The dialog of a new skin, owned by the window; null (and a failed check) without one.
xwIPAMRangePropertiesDialog* makePropertiesDialog(xwWindow* inOwner)
{
	xwIPAMRangePropertiesDialog* const theDialog = xwIPAMRangePropertiesDialogSkin::create();
	qvAssert(theDialog);
	if (theDialog)
		theDialog->setOwner(inOwner);
	return theDialog;
}
}

xwDHCPConfigWindow* xwIPAMWindowSkinFactory::createDHCPConfigWindow(const std::vector<xwScope>& inScopes,
                                                                    const xwIPAMRange& inRange)
{
	xwDHCPConfigWindow* const theWindow = xwDHCPConfigWindowSkin::create();
	// A window that its set-up closed (every server offline) is not handed out: it may be gone.
	return theWindow->setupWindow(inScopes, inRange) ? theWindow : nullptr;
}

// The range is used twice: the skin's constructor creates the window with it, and setupWindow then
// prepares the window for it.
xwIPAMRangeListWindow* xwIPAMWindowSkinFactory::createIPAMRangeListWindow(const xwIPAMRange& inRange)
{
	xwIPAMRangeListWindow* const theWindow = xwIPAMRangeListWindowSkin::create(&inRange);
	theWindow->setupWindow(inRange);
	return theWindow;
}

// The null range makes the skin start its window with xwIPAMRange(0). No setupWindow call follows,
// unlike in createIPAMRangeListWindow.
xwIPAMRangeListWindow* xwIPAMWindowSkinFactory::createIPAMRangeQueryWindow()
{
	return xwIPAMRangeListWindowSkin::create(nullptr);
}

// Opens the dialog on existing ranges, several at once if the vector holds more than one. The
// owner is already in place when setup runs.
xwIPAMRangePropertiesDialog* xwIPAMWindowSkinFactory::createIPAMRangePropertiesDialog(
    const std::vector<xwIPAMRange>& inRanges, xwWindow* inOwner)
{
	xwIPAMRangePropertiesDialog* const theDialog = makePropertiesDialog(inOwner);
	if (theDialog)
		theDialog->setup(inRanges);
	return theDialog;
}

// Uses the other setup overload, which takes a single range plus the folder and cloud network IDs
// for the range to be created.
xwIPAMRangePropertiesDialog* xwIPAMWindowSkinFactory::createNewIPAMRangePropertiesDialog(const xwIPAMRange& inRange,
                                                                                         un32 inFolderID,
                                                                                         un32 inCloudNetworkID,
                                                                                         xwWindow* inOwner)
{
	xwIPAMRangePropertiesDialog* const theDialog = makePropertiesDialog(inOwner);
	if (theDialog)
		theDialog->setup(inRange, inFolderID, inCloudNetworkID);
	return theDialog;
}

// This dialog and the DHCP ones below receive only their title here; no setup is called on them,
// so loading their data is left to the caller.
xwDHCPServerOptionsDialog* xwIPAMWindowSkinFactory::createDHCPServerOptionsDialog(const std::string& inTitle)
{
	return xwDHCPServerOptionsDialogSkin::create(inTitle)->getDialog();
}

xwDHCPScopeOptionsDialog* xwIPAMWindowSkinFactory::createDHCPScopeOptionsDialog(const std::string& inTitle)
{
	return xwDHCPScopeOptionsDialogSkin::create(inTitle)->getDialog();
}

xwDHCPReservationOptionsDialog* xwIPAMWindowSkinFactory::createDHCPReservationOptionsDialog(const std::string& inTitle)
{
	return xwDHCPReservationOptionsDialogSkin::create(inTitle)->getDialog();
}

xwDHCPHostOptionsDialog* xwIPAMWindowSkinFactory::createDHCPHostOptionsDialog(const std::string& inTitle)
{
	return xwDHCPHostOptionsDialogSkin::create(inTitle)->getDialog();
}

xwDHCPScopePropertiesDialog* xwIPAMWindowSkinFactory::createDHCPScopePropertiesDialog(const std::string& inTitle)
{
	return xwDHCPScopePropertiesDialogSkin::create(inTitle)->getDialog();
}

xwDHCPServerPropertiesDialog* xwIPAMWindowSkinFactory::createDHCPServerPropertiesDialog(const std::string& inTitle)
{
	return xwDHCPServerPropertiesDialogSkin::create(inTitle)->getDialog();
}

void xwIPAMWindowSkinFactory::install()
{
	// A function-local static is built on the first call and lives until the program ends, so the
	// address handed to the base class stays valid, and repeated calls install the same object.
	static xwIPAMWindowSkinFactory sFactory;
	xwIPAMWindowFactory::install(&sFactory);
}

/*
 * Makes each console skin bring its own window, which is then fetched from the skin and given its
 * owner.
 */
#include "controllers/xwConsoleWindowSkinBase.h"

#include "controllers/xwApplication.h"
#include "controllers/xwApplicationSkinBase.h"
#include "controllers/xwConsoleWindow.h"
#include "debug/qvInfoLog.h"

xwConsoleWindowSkinBase::xwConsoleWindowSkinBase()
{
	// The derived skin is not built yet, so the window's constructor must not call the skin's text
	// methods.
	setGuts(new xwConsoleWindow(this));
}

xwConsoleWindow* xwConsoleWindowSkinBase::createConsoleWindow(qvController* inOwner)
{
	return xwTakeWindowOfNewSkin<xwConsoleWindow>(
	    gApp && gApp->getApplicationSkin() ? gApp->getApplicationSkin()->createConsoleWindowSkin() : nullptr, inOwner);
}

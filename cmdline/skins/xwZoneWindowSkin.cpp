/*
 * The text skin builds its own zone window, and create links that window under a given owner.
 */
#include "skins/xwZoneWindowSkin.h"

#include "controllers/xwApplicationSkinBase.h"
#include "controllers/xwZoneWindow.h"

xwZoneWindowSkin::xwZoneWindowSkin()
{
	setGuts(new xwZoneWindow(this));
}

xwZoneWindow* xwZoneWindowSkin::create(qvController* inOwner, bool inFlag)
{
	return xwTakeWindowOfNewSkin<xwZoneWindow>(new xwZoneWindowSkin(), inOwner);
}

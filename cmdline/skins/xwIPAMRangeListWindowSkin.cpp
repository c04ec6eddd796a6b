/*
 * Builds an IP range window together with its text skin: the constructor passes the window to
 * setGuts, and create returns that window instead of the skin.
 */
#include "skins/xwIPAMRangeListWindowSkin.h"

#include "controllers/xwIPAMRangeListWindow.h"
#include "engine/xwIPAMRange.h"

xwIPAMRangeListWindowSkin::xwIPAMRangeListWindowSkin(const xwIPAMRange* inRange)
{
	setGuts(new xwIPAMRangeListWindow(this, inRange ? *inRange : xwIPAMRange(0)));
}

xwIPAMRangeListWindowSkin::~xwIPAMRangeListWindowSkin() = default;

xwIPAMRangeListWindow* xwIPAMRangeListWindowSkin::create(const xwIPAMRange* inRange)
{
	return static_cast<xwIPAMRangeListWindow*>((new xwIPAMRangeListWindowSkin(inRange))->getGuts());
}

/*
 * Builds the console window through its skin, so callers receive only the window.
 */
#include "skins/xwConsoleWindowSkin.h"

#include "controllers/xwApplicationSkinBase.h"
#include "controllers/xwConsoleWindow.h"

qvController* xwConsoleWindowSkin::createConsoleWindow(qvController* inOwner)
{
	return xwTakeWindowOfNewSkin<xwConsoleWindow>(new xwConsoleWindowSkin(), inOwner);
}

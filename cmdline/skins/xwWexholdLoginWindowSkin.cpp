/*
 * Couples a new login window to this skin through setGuts.
 */
#include "skins/xwWexholdLoginWindowSkin.h"

#include "controllers/xwWexholdLoginWindow.h"

xwWexholdLoginWindowSkin::xwWexholdLoginWindowSkin()
{
	setGuts(new xwWexholdLoginWindow(this));
}

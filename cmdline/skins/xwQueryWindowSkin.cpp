#include "skins/xwQueryWindowSkin.h"

#include "controllers/xwHistoryQueryWindow.h"
#include "controllers/xwLogMessageQueryWindow.h"

xwHistoryQueryWindowSkin::xwHistoryQueryWindowSkin()
{
	setGuts(new xwHistoryQueryWindow(this));
}

xwLogMessageQueryWindowSkin::xwLogMessageQueryWindowSkin()
{
	setGuts(new xwLogMessageQueryWindow(this));
}

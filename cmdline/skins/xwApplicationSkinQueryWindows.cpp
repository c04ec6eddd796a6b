// The text skins the application skin makes for the query windows.
#include "skins/xwApplicationSkin.h"
#include "skins/xwQueryWindowSkin.h"

qvControllerSkin* xwApplicationSkin::createHistoryQueryWindowSkin()
{
	return xwHistoryQueryWindowSkin::create();
}

qvControllerSkin* xwApplicationSkin::createLogMessageQueryWindowSkin()
{
	return xwLogMessageQueryWindowSkin::create();
}

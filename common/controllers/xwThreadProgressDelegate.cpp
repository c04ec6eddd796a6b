/*
 * Enters itself with the application when built and leaves when destroyed, if gApp is set.
 */
#include "controllers/xwThreadProgressDelegate.h"

#include "controllers/xwApplication.h"

xwThreadProgressDelegate::xwThreadProgressDelegate()
{
	if (gApp)
		gApp->registerProgressDelegate(this);
}

xwThreadProgressDelegate::~xwThreadProgressDelegate()
{
	if (gApp)
		gApp->unregisterProgressDelegate(this);
}

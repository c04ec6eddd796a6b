/*
 * Constructing a progress skin also creates its window, which receives the skin.
 */
#include "controllers/xwProgressWindowSkinBase.h"

#include "controllers/xwProgressWindow.h"

xwProgressWindowSkinBase::xwProgressWindowSkinBase()
{
	setGuts(new xwProgressWindow(this));
}

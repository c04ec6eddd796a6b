/*
 * Passes thread events on to the skin and keeps the window's position and visibility in the
 * application's local preferences. An event is dropped when there is no progress skin.
 */
#include "controllers/xwProgressWindow.h"

#include <climits>

#include "controllers/xwApplication.h"
#include "controllers/xwProgressWindowSkinBase.h"

xwProgressWindow::~xwProgressWindow()
{
	if (gApp)
		gApp->progressWindowIsGone(this);
}

xwProgressWindowSkinBase* xwProgressWindow::getProgressSkin() const
{
	// Null without a skin or with one of another class, so callers test the result.
	return dynamic_cast<xwProgressWindowSkinBase*>(getSkin());
}

void xwProgressWindow::registerThread(qvProgressThread* inThread)
{
	if (xwProgressWindowSkinBase* theSkin = getProgressSkin())
		theSkin->registerThread(inThread);
}

void xwProgressWindow::unregisterThread(qvProgressThread* inThread)
{
	if (xwProgressWindowSkinBase* theSkin = getProgressSkin())
		theSkin->unregisterThread(inThread);
}

void xwProgressWindow::updateThreadProgress(qvProgressThread* inThread)
{
	if (xwProgressWindowSkinBase* theSkin = getProgressSkin())
		theSkin->updateThreadProgress(inThread);
}

void xwProgressWindow::doFinalSetup()
{
	if (!gApp)
		return;
	// The position is set before the window may be brought to front, so that it shows in its
	// stored place.
	setWindowPosition(gApp->getLocalPrefs().getStringDef("ProgressWindowPos", ""));
	// A missing preference counts as 0 and leaves the window hidden.
	if (gApp->getLocalPrefs().getInt32Def("ProgressVisible", 0, INT_MIN, INT_MAX) != 0)
		bringToFront(true);
}

void xwProgressWindow::doCleanup()
{
	if (!gApp)
		return;
	gApp->getLocalPrefs().putString("ProgressWindowPos", getWindowPosition());
	gApp->getLocalPrefs().putString("ProgressVisible", isVisible() ? "1" : "0");
}

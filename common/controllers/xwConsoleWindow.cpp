/*
 * Passes the application's console lines on to the skin and keeps the application's pointer to
 * this window in step with its life.
 */
#include "controllers/xwConsoleWindow.h"

#include "controllers/xwApplication.h"
#include "controllers/xwApplicationSkinBase.h"
#include "controllers/xwConsoleWindowSkinBase.h"
#include "debug/qvInfoLog.h"

xwConsoleWindow::~xwConsoleWindow()
{
	// Leaves a newer console window registered, and allows for an application that has already
	// gone.
	if (gApp && gApp->getConsoleWindow() == this)
		gApp->setConsoleWindow(nullptr);
}

xwConsoleWindowSkinBase* xwConsoleWindow::getConsoleSkin() const
{
	// Null when the skin is of another kind; the callers then show nothing.
	return dynamic_cast<xwConsoleWindowSkinBase*>(getSkin());
}

void xwConsoleWindow::doFinalSetup()
{
	if (!gApp)
		return;
	gApp->setConsoleWindow(this);
	if (xwConsoleWindowSkinBase* theSkin = getConsoleSkin())
		theSkin->appendText(gApp->getConsoleLines());
}

void xwConsoleWindow::updateConsoleText(const std::string& inLine)
{
	if (xwConsoleWindowSkinBase* theSkin = getConsoleSkin())
		theSkin->appendText(inLine);
}

void xwConsoleWindow::clearConsoleText()
{
	if (xwConsoleWindowSkinBase* theSkin = getConsoleSkin())
		theSkin->clearText();
}

xwConsoleWindow* xwConsoleWindow::createConsoleWindow(qvController* inOwner)
{
	return xwConsoleWindowSkinBase::createConsoleWindow(inOwner);
}

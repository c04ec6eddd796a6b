// What the program's front end supplies to the application controller: the application skin's own
// operations and the skins of the windows that the framework itself opens. The program constructs
// its application skin, derived from this class, before anything else and builds the application
// controller with it.
#pragma once

#include "debug/qvInfoLog.h"
#include "unix/skins/qvApplicationSkin.h"

class qvController;
class qvProperties;
class xwConsoleWindowSkinBase;

class xwApplicationSkinBase : public qvApplicationSkin
{
public:
	virtual void readLocalPrefs(qvProperties& outPrefs) = 0;
	virtual void writeLocalPrefs(const qvProperties& inPrefs) = 0;
	virtual void restoreWindowPosAndState() = 0;
	virtual void rememberWindowPosAndState() = 0;
	virtual void revertToStandardLayout() = 0;
	// Creates the progress window's skin and returns the progress window that its constructor made.
	virtual qvController* createProgressWindow() = 0;
	// A new console window skin; its constructor has made the console window.
	virtual xwConsoleWindowSkinBase* createConsoleWindowSkin() = 0;
	// A new manager window skin; its constructor has made the manager window.
	virtual qvControllerSkin* createManagerWindowSkin() = 0;
	// A new login window skin with its window; a front end without a login dialog makes none.
	virtual qvControllerSkin* createLoginWindowSkin() { return nullptr; }
	// A new zone window skin with its zone window, linked under the owner; null from a front end
	// without zone windows.
	virtual class xwZoneWindow* createZoneWindow(qvController* inOwner, bool inFlag) { return nullptr; }
};

// The window that a skin just made by the application skin holds, given to its owner; null, with
// an assertion line, when no skin was made or the skin holds another kind of controller (that skin
// is then deleted).
template <class Window>
Window* xwTakeWindowOfNewSkin(qvControllerSkin* inSkin, qvController* inOwner)
{
	qvAssert(inSkin);
	if (!inSkin)
		return nullptr;
	Window* const theWindow = dynamic_cast<Window*>(inSkin->getGuts());
	qvAssert(theWindow);
	if (!theWindow)
	{
		delete inSkin;
		return nullptr;
	}
	theWindow->setOwner(inOwner);
	return theWindow;
}

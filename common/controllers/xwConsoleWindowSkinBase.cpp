#include "controllers/xwConsoleWindowSkinBase.h"

#include "controllers/xwApplication.h"
#include "controllers/xwApplicationSkinBase.h"
#include "controllers/xwConsoleWindow.h"
#include "debug/qvInfoLog.h"

xwConsoleWindowSkinBase::xwConsoleWindowSkinBase()
{
	setGuts(new xwConsoleWindow(this));
}

xwConsoleWindow* xwConsoleWindowSkinBase::createConsoleWindow(qvController* inOwner)
{
	xwConsoleWindowSkinBase* const theSkin =
	    gApp && gApp->getApplicationSkin() ? gApp->getApplicationSkin()->createConsoleWindowSkin() : nullptr;
	qvAssert(theSkin);
	if (!theSkin)
		return nullptr;
	xwConsoleWindow* const theGuts = dynamic_cast<xwConsoleWindow*>(theSkin->getGuts());
	qvAssert(theGuts);
	if (!theGuts)
	{
		delete theSkin;
		return nullptr;
	}
	theGuts->setOwner(inOwner);
	return theGuts;
}

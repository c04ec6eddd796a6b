/*
 * Keeps the list of live windows through the constructor and destructor, and searches the tree of
 * owned windows for one that satisfies a callback or works with an object. A thread passes through
 * twice: it is registered with the application when added and unregistered when done, and the base
 * class is told each time. Window positions travel as text through the preferences under a key
 * made from the run-time type, so windows of one class share one remembered place.
 */
#include "controllers/xwWindow.h"

#include <algorithm>

#include "controllers/qvProgressThread.h"
#include "controllers/xwApplication.h"
#include "controllers/xwWindowSkinBase.h"
#include "debug/qvInfoLog.h"
#include "util/qvMessageReporter.h"
#include "util/qvStringUtils.h"

std::vector<xwWindow*> xwWindow::sAllWindows;

namespace
{
// Carries both search values through the callback's void pointer; it lives on the searching
// method's stack, so it is valid only during that search.
struct objectKey
{
	objectType itsType;
	unsigned itsID;
};
}

xwWindow::xwWindow(qvControllerSkin* inSkin) : qvWindow(inSkin)
{
	qvAssert(std::find(sAllWindows.begin(), sAllWindows.end(), this) == sAllWindows.end());
	sAllWindows.push_back(this);
}

xwWindow::~xwWindow()
{
	auto theIt = std::find(sAllWindows.begin(), sAllWindows.end(), this);
	if (theIt != sAllWindows.end())
		sAllWindows.erase(theIt);
}

void xwWindow::threadWasAdded(qvProgressThread* inThread)
{
	qvWindow::threadWasAdded(inThread);
	if (gApp)
		gApp->registerThread(inThread);
}

void xwWindow::threadIsDone(qvProgressThread* inThread)
{
	if (!inThread->getErrorMessage().empty())
		qvMessageReporter::reportMessage(inThread->getErrorMessage());
	if (gApp)
		gApp->unregisterThread(inThread);
	qvWindow::threadIsDone(inThread);
}

unsigned xwWindow::countWindows()
{
	return static_cast<unsigned>(sAllWindows.size());
}

xwWindow* xwWindow::getNthWindow(unsigned inIndex)
{
	qvAssert(inIndex < countWindows());
	return inIndex < sAllWindows.size() ? sAllWindows[inIndex] : nullptr;
}

xwWindow* xwWindow::doForEachWindow(windowCallback inCallback, void* inData, const std::type_info* inType)
{
	if (inCallback(this, inData))
		return this;
	// The loop has no count of its own: the first index that yields no window ends the search at
	// this level.
	for (unsigned n = 0;; ++n)
	{
		xwWindow* const theWindow = dynamic_cast<xwWindow*>(getNthSubcontroller(n, inType));
		if (!theWindow)
			return nullptr;
		if (xwWindow* theFound = theWindow->doForEachWindow(inCallback, inData, nullptr))
			return theFound;
	}
}

bool xwWindow::workingWithObjCallback(xwWindow* inWindow, void* inData)
{
	const objectKey* const theKey = static_cast<const objectKey*>(inData);
	return inWindow->getState() != state_closed && inWindow->isWorkingWith(theKey->itsType, theKey->itsID);
}

bool xwWindow::countWindowsCallback(xwWindow* inWindow, void* inData)
{
	++*static_cast<un32*>(inData);
	return false;
}

xwWindow* xwWindow::getFirstSubwindowWorkingWith(objectType inType, unsigned inID, const std::type_info* inFilter)
{
	// This window is tested before what it owns, so it wins over an owned window working with the
	// same object.
	if (getState() != state_closed && isWorkingWith(inType, inID))
		return this;
	objectKey theKey{inType, inID};
	for (unsigned n = 0;; ++n)
	{
		xwWindow* const theWindow = dynamic_cast<xwWindow*>(getNthSubcontroller(n, inFilter));
		if (!theWindow)
			return nullptr;
		if (xwWindow* theFound = theWindow->doForEachWindow(&workingWithObjCallback, &theKey, nullptr))
			return theFound;
	}
}

// ---- position memory

std::string xwWindow::getPositionKey() const
{
	// Gives the derived class only while the object is fully built; in this base's constructor or
	// destructor it would name xwWindow itself.
	std::string theName = typeid(*this).name();
	if (!theName.empty() && theName.front() == '*')
		theName.erase(0, 1);
	return theName + "pos";
}

void xwWindow::moveToInitialPosition()
{
	if (!gApp)
		return;
	std::string thePosition;
	if (!gApp->getPrefs().getString(getPositionKey(), thePosition))
		return;
	std::vector<int32> theRect;
	// Exactly four numbers are needed: "10,20,300,200" is used, "10,20" leaves the window where it
	// is.
	if (!qvStringUtils::strToInt32Vector(thePosition, theRect, ',') || theRect.size() != 4)
		return;
	if (xwWindowSkinBase* theSkin = dynamic_cast<xwWindowSkinBase*>(getSkin()))
		theSkin->pinAndStaggerWindowPos(theRect);
	// The size is tested again because the skin was handed the vector itself and may have changed
	// it.
	if (theRect.size() == 4 && getSkin())
		getSkin()->setWindowPosition(theRect[0], theRect[1], theRect[2], theRect[3]);
}

void xwWindow::rememberWindowPosition()
{
	xwWindowSkinBase* const theSkin = dynamic_cast<xwWindowSkinBase*>(getSkin());
	// A skin that cannot tell its position leaves the stored one untouched.
	if (!gApp || !theSkin || !theSkin->canDetermineWindowPos())
		return;
	gApp->getPrefs().putString(getPositionKey(), getWindowPosition());
}

/*
 * Forwards window operations to the skin if it is a qvWindowSkin. With another skin or none, the
 * setters do nothing and the queries give an empty title, 0 or false.
 */
#include "controllers/qvWindow.h"

#include "unix/skins/qvWindowSkin.h"
#include "util/qvStringUtils.h"

qvWindowSkin* qvWindow::getWindowSkin() const
{
	return dynamic_cast<qvWindowSkin*>(getSkin());
}

void qvWindow::reloadData(bool inFlag)
{
	if (qvWindowSkin* theSkin = getWindowSkin())
		theSkin->reloadData(inFlag);
}

std::string qvWindow::getWindowTitle()
{
	qvWindowSkin* const theSkin = getWindowSkin();
	return theSkin ? theSkin->getWindowTitle() : std::string();
}

void qvWindow::setWindowTitle(const std::string& inTitle)
{
	if (qvWindowSkin* theSkin = getWindowSkin())
		theSkin->setWindowTitle(inTitle);
}

void qvWindow::setWindowTitle(char inLetter, const std::string& inValue)
{
	// The placeholder is used up by the replacement: "Job $N" with N and "5" becomes "Job 5", and
	// a second call for N finds nothing left to replace.
	std::string theTitle = getWindowTitle();
	qvStringUtils::replaceParam(theTitle, inLetter, inValue);
	setWindowTitle(theTitle);
}

void qvWindow::bringToFront(bool inFlag)
{
	if (qvWindowSkin* theSkin = getWindowSkin())
		theSkin->bringToFront(inFlag);
}

int qvWindow::showModal()
{
	qvWindowSkin* const theSkin = getWindowSkin();
	return theSkin ? theSkin->showModal() : 0;
}

bool qvWindow::isVisible()
{
	qvWindowSkin* const theSkin = getWindowSkin();
	return theSkin && theSkin->isVisible();
}

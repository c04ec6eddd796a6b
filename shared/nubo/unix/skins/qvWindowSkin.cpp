#include "unix/skins/qvWindowSkin.h"

#include "debug/qvInfoLog.h"

void qvWindowSkin::doDelete()
{
	delete this;
}

void qvWindowSkin::getWindowPosition(int& outLeft, int& outTop, int& outRight, int& outBottom)
{
	outLeft = 0;
	outTop = 0;
	outRight = 1;
	outBottom = 1;
}

void qvWindowSkin::reloadData(bool inFlag)
{
	// A text window is never asked to reload.
	qvAssert(false);
}

int qvWindowSkin::showModal()
{
	qvAssert(false);
	return 0;
}

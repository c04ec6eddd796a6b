#include "controllers/xwManagerWindow.h"

#include <exception>

#include "controllers/xwApplication.h"
#include "controllers/xwApplicationSkinBase.h"
#include "controllers/xwManagerList.h"
#include "debug/qvInfoLog.h"
#include "util/qvMessageReporter.h"

xwManagerWindow::~xwManagerWindow()
{
	// The application keeps a pointer to it, but does not own it (the progress window does).
	if (gApp)
		gApp->managerWindowIsGone(this);
}

xwManagerWindow* xwManagerWindow::create(qvController* inOwner)
{
	return xwTakeWindowOfNewSkin<xwManagerWindow>(
	    gApp && gApp->getApplicationSkin() ? gApp->getApplicationSkin()->createManagerWindowSkin() : nullptr, inOwner);
}

bool xwManagerWindow::isInWorkSet(un32 inServerID) const
{
	return itsWorkSet.empty() || itsWorkSet.count(inServerID) != 0;
}

void xwManagerWindow::zoneCategoryHasChanged(xwZone* inZone)
{
	try
	{
		sendNotification(kZoneCategoryNotification, inZone);
	}
	catch (const std::exception& theException)
	{
		qvExceptionHandler::displayException(theException);
	}
}

xwManagerList* xwManagerWindow::getList(const xwTree* inTree) const
{
	for (xwManagerList* theList : itsLists)
		if (theList->getTree() == inTree)
			return theList;
	qvAssert(false);
	return nullptr;
}

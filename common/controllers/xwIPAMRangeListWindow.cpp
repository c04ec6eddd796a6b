#include "controllers/xwIPAMRangeListWindow.h"

#include "controllers/xwIPAMWindowFactory.h"

xwIPAMRangeListWindow* xwIPAMRangeListWindow::create(const xwIPAMRange& inRange)
{
	xwIPAMWindowFactory* const theFactory = xwIPAMWindowFactory::get();
	return theFactory ? theFactory->createIPAMRangeListWindow(inRange) : nullptr;
}

bool xwIPAMRangeListWindow::isWorkingWith(objectType inType, unsigned inID) const
{
	return inType == objectType_range && inID == itsRange.rangeId;
}

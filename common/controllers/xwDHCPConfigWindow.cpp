#include "controllers/xwDHCPConfigWindow.h"

#include "controllers/xwIPAMWindowFactory.h"

xwDHCPConfigWindow* xwDHCPConfigWindow::create(const std::vector<xwScope>& inScopes, const xwIPAMRange& inRange)
{
	xwIPAMWindowFactory* const theFactory = xwIPAMWindowFactory::get();
	return theFactory ? theFactory->createDHCPConfigWindow(inScopes, inRange) : nullptr;
}

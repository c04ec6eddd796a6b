// The text skin of a zone window. The command line shows no record table: the display calls do
// nothing, nothing is ever selected or being edited, and every record of the window's collection
// counts as a table row.
#pragma once

#include "controllers/xwZoneWindowSkinBase.h"

class qvController;
class xwZoneWindow;

class xwZoneWindowSkin : public xwZoneWindowSkinBase
{
public:
	// Makes the zone window, which the skin owns.
	xwZoneWindowSkin();
	~xwZoneWindowSkin() override = default;

	// A new skin; its zone window is linked under the owner and returned. The flag is not used
	// here (the window keeps it).
	static xwZoneWindow* create(qvController* inOwner, bool inFlag);

	void* createFindWindow() { return nullptr; }
};

// The window skin operations that the client's windows ask for; a text skin cannot tell a window
// position and moves nothing.
#pragma once

#include <vector>

#include "qvTypes.h"
#include "unix/skins/qvWindowSkin.h"

class xwWindowSkinBase : public qvWindowSkin
{
public:
	virtual bool canDetermineWindowPos() { return false; }
	// May move a stored rectangle onto the screen and away from other windows.
	virtual void pinAndStaggerWindowPos(std::vector<int32>& ioRect) {}
};

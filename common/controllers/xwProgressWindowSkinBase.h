// The skin of the progress window, supplied by the front end: it lists the running threads.
#pragma once

#include "unix/skins/qvWindowSkin.h"

class qvProgressThread;

class xwProgressWindowSkinBase : public qvWindowSkin
{
public:
	// Makes the progress window.
	xwProgressWindowSkinBase();

	virtual void registerThread(qvProgressThread* inThread) = 0;
	virtual void unregisterThread(qvProgressThread* inThread) = 0;
	virtual void updateThreadProgress(qvProgressThread* inThread) = 0;
};

// The text skin of the progress window: the application builds the window when it starts, and the
// command line shows no progress of its threads.
#pragma once

#include "controllers/xwProgressWindowSkinBase.h"

class xwProgressWindowSkin : public xwProgressWindowSkinBase
{
public:
	// Makes the progress window, which the skin owns.
	xwProgressWindowSkin() = default;
	~xwProgressWindowSkin() override = default;

	void registerThread(qvProgressThread* inThread) override {}
	void unregisterThread(qvProgressThread* inThread) override {}
	void updateThreadProgress(qvProgressThread* inThread) override {}
};

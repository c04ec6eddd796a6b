// The window that lists all running threads, as a progress delegate of the application. It is the
// owner of the manager window.
#pragma once

#include "controllers/xwThreadProgressDelegate.h"
#include "controllers/xwWindow.h"

class xwProgressWindow : public xwWindow, public xwThreadProgressDelegate
{
public:
	explicit xwProgressWindow(qvControllerSkin* inSkin) : xwWindow(inSkin) {}
	~xwProgressWindow() override;

	void registerThread(qvProgressThread* inThread) override;
	void unregisterThread(qvProgressThread* inThread) override;
	void updateThreadProgress(qvProgressThread* inThread) override;

	// Takes its place and visibility from the local preferences.
	void doFinalSetup() override;
	// Stores them back.
	void doCleanup() override;
	bool supportsDocking() override { return false; }

private:
	class xwProgressWindowSkinBase* getProgressSkin() const;
};

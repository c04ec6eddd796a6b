// The process object of qvcmd and the text skin of its application controller: options, the
// command loop and every command.
#pragma once

#include "controllers/xwApplicationSkinBase.h"
#include "threads/qvProcess.h"

class xwApplicationSkin : public xwApplicationSkinBase, public qvProcess
{
public:
	xwApplicationSkin();
	~xwApplicationSkin() override;

	void run() override;

	void readLocalPrefs(qvProperties& outPrefs) override {}
	void writeLocalPrefs(const qvProperties& inPrefs) override {}
	void restoreWindowPosAndState() override {}
	void rememberWindowPosAndState() override {}
	void revertToStandardLayout() override {}
	qvController* createProgressWindow() override { return nullptr; }
	xwConsoleWindowSkinBase* createConsoleWindowSkin() override { return nullptr; }
	qvControllerSkin* createManagerWindowSkin() override { return nullptr; }
};

// The window that shows the application's console lines.
#pragma once

#include <string>

#include "controllers/xwWindow.h"

class xwConsoleWindow : public xwWindow
{
public:
	explicit xwConsoleWindow(qvControllerSkin* inSkin) : xwWindow(inSkin) {}
	// Stops being the application's console window.
	~xwConsoleWindow() override;

	// Becomes the application's console window and shows all its lines.
	void doFinalSetup() override;
	bool showInWindowMenu() override { return false; }

	void updateConsoleText(const std::string& inLine);
	void clearConsoleText();

	static xwConsoleWindow* createConsoleWindow(qvController* inOwner);

private:
	class xwConsoleWindowSkinBase* getConsoleSkin() const;
};

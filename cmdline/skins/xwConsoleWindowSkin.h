// The text skin of the console window. The command line turns the application's console display
// off, so this skin exists only when some controller asks for the window; it shows nothing.
#pragma once

#include <string>
#include <vector>

#include "controllers/xwConsoleWindowSkinBase.h"

class qvController;

class xwConsoleWindowSkin : public xwConsoleWindowSkinBase
{
public:
	// Makes the console window, which the skin owns.
	xwConsoleWindowSkin() = default;
	~xwConsoleWindowSkin() override = default;

	void appendText(const std::string& inLine) override {}
	void appendText(const std::vector<std::string>& inLines) override {}
	void clearText() override {}

	// A new skin; its console window is linked under the owner and returned.
	static qvController* createConsoleWindow(qvController* inOwner);
};

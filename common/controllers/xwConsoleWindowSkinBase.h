// The skin of the console window, supplied by the front end: it shows the application's console lines.
#pragma once

#include <string>
#include <vector>

#include "unix/skins/qvWindowSkin.h"

class qvController;
class xwConsoleWindow;

class xwConsoleWindowSkinBase : public qvWindowSkin
{
public:
	// Makes the console window.
	xwConsoleWindowSkinBase();

	virtual void appendText(const std::string& inLine) = 0;
	virtual void appendText(const std::vector<std::string>& inLines) = 0;
	virtual void clearText() = 0;

	// Has the front end make a skin, links its console window under the owner and returns it.
	static xwConsoleWindow* createConsoleWindow(qvController* inOwner);
};

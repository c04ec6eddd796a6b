// The text skin of the login window. The command line has no login dialog: log-on is the login
// command, which starts the login thread itself, so create builds nothing.
#pragma once

#include <string>

#include "controllers/xwWexholdLoginWindowSkinBase.h"

class xwWexholdLoginWindow;

class xwWexholdLoginWindowSkin : public xwWexholdLoginWindowSkinBase
{
public:
	// Makes the login window, which the skin owns.
	xwWexholdLoginWindowSkin();
	~xwWexholdLoginWindowSkin() override = default;

	// Null, and nothing is built.
	static xwWexholdLoginWindow* create() { return nullptr; }

	void setup(const std::string& inServer, const std::string& inUser, const std::string& inPassword,
	           bool inSingleSignOn) override
	{
	}
	void highlightServerField() override {}
	void highlightUserField() override {}
	void highlightPasswordField() override {}
	void clearPasswordAndLoginInfo() override {}
};

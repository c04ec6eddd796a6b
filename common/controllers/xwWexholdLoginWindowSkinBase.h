// What the login dialog's skin shows: the server, user and password fields, the single-sign-on
// choice and the progress text of a running login.
#pragma once

#include <string>

#include "controllers/xwWindowSkinBase.h"

class xwWexholdLoginWindowSkinBase : public xwWindowSkinBase
{
public:
	virtual void setup(const std::string& inServer, const std::string& inUser, const std::string& inPassword,
	                   bool inSingleSignOn) = 0;
	virtual void highlightServerField() = 0;
	virtual void highlightUserField() = 0;
	virtual void highlightPasswordField() = 0;
	// After a failed login: an empty password field and no progress text.
	virtual void clearPasswordAndLoginInfo() = 0;
};

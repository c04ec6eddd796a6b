// The login dialog's controller: remembers the last server and user, checks what was typed,
// starts the login thread and reacts to its outcome. The command-line client never opens it.
//
// A server still in its initial state may be offered a default account. Its user name and
// password are local preferences of their own, empty unless an administrator sets both; the
// program carries no account of its own.
#pragma once

#include <string>

#include "controllers/xwThreadProgressDelegate.h"
#include "controllers/xwWindow.h"
#include "threads/xwWexholdLoginThread.h"

class xwWexholdLoginWindowSkinBase;

class xwWexholdLoginWindow : public xwWindow, public xwThreadProgressDelegate
{
public:
	typedef xwWexholdLoginThread::loginResult loginResult;

	static constexpr un16 kEntryError = 2049;
	static constexpr un32 kLoggedOnNotification = 12;
	static constexpr const char* kDefaultUserKey = "DefaultAccountUser";
	static constexpr const char* kDefaultPasswordKey = "DefaultAccountPassword";

	// The outcome of the last login, shared by every login.
	static loginResult sLoginResult;

	explicit xwWexholdLoginWindow(qvControllerSkin* inSkin);
	// Tells the controllers when it goes while a user is logged on (notification 12).
	~xwWexholdLoginWindow() override;

	// Through the front end's login window skin; null when the front end has none.
	static xwWexholdLoginWindow* create(qvController* inOwner);

	void doFinalSetup() override;
	bool supportsDocking() override { return false; }
	void threadIsDone(qvProgressThread* inThread) override;
	void registerThread(qvProgressThread*) override {}
	void unregisterThread(qvProgressThread*) override {}
	void updateThreadProgress(qvProgressThread*) override {}

	// Checks the fields (2049 for an empty one) and starts the login thread on this window.
	void loginToServer(const std::string& inServer, const std::string& inUser, const std::string& inPassword,
	                   bool inSingleSignOn, bool inCheckVersion);
	// Runs the window modally, with the configuration cache in one batch; whether a user is
	// logged on afterwards.
	bool doLogin();

	const std::string& getLastServerName() const { return itsLastServerName; }

private:
	xwWexholdLoginWindowSkinBase* getLoginSkin() const;
	// The default account, when both of its preferences are set.
	static bool getDefaultAccount(std::string& outUser, std::string& outPassword);

	std::string itsLastServerName = "127.0.0.1";
};

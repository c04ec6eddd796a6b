// Connects to the central server and logs the user on: splits the server text into host and port,
// connects, checks the protocol version, sets the connection's time-outs, logs on (by name and
// password, or by single sign-on), records the login in gUser and, when asked, loads the session,
// the configuration cache, the user's preferences and the list of components with updates. The
// login command starts it; a request thread runs one synchronously for a silent re-login.
#pragma once

#include <string>

#include "netrequests/vuzNReqLogin.h"
#include "threads/qvMemMutex.h"
#include "threads/xwRequestThread.h"

class qvConnectionInfo;
class qvNetObjectHandler;

class xwWexholdLoginThread : public xwRequestThread
{
public:
	// What a login tells its owner once it has ended.
	struct loginResult
	{
		// The server reported that it is still in its initial state.
		bool itsInitialState = false;
		bool itsReplyFlag = false;
		std::string itsReplyText;
	};

	static constexpr un16 kProtocolVersion = 4128;

	xwWexholdLoginThread(const std::string& inServer, const std::string& inUserName, const std::string& inPassword,
	                     vuzClientType inClientType, loginResult& outResult, bool inSingleSignOn, bool inCheckVersion,
	                     bool inLoadData);
	~xwWexholdLoginThread() override;

	void run() override;

	// The current progress text, under the thread's own mutex.
	virtual void setLoginInfo(const std::string& inText);
	void getLoginInfo(std::string& outText) const;

	// The server text as typed (with its port).
	const std::string& getServerText() const { return itsServerText; }
	const std::string& getUserName() const { return itsUserName; }
	bool getSingleSignOn() const { return itsSingleSignOn; }
	// 775 with the server's version in words.
	[[noreturn]] static void throwBetterVersionMismatchException(const qvConnectionInfo& inInfo,
	                                                              const std::string& inHost);
	// The server's version for that message: the build text when it has 1 to 12 characters, else
	// the version the protocol number stands for, else "(unknown)".
	static std::string serverVersionText(const qvConnectionInfo& inInfo);

	// For a silent re-login: the request thread that runs it holds gUser's connection guard
	// exclusively while it waits, so this thread must not take it.
	void setCallerHoldsConnectionGuard() { itsCallerHoldsGuard = true; }

private:
	void login();
	void checkVersions();
	// Closes the connection this login made, also when it has become gUser's.
	void closeConnection(qvNetObjectHandler* inConnection);

	std::string itsHost;
	std::string itsServerText;
	std::string itsUserName;
	std::string itsPassword;
	vuzClientType itsClientType;
	bool itsSingleSignOn;
	bool itsCheckVersion;
	bool itsLoadData;
	std::string itsLoginInfo;
	mutable qvMemMutex itsLoginInfoMutex;
	loginResult& itsResult;
	std::string itsServerVersion;
	bool itsCallerHoldsGuard = false;
	// Set once the connection has been handed to gUser.
	bool itsHandedOver = false;
};

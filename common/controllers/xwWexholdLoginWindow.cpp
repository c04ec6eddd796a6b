/*
 * Runs the login dialog: it fills the fields from the local preferences, checks the entries, and
 * connects on a separate thread. doLogin shows the window modally, loginToServer starts the
 * thread, and threadIsDone handles the outcome by closing the window, retrying with the default
 * account or clearing the fields for another try. With single sign-on saved, doFinalSetup starts
 * the login by itself.
 */
#include "controllers/xwWexholdLoginWindow.h"

#include <typeinfo>

#include "controllers/qvDialogManager.h"
#include "controllers/xwApplication.h"
#include "controllers/xwApplicationSkinBase.h"
#include "controllers/xwManagerWindow.h"
#include "controllers/xwWexholdLoginWindowSkinBase.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvException.h"
#include "messages/qvMessage.h"
#include "users/xwUserInfo.h"

// Static, so one result is shared by all windows of this class. It is handed to the login thread,
// and its initial-state flag is read in threadIsDone and in the destructor.
xwWexholdLoginWindow::loginResult xwWexholdLoginWindow::sLoginResult;

xwWexholdLoginWindow::xwWexholdLoginWindow(qvControllerSkin* inSkin) : xwWindow(inSkin)
{
}

xwWexholdLoginWindow::~xwWexholdLoginWindow()
{
	// The logged-on notification goes out as the window is destroyed, and is held back while the
	// server is in its initial state.
	if (gUser.isLoggedIn() && !sLoginResult.itsInitialState)
		qvController::sendNotification(kLoggedOnNotification, nullptr);
}

// Returns null when there is no application, no application skin or no login skin, so callers must
// check.
xwWexholdLoginWindow* xwWexholdLoginWindow::create(qvController* inOwner)
{
	qvControllerSkin* const theSkin =
	    gApp && gApp->getApplicationSkin() ? gApp->getApplicationSkin()->createLoginWindowSkin() : nullptr;
	// The command line has no login dialog.
	if (!theSkin)
		return nullptr;
	return xwTakeWindowOfNewSkin<xwWexholdLoginWindow>(theSkin, inOwner);
}

xwWexholdLoginWindowSkinBase* xwWexholdLoginWindow::getLoginSkin() const
{
	return dynamic_cast<xwWexholdLoginWindowSkinBase*>(getSkin());
}

void xwWexholdLoginWindow::doFinalSetup()
{
	std::string theServer;
	std::string theUser;
	bool theSingleSignOn = false;
	if (gApp)
	{
		const qvProperties& theLocal = gApp->getLocalPrefs();
		theServer = theLocal.getStringDef("LastServer", "");
		theUser = theLocal.getStringDef("LastUser", "");
		theSingleSignOn = theLocal.getBoolDef("SingleSignon", false);
	}
	// The fields are filled before an automatic login starts, so the window shows which server is
	// being contacted. The password field starts empty.
	if (xwWexholdLoginWindowSkinBase* theSkin = getLoginSkin())
		theSkin->setup(theServer, theUser, "", theSingleSignOn);
	if (theSingleSignOn)
		loginToServer(theServer, theUser, "", true, true);
}

void xwWexholdLoginWindow::loginToServer(const std::string& inServer, const std::string& inUser,
                                         const std::string& inPassword, bool inSingleSignOn, bool inCheckVersion)
{
	// Kept for threadIsDone, which reuses it for the retry with the default account.
	itsLastServerName = inServer;
	xwWexholdLoginWindowSkinBase* const theSkin = getLoginSkin();
	if (inServer.empty())
	{
		if (theSkin)
			theSkin->highlightServerField();
		throw qvException(kEntryError, "Please enter a server name.");
	}
	// Single sign-on needs only the server name. Otherwise the first empty field is highlighted
	// and then reported by an exception, so no thread starts with incomplete entries.
	if (!inSingleSignOn)
	{
		if (inUser.empty())
		{
			if (theSkin)
				theSkin->highlightUserField();
			throw qvException(kEntryError, "Please enter a user name.");
		}
		if (inPassword.empty())
		{
			if (theSkin)
				theSkin->highlightPasswordField();
			throw qvException(kEntryError, "Please enter a password.");
		}
	}
	xwThreadLauncher::launchThread(new xwWexholdLoginThread(inServer, inUser, inPassword, vuzClientType_window,
	                                                        sLoginResult, inSingleSignOn, inCheckVersion, true),
	                               qvMessage("Connecting to Corvane Central on \"$s\"", 's', inServer), this,
	                               xwThreadLauncher::flags_window);
}

bool xwWexholdLoginWindow::doLogin()
{
	// The batch mode lasts until this function returns, so it covers the whole time the dialog is
	// open.
	xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_everything);
	showModal();
	// The user's state decides, not how the dialog was closed.
	return gUser.isLoggedIn();
}

// Both parts must be present for the account to count. The outputs may be changed even when the
// result is false.
bool xwWexholdLoginWindow::getDefaultAccount(std::string& outUser, std::string& outPassword)
{
	if (!gApp)
		return false;
	const qvProperties& theLocal = gApp->getLocalPrefs();
	outUser = theLocal.getStringDef(kDefaultUserKey, "");
	outPassword = theLocal.getStringDef(kDefaultPasswordKey, "");
	return !outUser.empty() && !outPassword.empty();
}

void xwWexholdLoginWindow::threadIsDone(qvProgressThread* inThread)
{
	qvAssert(typeid(*inThread) == typeid(xwWexholdLoginThread));
	const xwWexholdLoginThread* const theLogin = dynamic_cast<const xwWexholdLoginThread*>(inThread);
	// Everything needed from the thread is copied before the base class handles its end; the code
	// after that call works on the copies alone.
	const bool theSuccess = inThread->getSuccess();
	// A failure with error code 0 on a server in its initial state is not a real error but the cue
	// to offer the default account.
	const bool theQuiet = !theSuccess && sLoginResult.itsInitialState && inThread->getErrorMessage().itsErrorCode == 0;
	const std::string theServer = theLogin ? theLogin->getServerText() : itsLastServerName;
	const std::string theUser = theLogin ? theLogin->getUserName() : std::string();
	const bool theSingleSignOn = theLogin && theLogin->getSingleSignOn();
	xwWindow::threadIsDone(inThread);

	if (theSuccess)
	{
		if (gApp)
		{
			qvProperties& theLocal = gApp->getLocalPrefs();
			// Saved only after a success, so a mistyped server or user does not replace the last
			// one that worked. doFinalSetup reads the same three keys.
			theLocal.putString("LastServer", theServer);
			theLocal.putString("LastUser", theUser);
			theLocal.putString("SingleSignon", theSingleSignOn ? "1" : "0");
			if (xwManagerWindow* theManager = gApp->getManagerWindow())
				theManager->userHasLoggedIn();
		}
		attemptClose(false);
		return;
	}
	std::string theDefaultUser;
	std::string theDefaultPassword;
	// The conditions are tested in this order so that the user is asked only when there is an
	// account to offer.
	if (theQuiet && getDefaultAccount(theDefaultUser, theDefaultPassword) &&
	    qvDialogManager::askUser(std::string(
	        "The server is still in its initial state. Do you want to log in with the default account?")))
	{
		// The retry starts a new thread and comes back to this method when it ends. Returning here
		// leaves the fields as they are meanwhile.
		loginToServer(itsLastServerName, theDefaultUser, theDefaultPassword, false, false);
		return;
	}
	if (xwWexholdLoginWindowSkinBase* theSkin = getLoginSkin())
		theSkin->clearPasswordAndLoginInfo();
}

// The manager window: the window of the object lists, created by the application under the
// progress window. This form builds no lists of its own yet: it finds the list that owns a tree
// among those entered into it, announces zone category changes, keeps an empty work set of DNS
// servers, and logs the user off when it closes after a login.
#pragma once

#include <set>
#include <vector>

#include "controllers/xwWindow.h"
#include "datastruct/qvObjReference.h"

class xwManagerList;
class xwServer;
class xwTree;
class xwZone;

class xwManagerWindow : public xwWindow
{
public:
	explicit xwManagerWindow(qvControllerSkin* inSkin) : xwWindow(inSkin) {}
	// Stops being the application's manager window.
	~xwManagerWindow() override;

	// Creates the window through the front end's skin under the owner.
	static xwManagerWindow* create(qvController* inOwner);

	// Its share of the application's idle step.
	void doIdle() {}
	void userHasLoggedIn() { itsUserHasLoggedIn = true; }
	bool hasUserLoggedIn() const { return itsUserHasLoggedIn; }
	void requestDeferredUpdate(const qvObjReference& inObject) {}
	void cleanUpMissingServersAndZones() {}
	// True when the work set is empty or holds the server.
	bool isInWorkSet(un32 inServerID) const;
	// Asks every owned window whether it may close and closes them all when they agree.
	bool closeAllWindows(bool inQuitting, unsigned inSaveOption);
	// Closes the windows and starts the disconnect thread; false when a window refused. True at
	// once when nobody is logged on.
	bool closeWindowsAndDisconnect();
	qvProgressThread* getDisconnectThread() const { return itsDisconnectThread; }
	// Asks the windows open on the DNS server and on its zones (of every view) whether they may
	// close, and closes them all when every one agrees; false, with nothing closed, otherwise.
	bool closeAllWindowsForServer(xwServer* inServer, bool inQuitting, unsigned inSaveOption);

	void doCleanup() override;
	void ownedControllerIsClosing(qvController* inController, bool inLast) override;
	void threadIsDone(qvProgressThread* inThread) override;

	// Sends notification 10 with the zone to the controller tree (queued from a worker thread).
	void zoneCategoryHasChanged(xwZone* inZone);
	// The list whose tree this is; null (a failed check) when none.
	xwManagerList* getList(const xwTree* inTree) const;

	// The controller notification of a changed zone category.
	static constexpr unsigned kZoneCategoryNotification = 10;

	// Set when the application is to store window positions and local preferences at its clean-up.
	bool itsRememberLayout = false;
	// The IDs of the DNS servers the window works with; empty: all.
	std::set<un32> itsWorkSet;
	// The object lists the window shows, in their fixed order.
	std::vector<xwManagerList*> itsLists;

private:
	bool itsUserHasLoggedIn = false;
	qvProgressThread* itsDisconnectThread = nullptr;
};

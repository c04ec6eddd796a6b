// A small cache built in code for the manager window's tests: two BIND 9 servers with the views
// internal and external, masters in internal on the first server with slave copies on the
// second, a slave in external whose master is in internal, a directory-integrated zone on two
// domain controllers, a signed zone, a folder and a saved filter; and a logged-on user with every
// privilege, whose session has no connection.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "client/support/xwTestApplication.h"
#include "controllers/xwCustomFilter.h"
#include "controllers/xwManagerWindow.h"
#include "engine/ManagerLists/xwManagerBucket.h"
#include "engine/ManagerLists/xwManagerZoneList.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwView.h"
#include "engine/xwThreadLauncher.h"
#include "engine/xwZone.h"
#include "support/qvTestProgressThread.h"
#include "users/xwUserInfo.h"
#include "voskdns/vuzNetTypes.h"

namespace xwtest
{
// A worker thread of the window that runs until it is let go (at most ten seconds).
class HeldWindowThread
{
public:
	// The work polls itsReleased up to 2000 times with a sleep of 5 ms, hence the ten seconds, and
	// then reports success either way. It captures this object, so the object must not go away
	// while the thread runs. The members declared below are already initialised when this body
	// starts.
	explicit HeldWindowThread(xwManagerWindow* inWindow)
	{
		xwThreadLauncher::launchThread(new qvFunctionProgressThread(
		                                   [this](qvFunctionProgressThread& inThread) {
			                                   for (int i = 0; i < 2000 && !itsReleased.load(); ++i)
				                                   qvThread::sleep(5);
			                                   inThread.succeed();
		                                   },
		                                   &itsDeleted),
		                               qvMessage("held"), inWindow, xwThreadLauncher::flags_window);
	}
	// Waits for the thread, so that its work cannot use the members after they are gone.
	~HeldWindowThread() { finish(); }
	// Lets the thread go and idles until its object has been deleted; returns whether that
	// happened in time. A test may call it early to check the outcome: the destructor's second
	// call then finds the condition already met.
	bool finish()
	{
		itsReleased.store(true);
		return idleUntil([this] { return itsDeleted; });
	}

private:
	// Atomic because the test's thread sets it while the worker reads it.
	std::atomic<bool> itsReleased{false};
	bool itsDeleted = false;
};

// The number also becomes the last byte of the address, so server 7 has 10.0.0.7. It is cut to 8
// bits: keep it below 256, or two servers share an address.
inline xwServer* makeManagerServer(un32 inID, const std::string& inName,
                                   voskNameServerSubType inSubType = voskNameServerSubType_bind9,
                                   const std::string& inDirectory = "")
{
	// The type follows from the subtype: everything other than BIND 9 counts as a Windows server.
	const voskNameServerType theType =
	    inSubType == voskNameServerSubType_bind9 ? voskNameServerType_bind : voskNameServerType_win;
	return new xwServer(inID, inName, "", qvIPv6(10, 0, 0, static_cast<un8>(inID)), qvIPv6(), qvPlatform(0),
	                    serverState_ok, "status", 53, theType, inSubType, "server type", inDirectory, "", true, true,
	                    true, true, true, true, true, true, true, true);
}

// inAD sets both the dynamic category and the directory flag, and inSigned supplies sample key
// texts. The flags go by position, so a signed zone has to spell out the two before it.
inline xwZone* addTestZone(xwView* inView, const std::string& inName, un32 inID, qvZoneType inType = zt_master,
                           bool inEnabled = true, bool inAD = false, bool inSigned = false)
{
	return gConfig.addZone(inView, inName, inID, inType, inEnabled,
	                       inAD ? voskZoneCategory_dynamic : voskZoneCategory_static, inAD, zxZoneReplication_none, "",
	                       inSigned, inSigned ? "ksk 1" : "", inSigned ? "zsk 2" : "", "", "", true);
}

inline void logOnWithoutConnection()
{
	gUser.setUserPriv(true, true, true, true, true, true, true, true, true, true, true, true, true, false, false,
	                  false, false);
	// The null at the end is the missing connection: gUser counts as logged on, but there is
	// nothing to send requests over.
	gUser.userHasLoggedIn(qvPlatform(0), "127.0.0.1", 4602, "", vuzClientType(0), false, nullptr);
}

inline void logOffWithoutConnection()
{
	gUser.closeWexholdConnection(nullptr);
}

// The manager window of the test application with the cache above.
class ManagerCacheTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The window belongs to the application and outlives the test, which is why TearDown() has
		// to put it back.
		itsWindow = app()->getManagerWindow();
		ASSERT_NE(itsWindow, nullptr);
		// The cache is global as well, so whatever an earlier test left is removed before the new
		// one is built.
		gConfig.clear();
		gConfig.setFolders({}, {});
		gConfig.setCustomFilters({});
		gConfig.setCustomFieldDefinition(objectType_dnsZone, {});
		logOnWithoutConnection();
		{
			// The batch ends with this block, so the changes are complete before the waiting
			// messages are handled.
			xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_everything);
			buildCache();
		}
		drainMessages();
	}
	void TearDown() override
	{
		{
			// The same order as in SetUp(): the batch closes first, then the user is logged off,
			// and the messages are drained last, with the work set already emptied.
			xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_everything);
			gConfig.setFolders({}, {});
			gConfig.setCustomFilters({});
			gConfig.setCustomFieldDefinition(objectType_dnsZone, {});
			gConfig.clear();
		}
		logOffWithoutConnection();
		itsWindow->setWorkSet({});
		drainMessages();
	}
	// Called inside the batch with the user logged on. A derived fixture may override it; unless
	// it calls this version, the pointers below stay null.
	virtual void buildCache()
	{
		itsA = makeManagerServer(1, "a.example.");
		itsB = makeManagerServer(2, "b.example.");
		itsDC1 = makeManagerServer(7, "dc1.ad.example.", voskNameServerSubType_win2016, "ad.example");
		itsDC2 = makeManagerServer(8, "dc2.ad.example.", voskNameServerSubType_win2016, "ad.example");
		itsAInternal = itsA->getOrCreateView("internal", 101);
		itsAExternal = itsA->getOrCreateView("external", 102);
		itsBInternal = itsB->getOrCreateView("internal", 103);
		itsBExternal = itsB->getOrCreateView("external", 104);
		itsM1 = addTestZone(itsAInternal, "m1.com.", 11);
		itsM2 = addTestZone(itsAInternal, "m2.com.", 12);
		// A slave copy has the name of its master but a number of its own: m1.com. is 11 on the
		// first server and 21 on the second.
		itsM1Copy = addTestZone(itsBInternal, "m1.com.", 21, zt_slave);
		itsM2Copy = addTestZone(itsBInternal, "m2.com.", 22, zt_slave);
		itsM1External = addTestZone(itsBExternal, "m1.com.", 23, zt_slave);
		itsSigned = addTestZone(itsAExternal, "signed.com.", 14, zt_master, true, false, true);
		itsDisabled = addTestZone(itsAExternal, "off.com.", 15, zt_master, false);
		// Unlike the slave copies, the directory-integrated zone has the same number, 40, on both
		// domain controllers, each time in a view without a name.
		itsAD1 = addTestZone(itsDC1->getOrCreateView("", 105), "ad.example.", 40, zt_master, true, true);
		itsAD2 = addTestZone(itsDC2->getOrCreateView("", 106), "ad.example.", 40, zt_master, true, true);
		// Folder 70 holds zones 11 and 14, that is m1.com. and signed.com.; the numbers must match
		// those given above.
		gConfig.setFolders({xwFolder(70, 0xFFFFFFFF, "Web", objectType_dnsZone)}, {{70, 11}, {70, 14}});
		vuzFilterInfo theFilter;
		theFilter.filterId = 80;
		theFilter.filter = xwCustomFilter::asString(objectType_dnsZone, "Signed ones", "signed", 0xFFFFFFFF);
		gConfig.setCustomFilters({theFilter});
	}

	xwManagerZoneList* zoneList() const { return itsWindow->getZoneList(); }
	// The first column of the visible rows of the list's tree, joined by blanks, after a pass.
	static std::string visibleNames(xwManagerList* inList)
	{
		xwTree* const theTree = inList->getTree();
		theTree->applyFilters();
		std::string theNames;
		// A null parent stands for the top level, so rows nested below others are not listed.
		for (unsigned i = 0; i < theTree->countVisibleChildren(nullptr); ++i)
		{
			xwTree::node* const theNode = theTree->getNthVisibleChild(nullptr, i);
			const std::string theCells = theNode->getStr();
			// Takes the text up to the first TAB, or all of it if there is none, and adds "@" and
			// column 1. Rows "x" and "y" with "p" and "q" in that column give "x@p y@q".
			theNames += (theNames.empty() ? "" : " ") + theCells.substr(0, theCells.find('\t')) + "@" +
			            theNode->getCol(1);
		}
		return theNames;
	}

	xwManagerWindow* itsWindow = nullptr;
	// Plain pointers into the cache, filled by buildCache(); they must not be used once TearDown()
	// has cleared it.
	xwServer *itsA = nullptr, *itsB = nullptr, *itsDC1 = nullptr, *itsDC2 = nullptr;
	xwView *itsAInternal = nullptr, *itsAExternal = nullptr, *itsBInternal = nullptr, *itsBExternal = nullptr;
	xwZone *itsM1 = nullptr, *itsM2 = nullptr, *itsM1Copy = nullptr, *itsM2Copy = nullptr, *itsM1External = nullptr;
	xwZone *itsSigned = nullptr, *itsDisabled = nullptr, *itsAD1 = nullptr, *itsAD2 = nullptr;
};
} // namespace xwtest

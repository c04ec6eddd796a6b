// The manager window end to end: a real login to qvstandin fills the cache, and the window's lists
// and bucket tree follow it; zone actions reach the stand-in, whose journal shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/support/qvStandinSession.h"
#include "client/support/xwTestApplication.h"
#include "controllers/xwManagerWindow.h"
#include "controllers/xwZoneWindow.h"
#include "controllers/xwZoneWindowSkinBase.h"
#include "engine/ManagerLists/xwManagerBucket.h"
#include "engine/ManagerLists/xwManagerDNSServerList.h"
#include "engine/ManagerLists/xwManagerZoneList.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwZone.h"
#include "support/qvStandinProcess.h"
#include "xwSessionTest.h"

using namespace xwtest;

namespace
{
// A zone window skin without a user interface: it creates its own xwZoneWindow, so a test can open
// zones where no real window can be shown.
class StandinZoneSkin : public xwZoneWindowSkinBase
{
public:
	StandinZoneSkin() { setGuts(new xwZoneWindow(this)); }
};

class ManagerStandinTest : public sessiontest::SessionTest
{
protected:
	void SetUp() override
	{
		sessiontest::SessionTest::SetUp();
		itsWindow = app()->getManagerWindow();
		ASSERT_NE(itsWindow, nullptr);
		// Drops messages left over from before, so that a test's takeMessages() returns only its
		// own.
		takeMessages();
	}
	void TearDown() override
	{
		idleUntil([this] { return itsWindow->countThreads() == 0; }, 20000);
		if (gUser.isLoggedIn())
		{
			itsWindow->closeWindowsAndDisconnect();
			// The disconnect runs in a thread of its own, so being logged off is waited for and
			// not taken for granted after the call.
			idleUntil([this] { return itsWindow->getDisconnectThread() == nullptr && !gUser.isLoggedIn(); }, 20000);
		}
		sessiontest::SessionTest::TearDown();
		{
			// Joins the change notices of clear() into one, sent when theBatch leaves the inner
			// scope and before the messages are drained.
			xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_everything);
			gConfig.clear();
		}
		drainMessages();
		// Stopped only after the log-off, since the disconnect still needs a server to talk to.
		itsStandin.reset();
		takeMessages();
	}
	// Starts the stand-in with the fixture and logs on with the full reload.
	void logOn(const std::string& inFixture, const std::string& inUser, const std::string& inPassword)
	{
		itsStandin = std::make_unique<qvtest::StandinProcess>(QV_STANDIN_BINARY, qvtest::StandinOptions(inFixture));
		// The fatal assertions return from this helper, which is why it has to be a void function.
		ASSERT_TRUE(itsStandin->start());
		const sessiontest::loginRun theLogin =
		    sessiontest::logIn(sessiontest::serverText(*itsStandin), inUser, inPassword, true);
		ASSERT_TRUE(theLogin.itsOutcome.itsSuccess) << theLogin.itsOutcome.itsText;
		// Gives the window an idle step after the login, so that work put off until then is done
		// before a test looks at the lists.
		app()->doIdle();
	}
	ManagerSkin* skin() const { return dynamic_cast<ManagerSkin*>(itsWindow->getSkin()); }
	size_t countReloads(const xwTree* inTree) const
	{
		// The skin notes every tree it is told to reload, in order and with repeats, so counting
		// one pointer gives the number of its reloads.
		return static_cast<size_t>(
		    std::count(skin()->itsReloadedTrees.begin(), skin()->itsReloadedTrees.end(), inTree));
	}
	// The first two cells (name@view) of the zone list's visible rows, sorted.
	std::vector<std::string> zoneRows() const
	{
		xwTree* const theTree = itsWindow->getZoneList()->getTree();
		// The filters decide which rows are visible, so they are applied before counting;
		// otherwise the rows could still be those of the bucket shown before.
		theTree->applyFilters();
		std::vector<std::string> theRows;
		for (unsigned i = 0; i < theTree->countVisibleChildren(nullptr) && i < 1000; ++i)
		{
			xwTree::node* const theNode = theTree->getNthVisibleChild(nullptr, i);
			theRows.push_back(theNode->getCol(0) + "@" + theNode->getCol(1));
		}
		std::sort(theRows.begin(), theRows.end());
		return theRows;
	}
	// Looks each name up in the cache and expects exactly one zone. A name that isn't found is
	// left out of the result, so callers check the size before they index it. The pointers belong
	// to the cache.
	std::vector<xwZone*> zonesNamed(std::initializer_list<const char*> inNames) const
	{
		std::vector<xwZone*> theZones;
		for (const char* theName : inNames)
		{
			std::vector<xwZone*> theFound;
			gConfig.findZonesByName(theName, &theFound, 0);
			EXPECT_EQ(theFound.size(), 1u) << theName;
			if (!theFound.empty())
				theZones.push_back(theFound.front());
		}
		return theZones;
	}
	// The title of the window's running thread, after which the idle steps run until none is left.
	std::string awaitThread() const
	{
		std::string theTitle;
		// The title is read while the thread still exists; once the idle steps have let it finish
		// there would be nothing to ask. Without a running thread the result is empty, and the
		// caller's comparison fails.
		for (qvProgressThread* const theThread : app()->getAllThreads())
			if (theThread->getController() == itsWindow)
				theTitle = theThread->getTitle();
		EXPECT_TRUE(idleUntil([this] { return itsWindow->countThreads() == 0; }, 30000));
		app()->doIdle();
		return theTitle;
	}

	xwManagerWindow* itsWindow = nullptr;
	// Empty until logOn() and again after TearDown(), so no two tests share a process or its
	// journal.
	std::unique_ptr<qvtest::StandinProcess> itsStandin;
};
} // namespace

TEST_F(ManagerStandinTest, ARealLoginFillsTheListsAndTheTreeOnceAndALogOffEmptiesThem)
{
	ASSERT_TRUE(itsWindow->getZoneList()->getTree()->getRootNodes().empty());
	// What was recorded before the login is dropped, so the counts of one below cover the login
	// alone.
	skin()->itsReloadedTrees.clear();
	skin()->itsChanges.clear();
	logOn(QV_DEMO_FIXTURE, "admin", "demo-admin-password");
	EXPECT_EQ(countReloads(itsWindow->getZoneList()->getTree()), 1u);
	EXPECT_EQ(countReloads(itsWindow->getDNSServerList()->getTree()), 1u);
	EXPECT_EQ(countReloads(&itsWindow->getBucketTree()), 1u);

	// All zones: a master and its slave copy are one row, the unmatched slave in external and the
	// signed zone their own, the directory-integrated zone of two servers one.
	itsWindow->switchToBucket(itsWindow->getBaseBucket(objectType_dnsZone));
	const std::vector<std::string> theRows = zoneRows();
	EXPECT_EQ(std::count(theRows.begin(), theRows.end(), "corp.example.@internal"), 1);
	EXPECT_EQ(std::count(theRows.begin(), theRows.end(), "accounts.example.@internal"), 1);
	EXPECT_EQ(std::count(theRows.begin(), theRows.end(), "partner.example.@external"), 1);
	EXPECT_EQ(std::count(theRows.begin(), theRows.end(), "secure.example.@external"), 1);
	// Only the name is compared, because the view part after the "@" doesn't matter here; the
	// point is that two servers holding the zone still give one row.
	EXPECT_EQ(std::count_if(theRows.begin(), theRows.end(),
	                        [](const std::string& inRow) { return inRow.rfind("ad.example.com.@", 0) == 0; }),
	          1);
	EXPECT_EQ(theRows.size(), 17u) << "3 plain zones of ns1, 11 more masters, the AD zone, partner and secure";

	// The view's bucket holds the twelve masters of internal; their slave copies show no row.
	xwManagerBucket* const theInternal = itsWindow->findBucketByTypeAndName(objectType_dnsView, "internal");
	ASSERT_NE(theInternal, nullptr);
	// Switching the bucket changes the zone list's filter, so the same helper now returns only the
	// rows of the view, and the status line names the view after the count.
	itsWindow->switchToBucket(theInternal);
	EXPECT_EQ(zoneRows().size(), 12u);
	EXPECT_EQ(itsWindow->getZoneList()->getStatusString(), "12 zones in internal");

	// The folder of two zones with its saved filter below it, and the servers.
	xwManagerBucket* const theFolder = itsWindow->findBucketByTypeAndName(objectType_dnsZone, "Public zones");
	ASSERT_NE(theFolder, nullptr);
	xwManagerBucket* const theFilter = itsWindow->findBucketByTypeAndName(objectType_dnsZone, "Reverse zones");
	ASSERT_NE(theFilter, nullptr);
	EXPECT_EQ(theFilter->getParent(), theFolder);
	itsWindow->switchToBucket(theFolder);
	// The rows are sorted as plain text, so the reverse zone, which begins with a digit, comes
	// first.
	EXPECT_EQ(zoneRows(), (std::vector<std::string>{"2.0.192.in-addr.arpa.@<default>", "example.com.@<default>"}));
	EXPECT_NE(itsWindow->findBucketByTypeAndName(objectType_dnsServer, "ns3.example.com."), nullptr);
	EXPECT_NE(itsWindow->findBucketByTypeAndName(objectType_dnsServer, "dc2.example.com."), nullptr);
	itsWindow->switchToBucket(itsWindow->getBaseBucket(objectType_dnsZone));

	// The log-off empties the lists and the buckets.
	ASSERT_TRUE(itsWindow->closeWindowsAndDisconnect());
	// The cache and lists are emptied in the course of the disconnect; the checks have to wait
	// until its thread is gone and the user is logged off.
	ASSERT_TRUE(idleUntil([this] { return itsWindow->getDisconnectThread() == nullptr && !gUser.isLoggedIn(); },
	                      20000));
	app()->doIdle();
	EXPECT_TRUE(itsWindow->getZoneList()->getTree()->getRootNodes().empty());
	EXPECT_TRUE(itsWindow->getDNSServerList()->getTree()->getRootNodes().empty());
	EXPECT_TRUE(itsWindow->getBucketTree().getRootNodes().empty());
	EXPECT_EQ(itsWindow->getSelectedBucket(), nullptr);
}

TEST_F(ManagerStandinTest, EnablingTwoZonesAsksAndReachesTheStandin)
{
	logOn(QV_DEMO_FIXTURE, "admin", "demo-admin-password");
	const std::vector<xwZone*> theZones = zonesNamed({"lab.example.", "wiki.example."});
	ASSERT_EQ(theZones.size(), 2u);
	ASSERT_FALSE(theZones[0]->isEnabled());
	dialogManager().itsShown.clear();
	// The answer has to be in place before the call, since the question is asked and answered
	// inside it.
	dialogManager().itsAnswers = {qvDialogManager::answer_yes};
	// The last argument asks for confirmation first. A true result means that the work was
	// started, not that it is done; awaitThread() waits for that.
	ASSERT_TRUE(itsWindow->getZoneList()->doEnableDisableZones(theZones, true, true));
	ASSERT_EQ(dialogManager().itsShown.size(), 1u);
	EXPECT_EQ(dialogManager().itsShown.front(), "Are you sure you want to enable the selected zones?");
	dialogManager().itsShown.clear();
	EXPECT_EQ(awaitThread(), "Enabling zones");
	const std::vector<std::string> theLines = qvclienttest::journalLines(*itsStandin, "EnableZone");
	// One EnableZone command goes out for each zone, so two zones give two journal lines.
	EXPECT_EQ(theLines.size(), 2u);
	const std::vector<std::string> theMessages = takeMessages();
	EXPECT_TRUE(theMessages.empty()) << ::testing::PrintToString(theMessages);
	// The zones are looked up again so that the check reads what the cache holds after the action,
	// not what the earlier pointers referred to.
	const std::vector<xwZone*> theAfter = zonesNamed({"lab.example.", "wiki.example."});
	ASSERT_EQ(theAfter.size(), 2u);
	EXPECT_TRUE(theAfter[0]->isEnabled());
	EXPECT_TRUE(theAfter[1]->isEnabled());
}

// One refusal doesn't stop the work: both commands are sent, the refusal is shown once, and the
// zone that was accepted stays enabled.
TEST_F(ManagerStandinTest, AZoneTheStandinRefusesToEnableIsReportedOnce)
{
	logOn(QV_MANAGERWINDOW_FIXTURE, "admin", "admin-pw-1");
	const std::vector<xwZone*> theZones = zonesNamed({"first.example.", "second.example."});
	ASSERT_EQ(theZones.size(), 2u);
	// Without confirmation no dialog is involved, so no answer is prepared.
	ASSERT_TRUE(itsWindow->getZoneList()->doEnableDisableZones(theZones, true, false));
	EXPECT_EQ(awaitThread(), "Enabling zones");
	EXPECT_EQ(qvclienttest::journalLines(*itsStandin, "EnableZone").size(), 2u);
	const std::vector<std::string> theMessages = takeMessages();
	EXPECT_EQ(std::count_if(theMessages.begin(), theMessages.end(),
	                        [](const std::string& inText) {
		                        return inText.find("The zone can not be enabled now.") != std::string::npos;
	                        }),
	          1)
	    << ::testing::PrintToString(theMessages);
	// The first zone was enabled; the refused one keeps its state.
	const std::vector<xwZone*> theAfter = zonesNamed({"first.example.", "second.example."});
	ASSERT_EQ(theAfter.size(), 2u);
	// Comparing the two states with each other shows that exactly one is enabled without fixing
	// which of them was refused.
	EXPECT_NE(theAfter[0]->isEnabled(), theAfter[1]->isEnabled());
}

TEST_F(ManagerStandinTest, AZoneOpenTwiceHasOneWindow)
{
	logOn(QV_DEMO_FIXTURE, "admin", "demo-admin-password");
	// Lets the application make windows with StandinZoneSkin. The owner is set as well, because
	// the clean-up below waits until the manager window owns no controllers.
	applicationSkin().itsZoneWindowMaker = [](qvController* inOwner, bool) {
		StandinZoneSkin* const theSkin = new StandinZoneSkin();
		xwZoneWindow* const theWindow = static_cast<xwZoneWindow*>(theSkin->getGuts());
		theWindow->setOwner(inOwner);
		return theWindow;
	};
	const std::vector<xwZone*> theZones = zonesNamed({"hr.example."});
	ASSERT_EQ(theZones.size(), 1u);
	xwZoneWindow* const theFirst = itsWindow->getZoneList()->openZoneWindow(theZones.front());
	ASSERT_NE(theFirst, nullptr);
	// Opening runs in the background, and either window may own the thread, so both are waited for
	// before the zone is opened again.
	EXPECT_TRUE(idleUntil([this, theFirst] { return itsWindow->countThreads() == 0 && theFirst->countThreads() == 0; }, 30000));
	// The second call returns the window that is already there, and the single OpenZone line in
	// the journal shows that the server wasn't asked again.
	EXPECT_EQ(itsWindow->getZoneList()->openZoneWindow(theZones.front()), theFirst);
	EXPECT_EQ(qvclienttest::journalLines(*itsStandin, "OpenZone").size(), 1u);
	// The application skin outlives the test, so the maker is taken out again before another test
	// opens a zone.
	applicationSkin().itsZoneWindowMaker = nullptr;
	theFirst->attemptClose(true);
	// Closing is finished in idle steps; the wait makes sure the window is gone before the fixture
	// tears down the connection.
	idleUntil([this] { return itsWindow->countOwnedControllers() == 0; }, 10000);
	takeMessages();
}

TEST_F(ManagerStandinTest, UnsigningAZoneShowsItsTextAndReachesTheStandin)
{
	logOn(QV_DEMO_FIXTURE, "admin", "demo-admin-password");
	const std::vector<xwZone*> theZones = zonesNamed({"secure.example."});
	ASSERT_EQ(theZones.size(), 1u);
	ASSERT_TRUE(theZones.front()->isSigned());
	// Returns nothing, so the thread's title and the journal are what show that the work was
	// started and sent.
	itsWindow->getZoneList()->doUnsignZone(theZones.front());
	EXPECT_EQ(awaitThread(), "Unsigning zone.  Please wait.");
	const std::vector<std::string> theLines = qvclienttest::journalLines(*itsStandin, "XMLCommand");
	// Unsigning travels inside a general XMLCommand, so the lines are searched for the command's
	// name instead of just being counted.
	EXPECT_EQ(std::count_if(theLines.begin(), theLines.end(),
	                        [](const std::string& inLine) {
		                        return inLine.find("command=\"qv_UnsignDNSZone\"") != std::string::npos;
	                        }),
	          1);
	const std::vector<std::string> theMessages = takeMessages();
	EXPECT_TRUE(theMessages.empty()) << ::testing::PrintToString(theMessages);
}

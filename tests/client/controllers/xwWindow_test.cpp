/*
 * Tests windows through small subclasses whose object type and ID are set directly: the window
 * registry, the search through owned windows, the stored position, the progress window's
 * preference and the reporting of a thread's error. Windows, events and preferences live in
 * objects shared through app() and events(), so the fixture clears events and pending messages
 * before a test, and afterwards closes the application's windows and clears both preference
 * stores. A test that closes such a window itself must first take it out of the fixture's list.
 * The last test checks an exception and needs no fixture.
 */
#include <gtest/gtest.h>

#include "client/support/xwTestApplication.h"
#include "controllers/xwEntryException.h"
#include "engine/xwThreadLauncher.h"
#include "support/qvAssertionCapture.h"

using namespace xwtest;

// Windows of this test program; each works with the objects it is given.
class xwLabWindow : public xwWindow
{
public:
	explicit xwLabWindow(qvControllerSkin* inSkin) : xwWindow(inSkin) {}
	bool isWorkingWith(objectType inType, unsigned inID) const override
	{
		return inType == itsType && inID == itsID;
	}
	objectType itsType = objectType_unknown;
	unsigned itsID = 0;
};
// Adds nothing but a type of its own, which is what the typeid filter of the subwindow search
// needs to tell it from its base.
class xwOtherLabWindow : public xwLabWindow
{
public:
	using xwLabWindow::xwLabWindow;
};

namespace
{
class WindowTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Called only for its effect, and first, so that events recorded by it are cleared by the
		// next line.
		app();
		events().clear();
		drainMessages();
	}
	void TearDown() override
	{
		for (xwWindow* theWindow : itsWindows)
			theWindow->attemptClose(true);
		itsWindows.clear();
		app()->getPrefs().clear();
		app()->getLocalPrefs().clear();
		drainMessages();
	}
	template <class T = xwLabWindow>
	T* window(qvController* inOwner, objectType inType = objectType_unknown, unsigned inID = 0)
	{
		T* const theWindow = makeWindow<T>(inOwner);
		theWindow->itsType = inType;
		theWindow->itsID = inID;
		// Only windows directly under the application are noted for TearDown; one under another
		// window is left to that owner.
		if (inOwner == app())
			itsWindows.push_back(theWindow);
		return theWindow;
	}
	std::vector<xwWindow*> itsWindows;
};
}

TEST_F(WindowTest, TheRegistryKeepsTheOtherWindowsInOrder)
{
	// Windows may exist already, so counts and positions below are relative to this number.
	const unsigned theBefore = xwWindow::countWindows();
	xwLabWindow* const theFirst = window(app());
	xwLabWindow* const theSecond = window(app());
	xwLabWindow* const theThird = window(app());
	ASSERT_EQ(xwWindow::countWindows(), theBefore + 3);
	itsWindows.erase(std::find(itsWindows.begin(), itsWindows.end(), theSecond));
	theSecond->attemptClose(false);
	EXPECT_EQ(xwWindow::countWindows(), theBefore + 2);
	// Positions count from 0: with 2 windows before, the three new ones stand at 2, 3 and 4, and
	// closing the middle one moves the third to 3.
	EXPECT_EQ(xwWindow::getNthWindow(theBefore), theFirst);
	EXPECT_EQ(xwWindow::getNthWindow(theBefore + 1), theThird);
}

TEST_F(WindowTest, FindingTheWindowWorkingWithAnObject)
{
	// top (zone 4) owns a (server 2) and b (other class) ; b owns c (zone 9); a owns d (zone 9)
	xwLabWindow* const theTop = window(app(), objectType_dnsZone, 4);
	xwLabWindow* const theA = window(theTop, objectType_dnsServer, 2);
	xwOtherLabWindow* const theB = window<xwOtherLabWindow>(theTop);
	xwLabWindow* const theC = window(theB, objectType_dnsZone, 9);
	xwLabWindow* const theD = window(theA, objectType_dnsZone, 9);
	struct findCase
	{
		const char* itsName;
		objectType itsType;
		unsigned itsID;
		const std::type_info* itsFilter;
		xwWindow* itsExpected;
	};
	const std::vector<findCase> theCases = {
	    {"the window itself", objectType_dnsZone, 4, nullptr, theTop},
	    {"depth first in the order added", objectType_dnsZone, 9, nullptr, theD},
	    {"the filter picks the direct child's class", objectType_dnsZone, 9, &typeid(xwOtherLabWindow), theC},
	    {"the filter applies only one level down", objectType_dnsZone, 9, &typeid(xwLabWindow), theD},
	    {"a match two levels down under another class is not found", objectType_dnsServer, 2,
	     &typeid(xwOtherLabWindow), nullptr},
	    {"nobody", objectType_range, 1, nullptr, nullptr},
	};
	for (const findCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsName);
		// Zone 9 without a filter goes through theA first and meets theD, though theC was created
		// earlier. Filtering on xwOtherLabWindow passes over theA with all below it, which leaves
		// theC for zone 9 and nothing for server 2, as that is theA itself.
		EXPECT_EQ(theTop->getFirstSubwindowWorkingWith(theCase.itsType, theCase.itsID, theCase.itsFilter),
		          theCase.itsExpected);
	}
	un32 theCount = 0;
	// The count includes the starting window: top, a, b, c and d make 5. A walk that runs to its
	// end returns null.
	EXPECT_EQ(theTop->doForEachWindow(&xwWindow::countWindowsCallback, &theCount, nullptr), nullptr);
	EXPECT_EQ(theCount, 5u);
}

TEST_F(WindowTest, AClosedWindowIsSkippedButWhatItOwnsIsSearched)
{
	// A window stays in state_closed while its skin keeps it: the skin here does not delete.
	class KeepingSkin : public WindowSkin
	{
	public:
		// Recording instead of deleting keeps the closed window readable for the checks below.
		void doDelete() override { record("kept"); }
	};
	xwLabWindow* const theTop = window(app(), objectType_unknown, 0);
	KeepingSkin* const theSkin = new KeepingSkin();
	xwLabWindow* const theClosed = new xwLabWindow(theSkin);
	theSkin->adopt(theClosed);
	theClosed->itsType = objectType_dnsZone;
	theClosed->itsID = 5;
	theClosed->setOwner(theTop);
	theClosed->attemptClose(false);
	ASSERT_EQ(theClosed->getState(), qvController::state_closed);
	// Linked under the closed window afterwards, as a window opened by its last action would be.
	xwLabWindow* const theInner = new xwLabWindow(new WindowSkin());
	static_cast<WindowSkin*>(theInner->getSkin())->adopt(theInner);
	theInner->itsType = objectType_dnsZone;
	theInner->itsID = 5;
	theInner->setOwner(theClosed);
	// Both windows match zone 5, so only skipping the closed one can give theInner.
	EXPECT_EQ(theClosed->getFirstSubwindowWorkingWith(objectType_dnsZone, 5, nullptr), theInner);
	// The inner window goes before the one that owns it. The skin needs an explicit delete because
	// its doDelete() frees nothing.
	theInner->attemptClose(false);
	delete theSkin;
}

TEST_F(WindowTest, PositionKeyAndInitialPosition)
{
	xwLabWindow* const theWindow = window(app());
	// The key is the class's typeid name in the Itanium form, 11 being the length of xwLabWindow,
	// followed by "pos". Renaming the class or putting it into a namespace changes the key.
	EXPECT_EQ(theWindow->getPositionKey(), "11xwLabWindowpos");
	struct positionCase
	{
		const char* itsValue; // null: not stored
		std::vector<std::string> itsExpected;
	};
	// Exactly four numbers separated by commas are accepted; with three, five or other separators
	// the window is neither pinned nor moved.
	const std::vector<positionCase> theCases = {
	    {"10,20,300,400", {"pin", "move 10,20,300,400"}},
	    {"10,20,300", {}},
	    {"10,20,300,400,500", {}},
	    {"10;20;300;400", {}},
	    {nullptr, {}},
	};
	for (const positionCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsValue ? theCase.itsValue : "absent");
		events().clear();
		// Without this the absent case would still find the value of the case before it.
		app()->getPrefs().clear();
		if (theCase.itsValue)
			app()->getPrefs().putString("11xwLabWindowpos", theCase.itsValue);
		theWindow->moveToInitialPosition();
		EXPECT_EQ(events(), theCase.itsExpected);
	}
	// A text skin cannot tell a position: nothing is stored.
	app()->getPrefs().clear();
	theWindow->rememberWindowPosition();
	std::string theStored;
	EXPECT_FALSE(app()->getPrefs().getString("11xwLabWindowpos", theStored));
}

TEST_F(WindowTest, ProgressVisiblePreference)
{
	struct visibleCase
	{
		const char* itsValue; // null: absent
		bool itsFront;
	};
	for (const visibleCase& theCase : {visibleCase{"0", false}, visibleCase{nullptr, false}, visibleCase{"5", true},
	                                   visibleCase{"-1", true}})
	{
		SCOPED_TRACE(theCase.itsValue ? theCase.itsValue : "absent");
		events().clear();
		app()->getLocalPrefs().clear();
		if (theCase.itsValue)
			app()->getLocalPrefs().putString("ProgressVisible", theCase.itsValue);
		ProgressSkin* const theSkin = new ProgressSkin();
		theSkin->getGuts()->setOwner(app());
		EXPECT_EQ(countEvents("progress front"), theCase.itsFront ? 1u : 0u);
		theSkin->getGuts()->attemptClose(false);
		// Its clean-up stores its place and visibility.
		EXPECT_EQ(app()->getLocalPrefs().getStringDef("ProgressWindowPos", ""), "0,0,1,1");
		// This holds after the case "5" too, so closing has replaced the value put in above.
		EXPECT_EQ(app()->getLocalPrefs().getStringDef("ProgressVisible", ""), "0");
	}
}

TEST_F(WindowTest, AThreadsErrorIsReportedOnceByItsWindow)
{
	for (bool theFails : {true, false})
	{
		SCOPED_TRACE(theFails);
		drainMessages();
		xwLabWindow* const theWindow = window(app());
		// The thread object gets this address and reports its end through it; messages are counted
		// only once it is set.
		bool theDeleted = false;
		xwThreadLauncher::launchThread(new qvFunctionProgressThread(
		                                   [theFails](qvFunctionProgressThread&) {
			                                   if (theFails)
				                                   throw qvException(2049, "The thread failed.");
		                                   },
		                                   &theDeleted),
		                               qvMessage("failing"), theWindow, xwThreadLauncher::flags_window);
		ASSERT_TRUE(idleUntil([&] { return theDeleted; }));
		qvMessageReporter::messageLevel theLevel;
		qvMessage theMessage;
		// The application is running: the idle step has shown it already, or it is still queued.
		const size_t theShown = dialogManager().itsShown.size();
		size_t theCount = 0;
		while (qvMessageReporter::getFirstMessage(theLevel, theMessage))
			++theCount;
		// An error counts in either place: 1 queued and 0 shown gives 1, as does 0 queued and 1
		// shown, while one in both gives 2 and fails.
		const size_t theSeen = theCount + (theShown != 0 && dialogManager().itsShown.back() == "Error: The thread failed."
		                                        ? 1
		                                        : 0);
		EXPECT_EQ(theSeen, theFails ? 1u : 0u);
		// Otherwise the second pass, whose thread does not fail, would find the first pass's error
		// as the last one shown.
		dialogManager().itsShown.clear();
	}
}

TEST(EntryExceptionTest, CarriesItsFieldAndNamesItself)
{
	const xwEntryException theException(2049, "\"$s\" is not a legal date", 's', "32.1.", 3);
	// what() gives the class name, not the message, so it is no text to show a user.
	EXPECT_STREQ(theException.what(), "xwEntryException");
	EXPECT_EQ(theException.code(), 2049);
	EXPECT_EQ(theException.itsFieldIndex, 3);
	EXPECT_EQ(xwEntryException(2049, "Wrong.").itsFieldIndex, -1);
}

// The DHCP scope window end to end: opened through the command line's window factory for scopes of
// the real qvstandin, its loading as the stand-in journals it, the pages and rows it reads, the
// servers it refuses or leaves out, the question when every server is offline, and a failed load.
#include <algorithm>
#include <memory>
#include <sstream>

#include "controllers/xwDHCPConfigWindow.h"
#include "controllers/xwManagerWindow.h"
#include "engine/ManagerLists/xwManagerAddressRangeList.h"
#include "engine/xwConfiguration.h"
#include "messages/qvException.h"
#include "skins/xwDHCPConfigWindowSkin.h"
#include "skins/xwIPAMWindowSkinFactory.h"
#include "xwIPAMWindowTest.h"
#include "xwSessionTest.h"

using namespace ipamwintest;

namespace
{
class ScopeWindowStandinTest : public StandinWindowTest
{
protected:
	void SetUp() override { startStandin("scopewindow.json"); }
	xwDHCPConfigWindow* openScopes(un32 inRangeID) { return openScopeWindow(inRangeID); }

	// The names of the loading requests in the stand-in's journal, in their order.
	std::vector<std::string> loadingRequests() const
	{
		std::vector<std::string> theNames;
		std::istringstream theJournal(itsStandin->journal());
		std::string theLine;
		// Each line is tried against all six names, and a line with none of them adds nothing. The
		// blank after the name makes the match a whole word, so a longer name that merely begins
		// with "GetScopeContents" is not counted.
		while (std::getline(theJournal, theLine))
			for (const char* theName : {"GetScopeContents", "GetFailoverPeers", "IPAMGetRangeAccessBits",
			                            "IPAMGetDeviceList", "IPAMGetRangeBlocks", "GetRangeUtilization"})
				if (theLine.find(std::string(" name=") + theName + " ") != std::string::npos)
					theNames.push_back(theName);
		return theNames;
	}
	// Compares the text of column 0 with the address exactly as written and returns the first
	// match. The result is null when no row has the address, so callers check it before they read
	// columns.
	static xwTree::node* rowOf(const xwTree& inTree, const std::string& inAddress)
	{
		for (xwTree::node* const theRow : inTree.getRootNodes())
			if (theRow->getCol(0) == inAddress)
				return theRow;
		return nullptr;
	}
	// A window counts only if it is a range list window and also works with this range. The type
	// is tested first, so a scope window of the same range is not mistaken for it.
	static bool rangeWindowOpen(un32 inRangeID)
	{
		for (unsigned n = 0; n < xwWindow::countWindows(); ++n)
			if (dynamic_cast<xwIPAMRangeListWindow*>(xwWindow::getNthWindow(n)) &&
			    xwWindow::getNthWindow(n)->isWorkingWith(objectType_range, inRangeID))
				return true;
		return false;
	}

};

TEST_F(ScopeWindowStandinTest, ThreeInstancesOneUnreachableLoadTwoPagesInServerNameOrder)
{
	xwDHCPConfigWindow* const theWindow = openScopes(30);
	ASSERT_TRUE(theWindow);
	// Has to be read before settle, while the load is still under way.
	EXPECT_EQ(theWindow->countBlockingThreads(), 1u) << "the loading thread blocks the window";
	ASSERT_TRUE(settle(theWindow));
	ASSERT_TRUE(isOpen(theWindow));
	// The whole list is compared, so a second message, or one about a server that does work, would
	// fail here as well.
	EXPECT_EQ(xwtest::takeMessages(),
	          std::vector<std::string>{"The server \"dhcp-c.example.com.\" hosting the scope \"10.60.0.0/24\" is not "
	                                   "working.  Any changes made in this session will not be replicated to that "
	                                   "server."});
	// Two instances answer, so contents and failover peers are asked for twice, in pairs. The four
	// requests about the range follow once for both pages, which gives 2 x 2 + 4 = 8 names. The
	// unreachable server adds none.
	EXPECT_EQ(loadingRequests(),
	          (std::vector<std::string>{"GetScopeContents", "GetFailoverPeers", "GetScopeContents", "GetFailoverPeers",
	                                    "IPAMGetRangeAccessBits", "IPAMGetDeviceList", "IPAMGetRangeBlocks",
	                                    "GetRangeUtilization"}));
	auto* const theSkin = dynamic_cast<xwDHCPConfigWindowSkin*>(theWindow->getSkin());
	ASSERT_TRUE(theSkin);
	// The size checks stop the test before an index could run past the end. Index 0 and 1 mean the
	// same page in the trees, the tab names and the failover peers.
	ASSERT_EQ(theSkin->getScopes().size(), 2u);
	EXPECT_EQ(theSkin->getScopes()[0].scopeInstanceID, 201u);
	ASSERT_EQ(theWindow->getTrees().size(), 2u);
	EXPECT_EQ(theWindow->getTabName(0), "disabled on DHCP-a.example.com.");
	EXPECT_EQ(theWindow->getTabName(1), "dhcp-b.example.com.");
	EXPECT_TRUE(theWindow->showsLastSeen());
	EXPECT_TRUE(theWindow->getAccessBits().ping);
	EXPECT_TRUE(theWindow->getAddressBlocks().empty()) << "scope mode shows no blocks";
	// A page without peers still has its own empty list, which keeps the peer lists in step with
	// the pages.
	ASSERT_EQ(theWindow->getFailoverPeers().size(), 2u);
	EXPECT_TRUE(theWindow->getFailoverPeers()[0].empty());
	ASSERT_EQ(theWindow->getFailoverPeers()[1].size(), 1u);
	EXPECT_EQ(theWindow->getFailoverPeers()[1][0].name, "peer-x");

	const xwTree& theA = theWindow->getTrees()[0];
	const xwTree& theB = theWindow->getTrees()[1];
	for (const xwTree* theTree : {&theA, &theB})
	{
		ASSERT_EQ(theTree->getRootNodes().size(), 254u) << "the broadcast device row is no row";
		EXPECT_EQ(theTree->getRootNodes().front()->getCol(0), "10.60.0.1");
		EXPECT_EQ(theTree->getRootNodes().back()->getCol(0), "10.60.0.254");
		EXPECT_EQ(theTree->getColName(14), "Asset tag");
	}
	// One expected row of one page. The tree pointer names the page, and the texts are compared
	// with columns 1, 2, 4 and 6.
	struct row
	{
		const xwTree* itsTree;
		const char* itsAddress;
		const char* itsType;
		const char* itsName;
		const char* itsMAC;
		const char* itsExpires;
	};
	const row kRows[] = {
	    {&theA, "10.60.0.100", "Leased", "", "44:55:66:77:88:99", "2030-01-02 03:04:05"},
	    {&theA, "10.60.0.150", "Free (Pool)", "", "", ""},
	    {&theA, "10.60.0.15", "Free", "", "", ""},
	    {&theA, "10.60.0.21", "In use", "", "", ""},
	    {&theB, "10.60.0.15", "Reserved", "printer", "AA:BB:CC:DD:EE:FF", "2030-01-02 03:04:05"},
	    {&theB, "10.60.0.16", "Reserved", "badge", "22:33:44:55:66:77", "2030-01-02 03:04:05"},
	    {&theB, "10.60.0.40", "Leased", "active", "33:44:55:66:77:88", "2030-01-02 03:04:05"},
	    {&theB, "10.60.0.41", "Leased (inactive)", "", "33:44:55:66:77:89", "inactive"},
	    {&theB, "10.60.0.42", "Leased (inactive)", "", "33:44:55:66:77:8A", ""},
	    {&theB, "10.60.0.150", "Leased (inactive)", "", "33:44:55:66:77:8B", "2030-01-02 03:04:05"},
	    {&theB, "10.60.0.21", "In use (Excluded)", "", "", ""},
	    {&theB, "10.60.0.11", "Free (Pool)", "", "", ""},
	    {&theB, "10.60.0.5", "Claimed", "", "", ""},
	};
	for (const row& theRow : kRows)
	{
		SCOPED_TRACE(std::string(theRow.itsTree == &theA ? "DHCP-a " : "dhcp-b ") + theRow.itsAddress);
		xwTree::node* const theNode = rowOf(*theRow.itsTree, theRow.itsAddress);
		ASSERT_TRUE(theNode);
		EXPECT_EQ(theNode->getCol(1), theRow.itsType);
		EXPECT_EQ(theNode->getCol(2), theRow.itsName);
		EXPECT_EQ(theNode->getCol(4), theRow.itsMAC);
		EXPECT_EQ(theNode->getCol(6), theRow.itsExpires);
	}
	// Reads what the columns above do not cover. The 1 picks the second page, the one whose peer
	// list holds peer-x.
	xwDHCPConfigWindow::xwAddressNode thePrinter;
	ASSERT_TRUE(theWindow->getAddress(qvIPAddress("10.60.0.15"), 1, thePrinter));
	EXPECT_EQ(thePrinter.protocol, "DHCP");
	EXPECT_EQ(thePrinter.failoverPeer, "peer-x");
	EXPECT_TRUE(thePrinter.isSecondary);
	EXPECT_EQ(thePrinter.ddnsHostName, "printer.example.com");
	EXPECT_EQ(thePrinter.leaseDescription, "Floor");
	// Needs no check for null: the table above holds this row, and the loop would have ended the
	// test had it been missing.
	xwTree::node* const theClaimed = rowOf(theB, "10.60.0.5");
	EXPECT_EQ(theClaimed->icon, 1u);
	EXPECT_EQ(theClaimed->getCol(7), "host5.example.com.");
	EXPECT_EQ(theClaimed->getCol(8), "OK");
	EXPECT_EQ(theClaimed->getCol(13), "00:11:22:33:44:55");
	EXPECT_EQ(theClaimed->getCol(14), "tag-5");
	EXPECT_EQ(theWindow->getEntries()[4].id, 3000u);
	// The calls below take a row or an address but no page, so the page that owns the row is made
	// active first.
	theWindow->setActivePage(1);
	EXPECT_TRUE(theWindow->isClaimed(theClaimed));
	EXPECT_TRUE(theWindow->hasData(theClaimed));
	EXPECT_TRUE(theWindow->hasDataOrIsClaimed(qvIPv6("10.60.0.5")));
	EXPECT_FALSE(theWindow->hasDataOrIsClaimed(qvIPv6("10.60.0.255")));
	EXPECT_TRUE(theWindow->isWorkingWith(objectType_dhcpServer, 20));
	EXPECT_FALSE(theWindow->isWorkingWith(objectType_dhcpServer, 22)) << "the unreachable server's instance is gone";
	EXPECT_TRUE(theWindow->isWorkingWith(objectType_range, 30));
	// The warning was taken further up, so anything found now would come from the calls since
	// then.
	EXPECT_EQ(xwtest::takeMessages(), std::vector<std::string>());
}

TEST_F(ScopeWindowStandinTest, ServerTypesDecideWhetherAndHowTheWindowOpens)
{
	// The refusal leaves openScopes as an exception. The failure line is reached only when nothing
	// was thrown.
	try
	{
		openScopes(33);
		ADD_FAILURE() << "a Microsoft and an ISC server both reachable open no window";
	}
	catch (const qvException& theError)
	{
		EXPECT_EQ(theError.code(), 4096);
		EXPECT_EQ(theError.message().buildMessage(),
		          "The scopes are hosted on different types of DHCP servers. Editing is not allowed.");
	}
	// Checked before the next scope is opened, as that one's requests go into the same journal.
	EXPECT_EQ(loadingRequests(), std::vector<std::string>()) << "a refused window loads nothing";
	for (unsigned n = 0; n < xwWindow::countWindows(); ++n)
		EXPECT_FALSE(dynamic_cast<xwDHCPConfigWindow*>(xwWindow::getNthWindow(n))) << "the refused window is closed";

	// An unreachable Microsoft server does not count against the ISC one.
	xwDHCPConfigWindow* const theMixed = openScopes(34);
	ASSERT_TRUE(theMixed);
	ASSERT_TRUE(settle(theMixed));
	// With a single page left the tab reads "Contents" and not the server's name.
	ASSERT_EQ(theMixed->getTrees().size(), 1u);
	EXPECT_EQ(theMixed->getTabName(0), "Contents");
	EXPECT_EQ(theMixed->getServerType(), voskDHCPServerType_isc);
	EXPECT_EQ(xwtest::takeMessages(),
	          std::vector<std::string>{"The server \"win-off.example.com.\" hosting the scope \"10.63.0.0/24\" is not "
	                                   "working.  Any changes made in this session will not be replicated to that "
	                                   "server."});

	xwDHCPConfigWindow* const theKea = openScopes(35);
	ASSERT_TRUE(theKea);
	ASSERT_TRUE(settle(theKea));
	const xwTree& theTree = theKea->getTrees().front();
	EXPECT_EQ(theTree.getRootNodes().size(), 6u);
	EXPECT_EQ(theTree.getColVisibility(theTree.getColByName("Lease Name")), xwTree::visibility_unavailable);
	EXPECT_EQ(theTree.getColVisibility(theTree.getColByName("DDNS Host Name")), xwTree::visibility_visible);
	EXPECT_EQ(theTree.getColVisibility(theTree.getColByName("Last Seen")), xwTree::visibility_unavailable)
	    << "the range has no Last Seen data";
}

// The window factory returns null for both answers. With "yes" the range window opens on its own
// and is found only through the list of windows.
TEST_F(ScopeWindowStandinTest, EveryServerOfflineAsksToOpenTheRangeAndHandsOutNoWindow)
{
	xwManagerAddressRangeList* const theList = gApp->getManagerWindow()->getAddressRangeList();
	ASSERT_TRUE(theList);
	const std::string kQuestion =
	    "All of the DHCP servers that contain this scope are offline. Do you want to open the scope as a range?";
	const struct
	{
		const char* itsName;
		int itsAnswer;
		bool itsRangeWindow;
	} kCases[] = {{"no", qvDialogManager::answer_no, false}, {"yes", qvDialogManager::answer_yes, true}};
	for (const auto& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsName);
		// The answer must be in place before the call, since the question is asked inside it.
		xwtest::dialogManager().itsAnswers = {theCase.itsAnswer};
		EXPECT_EQ(theList->openScopeWindow(32, 0xFFFFFFFF), nullptr);
		EXPECT_EQ(xwtest::dialogManager().itsShown, std::vector<std::string>{kQuestion});
		// Emptied so that the next comparison sees only the questions asked after this point.
		xwtest::dialogManager().itsShown.clear();
		for (unsigned n = 0; n < xwWindow::countWindows(); ++n)
			EXPECT_FALSE(dynamic_cast<xwDHCPConfigWindow*>(xwWindow::getNthWindow(n)));
		EXPECT_EQ(rangeWindowOpen(32), theCase.itsRangeWindow);
		// A second ask finds no stale window of the scope.
		EXPECT_EQ(theList->openScopeWindow(32, 0xFFFFFFFF) != nullptr, false);
		xwtest::dialogManager().itsShown.clear();
		for (unsigned n = 0; n < xwWindow::countWindows(); ++n)
			if (auto* const theRange = dynamic_cast<xwIPAMRangeListWindow*>(xwWindow::getNthWindow(n)))
			{
				// The range window loads in threads of its own, which are left to end before it is
				// closed.
				EXPECT_TRUE(xwtest::idleUntil([&] { return theRange->countThreads() == 0; }, 30000));
				closeWindow(theRange);
				// Closing a window can change the list this loop counts through, so the loop ends
				// here.
				break;
			}
	}
	EXPECT_EQ(qvclienttest::journalLines(*itsStandin, "GetScopeContents").size(), 0u);
	EXPECT_FALSE(qvclienttest::journalLines(*itsStandin, "IPAMGetDeviceList").empty()) << "the range window loaded";
	xwtest::takeMessages();
}

class ScopeWindowFaultTest : public ScopeWindowStandinTest
{
protected:
	void SetUp() override { startStandin("scopewindowfault.json"); }
};

TEST_F(ScopeWindowFaultTest, AFailedLoadClosesTheWindowAndItsMessageIsShown)
{
	xwDHCPConfigWindow* const theWindow = openScopes(30);
	ASSERT_TRUE(theWindow);
	// Waits for the window to disappear instead of settling it. The pointer is not used after this
	// line.
	EXPECT_TRUE(xwtest::idleUntil([&] { return !isOpen(theWindow); }, 30000));
	// The window has closed itself, so the fixture must not keep it among the windows it looks
	// after.
	itsScopeWindows.clear();
	const std::vector<std::string> theMessages = xwtest::takeMessages();
	// Searched for and not compared as a whole list, so other messages may stand beside it.
	EXPECT_NE(std::find(theMessages.begin(), theMessages.end(), "The scope contents are locked."), theMessages.end())
	    << ::testing::PrintToString(theMessages);
	// The load ends at its first failed request: not even the failover peers of that instance are
	// asked for.
	EXPECT_EQ(loadingRequests(), std::vector<std::string>{"GetScopeContents"});
}
}

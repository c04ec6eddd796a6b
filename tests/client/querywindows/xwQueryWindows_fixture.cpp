/*
 * Builds a reply as bytes, feeds it to a query window from a second thread, and reads back the
 * rows and columns that the window's result tree then holds. The fixture methods keep the windows
 * they make in itsWindows, so that TearDown can close those still registered. The message list is
 * emptied before and after a test, so one test does not see the messages of another.
 */
#include "xwQueryWindowTest.h"

#include <algorithm>
#include <thread>

#include "netrequests/vuzNReqSystemMessageQuery.h"
#include "support/qvRequestHarness.h"
#include "support/qvWireBytes.h"

namespace querywintest
{
std::string replyBytes(const std::vector<std::string>& inColumns, const rowTable& inRows)
{
	// The layout is the column count, the column names, then the cells row by row. No row count is
	// written, so a row needs as many cells as there are columns: two columns and three rows give
	// the number 2, two names and six cells.
	qvtest::WireBytes theBytes;
	theBytes.u32(static_cast<std::uint32_t>(inColumns.size()));
	for (const std::string& theColumn : inColumns)
		theBytes.text(theColumn);
	for (const std::vector<std::string>& theRow : inRows)
		for (const std::string& theCell : theRow)
			theBytes.text(theCell);
	return theBytes.str();
}

un16 feedOffMainThread(xwQueryWindow* inWindow, const std::string& inReply)
{
	un16 theResult = 0xFFFF;
	std::thread theReplyThread([&] {
		vuzNReqSystemMessageQuery theRequest(inWindow, 5, "", qvDateTime(), qvDateTime(), 0xFFFFFFFF);
		theResult = qvtest::feedReply(theRequest, inReply);
	});
	// The lambda holds theResult and the parameters by reference, so the thread has to end before
	// this function returns.
	theReplyThread.join();
	return theResult;
}

std::vector<std::string> rowTexts(xwQueryWindow* inWindow)
{
	std::vector<std::string> theTexts;
	for (xwTree::node* const theNode : inWindow->getResultTree().getRootNodes())
		theTexts.push_back(theNode->getStr());
	return theTexts;
}

std::vector<std::string> columnNames(xwQueryWindow* inWindow)
{
	std::vector<std::string> theNames;
	for (const xwTree::column& theColumn : inWindow->getResultTree().getColumns())
		theNames.push_back(theColumn.name);
	return theNames;
}

void QueryWindowTest::SetUp()
{
	xwtest::app();
	takeMessages();
}

void QueryWindowTest::TearDown()
{
	for (xwQueryWindow* const theWindow : itsWindows)
		closeWindow(theWindow);
	itsWindows.clear();
	takeMessages();
}

xwQueryWindow* QueryWindowTest::makeBaseWindow()
{
	auto* const theSkin = new xwtest::QuerySkin<xwQueryWindow>();
	xwQueryWindow* const theWindow = static_cast<xwQueryWindow*>(theSkin->getGuts());
	theWindow->setOwner(xwtest::app());
	itsWindows.push_back(theWindow);
	return theWindow;
}

xwLogMessageQueryWindow* QueryWindowTest::makeLogWindow(qvController* inOwner)
{
	xwLogMessageQueryWindow* const theWindow =
	    xwLogMessageQueryWindow::createOrBringToFront(inOwner ? inOwner : xwtest::app());
	EXPECT_TRUE(theWindow);
	// createOrBringToFront may hand back a window made earlier; the search keeps it from being
	// listed twice.
	if (theWindow && std::find(itsWindows.begin(), itsWindows.end(), theWindow) == itsWindows.end())
		itsWindows.push_back(theWindow);
	return theWindow;
}

void QueryWindowTest::closeWindow(xwQueryWindow* inWindow)
{
	bool theGone = false;
	// The window may already be gone when its owner closed: only windows still registered close.
	for (unsigned n = 0; n < xwWindow::countWindows(); ++n)
		if (xwWindow::getNthWindow(n) == inWindow)
		{
			inWindow->attemptClose(true);
			// The pointer is compared but not followed here, because the window may be destroyed
			// while the idle loop runs.
			theGone = xwtest::idleUntil([&] {
				for (unsigned i = 0; i < xwWindow::countWindows(); ++i)
					if (xwWindow::getNthWindow(i) == inWindow)
						return false;
				return true;
			});
			EXPECT_TRUE(theGone) << "a query window did not close";
			// Closing changes the list of windows that the outer loop counts through, so the loop
			// stops here.
			break;
		}
	xwtest::app()->doIdle();
}

std::vector<std::string> QueryWindowTest::takeMessages()
{
	return xwtest::takeMessages();
}
}

// The suites run the library in the client's flavour.
#include "support/qvClientFlavour.h"

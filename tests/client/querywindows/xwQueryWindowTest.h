// What the query window suites share: windows made through the test application's skins, closed
// at the end of each case, and a reply fed to a window as the connection thread feeds it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/support/xwTestApplication.h"
#include "controllers/xwHistoryQueryWindow.h"
#include "controllers/xwLogMessageQueryWindow.h"
#include "controllers/xwQueryWindow.h"

namespace querywintest
{
typedef std::vector<std::vector<std::string>> rowTable;

// The bytes of a tabular reply: the counted column names, then every cell as a text.
std::string replyBytes(const std::vector<std::string>& inColumns, const rowTable& inRows);
// Runs the reply through a system-log query with the window as its receiver, on a thread of its
// own as the connection's thread would; the reader's result code.
un16 feedOffMainThread(xwQueryWindow* inWindow, const std::string& inReply);
// The texts of the tree's top-level rows and its column names.
std::vector<std::string> rowTexts(xwQueryWindow* inWindow);
std::vector<std::string> columnNames(xwQueryWindow* inWindow);
// The skin of a window made by the test application.
template <class Window>
xwtest::QuerySkin<Window>* skinOf(Window* inWindow)
{
	return dynamic_cast<xwtest::QuerySkin<Window>*>(inWindow->getSkin());
}

// Closes the windows a case made and runs the idle step until they are gone.
class QueryWindowTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;
	// A base query window under the application.
	xwQueryWindow* makeBaseWindow();
	xwLogMessageQueryWindow* makeLogWindow(qvController* inOwner = nullptr);
	// Closes the window now (its threads stopped) and waits until it has gone.
	static void closeWindow(xwQueryWindow* inWindow);
	static std::vector<std::string> takeMessages();

	std::vector<xwQueryWindow*> itsWindows;
};
}

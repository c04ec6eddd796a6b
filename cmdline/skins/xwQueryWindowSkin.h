// The text skins of the query windows: the command handlers print the window's rows themselves,
// so the skin draws nothing; each creates its window.
#pragma once

#include <iosfwd>

#include "controllers/xwQueryWindowSkinBase.h"

class xwQueryWindow;

class xwQueryWindowSkin : public xwQueryWindowSkinBase
{
public:
	xwQueryWindowSkin() = default;
	// The window's tree carries its row filter from the start: nothing to add here.
	void doFinalSetup() override {}
	void autoFitColumns() override {}
	void reloadTree(const xwTree* inTree) override {}

	// The rows of the skin's query window, each row's TAB-separated fields under the window's
	// columns (fields beyond the last column left out): as a table, each column as wide as its
	// name or longest field plus one blank, the last one unpadded, under a line of 79 '-'; or as
	// records, each opened by 20 '-' with one "column: field" line per field. Nothing without columns.
	void print(std::ostream& outStream, bool inAsTable) const;
	static void print(xwQueryWindow& inWindow, std::ostream& outStream, bool inAsTable);
};

class xwHistoryQueryWindowSkin : public xwQueryWindowSkin
{
public:
	xwHistoryQueryWindowSkin();
	static xwHistoryQueryWindowSkin* create() { return new xwHistoryQueryWindowSkin(); }
};

class xwLogMessageQueryWindowSkin : public xwQueryWindowSkin
{
public:
	xwLogMessageQueryWindowSkin();
	static xwLogMessageQueryWindowSkin* create() { return new xwLogMessageQueryWindowSkin(); }
};

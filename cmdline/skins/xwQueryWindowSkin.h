// The text skins of the query windows: the command handlers print the window's rows themselves,
// so the skin draws nothing; each creates its window.
#pragma once

#include "controllers/xwQueryWindowSkinBase.h"

class xwQueryWindowSkin : public xwQueryWindowSkinBase
{
public:
	xwQueryWindowSkin() = default;
	void doFinalSetup() override {}
	void autoFitColumns() override {}
	void reloadTree(const xwTree* inTree) override {}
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

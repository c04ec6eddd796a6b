// The central server's own log: its messages with their time and level, filtered by text, time
// span and level. The reply arrives column names first and then row by row; the last query is kept
// so that it can run again. One such window per owner.
#pragma once

#include <string>

#include "controllers/xwQueryWindow.h"
#include "util/qvDateTime.h"

class xwLogMessageQueryWindow : public xwQueryWindow
{
public:
	explicit xwLogMessageQueryWindow(qvControllerSkin* inSkin);
	~xwLogMessageQueryWindow() override;

	// The owner's log window, brought to the front, or a new one under it; null when the front
	// end makes no such window.
	static xwLogMessageQueryWindow* createOrBringToFront(qvController* inOwner);

	// Checks the dates (2049 with field 2 or 3), keeps the query and runs it.
	void doPerformQuery(const std::string& inText, const std::string& inFrom, const std::string& inTo, un32 inRowLimit,
	                    un32 inLogLevel);
	// Runs the kept query again; nothing while a blocking thread of the window runs.
	void doRepeatLastQuery();

	void doFinalSetup() override;
	void formatString(unsigned inColumn, std::string& ioText) override;
	bool formatColumn(unsigned inColumn, std::string& ioName, xwTree::columnFormat& ioFormat) override;

	const std::string& getQueryText() const { return itsQueryText; }
	const qvDateTime& getFromDate() const { return itsFromDate; }
	const qvDateTime& getToDate() const { return itsToDate; }
	un32 getRowLimit() const { return itsRowLimit; }
	un32 getLogLevel() const { return itsLogLevel; }

private:
	std::string itsQueryText;
	qvDateTime itsFromDate;
	qvDateTime itsToDate;
	// Before the first query: what the command line asks for, every row of every level.
	un32 itsRowLimit = 0xFFFFFFFF;
	un32 itsLogLevel = 5;
};

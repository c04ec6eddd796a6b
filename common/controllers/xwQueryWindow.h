// The base of the windows that hold the result of one tabular query to the central server: the
// rows of a flat tree, turned from the reply's column names and cell texts into display columns and
// texts, a status line, and the rows as CSV. The reply's columns and rows arrive on the connection's
// thread while the query's worker thread waits; the main thread leaves the window alone until that
// thread has ended, so the tree needs no lock.
#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "controllers/xwSQLQueryResultDelegate.h"
#include "controllers/xwTree.h"
#include "controllers/xwTreeQuickFilter.h"
#include "controllers/xwWindow.h"

class xwQueryWindowSkinBase;

class xwQueryWindow : public xwWindow, public xwSQLQueryResultDelegate
{
public:
	// The notification that asks the skin to fit its columns.
	static constexpr unsigned kAutoFitNotification = 5000;

	explicit xwQueryWindow(qvControllerSkin* inSkin);
	~xwQueryWindow() override;

	// ---- the reply (connection thread)
	void setColumns(const std::vector<std::string>& inColumnNames) override;
	void addRow(un32 inRowIndex, qvNetReader& inReader) override;

	// ---- main thread
	// The rows that pass the filter as CSV, a header line of the column names first.
	virtual void doExport(std::ostream& outStream);
	// "12 of 40 records", "40 records", or empty without rows; false (and empty) while a query runs.
	virtual bool getStatusString(std::string& outText);
	virtual void autoFitColumns();
	// Replaces a cell text by its display text.
	virtual void formatString(unsigned inColumn, std::string& ioText);
	// May rename a column and set its format; false hides it.
	virtual bool formatColumn(unsigned inColumn, std::string& ioName, xwTree::columnFormat& ioFormat);

	void threadIsDone(qvProgressThread* inThread) override;
	void doFinalSetup() override;
	void receiveNotification(unsigned inID, void* inData) override;

	xwTree& getResultTree() { return itsResultTree; }
	// Whether the thread of the last query that ended had failed.
	bool lastQueryFailed() const { return itsLastQueryFailed; }
	xwTreeQuickFilter& getResultFilter() { return itsResultFilter; }

protected:
	// The skin when it is a query window's skin, else null.
	xwQueryWindowSkinBase* querySkin() const;
	void reloadResultTree();

	xwTree itsResultTree;
	xwTreeQuickFilter itsResultFilter;
	// Per column name: cell text to display text.
	std::map<std::string, std::map<std::string, std::string>> itsValueNames;
	bool itsLastQueryFailed = false;
};

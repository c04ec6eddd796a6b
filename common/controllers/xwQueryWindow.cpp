/*
 * Keeps a query's reply as root nodes of a tree, each row being one string of TAB-separated cells.
 * setColumns must come before addRow, since the number of column names decides how many cells are
 * read per row. When the worker thread ends, threadIsDone applies the filter and gives the tree to
 * the skin. Export and status line then work on the rows that the filter lets through.
 */
#include "controllers/xwQueryWindow.h"

#include <algorithm>
#include <ostream>

#include "controllers/qvProgressThread.h"
#include "controllers/xwApplication.h"
#include "controllers/xwQueryWindowSkinBase.h"
#include "parser/qvCSVParser.h"

xwQueryWindow::xwQueryWindow(qvControllerSkin* inSkin)
    : xwWindow(inSkin), itsResultTree(std::string(), xwTree::type_list, nullptr, 33, 0)
{
	itsResultTree.setColumns(nullptr);
	itsResultTree.addFilter(&itsResultFilter);
	itsResultTree.applyFilters();
}

xwQueryWindow::~xwQueryWindow()
{
	// The filter is declared after the tree and so is destroyed before it; without this the tree
	// would still refer to a filter that is gone.
	itsResultTree.removeFilter(&itsResultFilter);
}

xwQueryWindowSkinBase* xwQueryWindow::querySkin() const
{
	return dynamic_cast<xwQueryWindowSkinBase*>(getSkin());
}

void xwQueryWindow::reloadResultTree()
{
	// New rows are not yet sorted into the filter's result.
	itsResultTree.applyFilters();
	if (xwQueryWindowSkinBase* const theSkin = querySkin())
		theSkin->reloadTree(&itsResultTree);
}

// ---- the reply

void xwQueryWindow::setColumns(const std::vector<std::string>& inColumnNames)
{
	// A copy, because formatColumn may rename columns.
	std::vector<std::string> theNames = inColumnNames;
	// A reply without columns gets a single unnamed one, so the table built below has at least one
	// entry before its end mark.
	if (theNames.empty())
		theNames.emplace_back();
	// The names and formats the window shows, asked column by column in order.
	std::vector<xwTree::columnFormat> theFormats(theNames.size(), xwTree::format_text);
	std::vector<bool> theVisible(theNames.size(), true);
	for (unsigned i = 0; i < theNames.size(); ++i)
		theVisible[i] = formatColumn(i, theNames[i], theFormats[i]);
	std::vector<xwTree::columnInfo> theTable;
	theTable.reserve(theNames.size() + 1);
	// The entries point into the strings of theNames, which must not change before the table has
	// been handed to the tree.
	for (const std::string& theName : theNames)
		theTable.push_back({theName.c_str(), 0xFFFFFFFF});
	// The null name ends the table; it is the extra entry reserved above.
	theTable.push_back({nullptr, 0});
	itsResultTree.setColumns(theTable.data());
	// Visibility and format refer to columns by index and by name, so they can be set only once
	// the tree has the new columns.
	for (unsigned i = 0; i < theNames.size(); ++i)
	{
		if (!theVisible[i])
			itsResultTree.setColVisibility(i, xwTree::visibility_unavailable);
		itsResultTree.setColFormat(theNames[i], theFormats[i]);
	}
	itsColumnNames = theNames;
	itsResultFilter.syncColNames();
	// The skin reloads the tree on the main thread, once the query's thread has ended.
	itsResultTree.clear();
}

void xwQueryWindow::addRow(un32 inRowIndex, qvNetReader& inReader)
{
	const xwTree::nodeVector& theRows = itsResultTree.getRootNodes();
	// An index within the present rows overwrites that row, any other appends one: with three
	// rows, index 1 rewrites the second and index 3 adds a fourth.
	xwTree::node* const theNode =
	    inRowIndex < theRows.size() ? theRows[inRowIndex] : *itsResultTree.addNodes(nullptr, 1);
	std::string theText;
	theText.reserve(64);
	// Reads exactly one string per column, hidden columns included; skipping one would shift all
	// later cells of the reply.
	for (unsigned i = 0; i < itsColumnNames.size(); ++i)
	{
		std::string theCell = inReader.getConstStrPtr();
		formatString(i, theCell);
		// A TAB inside a cell would look like a cell border. The replacement follows formatString
		// so that it covers display texts too.
		std::replace(theCell.begin(), theCell.end(), '\t', ' ');
		theText += theCell;
		theText += '\t';
	}
	// Removes the separator after the last cell: "a" and "b" were joined as a, TAB, b, TAB.
	if (!theText.empty())
		theText.pop_back();
	theNode->setStr(theText);
}

void xwQueryWindow::formatString(unsigned inColumn, std::string& ioText)
{
	if (inColumn >= itsColumnNames.size())
		return;
	// The lookup uses the names as formatColumn left them, since setColumns stored those. A column
	// or text without an entry keeps the cell as it is.
	const auto theColumn = itsValueNames.find(itsColumnNames[inColumn]);
	if (theColumn == itsValueNames.end())
		return;
	const auto theValue = theColumn->second.find(ioText);
	if (theValue != theColumn->second.end())
		ioText = theValue->second;
}

// By default a column is shown under its own name, in the text format preset by setColumns.
bool xwQueryWindow::formatColumn(unsigned inColumn, std::string& ioName, xwTree::columnFormat& ioFormat)
{
	return true;
}

// ---- main thread

namespace
{
// The row's cells (cut at its tabs) as qvCSVParser::escapeString writes each, separated by commas,
// without a copy per cell.
void writeEscapedCells(std::ostream& outStream, const std::string& inRow)
{
	std::string theLine;
	theLine.reserve(inRow.size() + 16);
	// A row of a"b, TAB, c becomes "a""b","c": the TAB closes one quoted cell and opens the next,
	// and a quote inside a cell is doubled.
	theLine += '"';
	for (const char theChar : inRow)
	{
		if (theChar == '\t')
			theLine += "\",\"";
		else if (theChar == '"')
			theLine += "\"\"";
		else
			theLine += theChar;
	}
	theLine += '"';
	outStream << theLine;
}
}

void xwQueryWindow::doExport(std::ostream& outStream)
{
	// Without columns nothing is written, not even a header line.
	const unsigned theColumns = itsResultTree.countCols();
	if (theColumns == 0)
		return;
	for (unsigned i = 0; i < theColumns; ++i)
	{
		if (i != 0)
			outStream << ',';
		outStream << qvCSVParser::escapeString(itsResultTree.getColName(i));
	}
	outStream << '\n';
	outStream.flush();
	const unsigned theRows = itsResultTree.countVisibleChildren(nullptr);
	for (unsigned n = 0; n < theRows; ++n)
	{
		xwTree::node* const theNode = itsResultTree.getNthVisibleChild(nullptr, n);
		if (!theNode)
			break;
		const std::string theText = theNode->getStr();
		// An empty row gives a bare line break instead of a pair of quotes.
		if (!theText.empty())
			writeEscapedCells(outStream, theText);
		outStream << '\n';
		outStream.flush();
	}
}

bool xwQueryWindow::getStatusString(std::string& outText)
{
	outText.clear();
	if (countThreads() != 0)
		return false;
	const size_t theRows = itsResultTree.getRootNodes().size();
	if (theRows == 0)
		return true;
	const unsigned theVisible = itsResultTree.countVisibleChildren(nullptr);
	// The visible count is added only when it differs from the total, so a filter that hides all
	// of 40 rows gives "0 of 40 records".
	if (theVisible != theRows)
		outText = std::to_string(theVisible) + " of ";
	outText += std::to_string(theRows) + " records";
	return true;
}

void xwQueryWindow::autoFitColumns()
{
	// The skin is not called directly: receiveNotification does that when this ID arrives.
	if (gApp)
		gApp->dispatchNotification(kAutoFitNotification, this);
}

void xwQueryWindow::threadIsDone(qvProgressThread* inThread)
{
	xwWindow::threadIsDone(inThread);
	itsLastQueryFailed = !inThread->getSuccess();
	// A failed query drops the rows and columns received so far, unless the window is closing. The
	// reload below runs in either case.
	if (getState() != state_closing && !inThread->getSuccess())
	{
		itsResultTree.clear();
		itsResultTree.setColumns(nullptr);
	}
	reloadResultTree();
}

void xwQueryWindow::doFinalSetup()
{
	xwWindow::doFinalSetup();
	if (xwQueryWindowSkinBase* const theSkin = querySkin())
		theSkin->doFinalSetup();
}

void xwQueryWindow::receiveNotification(unsigned inID, void* inData)
{
	if (inID == kAutoFitNotification)
		if (xwQueryWindowSkinBase* const theSkin = querySkin())
			theSkin->autoFitColumns();
}

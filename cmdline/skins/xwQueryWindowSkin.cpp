/*
 * Writes a query window's result rows as plain text, as an aligned table or as a block of lines
 * per record. The rows come from the window's result tree, one node's text per row, and all of
 * them are cut into fields before anything is written, because a table needs every field's width
 * before its first line. The member print passes the window it holds to the static print, which
 * does the work. The constructors give each skin its window.
 */
#include "skins/xwQueryWindowSkin.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "controllers/xwHistoryQueryWindow.h"
#include "controllers/xwLogMessageQueryWindow.h"
#include "util/qvStringUtils.h"

namespace
{
constexpr size_t kTableRuleWidth = 79;
constexpr size_t kRecordRuleWidth = 20;

// A row's fields: its text cut at every TAB, empty fields kept, at most inColumns of them.
std::vector<std::string> queryRowFields(const std::string& inText, size_t inColumns)
{
	std::vector<std::string> theFields;
	size_t theStart = 0;
	while (theFields.size() < inColumns)
	{
		// With three columns "a", TAB, TAB, "b" gives "a", "" and "b"; with two it gives "a" and
		// "". An empty text still gives one empty field.
		const size_t theTab = inText.find('\t', theStart);
		theFields.push_back(inText.substr(theStart, theTab == std::string::npos ? std::string::npos : theTab - theStart));
		if (theTab == std::string::npos)
			break;
		theStart = theTab + 1;
	}
	return theFields;
}
}

void xwQueryWindowSkin::print(std::ostream& outStream, bool inAsTable) const
{
	// A skin holding no window, or one of another class, prints nothing.
	if (xwQueryWindow* const theWindow = dynamic_cast<xwQueryWindow*>(getGuts()))
		print(*theWindow, outStream, inAsTable);
}

void xwQueryWindowSkin::print(xwQueryWindow& inWindow, std::ostream& outStream, bool inAsTable)
{
	const xwTree& theTree = inWindow.getResultTree();
	const unsigned theColumns = theTree.countCols();
	if (theColumns == 0)
		return;
	std::vector<std::vector<std::string>> theRows;
	xwTree::iterator theIterator(theTree, nullptr);
	while (xwTree::node* const theNode = theIterator.next())
		theRows.push_back(queryRowFields(theNode->getStr(), theColumns));

	if (!inAsTable)
	{
		for (const std::vector<std::string>& theRow : theRows)
		{
			outStream << std::string(kRecordRuleWidth, '-') << '\n';
			for (size_t i = 0; i < theRow.size(); ++i)
				outStream << theTree.getColName(static_cast<unsigned>(i)) << ": " << theRow[i] << '\n';
		}
		outStream.flush();
		return;
	}
	std::vector<size_t> theWidths(theColumns);
	for (unsigned i = 0; i < theColumns; ++i)
		theWidths[i] = qvStringUtils::countCharacters(theTree.getColName(i));
	for (const std::vector<std::string>& theRow : theRows)
		for (size_t i = 0; i < theRow.size(); ++i)
			theWidths[i] = std::max(theWidths[i], qvStringUtils::countCharacters(theRow[i]));
	// Each cell but the line's last is padded to its column's width (in characters) and one blank.
	const auto writeCell = [&outStream, &theWidths](size_t inColumn, const std::string& inText, bool inLast) {
		outStream << inText;
		// The widths are the maximum over names and fields, so the count cannot go below one:
		// width 8 and the text "abc" give 6 blanks.
		if (!inLast)
			outStream << std::string(theWidths[inColumn] + 1 - qvStringUtils::countCharacters(inText), ' ');
	};
	for (unsigned i = 0; i < theColumns; ++i)
		writeCell(i, theTree.getColName(i), i + 1 == theColumns);
	outStream << '\n' << std::string(kTableRuleWidth, '-') << '\n';
	for (const std::vector<std::string>& theRow : theRows)
	{
		for (size_t i = 0; i < theRow.size(); ++i)
			writeCell(i, theRow[i], i + 1 == theRow.size());
		outStream << '\n';
	}
	outStream.flush();
}

xwHistoryQueryWindowSkin::xwHistoryQueryWindowSkin()
{
	setGuts(new xwHistoryQueryWindow(this));
}

xwLogMessageQueryWindowSkin::xwLogMessageQueryWindowSkin()
{
	setGuts(new xwLogMessageQueryWindow(this));
}

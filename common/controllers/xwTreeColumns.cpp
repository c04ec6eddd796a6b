// The columns of a tree: formats and comparison, widths, display order and visibility, and the
// layout a user chose, kept in the application preferences under the tree's preference name.
#include <algorithm>
#include <cstring>
#include <set>

#include "controllers/xwApplication.h"
#include "controllers/xwTree.h"
#include "debug/qvInfoLog.h"
#include "util/qvDateTime.h"
#include "util/qvIPv6.h"
#include "util/qvProperties.h"
#include "util/qvStringUtils.h"

namespace
{
// Passed as the width of the nameless column that a null table produces; setColWidth reports it as
// a failed assertion.
constexpr un32 kUndefinedWidth = 0xFFFFFFFF;
const char kAttrOrder[] = "order";
const char kAttrVisible[] = "visible";
const char kAttrWidth[] = "colwidth";

// Reduces a result of any size to -1, 0 or 1, since memcmp promises a sign but no particular
// magnitude.
int signOf(int inValue)
{
	return inValue < 0 ? -1 : (inValue > 0 ? 1 : 0);
}
}

// ---- the saved layout

std::string xwTree::getPrefKey(const std::string& inColName, const char* inAttribute) const
{
	// The key is made of tree, column and attribute: with the preference name "Hosts", the column
	// "IP Address" keeps its width under "Hosts:IP_Address:colwidth". Because the column's name is
	// part of the key, renaming a column loses its saved layout.
	return itsPrefName + ":" + qvStringUtils::replaceString(inColName, " ", "_", true) + ":" + inAttribute;
}

// Null means that this tree keeps no layout, either because it has no preference name or because
// there is no application object. Callers then use their defaults and skip writing.
qvProperties* xwTree::layoutPrefs() const
{
	if (itsPrefName.empty() || !gApp)
		return nullptr;
	return &gApp->getPrefs();
}

un32 xwTree::readPref(const std::string& inColName, const char* inAttribute, un32 inDefault) const
{
	const qvProperties* const thePrefs = layoutPrefs();
	// The bounds span the whole un32 range, so no saved number is rejected for its size.
	return thePrefs ? thePrefs->getUn32Def(getPrefKey(inColName, inAttribute), inDefault, 0, 0xFFFFFFFF) : inDefault;
}

void xwTree::writePref(const std::string& inColName, const char* inAttribute, un32 inValue)
{
	if (qvProperties* const thePrefs = layoutPrefs())
		thePrefs->putString(getPrefKey(inColName, inAttribute), qvStringUtils::un32ToStr(inValue));
}

// Builds a column from its declared values, letting a saved order and visibility replace the
// defaults. The saved width is not read here; getColWidths looks it up later.
xwTree::column xwTree::makeColumn(const std::string& inName, unsigned inWidth, unsigned inDefaultOrder) const
{
	column theColumn;
	theColumn.name = inName;
	theColumn.width = theColumn.defaultWidth = inWidth;
	theColumn.order = readPref(inName, kAttrOrder, inDefaultOrder);
	theColumn.visibility = readPref(inName, kAttrVisible, 1) != 0 ? visibility_visible : visibility_hidden;
	return theColumn;
}

// ---- the set of columns

void xwTree::setColumns(const columnInfo* inTable)
{
	// Current widths are set aside before the columns are cleared, so that replacing the table
	// keeps what is on screen.
	std::vector<un32> theWidths;
	for (const column& theColumn : itsColumns)
		theWidths.push_back(theColumn.width);
	itsColumns.clear();
	if (!inTable)
	{
		// Without a table the tree still gets one nameless column, so column 0 exists for
		// compareNodes.
		itsColumns.push_back(makeColumn("", kUndefinedWidth, 0));
		return;
	}
	// The table ends at the first entry whose name is null.
	for (unsigned i = 0; inTable[i].name; ++i)
	{
		column theColumn = makeColumn(inTable[i].name, inTable[i].width, i);
		// Widths carry over by index, not by name: with old widths 120 and 80 and a table of
		// three, the first two columns get 120 and 80 and the third its table width. defaultWidth
		// keeps the table's value for resetColumns.
		if (i < theWidths.size())
			theColumn.width = theWidths[i];
		itsColumns.push_back(theColumn);
	}
}

unsigned xwTree::addColumn(const std::string& inName, unsigned inWidth, unsigned inPos)
{
	// A position past the end appends. The caller must use the returned index, not the one it
	// passed in.
	const unsigned thePos = std::min<unsigned>(inPos, countCols());
	const column theColumn = makeColumn(inName, inWidth, thePos);
	// Makes room in the display order before the new column is inserted, so that the new column is
	// not shifted itself. With orders 0, 1, 2 and a new column of order 1, the others become 0, 2,
	// 3.
	for (column& theOther : itsColumns)
		if (theOther.order >= theColumn.order)
			++theOther.order;
	itsColumns.insert(itsColumns.begin() + thePos, theColumn);
	return thePos;
}

void xwTree::removeColumn(unsigned inColNo)
{
	qvAssert(inColNo < itsColumns.size());
	if (inColNo >= itsColumns.size())
		return;
	// The order is read before the erase, and later columns then move down to close the gap:
	// removing order 1 from 0, 1, 2 leaves 0, 1. Indices above inColNo also drop by one.
	const un32 theOrder = itsColumns[inColNo].order;
	itsColumns.erase(itsColumns.begin() + inColNo);
	for (column& theColumn : itsColumns)
		if (theColumn.order > theOrder)
			--theColumn.order;
}

unsigned xwTree::countVisibleCols() const
{
	return unsigned(std::count_if(itsColumns.begin(), itsColumns.end(),
	                              [](const column& c) { return c.visibility == visibility_visible; }));
}

unsigned xwTree::getColByName(const std::string& inName) const
{
	for (unsigned i = 0; i < itsColumns.size(); ++i)
		if (itsColumns[i].name == inName)
			return i;
	// This "not found" value must be checked before it is used as an index; compareNodes would
	// take it for column 0.
	return 0xFFFFFFFF;
}

// ---- formats

void xwTree::setColFormat(unsigned inColNo, columnFormat inFormat)
{
	qvAssert(inColNo < itsColumns.size());
	// A custom format needs a handler, so it can be set only through the overload that takes one.
	qvAssert(inFormat != format_custom);
	if (inColNo >= itsColumns.size() || inFormat == format_custom)
		return;
	itsColumns[inColNo].format = inFormat;
	// Drops the handler of an earlier custom format, so the column does not keep a pointer it no
	// longer uses.
	itsColumns[inColNo].customFormatHandler = nullptr;
}

bool xwTree::setColFormat(const std::string& inName, columnFormat inFormat)
{
	for (unsigned i = 0; i < itsColumns.size(); ++i)
		if (qvStringUtils::stringCompare(itsColumns[i].name.c_str(), inName.c_str(), false) == 0)
		{
			setColFormat(i, inFormat);
			return true;
		}
	return false;
}

// The column stores the pointer and compareNodes calls through it later, so the handler must
// outlive its use by the column.
void xwTree::setColFormat(unsigned inColNo, const columnFormatHandler* inFormatHandler)
{
	qvAssert((inColNo < countCols()) && inFormatHandler);
	if (inColNo >= countCols() || !inFormatHandler)
		return;
	itsColumns[inColNo].format = format_custom;
	itsColumns[inColNo].customFormatHandler = inFormatHandler;
}

xwTree::columnFormat xwTree::getColFormat(unsigned inColNo) const
{
	qvAssert(inColNo < itsColumns.size());
	return inColNo < itsColumns.size() ? itsColumns[inColNo].format : format_text;
}

// Three-way comparison for sorting: negative puts inA first, 0 means equal in this column. An
// index out of range makes all rows equal instead of reading past the columns.
int xwTree::compareNodes(node* inA, node* inB, unsigned inCol) const
{
	// The undefined column number falls back to the first column.
	if (inCol == 0xFFFFFFFF)
		inCol = 0;
	qvAssert(inCol < itsColumns.size());
	if (inCol >= itsColumns.size())
		return 0;
	const column& theColumn = itsColumns[inCol];
	// A custom order reads what it needs itself: the column texts are not taken out for it.
	if (theColumn.format == format_custom)
	{
		qvAssert(theColumn.customFormatHandler);
		return theColumn.customFormatHandler ? theColumn.customFormatHandler->compareNodes(this, inA, inB, inCol) : 0;
	}
	const std::string theA = inA->getCol(inCol);
	const std::string theB = inB->getCol(inCol);
	switch (theColumn.format)
	{
	case format_unsigned:
	{
		un32 theNumberA = 0;
		un32 theNumberB = 0;
		const bool theAIsNumber = qvStringUtils::strToUn32(theA.c_str(), theNumberA);
		const bool theBIsNumber = qvStringUtils::strToUn32(theB.c_str(), theNumberB);
		// Texts that are not numbers sort before every number and equal to each other: "n/a"
		// against "5" gives -1, "n/a" against "-" gives 0. This keeps the order consistent when a
		// column mixes both.
		if (!theAIsNumber)
			return theBIsNumber ? -1 : 0;
		if (!theBIsNumber)
			return 1;
		// Compared rather than subtracted, because an unsigned difference wraps: 1 - 2 would come
		// out as a huge positive number.
		return theNumberA < theNumberB ? -1 : (theNumberA > theNumberB ? 1 : 0);
	}
	case format_ip:
		// Compares all 16 address bytes from the first on, so addresses sort by value and not by
		// their spelling.
		return signOf(std::memcmp(qvIPv6(theA).getAddress(), qvIPv6(theB).getAddress(), 16));
	case format_dateTime:
	{
		const un32 theSecondsA = qvDateTime(theA).getTimeAsSecSince1970();
		const un32 theSecondsB = qvDateTime(theB).getTimeAsSecSince1970();
		return theSecondsA < theSecondsB ? -1 : (theSecondsA > theSecondsB ? 1 : 0);
	}
	case format_text:
	default:
		return qvStringUtils::stringCompare(theA.c_str(), theB.c_str(), false);
	}
}

// ---- widths

void xwTree::setMinColWidth(unsigned inColNo, unsigned inMin)
{
	qvAssert(inColNo < itsColumns.size());
	if (inColNo >= itsColumns.size())
		return;
	column& theColumn = itsColumns[inColNo];
	theColumn.minWidth = inMin;
	// A new minimum takes effect at once on a column that is narrower; setMaxColWidth does the
	// same for wider ones. Neither touches the saved width.
	if (theColumn.width < inMin)
		theColumn.width = inMin;
}

void xwTree::setMaxColWidth(unsigned inColNo, unsigned inMax)
{
	qvAssert(inColNo < itsColumns.size());
	if (inColNo >= itsColumns.size())
		return;
	column& theColumn = itsColumns[inColNo];
	theColumn.maxWidth = inMax;
	if (theColumn.width > inMax)
		theColumn.width = inMax;
}

unsigned xwTree::getColWidth(unsigned inColNo) const
{
	qvAssert(inColNo < itsColumns.size());
	return inColNo < itsColumns.size() ? itsColumns[inColNo].width : 0;
}

void xwTree::setColWidth(unsigned inColNo, unsigned inWidth, bool inSave)
{
	qvAssert(inColNo < itsColumns.size());
	if (inWidth == kUndefinedWidth && qvInfoLog::checksEnabled())
		qvInfoLog::assertionFailed(__FILE__, __LINE__, "inWidth != qvConst_undefined");
	// An unchanged width returns here, before the save, so nothing is written even with inSave.
	if (inColNo >= itsColumns.size() || itsColumns[inColNo].width == inWidth)
		return;
	itsColumns[inColNo].width = inWidth;
	// Saves every column's width, not just the changed one: a single saved width is enough to stop
	// auto-fitting, and the others should then come back as they were too.
	if (inSave)
		for (const column& theColumn : itsColumns)
			writePref(theColumn.name, kAttrWidth, theColumn.width);
}

// Returns false and leaves outWidths alone while the columns are still to be auto-fitted.
// Otherwise it gives one width per column in index order, the saved one where there is one,
// without changing the columns.
bool xwTree::getColWidths(std::vector<unsigned>& outWidths) const
{
	if (wantsToAutoFitColumns())
		return false;
	outWidths.clear();
	for (const column& theColumn : itsColumns)
		outWidths.push_back(readPref(theColumn.name, kAttrWidth, theColumn.width));
	return true;
}

// Auto-fitting is wanted until the columns have been fitted, unless the flag forbids it or a width
// is saved under this tree's preference name. A tree without preferences has no saved width to
// respect.
bool xwTree::wantsToAutoFitColumns() const
{
	if (itsColumnsFitted || hasFlag(flag_noAutoFit))
		return false;
	const qvProperties* const thePrefs = layoutPrefs();
	if (!thePrefs)
		return true;
	std::vector<std::string> theKeys;
	thePrefs->keys(theKeys);
	for (const std::string& theKey : theKeys)
		if (qvStringUtils::startsWith(theKey, itsPrefName, false) &&
		    qvStringUtils::endsWith(theKey, std::string(":") + kAttrWidth, false))
			return false;
	return true;
}

// ---- visibility and order

xwTree::columnVisibility xwTree::getColVisibility(unsigned inColNo) const
{
	qvAssert(inColNo < itsColumns.size());
	return inColNo < itsColumns.size() ? itsColumns[inColNo].visibility : visibility_unavailable;
}

void xwTree::setColVisibility(unsigned inColNo, columnVisibility inVisibility)
{
	qvAssert(inColNo < itsColumns.size());
	if (inColNo >= itsColumns.size() || itsColumns[inColNo].visibility == inVisibility)
		return;
	itsColumns[inColNo].visibility = inVisibility;
	// Unavailable is a state of the program, not a choice to remember, so the saved visibility
	// stays as it was.
	if (inVisibility != visibility_unavailable)
		writePref(itsColumns[inColNo].name, kAttrVisible, inVisibility == visibility_visible ? 1 : 0);
}

// Returns the rank of the column, not its raw order, since saved orders may have gaps or ties.
// Ties go to the lower index: orders 5, 2, 2 give positions 2, 0, 1.
unsigned xwTree::getColOrder(unsigned inColNo) const
{
	qvAssert(inColNo < itsColumns.size());
	if (inColNo >= itsColumns.size())
		return 0;
	const un32 theOrder = itsColumns[inColNo].order;
	unsigned thePosition = 0;
	for (unsigned i = 0; i < itsColumns.size(); ++i)
		if (itsColumns[i].order < theOrder || (itsColumns[i].order == theOrder && i < inColNo))
			++thePosition;
	return thePosition;
}

void xwTree::setColOrder(unsigned inColNo, unsigned inPos, bool inSave)
{
	qvAssert(inColNo < itsColumns.size());
	if (inColNo >= itsColumns.size())
		return;
	const unsigned thePos = std::min<unsigned>(inPos, countCols() - 1);
	// Moves a column in two passes: the first closes the gap it leaves, the second opens one at
	// the target. Moving column 0 of orders 0, 1, 2, 3 to position 2 gives 0xFFFFFFFF, 0, 1, 2,
	// then 0, 0, 1, 3, and finally 2, 0, 1, 3.
	const un32 theOldOrder = itsColumns[inColNo].order;
	// Unsigned steps: an order that passes below 0 comes back with the step up.
	for (column& theColumn : itsColumns)
		if (theColumn.order >= theOldOrder)
			--theColumn.order;
	for (column& theColumn : itsColumns)
		if (theColumn.order >= thePos)
			++theColumn.order;
	itsColumns[inColNo].order = thePos;
	// The move shifts other columns as well, so all orders are saved together.
	if (inSave)
		for (const column& theColumn : itsColumns)
			writePref(theColumn.name, kAttrOrder, theColumn.order);
}

void xwTree::resetColumns()
{
	// Saved keys go first. The keys are copied into a list, so erasing does not disturb the walk
	// over them.
	if (qvProperties* const thePrefs = layoutPrefs())
	{
		std::vector<std::string> theKeys;
		thePrefs->keys(theKeys);
		for (const std::string& theKey : theKeys)
			if (qvStringUtils::startsWith(theKey, itsPrefName, false))
				thePrefs->erase(theKey);
	}
	for (unsigned i = 0; i < itsColumns.size(); ++i)
	{
		// Working upwards from index 0 puts each column at its own index: orders 2, 0, 1 become 0,
		// 1, 2. Nothing is saved, as the defaults need no keys.
		setColOrder(i, i, false);
		itsColumns[i].width = itsColumns[i].defaultWidth;
		if (itsColumns[i].visibility != visibility_unavailable)
			setColVisibility(i, visibility_visible);
	}
	// Lets wantsToAutoFitColumns ask for a fit again.
	itsColumnsFitted = false;
}

// Replaces raw orders with the gapless positions 0 to n-1, in memory only. It does nothing if a
// name is empty or occurs twice, since saved orders are told apart by name.
void xwTree::fixColumnOrder()
{
	std::set<std::string> theNames;
	for (const column& theColumn : itsColumns)
		if (theColumn.name.empty() || !theNames.insert(theColumn.name).second)
			return;
	// All positions are worked out before any is stored, because getColOrder compares against the
	// orders of all columns.
	std::vector<unsigned> thePositions;
	for (unsigned i = 0; i < itsColumns.size(); ++i)
		thePositions.push_back(getColOrder(i));
	for (unsigned i = 0; i < itsColumns.size(); ++i)
		itsColumns[i].order = thePositions[i];
}

std::string xwTree::getVisibleString(node* inNode) const
{
	if (countVisibleCols() == countCols())
		return inNode->getStr();
	std::string theText;
	// A flag, not a test for empty text, decides on the tab: if the first visible column is empty
	// and the second is "x", the result must be "\tx" to keep the columns aligned.
	bool theFirst = true;
	for (unsigned i = 0; i < itsColumns.size(); ++i)
		if (itsColumns[i].visibility == visibility_visible)
		{
			if (!theFirst)
				theText += '\t';
			theText += inNode->getCol(i);
			theFirst = false;
		}
	return theText;
}

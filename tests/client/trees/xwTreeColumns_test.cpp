/*
 * Checks how xwTree compares cells under each column format and how it keeps column widths,
 * display orders and visibility. A tree built with a name stores these settings in the application
 * preferences under keys joined from tree name, column name and attribute, and a second tree built
 * with the same name shows what comes back from there. A tree built with an empty name works in
 * memory alone. The preferences object is shared through app(), so what one test stores would
 * shape the trees of the next if the fixture did not empty it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/support/xwTestApplication.h"
#include "controllers/xwTree.h"
#include "support/qvAssertionCapture.h"
#include "util/qvProperties.h"

using namespace xwtest;

namespace
{
// The entry with the null name ends the table. The numbers are the default widths, which the tests
// expect back as 100, 80 and 60 when nothing else was set.
const xwTree::columnInfo kABC[] = {{"A", 100}, {"B", 80}, {"C", 60}, {nullptr, 0}};

// The application preferences, emptied before and after each test.
class TreeColumnsTest : public ::testing::Test
{
protected:
	// Must run before a test builds its first tree, because a named tree takes saved orders and
	// visibility from the preferences while it is constructed.
	void SetUp() override { app()->getPrefs().clear(); }
	void TearDown() override { app()->getPrefs().clear(); }
	static qvProperties& prefs() { return app()->getPrefs(); }
	// The fallback text makes a key that was never written distinguishable from one that holds
	// "0".
	static std::string pref(const std::string& inKey) { return prefs().getStringDef(inKey, "(none)"); }
};

// Element i is the display position of column i, not the column shown at position i. With columns
// A, B, C the result {2, 0, 1} means the screen shows B, C, A.
std::vector<unsigned> displayOrder(const xwTree& inTree)
{
	std::vector<unsigned> theOrders;
	for (unsigned i = 0; i < inTree.countCols(); ++i)
		theOrders.push_back(inTree.getColOrder(i));
	return theOrders;
}

// Orders by the length of the cell text.
class LengthCompare : public xwTree::columnFormatHandler
{
public:
	// Both sizes become int before the subtraction, since an unsigned difference would wrap
	// instead of going negative. "zz" against "aaa" gives 2 - 3 = -1.
	int compareNodes(const xwTree*, xwTree::node* inA, xwTree::node* inB, unsigned inCol) const override
	{
		return int(inA->getCol(inCol).size()) - int(inB->getCol(inCol).size());
	}
};

// Reduces a comparison result to -1, 0 or 1, so the expectations depend on the direction alone and
// not on the size of the number returned.
int sign(int inValue)
{
	return inValue < 0 ? -1 : (inValue > 0 ? 1 : 0);
}
}

TEST_F(TreeColumnsTest, CellsCompareByTheColumnsFormat)
{
	// Lives outside the loop because the trees are given its address; it outlasts each of them.
	LengthCompare theHandler;
	struct compareCase
	{
		xwTree::columnFormat itsFormat;
		const char* itsA;
		const char* itsB;
		int itsSign;
	};
	// Text ignores case. Unsigned columns compare by value, so 7 comes before 12, while cells that
	// are no 32-bit number ("", "x", "-1", or 4294967296, one above the maximum) sort below 0 or
	// equal to each other. IPv4 addresses come before the IPv6 one, and an IPv4-mapped address
	// equals its plain form. A date may have a space or a T before the time. The custom row
	// expects -1 although "zz" sorts after "aaa" as text, which proves that the handler was asked.
	const compareCase kCases[] = {
	    {xwTree::format_text, "abc", "ABD", -1},
	    {xwTree::format_text, "Web", "wEB", 0},
	    {xwTree::format_text, "b", "A", 1},
	    {xwTree::format_unsigned, "7", "12", -1},
	    {xwTree::format_unsigned, "", "0", -1},
	    {xwTree::format_unsigned, "4000000000", "1", 1},
	    {xwTree::format_unsigned, "+5", "5", 0},
	    {xwTree::format_unsigned, "5", "-1", 1},
	    {xwTree::format_unsigned, "x", "", 0},
	    {xwTree::format_unsigned, "4294967296", "0", -1},
	    {xwTree::format_ip, "10.0.0.2", "10.0.0.10", -1},
	    {xwTree::format_ip, "10.0.0.1", "fe80::1", -1},
	    {xwTree::format_ip, "::ffff:10.0.0.1", "10.0.0.1", 0},
	    {xwTree::format_dateTime, "2024-03-05 10:30:05", "2024-03-05T10:30:05", 0},
	    {xwTree::format_dateTime, "2024-03-05 10:30:05", "2023-12-31 23:59:59", 1},
	    {xwTree::format_custom, "zz", "aaa", -1},
	};
	for (const compareCase& theCase : kCases)
	{
		xwTree theTree("", xwTree::type_list, kABC, 0, 0);
		// The custom format goes in through the overload that takes a handler; the overload that
		// takes a format refuses format_custom, as the next test shows.
		if (theCase.itsFormat == xwTree::format_custom)
			theTree.setColFormat(1, &theHandler);
		else
			theTree.setColFormat(1, theCase.itsFormat);
		theTree.addNodes(nullptr, 2);
		xwTree::node* const theA = theTree.getRootNodes()[0];
		xwTree::node* const theB = theTree.getRootNodes()[1];
		// The tab separates the cells, so the value under test lands in column 1. Column 0 holds
		// "first" and "second", which would compare as -1, so reading the wrong column fails the
		// rows that expect 0 or 1.
		theA->text = std::string("first\t") + theCase.itsA;
		theB->text = std::string("second\t") + theCase.itsB;
		EXPECT_EQ(sign(theTree.compareNodes(theA, theB, 1)), theCase.itsSign)
		    << theCase.itsFormat << ": " << theCase.itsA << " / " << theCase.itsB;
		// Swapping the arguments has to flip the sign and leave 0 at 0; a sort that uses this
		// comparison relies on that.
		EXPECT_EQ(sign(theTree.compareNodes(theB, theA, 1)), -theCase.itsSign) << theCase.itsA << " / " << theCase.itsB;
	}
}

TEST_F(TreeColumnsTest, FormatsAreSetByNameAndACustomFormatNeedsAHandler)
{
	// Created ahead of the refused calls, so that the text of their failed assertions can be
	// looked up afterwards.
	qvAssertionCapture theAssertions;
	xwTree theTree("", xwTree::type_list, kABC, 0, 0);
	// "b" finds column "B": this lookup by name ignores case, whereas getColByName in a later test
	// does not find "X" under "x".
	EXPECT_TRUE(theTree.setColFormat("b", xwTree::format_unsigned));
	EXPECT_EQ(theTree.getColFormat(1), xwTree::format_unsigned);
	// An unknown name is reported by the return value and changes no column.
	EXPECT_FALSE(theTree.setColFormat("D", xwTree::format_ip));
	theTree.setColFormat(1, xwTree::format_custom);
	EXPECT_TRUE(theAssertions.saw("inFormat != format_custom"));
	// The refused call leaves the earlier format in place.
	EXPECT_EQ(theTree.getColFormat(1), xwTree::format_unsigned);
	// Column 0xFFFFFFFF is column 0; a column out of range compares equal.
	theTree.addNodes(nullptr, 2);
	theTree.getRootNodes()[0]->text = "a";
	theTree.getRootNodes()[1]->text = "b";
	EXPECT_LT(theTree.compareNodes(theTree.getRootNodes()[0], theTree.getRootNodes()[1], 0xFFFFFFFF), 0);
	// Only columns 0 to 2 exist, so 7 trips the range assertion and the result is 0 rather than a
	// read past the end.
	EXPECT_EQ(theTree.compareNodes(theTree.getRootNodes()[0], theTree.getRootNodes()[1], 7), 0);
	EXPECT_TRUE(theAssertions.saw("inCol < itsColumns.size()"));
}

TEST_F(TreeColumnsTest, ThePreferenceKeyJoinsTreeColumnAndAttribute)
{
	const xwTree::columnInfo kScopeColumns[] = {{"Name", 100}, {"Last Seen", 120}, {nullptr, 0}};
	xwTree theTree("ZNRQ:DHCPConfigWindow:ScopeTree", xwTree::type_tree, kScopeColumns, 0, 0);
	// Colons inside the tree name stay as they are, while the space in the column name becomes an
	// underscore.
	EXPECT_EQ(theTree.getPrefKey("Last Seen", "colwidth"), "ZNRQ:DHCPConfigWindow:ScopeTree:Last_Seen:colwidth");
	theTree.setColWidth(1, 150, true);
	EXPECT_EQ(pref("ZNRQ:DHCPConfigWindow:ScopeTree:Last_Seen:colwidth"), "150");
	// Only column 1 was resized, yet the default width of column 0 is saved with it.
	EXPECT_EQ(pref("ZNRQ:DHCPConfigWindow:ScopeTree:Name:colwidth"), "100");
}

TEST_F(TreeColumnsTest, ATreeWithoutPreferenceNameNeverTouchesThePreferences)
{
	// These are the keys that joining an empty tree name would produce. If the tree looked them
	// up, column 0 would start at position 2 instead of 0.
	prefs().putString(":A:colwidth", "333");
	prefs().putString(":A:order", "2");
	// A copy, not a reference, so that the comparison at the end can notice a change.
	const qvProperties theBefore = prefs();
	xwTree theTree("", xwTree::type_list, kABC, 0, 0);
	EXPECT_EQ(theTree.getColOrder(0), 0u);
	theTree.setColWidth(0, 120, true);
	theTree.setColOrder(0, 2, true);
	theTree.setColVisibility(1, xwTree::visibility_hidden);
	EXPECT_TRUE(theTree.wantsToAutoFitColumns());
	// The 9 is a marker: when getColWidths returns false it must leave the caller's vector alone.
	std::vector<unsigned> theWidths{9};
	EXPECT_FALSE(theTree.getColWidths(theWidths));
	EXPECT_EQ(theWidths, std::vector<unsigned>{9});
	// The reset removes keys by prefix, and an empty prefix would fit all of them, so the
	// comparison below also shows that nothing was erased here.
	theTree.resetColumns();
	EXPECT_EQ(prefs(), theBefore);

	// With flag_noAutoFit the tree hands out its current widths even though none are saved. The
	// tree above returned false because its columns were still waiting to be fitted.
	xwTree theUnfitted("", xwTree::type_list, kABC, xwTree::flag_noAutoFit, 0);
	EXPECT_FALSE(theUnfitted.wantsToAutoFitColumns());
	ASSERT_TRUE(theUnfitted.getColWidths(theWidths));
	EXPECT_EQ(theWidths, (std::vector<unsigned>{100, 80, 60}));
}

TEST_F(TreeColumnsTest, HiddenIsSavedAndReadBackWhileUnavailableIsNotSaved)
{
	xwTree theTree("T", xwTree::type_list, kABC, 0, 0);
	theTree.setColVisibility(1, xwTree::visibility_hidden);
	EXPECT_EQ(pref("T:B:visible"), "0");
	EXPECT_EQ(theTree.countVisibleCols(), 2u);
	// Unavailable is a state of this tree object alone. The count of 1 below is the key of column
	// B and nothing else.
	theTree.setColVisibility(2, xwTree::visibility_unavailable);
	EXPECT_EQ(pref("T:C:visible"), "(none)");
	EXPECT_EQ(prefs().count(), 1u);

	// A second tree of the same name reads the saved visibility while it is built: B comes back
	// hidden, and C is visible because its state was not stored.
	xwTree theNext("T", xwTree::type_list, kABC, 0, 0);
	EXPECT_EQ(theNext.getColVisibility(1), xwTree::visibility_hidden);
	EXPECT_EQ(theNext.getColVisibility(2), xwTree::visibility_visible);
	// Showing a column writes "1" instead of removing the key. The first tree is not told and
	// keeps B hidden, which the row texts below depend on.
	theNext.setColVisibility(1, xwTree::visibility_visible);
	EXPECT_EQ(pref("T:B:visible"), "1");

	// The row text of the visible columns, in index order.
	theTree.addNodes(nullptr, 1);
	// One node is formatted by both trees. The visibility of the tree that is asked decides: the
	// first has B hidden and C unavailable, the second shows all three.
	xwTree::node* const theRow = theTree.getRootNodes()[0];
	theRow->text = "a\tb\tc";
	EXPECT_EQ(theTree.getVisibleString(theRow), "a");
	EXPECT_EQ(theNext.getVisibleString(theRow), "a\tb\tc");
}

TEST_F(TreeColumnsTest, MovingAColumnRenumbersTheOthersAndSavesEveryOrder)
{
	xwTree theTree("T", xwTree::type_list, kABC, 0, 0);
	// A, B, C becomes B, C, A. The columns that A passes each move up by one, so A gets 2, B gets
	// 0 and C gets 1.
	theTree.setColOrder(0, 2, true);
	EXPECT_EQ(displayOrder(theTree), (std::vector<unsigned>{2, 0, 1}));
	EXPECT_EQ(pref("T:A:order"), "2");
	EXPECT_EQ(pref("T:B:order"), "0");
	EXPECT_EQ(pref("T:C:order"), "1");
	// A position beyond the end is the last one; without save nothing is written.
	theTree.setColOrder(1, 99, false);
	// From B, C, A, moving B to the end gives C, A, B: the 99 is cut to 2, A moves to 1 and C to
	// 0.
	EXPECT_EQ(displayOrder(theTree), (std::vector<unsigned>{1, 2, 0}));
	EXPECT_EQ(pref("T:B:order"), "0");

	// The saved orders come back with the columns.
	xwTree theNext("T", xwTree::type_list, kABC, 0, 0);
	// These are the orders of the first, saved move; the later unsaved one, {1, 2, 0}, is not seen
	// by a new tree.
	EXPECT_EQ(displayOrder(theNext), (std::vector<unsigned>{2, 0, 1}));

	// Equal orders keep index order; fixColumnOrder numbers them 0 to n-1.
	prefs().clear();
	// A and B both claim position 1 and C claims 0. C therefore comes first, then A before B by
	// index, which makes the positions 1, 2, 0.
	prefs().putString("U:A:order", "1");
	prefs().putString("U:B:order", "1");
	prefs().putString("U:C:order", "0");
	xwTree theEqual("U", xwTree::type_list, kABC, 0, 0);
	EXPECT_EQ(displayOrder(theEqual), (std::vector<unsigned>{1, 2, 0}));
	theEqual.fixColumnOrder();
	// Reads the order field held in the column itself, where displayOrder asked getColOrder.
	EXPECT_EQ(theEqual.getColumn(0).order, 1u);
	EXPECT_EQ(theEqual.getColumn(1).order, 2u);
	EXPECT_EQ(theEqual.getColumn(2).order, 0u);
}

TEST_F(TreeColumnsTest, AddingAndRemovingColumnsKeepsTheOrdersTogether)
{
	xwTree theTree("", xwTree::type_list, kABC, 0, 0);
	// Inserting at index 1 makes the table A, X, B, C; the return value is the index of the new
	// column.
	EXPECT_EQ(theTree.addColumn("X", 40, 1), 1u);
	EXPECT_EQ(theTree.getColByName("X"), 1u);
	EXPECT_EQ(theTree.getColByName("x"), 0xFFFFFFFFu);
	EXPECT_EQ(displayOrder(theTree), (std::vector<unsigned>{0, 1, 2, 3}));
	// 0xFFFFFFFF as the position appends, here as the fifth column with index 4.
	EXPECT_EQ(theTree.addColumn("Y", 40, 0xFFFFFFFF), 4u);
	// Takes X out again. B, C and Y each drop by one index and one position, so no gap stays in
	// the orders and Y ends at 3.
	theTree.removeColumn(1);
	EXPECT_EQ(theTree.countCols(), 4u);
	EXPECT_EQ(displayOrder(theTree), (std::vector<unsigned>{0, 1, 2, 3}));
	EXPECT_EQ(theTree.getColumn(3).name, "Y");
	EXPECT_EQ(theTree.getColumn(3).order, 3u);

	// A new table keeps the widths of the former columns by position.
	theTree.setColWidth(0, 222, false);
	theTree.setColumns(kABC);
	// The width set before survives in column 0 although the table was replaced, while the default
	// width comes from the new table.
	EXPECT_EQ(theTree.getColWidth(0), 222u);
	EXPECT_EQ(theTree.getColumn(0).defaultWidth, 100u);
	// Without a table the tree still keeps one column, with an empty name; the count does not fall
	// to 0.
	theTree.setColumns(nullptr);
	EXPECT_EQ(theTree.countCols(), 1u);
	EXPECT_EQ(theTree.getColName(0), "");

	// Width limits pull the width in.
	xwTree theLimited("", xwTree::type_list, kABC, 0, 0);
	// The limits act on the current width at once: 60 rises to 70 here, and 100 falls to 90 below.
	theLimited.setMinColWidth(2, 70);
	EXPECT_EQ(theLimited.getColWidth(2), 70u);
	theLimited.setMaxColWidth(0, 90);
	EXPECT_EQ(theLimited.getColWidth(0), 90u);
}

TEST_F(TreeColumnsTest, SavingAWidthWritesEveryColumnAndSavedWidthsStopTheAutoFit)
{
	xwTree theTree("T", xwTree::type_list, kABC, 0, 0);
	EXPECT_TRUE(theTree.wantsToAutoFitColumns());
	// 80 is already the width of column B, so despite the save flag nothing is written.
	theTree.setColWidth(1, 80, true);
	EXPECT_EQ(prefs().count(), 0u) << "an unchanged width saves nothing";
	theTree.setColWidth(1, 85, true);
	EXPECT_EQ(pref("T:A:colwidth"), "100");
	EXPECT_EQ(pref("T:B:colwidth"), "85");
	EXPECT_EQ(pref("T:C:colwidth"), "60");
	// Once widths are saved, fitting the columns to their contents would overwrite what was
	// chosen, so the tree stops asking.
	EXPECT_FALSE(theTree.wantsToAutoFitColumns());

	// This name differs from the saved keys in case alone, and the widths are still found. The 90
	// is stored after the tree was built and still reaches getColWidths.
	xwTree theNext("t", xwTree::type_list, kABC, 0, 0);
	prefs().putString("T:B:colwidth", "90");
	std::vector<unsigned> theWidths;
	ASSERT_TRUE(theNext.getColWidths(theWidths));
	EXPECT_EQ(theWidths, (std::vector<unsigned>{100, 90, 60}));
	EXPECT_EQ(theNext.getColWidth(1), 80u) << "saved widths are read when asked for, not at creation";

	// A fitted tree never asks to be fitted again.
	xwTree theFitted("Other", xwTree::type_list, kABC, 0, 0);
	EXPECT_TRUE(theFitted.wantsToAutoFitColumns());
	theFitted.setColumnsFitted(true);
	EXPECT_FALSE(theFitted.wantsToAutoFitColumns());
}

TEST_F(TreeColumnsTest, ResetForgetsTheLayoutOfEveryTreeStartingWithTheName)
{
	// The two keys mark the edge of the reset: one begins with the name of the tree but belongs to
	// another, the other has nothing in common with it.
	prefs().putString("TreeTwo:A:colwidth", "10");
	prefs().putString("Unrelated", "stays");
	xwTree theTree("Tree", xwTree::type_list, kABC, 0, 0);
	theTree.setColWidth(0, 150, true);
	theTree.setColOrder(0, 2, true);
	theTree.setColVisibility(1, xwTree::visibility_hidden);
	theTree.setColVisibility(2, xwTree::visibility_unavailable);
	theTree.setColumnsFitted(true);

	// Restores orders and default widths, shows hidden columns and clears the fitted mark. An
	// unavailable column stays unavailable, so a reset cannot bring it into view.
	theTree.resetColumns();
	EXPECT_EQ(displayOrder(theTree), (std::vector<unsigned>{0, 1, 2}));
	EXPECT_EQ(theTree.getColWidth(0), 100u);
	EXPECT_EQ(theTree.getColVisibility(1), xwTree::visibility_visible);
	EXPECT_EQ(theTree.getColVisibility(2), xwTree::visibility_unavailable);
	EXPECT_FALSE(theTree.areColumnsFitted());
	EXPECT_EQ(pref("Tree:A:colwidth"), "(none)");
	EXPECT_EQ(pref("Tree:A:order"), "(none)");
	EXPECT_EQ(pref("TreeTwo:A:colwidth"), "(none)") << "a name that begins with this one is hit as well";
	EXPECT_EQ(pref("Unrelated"), "stays");
	// Showing the hidden column again is the one thing written.
	EXPECT_EQ(pref("Tree:B:visible"), "1");
	// Needs both effects of the reset: the fitted mark is cleared and the saved widths are gone.
	// Either of them left over would keep the answer false.
	EXPECT_TRUE(theTree.wantsToAutoFitColumns());
}

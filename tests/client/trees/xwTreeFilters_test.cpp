/*
 * Checks which rows of an xwTree stay visible under quick filter texts, saved filters and folder
 * filters. Rows carry a number in their user data; a filter is attached with addFilter,
 * applyFilters works out the visibility, and the numbers of the visible rows are compared as one
 * string. A folder filter needs the tree of a manager window list, so its tests borrow the DNS
 * view list, while the others use a free-standing tree or no tree at all. Folders and their
 * members come from the global gConfig and have to be set before a folder filter is attached,
 * because it collects its members at that moment.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "client/support/xwTestApplication.h"
#include "controllers/xwCustomFilter.h"
#include "controllers/xwFolderFilter.h"
#include "engine/ManagerLists/xwManagerDNSViewList.h"
#include "engine/ManagerLists/xwManagerList.h"
#include "controllers/xwTree.h"
#include "controllers/xwTreeQuickFilter.h"
#include "engine/xwConfiguration.h"
#include "engine/xwFolder.h"
#include "messages/qvException.h"
#include "support/qvAssertionCapture.h"
#include "util/qvProperties.h"
#include "voskdns/vuzNetTypes.h"

using namespace xwtest;

namespace
{
const xwTree::columnInfo kZoneColumns[] = {{"Name", 100}, {"Type", 60}, {"Server", 80}, {nullptr, 0}};

// Rows numbered from 1: name, type, server.
const char* const kZoneRows[] = {
    "www.web.com\tmaster\tns1", "test.web.org\tslave\tns2", "host\tmaster\tdns",
    "ns.example.com\tforward\thost", "webtest\tstub\tns3", "my zone\tmaster\tns1",
};

// A list of the zone rows; each row's user data is its number.
struct ZoneRows
{
	ZoneRows() : itsTree("", xwTree::type_list, kZoneColumns, 0, 0)
	{
		const unsigned theCount = sizeof(kZoneRows) / sizeof(kZoneRows[0]);
		// Adds the rows at the top level and returns an iterator to the first new one, which the
		// loop indexes up to the count less one.
		auto iter = itsTree.addNodes(nullptr, theCount);
		for (unsigned i = 0; i < theCount; ++i)
		{
			iter[i]->text = kZoneRows[i];
			// The number travels inside the pointer value itself, going through uintptr_t in both
			// directions; it is never dereferenced.
			iter[i]->userData = reinterpret_cast<void*>(std::uintptr_t(i + 1));
		}
	}
	// The numbers of the rows the filters let through.
	std::string visibleRows()
	{
		// Recomputes the visibility first, so the result reflects the filters as they stand at
		// this call and not at an earlier one.
		itsTree.applyFilters();
		std::string theRows;
		for (unsigned i = 0; i < itsTree.countVisibleChildren(nullptr); ++i)
		{
			xwTree::node* const theNode = itsTree.getNthVisibleChild(nullptr, i);
			// The numbers are joined by single spaces in the order shown, such as "1 2 5"; no
			// visible row gives an empty string.
			theRows += (theRows.empty() ? "" : " ") + std::to_string(reinterpret_cast<std::uintptr_t>(theNode->userData));
		}
		return theRows;
	}
	xwTree itsTree;
};

// Takes over the terms that begin with '%' and then passes only the rows served by ns1.
class PercentDelegate : public xwTreeQuickFilter::delegate
{
public:
	// Keeps a reference to the test's counter, so the count can be read after the delegate has
	// been handed to the filter. The counter has to outlive the filter.
	explicit PercentDelegate(int& outClears) : itsClears(outClears) {}
	// Runs once for each parse of the filter text, before the terms are offered. Forgetting the
	// swallowed term here lets a new text without '%' switch the delegate off.
	void clear() override
	{
		++itsClears;
		itsSwallowed = false;
	}
	bool isFiltering() override { return itsSwallowed; }
	// Returning true takes the term away from the quick filter, which then neither stores nor
	// matches it; false leaves it there as an ordinary term.
	bool swallowColumnFilter(const std::string& inValue) override
	{
		if (inValue.empty() || inValue[0] != '%')
			return false;
		itsSwallowed = true;
		return true;
	}
	// Column 2 is the server, compared as a whole, so of the zone rows only 1 and 6 pass.
	bool matches(xwTree::node* inNode) override { return inNode->getCol(2) == "ns1"; }

private:
	int& itsClears;
	bool itsSwallowed = false;
};

// The zone rows in the tree of one of the manager window's real lists (the DNS view list): row n
// shows the object 100 + n, as the lists keep object IDs in the user data.
struct ListRows
{
	// Refers to a tree that belongs to the window and is shared by the tests, so it is emptied and
	// given the zone columns before rows are added.
	ListRows() : itsTree(*app()->getManagerWindow()->getDNSViewList()->getTree())
	{
		itsTree.clear();
		itsTree.setColumns(kZoneColumns);
		const unsigned theCount = sizeof(kZoneRows) / sizeof(kZoneRows[0]);
		auto iter = itsTree.addNodes(nullptr, theCount);
		for (unsigned i = 0; i < theCount; ++i)
		{
			iter[i]->text = kZoneRows[i];
			// The first row becomes object 101. The folder memberships in the tests name these
			// IDs, so {7, 105} puts row 5 into folder 7.
			iter[i]->userData = reinterpret_cast<void*>(std::uintptr_t(101 + i));
		}
	}
	// Empties the rows, since the tree itself lives on after the test.
	~ListRows() { itsTree.clear(); }
	std::string visibleRows()
	{
		itsTree.applyFilters();
		std::string theRows;
		for (unsigned i = 0; i < itsTree.countVisibleChildren(nullptr); ++i)
		{
			xwTree::node* const theNode = itsTree.getNthVisibleChild(nullptr, i);
			// Takes the 100 off again, so both helpers report rows by the same numbers 1 to 6.
			theRows += (theRows.empty() ? "" : " ") +
			           std::to_string(reinterpret_cast<std::uintptr_t>(theNode->userData) - 100);
		}
		return theRows;
	}
	xwTree& itsTree;
};

class TreeFilterTest : public ::testing::Test
{
protected:
	// The configuration is global, so folders are emptied on both sides of a test. app() is called
	// for its effect; its result is not used.
	void SetUp() override
	{
		app();
		gConfig.setFolders({}, {});
	}
	void TearDown() override { gConfig.setFolders({}, {}); }
};

// The keys of a properties text in the order written.
std::vector<std::string> keysOf(const std::string& inText)
{
	// Reading the text as properties first proves that it is well formed. The scan below only
	// recovers the order of the keys and assumes that no value holds a raw opening bracket.
	qvProperties theText;
	EXPECT_TRUE(theText.read(inText)) << inText;
	std::vector<std::string> theKeys;
	// A key runs from behind the opening bracket to the next space. With the bracket at 0 and the
	// space at 5, as for the key type, the length is 5 - 0 - 1 = 4.
	for (size_t thePos = inText.find('<'); thePos != std::string::npos; thePos = inText.find('<', thePos + 1))
		theKeys.push_back(inText.substr(thePos + 1, inText.find(' ', thePos) - thePos - 1));
	// A bracket inside a value would make the scan find more keys than the parser did.
	EXPECT_EQ(theKeys.size(), theText.count()) << inText;
	return theKeys;
}
}

TEST_F(TreeFilterTest, QuickFilterTexts)
{
	struct filterCase
	{
		const char* itsText;
		const char* itsRows;
	};
	// Words are combined with "and", and a plain word may match in any column: "^ns" finds row 4
	// by its name and row 1 by its server. The anchors apply to a single cell, so ".com$" fits the
	// name in row 1 although more cells follow. "Server:!ns" drops row 3 too, since "dns" contains
	// "ns". An unclosed quote lets nothing through, even behind a good word. In the escape, 109 is
	// the decimal code of the letter m, so the word reads "my".
	const filterCase kCases[] = {
	    {"web", "1 2 5"},
	    {"!test", "1 3 4 6"},
	    {"^ns", "1 2 4 5 6"},
	    {".com$", "1 4"},
	    {"^host$", "3 4"},
	    {"Type:^master", "1 3 6"},
	    {"ty:^MASTER", "1 3 6"},
	    {"Nope:x", ""},
	    {"web !test", "1"},
	    // Column prefixes pick every column whose name begins with them.
	    {"s:^ns", "1 2 5 6"},
	    // A negated column term passes when one of its columns does not match.
	    {"Server:!ns", "4"},
	    {"!", ""},
	    {"^", ""},
	    {"!!!", ""},
	    {"^^", ""},
	    // An empty ends-with or contains pattern never matches.
	    {"$", ""},
	    {"Name:", ""},
	    {"\"web", ""},
	    {"web \"x", ""},
	    {"", "1 2 3 4 5 6"},
	    // Quoted words and escapes.
	    {"\"my zone\"", "6"},
	    {"my\\ zone", "6"},
	    {"\\109y", "6"},
	    {"Type:\"master\"", "1 3 6"},
	    // Quotes inside a word stay in it.
	    {"^\"my zone\"$", ""},
	};
	for (const filterCase& theCase : kCases)
	{
		ZoneRows theRows;
		xwTreeQuickFilter theFilter;
		theFilter.setFilterStr(theCase.itsText);
		// Attaching hands the tree's column names to the filter. The text is not parsed until the
		// first match, so a prefix such as "Type:" set beforehand still finds its column.
		theRows.itsTree.addFilter(&theFilter);
		EXPECT_EQ(theRows.visibleRows(), theCase.itsRows) << "filter text: " << theCase.itsText;
		// The filter is declared after the rows and so destroyed first; detaching it keeps the
		// tree from holding its address any longer.
		theRows.itsTree.removeFilter(&theFilter);
	}
}

TEST_F(TreeFilterTest, TermsAreParsedOncePerTextAndAColumnListChangeWaitsForTheNextParse)
{
	// Used here without a tree: the column names are set by hand and a row is passed as
	// tab-separated text.
	xwQuickFilter theFilter;
	theFilter.setColNames({"Name", "Type"});
	theFilter.setFilterStr("Type:^m !x");
	EXPECT_TRUE(theFilter.matches("a\tmaster"));
	// The terms are looked at after the first match, since that is what parses the text.
	ASSERT_EQ(theFilter.getTerms().size(), 2u);
	EXPECT_EQ(theFilter.getTerms()[0].columns, (std::set<un32>{1}));
	EXPECT_EQ(theFilter.getTerms()[0].op, qvStringUtils::match_startsWith);
	EXPECT_TRUE(theFilter.getTerms()[1].negate);
	// New names: the parsed terms keep their columns until the text is set again.
	theFilter.setColNames({"Type", "Name"});
	// Still passes, because the first term goes on testing column 1, the place of "Type" at the
	// time of the parse.
	EXPECT_TRUE(theFilter.matches("a\tmaster"));
	// Setting the same text again is enough to force a new parse. "Type" is now column 0, so "a"
	// fails and "master" in front passes.
	theFilter.setFilterStr("Type:^m !x");
	EXPECT_FALSE(theFilter.matches("a\tmaster"));
	EXPECT_TRUE(theFilter.matches("master\ta"));
	// A row without fields fails a column term.
	EXPECT_FALSE(theFilter.matches(""));
}

TEST_F(TreeFilterTest, TheTreeFilterLearnsColumnNamesAndCountsDistinctNames)
{
	xwTree theTree("", xwTree::type_tree, kZoneColumns, 0, 0);
	auto theRoots = theTree.addNodes(nullptr, 2);
	theRoots[0]->text = "Alpha\tmaster";
	theRoots[1]->text = "beta\tslave";
	// The child has the name of the first root in other letters and is the only match below
	// "beta".
	xwTree::node* const theChild = *theTree.addNodes(theRoots[1], 1);
	theChild->text = "ALPHA\tmaster";
	xwTreeQuickFilter theFilter;
	EXPECT_FALSE(theFilter.isFiltering());
	theTree.addFilter(&theFilter);
	EXPECT_EQ(theFilter.getColNames(), (std::vector<std::string>{"Name", "Type", "Server"}));

	// An empty text passes every node and looks at no name.
	theTree.applyFilters();
	EXPECT_EQ(theFilter.getDistinctCount(), 0u);
	EXPECT_TRUE(theFilter.matches(theChild));
	EXPECT_TRUE(theFilter.getSeenNames().empty());

	// Names are now collected while the nodes are tested, including those that do not match:
	// Alpha, beta and ALPHA leave two distinct names.
	theFilter.setFilterStr("Type:master");
	EXPECT_TRUE(theFilter.isFiltering());
	theTree.applyFilters();
	EXPECT_EQ(theFilter.getDistinctCount(), 2u) << "alpha and beta, in lower case";
	EXPECT_TRUE(theTree.isFiltered());
	// The non-matching parent is shown for context.
	ASSERT_EQ(theTree.countVisibleChildren(nullptr), 2u);
	// "beta" is a slave and fails the term itself; the context mark tells it apart from a real
	// match.
	EXPECT_TRUE(theRoots[1]->context);
	EXPECT_EQ(theTree.countVisibleChildren(theRoots[1]), 1u);

	// The tree's new columns reach the filter through updateFilters.
	const xwTree::columnInfo kOther[] = {{"Kind", 10}, {nullptr, 0}};
	theTree.setColumns(kOther);
	// Replacing the columns does not by itself promise that the filter knows them; this call
	// passes the new names on.
	theTree.updateFilters();
	EXPECT_EQ(theFilter.getColNames(), std::vector<std::string>{"Kind"});
	theTree.removeFilter(&theFilter);
}

TEST_F(TreeFilterTest, ADelegateDecidesTheTermsItSwallows)
{
	// Declared before the filter, so it is still alive when the filter and its delegate go away.
	int theClears = 0;
	ZoneRows theRows;
	xwTreeQuickFilter theFilter;
	theFilter.setFilterStr("web %50");
	theRows.itsTree.addFilter(&theFilter);
	EXPECT_EQ(theRows.visibleRows(), "") << "without a delegate no row holds %50";
	// The text is parsed anew although it was not set again, as the delegate now receives "%50".
	// "web" gives rows 1, 2 and 5, the delegate 1 and 6, and both together leave row 1.
	theFilter.setDelegate(new PercentDelegate(theClears));
	EXPECT_EQ(theRows.visibleRows(), "1") << "web, and served by ns1";
	EXPECT_EQ(theFilter.getTerms().size(), 1u);
	EXPECT_EQ(theClears, 1);
	// Without a swallowed term the delegate does not filter.
	theFilter.setFilterStr("web");
	// The parse of the new text called clear(), so the delegate's server test no longer counts and
	// rows 2 and 5 are back.
	EXPECT_EQ(theRows.visibleRows(), "1 2 5");
	EXPECT_EQ(theClears, 2);
	theRows.itsTree.removeFilter(&theFilter);
}

TEST_F(TreeFilterTest, SavedFilterTexts)
{
	// 0xFFFFFFFF means no folder; the folder key is then left out instead of being written with
	// that number.
	const std::string theLoose = xwCustomFilter::asString(objectType_dnsZone, "Web zones", "web !test", 0xFFFFFFFF);
	EXPECT_EQ(keysOf(theLoose), (std::vector<std::string>{"type", "name", "filter"}));
	const std::string theFiled = xwCustomFilter::asString(objectType_dnsZone, "Web zones", "web !test", 7);
	EXPECT_EQ(keysOf(theFiled), (std::vector<std::string>{"type", "name", "filter", "folderID"}));

	vuzFilterInfo theInfo;
	theInfo.filterId = 5;
	theInfo.flag1 = true;
	theInfo.filter = theFiled;
	// The ID and the flag come from the info record, while type, name, filter text and folder are
	// read from the saved text.
	const xwCustomFilter theSaved(theInfo);
	EXPECT_EQ(theSaved.getID(), 5u);
	EXPECT_TRUE(theSaved.getInfoFlag());
	EXPECT_EQ(theSaved.getObjectType(), objectType_dnsZone);
	EXPECT_EQ(theSaved.getName(), "Web zones");
	EXPECT_EQ(theSaved.getFilterStr(), "web !test");
	EXPECT_EQ(theSaved.getFolderID(), 7u);

	struct readCase
	{
		const char* itsText;
		un32 itsFolder;
		const char* itsName;
	};
	// The folder is optional, and one that is no number counts as no folder instead of an error.
	// The ampersand in the last name is escaped twice and decoded twice, giving R&D.
	const readCase kReadable[] = {
	    {"<type value=\"4\" /><name value=\"n\" /><filter value=\"f\" />", 0xFFFFFFFF, "n"},
	    {"<type value=\"4\" /><name value=\"n\" /><filter value=\"f\" /><folderID value=\"x\" />", 0xFFFFFFFF, "n"},
	    {"<type value=\"4\" /><name value=\"R&amp;amp;D\" /><filter value=\"\" /><folderID value=\"3\" />", 3, "R&D"},
	};
	for (const readCase& theCase : kReadable)
	{
		theInfo.filter = theCase.itsText;
		const xwCustomFilter theFilter(theInfo);
		EXPECT_EQ(theFilter.getFolderID(), theCase.itsFolder) << theCase.itsText;
		EXPECT_EQ(theFilter.getName(), theCase.itsName) << theCase.itsText;
	}
	// Type, name and filter belong to a readable text: here a key is missing, the type is no
	// number, the text breaks off or there is none. Unlike a bad folder, each of these makes the
	// constructor throw.
	const char* const kUnreadable[] = {
	    "<type value=\"4\" /><name value=\"n\" />",
	    "<type value=\"four\" /><name value=\"n\" /><filter value=\"f\" />",
	    "<name value=\"n\" /><filter value=\"f\" />",
	    "<type value=\"4\" /><name value=\"n\" /><filter value=\"f",
	    "",
	};
	for (const char* theText : kUnreadable)
	{
		theInfo.filter = theText;
		try
		{
			const xwCustomFilter theFilter(theInfo);
			// Reached only when the constructor accepted the text, which is the failure being
			// looked for.
			ADD_FAILURE() << "read: " << theText;
		}
		catch (const qvException& inError)
		{
			EXPECT_EQ(inError.code(), 1793) << theText;
			// The exception carries its code but no text, so whoever shows it has to supply the
			// wording.
			EXPECT_EQ(inError.message().buildMessage(), "") << theText;
		}
	}
}

TEST_F(TreeFilterTest, ASavedFilterInAFolderNeedsTheFoldersFilterToo)
{
	ListRows theRows;
	xwManagerList* const theList = app()->getManagerWindow()->getDNSViewList();
	// Set before the filter is attached further down. Folder 7 has no parent and holds objects
	// 101, 105 and 106, which are rows 1, 5 and 6.
	gConfig.setFolders({xwFolder(7, 0xFFFFFFFF, "Web", objectType_dnsZone)}, {{7, 101}, {7, 105}, {7, 106}});
	xwFolderFilter theFolder(objectType_dnsZone, 7);
	xwCustomFilter theFilter("Web zones", "web", objectType_dnsZone, 7);
	// Both filters must pass a row. Attaching the outer one also attaches the folder filter, which
	// is how that one gets its list.
	theFilter.setExtraFilter(&theFolder);
	theRows.itsTree.addFilter(&theFilter);
	EXPECT_EQ(theFolder.getList(), theList);
	// "web" alone would give rows 1, 2 and 5; row 2 is not in the folder and row 6 does not
	// contain the word.
	EXPECT_EQ(theRows.visibleRows(), "1 5");

	xwCustomFilter theCopy;
	// Takes over name, text and folder number but not the extra filter, so a copy is not limited
	// to the folder until it is given one of its own.
	theCopy.clone(theFilter);
	EXPECT_EQ(theCopy.getName(), "Web zones");
	EXPECT_EQ(theCopy.getFilterStr(), "web");
	EXPECT_EQ(theCopy.getFolderID(), 7u);
	EXPECT_EQ(theCopy.getExtraFilter(), nullptr);
	EXPECT_EQ(theCopy.getID(), 0xFFFFFFFFu);

	// Empties the text but keeps the extra filter, so all members of the folder show, row 6
	// included.
	theFilter.clear();
	EXPECT_EQ(theRows.visibleRows(), "1 5 6");
	// Detaches the folder filter as well, which then drops its object IDs and its tree pointer.
	theRows.itsTree.removeFilter(&theFilter);
	EXPECT_TRUE(theFolder.getObjectIDs().empty());
	EXPECT_EQ(theFolder.itsTree, nullptr);
}

TEST_F(TreeFilterTest, AFolderFilterKeepsTheMembersItFoundWhenAttached)
{
	ListRows theRows;
	// Folder 8 lies inside folder 7. Its ID is recorded as a subfolder, but its object 101 is not
	// counted as a member of 7, so row 1 stays out.
	gConfig.setFolders({xwFolder(7, 0xFFFFFFFF, "F", objectType_dnsZone), xwFolder(8, 7, "G", objectType_dnsZone)},
	                   {{7, 102}, {7, 104}, {8, 101}});
	xwFolderFilter theFilter(objectType_dnsZone, 7);
	theRows.itsTree.addFilter(&theFilter);
	EXPECT_EQ(theFilter.getSubFolderIDs(), std::set<un32>{8});
	EXPECT_EQ(theRows.visibleRows(), "2 4");

	gConfig.setFolders({xwFolder(7, 0xFFFFFFFF, "F", objectType_dnsZone)}, {{7, 103}});
	EXPECT_EQ(theRows.visibleRows(), "2 4") << "the snapshot stays until the filter is removed";
	theRows.itsTree.removeFilter(&theFilter);
	EXPECT_TRUE(theFilter.getObjectIDs().empty());
	EXPECT_TRUE(theFilter.getSubFolderIDs().empty());
	// Attaching again collects the members afresh and finds object 103, which is row 3.
	theRows.itsTree.addFilter(&theFilter);
	EXPECT_EQ(theRows.visibleRows(), "3");
	theRows.itsTree.removeFilter(&theFilter);
}

TEST_F(TreeFilterTest, AFolderFilterOnATreeOfNoListPassesNothing)
{
	// Has to exist before addFilter, since the assertion about the list fails while the filter is
	// being attached.
	qvAssertionCapture theAssertions;
	ZoneRows theRows;
	gConfig.setFolders({xwFolder(7, 0xFFFFFFFF, "F", objectType_dnsZone)}, {{7, 102}});
	xwFolderFilter theFilter(objectType_dnsZone, 7);
	theRows.itsTree.addFilter(&theFilter);
	EXPECT_TRUE(theAssertions.saw("itsList"));
	// With no list behind the tree the filter hides all rows instead of letting them through
	// unfiltered.
	EXPECT_EQ(theRows.visibleRows(), "");
	theRows.itsTree.removeFilter(&theFilter);
}

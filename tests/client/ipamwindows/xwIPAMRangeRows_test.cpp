// The IP range window's rows over entries fed in code: the row texts and colours, the Last Seen
// text, free rows of small ranges, the cursor over entries in any order, removed data, the icon
// helpers and the enabled commands.
#include <algorithm>
#include <random>
#include <thread>

#include "engine/xwConfiguration.h"
#include "engine/xwCustomFieldClipboard.h"
#include "skins/xwIPAMRangeListWindowSkin.h"
#include "users/xwUserInfo.h"
#include "xwIPAMWindowTest.h"

using namespace ipamwintest;

namespace
{
typedef xwIPAMRangeListInterface::entry entry;
typedef xwIPAMRangeListWindow w;

// The full set of rights from which the tests take single ones away.
xwIPAMRangeAccessBits allBits()
{
	xwIPAMRangeAccessBits theBits;
	theBits.flag1 = theBits.flag2 = theBits.editAddressData = theBits.editDNSData = theBits.ping = true;
	return theBits;
}

// The privileges the commands read: view-all-history and no-history, appliance administration.
void setPrivileges(bool inViewAllHistory, bool inNoHistory, bool inApplianceAdmin = false)
{
	// The arguments go by position: appliance administration is the twelfth, view-all-history the
	// fourteenth and no-history the fifteenth. The rest is fixed. The user is global, so a change
	// lasts until it is set back.
	gUser.setUserPriv(false, false, false, false, true, true, true, true, true, true, true, inApplianceAdmin, false,
	                  inViewAllHistory, inNoHistory, false, false);
}

vuzCustomField field(un32 inID, const char* inName)
{
	return customField(inID, inName);
}

// Rows are fed in by code and not by a server: open() brings a window to the state after its range
// data arrived, addIPAMEntry adds entries, and the tests read the tree and the stored entries.
// Ranges, field definitions, the field clipboard and privileges are global and shared by all
// tests.
class RowsTest : public RangeWindowTest
{
protected:
	void TearDown() override
	{
		// The base class goes first, so its clean-up still finds the configuration the test ran
		// with. The globals outlive the test and are then put back for the next one.
		RangeWindowTest::TearDown();
		gConfig.setIPAMRanges({});
		gConfig.setCustomFieldDefinition(objectType_ipAddress, {});
		gCustomFieldClipboard.clear();
		setPrivileges(false, false);
	}

	// A window of the range set up as a finished range-data load would: the range is cached,
	// then the blocks, rights and flags arrive.
	xwIPAMRangeListWindow* open(const xwIPAMRange& inRange, const std::vector<xwAddrBlock>& inBlocks,
	                            const xwIPAMRangeAccessBits& inBits = allBits(), bool inShowLastSeen = false,
	                            bool inCloud = false, bool inLocked = false, bool inWithSkin = true)
	{
		// The skin's factory makes the window together with its skin. Without one the window is
		// built directly, and whoever called owns it.
		xwIPAMRangeListWindow* const theWindow =
		    inWithSkin ? xwIPAMRangeListWindowSkin::create(&inRange) : new xwIPAMRangeListWindow(nullptr, inRange);
		theWindow->setOwner(xwtest::app());
		// A window without a skin is not closed by its controller: the case deletes it.
		if (inWithSkin)
			itsWindows.push_back(theWindow);
		// Not cached yet: the set-up loads nothing.
		gConfig.setIPAMRanges({});
		theWindow->setup(inRange);
		EXPECT_EQ(theWindow->countThreads(), 0u);
		gConfig.setIPAMRanges({inRange});
		// The flags change places here: this call takes the locked flag first, while open() takes
		// it after the Last Seen and cloud flags.
		theWindow->setRangeInfo(inLocked, inShowLastSeen, inBlocks, inBits, inCloud);
		return theWindow;
	}
	// 256 addresses are few enough for every one to have a row, so tests can rely on a row for an
	// address they never added.
	xwIPAMRangeListWindow* openSmall(bool inShowLastSeen = false, bool inWithSkin = true)
	{
		return open(makeRange(10, "192.0.2.0", "192.0.2.255"), {block("192.0.2.0", "192.0.2.255")}, allBits(),
		            inShowLastSeen, false, false, inWithSkin);
	}
	xwIPAMRangeListWindow* openLarge()
	{
		// 16 x 256 = 4096 addresses, the smallest size at which free addresses get no rows.
		return open(makeRange(12, "10.30.0.0", "10.30.15.255"), {block("10.30.0.0", "10.30.15.255")});
	}
	// 10.30.0.0/24 with every address shown, or 10.30.0.0/20 with only the used ones.
	xwIPAMRangeListWindow* openSmallOrLarge(bool inSmall)
	{
		return inSmall ? open(makeRange(21, "10.30.0.0", "10.30.0.255"), {block("10.30.0.0", "10.30.0.255")})
		               : openLarge();
	}
	// Null is a result some tests look for: in a large range it shows that an address has no row.
	static xwTree::node* rowOf(const xwIPAMRangeListWindow* inWindow, const std::string& inAddress)
	{
		for (xwTree::node* const theRow : inWindow->getTree().getRootNodes())
			if (theRow->getCol(0) == inAddress)
				return theRow;
		return nullptr;
	}
};

// ---- row texts

entry fullEntry()
{
	// Fills the fixed columns with recognisable values. The last seen time is not set, which is
	// why the text reads "Never" unless a case sets it.
	entry theEntry = makeEntry("192.0.2.5", {"a.example.com.", "b.example.com."});
	theEntry.id = 500;
	theEntry.claimed = true;
	theEntry.typeText = "Printer";
	theEntry.ptrStatus = 1;
	// This value prints as "<multiple values>", while an aging of 0 prints nothing.
	theEntry.aging = 0xFFFFFFFF;
	theEntry.deviceName = "printer";
	theEntry.interfaceName = "eth0";
	theEntry.deviceID = 40;
	theEntry.platform = "linux";
	theEntry.state = "running";
	theEntry.cloudDNSName = "vm.cloud.";
	theEntry.publicAddress = qvIPv6("198.51.100.77");
	theEntry.macAddress = "00:11:22:33:44:55";
	return theEntry;
}

TEST_F(RowsTest, RowTextsColoursAndIcons)
{
	struct rowCase
	{
		const char* itsName;
		// A case states only how it departs from fullEntry. The lambdas capture nothing and so can
		// be held as plain function pointers.
		void (*itsChange)(entry&);
		bool itsShowLastSeen;
		const char* itsText;
		int itsColour; // of the Last Seen column; -1 for none
		un32 itsIcon;
	};
	// Each fixed column ends with a tab, so the eleven columns of the first case end in eleven
	// tabs. Showing Last Seen adds two more columns, and an entry never seen keeps its MAC address
	// hidden although one is stored.
	const rowCase kCases[] = {
	    {"full entry, 11 columns", [](entry&) {}, false,
	     "192.0.2.5\tPrinter\ta.example.com.,b.example.com.\tOK\t<multiple values>\tprinter\teth0\tlinux\trunning\t"
	     "vm.cloud.\t198.51.100.77\t",
	     -1, 1},
	    {"never seen shows no MAC", [](entry&) {}, true,
	     "192.0.2.5\tPrinter\ta.example.com.,b.example.com.\tOK\t<multiple values>\tprinter\teth0\tlinux\trunning\t"
	     "vm.cloud.\t198.51.100.77\tNever\t\t",
	     2, 1},
	    {"seen before the last check",
	     [](entry& ioEntry) {
		     // Seen at 14:05:09 and checked again at 15:00:00 without being seen, which gives
		     // colour 3. The discovery type 2 adds "ARP" behind the time.
		     ioEntry.lastSeen = qvDateTime(18, 12, 2026, 14, 5, 9);
		     ioEntry.lastChecked = qvDateTime(18, 12, 2026, 15, 0, 0);
		     ioEntry.discoveryType = 2;
	     },
	     true,
	     "192.0.2.5\tPrinter\ta.example.com.,b.example.com.\tOK\t<multiple values>\tprinter\teth0\tlinux\trunning\t"
	     "vm.cloud.\t198.51.100.77\tToday at 14:05:09 ARP\t00:11:22:33:44:55\t",
	     3, 1},
	    {"seen at the last check",
	     [](entry& ioEntry) {
		     ioEntry.lastSeen = qvDateTime(18, 12, 2026, 14, 5, 9);
		     // The address was seen at its latest check, so both times are equal and the colour
		     // changes to 4.
		     ioEntry.lastChecked = ioEntry.lastSeen;
		     ioEntry.discoveryType = 1;
	     },
	     true,
	     "192.0.2.5\tPrinter\ta.example.com.,b.example.com.\tOK\t<multiple values>\tprinter\teth0\tlinux\trunning\t"
	     "vm.cloud.\t198.51.100.77\tToday at 14:05:09 Ping\t00:11:22:33:44:55\t",
	     4, 1},
	    {"PTR status 7 and an unclaimed entry",
	     [](entry& ioEntry) {
		     // Status 1 prints "OK", 2 prints "Verify", 0 prints nothing, and 7 ends up as
		     // "Unknown". Losing the claim changes the icon to 0 but no text.
		     ioEntry.ptrStatus = 7;
		     ioEntry.claimed = false;
	     },
	     false,
	     "192.0.2.5\tPrinter\ta.example.com.,b.example.com.\tUnknown\t<multiple values>\tprinter\teth0\tlinux\t"
	     "running\tvm.cloud.\t198.51.100.77\t",
	     -1, 0},
	    {"PTR status 2, no aging, public ::",
	     [](entry& ioEntry) {
		     ioEntry.ptrStatus = 2;
		     ioEntry.aging = 0;
		     ioEntry.publicAddress = qvIPv6();
	     },
	     false,
	     "192.0.2.5\tPrinter\ta.example.com.,b.example.com.\tVerify\t\tprinter\teth0\tlinux\trunning\tvm.cloud.\t\t", -1,
	     1},
	    {"public 0.0.0.0 and no names",
	     [](entry& ioEntry) {
		     ioEntry.publicAddress = qvIPv6("0.0.0.0");
		     ioEntry.dnsNames.clear();
		     ioEntry.ptrStatus = 0;
	     },
	     false, "192.0.2.5\tPrinter\t\t\t<multiple values>\tprinter\teth0\tlinux\trunning\tvm.cloud.\t\t", -1, 1},
	};
	// Whether Last Seen is shown belongs to the window and not to the entry, so two windows are
	// kept and each case picks one.
	xwIPAMRangeListWindow* const theWindow = openSmall(false);
	xwIPAMRangeListWindow* const theSeenWindow = openSmall(true);
	// Today is handed in, so "Today at" does not depend on the day the test runs.
	qvDate theToday(18, 12, 2026);
	for (const rowCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsName);
		entry theEntry = fullEntry();
		theCase.itsChange(theEntry);
		xwIPAMRangeListWindow* const theTarget = theCase.itsShowLastSeen ? theSeenWindow : theWindow;
		EXPECT_EQ(theTarget->entryText(theEntry, theToday), theCase.itsText);
		xwTree::node theRow;
		theTarget->entryToNode(theEntry, &theRow);
		EXPECT_EQ(theRow.icon, theCase.itsIcon);
		if (theCase.itsColour < 0)
			EXPECT_TRUE(theRow.columnColors.empty());
		else
		{
			ASSERT_EQ(theRow.columnColors.size(), 1u);
			// Eleven columns stand before Last Seen, so its index counted from 0 is 11. No other
			// column may have a colour.
			EXPECT_EQ(theRow.columnColors.count(11), 1u);
			EXPECT_EQ(static_cast<int>(theRow.columnColors[11]), theCase.itsColour);
		}
		// The row points at the stored entry of its address.
		EXPECT_EQ(theRow.userData, theTarget->getEntries().find(theEntry.addr));
	}
}

TEST_F(RowsTest, CustomFieldColumnsFollowTheDefinitions)
{
	// Defined before the window is opened, so that its columns are made with these fields.
	gConfig.setCustomFieldDefinition(objectType_ipAddress, {field(1, "Asset tag"), field(2, "Room"), field(3, "Rack")});
	xwIPAMRangeListWindow* const theWindow = openSmall(true);
	const xwTree& theTree = theWindow->getTree();
	std::vector<std::string> theNames;
	for (const xwTree::column& theColumn : theTree.getColumns())
		theNames.push_back(theColumn.name);
	// Thirteen fixed columns come first and the defined fields follow in the order of their
	// definitions, at 13, 14 and 15.
	EXPECT_EQ(theNames, (std::vector<std::string>{"Address", "Type", "DNS Names", "PTR Status", "Aging", "Device",
	                                              "Interface", "Platform", "State", "Cloud DNS Name",
	                                              "Public IP Address", "Last Seen", "Last Known MAC Address",
	                                              "Asset tag", "Room", "Rack"}));
	// Not a cloud range: its four columns are not available.
	for (const char* theName : {"Platform", "State", "Cloud DNS Name", "Public IP Address"})
		EXPECT_EQ(theTree.getColVisibility(theTree.getColByName(theName)), xwTree::visibility_unavailable) << theName;
	EXPECT_EQ(theTree.getColVisibility(theTree.getColByName("Device")), xwTree::visibility_visible);
	entry theEntry = makeEntry("192.0.2.9");
	// The values are given in another order than the definitions. The text follows the
	// definitions: "tag-9" for field 1, then "R1" for field 2, then nothing for the rack.
	theEntry.customValues = {{2, "R1"}, {1, "tag-9"}};
	EXPECT_EQ(theWindow->entryText(theEntry, qvDate(1, 1, 2026)), "192.0.2.9\t\t\t\t\t\t\t\t\t\t\tNever\t\ttag-9\tR1\t");
	// A field without a value leaves its column empty; a value of no defined field is not shown.
	theEntry.customValues = {{3, "A4"}, {9, "none"}};
	EXPECT_EQ(theWindow->entryText(theEntry, qvDate(1, 1, 2026)), "192.0.2.9\t\t\t\t\t\t\t\t\t\t\tNever\t\t\t\tA4");
}

TEST_F(RowsTest, CloudRangesShowTheCloudColumns)
{
	// The last argument given marks the range as a cloud range, the only flag that differs from an
	// ordinary window here.
	xwIPAMRangeListWindow* const theWindow =
	    open(makeRange(15, "10.50.0.0", "10.50.0.255"), {block("10.50.0.0", "10.50.0.255")}, allBits(), false, true);
	const xwTree& theTree = theWindow->getTree();
	for (const char* theName : {"Platform", "State", "Cloud DNS Name", "Public IP Address"})
		EXPECT_EQ(theTree.getColVisibility(theTree.getColByName(theName)), xwTree::visibility_visible) << theName;
}

TEST_F(RowsTest, LastSeenTextAgainstToday)
{
	struct seenCase
	{
		qvDate itsToday;
		int32 itsKind;
		std::string itsText;
	};
	entry theEntry = makeEntry("192.0.2.5");
	theEntry.lastSeen = qvDateTime(18, 12, 2026, 14, 5, 9);
	// The full date is produced by the class itself, so the cases do not depend on its format. The
	// check below only makes sure that the time is in it.
	const std::string theFullDate = theEntry.lastSeen.asString(static_cast<qvDate::dateFormat>(0), true, false, true);
	ASSERT_NE(theFullDate.find("14:05:09"), std::string::npos);
	// Only the same day and the day before get words; any other distance, earlier or later, gets
	// the full date. Kinds 1, 2, 3 and 20 add a word at the end, while 0 and 5 add none.
	const seenCase kCases[] = {
	    {qvDate(18, 12, 2026), 2, "Today at 14:05:09 ARP"},
	    {qvDate(18, 12, 2026), 1, "Today at 14:05:09 Ping"},
	    {qvDate(18, 12, 2026), 3, "Today at 14:05:09 Lease"},
	    {qvDate(18, 12, 2026), 20, "Today at 14:05:09 Custom"},
	    {qvDate(18, 12, 2026), 5, "Today at 14:05:09"},
	    {qvDate(18, 12, 2026), 0, "Today at 14:05:09"},
	    {qvDate(19, 12, 2026), 2, "Yesterday at 14:05:09 ARP"},
	    {qvDate(1, 1, 2027), 0, theFullDate},
	    {qvDate(20, 12, 2026), 1, theFullDate + " Ping"},
	    // A day after today: the full date as well.
	    {qvDate(17, 12, 2026), 2, theFullDate + " ARP"},
	};
	for (const seenCase& theCase : kCases)
	{
		theEntry.discoveryType = theCase.itsKind;
		EXPECT_EQ(w::lastSeenText(theEntry, theCase.itsToday), theCase.itsText)
		    << theCase.itsToday.asString(static_cast<qvDate::dateFormat>(0)) << " kind " << theCase.itsKind;
	}
	// Across a year's end.
	theEntry.lastSeen = qvDateTime(31, 12, 2026, 23, 59, 59);
	theEntry.discoveryType = 2;
	// Day, month and year all differ here, yet it is one day, so "Yesterday" has to come from real
	// dates and not from comparing day numbers.
	EXPECT_EQ(w::lastSeenText(theEntry, qvDate(1, 1, 2027)), "Yesterday at 23:59:59 ARP");
}

TEST_F(RowsTest, LastSeenSortComparesTheRawTimes)
{
	xwIPAMRangeListWindow* const theWindow = openSmall(true);
	entry theEarly = makeEntry("192.0.2.1");
	// The times are given as raw numbers. 0x90000000 - 5 does not fit a signed 32-bit number, so a
	// comparison by signed difference would turn the order round.
	theEarly.lastSeen = qvDateTime(5u);
	entry theLate = makeEntry("192.0.2.2");
	// More than 2^31 seconds after the first.
	theLate.lastSeen = qvDateTime(0x90000000u);
	theWindow->addIPAMEntry(theEarly);
	theWindow->addIPAMEntry(theLate);
	const xwTree& theTree = theWindow->getTree();
	const unsigned theColumn = theTree.getColByName("Last Seen");
	// 0xFFFFFFFF is the answer for a name without a column. It must not be used as an index.
	ASSERT_NE(theColumn, 0xFFFFFFFFu);
	const xwTree::columnFormatHandler* const theHandler = theTree.getColumn(theColumn).customFormatHandler;
	ASSERT_TRUE(theHandler);
	// The rows are looked up after both entries are in. The handler is given rows and compares the
	// times stored for their addresses, not the text of the column.
	xwTree::node* const theA = rowOf(theWindow, "192.0.2.1");
	xwTree::node* const theB = rowOf(theWindow, "192.0.2.2");
	ASSERT_TRUE(theA && theB);
	// Both directions are tested, as a sort needs opposite answers when the two rows change
	// places.
	EXPECT_LT(theHandler->compareNodes(&theTree, theA, theB, theColumn), 0);
	EXPECT_GT(theHandler->compareNodes(&theTree, theB, theA, theColumn), 0);
	EXPECT_EQ(theHandler->compareNodes(&theTree, theA, theA, theColumn), 0);
	// A row whose address has no stored entry compares equal.
	xwTree::node theStray;
	// Gives the row only an address text, and one outside the range, so no entry can be found for
	// it.
	theStray.setStr("192.0.3.1\t");
	EXPECT_EQ(theHandler->compareNodes(&theTree, theA, &theStray, theColumn), 0);
}

// ---- free rows and counts

TEST_F(RowsTest, FreeRowsOnlyForSmallRanges)
{
	// Rows and total are stated separately because the total counts the addresses in the blocks
	// even where no free rows are made.
	struct freeCase
	{
		const char* itsName;
		xwIPAMRange itsRange;
		std::vector<xwAddrBlock> itsBlocks;
		size_t itsRows;
		un32 itsTotal;
	};
	// Free rows are made up to 4095 addresses and stop at 4096. Containers and IPv6 ranges get
	// none however small they are: the container here has just 256 addresses. Two blocks of 3 and
	// 2 addresses give 5 rows, and what lies between them gets none. A total for IPv6 is
	// 0xFFFFFFFF even for 256 addresses.
	const freeCase kCases[] = {
	    {"a /24", makeRange(10, "192.0.2.0", "192.0.2.255"), {block("192.0.2.0", "192.0.2.255")}, 256, 256},
	    {"blocks without network and broadcast", makeRange(10, "192.0.2.0", "192.0.2.255"),
	     {block("192.0.2.1", "192.0.2.254")}, 254, 254},
	    {"two blocks", makeRange(10, "192.0.2.0", "192.0.2.255"),
	     {block("192.0.2.10", "192.0.2.12"), block("192.0.2.200", "192.0.2.201")}, 5, 5},
	    {"4095 addresses", makeRange(11, "10.20.0.0", "10.20.15.254"), {block("10.20.0.0", "10.20.15.254")}, 4095,
	     4095},
	    {"4096 addresses", makeRange(12, "10.30.0.0", "10.30.15.255"), {block("10.30.0.0", "10.30.15.255")}, 0, 4096},
	    {"a container", makeRange(13, "10.40.0.0", "10.40.0.255", 2), {block("10.40.0.0", "10.40.0.255")}, 0, 256},
	    {"IPv6", makeRange(14, "2001:db8:1::", "2001:db8:1::ff"), {block("2001:db8:1::", "2001:db8:1::ff")}, 0,
	     0xFFFFFFFF},
	    {"the whole IPv4 space", makeRange(19, "0.0.0.0", "255.255.255.255"), {block("0.0.0.0", "255.255.255.255")}, 0,
	     0xFFFFFFFF},
	};
	for (const freeCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsName);
		// No entry is added, so every row found below was made by the window itself.
		xwIPAMRangeListWindow* const theWindow = open(theCase.itsRange, theCase.itsBlocks);
		EXPECT_EQ(theWindow->getTotalAddresses(), theCase.itsTotal);
		const std::vector<std::string> theTexts = rowTexts(theWindow);
		// Stops the test on a wrong count, since the first and last rows are read further down.
		ASSERT_EQ(theTexts.size(), theCase.itsRows);
		// Every free row has a stored entry behind it, and where there are no rows nothing is
		// stored either.
		EXPECT_EQ(theWindow->getEntries().size(), theCase.itsRows);
		for (const std::string& theText : theTexts)
			ASSERT_EQ(theText.substr(theText.find('\t')), "\tFree\t\t\t\t\t\t\t\t\t\t") << theText;
		if (theCase.itsRows != 0)
		{
			// With several blocks the rows run from the start of the first block to the end of the
			// last.
			EXPECT_EQ(rowAddresses(theWindow).front(), theCase.itsBlocks.front().from.dottedFormat());
			EXPECT_EQ(rowAddresses(theWindow).back(), theCase.itsBlocks.back().to.dottedFormat());
			// Every free entry is empty and unused.
			const entry* const theFirst = theWindow->getEntries().find(theCase.itsBlocks.front().from);
			ASSERT_TRUE(theFirst);
			EXPECT_TRUE(theFirst->empty());
			EXPECT_FALSE(theFirst->inUse);
			EXPECT_EQ(theFirst->typeCode, 0u);
		}
		// Not counted before a device list has ended.
		std::string theStatus = "unchanged";
		// False means there is no status yet, and the caller's text must then be left alone.
		EXPECT_FALSE(theWindow->getStatusString(theStatus));
		EXPECT_EQ(theStatus, "unchanged");
	}
}

TEST_F(RowsTest, AddressCountOfBlocks)
{
	struct countCase
	{
		std::vector<xwAddrBlock> itsBlocks;
		un32 itsCount;
	};
	// Both ends of a block count, so .0 to .127 and .200 to .255 make 128 + 56 = 184. The count
	// stops at 0xFFFFFFFF: all of IPv4 has one address more than that, and its two halves together
	// must not wrap round to 0.
	const countCase kCases[] = {
	    {{}, 0},
	    {{block("192.0.2.7", "192.0.2.7")}, 1},
	    {{block("192.0.2.0", "192.0.2.255")}, 256},
	    {{block("192.0.2.0", "192.0.2.127"), block("192.0.2.200", "192.0.2.255")}, 184},
	    {{block("0.0.0.0", "255.255.255.255")}, 0xFFFFFFFF},
	    {{block("0.0.0.0", "127.255.255.255"), block("128.0.0.0", "255.255.255.255")}, 0xFFFFFFFF},
	    {{block("0.0.0.0", "255.255.255.254")}, 0xFFFFFFFF},
	    {{block("0.0.0.1", "255.255.255.255")}, 0xFFFFFFFF},
	    {{block("0.0.0.2", "255.255.255.255")}, 0xFFFFFFFE},
	    {{block("2001:db8::", "2001:db8::ffff:ffff:ffff:ffff")}, 0xFFFFFFFF},
	};
	for (const countCase& theCase : kCases)
	{
		// Only names the blocks in a failure message, as the cases have no names of their own.
		std::string theText;
		for (const xwAddrBlock& theBlock : theCase.itsBlocks)
			theText += theBlock.from.dottedFormat() + "-" + theBlock.to.dottedFormat() + " ";
		EXPECT_EQ(w::calcAddressCount(theCase.itsBlocks), theCase.itsCount) << theText;
	}
}

// ---- the cursor

TEST_F(RowsTest, EntriesInAnyOrderGiveTheSameRows)
{
	std::vector<std::string> theAddresses;
	for (int i = 0; i < 40; ++i)
		theAddresses.push_back("10.30." + std::to_string(i / 7) + "." + std::to_string((i * 37) % 256));
	std::sort(theAddresses.begin(), theAddresses.end(),
	          [](const std::string& inA, const std::string& inB) { return qvIPv6(inA) < qvIPv6(inB); });
	theAddresses.erase(std::unique(theAddresses.begin(), theAddresses.end()), theAddresses.end());
	std::vector<std::string> theShuffled = theAddresses;
	// The fixed seed gives the same shuffle on each run, so a failure can be repeated.
	std::mt19937 theRandom(7);
	std::shuffle(theShuffled.begin(), theShuffled.end(), theRandom);
	std::vector<std::string> theDescending(theAddresses.rbegin(), theAddresses.rend());
	// Each address comes twice in a row, and ten of them once more at the end. This covers a
	// repeat at the current place as well as one far back.
	std::vector<std::string> theRepeated;
	for (const std::string& theAddress : theAddresses)
	{
		theRepeated.push_back(theAddress);
		theRepeated.push_back(theAddress);
	}
	theRepeated.insert(theRepeated.end(), theShuffled.begin(), theShuffled.begin() + 10);
	struct orderCase
	{
		const char* itsName;
		const std::vector<std::string>* itsOrder;
	};
	const orderCase kOrders[] = {{"ascending", &theAddresses},
	                             {"descending", &theDescending},
	                             {"shuffled", &theShuffled},
	                             {"repeated", &theRepeated}};
	for (const bool theSmall : {false, true})
		for (const orderCase& theOrder : kOrders)
		{
			SCOPED_TRACE(std::string(theOrder.itsName) + (theSmall ? " in a small range" : " in a large range"));
			// The small range has 8 x 256 = 2048 addresses and shows them all, so entries replace
			// existing rows. In the large one each entry has to find the place for a new row.
			xwIPAMRangeListWindow* const theWindow =
			    theSmall ? open(makeRange(20, "10.30.0.0", "10.30.7.255"), {block("10.30.0.0", "10.30.7.255")})
			             : openLarge();
			for (const std::string& theAddress : *theOrder.itsOrder)
				theWindow->addIPAMEntry(makeEntry(theAddress.c_str(), {"h" + theAddress + "."}));
			// Picks out the rows that carry a name given above. In the small range this leaves out
			// the free rows.
			std::vector<std::string> theWithNames;
			const std::vector<std::string> theRows = rowTexts(theWindow);
			for (const std::string& theText : theRows)
				if (theText.find("\th10.30.") != std::string::npos)
					theWithNames.push_back(theText.substr(0, theText.find('\t')));
			// The expected list is the sorted one for every order of arrival, so a lost, doubled
			// or misplaced row shows up here.
			EXPECT_EQ(theWithNames, theAddresses);
			// Ascending, without a repeated address.
			const std::vector<std::string> theRowAddresses = rowAddresses(theWindow);
			EXPECT_EQ(theRowAddresses.size(), theSmall ? 2048u : theAddresses.size());
			EXPECT_TRUE(std::is_sorted(theRowAddresses.begin(), theRowAddresses.end(),
			                           [](const std::string& inA, const std::string& inB) {
				                           return qvIPv6(inA) < qvIPv6(inB);
			                           }));
			// Needed beside the sort check, which would accept two equal neighbours.
			EXPECT_EQ(std::adjacent_find(theRowAddresses.begin(), theRowAddresses.end()), theRowAddresses.end());
			// Closed before the next order is tried, so each starts with a window that has no
			// entries from the last.
			closeWindow(theWindow);
		}
}

TEST_F(RowsTest, AnEntryThatLosesItsDataLosesItsRowOnlyInALargeRange)
{
	for (const bool theSmall : {false, true})
	{
		SCOPED_TRACE(theSmall ? "small" : "large");
		xwIPAMRangeListWindow* const theWindow = openSmallOrLarge(theSmall);
		// These have a name but are not marked as in use. The name alone is enough for a row in a
		// large range.
		for (const char* theAddress : {"10.30.0.1", "10.30.0.2", "10.30.0.3"})
			theWindow->addIPAMEntry(makeEntry(theAddress, {"n."}, false));
		const size_t theBefore = theWindow->getTree().getRootNodes().size();
		// Empty and unused now; then in use without data.
		theWindow->addIPAMEntry(makeEntry("10.30.0.2", {}, false));
		// The opposite of the entry before: no data, but in use. That also keeps the row.
		theWindow->addIPAMEntry(makeEntry("10.30.0.3", {}, true));
		const std::vector<std::string> theRows = rowAddresses(theWindow);
		const bool theKept = std::find(theRows.begin(), theRows.end(), "10.30.0.2") != theRows.end();
		EXPECT_EQ(theKept, theSmall);
		// The large range goes from three rows to two, while the small one stays at 256.
		EXPECT_EQ(theRows.size(), theSmall ? theBefore : theBefore - 1);
		EXPECT_NE(std::find(theRows.begin(), theRows.end(), "10.30.0.3"), theRows.end());
		// An empty entry that is not in use makes no row in a large range.
		theWindow->addIPAMEntry(makeEntry("10.30.0.9", {}, false));
		// The count from the previous step must hold, so nothing was inserted for the unused
		// address.
		EXPECT_EQ(rowAddresses(theWindow).size(), theSmall ? theBefore : theBefore - 1);
		closeWindow(theWindow);
	}
}

TEST_F(RowsTest, ClearingDeletedAddresses)
{
	for (const bool theSmall : {false, true})
	{
		SCOPED_TRACE(theSmall ? "small" : "large");
		xwIPAMRangeListWindow* const theWindow = openSmallOrLarge(theSmall);
		// Combines data that the clearing removes, such as ID, claim, PTR status, names and custom
		// values, with a device name that it leaves.
		entry theEntry = makeEntry("10.30.0.4", {"x.example.com."});
		theEntry.id = 77;
		theEntry.claimed = true;
		theEntry.ptrStatus = 1;
		theEntry.customValues = {{1, "v"}};
		theEntry.deviceName = "box";
		theWindow->addIPAMEntry(theEntry);
		theWindow->addIPAMEntry(makeEntry("10.30.0.5", {"y."}));
		// The second address was never added. It has no row in the large range and a free one in
		// the small range, and neither may disturb the result.
		theWindow->clearDeletedAddresses({qvIPv6("10.30.0.4"), qvIPv6("10.30.0.200")});
		// Found in both sizes: taking a row away does not take the entry out of the store.
		const entry* const theStored = theWindow->getEntries().find(qvIPv6("10.30.0.4"));
		ASSERT_TRUE(theStored);
		xwTree::node* const theRow = rowOf(theWindow, "10.30.0.4");
		if (theSmall)
		{
			ASSERT_TRUE(theRow);
			// The row is written anew from what is left, the device in column 5. It does not turn
			// back into a "Free" row, because the type text was already replaced by the added
			// entry.
			EXPECT_EQ(theRow->getStr(), "10.30.0.4\t\t\t\t\tbox\t\t\t\t\t\t");
			EXPECT_EQ(theRow->icon, 0u);
			EXPECT_EQ(theStored->id, kNone);
			EXPECT_FALSE(theStored->claimed);
			EXPECT_TRUE(theStored->dnsNames.empty());
			EXPECT_TRUE(theStored->customValues.empty());
			EXPECT_EQ(theStored->ptrStatus, 0);
			// The rest stays.
			EXPECT_EQ(theStored->deviceName, "box");
			EXPECT_TRUE(theStored->inUse);
			EXPECT_EQ(rowAddresses(theWindow).size(), 256u);
		}
		else
		{
			EXPECT_FALSE(theRow);
			// The stored entry stays as it was.
			EXPECT_EQ(theStored->id, 77u);
			// Only the second address keeps a row; the clearing does not touch it.
			EXPECT_EQ(rowAddresses(theWindow), (std::vector<std::string>{"10.30.0.5"}));
		}
		closeWindow(theWindow);
	}
}

TEST_F(RowsTest, IDsAndPingRepliesRebuildTheirRows)
{
	xwIPAMRangeListWindow* const theWindow = openSmall();
	// This form carries only an ID and an address. It changes the ID in the stored entry and
	// leaves the rest, so the type still reads "Free".
	theWindow->addIPAMEntry(33, qvIPv6("192.0.2.8"));
	const entry* const theStored = theWindow->getEntries().find(qvIPv6("192.0.2.8"));
	ASSERT_TRUE(theStored);
	EXPECT_EQ(theStored->id, 33u);
	EXPECT_EQ(theStored->typeText, "Free");
	// The flag says whether the address answered. No answer is stored as a state of its own and
	// differs from never having been pinged.
	theWindow->addPingReply(qvIPv6("192.0.2.8"), true);
	theWindow->addPingReply(qvIPv6("192.0.2.9"), false);
	EXPECT_EQ(theStored->pingState, xwIPAMRangeListInterface::ping_reply);
	EXPECT_EQ(theWindow->getEntries().find(qvIPv6("192.0.2.9"))->pingState, xwIPAMRangeListInterface::ping_noReply);
	// An address without a stored entry is ignored.
	theWindow->addPingReply(qvIPv6("10.9.9.9"), true);
	EXPECT_FALSE(theWindow->getEntries().find(qvIPv6("10.9.9.9")));
	// The row's icon is 0 and a reply came, which gives overlay 19. With any other icon it would
	// be 17.
	EXPECT_EQ(w::getOverlayIcon(rowOf(theWindow, "192.0.2.8"), theStored->pingState), 19);
}

// A ping reply rebuilds the row of its address and no other: an address whose entry has no row
// (a large range shows only used addresses) changes no row.
TEST_F(RowsTest, APingReplyRebuildsOnlyTheRowOfItsAddress)
{
	// Covers an address with a row, one with a stored entry but no row, and one with neither. The
	// middle case matters most, since finding the entry does not mean there is a row to rebuild.
	const struct
	{
		const char* itsName;
		bool itsSmall;
		const char* itsPinged;
		bool itsRow; // the pinged address has a row
	} kCases[] = {
	    {"large range, a row", false, "10.30.0.3", true},
	    {"large range, an entry without a row", false, "10.30.0.2", false},
	    {"large range, no entry", false, "10.30.0.9", false},
	    {"small range, a row", true, "10.30.0.3", true},
	};
	for (const auto& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsName);
		xwIPAMRangeListWindow* const theWindow = openSmallOrLarge(theCase.itsSmall);
		// The unused address lies between two that have rows, so a rebuild that took a neighbour's
		// row would be noticed.
		theWindow->addIPAMEntry(makeEntry("10.30.0.1", {"one."}));
		// Stored, but empty and unused: a large range shows no row of it.
		theWindow->addIPAMEntry(makeEntry("10.30.0.2", {}, false));
		theWindow->addIPAMEntry(makeEntry("10.30.0.3", {"three."}));
		const std::vector<std::string> theBefore = rowTexts(theWindow);
		theWindow->addPingReply(qvIPv6(theCase.itsPinged), true);
		EXPECT_EQ(rowTexts(theWindow), theBefore) << "the texts do not change with the ping state";
		// The texts alone would not show a row that was tied to the wrong entry, so every row is
		// asked for its entry and the addresses are compared.
		for (xwTree::node* const theRow : theWindow->getTree().getRootNodes())
		{
			const entry* const theEntry = theWindow->findNodeEntry(theRow);
			ASSERT_TRUE(theEntry);
			EXPECT_EQ(theEntry->addr.dottedFormat(), theRow->getCol(0)) << "each row keeps its own entry";
		}
		// Looked up again after the reply and not kept from before, as the row may have been
		// rebuilt.
		const xwTree::node* const theRow = rowOf(theWindow, theCase.itsPinged);
		EXPECT_EQ(theRow != nullptr, theCase.itsRow);
		if (theRow)
		{
			EXPECT_EQ(theWindow->findNodeEntry(theRow)->pingState, xwIPAMRangeListInterface::ping_reply);
		}
		closeWindow(theWindow);
	}
}

// Rows that another thread (the connection's, reading a reply) hands over are stored by the main
// thread, in their order of arrival and before a row the main thread then stores itself.
TEST_F(RowsTest, RowsOfAnotherThreadAreStoredInOrderBeforeTheMainThreadsOwn)
{
	for (bool theSmall : {true, false})
	{
		SCOPED_TRACE(theSmall ? "every address shown" : "used addresses only");
		xwIPAMRangeListWindow* const theWindow = openSmallOrLarge(theSmall);
		std::thread theConnection([theWindow] {
			theWindow->addIPAMEntry(makeEntry("10.30.0.7", {"old."}));
			theWindow->addIPAMEntry(makeEntry("10.30.0.5", {"five."}));
			theWindow->addIPAMEntry(makeEntry("10.30.0.7", {"new."}));
			theWindow->addPingReply(qvIPv6("10.30.0.5"), true);
		});
		// From here all four calls have been made, and the main thread has not yet done anything
		// with them.
		theConnection.join();
		// This call has to store the waiting rows before its own. The name "new." and the ID 44
		// together show that it did: the ID was set on the entry that came last from the other
		// thread.
		theWindow->addIPAMEntry(44, qvIPv6("10.30.0.7"));
		const entry* const theSeven = theWindow->getEntries().find(qvIPv6("10.30.0.7"));
		ASSERT_TRUE(theSeven);
		EXPECT_EQ(theSeven->dnsNames, std::vector<std::string>{"new."});
		EXPECT_EQ(theSeven->id, 44u);
		const entry* const theFive = theWindow->getEntries().find(qvIPv6("10.30.0.5"));
		ASSERT_TRUE(theFive);
		// The reply could only take effect if the entry was stored before it.
		EXPECT_EQ(theFive->pingState, xwIPAMRangeListInterface::ping_reply);
		ASSERT_TRUE(rowOf(theWindow, "10.30.0.7"));
		EXPECT_EQ(rowOf(theWindow, "10.30.0.7")->getCol(2), "new.");
		ASSERT_TRUE(rowOf(theWindow, "10.30.0.5"));
		EXPECT_EQ(rowOf(theWindow, "10.30.0.5")->getCol(2), "five.");
		if (!theSmall)
		{
			EXPECT_EQ(rowAddresses(theWindow), (std::vector<std::string>{"10.30.0.5", "10.30.0.7"}));
		}
		closeWindow(theWindow);
	}
}

TEST_F(RowsTest, EmptyAddressFilterHidesUnusedRows)
{
	xwIPAMRangeListWindow* const theWindow = openSmall();
	theWindow->addIPAMEntry(makeEntry("192.0.2.3", {}, true));
	theWindow->addIPAMEntry(makeEntry("192.0.2.4", {"n."}, false));
	theWindow->toggleShowEmptyAddresses(false);
	// Of 256 rows one stays visible. The others are hidden and not deleted, which is why all of
	// them are back at the end.
	EXPECT_EQ(theWindow->getTree().countVisibleChildren(nullptr), 1u);
	// The argument is the state wanted and not a switch, so hiding a second time changes nothing.
	theWindow->toggleShowEmptyAddresses(false);
	EXPECT_EQ(theWindow->getTree().countVisibleChildren(nullptr), 1u);
	theWindow->toggleShowEmptyAddresses(true);
	EXPECT_EQ(theWindow->getTree().countVisibleChildren(nullptr), 256u);
}

// ---- helpers

TEST_F(RowsTest, IconsBlankTextsAndDeleteNames)
{
	struct iconCase
	{
		bool itsFirst, itsSecond;
		int itsIcon;
	};
	// The second flag decides whenever it is set; the first counts only without it.
	for (const iconCase& theCase : {iconCase{false, false, 0}, iconCase{true, false, 1}, iconCase{false, true, 2},
	                                iconCase{true, true, 2}})
		EXPECT_EQ(w::getIcon(theCase.itsFirst, theCase.itsSecond), theCase.itsIcon);
	struct overlayCase
	{
		un32 itsIcon;
		xwIPAMRangeListInterface::pingStateType itsState;
		int itsOverlay;
	};
	// The overlay depends on the ping state and on whether the row has an icon: 17 and 18 with
	// one, 19 and 20 without. Before any ping it is -1 for both.
	for (const overlayCase& theCase :
	     {overlayCase{1, xwIPAMRangeListInterface::ping_reply, 17}, overlayCase{2, xwIPAMRangeListInterface::ping_noReply, 18},
	      overlayCase{0, xwIPAMRangeListInterface::ping_reply, 19}, overlayCase{0, xwIPAMRangeListInterface::ping_noReply, 20},
	      overlayCase{1, xwIPAMRangeListInterface::ping_none, -1}, overlayCase{0, xwIPAMRangeListInterface::ping_none, -1}})
	{
		xwTree::node theRow;
		theRow.icon = theCase.itsIcon;
		EXPECT_EQ(w::getOverlayIcon(&theRow, theCase.itsState), theCase.itsOverlay) << theCase.itsIcon;
	}
	// Only tabs count as blank, since they separate empty columns. A single space already counts
	// as text.
	for (const auto& [theText, theBlank] : std::vector<std::pair<std::string, bool>>{
	         {"", true}, {"\t", true}, {"\t\t\t", true}, {" ", false}, {"\ta\t", false}, {"a", false}})
		EXPECT_EQ(w::isBlankStr(theText), theBlank) << "[" << theText << "]";
	struct nameCase
	{
		bool itsAddressData, itsDNSData;
		const char* itsName;
	};
	// The name becomes specific only when exactly one kind of data is present; with both or
	// neither it is the general one.
	for (const nameCase& theCase : {nameCase{true, true, "Delete..."}, nameCase{true, false, "Delete IP Address Data..."},
	                                nameCase{false, true, "Delete DNS Data..."}, nameCase{false, false, "Delete..."}})
		EXPECT_EQ(w::deleteCommandName(theCase.itsAddressData, theCase.itsDNSData), theCase.itsName);
}

TEST_F(RowsTest, ContainsAndDefaultPrefix)
{
	xwIPAMRangeListWindow* const theWindow = open(makeRange(10, "192.0.2.0", "192.0.2.255"),
	                                              {block("192.0.2.1", "192.0.2.9"), block("192.0.2.20", "192.0.2.254")});
	struct containsCase
	{
		const char* itsAddress;
		bool itsIn;
	};
	// The blocks decide and not the ends of the range: .0 and .255 lie in the range but in no
	// block, and .10 falls into the gap between the two blocks.
	for (const containsCase& theCase : {containsCase{"192.0.2.0", false}, containsCase{"192.0.2.1", true},
	                                    containsCase{"192.0.2.9", true}, containsCase{"192.0.2.10", false},
	                                    containsCase{"192.0.2.254", true}, containsCase{"192.0.2.255", false},
	                                    containsCase{"2001:db8::1", false}})
		EXPECT_EQ(theWindow->contains(qvIPv6(theCase.itsAddress)), theCase.itsIn) << theCase.itsAddress;
	// Taken from the start of the first block and the end of the last, across the gap.
	EXPECT_EQ(theWindow->getDefaultAddressPrefix(),
	          xwIPAMRange::getCommonPrefix(qvIPv6("192.0.2.1"), qvIPv6("192.0.2.254")));
	// Type and ID must both match: the ID 10 under another type is not this window's object.
	EXPECT_TRUE(theWindow->isWorkingWith(objectType_range, 10));
	EXPECT_FALSE(theWindow->isWorkingWith(objectType_range, 11));
	EXPECT_FALSE(theWindow->isWorkingWith(objectType_ipAddress, 10));
}

TEST_F(RowsTest, ALockedRangeCannotBeEdited)
{
	// All rights are given and the last flag locks the range. The lock takes away flag2 and the
	// two editing rights, while flag1 and ping stay.
	xwIPAMRangeListWindow* const theWindow = open(makeRange(10, "192.0.2.0", "192.0.2.255"),
	                                              {block("192.0.2.0", "192.0.2.255")}, allBits(), false, false, true);
	EXPECT_TRUE(theWindow->getAccessBits().flag1);
	EXPECT_FALSE(theWindow->getAccessBits().flag2);
	EXPECT_FALSE(theWindow->getAccessBits().editAddressData);
	EXPECT_FALSE(theWindow->getAccessBits().editDNSData);
	EXPECT_TRUE(theWindow->getAccessBits().ping);
}

// ---- enabled commands

TEST_F(RowsTest, EnabledCommands)
{
	// The members after itsExpected have defaults, so a case ends with the last one it changes.
	// They are filled by position, and a new member in the middle would shift the values of the
	// cases. Only the commands listed in a case are checked for it.
	struct commandCase
	{
		const char* itsName;
		std::vector<const char*> itsSelected;
		std::vector<std::pair<int, bool>> itsExpected;
		xwIPAMRangeAccessBits itsBits = allBits();
		bool itsViewAllHistory = false;
		bool itsNoHistory = false;
		bool itsHistoryFlag = true;
		bool itsWithFields = false;
		un32 itsKind = 0;
	};
	// Keeps the right to address data. One editing right is enough for both editing and deleting
	// in its case.
	xwIPAMRangeAccessBits theAddressOnly = allBits();
	theAddressOnly.editDNSData = false;
	xwIPAMRangeAccessBits theNone = allBits();
	// Takes the editing rights and the ping right; flag1 and flag2 stay on, as none of these cases
	// is about them.
	theNone.editAddressData = theNone.editDNSData = theNone.ping = false;
	// .1 free, .2 claimed, .3 with a DNS name, .4 with a device, .5 in use without data
	const std::vector<commandCase> kCases = {
	    {"nothing selected", {}, {{w::command_refresh, true}, {w::command_selectAll, true}, {w::command_addDevice, true},
	                              {w::command_assignAddress, true}, {w::command_findNextFree, true},
	                              {w::command_utilization, true}}},
	    {"nothing selected, no rights", {}, {{w::command_addDevice, false}, {w::command_assignAddress, false},
	                                         {w::command_findNextFree, false}}, theNone},
	    {"a free address", {"192.0.2.1"}, {{w::command_claim, true}, {w::command_release, false},
	                                       {w::command_delete, false}, {w::command_edit, true}, {w::command_copy, true},
	                                       {w::command_ping, true}, {w::command_editCustomFields, false},
	                                       {w::command_history, true}}},
	    {"a claimed address", {"192.0.2.2"}, {{w::command_claim, false}, {w::command_release, true},
	                                          {w::command_delete, false}}},
	    {"a claimed address without address rights", {"192.0.2.2"},
	     {{w::command_claim, false}, {w::command_release, false}, {w::command_delete, false}}, theNone},
	    {"an address with data", {"192.0.2.3"}, {{w::command_claim, false}, {w::command_delete, true},
	                                             {w::command_editCustomFields, true}, {w::command_release, false}}},
	    {"first free, then one with data", {"192.0.2.1", "192.0.2.3"},
	     {{w::command_claim, false}, {w::command_delete, true}, {w::command_editCustomFields, false}}},
	    {"first free, then a claimed one", {"192.0.2.1", "192.0.2.2"},
	     {{w::command_claim, false}, {w::command_delete, false}, {w::command_release, true}}},
	    {"two free addresses", {"192.0.2.1", "192.0.2.5"}, {{w::command_claim, true}, {w::command_delete, false}}},
	    {"two rows without field definitions", {"192.0.2.1", "192.0.2.3"}, {{w::command_edit, false}}},
	    {"two rows with field definitions", {"192.0.2.1", "192.0.2.3"}, {{w::command_edit, true}}, allBits(), false,
	     false, true, true},
	    {"address rights only", {"192.0.2.3"}, {{w::command_edit, true}, {w::command_delete, true}}, theAddressOnly},
	    {"no rights", {"192.0.2.3"}, {{w::command_edit, false}, {w::command_delete, false}, {w::command_ping, false},
	                                  {w::command_claim, false}}, theNone},
	    {"history by the range's flag off", {"192.0.2.1"}, {{w::command_history, false}}, allBits(), false, false,
	     false},
	    {"history by view-all", {"192.0.2.1"}, {{w::command_history, true}}, allBits(), true, true, false},
	    {"history withheld", {"192.0.2.1"}, {{w::command_history, false}}, allBits(), false, true, true},
	    {"a device", {"192.0.2.4"}, {{w::command_showDevice, true}, {w::command_newDevice, false}}},
	    {"a container", {"192.0.2.5"}, {{w::command_claim, false}, {w::command_utilization, false},
	                                    {w::command_findNextFree, false}}, allBits(), false, false, true, false, 2},
	    {"a container, nothing selected", {}, {{w::command_addDevice, false}, {w::command_assignAddress, false}},
	     allBits(), false, false, true, false, 2},
	};
	// In mixed selections claiming needs every address to be unclaimed and without data, while one
	// address with data is enough for deleting and one claimed address for releasing. Editing
	// several rows at once needs custom field definitions.
	for (const commandCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsName);
		setPrivileges(theCase.itsViewAllHistory, theCase.itsNoHistory);
		gConfig.setCustomFieldDefinition(objectType_ipAddress,
		                                 theCase.itsWithFields ? std::vector<vuzCustomField>{field(1, "Asset tag")}
		                                                       : std::vector<vuzCustomField>{});
		xwIPAMRange theRange = makeRange(10, "192.0.2.0", "192.0.2.255", theCase.itsKind);
		// The range's own flag for history. Without it the command is off, unless the user may
		// view all history, which also outweighs the no-history privilege. The no-history
		// privilege alone withholds the command even when the flag is on.
		theRange.itsAccessFlags[1] = theCase.itsHistoryFlag;
		xwIPAMRangeListWindow* const theWindow = open(theRange, {block("192.0.2.0", "192.0.2.255")}, theCase.itsBits);
		entry theClaimed = makeEntry("192.0.2.2");
		theClaimed.claimed = true;
		entry theDevice = makeEntry("192.0.2.4");
		theDevice.deviceID = 9;
		// The window's size gives every address a row in the ordinary cases. A container has no
		// free rows, so the case that selects something in one uses .5, which is in use.
		for (const entry& theEntry : {makeEntry("192.0.2.1", {}, false), theClaimed, makeEntry("192.0.2.3", {"c."}),
		                              theDevice, makeEntry("192.0.2.5")})
			theWindow->addIPAMEntry(theEntry);
		std::vector<std::string> theSelected(theCase.itsSelected.begin(), theCase.itsSelected.end());
		// Selected only after all entries are in, so that no later entry changes the rows under
		// the selection.
		selectAddresses(theWindow, theSelected);
		// Confirms that every address of the case was found; otherwise the answers below would
		// belong to a smaller selection.
		ASSERT_EQ(theWindow->getTree().countSelectedNodes(), theSelected.size());
		w::commandMap theCommands;
		// Set beforehand to a value the window would have to change, so the check after the call
		// can tell an untouched entry.
		theCommands[w::command_none] = true;
		theWindow->getEnabledCommands(theCommands);
		// Entries the window does not decide stay as they were.
		EXPECT_TRUE(theCommands[w::command_none]);
		for (const auto& [theCommand, theEnabled] : theCase.itsExpected)
			EXPECT_EQ(theCommands[theCommand], theEnabled) << "command " << theCommand;
		closeWindow(theWindow);
	}
}

TEST_F(RowsTest, CommandsWithoutActionsAndOutOfRange)
{
	xwIPAMRangeListWindow* const theWindow = openSmall();
	// Neither the "none" command nor numbers outside the known ones, on either side, are handled,
	// and false tells the caller so.
	EXPECT_FALSE(theWindow->doCommand(w::command_none));
	EXPECT_FALSE(theWindow->doCommand(19));
	EXPECT_FALSE(theWindow->doCommand(-1));
	// These are accepted although no row is selected: true means that the number is known, not
	// that something was done.
	for (const int theCommand : {1, 4, 14, 15, 16, 17, 18})
		EXPECT_TRUE(theWindow->doCommand(theCommand)) << theCommand;
	// Select all selects every row.
	EXPECT_TRUE(theWindow->doCommand(w::command_selectAll));
	EXPECT_EQ(theWindow->getTree().countSelectedNodes(), 256u);
}

TEST_F(RowsTest, CopyPutsTheSelectedRowsOnTheClipboard)
{
	xwIPAMRangeListWindow* const theWindow = openSmall();
	entry theEntry = makeEntry("192.0.2.3", {"c."});
	// No field is defined in this test, so the value appears in no column. It still goes to the
	// custom field clipboard.
	theEntry.customValues = {{1, "tag-3"}};
	theWindow->addIPAMEntry(theEntry);
	selectAddresses(theWindow, {"192.0.2.3"});
	ASSERT_TRUE(theWindow->doCommand(w::command_copy));
	// The clipboard gets the row's text as it stands, with its tabs and a line end.
	EXPECT_EQ(gApp->getClipboard(), "192.0.2.3\t\tc.\t\t\t\t\t\t\t\t\t\n");
	std::vector<vuzCustomFieldValue> theValues;
	ASSERT_TRUE(gCustomFieldClipboard.getCustomFields(objectType_ipAddress, theValues));
	ASSERT_EQ(theValues.size(), 1u);
	EXPECT_EQ(theValues[0].value, "tag-3");
	selectAddresses(theWindow, {"192.0.2.1", "192.0.2.3"});
	ASSERT_TRUE(theWindow->doCommand(w::command_copy));
	std::string theClipboard = gApp->getClipboard();
	// The total length and each line are checked separately here, so this step does not depend on
	// the order. The order is fixed by the loop further down.
	EXPECT_EQ(theClipboard.size(), std::string("192.0.2.3\t\tc.\t\t\t\t\t\t\t\t\t\n192.0.2.1\tFree\t\t\t\t\t\t\t\t\t\t\n").size());
	EXPECT_NE(theClipboard.find("192.0.2.1\tFree\t\t\t\t\t\t\t\t\t\t\n"), std::string::npos);
	EXPECT_NE(theClipboard.find("192.0.2.3\t\tc.\t\t\t\t\t\t\t\t\t\n"), std::string::npos);
	// Copying two rows leaves no custom field values to paste, though one of the rows has some.
	EXPECT_FALSE(gCustomFieldClipboard.canPaste(objectType_ipAddress));
	// The rows go onto the clipboard in the order shown, before a refresh and after it (the rows
	// made again, as the end of a refresh's range-data load makes them), through the text skin and
	// for a window without a skin.
	const std::string kInOrder = "192.0.2.1\tFree\t\t\t\t\t\t\t\t\t\t\n192.0.2.2\tFree\t\t\t\t\t\t\t\t\t\t\n"
	                             "192.0.2.3\t\tc.\t\t\t\t\t\t\t\t\t\n";
	// The fixture does not look after a window without a skin, so the pointer here deletes it.
	const std::unique_ptr<xwIPAMRangeListWindow> theBare(openSmall(false, false));
	theBare->addIPAMEntry(theEntry);
	// Each window is copied from twice. The refresh stands at the end of the loop body, so the
	// second pass works on the rows made by the first.
	for (xwIPAMRangeListWindow* const theCopying : {theWindow, theBare.get()})
		for (const char* theStep : {"before the refresh", "after the refresh"})
		{
			SCOPED_TRACE(std::string(theCopying == theWindow ? "with the skin, " : "without a skin, ") + theStep);
			// Selected in the order .3, .1, .2, which must not show in the result: the copy
			// follows the order of the rows.
			selectAddresses(theCopying, {"192.0.2.3", "192.0.2.1", "192.0.2.2"});
			ASSERT_TRUE(theCopying->doCommand(w::command_copy));
			EXPECT_EQ(gApp->getClipboard(), kInOrder);
			// Makes all rows anew from the blocks, and the entry is then added again. Without that
			// .3 would be a free row in the next pass and its text would differ.
			theCopying->setRangeInfo(false, false, {block("192.0.2.0", "192.0.2.255")}, allBits(), false);
			theCopying->addIPAMEntry(theEntry);
		}
}

TEST_F(RowsTest, JumpsWhileLoadingWait)
{
	// Opened without a range and not through open(), so the window never receives blocks or
	// rights.
	xwIPAMRangeListWindow* const theWindow = xwIPAMRangeListWindowSkin::create(nullptr);
	theWindow->setOwner(xwtest::app());
	// Handed to the fixture by hand, which open() does for the other windows.
	itsWindows.push_back(theWindow);
	// No blocks yet: nothing is refused or resolved.
	theWindow->doJumpTo(qvIPv6("192.0.2.77"));
	EXPECT_TRUE(xwtest::takeMessages().empty());
	// The jump started no lookup, and the check above shows that it reported nothing either.
	EXPECT_EQ(theWindow->countThreads(), 0u);
}
}

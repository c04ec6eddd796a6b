// Sorting and filtering the rows of a zone window: the record-type ranks, the columns and their
// key chains, reverse names, the filter words, hidden DNSSEC records, and the comparison as a
// strict weak order over a table of awkward records.
#include "xwZoneWindowTest.h"

#include "controllers/xwZoneWindowSortHelper.h"

namespace zonewindowtest
{
namespace
{
// Writes small record tables straight into a window that is bound to no zone, sets a sort column
// or a filter text, and compares the rows the window then lists. The helper fill builds the
// collection, and shown turns record numbers back into texts such as "b/A". Options are set first
// and take effect in the lists at refreshSortingAndFiltering, so a case reads itsSortedRows or
// itsVisibleRows only after that call. The last test needs no window: it hands the sort helper its
// collection and options through static members and tries the comparison on pairs and triples of
// records.
struct recordRow
{
	const char* itsName;
	qvResRecType itsType;
	const char* itsData;
	bool itsEnabled = true;
	const char* itsTTL = "300";
	const char* itsComment = "";
};

// The SOA first, then the rows, then the trailing empty row.
void fill(xwZoneWindow* ioWindow, const std::vector<recordRow>& inRows)
{
	qvRecordCollection& theRecords = ioWindow->itsRecords;
	// Clearing first makes the SOA record 0 and numbers the rows from 1 in the order given; the
	// tests rely on these numbers, for example when they fetch record 6 for the sixth row.
	theRecords.clear();
	theRecords.setDomainName("sort.example.", false);
	theRecords.addRecord(qvResourceRecord(&theRecords, "", "3600", kSOARecord,
	                                      "ns1\thostmaster\t1\t3600\t600\t86400\t300", "", 0, true));
	for (const recordRow& theRow : inRows)
		theRecords.addRecord(qvResourceRecord(&theRecords, theRow.itsName, theRow.itsTTL, theRow.itsType,
		                                      theRow.itsData, theRow.itsComment, 0, theRow.itsEnabled));
	// Added last, so the empty row has the number countRecords() - 1, by which the tests look for
	// it at the end of the lists.
	ioWindow->appendEmptyRow(true);
}

// The owners and types of the rows in display order, without the SOA and the empty row.
std::vector<std::string> shown(const xwZoneWindow* inWindow, const std::vector<un32>& inRows)
{
	std::vector<std::string> theTexts;
	for (const un32 theRecNo : inRows)
	{
		const qvResourceRecord* const theRecord = inWindow->itsRecords.getNthRecord(theRecNo);
		// Record 0 is the SOA and type 0 marks the empty row. They are dropped wherever they
		// stand, so a caller that cares about their position has to check front() and back()
		// itself.
		if (theRecNo == 0 || theRecord->type() == 0)
			continue;
		theTexts.push_back(theRecord->name() + "/" + qvResourceRecord::typeAsString(theRecord->type()));
	}
	return theTexts;
}
}

class ZoneWindowSorting : public ZoneWindowTest
{
};

TEST_F(ZoneWindowSorting, ColumnsOrderTheRowsAroundTheSOAAndTheEmptyRow)
{
	const openWindow theWindow = makeWindow();
	xwZoneWindow* const theZoneWindow = theWindow.itsWindow;
	fill(theZoneWindow, {{"b", kARecord, "192.0.2.20"},
	                     {"a", kAFSDBRecord, "1\tafs.sort.example."},
	                     {"c", kMXRecord, "10\tmail"},
	                     {"d", kARecord, "192.0.2.3"},
	                     {"e", kNAPTRRecord, "1\t1\tu\tE2U+sip\t\t."},
	                     {"f", kSPFRecord, "v=spf1 -all"}});
	const un32 theEmpty = theZoneWindow->itsRecords.countRecords() - 1;
	struct sortCase
	{
		un32 itsColumn;
		bool itsDescending;
		std::vector<std::string> itsOrder;
	};
	// In column 4 the rows that are not A records compare as text, and a tab sorts before the
	// digit 0: the NAPTR data "1, tab, 1" comes before the AFSDB data "1, tab, afs", and both come
	// before the MX data "10, tab, mail". In column 3 descending turns the tie-break by name round
	// as well, so d/A stands before b/A.
	const sortCase kCases[] = {
	    // Column 0 keeps the collection order, descending or not.
	    {0, true, {"b/A", "a/AFSDB", "c/MX", "d/A", "e/NAPTR", "f/SPF"}},
	    {1, false, {"a/AFSDB", "b/A", "c/MX", "d/A", "e/NAPTR", "f/SPF"}},
	    // AFSDB ranks 13, A 4; NAPTR and SPF rank alike and go on by name.
	    {3, true, {"f/SPF", "e/NAPTR", "a/AFSDB", "d/A", "b/A", "c/MX"}},
	    {3, false, {"c/MX", "b/A", "d/A", "a/AFSDB", "e/NAPTR", "f/SPF"}},
	    // Data: A records by address before the others by text.
	    {4, false, {"d/A", "b/A", "e/NAPTR", "a/AFSDB", "c/MX", "f/SPF"}}};
	for (const sortCase& theCase : kCases)
	{
		SCOPED_TRACE(std::to_string(theCase.itsColumn) + (theCase.itsDescending ? " descending" : ""));
		theZoneWindow->setSortOptions(theCase.itsColumn, theCase.itsDescending);
		theZoneWindow->refreshSortingAndFiltering(false);
		EXPECT_EQ(shown(theZoneWindow, theZoneWindow->itsSortedRows), theCase.itsOrder);
		// An assertion that ends the test, because front() and back() on an empty vector are
		// undefined.
		ASSERT_FALSE(theZoneWindow->itsSortedRows.empty());
		// Holds for the descending cases too: the direction applies to the rows between the SOA
		// and the empty row, not to those two.
		EXPECT_EQ(theZoneWindow->itsSortedRows.front(), 0u);
		EXPECT_EQ(theZoneWindow->itsSortedRows.back(), theEmpty);
		// No filter is set here, so what is visible must be the whole sorted list in the same
		// order.
		EXPECT_EQ(theZoneWindow->itsVisibleRows, theZoneWindow->itsSortedRows);
		// Each record's row is where it shows.
		for (un32 k = 0; k < theZoneWindow->itsVisibleRows.size(); ++k)
			EXPECT_EQ(theZoneWindow->itsRecordRows[theZoneWindow->itsVisibleRows[k]], k);
	}
}

TEST_F(ZoneWindowSorting, ReverseNamesSortByTheirNumbers)
{
	const openWindow theWindow = makeWindow();
	xwZoneWindow* const theZoneWindow = theWindow.itsWindow;
	// Sorted as text the single labels would run 10, 100, 9. The name "1.2" is compared from its
	// last label, 2, and so comes before 9 although its first label is 1.
	fill(theZoneWindow, {{"10", kPTRRecord, "ten."},
	                     {"9", kPTRRecord, "nine."},
	                     {"100", kPTRRecord, "hundred."},
	                     {"ns", kARecord, "192.0.2.1"},
	                     {"1.2", kPTRRecord, "deeper."}});
	theZoneWindow->setSortOptions(1, false);
	theZoneWindow->refreshSortingAndFiltering(false);
	// PTR records after the others, label by label from the last: 9 before 10 before 100 as numbers.
	EXPECT_EQ(shown(theZoneWindow, theZoneWindow->itsSortedRows),
	          std::vector<std::string>({"ns/A", "1.2/PTR", "9/PTR", "10/PTR", "100/PTR"}));
}

TEST_F(ZoneWindowSorting, FilterWords)
{
	const openWindow theWindow = makeWindow();
	xwZoneWindow* const theZoneWindow = theWindow.itsWindow;
	// The word "mail" is spread over names, data and a comment, so a filter that looks in the
	// wrong column shows a different set of rows. Records 6 and 7 are the DNSSEC types for the
	// last part of the test, and record 4 is the disabled one.
	fill(theZoneWindow, {{"mail", kARecord, "192.0.2.25", true, "300", "the mail host"},
	                     {"webmail", kAAAARecord, "2001:db8::25"},
	                     {"afs", kAFSDBRecord, "1\tafs"},
	                     {"old", kARecord, "192.0.2.9", false},
	                     {"www", kCNAMERecord, "mail", true, "3600", "x"},
	                     {"sig", kRRSIGRecord, "A 8 3 300 20300101000000 20200101000000 1 sort.example. AAAA"},
	                     {"sort", kNSECRecord, "www A RRSIG NSEC"}});
	struct filterCase
	{
		const char* itsText;
		std::vector<std::string> itsShown;
	};
	const std::vector<std::string> kNone;
	// A plain word is found anywhere in the field, while a type must match as a whole: "type:a"
	// leaves out AAAA and AFSDB until "^" turns it into a prefix. "$" ties the word to the end, so
	// "mail$" still takes webmail and "^mail$" does not. "!" after the colon negates: "name:!mail"
	// drops mail and webmail but keeps www, whose data alone says mail. Several words must all
	// hold, letter case does not count, and surplus spaces are ignored.
	const filterCase kCases[] = {
	    {"type:a", {"mail/A", "old/A"}},
	    {"type:^a", {"mail/A", "webmail/AAAA", "afs/AFSDB", "old/A"}},
	    {"name:^mail", {"mail/A"}},
	    {"name:!mail", {"afs/AFSDB", "old/A", "www/CNAME", "sig/RRSIG", "sort/NSEC"}},
	    // "!name" is no column: the condition is invalid and hides every row.
	    {"!name:mail", kNone},
	    {"foo:bar", kNone},
	    {"!", kNone},
	    {"enabled:0", {"old/A"}},
	    {"comment:x", {"www/CNAME"}},
	    {"timestamp:mail", {"mail/A"}},
	    {"ttl:3600", {"www/CNAME"}},
	    {"data:^192.0.2.2", {"mail/A"}},
	    {"name:mail$", {"mail/A", "webmail/AAAA"}},
	    {"name:^mail$", {"mail/A"}},
	    // A word without a column looks at name, data, type, comment and TTL.
	    {"mail", {"mail/A", "webmail/AAAA", "www/CNAME"}},
	    {"  afs   type:afsdb ", {"afs/AFSDB"}},
	    {"", {"mail/A", "webmail/AAAA", "afs/AFSDB", "old/A", "www/CNAME", "sig/RRSIG", "sort/NSEC"}}};
	for (const filterCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsText);
		theZoneWindow->setFilterInfo(theCase.itsText);
		theZoneWindow->refreshSortingAndFiltering(false);
		EXPECT_EQ(shown(theZoneWindow, theZoneWindow->itsVisibleRows), theCase.itsShown);
		// The SOA and the empty row stay visible.
		EXPECT_EQ(theZoneWindow->itsVisibleRows.front(), 0u);
		// Checked for the cases that hide every row as well, where the SOA and the empty row are
		// all that is left.
		EXPECT_EQ(theZoneWindow->itsVisibleRows.back(), theZoneWindow->itsRecords.countRecords() - 1);
	}
	// Hidden DNSSEC records: RRSIG and NSEC go, the SOA stays.
	theZoneWindow->setFilterInfo("");
	// The filter text is emptied first, so that only the DNSSEC switch can hide rows in what
	// follows.
	theZoneWindow->setHideDNSSecRecords(true);
	theZoneWindow->refreshSortingAndFiltering(false);
	EXPECT_EQ(shown(theZoneWindow, theZoneWindow->itsVisibleRows),
	          std::vector<std::string>({"mail/A", "webmail/AAAA", "afs/AFSDB", "old/A", "www/CNAME"}));
	EXPECT_EQ(theZoneWindow->itsVisibleRows.front(), 0u);
	// Asks about single records, apart from the row lists: record 6 is the RRSIG, record 1 the A
	// record of mail.
	EXPECT_FALSE(theZoneWindow->matchesFilter(theZoneWindow->itsRecords.getNthRecord(6)));
	EXPECT_TRUE(theZoneWindow->matchesFilter(theZoneWindow->itsRecords.getNthRecord(1)));
	// Table row 0 is visible row 1.
	std::string theCell;
	theZoneWindow->getCellContents(0, 0, 0, theCell);
	EXPECT_EQ(theCell, "mail");
	// The visible rows now run SOA, mail, webmail, afs, which makes afs visible row 3 and table
	// row 2.
	theZoneWindow->getCellContents(2, 3, 1, theCell);
	EXPECT_EQ(theCell, "afs");
}

TEST_F(ZoneWindowSorting, TheComparisonIsAStrictWeakOrder)
{
	qvRecordCollection theRecords("order.example.");
	// Near neighbours and odd values that tempt a comparison into contradictions: LOC seconds less
	// than one apart or missing, NAPTR, SPF and TXT side by side, reverse names mixing numbers
	// with letters, an A record without a valid address, and two MX records that differ only in
	// letter case.
	const recordRow kRows[] = {
	    {"loc1", kLOCRecord, "52 22 23.000 N\t4 53 32.000 E\t-2.00m\t1m\t10000m\t10m"},
	    {"loc1", kLOCRecord, "52 22 23.400 N\t4 53 32.000 E\t-2.00m\t1m\t10000m\t10m"},
	    {"loc1", kLOCRecord, "52 22 23.900 N\t4 53 32.000 E\t-2.50m\t1m\t10000m\t10m"},
	    {"loc1", kLOCRecord, "52 22 N\t4 53 E\t10m\t\t\t"},
	    {"loc1", kLOCRecord, "52 22 23 S\t4 53 32.000 W\t.5m\t1m\t10000m\t10m"},
	    {"x", kNAPTRRecord, "10\t1\tu\tE2U+sip\t\t."},
	    {"x", kSPFRecord, "v=spf1 -all"},
	    {"x", kTXTRecord, "v=spf1 -all"},
	    {"9", kPTRRecord, "a."},
	    {"10", kPTRRecord, "b."},
	    {"1a", kPTRRecord, "c."},
	    {"5.w", kPTRRecord, "d."},
	    {"9.x", kPTRRecord, "e."},
	    {"10.x", kPTRRecord, "f."},
	    {"1.zz.q", kPTRRecord, "g."},
	    {"x", kARecord, "192.0.2.1"},
	    {"x", kARecord, "not an address"},
	    {"x", kMXRecord, "10\tmail"},
	    {"X", kMXRecord, "10\tMAIL"},
	    {"x", kAAAARecord, "2001:db8::1"},
	    {"x", kSRVRecord, "0\t5\t80\twww"},
	    {"x", kWKSRecord, "192.0.2.1\ttcp\tsmtp"},
	    {"", kPTRRecord, ""}};
	for (const recordRow& theRow : kRows)
		theRecords.addRecord(qvResourceRecord(&theRecords, theRow.itsName, theRow.itsTTL, theRow.itsType,
		                                      theRow.itsData, theRow.itsComment, 0, theRow.itsEnabled));
	xwZoneWindowSortHelper::setupRecordTypeSortOrder();
	// The helper objects hold just a record number; the records and the sort options come from
	// static members, which must be set before the first comparison.
	xwZoneWindowSortHelper::itsStaticRecordCollection = &theRecords;
	const un32 theCount = theRecords.countRecords();
	for (un32 theColumn = 1; theColumn <= 6; ++theColumn)
		for (un32 theDescending = 0; theDescending <= 1; ++theDescending)
		{
			SCOPED_TRACE("column " + std::to_string(theColumn) + " descending " + std::to_string(theDescending));
			xwZoneWindowSortHelper::itsStaticSortOptions = {theColumn, theDescending};
			const auto theLess = [](un32 inA, un32 inB) {
				return xwZoneWindowSortHelper(inA) < xwZoneWindowSortHelper(inB);
			};
			// Neither is less than the other: the two count as equal for the sort, though the
			// records may differ.
			const auto theAlike = [&](un32 inA, un32 inB) { return !theLess(inA, inB) && !theLess(inB, inA); };
			unsigned theFaults = 0;
			// Stops taking new records once five faults are noted, so that one broken rule does
			// not flood the output with thousands of triples.
			for (un32 a = 0; a < theCount && theFaults < 5; ++a)
			{
				// std::sort requires these four properties; with a comparison that breaks one of
				// them its behaviour is undefined.
				if (theLess(a, a))
					++theFaults, ADD_FAILURE() << "not irreflexive at " << a;
				for (un32 b = 0; b < theCount; ++b)
				{
					if (theLess(a, b) && theLess(b, a))
						++theFaults, ADD_FAILURE() << "not asymmetric at " << a << "," << b;
					for (un32 c = 0; c < theCount; ++c)
					{
						if (theLess(a, b) && theLess(b, c) && !theLess(a, c))
							++theFaults, ADD_FAILURE() << "not transitive at " << a << "," << b << "," << c;
						// The property a tolerance would break: if LOC seconds up to 0.5 apart
						// counted as equal, 23.0 would equal 23.4 and 23.4 would equal 23.9, yet
						// 23.0 would be less than 23.9.
						if (theAlike(a, b) && theAlike(b, c) && !theAlike(a, c))
							++theFaults, ADD_FAILURE() << "incomparability not transitive at " << a << "," << b
							                           << "," << c;
					}
				}
			}
		}
	// The collection is a local of this test, so the static pointer must not outlive it. The calls
	// below get their values as arguments.
	xwZoneWindowSortHelper::itsStaticRecordCollection = nullptr;
	// Exact LOC numbers: seconds 23.0 and 23.4 differ.
	EXPECT_LT(xwZoneWindowSortHelper::compareLOCRecord("52 22 23.000 N", "52 22 23.400 N", 0), 0);
	// The last argument picks the tab-separated field of the LOC data: 0 is the latitude, 2 the
	// altitude, 3 the size. Altitudes compare with their sign, so -2.50 lies below -2.00.
	EXPECT_LT(xwZoneWindowSortHelper::compareLOCRecord("-2.50m", "-2.00m", 2), 0);
	EXPECT_EQ(xwZoneWindowSortHelper::compareLOCRecord("1m", "1.0m", 3), 0);
	// Records of formats that cannot be compared field by field order by format.
	const qvResourceRecord theNAPTR(&theRecords, "x", "", kNAPTRRecord, "1\t1\tu\t\t\t.", "", 0, true);
	const qvResourceRecord theSPF(&theRecords, "x", "", kSPFRecord, "v=spf1", "", 0, true);
	EXPECT_EQ(xwZoneWindowSortHelper::compareType(theNAPTR, theSPF), 0);
	EXPECT_NE(xwZoneWindowSortHelper::compareDataByType(theNAPTR, theSPF), 0);
	// Swapping the arguments must only change the sign; otherwise both records could claim to come
	// first.
	EXPECT_EQ(xwZoneWindowSortHelper::compareDataByType(theNAPTR, theSPF),
	          -xwZoneWindowSortHelper::compareDataByType(theSPF, theNAPTR));
}
}

// Checking the records of a zone window: the messages, one table of rules over a static,
// a dynamic, a reverse and a Windows zone, the settings that switch rules, what a check of only
// the changed records covers, and the error entries of records that leave the collection.
#include "xwZoneWindowTest.h"

#include <map>

#include "engine/xwConfiguration.h"

namespace zonewindowtest
{
namespace
{
// Inserts rows into an opened zone as unsaved edits, runs the window's record check and compares
// the error kept for each record. The fixture's edit opens a zone once per test and reloads it at
// every call, so a case does not see the rows of the case before it. Rows go in marked as changed,
// because syntaxCheckAllRecords(true) covers only changed records. The checks leave their results
// in itsErrors and itsErrorsTree, and the later tests follow those entries through deletion, type
// change, undo and the jump to a faulty record.
struct row
{
	std::string itsName;
	qvResRecType itsType;
	std::string itsData;
	bool itsEnabled = true;
	std::string itsTTL = "300";
	std::string itsComment;
};

// One line of the rule table: the rows are inserted together, so the expected errors include what
// the rows do to each other, such as a CNAME beside an A record of its name.
struct ruleCase
{
	const char* itsWhat;
	un32 itsZone;
	std::vector<row> itsRows;
	// The error of each row, in order.
	std::vector<un32> itsErrors;
	// Settings that differ from the defaults of the test, as name and value. They are applied
	// after both switches have been set to "1", so an empty list means that both rules are on.
	std::vector<std::pair<const char*, const char*>> itsSettings;
};

std::string repeated(size_t inCount, char inChar)
{
	return std::string(inCount, inChar);
}
}

class ZoneWindowValidation : public ZoneWindowTest
{
protected:
	void SetUp() override
	{
		ZoneWindowTest::SetUp();
		start();
	}
	// The window of the zone, reloaded, with the rows inserted as edits of this session.
	std::vector<const qvResourceRecord*> edit(un32 inZone, const std::vector<row>& inRows, xwZoneWindow*& outWindow)
	{
		// Opening a zone waits for its threads, so a window is opened only at the first use of the
		// zone in a test and found in the map afterwards.
		auto theFound = itsByZone.find(inZone);
		if (theFound == itsByZone.end())
			theFound = itsByZone.emplace(inZone, open(inZone)).first;
		outWindow = theFound->second.itsWindow;
		// Throws away the edits of the previous case. The reload runs in a thread, so settle has
		// to finish before rows are inserted, or they could meet a collection that is still being
		// loaded.
		outWindow->doReload();
		EXPECT_TRUE(settle(theFound->second));
		std::vector<const qvResourceRecord*> theRecords;
		// The last flag before the action marks the record as changed. It is true here, so that a
		// check of only the changed records covers these rows; the "as though loaded" rows further
		// down pass false.
		for (const row& theRow : inRows)
			theRecords.push_back(outWindow->doInsertRecord(0xFFFFFFFF, theRow.itsName, theRow.itsTTL, theRow.itsType,
			                                               theRow.itsData, theRow.itsComment, 0, theRow.itsEnabled,
			                                               false, true, action_create));
		// In the order of the rows, so that index i fits the expected error i. The records belong
		// to the window; a reload or a type change can replace them, so the pointers are meant for
		// use before that.
		return theRecords;
	}
	// The entries only point to the windows and do not own them; two calls of edit for the same
	// zone therefore hand out the same window.
	std::map<un32, openWindow> itsByZone;
};

TEST_F(ZoneWindowValidation, TheMessages)
{
	// The position in this table is the number of the error, and the rule table below uses the
	// same numbers: 2 is the CNAME at the apex, 18 the duplicate, 20 the name conflict. A new
	// error belongs at its own number, not simply at the end.
	const char* const kTexts[] = {
	    "",
	    "This record is incomplete.  Please fill out all the fields.",
	    "You can't have a CNAME record with the same name as the domain.",
	    "This record does not belong in this zone.",
	    "Name of SRV records may not be equal to target.",
	    "CNAME records must have a unique name.",
	    "NS or MX record may not refer to a CNAME record",
	    "DNAME records may not have the same name as CNAME records or other DNAME records",
	    "This DNAME would hide all records below it in the domain tree",
	    "DNAME records must refer to a fully qualified domain name",
	    "The server doesn't support this record type.",
	    "You do not have enough access privileges to add this record.",
	    "All records in a dynamic zone must have a TTL value.",
	    "You can not have disabled records in dynamic zones.",
	    "Reverse zones can only contain PTR, SOA, CNAME, TXT, NS and DNAME records.",
	    "Name of record is too long.",
	    "Data of record is too long.",
	    "Comment is too long.",
	    "This record is a duplicate of an existing record.",
	    "Record contains illegal characters.",
	    "Conflict between multiple records with the same name and type",
	    "Name of record has a label longer than 63 characters.",
	    "Data of record has a label longer than 63 characters."};
	constexpr un32 kLast = sizeof(kTexts) / sizeof(kTexts[0]) - 1;
	// Runs one past the last text, to 23: an unknown number must give an empty message and must
	// not count as a warning.
	for (un32 n = 0; n <= kLast + 1; ++n)
	{
		const auto theError = static_cast<xwZoneWindow::recordErrorType>(n);
		EXPECT_EQ(xwZoneWindow::getRecordErrorMessage(theError).buildMessage(), n <= kLast ? kTexts[n] : "") << n;
		// The name conflict, 20, is the only warning among them.
		EXPECT_EQ(xwZoneWindow::isWarning(theError), n == 20) << n;
	}
}

TEST_F(ZoneWindowValidation, TheRules)
{
	// Exactly at the limit: 1024 characters pass, and the case that adds one more expects error
	// 17.
	const std::string kLongComment = repeated(1024, 'c');
	// Two characters in front and 7998 behind make 8000, the longest data that passes; one more
	// "d" gives 8001 and error 16.
	const std::string kLongData = "x\t" + repeated(7998, 'd');
	// Labels of 60 letters: 4 of them and one more letter make 241 characters.
	const std::string kLongName = repeated(60, 'a') + "." + repeated(60, 'b') + "." + repeated(60, 'c') + "." +
	                              repeated(58, 'd');
	// Among records of one name and type a duplicate outranks a conflict: of the addresses .50,
	// .51, .50 the equal ones get 18 and the middle one 20. CAA rows are duplicates only when name
	// spelling, TTL and data all agree, so just the first and third get 18. The long name has
	// 60+1+60+1+60+1+58 = 241 characters; with one more its last label has 59, still below 63, so
	// the error is 15 for the whole name and not 21 for a label.
	const ruleCase kCases[] = {
	    {"underscores allowed", 100, {{"_sip._tcp", kSRVRecord, "0\t5\t5060\tsip"}}, {0},
	     {{"checkUnderscoresInHostsNames", "0"}}},
	    {"underscores checked", 100, {{"_sip._tcp", kSRVRecord, "0\t5\t5060\tsip"}}, {19}},
	    {"CNAME at the apex", 100, {{"", kCNAMERecord, "www"}}, {2}},
	    {"CNAME beside RRSIG", 100,
	     {{"c", kCNAMERecord, "www"}, {"c", kRRSIGRecord, "A 8 3 300 20300101000000 20200101000000 1 x. AAAA"}},
	     {0, 11}},
	    {"CNAME beside A", 100, {{"c", kCNAMERecord, "www"}, {"c", kARecord, "192.0.2.30"}}, {5, 0}},
	    {"CNAME beside a disabled A", 100, {{"c", kCNAMERecord, "www"}, {"c", kARecord, "192.0.2.30", false}}, {0, 0}},
	    {"A duplicates", 100, {{"dup", kARecord, "192.0.2.31"}, {"dup", kARecord, "192.0.2.31", true, "600"}},
	     {18, 18}},
	    {"A name conflict", 100, {{"dup", kARecord, "192.0.2.31"}, {"dup", kARecord, "192.0.2.32"}}, {20, 20}},
	    {"A duplicates in other letter case", 100, {{"Dup", kARecord, "192.0.2.31"}, {"dUP", kARecord, "192.0.2.31"}},
	     {18, 18}},
	    {"three of a name: two duplicates and a conflict", 100,
	     {{"m", kARecord, "192.0.2.50"}, {"m", kARecord, "192.0.2.51"}, {"M", kARecord, "192.0.2.50"}}, {18, 20, 18}},
	    {"a name of two types and a name of its own", 100,
	     {{"n1", kARecord, "192.0.2.52"}, {"N1", kAAAARecord, "2001:db8::52"}, {"n2", kARecord, "192.0.2.52"}},
	     {0, 0, 0}},
	    {"a name of several types: duplicates and conflicts of each type apart", 100,
	     {{"g", kARecord, "192.0.2.60"},
	      {"G", kAAAARecord, "2001:db8::60"},
	      {"g", kARecord, "192.0.2.61"},
	      {"g", kTXTRecord, "t"},
	      {"G", kTXTRecord, "t"},
	      {"g", kARecord, "192.0.2.60"},
	      {"g", kAAAARecord, "2001:db8::61"}},
	     {18, 20, 20, 18, 18, 18, 20}},
	    {"a CNAME among address records of its name", 100,
	     {{"k", kARecord, "192.0.2.70"}, {"k", kCNAMERecord, "www"}, {"K", kARecord, "192.0.2.71"}}, {20, 5, 20}},
	    {"CAA records compared by their whole lines", 100,
	     {{"ca", kCAARecord, "0\tissue\tca.example"},
	      {"ca", kCAARecord, "0\tissue\tca.example", true, "600"},
	      {"ca", kCAARecord, "0\tissue\tca.example"},
	      {"CA", kCAARecord, "0\tissue\tca.example"},
	      {"ca", kCAARecord, "0\tissue\tother.example"}},
	     {18, 0, 18, 0, 0}},
	    {"a disabled duplicate", 100, {{"dd", kARecord, "192.0.2.53"}, {"dd", kARecord, "192.0.2.53", false}}, {0, 0}},
	    {"CNAME beside a CNAME in other letter case", 100, {{"c", kCNAMERecord, "www"}, {"C", kCNAMERecord, "ftp"}},
	     {5, 5}},
	    {"A name conflict not warned", 100, {{"dup", kARecord, "192.0.2.31"}, {"dup", kARecord, "192.0.2.32"}},
	     {0, 0}, {{"warnDNSNamingConflicts", "0"}}},
	    {"MX with other data", 100, {{"mx", kMXRecord, "10\ta"}, {"mx", kMXRecord, "20\tb"}}, {0, 0}},
	    {"MX without preference", 100, {{"mx", kMXRecord, "ten\ta"}}, {1}},
	    {"SRV naming its target", 100, {{"srv", kSRVRecord, "0\t5\t80\tsrv"}}, {4}},
	    {"A without address", 100, {{"auto", kARecord, ""}, {"bad", kARecord, "192.0.2"}}, {0, 1}},
	    {"owner ending with a dot", 100, {{"out.example.", kARecord, "192.0.2.33"}}, {3}},
	    {"type the server lacks", 400, {{"n", kNAPTRRecord, "10\t1\tu\tE2U+sip\t\tsip.example."}}, {10}},
	    {"type the server has", 200, {{"n", kNAPTRRecord, "10\t1\tu\tE2U+sip\t\tsip.example."}}, {0}},
	    {"TTL-less in a static zone", 100, {{"nottl", kARecord, "192.0.2.34", true, ""}}, {0}},
	    {"TTL-less in a dynamic zone", 101, {{"nottl", kARecord, "192.0.2.34", true, ""}}, {12}},
	    {"disabled in a dynamic zone", 101, {{"off", kARecord, "192.0.2.35", false}}, {13}},
	    {"disabled in a static zone", 100, {{"off", kARecord, "192.0.2.35", false}}, {0}},
	    {"MX in a reverse zone", 102, {{"mx", kMXRecord, "10\tmail.example."}}, {14}},
	    {"PTR without its dot", 102, {{"11", kPTRRecord, "host"}, {"12", kPTRRecord, "host.example."}}, {1, 0}},
	    {"DNAME over a record below", 100, {{"sub", kDNAMERecord, "target.example."}, {"host.sub", kARecord, "192.0.2.36"}},
	     {8, 0}},
	    {"DNAME beside a similar name", 100,
	     {{"sub", kDNAMERecord, "target.example."}, {"hostsub", kARecord, "192.0.2.36"}}, {0, 0}},
	    {"DNAME at the apex", 100, {{"", kDNAMERecord, "target.example."}}, {8}},
	    {"DNAME beside a CNAME", 100, {{"dn", kDNAMERecord, "target.example."}, {"dn", kCNAMERecord, "www"}}, {7, 5}},
	    {"DNAME without target", 100, {{"dn", kDNAMERecord, ""}}, {1}},
	    {"comment of 1024", 100, {{"c1", kARecord, "192.0.2.37", true, "300", kLongComment}}, {0}},
	    {"comment of 1025", 100, {{"c2", kARecord, "192.0.2.38", true, "300", kLongComment + "c"}}, {17}},
	    {"data of 8000", 100, {{"h1", kHINFORecord, kLongData}}, {0}},
	    {"data of 8001", 100, {{"h2", kHINFORecord, kLongData + "d"}}, {16}},
	    {"name of 241", 100, {{kLongName, kTXTRecord, "t"}}, {0}, {{"checkUnderscoresInHostsNames", "0"}}},
	    {"name of 242", 100, {{kLongName + "d", kTXTRecord, "t"}}, {15}, {{"checkUnderscoresInHostsNames", "0"}}},
	    {"labels of 63 in the owner and in the data", 100,
	     {{repeated(63, 'o') + ".sub", kCNAMERecord, "x." + repeated(63, 't') + ".example."},
	      {"mx63", kMXRecord, "10\t" + repeated(63, 'm')},
	      {"_s63._tcp", kSRVRecord, "0\t5\t5060\t" + repeated(63, 's') + ".example."}},
	     {0, 0, 0}, {{"checkUnderscoresInHostsNames", "0"}}},
	    {"a label of 64 in the owner, enabled or not", 100,
	     {{"a." + repeated(64, 'o'), kARecord, "192.0.2.40"}, {repeated(70, 'b'), kARecord, "192.0.2.41", false}},
	     {21, 21}},
	    {"a label of 64 in a name of the data", 100,
	     {{"cn", kCNAMERecord, repeated(64, 't') + ".example."},
	      {"ns", kNSRecord, "ns." + repeated(64, 'n')},
	      {"mx", kMXRecord, "10\t" + repeated(64, 'm') + ".example."},
	      {"_sip._tcp", kSRVRecord, "0\t5\t5060\t" + repeated(64, 's')},
	      {"n", kNAPTRRecord, "10\t1\tu\tE2U+sip\t\t" + repeated(64, 'r') + ".example."},
	      {"rp", kRPRecord, "mail.example.\t" + repeated(64, 'p')},
	      {"txt", kTXTRecord, repeated(70, 't')}},
	     {22, 22, 22, 22, 22, 22, 0}, {{"checkUnderscoresInHostsNames", "0"}}},
	    {"a label of 64 in a reverse zone's PTR target", 102, {{"13", kPTRRecord, repeated(64, 'h') + ".example."}},
	     {22}},
	    {"a blank row", 100,
	     {{"", static_cast<qvResRecType>(0), "", true, ""}, {"x", static_cast<qvResRecType>(0), "", true, ""}},
	     {0, 1}}};
	for (const ruleCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsWhat);
		// Both switches are set anew for each case, because the case before may have turned one
		// off.
		setSetting("checkUnderscoresInHostsNames", "1");
		setSetting("warnDNSNamingConflicts", "1");
		// Applied before the rows are inserted and checked, so that the whole case runs under its
		// own settings.
		for (const auto& [theName, theValue] : theCase.itsSettings)
			setSetting(theName, theValue);
		xwZoneWindow* theWindow = nullptr;
		const std::vector<const qvResourceRecord*> theRecords = edit(theCase.itsZone, theCase.itsRows, theWindow);
		// Although only changed records are covered, this reaches each inserted row, since edit
		// marks them all as changed. The records the zone was loaded with get no entry of their
		// own.
		theWindow->syntaxCheckAllRecords(true);
		for (size_t i = 0; i < theRecords.size(); ++i)
		{
			// Reads itsErrors by the index of the row without a bounds check, so a case must list
			// as many errors as rows, zeros included.
			EXPECT_EQ(static_cast<un32>(theWindow->getRecordError(theRecords[i])), theCase.itsErrors[i]) << "row " << i;
			// The single check agrees, except for the name conflict it does not look for and the
			// duplicate it finds by the TTL as well.
			if (theCase.itsErrors[i] != 20 && theCase.itsErrors[i] != 18)
			{
				// The single check returns true exactly when the record has no error. Two A rows
				// with TTL 300 and 600 show why 18 is left out: the full check calls both
				// duplicates, while the single one also compares the TTL.
				EXPECT_EQ(theWindow->syntaxCheckRecord(theRecords[i]), theCase.itsErrors[i] == 0) << "row " << i;
			}
		}
	}
	setSetting("checkUnderscoresInHostsNames", "1");
	setSetting("warnDNSNamingConflicts", "1");
}

TEST_F(ZoneWindowValidation, TheWarningAloneAndTheErrorsTree)
{
	setSetting("warnDNSNamingConflicts", "1");
	xwZoneWindow* theWindow = nullptr;
	const std::vector<const qvResourceRecord*> theRecords =
	    edit(100, {{"dup", kARecord, "192.0.2.31"}, {"dup", kARecord, "192.0.2.32"}}, theWindow);
	// A warning alone is enough to make the full check return false, while hasErrors stays false.
	// Callers that want to let warnings pass have to ask hasErrors and not rely on the result.
	EXPECT_FALSE(theWindow->syntaxCheckAllRecords(true));
	EXPECT_FALSE(theWindow->hasErrors());
	EXPECT_TRUE(theWindow->hasErrorsOrWarnings());
	// One node for each of the two conflicting records; an assertion, because the next line takes
	// the first node.
	ASSERT_EQ(theWindow->itsErrorsTree.size(), 2u);
	const xwTree::node* const theNode = theWindow->itsErrorsTree.getRootNodes().front();
	EXPECT_EQ(theNode->text, "Conflict between multiple records with the same name and type");
	EXPECT_EQ(theNode->icon, 1u);

	// An error beside it: the errors tree holds both kinds, the error with image 4.
	const qvResourceRecord* const theBad =
	    theWindow->doInsertRecord(0xFFFFFFFF, "", "300", kCNAMERecord, "www", "", 0, true, false, true, action_create);
	// Checks only this record and leaves the entries of the others alone, so the two warnings stay
	// and the tree grows to three.
	EXPECT_FALSE(theWindow->syntaxCheckRecord(theBad));
	EXPECT_TRUE(theWindow->hasErrors());
	EXPECT_EQ(theWindow->itsErrorsTree.size(), 3u);
	const xwTree::node* const theErrorNode = theWindow->itsErrorsTree.findByUserData(const_cast<qvResourceRecord*>(theBad));
	ASSERT_TRUE(theErrorNode);
	EXPECT_EQ(theErrorNode->icon, 4u);
	// Deleting the record takes its message away, by record and by row.
	EXPECT_TRUE(theWindow->doDeleteRecord(theBad, action_delete));
	EXPECT_EQ(theWindow->itsErrorsTree.size(), 2u);
	// The row number is looked up only now, since the deletion before may have moved the rows.
	EXPECT_TRUE(theWindow->doDeleteRecord(theWindow->getRecNoOfRec(theRecords[1]), action_delete));
	// The remaining node is the warning of the first record. Its partner is gone, but deleting
	// does not check again; the entry stays until the next check.
	EXPECT_EQ(theWindow->itsErrorsTree.size(), 1u);
	EXPECT_FALSE(theWindow->hasErrors());
}

TEST_F(ZoneWindowValidation, OnlyTheChangedRecordsOfAnOpenedZone)
{
	xwZoneWindow* theWindow = nullptr;
	// Without rows this only yields the freshly loaded window.
	edit(100, {}, theWindow);
	// Two duplicates as though loaded, then one of them changed.
	const auto theLoaded = [&](const std::string& inName) {
		return theWindow->doInsertRecord(0xFFFFFFFF, inName, "300", kARecord, "192.0.2.70", "", 0, true, false, false,
		                                 action_create);
	};
	const qvResourceRecord* const theFirst = theLoaded("same");
	const qvResourceRecord* const theSecond = theLoaded("same");
	// Nothing has changed yet, so the check of the changed records finds no error although the two
	// are duplicates; with false the whole zone is checked and the pair is found.
	EXPECT_TRUE(theWindow->syntaxCheckAllRecords(true));
	EXPECT_FALSE(theWindow->syntaxCheckAllRecords(false));
	EXPECT_EQ(theWindow->getRecordError(theFirst), xwZoneWindow::error_duplicate);
	// Any edit makes a record count as changed; a comment is used because it has no part in what
	// makes A records duplicates.
	ASSERT_TRUE(theWindow->doSetRecordComment(theWindow->getRecNoOfRec(theSecond), "changed"));
	EXPECT_FALSE(theWindow->syntaxCheckAllRecords(true));
	// The entry from the full check before is gone: each run starts its results afresh, and the
	// error is given to the changed record only, even though the unchanged one is the other half
	// of the pair.
	EXPECT_EQ(theWindow->getRecordError(theFirst), xwZoneWindow::error_none);
	EXPECT_EQ(theWindow->getRecordError(theSecond), xwZoneWindow::error_duplicate);
}

TEST_F(ZoneWindowValidation, PartialAccessMayOnlyEnableAndDisable)
{
	xwZoneWindow* theWindow = nullptr;
	edit(104, {}, theWindow);
	// A precondition from the data set: zone 104 must grant just partial access, or the errors
	// expected below would not arise.
	ASSERT_EQ(theWindow->itsOtherAccess, 1u);
	// Row 0 is the SOA. The owner name is asserted before the edits, so that a change of the data
	// set shows up here and not as a puzzling access error.
	const un32 theRow = 2;
	ASSERT_EQ(theWindow->itsRecords.getNthRecord(theRow)->name(), "host");
	// Disabled and enabled again: the record is as it was, but for the flag.
	ASSERT_TRUE(theWindow->doSetRecordEnable(theRow, false));
	// The record is disabled at this point and still passes, because the enabled flag is the one
	// thing partial access may change.
	EXPECT_TRUE(theWindow->syntaxCheckAllRecords(true));
	// The data of the disabled record changes: that needs full access.
	ASSERT_TRUE(theWindow->doSetRecordData(theRow, "192.0.2.99"));
	EXPECT_FALSE(theWindow->syntaxCheckAllRecords(true));
	EXPECT_EQ(theWindow->getRecordError(theWindow->itsRecords.getNthRecord(theRow)), xwZoneWindow::error_noAccess);
	// An inserted record needs full access too.
	xwZoneWindow* theOther = nullptr;
	// The same zone and therefore the same window, reloaded: the changed data of the host record
	// is gone, and only the new record can raise the error.
	const std::vector<const qvResourceRecord*> theNew = edit(104, {{"new", kARecord, "192.0.2.98"}}, theOther);
	theOther->syntaxCheckAllRecords(true);
	EXPECT_EQ(theOther->getRecordError(theNew[0]), xwZoneWindow::error_noAccess);
}

TEST_F(ZoneWindowValidation, ErrorEntriesFollowTheirRecords)
{
	xwZoneWindow* theWindow = nullptr;
	const std::vector<const qvResourceRecord*> theRecords = edit(100, {{"", kCNAMERecord, "www"}}, theWindow);
	// Kept as a number because the type change replaces the record object, while its row stays
	// valid.
	const un32 theRow = theWindow->getRecNoOfRec(theRecords[0]);
	EXPECT_FALSE(theWindow->syntaxCheckRecord(theRecords[0]));
	// A type change replaces the record object; its entry goes over to the new one.
	const qvResourceRecord* const theChanged = theWindow->doSetRecordType(theRow, kTXTRecord);
	ASSERT_TRUE(theChanged);
	// The entry is carried over, not worked out again: the record is now a TXT and still shows the
	// CNAME error until the next check.
	EXPECT_EQ(theWindow->getRecordError(theChanged), xwZoneWindow::error_cnameAtApex);
	// Exactly one entry, so the one under the old record object must have been removed; left
	// behind, it would point to a record that is no longer in the collection.
	EXPECT_EQ(theWindow->itsErrors.size(), 1u);
	// Undone, the record object is replaced again: no entry may name a record that left.
	std::vector<un32> theInserted, theDeleted;
	bool theSOAOrTTL = false;
	// Fills the lists of inserted and deleted rows and the flag for the caller; this test needs
	// only the effect on the error entries.
	theWindow->doUndo(theInserted, theDeleted, theSOAOrTTL);
	for (const auto& [theRecord, theError] : theWindow->itsErrors)
		EXPECT_TRUE(theWindow->itsRecords.containsRecord(theRecord));
	for (xwTree::node* const theNode : theWindow->itsErrorsTree.getRootNodes())
	{
		// Each node that is left must still lead to a record that can be selected, which would
		// fail for a node whose record object had been replaced.
		theWindow->itsErrorsTree.selectNode(theNode, true, true, false);
		EXPECT_TRUE(theWindow->selectRecordWithError());
	}
	// A record hidden by the filter is shown: the filter goes.
	theWindow->syntaxCheckAllRecords(true);
	// The undo has brought the CNAME at the apex back, so the new check must find it again; the
	// rest of the test needs a node to select.
	ASSERT_FALSE(theWindow->itsErrorsTree.getRootNodes().empty());
	// No owner contains this text, so the faulty record is certainly hidden when the jump is asked
	// for.
	theWindow->setFilterInfo("name:nothing-like-it");
	theWindow->refreshSortingAndFiltering(false);
	theWindow->itsErrorsTree.selectNode(theWindow->itsErrorsTree.getRootNodes().front(), true, true, false);
	RecordingSkin* const theSkin = itsByZone.at(100).itsSkin;
	// Emptied right before the call, so that the first and last entries come from
	// selectRecordWithError alone.
	theSkin->itsCalls.clear();
	EXPECT_TRUE(theWindow->selectRecordWithError());
	// The order matters: the filter text is cleared first and the row selected last, since a
	// hidden record has no visible row to select.
	EXPECT_EQ(theSkin->itsCalls.front(), "updateQuickFilter ");
	EXPECT_EQ(theSkin->itsCalls.back().rfind("selectRow ", 0), 0u);
	// The window's own filter is gone too, not just the text in the skin's field; otherwise the
	// next refresh would hide the record again.
	EXPECT_TRUE(theWindow->itsFilterColumns.empty());
	// Nothing selected: nothing to show.
	theWindow->itsErrorsTree.deselectAll();
	EXPECT_FALSE(theWindow->selectRecordWithError());
}
}

// Editing the records of an opened zone: the access rule, refusals by access level, what is
// recorded on the undo stack and its texts, the enable split, control statements, the SOA and the
// default TTL, and replacing the whole zone.
#include "xwZoneWindowTest.h"

#include <algorithm>

#include "datastruct/qvRecordChangeList.h"
#include "engine/xwConfiguration.h"

namespace zonewindowtest
{
namespace
{
// A record put into the window as though it had been loaded: not recorded on the undo stack.
qvResourceRecord* loaded(xwZoneWindow* ioWindow, const std::string& inName, qvResRecType inType,
                         const std::string& inData, un32 inRecordID = 0xFFFFFFFF, bool inEnabled = true,
                         const std::string& inComment = "")
{
	qvResourceRecord* const theRecord =
	    ioWindow->doInsertRecord(0xFFFFFFFF, inName, "300", inType, inData, inComment, 0, inEnabled, false, false,
	                             action_create);
	EXPECT_TRUE(theRecord);
	if (theRecord)
		theRecord->setRecordID(inRecordID);
	ioWindow->setDirtyFlag(false);
	return theRecord;
}

// Every field of every row, in order, as the undo stack must put them back (the record IDs left
// out when asked).
std::vector<std::string> rowStates(const xwZoneWindow* inWindow, bool inWithIDs = true)
{
	std::vector<std::string> theRows;
	const qvRecordCollection& theRecords = inWindow->itsRecords;
	for (un32 n = 0; n < theRecords.countRecords(); ++n)
	{
		const qvResourceRecord* const theRecord = theRecords.getNthRecord(n);
		theRows.push_back((inWithIDs ? std::to_string(theRecord->recordID()) : std::string()) + "|" +
		                  theRecord->name() + "|" + theRecord->ttl() + "|" +
		                  qvResourceRecord::typeAsString(theRecord->type()) + "|" + theRecord->data() + "|" +
		                  theRecord->comment() + "|" + (theRecord->isEnabled() ? "on" : "off"));
	}
	theRows.push_back("$TTL " + theRecords.getDefaultTTL());
	return theRows;
}

// The creates and deletes of a change list as text, one entry a line, with the records they send;
// sorted, since the list's order among entries of the same kind and row is not fixed.
std::vector<std::string> entryTexts(const qvRecordChangeList& inList)
{
	std::vector<std::string> theTexts;
	for (const qvRecordChangeList::entry& theEntry : inList)
		if (theEntry.type == qvRecordChangeList::type_create || theEntry.type == qvRecordChangeList::type_delete)
			theTexts.push_back(std::to_string(theEntry.type) + " " + std::to_string(theEntry.newRecNo) + " " +
			                   theEntry.before.asString(false, true, ' ') + " / " +
			                   theEntry.afterRecord().asString(false, true, ' '));
	std::sort(theTexts.begin(), theTexts.end());
	return theTexts;
}
}

class ZoneWindowEditing : public ZoneWindowTest
{
};

TEST_F(ZoneWindowEditing, TheAccessRuleFirstMatchWins)
{
	start();
	const openWindow theBind = open(100);
	xwZoneWindow* const theWindow = theBind.itsWindow;
	theWindow->itsApexAccess = 1;
	theWindow->itsWildcardAccess = 2;
	theWindow->itsOtherAccess = 0;
	struct accessCase
	{
		const char* itsName;
		qvResRecType itsType;
		const char* itsData;
		un32 itsRecordID;
		un32 itsLevel;
		un32 itsLevelReplaced;
	};
	const accessCase kCases[] = {
	    // A locked address record is read-only, even with full access to other records.
	    {"locked", kARecord, "192.0.2.40", 1003, 2, 2},
	    {"cert", kCERTRecord, "1 2 3 AAAA", 0xFFFFFFFF, 2, 2},
	    {"dhcid", kDHCIDRecord, "AAIBY2/AuCccgoJbsaxcQc9TUapptP69lOjxfNuVAA2kjEA=", 0xFFFFFFFF, 2, 2},
	    // DNSSEC records other than DS are read-only until the zone is replaced.
	    {"sig", kRRSIGRecord, "A 8 3 300 20300101000000 20200101000000 1 bind.example. AAAA", 0xFFFFFFFF, 2, 0},
	    {"ds", kDSRecord, "1 8 2 AAAA", 0xFFFFFFFF, 0, 0},
	    // An address record at the apex is an "other" record, an NS record there an apex one.
	    {"", kARecord, "192.0.2.41", 0xFFFFFFFF, 0, 0},
	    {"", kNSRecord, "ns7.example.", 0xFFFFFFFF, 1, 1},
	    {"*", kARecord, "192.0.2.42", 0xFFFFFFFF, 2, 2},
	    {"*.sub", kTXTRecord, "wild", 0xFFFFFFFF, 2, 2},
	    {"a*", kTXTRecord, "not wild", 0xFFFFFFFF, 0, 0}};
	std::vector<const qvResourceRecord*> theRecords;
	for (const accessCase& theCase : kCases)
		theRecords.push_back(loaded(theWindow, theCase.itsName, theCase.itsType, theCase.itsData, theCase.itsRecordID));
	for (const bool theReplaced : {false, true})
	{
		theWindow->itsReplaced = theReplaced;
		for (size_t i = 0; i < theRecords.size(); ++i)
		{
			SCOPED_TRACE(std::string(kCases[i].itsName) + " replaced " + std::to_string(theReplaced));
			EXPECT_EQ(theWindow->getRecordAccess(theRecords[i], true),
			          theReplaced ? kCases[i].itsLevelReplaced : kCases[i].itsLevel);
		}
	}
	theWindow->itsReplaced = false;

	// A record changed in this session counts as fully accessible with honourSession.
	const un32 theRow = theWindow->getRecNoOfRec(theRecords[7]);
	theWindow->itsWildcardAccess = 0;
	ASSERT_TRUE(theWindow->doSetRecordData(theRow, "192.0.2.43"));
	theWindow->itsWildcardAccess = 2;
	EXPECT_EQ(theWindow->getRecordAccess(theRow, true), 0u);
	EXPECT_EQ(theWindow->getRecordAccess(theRow, false), 2u);
}

TEST_F(ZoneWindowEditing, EssentialDirectoryRecordsAreProtectedBySetting)
{
	start();
	const openWindow theAD = open(201);
	xwZoneWindow* const theWindow = theAD.itsWindow;
	const un32 theRow = rowOf(theWindow, "_ldap._tcp.dc._msdcs", kSRVRecord);
	const qvResourceRecord* const theApexA = loaded(theWindow, "", kARecord, "192.0.2.50");
	const qvResourceRecord* const theHost = loaded(theWindow, "host", kARecord, "192.0.2.51");
	struct settingCase
	{
		const char* itsText;
		un32 itsLevel;
	};
	for (const settingCase& theCase : {settingCase{"1", 2}, settingCase{"0", 0}})
	{
		SCOPED_TRACE(theCase.itsText);
		setSetting("enableProtectedADRecords", theCase.itsText);
		EXPECT_EQ(theWindow->getRecordAccess(theRow, true), theCase.itsLevel);
		EXPECT_EQ(theWindow->getRecordAccess(theApexA, true), theCase.itsLevel);
		EXPECT_EQ(theWindow->getRecordAccess(theHost, true), 0u);
	}
	// On a zone that is not directory-integrated the same names follow the levels.
	setSetting("enableProtectedADRecords", "1");
	const openWindow theBind = open(100);
	EXPECT_EQ(theBind.itsWindow->getRecordAccess(loaded(theBind.itsWindow, "", kARecord, "192.0.2.52"), true), 0u);
}

TEST_F(ZoneWindowEditing, RefusalsByAccessLevel)
{
	start();
	const openWindow theOpen = open(100);
	xwZoneWindow* const theWindow = theOpen.itsWindow;
	const un32 theWWW = rowOf(theWindow, "www", kARecord);
	un32 theAging = 0;
	struct levelCase
	{
		un32 itsLevel;
		bool itsChanges;
		bool itsEnables;
	};
	for (const levelCase& theCase : {levelCase{2, false, false}, levelCase{1, false, true}, levelCase{0, true, true}})
	{
		SCOPED_TRACE(theCase.itsLevel);
		theWindow->itsApexAccess = theWindow->itsWildcardAccess = theWindow->itsOtherAccess = theCase.itsLevel;
		const un32 theRow = rowOf(theWindow, "www", kARecord);
		EXPECT_EQ(theWindow->doSetRecordData(theRow, "192.0.2.90") != nullptr, theCase.itsChanges);
		EXPECT_EQ(theWindow->doSetRecord(theRow, "www", "300", kARecord, "192.0.2.91", "", theAging, true) != nullptr,
		          theCase.itsChanges);
		EXPECT_EQ(theWindow->doSetDefaultTTL("2H"), theCase.itsChanges);
		EXPECT_EQ(theWindow->doSetSOA("7200", theWindow->itsRecords.getNthRecord(0)->data(), "2H"),
		          theCase.itsChanges);
		EXPECT_EQ(theWindow->doSetRecordEnable(theRow, false), theCase.itsEnables);
		// Inserting is never refused.
		EXPECT_TRUE(theWindow->doInsertRecord(0xFFFFFFFF, "new", "", kARecord, "192.0.2.92", "", 0, true, true, true,
		                                      action_create));
		EXPECT_EQ(theWindow->doDeleteRecord(rowOf(theWindow, "ftp", kCNAMERecord), action_delete), theCase.itsChanges);
		if (!theCase.itsChanges)
		{
			EXPECT_EQ(theWindow->doDeleteRecord(theWindow->itsRecords.getNthRecord(rowOf(theWindow, "ftp", kCNAMERecord)),
			                                    action_delete),
			          false);
		}
		theWindow->doReload();
		ASSERT_TRUE(settle(theOpen));
	}
	// The SOA row and the SOA record cannot be deleted or disabled.
	EXPECT_FALSE(theWindow->doDeleteRecord(0u, action_delete));
	EXPECT_FALSE(theWindow->doDeleteRecord(theWindow->itsRecords.getNthRecord(0), action_delete));
	EXPECT_FALSE(theWindow->doSetRecordEnable(0, false));
	EXPECT_FALSE(theWindow->doDeleteRecord(static_cast<const qvResourceRecord*>(nullptr), action_delete));
	(void)theWWW;
}

TEST_F(ZoneWindowEditing, WhatTheUndoStackRecords)
{
	start();
	const openWindow theOpen = open(100);
	xwZoneWindow* const theWindow = theOpen.itsWindow;
	const un32 theWWW = rowOf(theWindow, "www", kARecord);
	EXPECT_FALSE(theWindow->canUndo());
	EXPECT_EQ(theWindow->getUndoString(), "Undo");
	EXPECT_EQ(theWindow->getRedoString(), "Redo");

	// A field set to its value records nothing and leaves the window clean.
	EXPECT_TRUE(theWindow->doSetRecordData(theWWW, "192.0.2.80"));
	EXPECT_TRUE(theWindow->doSetRecordTTL(theWWW, "300"));
	EXPECT_TRUE(theWindow->doSetRecordType(theWWW, kARecord));
	EXPECT_TRUE(theWindow->doSetRecordDataField(theWWW, 0, "192.0.2.80"));
	EXPECT_FALSE(theWindow->canUndo());
	EXPECT_FALSE(theWindow->isDirty());

	struct stepCase
	{
		std::function<bool()> itsStep;
		const char* itsUndo;
	};
	const stepCase kSteps[] = {
	    {[&] { return theWindow->doSetRecordComment(theWWW, "web") != nullptr; }, "Undo Change"},
	    {[&] { return theWindow->doSetRecordEnable(theWWW, false); }, "Undo Disable"},
	    {[&] { return theWindow->doSetRecordEnable(theWWW, true); }, "Undo Enable"},
	    {[&] { return theWindow->doInsertRecord(2, "ins", "", kTXTRecord, "t", "", 0, true, true, true,
	                                            action_create) != nullptr; },
	     "Undo Insert"},
	    {[&] { return theWindow->doDeleteRecord(2u, action_delete); }, "Undo Delete"},
	    {[&] { return theWindow->doSetDefaultTTL("2H"); }, "Undo Change"}};
	for (const stepCase& theStep : kSteps)
	{
		SCOPED_TRACE(theStep.itsUndo);
		EXPECT_TRUE(theStep.itsStep());
		EXPECT_EQ(theWindow->getUndoString(), theStep.itsUndo);
		EXPECT_TRUE(theWindow->isDirty());
	}
	std::vector<un32> theInserted, theDeleted;
	bool theSOAOrTTL = false;
	theWindow->doUndo(theInserted, theDeleted, theSOAOrTTL);
	EXPECT_EQ(theWindow->getRedoString(), "Redo Change");
	EXPECT_EQ(theWindow->itsRecords.getDefaultTTL(), "3600");
	theWindow->doRedo(theInserted, theDeleted, theSOAOrTTL);
	EXPECT_EQ(theWindow->itsRecords.getDefaultTTL(), "2H");
	EXPECT_FALSE(theWindow->canRedo());
	// A text that is no TTL is refused.
	EXPECT_FALSE(theWindow->doSetDefaultTTL("soon"));

	// The trailing empty row: its first edit is an insert, later ones are changes.
	ASSERT_TRUE(theWindow->appendEmptyRow(true));
	EXPECT_FALSE(theWindow->appendEmptyRow(true));
	const un32 theLast = theWindow->itsRecords.countRecords() - 1;
	ASSERT_TRUE(theWindow->doSetRecordName(theLast, "typed"));
	EXPECT_EQ(theWindow->getUndoString(), "Undo Insert");
	ASSERT_TRUE(theWindow->doSetRecordType(theLast, kARecord));
	EXPECT_EQ(theWindow->getUndoString(), "Undo Change");
	ASSERT_TRUE(theWindow->doSetRecordData(theLast, "192.0.2.60"));
	EXPECT_EQ(theWindow->getUndoString(), "Undo Change");
}

TEST_F(ZoneWindowEditing, EnablingSplitsTheCommentOffTheData)
{
	start();
	const openWindow theOpen = open(100);
	xwZoneWindow* const theWindow = theOpen.itsWindow;
	struct splitCase
	{
		const char* itsData;
		const char* itsComment;
		const char* itsNewData;
		const char* itsNewComment;
	};
	const splitCase kCases[] = {{"10\tmx1\tbackup host", "old", "10\tmx1", "backup host old"},
	                            {"20\tmx2\tspare", "", "20\tmx2", "spare"},
	                            {"30\tmx3", "kept", "30\tmx3", "kept"}};
	for (const splitCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsData);
		const qvResourceRecord* const theRecord =
		    loaded(theWindow, "mx", kMXRecord, theCase.itsData, 0xFFFFFFFF, false, theCase.itsComment);
		const un32 theRow = theWindow->getRecNoOfRec(theRecord);
		ASSERT_TRUE(theWindow->doSetRecordEnable(theRow, true));
		const qvResourceRecord* const theNow = theWindow->itsRecords.getNthRecord(theRow);
		EXPECT_TRUE(theNow->isEnabled());
		EXPECT_EQ(theNow->data(), theCase.itsNewData);
		EXPECT_EQ(theNow->comment(), theCase.itsNewComment);
		// Already enabled: nothing to do.
		EXPECT_FALSE(theWindow->doSetRecordEnable(theRow, true));
	}
}

TEST_F(ZoneWindowEditing, ControlStatements)
{
	start();
	const openWindow theOpen = open(100);
	xwZoneWindow* const theWindow = theOpen.itsWindow;
	const std::string theText = theWindow->getControlStatements();
	EXPECT_EQ(theText, "inc.db\n1-3 host$ A 10.0.0.$\n");

	// The same lines record nothing.
	theWindow->setControlStatements(theText);
	EXPECT_FALSE(theWindow->canUndo());
	EXPECT_EQ(theWindow->itsControlStatements.countRecords(), 2u);

	// One line changed: one delete and one create, the $INCLUDE stays.
	theWindow->setControlStatements("inc.db\r\n$GENERATE 1-5 host$ A 10.0.1.$\r\n");
	qvRecordChangeList theList;
	theWindow->generateChangeList(theList);
	std::vector<std::string> theEntries;
	for (const qvRecordChangeList::entry& theEntry : theList)
		theEntries.push_back(std::to_string(theEntry.type) + " " +
		                     (theEntry.type == qvRecordChangeList::type_delete ? theEntry.before.data()
		                                                                       : theEntry.after.data()));
	EXPECT_EQ(theEntries,
	          std::vector<std::string>({"3 1-3 host$ A 10.0.0.$", "1 $GENERATE 1-5 host$ A 10.0.1.$"}));
	EXPECT_EQ(theWindow->itsControlStatements.countRecords(), 2u);
	EXPECT_TRUE(theWindow->isDirty());
}

TEST_F(ZoneWindowEditing, TheSOAAndTheDefaultTTL)
{
	start();
	const openWindow theWin = open(200);
	xwZoneWindow* const theWindow = theWin.itsWindow;
	const qvResourceRecord theSOA = *theWindow->itsRecords.getNthRecord(0);
	// A Windows server has no default TTL: an unchanged SOA with another default TTL is no change.
	EXPECT_FALSE(theWindow->doSetSOA(theSOA.ttl(), theSOA.data(), "2H"));
	const std::string theFields[7] = {"ns2", "hostmaster", "6", "900", "600", "86400", "300"};
	EXPECT_TRUE(theWindow->doSetSOA("3600", theFields, ""));
	EXPECT_EQ(theWindow->itsRecords.getNthRecord(0)->data(), "ns2\thostmaster\t6\t900\t600\t86400\t300");
	EXPECT_EQ(theWindow->getUndoString(), "Undo Change");

	// On BIND 9 both change in one undo step.
	const openWindow theBind = open(100);
	xwZoneWindow* const theBindWindow = theBind.itsWindow;
	const std::string theData = theBindWindow->itsRecords.getNthRecord(0)->data();
	EXPECT_TRUE(theBindWindow->doSetSOA("7200", theData, "1H"));
	EXPECT_EQ(theBindWindow->itsRecords.getDefaultTTL(), "1H");
	std::vector<un32> theInserted, theDeleted;
	bool theSOAOrTTL = false;
	theBindWindow->doUndo(theInserted, theDeleted, theSOAOrTTL);
	EXPECT_EQ(theBindWindow->itsRecords.getDefaultTTL(), "3600");
	EXPECT_EQ(theBindWindow->itsRecords.getNthRecord(0)->ttl(), "3600");
	EXPECT_FALSE(theBindWindow->canUndo());
	// The SOA of a zone whose apex the user may only enable and disable stays as it is.
	theBindWindow->itsApexAccess = 1;
	EXPECT_FALSE(theBindWindow->doSetSOA("7200", theData, "3600"));
}

TEST_F(ZoneWindowEditing, ReplacingTheZone)
{
	start();
	const openWindow theOpen = open(100);
	xwZoneWindow* const theWindow = theOpen.itsWindow;
	qvRecordCollection theData("bind.example.");
	theData.addRecord(qvResourceRecord(&theData, "", "3600", kNSRecord, "ns1.bind.example.", "", 0, true));
	theData.addRecord(qvResourceRecord(&theData, "", "3600", kSOARecord,
	                                   "ns1\thostmaster\t2024010102\t8H\t600\t86400\t300", "", 0, true));
	theData.addRecord(qvResourceRecord(&theData, "sig", "300", kRRSIGRecord,
	                                   "A 8 3 300 20300101000000 20200101000000 1 bind.example. AAAA", "", 0, true));
	theWindow->itsOtherAccess = 1;
	EXPECT_FALSE(theWindow->doReplace(theData));
	theWindow->itsOtherAccess = 0;
	ASSERT_TRUE(theWindow->doReplace(theData));
	EXPECT_TRUE(theWindow->itsReplaced);
	EXPECT_EQ(theWindow->itsRecords.countRecords(), 3u);
	EXPECT_EQ(theWindow->itsRecords.getNthRecord(0)->type(), kSOARecord);
	EXPECT_EQ(theWindow->itsRecords.getNthRecord(0)->getDataField(2, false), "2024010102");
	// The replaced zone's RRSIG records follow the levels.
	EXPECT_EQ(theWindow->getRecordAccess(rowOf(theWindow, "sig", kRRSIGRecord), false), 0u);
	qvRecordChangeList theList;
	theWindow->generateChangeList(theList);
	EXPECT_FALSE(theList.empty());
}

TEST_F(ZoneWindowEditing, AReplacementOfALargeZoneIsUndoneAndRedoneRecordByRecord)
{
	start();
	// The zone as loaded, grown to 1,500 more records with server IDs, a comment and a disabled one.
	constexpr un32 kOld = 1500;
	constexpr un32 kNew = 2000;
	for (const bool theTaken : {false, true})
	{
		SCOPED_TRACE(theTaken ? "data moved in" : "data copied");
		closeWindows();
		const openWindow theOpen = open(100);
		xwZoneWindow* const theWindow = theOpen.itsWindow;
		for (un32 n = 0; n < kOld; ++n)
			loaded(theWindow, "old" + std::to_string(n), kARecord, "192.0.2." + std::to_string(n % 250), 50000 + n,
			       n != 7, n == 3 ? "kept comment" : "");
		ASSERT_FALSE(theWindow->canUndo());
		const std::vector<std::string> theOriginal = rowStates(theWindow);

		qvRecordCollection theData("bind.example.");
		theData.addRecord(qvResourceRecord(&theData, "", "3600", kSOARecord,
		                                   "ns1\thostmaster\t2030010101\t8H\t600\t86400\t300", "", 0, true));
		theData.addRecord(qvResourceRecord(&theData, "", "3600", kNSRecord, "ns1.bind.example.", "", 0, true));
		for (un32 n = 0; n < kNew; ++n)
			theData.addRecord(qvResourceRecord(&theData, "new" + std::to_string(n), "600", kTXTRecord,
			                                   "\"text " + std::to_string(n) + "\"", n == 5 ? "new comment" : "", 0,
			                                   true));
		const un32 theDataCount = theData.countRecords();
		ASSERT_TRUE(theTaken ? theWindow->doReplace(std::move(theData)) : theWindow->doReplace(theData));
		EXPECT_EQ(theData.countRecords(), theTaken ? 0u : theDataCount);
		EXPECT_EQ(theWindow->itsRecords.countRecords(), theDataCount);
		const std::vector<std::string> theReplaced = rowStates(theWindow, false);
		qvRecordChangeList theList;
		theWindow->generateChangeList(theList);
		const std::vector<std::string> theSent = entryTexts(theList);
		// A delete for every old record with an ID, a create for every new one after the SOA.
		EXPECT_EQ(std::count_if(theList.begin(), theList.end(),
		                        [](const qvRecordChangeList::entry& inEntry) {
			                        return inEntry.type == qvRecordChangeList::type_create;
		                        }),
		          theDataCount - 1);
		EXPECT_GE(std::count_if(theList.begin(), theList.end(),
		                        [](const qvRecordChangeList::entry& inEntry) {
			                        return inEntry.type == qvRecordChangeList::type_delete;
		                        }),
		          kOld);

		// Undone step by step (a create, a delete or the SOA at a time), every row comes back as it
		// was, in its place, and the window is clean again.
		std::vector<un32> theInserted, theDeleted;
		bool theSOAOrTTL = false;
		un32 theUndos = 0;
		while (theWindow->canUndo() && theUndos < 3 * (kOld + kNew))
		{
			theWindow->doUndo(theInserted, theDeleted, theSOAOrTTL);
			++theUndos;
		}
		EXPECT_FALSE(theWindow->canUndo());
		EXPECT_GE(theUndos, kOld + kNew);
		EXPECT_EQ(rowStates(theWindow), theOriginal);
		EXPECT_FALSE(theWindow->isDirty());

		// Redone, the replacement is back, with the same creates and deletes (the SOA, changed in place
		// on the way, keeps its server ID and is sent as a change).
		un32 theRedos = 0;
		while (theWindow->canRedo() && theRedos < theUndos)
		{
			theWindow->doRedo(theInserted, theDeleted, theSOAOrTTL);
			++theRedos;
		}
		EXPECT_EQ(theRedos, theUndos);
		EXPECT_EQ(rowStates(theWindow, false), theReplaced);
		theWindow->generateChangeList(theList);
		EXPECT_EQ(entryTexts(theList), theSent);
	}
}
}

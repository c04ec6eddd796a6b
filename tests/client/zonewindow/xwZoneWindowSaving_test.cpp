// Saving a zone window against the stand-in: a full save with its comment, IDs, address and
// serial; the refusals and questions before a save; a failed save and a save with server
// messages; closing with the save options.
#include "xwZoneWindowTest.h"

#include <algorithm>

#include "controllers/xwApplication.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwZone.h"
#include "netrequests/xwObjectLogEntry.h"

namespace zonewindowtest
{
namespace
{
// Counts the names that begin with inPrefix: rfind with start position 0 can match only at the
// very beginning. So "UpdateZone" also counts "UpdateZone entries=1,2", while a name with that
// word further on does not count.
size_t countOf(const std::vector<std::string>& inNames, const std::string& inPrefix)
{
	return static_cast<size_t>(std::count_if(inNames.begin(), inNames.end(), [&](const std::string& inName) {
		return inName.rfind(inPrefix, 0) == 0;
	}));
}

// Takes its lines by value and sorts the copy, so two record lists can be compared without regard
// to row order. Duplicates still count, since nothing is merged.
std::vector<std::string> sorted(std::vector<std::string> inLines)
{
	std::sort(inLines.begin(), inLines.end());
	return inLines;
}

// Adds a record with a fixed TTL of 300 through the window's own insert call and hands back its
// pointer. Tests wrap the call in ASSERT_TRUE where a null result has to stop them.
qvResourceRecord* insert(xwZoneWindow* ioWindow, const std::string& inName, qvResRecType inType,
                         const std::string& inData, bool inEnabled = true)
{
	return ioWindow->doInsertRecord(0xFFFFFFFF, inName, "300", inType, inData, "", 0, inEnabled, false, true,
	                                action_create);
}
}

class ZoneWindowSaving : public ZoneWindowTest
{
};

TEST_F(ZoneWindowSaving, ASaveSendsTheChangesAndTakesBackWhatTheServerGave)
{
	start();
	xwtest::Receiver* const theReceiver = xwtest::makeWindow<xwtest::Receiver>(gApp);
	// The later check that no range was asked for rests on there being exactly one, so this is a
	// precondition and not a result.
	ASSERT_EQ(gConfig.itsAutoAssignRanges.size(), 1u);
	const openWindow theOpen = open(100);
	xwZoneWindow* const theWindow = theOpen.itsWindow;
	// Kept as a string copy, because the save writes the new serial into the same SOA field.
	const std::string theOldSerial = theWindow->itsRecords.getNthRecord(0)->getDataField(2, false);

	// Insert, modify, an owner renamed, a delete, and an address record that takes its address.
	ASSERT_TRUE(insert(theWindow, "new", kTXTRecord, "\"hello\""));
	const qvResourceRecord* const theAuto = insert(theWindow, "auto", kARecord, "");
	ASSERT_TRUE(theAuto);
	ASSERT_TRUE(theWindow->doSetRecordData(rowOf(theWindow, "www", kARecord), "192.0.2.81"));
	ASSERT_TRUE(theWindow->doSetRecordName(rowOf(theWindow, "ftp", kCNAMERecord), "files"));
	ASSERT_TRUE(theWindow->doDeleteRecord(rowOf(theWindow, "", kMXRecord), action_delete));
	// The change list is generated before the save, which leaves the window's own list empty. Its
	// entry types are joined into the journal line to look for: types 1 and 2 would give
	// "UpdateZone entries=1,2". The comma is left out while the text still ends in '=', that is,
	// before the first entry.
	qvRecordChangeList theExpected;
	theWindow->generateChangeList(theExpected);
	std::string theKinds = "UpdateZone entries=";
	for (const qvRecordChangeList::entry& theEntry : theExpected)
		theKinds += (theKinds.back() == '=' ? "" : ",") + std::to_string(theEntry.type);

	// Marked after the zone was opened and edited, so the journal read later holds only what the
	// save caused.
	const size_t theMark = mark();
	const std::string theComment = "the zone window's save";
	ASSERT_TRUE(save(theOpen, &theComment, false));
	EXPECT_EQ(theWindow->itsSaveStatus, xwZoneWindow::saveStatus_saved);
	const std::vector<std::string> theJournal = journalSince(theMark);
	ASSERT_EQ(countOf(theJournal, "UpdateZone"), 1u);
	// The count above matches by prefix, this search by the whole line. Together they prove one
	// update was sent and that it carried exactly the expected entry types in order.
	EXPECT_NE(std::find(theJournal.begin(), theJournal.end(), theKinds), theJournal.end()) << theKinds;
	// One range: used without asking; the comment given is not asked for either.
	EXPECT_EQ(theOpen.itsSkin->itsCommentCalls, 1u);
	// The skin was called once for the comment step, yet with one range and a given comment it had
	// nothing to ask for.
	EXPECT_FALSE(theOpen.itsSkin->itsAskedRange);
	EXPECT_FALSE(theOpen.itsSkin->itsAskedComment);
	EXPECT_FALSE(theOpen.itsSkin->itsChangeTexts.empty());

	// The new records carry the server's IDs; the address record shows its address.
	for (const std::string& theName : {std::string("new"), std::string("auto")})
	{
		const qvResourceRecord* const theRecord =
		    theWindow->itsRecords.getNthRecord(rowOf(theWindow, theName, theName == "new" ? kTXTRecord : kARecord));
		// 0xFFFFFFFF here would mean that the record did not take over an ID from the server's
		// reply.
		EXPECT_NE(theRecord->recordID(), 0xFFFFFFFFu) << theName;
	}
	EXPECT_EQ(theWindow->itsRecords.getNthRecord(rowOf(theWindow, "auto", kARecord))->data(), "192.0.2.100");
	// The serial the server made, a new undo session, notification 7, a clean window.
	const std::string theNewSerial = theWindow->itsRecords.getNthRecord(0)->getDataField(2, false);
	EXPECT_NE(theNewSerial, theOldSerial);
	// The serial is held twice, as text in the SOA and as a number in the window, and a save has
	// to update both.
	EXPECT_EQ(std::to_string(theWindow->itsCurrentSerial), theNewSerial);
	EXPECT_FALSE(theWindow->canUndo());
	EXPECT_FALSE(theWindow->isDirty());
	EXPECT_EQ(theReceiver->dataOf(xwZoneWindow::kZoneSavedNotification).size(), 1u);
	EXPECT_TRUE(theWindow->itsChangeList.empty());

	// Reopened, the zone holds exactly what was saved; its log holds the comment.
	const std::vector<std::string> theSaved = sorted(recordLines(theOpen));
	// The lines were taken before this reload, since it replaces the window's records with those
	// on the server. A change the window shows but never sent would make the two lists differ.
	theWindow->doReload();
	ASSERT_TRUE(settle(theOpen));
	EXPECT_EQ(sorted(recordLines(theOpen)), theSaved);
	const std::vector<xwObjectLogEntry> theLog = objectLog(100);
	EXPECT_TRUE(std::any_of(theLog.begin(), theLog.end(),
	                        [&](const xwObjectLogEntry& inEntry) { return inEntry.saveComment == theComment; }));
	theReceiver->attemptClose(false);
}

TEST_F(ZoneWindowSaving, RefusalsBeforeASave)
{
	start();
	const openWindow theOpen = open(100);
	xwZoneWindow* const theWindow = theOpen.itsWindow;
	const std::string theComment = "refused";
	// This one mark serves the whole test, so the UpdateZone counts below are cumulative: 0 after
	// all the refusals, 1 after the final save.
	size_t theMark = mark();

	// A record with an error.
	qvResourceRecord* const theBad = insert(theWindow, "", kCNAMERecord, "www");
	EXPECT_FALSE(save(theOpen, &theComment, true));
	EXPECT_EQ(takeMessages(), std::vector<std::string>({"One or more records in the zone \"bind.example.\" are "
	                                                    "incorrectly formatted.  You must fix them before you can "
	                                                    "save."}));
	EXPECT_EQ(theOpen.itsSkin->itsCalls.back(), "selectIncorrectRecords");
	// The faulty record has to go first, or its error would refuse the following saves before the
	// warning is reached.
	ASSERT_TRUE(theWindow->doDeleteRecord(theBad, action_delete));

	// The warning alone: refused without questions, asked with them.
	setSetting("warnDNSNamingConflicts", "1");
	// Two addresses under one name are valid DNS, which is why this is only a warning, and one
	// that the setting above switches on.
	insert(theWindow, "dup", kARecord, "192.0.2.31");
	insert(theWindow, "dup", kARecord, "192.0.2.32");
	// With questions off, this warning counts as a refusal. The serial questions behave the other
	// way: with questions off, that save goes ahead.
	EXPECT_FALSE(save(theOpen, &theComment, false));
	EXPECT_EQ(takeMessages(), std::vector<std::string>({"Two or more records in the zone \"bind.example.\" have the "
	                                                    "same name and type but different data."}));
	dialogs().itsAnswers = {qvDialogManager::answer_no};
	EXPECT_FALSE(save(theOpen, &theComment, true));
	EXPECT_EQ(dialogs().itsShown,
	          std::vector<std::string>({"Two or more records in the zone \"bind.example.\" have the same name and type "
	                                    "but different data.  Are you sure you want to save this zone?"}));
	EXPECT_EQ(countOf(journalSince(theMark), "UpdateZone"), 0u);
	// A refused save leaves the status at started. It is not reported as failed, which is the
	// status after an error from the server.
	EXPECT_EQ(theWindow->itsSaveStatus, xwZoneWindow::saveStatus_started);
	// A refused comment saves nothing either.
	dialogs().itsShown.clear();
	dialogs().itsAnswers = {qvDialogManager::answer_yes};
	// The naming question is answered with yes this time, so the save gets as far as the comment,
	// and the skin's refusal there is what stops it.
	theOpen.itsSkin->itsRefuseComment = true;
	EXPECT_FALSE(save(theOpen, &theComment, true));
	theOpen.itsSkin->itsRefuseComment = false;
	EXPECT_EQ(countOf(journalSince(theMark), "UpdateZone"), 0u);
	dialogs().itsAnswers = {qvDialogManager::answer_yes};
	EXPECT_TRUE(save(theOpen, &theComment, true));
	EXPECT_EQ(countOf(journalSince(theMark), "UpdateZone"), 1u);
	EXPECT_EQ(theWindow->itsSaveStatus, xwZoneWindow::saveStatus_saved);
}

TEST_F(ZoneWindowSaving, ANewZoneNeedsAnEnabledNSRecordAtTheApex)
{
	start();
	xwServer* const theServer = gConfig.findServerByID(1);
	xwZone* const theZone =
	    gConfig.addZone(theServer->getNthView(0), "fresh.example.", gConfig.getNextFakeZoneID(), zt_master, true,
	                    voskZoneCategory_static, false, zxZoneReplication_none, "", false, "", "", "", "", false);
	// Neither NS record satisfies the check: the one at the apex is disabled, and the enabled one
	// belongs to the name "below", so it delegates a subdomain and does not serve the zone itself.
	qvRecordCollection theData("fresh.example.");
	theData.addRecord(qvResourceRecord(&theData, "", "3600", kSOARecord, "ns1.bind.example.\thostmaster\t1", "", 0, true));
	theData.addRecord(qvResourceRecord(&theData, "", "3600", kNSRecord, "ns1.bind.example.", "", 0, false));
	theData.addRecord(qvResourceRecord(&theData, "below", "3600", kNSRecord, "ns1.bind.example.", "", 0, true));
	const openWindow theWindow = makeWindow();
	theWindow.itsWindow->setupNewZone(theZone, {}, {}, theData);
	const size_t theMark = mark();
	const std::string theComment = "new";
	EXPECT_FALSE(save(theWindow, &theComment, true));
	EXPECT_EQ(takeMessages(), std::vector<std::string>({"The zone contains no NS records."}));
	EXPECT_EQ(countOf(journalSince(theMark), "CreateZone"), 0u);

	// Enabled, it goes: the change list of a new zone creates every record and the default TTL.
	ASSERT_TRUE(theWindow.itsWindow->doSetRecordEnable(1, true));
	qvRecordChangeList theList;
	theWindow.itsWindow->generateChangeList(theList);
	// Three records plus the default TTL make four entries. The TTL comes last, at index 3, and is
	// a modify entry even though the zone is new.
	ASSERT_EQ(theList.size(), 4u);
	EXPECT_EQ(theList.getNthEntry(3).type, qvRecordChangeList::type_modify);
	EXPECT_EQ(theList.getNthEntry(3).after.type(), kControlTTL);
	EXPECT_TRUE(save(theWindow, &theComment, true));
	EXPECT_EQ(countOf(journalSince(theMark), "CreateZone"), 1u);
	EXPECT_EQ(theWindow.itsWindow->itsSaveStatus, xwZoneWindow::saveStatus_saved);
	// The zone began with a fake ID and unknown to the server; the successful save is what makes
	// it count as existing there.
	EXPECT_TRUE(theZone->existsOnServer());
}

TEST_F(ZoneWindowSaving, DisablingFirstGivesNoWayRoundPartialAccess)
{
	start();
	const openWindow theOpen = open(104);
	xwZoneWindow* const theWindow = theOpen.itsWindow;
	// Level 1 is partial access, between 0 for full and 2 for none.
	ASSERT_EQ(theWindow->itsOtherAccess, 1u);
	const un32 theRow = rowOf(theWindow, "host", kARecord);
	// The window accepts both edits, first the disabling and then the new address. Only the save
	// judges the result, and it marks the record with the access error.
	ASSERT_TRUE(theWindow->doSetRecordEnable(theRow, false));
	ASSERT_TRUE(theWindow->doSetRecordData(theRow, "192.0.2.99"));
	const size_t theMark = mark();
	const std::string theComment = "sneaky";
	EXPECT_FALSE(save(theOpen, &theComment, true));
	EXPECT_EQ(theWindow->getRecordError(theWindow->itsRecords.getNthRecord(theRow)), xwZoneWindow::error_noAccess);
	EXPECT_EQ(countOf(journalSince(theMark), "UpdateZone"), 0u);
	// Takes away the refusal text, which this test does not compare.
	takeMessages();
}

TEST_F(ZoneWindowSaving, SerialQuestions)
{
	start();
	// A null itsQuestion means that the save must go through without any dialog.
	struct serialCase
	{
		un32 itsZone;
		const char* itsSerial;
		const char* itsQuestion;
	};
	// The server is started once for all cases, so the second case on zone 100 opens the zone as
	// the first one saved it.
	const serialCase kCases[] = {
	    {100, "2023010101",
	     "The serial number 2023010101 is lower than the current serial number for the zone (2024010101).  If you "
	     "proceed you must reload the zone manually on all slave servers.  Are you sure you want to save?"},
	    {100, "2024010102", nullptr},
	    // A dynamic zone on BIND 9 whose serial stays; on Windows nothing is asked.
	    {101, "2024010101",
	     "This is a dynamic zone.  In order to save the SOA record you must manually set the serial number to a higher "
	     "number than the one currently on the server.  Are you sure you want to save?"},
	    {202, "2024010101", nullptr}};
	for (const serialCase& theCase : kCases)
	{
		SCOPED_TRACE(std::to_string(theCase.itsZone) + " " + theCase.itsSerial);
		const openWindow theOpen = open(theCase.itsZone);
		xwZoneWindow* const theWindow = theOpen.itsWindow;
		// The edits are made on a copy and handed over through doSetSOA, so the window registers
		// them as a change.
		qvResourceRecord theSOA = *theWindow->itsRecords.getNthRecord(0);
		theSOA.setDataField(2, theCase.itsSerial);
		// Changing the retry time, 600 in zone 100 as loaded, to 601 makes the SOA differ even
		// where the serial stays the same.
		theSOA.setDataField(4, "601");
		ASSERT_TRUE(theWindow->doSetSOA(theSOA.ttl(), theSOA.data(), theWindow->itsRecords.getDefaultTTL()));
		dialogs().itsShown.clear();
		// The answer is set even where no question is expected: an unexpected one would then be
		// answered with no, and the save would fail visibly.
		dialogs().itsAnswers = {qvDialogManager::answer_no};
		const std::string theComment = "serial";
		const size_t theMark = mark();
		EXPECT_EQ(save(theOpen, &theComment, true), theCase.itsQuestion == nullptr);
		if (theCase.itsQuestion)
			EXPECT_EQ(dialogs().itsShown, std::vector<std::string>({theCase.itsQuestion}));
		else
			EXPECT_TRUE(dialogs().itsShown.empty());
		EXPECT_EQ(countOf(journalSince(theMark), "UpdateZone"), theCase.itsQuestion ? 0u : 1u);
		// Without questions the save goes on.
		if (theCase.itsQuestion)
		{
			EXPECT_TRUE(save(theOpen, &theComment, false));
			EXPECT_EQ(theWindow->itsSaveStatus, xwZoneWindow::saveStatus_saved);
		}
		// The window must be gone before the next round, so that the round opens its zone in a
		// fresh window.
		theWindow->attemptClose(false);
		ASSERT_TRUE(xwtest::idleUntil([&] { return theOpen.gone(); }));
	}
}

TEST_F(ZoneWindowSaving, AnEmptySaveAsksForNoComment)
{
	start();
	const openWindow theOpen = open(100);
	const size_t theMark = mark();
	// No comment is passed although questions are allowed. With no changes the skin is not called
	// at all, yet the update is still sent, with an empty entry list.
	ASSERT_TRUE(save(theOpen, nullptr, true));
	EXPECT_EQ(theOpen.itsSkin->itsCommentCalls, 0u);
	EXPECT_EQ(theOpen.itsWindow->itsSaveStatus, xwZoneWindow::saveStatus_saved);
	const std::vector<std::string> theJournal = journalSince(theMark);
	EXPECT_NE(std::find(theJournal.begin(), theJournal.end(), "UpdateZone entries="), theJournal.end());
}

TEST_F(ZoneWindowSaving, AFailedSaveAbortsAPendingClose)
{
	Json::Value theChange;
	Json::Value theFault;
	theFault["type"] = "UpdateZone";
	theFault["error"]["code"] = 16385;
	theFault["error"]["message"] = "The zone is locked by the test.";
	theChange["faults"].append(theFault);
	// The fault is part of the server's start data, so every UpdateZone in this test is answered
	// with that error.
	start(theChange);
	// The flag goes to makeWindow: with false, the failed save cancels the close and the window
	// stays; with true, the window closes in spite of the failure.
	for (const bool theIgnore : {false, true})
	{
		SCOPED_TRACE(theIgnore);
		const openWindow theOpen = makeWindow(theIgnore);
		theOpen.itsWindow->openZone(zone(100));
		ASSERT_TRUE(settle(theOpen));
		ASSERT_TRUE(theOpen.itsWindow->doSetRecordData(rowOf(theOpen.itsWindow, "www", kARecord), "192.0.2.82"));
		// Closing with save option 1 starts the save; the close waits for it.
		ASSERT_TRUE(theOpen.itsWindow->wantsToClose(false, 1));
		ASSERT_TRUE(theOpen.itsWindow->itsIsSaving);
		// While a save is running, a further request to close is turned down.
		EXPECT_FALSE(theOpen.itsWindow->wantsToClose(false, 3));
		theOpen.itsWindow->attemptClose(false);
		// gone() has to be tested first: once the window has closed, itsIsSaving can no longer be
		// read through its pointer.
		ASSERT_TRUE(xwtest::idleUntil([&] { return theOpen.gone() || !theOpen.itsWindow->itsIsSaving; }, 30000));
		if (theIgnore)
		{
			EXPECT_TRUE(xwtest::idleUntil([&] { return theOpen.gone(); }));
			continue;
		}
		ASSERT_FALSE(theOpen.gone());
		EXPECT_EQ(theOpen.itsWindow->itsSaveStatus, xwZoneWindow::saveStatus_failed);
		EXPECT_EQ(theOpen.itsWindow->getState(), qvController::state_running);
		// The edits and the undo history survive the failure, so the user can correct the cause
		// and save again.
		EXPECT_TRUE(theOpen.itsWindow->isDirty());
		EXPECT_TRUE(theOpen.itsWindow->canUndo());
		const std::vector<std::string> theMessages = takeMessages();
		EXPECT_NE(std::find(theMessages.begin(), theMessages.end(), "The zone is locked by the test."),
		          theMessages.end());
	}
}

TEST_F(ZoneWindowSaving, ServerMessagesLeaveTheReloadToTheCaller)
{
	start();
	xwtest::Receiver* const theReceiver = xwtest::makeWindow<xwtest::Receiver>(gApp);
	const openWindow theOpen = open(108);
	ASSERT_TRUE(insert(theOpen.itsWindow, "host", kARecord, "192.0.2.77"));
	const std::string theComment = "with messages";
	ASSERT_TRUE(save(theOpen, &theComment, true));
	EXPECT_EQ(theOpen.itsWindow->itsSaveStatus, xwZoneWindow::saveStatus_savedWithMessages);
	EXPECT_NE(theOpen.itsWindow->itsRecords.getNthRecord(rowOf(theOpen.itsWindow, "host", kARecord))->recordID(),
	          0xFFFFFFFFu);
	// After a save with messages the window has the new IDs and is clean, but it sends no saved
	// notification and keeps its undo session until the reload.
	EXPECT_EQ(theReceiver->dataOf(xwZoneWindow::kZoneSavedNotification).size(), 0u);
	EXPECT_TRUE(theOpen.itsWindow->canUndo());
	EXPECT_FALSE(theOpen.itsWindow->isDirty());
	// The caller reloads: a new session.
	theOpen.itsWindow->doReload();
	ASSERT_TRUE(settle(theOpen));
	EXPECT_FALSE(theOpen.itsWindow->canUndo());
	theReceiver->attemptClose(false);
}

TEST_F(ZoneWindowSaving, ClosingWithTheAskOption)
{
	start();
	const openWindow theOpen = open(100);
	xwZoneWindow* const theWindow = theOpen.itsWindow;
	EXPECT_TRUE(theWindow->wantsToClose(false, 3));
	ASSERT_TRUE(theWindow->doSetRecordData(rowOf(theWindow, "www", kARecord), "192.0.2.83"));
	// Marked once before the loop, so itsSaves is a running total: 0, 0, then 1.
	const size_t theMark = mark();
	struct answerCase
	{
		int itsAnswer;
		bool itsQuitting;
		bool itsMayClose;
		size_t itsSaves;
	};
	// The order matters: cancel and no leave the window dirty, so the next case still has
	// something to ask about. Yes cleans it and must come last.
	const answerCase kCases[] = {{qvDialogManager::answer_cancel, false, false, 0},
	                             {qvDialogManager::answer_no, true, true, 0},
	                             {qvDialogManager::answer_yes, false, true, 1}};
	for (const answerCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsAnswer);
		dialogs().itsShown.clear();
		dialogs().itsAnswers = {theCase.itsAnswer};
		// wantsToClose only answers whether the window may close and does not close it, so all
		// three cases can use the same window.
		EXPECT_EQ(theWindow->wantsToClose(theCase.itsQuitting, 3), theCase.itsMayClose);
		ASSERT_EQ(dialogs().itsShown.size(), 1u);
		EXPECT_EQ(dialogs().itsShown[0], std::string("Do you want to save changes to the zone \"bind.example.\" before ") +
		                                     (theCase.itsQuitting ? "quitting?" : "closing?"));
		// A yes only starts the save, so the journal is read after the window has settled.
		ASSERT_TRUE(settle(theOpen));
		EXPECT_EQ(countOf(journalSince(theMark), "UpdateZone"), theCase.itsSaves);
	}
	EXPECT_FALSE(theWindow->isDirty());
	// Any other option lets the window go.
	ASSERT_TRUE(theWindow->doSetRecordData(rowOf(theWindow, "www", kARecord), "192.0.2.84"));
	EXPECT_TRUE(theWindow->wantsToClose(false, 2));
}
}

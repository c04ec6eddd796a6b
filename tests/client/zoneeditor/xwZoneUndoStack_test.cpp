// The zone undo stack over a small zone and a recording window: undo and redo by operation, the
// created-records set, and the change list a save sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "datastruct/qvRecordChangeList.h"
#include "datastruct/qvRecordCollection.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwZone.h"
#include "engine/xwZoneUndoStack.h"
#include "util/qvProperties.h"

namespace
{
// Records what the stack asks of its window.
class RecordingWindow : public xwZoneUndoStack::zoneWindow
{
public:
	void syntaxCheckRecord(qvResourceRecord* inRecord) override { itsChecked.push_back(inRecord); }
	void setDirtyFlag(bool inDirty) override { itsDirty.push_back(inDirty); }
	const xwZone* getZone() const override { return itsZone; }
	const xwServer* getServer() const override { return itsServer; }

	std::vector<qvResourceRecord*> itsChecked;
	// Each call is kept in order, so a test can check how often the flag was set as well as its
	// last value.
	std::vector<bool> itsDirty;
	const xwZone* itsZone = nullptr;
	const xwServer* itsServer = nullptr;
};

// A record built with an ID stands for one the server already has; the tests build new records
// with the constructor that takes no ID. With the default empty TTL, changes() prints no "/ttl"
// part for the record.
qvResourceRecord savedRecord(un32 inID, const std::string& inName, qvResRecType inType, const std::string& inData,
                             const std::string& inTTL = "")
{
	return qvResourceRecord(nullptr, inID, inName, inTTL, inType, inData, "", 0, true);
}

class ZoneUndoStackTest : public ::testing::Test
{
protected:
	// Each test starts from ten saved records added in ID order, so the record with ID n sits at
	// row n - 1: row 3 is the A record of "www" with ID 4, row 5 is "mail" with ID 6. The row
	// numbers and prev IDs in the expected lists rest on this, so adding or moving a record here
	// shifts them.
	void SetUp() override
	{
		// The configuration is global, so it is cleared here and again in TearDown() to keep a
		// setting of one test out of the next.
		gConfig.clear();
		itsServer = new xwServer(5, "ns1.example.com.", "", qvIPv6(10, 0, 0, 5), qvIPv6(), qvPlatform(0),
		                         serverState_ok, "status", 53, voskNameServerType_bind, voskNameServerSubType_bind9,
		                         "server type", "", "", true, true, true, true, true, true, true, true, true, true);
		// A dynamic zone does not keep comments; a static one does.
		itsPlainZone = std::make_unique<xwZone>("example.com.", 10, nullptr, zt_master, true, voskZoneCategory_dynamic,
		                                        false, false, "", "", "", "", true);
		itsCommentZone = std::make_unique<xwZone>("example.com.", 11, nullptr, zt_master, true,
		                                          voskZoneCategory_static, false, false, "", "", "", "", true);
		itsWindow.itsServer = itsServer;
		itsWindow.itsZone = itsCommentZone.get();
		// This is the value the default TTL tests expect on the "before" side of the change list.
		itsRecords.setDefaultTTL("3600");
		itsRecords.addRecord(savedRecord(1, "", kSOARecord, "ns1\thostmaster\t1\t3600\t600\t86400\t300"));
		itsRecords.addRecord(savedRecord(2, "", kNSRecord, "ns1"));
		itsRecords.addRecord(savedRecord(3, "ns1", kARecord, "10.0.0.1"));
		itsRecords.addRecord(savedRecord(4, "www", kARecord, "10.0.0.2"));
		itsRecords.addRecord(savedRecord(5, "www", kAAAARecord, "2001:db8::2"));
		itsRecords.addRecord(savedRecord(6, "mail", kARecord, "10.0.0.3"));
		itsRecords.addRecord(savedRecord(7, "", kMXRecord, "10\tmail"));
		itsRecords.addRecord(savedRecord(8, "ftp", kCNAMERecord, "www"));
		itsRecords.addRecord(savedRecord(9, "", kTXTRecord, "v=spf1 -all"));
		itsRecords.addRecord(savedRecord(10, "_sip._tcp", kSRVRecord, "0\t5\t5060\tsip"));
		// The stack gets the addresses of the window and both collections, so these must outlive
		// it. The ten records went in without any action being reported, which is why they count
		// as saved and the change list starts empty.
		itsStack = std::make_unique<xwZoneUndoStack>(&itsWindow, &itsRecords, &itsStatements);
		itsStack->startNewSession();
	}
	void TearDown() override
	{
		// The stack goes first, while the window and the collections it points to still exist.
		itsStack.reset();
		gConfig.clear();
	}

	// The result is null past the last row; createdRows() ends its loop on that.
	qvResourceRecord* row(un32 inRow) { return itsRecords.getNthRecord(inRow); }

	// The window's edits: change the collection, and tell the stack.
	qvResourceRecord* insert(un32 inRow, const qvResourceRecord& inRecord)
	{
		// The record goes into the collection first, because the action is recorded with the
		// pointer to the stored record and not with inRecord.
		qvResourceRecord* theRecord = itsRecords.addRecord(inRecord, static_cast<int>(inRow));
		itsStack->addCreateAction(inRow, theRecord, action_create);
		return theRecord;
	}
	bool modify(un32 inRow, const std::function<void(qvResourceRecord&)>& inChange)
	{
		// This is a copy by value and has to be taken before the callback runs, since inChange
		// edits the stored record in place. The stack compares the two states, and its result
		// tells whether an action was recorded.
		const qvResourceRecord theBefore = *row(inRow);
		inChange(*row(inRow));
		return itsStack->addModifyAction(inRow, theBefore, row(inRow));
	}
	void changeType(un32 inRow, qvResRecType inType, const std::string& inData)
	{
		const qvResourceRecord theBefore = *row(inRow);
		// setRecordType() can put a new object in the row, so the stack hears of the old pointer
		// before the call and of the new one after it. Without this pair the created set could not
		// follow the record from one object to the next.
		itsStack->notifyOfDeletedRecord(row(inRow));
		qvResourceRecord* theRecord = itsRecords.setRecordType(row(inRow), inType);
		itsStack->notifyOfNewRecord(theRecord);
		// Setting the data before the action is added makes the new type and the new data one
		// modify, so a single undo takes back both.
		theRecord->setData(inData);
		itsStack->addModifyAction(inRow, theBefore, theRecord);
	}
	void remove(un32 inRow)
	{
		// The order is the reverse of insert(): the stack is told while the record still exists,
		// because the pointer is invalid once deleteRecord() has run.
		itsStack->addDeleteAction(inRow, row(inRow), action_delete);
		itsRecords.deleteRecord(row(inRow));
	}
	void setDefaultTTL(const std::string& inTTL)
	{
		// Only the new value is passed. At this point the collection still holds the old one,
		// which is the value an undo has to bring back.
		itsStack->addModifyDefaultTTL(inTTL);
		itsRecords.setDefaultTTL(inTTL);
	}
	void undo()
	{
		// The inserted rows, the deleted rows and the SOA-or-TTL flag are left in the fixture,
		// where the test checks them after the call.
		itsStack->doUndo(itsInserted, itsDeleted, itsSOAOrTTL);
	}
	void redo()
	{
		itsStack->doRedo(itsInserted, itsDeleted, itsSOAOrTTL);
	}

	// One line per entry: type letter, rows, prevRecordID, then the records' names, types and data.
	std::vector<std::string> changes(bool inFold = true)
	{
		qvRecordChangeList theList;
		itsStack->generateChangeList(theList, inFold);
		std::vector<std::string> theLines;
		for (const auto& theEntry : theList)
		{
			static const char* const kLetters = "ICMDX";
			auto theText = [](const qvResourceRecord& inRecord) {
				// A record that holds only a comment is not blank here. It prints as
				// "/Comment//#hosts below", with the name and the data both empty.
				if (inRecord.empty(true) && inRecord.comment().empty())
					return std::string("-");
				std::string theLine = inRecord.name() + "/" + qvResourceRecord::typeAsString(inRecord.type()) + "/" +
				                      inRecord.data();
				// For $TTL the value is the whole content, so it is printed even when empty; other
				// records show a TTL only if they have their own.
				if (inRecord.type() == kControlTTL || !inRecord.ttl().empty())
					theLine += "/ttl " + inRecord.ttl();
				if (!inRecord.comment().empty())
					theLine += "/#" + inRecord.comment();
				// New records have no ID yet and print none, which tells them apart from a saved
				// record that is sent again as a create after a rename.
				if (inRecord.recordID() != kNoRecordID)
					theLine += "/id " + std::to_string(inRecord.recordID());
				return theLine;
			};
			// The entry type is the index into the letters. Values above 3 are held at 4 and print
			// X, so an unexpected type shows up in the failed comparison instead of reading past
			// the string.
			std::string theLine(1, kLetters[std::min(static_cast<int>(theEntry.type), 4)]);
			theLine += " " + std::to_string(theEntry.newRecNo);
			if (theEntry.type == qvRecordChangeList::type_create)
				theLine += " prev " + (theEntry.prevRecordID == kNoRecordID ? std::string("none")
				                                                            : std::to_string(theEntry.prevRecordID));
			theLine += " " + theText(theEntry.before) + " > " + theText(theEntry.after);
			theLines.push_back(theLine);
		}
		return theLines;
	}

	// How many rows of the zone count as created in the session.
	un32 createdRows()
	{
		un32 theCount = 0;
		// Only the zone's records are counted; the statements collection is not walked.
		for (un32 i = 0; row(i); ++i)
			theCount += itsStack->isNewlyCreated(row(i)) ? 1 : 0;
		return theCount;
	}

	xwServer* itsServer = nullptr;
	std::unique_ptr<xwZone> itsPlainZone;
	std::unique_ptr<xwZone> itsCommentZone;
	RecordingWindow itsWindow;
	qvRecordCollection itsRecords{"example.com."};
	qvRecordCollection itsStatements{"example.com."};
	std::unique_ptr<xwZoneUndoStack> itsStack;
	std::vector<un32> itsInserted;
	std::vector<un32> itsDeleted;
	bool itsSOAOrTTL = false;
};
} // namespace

// Row 7 goes to "ftp2" and back to "www". Both actions stay on the stack, so isModified() is still
// true, but the change list compares the first state with the present one and drops the record.
// The owner change from "www" to "Www" is sent as one modify, not as the delete and create that a
// real rename gives.
TEST_F(ZoneUndoStackTest, ChangedBackIsNotSentButALetterCaseChangeIs)
{
	modify(7, [](qvResourceRecord& ioRecord) { ioRecord.setData("ftp2"); });
	modify(7, [](qvResourceRecord& ioRecord) { ioRecord.setData("www"); });
	modify(3, [](qvResourceRecord& ioRecord) { ioRecord.setName("Www"); });
	EXPECT_TRUE(itsStack->isModified(row(7)));
	EXPECT_EQ(changes(), (std::vector<std::string>{"M 3 www/A/10.0.0.2/id 4 > Www/A/10.0.0.2/id 4"}));
}

TEST_F(ZoneUndoStackTest, AnEqualModifyRecordsNothing)
{
	const qvResourceRecord theSame = *row(3);
	// The copy and the stored record are equal, so the call returns false and leaves neither an
	// action to undo nor a mark on the record.
	EXPECT_FALSE(itsStack->addModifyAction(3, theSame, row(3)));
	EXPECT_EQ(itsStack->getUndoActionType(), action_none);
	EXPECT_FALSE(itsStack->isModified(row(3)));
	// The letter case counts here.
	EXPECT_TRUE(modify(3, [](qvResourceRecord& ioRecord) { ioRecord.setName("WWW"); }));
	EXPECT_EQ(itsStack->getUndoActionType(), action_modify);
}

// Two operations are undone one at a time. The window is told about the dirty flag when the saved
// state is reached or left, not at each step.
TEST_F(ZoneUndoStackTest, UndoRedoAndTheDirtyFlag)
{
	remove(5);
	// No earlier copy is passed for this kind of action, only the new state, so the record is
	// changed before the stack is told.
	row(3)->setEnabled(false);
	EXPECT_TRUE(itsStack->addEnableDisableAction(3, row(3), false));
	EXPECT_EQ(itsStack->getUndoActionType(), action_disable);

	undo(); // the disable
	EXPECT_TRUE(row(3)->isEnabled());
	// The delete is still on the stack, so the zone remains changed and the window is not called.
	EXPECT_TRUE(itsWindow.itsDirty.empty());
	undo(); // the delete
	EXPECT_EQ(itsInserted, std::vector<un32>{5});
	EXPECT_EQ(row(5)->name(), "mail");
	EXPECT_EQ(row(5)->recordID(), 6u);
	// The last operation is undone, so the zone equals the saved state and the flag is cleared
	// once.
	EXPECT_EQ(itsWindow.itsDirty, std::vector<bool>{false});
	EXPECT_EQ(itsStack->getUndoActionType(), action_none);
	EXPECT_EQ(itsStack->getRedoActionType(), action_delete);
	EXPECT_TRUE(changes().empty());

	redo();
	EXPECT_EQ(itsDeleted, std::vector<un32>{5});
	// With "mail" gone again, the MX record moves up from row 6 to row 5.
	EXPECT_EQ(row(5)->type(), kMXRecord);
	EXPECT_EQ(itsWindow.itsDirty, (std::vector<bool>{false, true}));
	EXPECT_EQ(changes(), (std::vector<std::string>{"D -1 mail/A/10.0.0.3/id 6 > -"}));

	// A new edit after an undo ends the redo.
	EXPECT_EQ(itsStack->getRedoActionType(), action_disable);
	modify(2, [](qvResourceRecord& ioRecord) { ioRecord.setData("10.0.0.9"); });
	EXPECT_EQ(itsStack->getRedoActionType(), action_none);
	EXPECT_EQ(changes(), (std::vector<std::string>{"D -1 mail/A/10.0.0.3/id 6 > -",
	                                               "M 2 ns1/A/10.0.0.1/id 3 > ns1/A/10.0.0.9/id 3"}));
}

// A create and its later modify fold into one create that carries the latest data, 10.0.0.8. Once
// the row is deleted nothing is left to send, because the server never had the record.
TEST_F(ZoneUndoStackTest, CreatedThenDeletedIsNotSent)
{
	insert(4, qvResourceRecord(nullptr, "new", "", kARecord, "10.0.0.7", "", 0, true));
	EXPECT_TRUE(itsStack->isNewlyCreated(row(4)));
	modify(4, [](qvResourceRecord& ioRecord) { ioRecord.setData("10.0.0.8"); });
	EXPECT_EQ(changes(), (std::vector<std::string>{"C 4 prev 4 - > new/A/10.0.0.8"}));
	remove(4);
	EXPECT_EQ(createdRows(), 0u);
	EXPECT_TRUE(changes().empty());
}

TEST_F(ZoneUndoStackTest, ChangedThenDeletedSendsTheRecordAsTheServerKnowsIt)
{
	modify(5, [](qvResourceRecord& ioRecord) { ioRecord.setData("10.0.0.33"); });
	modify(5, [](qvResourceRecord& ioRecord) { ioRecord.setComment("moved"); });
	remove(5);
	EXPECT_EQ(changes(), (std::vector<std::string>{"D -1 mail/A/10.0.0.3/id 6 > -"}));
}

TEST_F(ZoneUndoStackTest, ARenamedOwnerIsADeleteAndACreate)
{
	// The insert pushes the AAAA record of "www" (ID 5) down from row 4 to row 5, which is the row
	// renamed next.
	insert(4, qvResourceRecord(nullptr, "new", "", kARecord, "10.0.0.7", "", 0, true));
	modify(5, [](qvResourceRecord& ioRecord) { ioRecord.setName("web"); });
	// The nearest saved record above row 5 is row 3 (ID 4); the created row 4 has no ID.
	EXPECT_EQ(changes(), (std::vector<std::string>{"D -1 www/AAAA/2001:db8::2/id 5 > -", "C 4 prev 4 - > new/A/10.0.0.7",
	                                               "C 5 prev 4 - > web/AAAA/2001:db8::2/id 5"}));
}

TEST_F(ZoneUndoStackTest, BlankRecordsGoWhereTheServerKeepsThem)
{
	struct blankCase
	{
		bool zoneKeepsComments;
		bool sent;
	};
	for (const blankCase& theCase : {blankCase{false, true}, blankCase{true, false}})
	{
		// The same comment-only record is tried in both zones: it is in the change list for
		// itsPlainZone and left out for itsCommentZone. Each pass starts a new session, so the
		// create of the pass before does not count.
		itsWindow.itsZone = theCase.zoneKeepsComments ? itsCommentZone.get() : itsPlainZone.get();
		itsStack->startNewSession();
		insert(3, qvResourceRecord(nullptr, "", "", kUnknownRecord, "", "hosts below", 0, true));
		const std::vector<std::string> theChanges = changes();
		EXPECT_EQ(theChanges, theCase.sent ? std::vector<std::string>{"C 3 prev 3 - > /Comment//#hosts below"}
		                                   : std::vector<std::string>{})
		    << theCase.zoneKeepsComments;
		// The record is taken out of the collection without telling the stack, which puts the ten
		// saved records back in place for the next pass.
		itsRecords.deleteRecord(row(3));
	}
}

// Both changes fold into one modify from the first old value to the last new one, 3600 to "1h".
// After one undo the list still starts from the saved 3600 and now ends at 7200.
TEST_F(ZoneUndoStackTest, TwoDefaultTTLChangesAreOneModify)
{
	setDefaultTTL("7200");
	setDefaultTTL("1h");
	EXPECT_EQ(changes(), (std::vector<std::string>{"M -1 /$TTL//ttl 3600 > /$TTL//ttl 1h"}));
	undo();
	EXPECT_EQ(itsRecords.getDefaultTTL(), "7200");
	EXPECT_TRUE(itsSOAOrTTL);
	EXPECT_EQ(changes(), (std::vector<std::string>{"M -1 /$TTL//ttl 3600 > /$TTL//ttl 7200"}));
}

TEST_F(ZoneUndoStackTest, AStaleReferenceCountsAsUnchanged)
{
	// Actions 0 to 7, each an operation of its own, so action 7 belongs to operation 8.
	for (int i = 0; i < 8; ++i)
		modify(2, [i](qvResourceRecord& ioRecord) { ioRecord.setData("10.0.1." + std::to_string(i)); });
	const xwZoneUndoStack::undoAction* theAction = nullptr;
	ASSERT_TRUE(itsStack->getAction(7, theAction));
	const std::string theValid = itsStack->generateReference(7);
	EXPECT_EQ(itsStack->parseReference(theValid), 7u);
	// A reference names an action and its operation, and both must fit: "7|2" has a real action
	// but the wrong operation, and "8|9" points past the last action, 7. Texts that do not have
	// exactly two numbers also give kNoAction.
	for (const char* theStale : {"7|2", "7|", "x|1", "7|1|2", "8|9", "7", ""})
		EXPECT_EQ(itsStack->parseReference(theStale), xwZoneUndoStack::kNoAction) << theStale;

	row(6)->properties().putString(xwZoneUndoStack::kFirstActionKey, "7|2");
	row(6)->setData("20\tmail");
	EXPECT_FALSE(itsStack->isModified(row(6)));
	EXPECT_EQ(itsStack->getFirstAction(row(6)), action_none);
	EXPECT_EQ(itsStack->getOriginalFormat(row(6)), nullptr);
	EXPECT_EQ(changes(), (std::vector<std::string>{"M 2 ns1/A/10.0.0.1/id 3 > ns1/A/10.0.1.7/id 3"}));
}

TEST_F(ZoneUndoStackTest, ATypeChangeKeepsTheCreatedSetTrue)
{
	insert(4, qvResourceRecord(nullptr, "new", "", kARecord, "10.0.0.7", "", 0, true));
	changeType(4, kCNAMERecord, "www");
	EXPECT_TRUE(itsStack->isNewlyCreated(row(4)));
	// The count guards against both errors, the old object still being counted and the new one
	// being missed.
	EXPECT_EQ(createdRows(), 1u);
	EXPECT_EQ(changes(), (std::vector<std::string>{"C 4 prev 4 - > new/CNAME/www"}));
	undo(); // back to the A record: a new object, still the created one
	EXPECT_EQ(row(4)->type(), kARecord);
	EXPECT_TRUE(itsStack->isNewlyCreated(row(4)));
	EXPECT_EQ(createdRows(), 1u);
	undo(); // the create
	EXPECT_EQ(createdRows(), 0u);
	// The undone create removes the row, so the saved AAAA record moves back up to row 4.
	EXPECT_EQ(row(4)->name(), "www");

	// A saved record whose type is changed and changed back is not created.
	changeType(3, kCNAMERecord, "ftp");
	undo();
	EXPECT_EQ(row(3)->type(), kARecord);
	EXPECT_FALSE(itsStack->isNewlyCreated(row(3)));
	EXPECT_EQ(createdRows(), 0u);
	redo();
	EXPECT_EQ(row(3)->type(), kCNAMERecord);
	// A saved record keeps its ID through the type change, so it is sent as a modify and not as a
	// delete and a create.
	EXPECT_EQ(changes(), (std::vector<std::string>{"M 3 www/A/10.0.0.2/id 4 > www/CNAME/ftp/id 4"}));
}

TEST_F(ZoneUndoStackTest, AScriptedSessionGivesTheListInTheServersOrder)
{
	// There are ten records, so row 10 is the end of the zone. The later delete at row 5 and
	// insert at row 1 cancel out, which leaves this record at row 10 in the list.
	insert(10, qvResourceRecord(nullptr, "api", "", kARecord, "10.0.0.20", "", 0, true));
	modify(2, [](qvResourceRecord& ioRecord) { ioRecord.setData("10.0.0.11"); });
	modify(7, [](qvResourceRecord& ioRecord) { ioRecord.setName("files"); });
	remove(5);
	insert(1, qvResourceRecord(nullptr, "", "", kNSRecord, "ns2", "", 0, true));
	row(4)->setEnabled(false);
	itsStack->addEnableDisableAction(4, row(4), false);
	// Rows are those at the end of the session, not at the time of the edit: "ns1" was changed at
	// row 2 and is listed at row 3 because of the insert above it. Deletes come first, the disable
	// goes ahead of the creates, the creates follow by row, and the data change is last.
	EXPECT_EQ(changes(), (std::vector<std::string>{
	                         "D -1 mail/A/10.0.0.3/id 6 > -",
	                         "D -1 ftp/CNAME/www/id 8 > -",
	                         "M 4 www/A/10.0.0.2/id 4 > www/A/10.0.0.2/id 4",
	                         "C 1 prev 1 - > /NS/ns2",
	                         "C 7 prev 7 - > files/CNAME/www/id 8",
	                         "C 10 prev 10 - > api/A/10.0.0.20",
	                         "M 3 ns1/A/10.0.0.1/id 3 > ns1/A/10.0.0.11/id 3",
	                     }));
	qvRecordChangeList theList;
	itsStack->generateChangeList(theList, true);
	// changes() does not print the enabled state, so both sides of entry 2 look the same there and
	// the state is checked on the entry itself.
	EXPECT_FALSE(theList.getNthEntry(2).after.isEnabled());
}

TEST_F(ZoneUndoStackTest, GenerateStatementsComeFromTheirOwnCollection)
{
	// This statement has an ID and no action, so it is part of the saved state and serves as the
	// prev record for the new one.
	itsStatements.addRecord(savedRecord(40, "", kControlGenerate, "1-5\thost$\tA\t10.0.2.$"));
	qvResourceRecord* theStatement =
	    itsStatements.addRecord(qvResourceRecord(nullptr, "", "", kControlGenerate, "1-9\tpc$\tA\t10.0.3.$", "", 0, true));
	// Row 1 counts within the statements. The same numbering comes back in itsDeleted after the
	// undo, while the ten zone records stay untouched.
	itsStack->addCreateAction(1, theStatement, action_create);
	EXPECT_EQ(changes(), (std::vector<std::string>{"C -1 prev 40 - > /$GENERATE/1-9\tpc$\tA\t10.0.3.$"}));
	undo();
	EXPECT_EQ(itsDeleted, std::vector<un32>{1});
	EXPECT_EQ(itsStatements.size(), 1u);
	EXPECT_EQ(itsRecords.size(), 10u);
	redo();
	EXPECT_EQ(itsStatements.size(), 2u);
	EXPECT_EQ(changes().size(), 1u);
}

// The window's SOA change alters the SOA record and the default TTL in one operation.
TEST_F(ZoneUndoStackTest, AnOperationOfTwoKindsIsUndoneAndRedoneByEachKind)
{
	const qvResourceRecord theSOA = *row(0);
	// Actions added between startOperation() and endOperation() form one operation, so one undo()
	// or redo() covers both of them.
	itsStack->startOperation();
	modify(0, [](qvResourceRecord& ioRecord) { ioRecord.setData("ns1\thostmaster\t2\t3600\t600\t86400\t60"); });
	setDefaultTTL("60");
	itsStack->endOperation();
	// The default TTL comes first in the list although the SOA record was changed first, so the
	// list does not follow the order of the edits.
	const std::vector<std::string> theChanged = {"M -1 /$TTL//ttl 3600 > /$TTL//ttl 60",
	                                             "M 0 /SOA/ns1\thostmaster\t1\t3600\t600\t86400\t300/id 1 > "
	                                             "/SOA/ns1\thostmaster\t2\t3600\t600\t86400\t60/id 1"};
	EXPECT_EQ(changes(), theChanged);

	undo();
	EXPECT_TRUE(itsSOAOrTTL);
	EXPECT_EQ(row(0)->type(), kSOARecord);
	EXPECT_EQ(row(0)->data(), theSOA.data());
	EXPECT_EQ(itsRecords.getDefaultTTL(), "3600");
	EXPECT_EQ(itsRecords.size(), 10u);
	EXPECT_TRUE(changes().empty());
	// One call with false shows that a single undo took the zone all the way back to the saved
	// state.
	EXPECT_EQ(itsWindow.itsDirty, std::vector<bool>{false});

	redo();
	EXPECT_TRUE(itsSOAOrTTL);
	EXPECT_EQ(row(0)->data(), "ns1\thostmaster\t2\t3600\t600\t86400\t60");
	EXPECT_EQ(itsRecords.getDefaultTTL(), "60");
	EXPECT_EQ(changes(), theChanged);
}

TEST_F(ZoneUndoStackTest, RollbackDiscardsTheOpenOperation)
{
	modify(2, [](qvResourceRecord& ioRecord) { ioRecord.setData("10.0.0.11"); });
	itsStack->startOperation();
	modify(3, [](qvResourceRecord& ioRecord) { ioRecord.setData("10.0.0.12"); });
	modify(5, [](qvResourceRecord& ioRecord) { ioRecord.setData("10.0.0.13"); });
	// The two actions of the open operation are dropped and cannot be redone. The first modify was
	// an operation of its own and remains as action 0.
	itsStack->rollbackOperation();
	EXPECT_EQ(itsStack->getUndoActionType(), action_modify);
	EXPECT_EQ(itsStack->getRedoActionType(), action_none);
	const xwZoneUndoStack::undoAction* theAction = nullptr;
	EXPECT_TRUE(itsStack->getAction(0, theAction));
	EXPECT_FALSE(itsStack->getAction(1, theAction));
	// The records keep their state but their references are stale.
	EXPECT_FALSE(itsStack->isModified(row(3)));
	EXPECT_EQ(row(3)->data(), "10.0.0.12");
}

TEST_F(ZoneUndoStackTest, BaseKinds)
{
	// The kinds that name a user's gesture reduce to the basic kind they amount to, such as paste
	// to create and cut to delete; a basic kind gives itself.
	const std::vector<std::pair<xwZoneEditAction, xwZoneEditAction>> kCases = {
	    {action_none, action_none},           {action_create, action_create},
	    {action_modifyDefaultTTL, action_modifyDefaultTTL},
	    {action_cut, action_delete},          {action_paste, action_create},
	    {action_enable, action_modify},       {action_disable, action_modify},
	    {action_dragAndDropInsert, action_create}, {action_dragAndDropMove, action_move},
	    {action_duplicate, action_create},
	};
	for (const auto& [theKind, theBase] : kCases)
		EXPECT_EQ(itsStack->getBaseAction(theKind), theBase) << theKind;
}

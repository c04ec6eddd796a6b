// Every edit of the records of one open zone, for undo and redo by whole operations, for telling
// which records were created or changed since the zone was opened or last saved, and for the
// record change list that a save sends. A record's link to the stack is its "first action"
// property: a reference ("index|operation") to the first action that touched it in this session.
// Main thread only.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "datastruct/qvResourceRecord.h"
#include "engine/xwZoneEditAction.h"
#include "qvTypes.h"

class qvRecordChangeList;
class qvRecordCollection;
class xwServer;
class xwZone;

class xwZoneUndoStack
{
public:
	// What the stack needs of its zone window.
	class zoneWindow
	{
	public:
		virtual ~zoneWindow() = default;
		// Checks a record the stack has put back into the collection.
		virtual void syntaxCheckRecord(qvResourceRecord* inRecord) = 0;
		virtual void setDirtyFlag(bool inDirty) = 0;
		virtual const xwZone* getZone() const = 0;
		virtual const xwServer* getServer() const = 0;
	};

	struct undoAction
	{
		xwZoneEditAction action = action_none;
		un32 operationID = 0;
		// The record's row at the time of the edit (0 for default-TTL changes).
		un32 recNo = 0;
		qvResourceRecord before;
		qvResourceRecord after;
		// Delete actions only: the record had been created in this session.
		bool createdInSession = false;
	};

	static constexpr un32 kNoAction = 0xFFFFFFFF;
	static inline const std::string kFirstActionKey = "first action";

	xwZoneUndoStack(zoneWindow* inWindow, qvRecordCollection* inRecords, qvRecordCollection* inControlStatements);
	xwZoneUndoStack(const xwZoneUndoStack&) = delete;
	xwZoneUndoStack& operator=(const xwZoneUndoStack&) = delete;

	// ---- Session and operations ----
	void startNewSession();
	void startOperation();
	void endOperation();
	// Discards the actions of the open operation; the records are left as they are.
	void rollbackOperation();

	// Room for that many more actions after the current one, before an edit of many records.
	void reserveActions(size_t inCount);

	// ---- Recording: true when an action was recorded ----
	// After the record was inserted at the row.
	bool addCreateAction(un32 inRecNo, qvResourceRecord* inRecord, xwZoneEditAction inAction);
	// After the record was changed.
	bool addModifyAction(un32 inRecNo, const qvResourceRecord& inBefore, qvResourceRecord* inRecord);
	// Before the record is removed from the collection.
	bool addDeleteAction(un32 inRecNo, qvResourceRecord* inRecord, xwZoneEditAction inAction);
	// The same for a record the caller removes right after: the action takes the record's fields
	// (its first action included) instead of a copy, and the collection keeps an empty record until then.
	bool addDeleteActionTaking(un32 inRecNo, qvResourceRecord* inRecord, xwZoneEditAction inAction);
	// After the flag was changed.
	bool addEnableDisableAction(un32 inRecNo, qvResourceRecord* inRecord, bool inEnable);
	// Before the new default TTL is stored.
	bool addModifyDefaultTTL(const std::string& inTTL);
	// Moves are recorded but can be neither undone nor redone.
	bool addMoveAction(un32 inOldRecNo, un32 inNewRecNo, qvResourceRecord* inRecord);
	bool addDragAndDropMoveAction(un32 inOldRecNo, un32 inNewRecNo, qvResourceRecord* inRecord);

	// ---- Queries ----
	xwZoneEditAction getUndoActionType() const;
	xwZoneEditAction getRedoActionType() const;
	bool getAction(un32 inIndex, const undoAction*& outAction) const;
	xwZoneEditAction getBaseAction(xwZoneEditAction inAction) const;
	std::string generateReference(un32 inIndex) const;
	// The index, or kNoAction for a malformed or stale reference.
	un32 parseReference(const std::string& inReference) const;
	un32 getFirstActionIndex(const qvResourceRecord& inRecord) const;
	xwZoneEditAction getFirstAction(const qvResourceRecord* inRecord) const;
	// The record as it was when the session started (blank for a created one), or null.
	const qvResourceRecord* getOriginalFormat(const qvResourceRecord* inRecord) const;
	bool isNewlyCreated(qvResourceRecord* inRecord) const;
	bool isModified(qvResourceRecord* inRecord) const;
	// Around a change of a record's type, which replaces the record object.
	void notifyOfNewRecord(qvResourceRecord* inRecord);
	void notifyOfDeletedRecord(qvResourceRecord* inRecord);

	// ---- Undo and redo of the last operation, or the next one ----
	void doUndo(std::vector<un32>& outInsertedRows, std::vector<un32>& outDeletedRows, bool& outSOAOrTTLChanged);
	void doRedo(std::vector<un32>& outInsertedRows, std::vector<un32>& outDeletedRows, bool& outSOAOrTTLChanged);

	// ---- Saving ----
	// What a save of the zone sends: deletes, creates and modifies worked out from the actions in
	// effect and the records' first actions, folded when asked, in the order the server applies.
	void generateChangeList(qvRecordChangeList& outList, bool inFoldOpposing) const;

private:
	bool addAction(xwZoneEditAction inAction, un32 inRecNo, const qvResourceRecord* inBefore,
	               const qvResourceRecord* inAfter, qvResourceRecord* inRecord, bool inCreatedInSession);
	// A new current action at the top of the stack (ending the possibility to redo), its records blank.
	undoAction& pushAction(xwZoneEditAction inAction, un32 inRecNo, bool inCreatedInSession);
	// addDeleteAction, or with inTake addDeleteActionTaking.
	bool recordDelete(un32 inRecNo, qvResourceRecord* inRecord, xwZoneEditAction inAction, bool inTake);
	// Whether deleting the record takes back a record created in this session.
	bool wasCreatedInSession(const qvResourceRecord& inRecord) const;
	void applyFirstActionProperty(qvResourceRecord* inRecord, un32 inIndex);
	// The collection an action works on: the control statements for creates and deletes of
	// $GENERATE statements.
	qvRecordCollection* collectionFor(const undoAction& inAction) const;
	// Overwrites the record at the row and keeps the created-records set true to the collection.
	qvResourceRecord* overwriteRecord(qvRecordCollection* inCollection, un32 inRecNo, const qvResourceRecord& inWith,
	                                  bool inUndo);
	bool blanksAllowed() const;

	std::vector<undoAction> itsStack;
	int32 itsCurrentIndex = -1;
	std::set<qvResourceRecord*> itsCreatedRecords;
	un32 itsOperationCounter = 0;
	bool isWithinOperation = false;
	zoneWindow* itsWindow;
	qvRecordCollection* itsRecords;
	qvRecordCollection* itsControlStatements;
};

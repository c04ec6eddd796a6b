/*
 * Keeps the edits of a zone window in one array with a cursor: entries up to itsCurrentIndex are
 * in effect, later ones can be redone. Entries sharing an operation number are undone and redone
 * together. An edited record carries a reference to its first entry, whose before state is what
 * the record is compared with on saving. Recording fills the array, doUndo and doRedo move the
 * cursor and replay stored copies into the collections, and generateChangeList reduces the entries
 * and the present records to the net changes.
 */
#include "engine/xwZoneUndoStack.h"

#include "datastruct/qvRecordChangeList.h"
#include "datastruct/qvRecordCollection.h"
#include "debug/qvInfoLog.h"
#include "engine/xwServer.h"
#include "engine/xwZone.h"
#include "util/qvProperties.h"
#include "util/qvStringUtils.h"
#include "voskdns/voskDNSServiceCapabilities.h"

namespace
{
// Reports a failed check under the given text.
void checkThat(bool inCondition, const char* inText)
{
	// With checks disabled a failed condition passes silently, so callers still guard the cases
	// they cannot go on with.
	if (!inCondition && qvInfoLog::checksEnabled())
		qvInfoLog::assertionFailed(__FILE__, __LINE__, inText);
}

bool sameNameNoCase(const std::string& inA, const std::string& inB)
{
	if (inA.size() != inB.size())
		return false;
	// The cast to unsigned char keeps bytes above 127 from reaching toUpper as negative numbers.
	for (size_t i = 0; i < inA.size(); ++i)
		if (qvStringUtils::toUpper(static_cast<unsigned char>(inA[i])) !=
		    qvStringUtils::toUpper(static_cast<unsigned char>(inB[i])))
			return false;
	return true;
}

bool sameInEveryField(const qvResourceRecord& inA, const qvResourceRecord& inB)
{
	// addAction and generateChangeList both compare through this one set of flags, so what counts
	// as unchanged while recording also counts as unchanged when saving.
	return qvResourceRecord::equal(inA, inB, true, false, false, false);
}
} // namespace

// inControlStatements may be null: undo and redo then work on inRecords alone, and saving skips
// the pass over the statements.
xwZoneUndoStack::xwZoneUndoStack(zoneWindow* inWindow, qvRecordCollection* inRecords,
                                 qvRecordCollection* inControlStatements)
    : itsWindow(inWindow), itsRecords(inRecords), itsControlStatements(inControlStatements)
{
}

// ---- Session and operations ----

void xwZoneUndoStack::startNewSession()
{
	// itsOperationCounter keeps running. A reference such as "0|3" left on a record by the
	// previous session then cannot match the new entry 0, which gets a higher operation number.
	itsStack.clear();
	itsCurrentIndex = -1;
	itsCreatedRecords.clear();
}

void xwZoneUndoStack::startOperation()
{
	qvAssert(!isWithinOperation);
	// The number is taken once here, and pushAction leaves it alone until endOperation, which is
	// what binds the entries together. Operations do not nest.
	++itsOperationCounter;
	isWithinOperation = true;
}

void xwZoneUndoStack::endOperation()
{
	qvAssert(isWithinOperation);
	isWithinOperation = false;
}

void xwZoneUndoStack::rollbackOperation()
{
	qvAssert(isWithinOperation);
	// Only the entries are dropped; changes already made to the records are not reverted here. The
	// number is not given back, so references to the dropped entries stay invalid when their
	// indexes are used again. Entries that could be redone are lost too.
	while (itsCurrentIndex >= 0 && itsStack[static_cast<size_t>(itsCurrentIndex)].operationID == itsOperationCounter)
		--itsCurrentIndex;
	itsStack.resize(static_cast<size_t>(itsCurrentIndex + 1));
	isWithinOperation = false;
}

// ---- Recording ----

bool xwZoneUndoStack::addAction(xwZoneEditAction inAction, un32 inRecNo, const qvResourceRecord* inBefore,
                                const qvResourceRecord* inAfter, qvResourceRecord* inRecord, bool inCreatedInSession)
{
	// A create has only an after state and a delete only a before state; modifications bring both.
	qvAssert(inBefore || inAfter);
	const xwZoneEditAction theBase = getBaseAction(inAction);
	qvAssert(!inCreatedInSession || theBase == action_delete);
	// An edit that changes nothing returns before pushAction, so it neither adds an undo step nor
	// discards what can be redone.
	if ((theBase == action_modify || theBase == action_modifyDefaultTTL) && inBefore && inAfter &&
	    sameInEveryField(*inBefore, *inAfter))
		return false;
	undoAction& theAction = pushAction(inAction, inRecNo, inCreatedInSession);
	if (inBefore)
		theAction.before = *inBefore;
	if (inAfter)
		theAction.after = *inAfter;
	// The reference is written to the live record after both copies are stored, so the copies do
	// not gain it here. That is why doRedo has to write it again.
	applyFirstActionProperty(inRecord, static_cast<un32>(itsCurrentIndex));
	return true;
}

xwZoneUndoStack::undoAction& xwZoneUndoStack::pushAction(xwZoneEditAction inAction, un32 inRecNo,
                                                         bool inCreatedInSession)
{
	// A new edit ends the possibility to redo.
	itsStack.resize(static_cast<size_t>(itsCurrentIndex + 1));
	// Outside startOperation and endOperation each entry is an operation of its own and takes a
	// fresh number.
	if (!isWithinOperation)
		++itsOperationCounter;
	// The returned reference into the array holds only until the next entry is added, so callers
	// fill it in at once.
	undoAction& theAction = itsStack.emplace_back();
	theAction.action = inAction;
	theAction.operationID = itsOperationCounter;
	theAction.recNo = inRecNo;
	theAction.createdInSession = inCreatedInSession;
	itsCurrentIndex = static_cast<int32>(itsStack.size() - 1);
	return theAction;
}

void xwZoneUndoStack::applyFirstActionProperty(qvResourceRecord* inRecord, un32 inIndex)
{
	// Moves never become a first action, as they hold no earlier state to compare a record with.
	if (!inRecord || inIndex >= itsStack.size() || getBaseAction(itsStack[inIndex].action) == action_move)
		return;
	// Only the first edit is linked, so later edits still compare with the oldest state. A stale
	// reference reads as kNoAction and is replaced.
	if (getFirstActionIndex(*inRecord) == kNoAction)
		inRecord->properties().putString(kFirstActionKey, generateReference(inIndex));
}

void xwZoneUndoStack::reserveActions(size_t inCount)
{
	// Counted from the cursor, not from the array's size, because the next push cuts off the
	// entries that could be redone. With 10 entries, the cursor at 6 and 5 actions to come, room
	// for 12 is enough.
	itsStack.reserve(static_cast<size_t>(itsCurrentIndex + 1) + inCount);
}

bool xwZoneUndoStack::addCreateAction(un32 inRecNo, qvResourceRecord* inRecord, xwZoneEditAction inAction)
{
	qvAssert(inAction == action_create || inAction == action_paste || inAction == action_duplicate ||
	         inAction == action_dragAndDropInsert);
	qvAssert(inRecord != nullptr);
	if (!inRecord)
		return false;
	// The after state is a copy of the record as it is now, so the record must be filled in before
	// this call; a redo brings back exactly this copy.
	const bool theRecorded = addAction(inAction, inRecNo, nullptr, inRecord, inRecord, false);
	itsCreatedRecords.insert(inRecord);
	return theRecorded;
}

bool xwZoneUndoStack::addModifyAction(un32 inRecNo, const qvResourceRecord& inBefore, qvResourceRecord* inRecord)
{
	qvAssert(inRecord != nullptr);
	if (!inRecord)
		return false;
	// Called after the change: the record already holds the new state and inBefore the old one.
	return addAction(action_modify, inRecNo, &inBefore, inRecord, inRecord, false);
}

bool xwZoneUndoStack::addDeleteAction(un32 inRecNo, qvResourceRecord* inRecord, xwZoneEditAction inAction)
{
	return recordDelete(inRecNo, inRecord, inAction, false);
}

bool xwZoneUndoStack::addDeleteActionTaking(un32 inRecNo, qvResourceRecord* inRecord, xwZoneEditAction inAction)
{
	return recordDelete(inRecNo, inRecord, inAction, true);
}

bool xwZoneUndoStack::recordDelete(un32 inRecNo, qvResourceRecord* inRecord, xwZoneEditAction inAction, bool inTake)
{
	qvAssert((inAction == action_delete || inAction == action_cut) && inRecord);
	if (!inRecord)
		return false;
	// Must be read before the record is moved from below, since it depends on the reference the
	// record carries. The record itself must still exist, so the caller deletes it afterwards.
	const bool theCreatedInSession = wasCreatedInSession(*inRecord);
	itsCreatedRecords.erase(inRecord);
	if (!inTake)
		return addAction(inAction, inRecNo, inRecord, nullptr, inRecord, theCreatedInSession);
	// What a copy would hold, taken: the record that stays behind is removed by the caller, so it
	// needs no first action of its own either.
	pushAction(inAction, inRecNo, theCreatedInSession).before = std::move(*inRecord);
	return true;
}

bool xwZoneUndoStack::wasCreatedInSession(const qvResourceRecord& inRecord) const
{
	const un32 theFirst = getFirstActionIndex(inRecord);
	if (theFirst == kNoAction)
		return false;
	const xwZoneEditAction theBase = getBaseAction(itsStack[theFirst].action);
	// A record also counts as created when its first edit filled in a blank row: the before state
	// of that modification is empty.
	return (theBase == action_create || theBase == action_modify) && itsStack[theFirst].before.empty(true);
}

bool xwZoneUndoStack::addEnableDisableAction(un32 inRecNo, qvResourceRecord* inRecord, bool inEnable)
{
	qvAssert(inRecord != nullptr);
	if (!inRecord)
		return false;
	// The record has already been switched when this is called, so its earlier state is rebuilt as
	// a copy with the flag reversed.
	qvResourceRecord theBefore = *inRecord;
	theBefore.setEnabled(!inEnable);
	return addAction(inEnable ? action_enable : action_disable, inRecNo, &theBefore, inRecord, inRecord, false);
}

bool xwZoneUndoStack::addModifyDefaultTTL(const std::string& inTTL)
{
	// Taken from the collection, so this must be called before the new TTL is set there. No live
	// record is passed on, hence no reference is written, and generateChangeList has to find TTL
	// changes by walking the entries.
	const qvResourceRecord theBefore = itsRecords->getDefaultTTLRecord();
	qvResourceRecord theAfter = theBefore;
	theAfter.setTTL(inTTL);
	return addAction(action_modifyDefaultTTL, 0, &theBefore, &theAfter, nullptr, false);
}

bool xwZoneUndoStack::addMoveAction(un32 inOldRecNo, un32, qvResourceRecord* inRecord)
{
	qvAssert(false);
	const qvResourceRecord theEmpty;
	return addAction(action_move, inOldRecNo, &theEmpty, &theEmpty, inRecord, false);
}

bool xwZoneUndoStack::addDragAndDropMoveAction(un32, un32, qvResourceRecord*)
{
	qvAssert(false);
	return false;
}

// ---- Queries ----

xwZoneEditAction xwZoneUndoStack::getUndoActionType() const
{
	return itsCurrentIndex < 0 ? action_none : itsStack[static_cast<size_t>(itsCurrentIndex)].action;
}

xwZoneEditAction xwZoneUndoStack::getRedoActionType() const
{
	// With nothing in effect the cursor is -1, so the next entry to redo is entry 0.
	const size_t theNext = static_cast<size_t>(itsCurrentIndex + 1);
	return theNext < itsStack.size() ? itsStack[theNext].action : action_none;
}

bool xwZoneUndoStack::getAction(un32 inIndex, const undoAction*& outAction) const
{
	if (inIndex >= itsStack.size())
		return false;
	// Points into the array: valid only until an entry is added or entries are dropped. On failure
	// outAction is left as it was.
	outAction = &itsStack[inIndex];
	return true;
}

xwZoneEditAction xwZoneUndoStack::getBaseAction(xwZoneEditAction inAction) const
{
	// Indexed by the distance from action_cut, so the table must keep the order of the values from
	// action_cut to action_duplicate, with one element for each. action_cut itself gives element
	// 0, action_delete.
	static const xwZoneEditAction kDerived[] = {action_delete, action_create, action_modify, action_modify,
	                                            action_create, action_move,   action_create};
	xwZoneEditAction theBase = inAction;
	if (inAction >= action_cut && inAction <= action_duplicate)
		theBase = kDerived[inAction - action_cut];
	checkThat(theBase <= action_modifyDefaultTTL, "inAction <= action_modifyDefaultTTL");
	return theBase;
}

std::string xwZoneUndoStack::generateReference(un32 inIndex) const
{
	qvAssert(inIndex < itsStack.size());
	if (inIndex >= itsStack.size())
		return "";
	// Entry 3 of operation 7 gives "3|7". The index finds the entry, and the operation number
	// proves it is still the same one.
	return std::to_string(inIndex) + "|" + std::to_string(itsStack[inIndex].operationID);
}

un32 xwZoneUndoStack::parseReference(const std::string& inReference) const
{
	const size_t theBar = inReference.find('|');
	if (theBar == std::string::npos)
		return kNoAction;
	const std::string theIndexText = inReference.substr(0, theBar);
	const std::string theOperationText = inReference.substr(theBar + 1);
	un32 theIndex = 0;
	un32 theOperation = 0;
	if (!qvStringUtils::isDigits(theIndexText.c_str()) || !qvStringUtils::isDigits(theOperationText.c_str()) ||
	    !qvStringUtils::strToUn32(theIndexText.c_str(), theIndex) ||
	    !qvStringUtils::strToUn32(theOperationText.c_str(), theOperation))
		return kNoAction;
	// Indexes are reused once entries are cut off, operation numbers are not. If entry 3 was
	// dropped and replaced under operation 9, "3|7" no longer matches and the record counts as
	// having no first action.
	if (theIndex >= itsStack.size() || itsStack[theIndex].operationID != theOperation)
		return kNoAction;
	return theIndex;
}

un32 xwZoneUndoStack::getFirstActionIndex(const qvResourceRecord& inRecord) const
{
	if (!inRecord.hasProperties())
		return kNoAction;
	std::string theReference;
	if (!inRecord.properties().getString(kFirstActionKey, theReference))
		return kNoAction;
	return parseReference(theReference);
}

xwZoneEditAction xwZoneUndoStack::getFirstAction(const qvResourceRecord* inRecord) const
{
	const un32 theIndex = inRecord ? getFirstActionIndex(*inRecord) : kNoAction;
	return theIndex == kNoAction ? action_none : itsStack[theIndex].action;
}

const qvResourceRecord* xwZoneUndoStack::getOriginalFormat(const qvResourceRecord* inRecord) const
{
	const un32 theIndex = inRecord ? getFirstActionIndex(*inRecord) : kNoAction;
	// For a record created in the session this is the empty before state, not null. The pointer
	// goes into the array and ends with the next change to it.
	return theIndex == kNoAction ? nullptr : &itsStack[theIndex].before;
}

bool xwZoneUndoStack::isNewlyCreated(qvResourceRecord* inRecord) const
{
	// Looked up by address alone. A record deleted outside this class must be reported through
	// notifyOfDeletedRecord, or a later record at the same address would pass for new.
	return itsCreatedRecords.count(inRecord) != 0;
}

bool xwZoneUndoStack::isModified(qvResourceRecord* inRecord) const
{
	qvAssert(inRecord != nullptr);
	if (!inRecord)
		return false;
	return getFirstActionIndex(*inRecord) != kNoAction || isNewlyCreated(inRecord);
}

void xwZoneUndoStack::notifyOfNewRecord(qvResourceRecord* inRecord)
{
	itsCreatedRecords.insert(inRecord);
}

void xwZoneUndoStack::notifyOfDeletedRecord(qvResourceRecord* inRecord)
{
	itsCreatedRecords.erase(inRecord);
}

// ---- Undo and redo ----

qvRecordCollection* xwZoneUndoStack::collectionFor(const undoAction& inAction) const
{
	// Decided on the recorded action itself, not its base action. The choice matters because recNo
	// is a row of the collection the entry belongs to.
	const bool theStatement = (inAction.action == action_delete && inAction.before.type() == kControlGenerate) ||
	                          (inAction.action == action_create && inAction.after.type() == kControlGenerate);
	return theStatement && itsControlStatements ? itsControlStatements : itsRecords;
}

qvResourceRecord* xwZoneUndoStack::overwriteRecord(qvRecordCollection* inCollection, un32 inRecNo,
                                                   const qvResourceRecord& inWith, bool inUndo)
{
	qvResourceRecord* const theOld = inCollection->getNthRecord(inRecNo);
	if (!theOld)
		return nullptr;
	// Read before setRecord, which may replace the object. Afterwards theOld serves only as a key
	// to erase, never to read from.
	const bool theTypeChanges = theOld->type() != inWith.type();
	qvResourceRecord* const theNew = inCollection->setRecord(inRecNo, inWith);
	if (theNew && theTypeChanges)
	{
		// The collection re-files the record under its type (possibly as a new object). Undone, it
		// counts as created only when it was created in this session; redone, it joins the set as
		// after the window's own change of type.
		itsCreatedRecords.erase(theOld);
		if (!inUndo || getFirstAction(theNew) == action_create)
			itsCreatedRecords.insert(theNew);
	}
	return theNew;
}

// Each action of the operation is undone by its own kind, newest first: an operation may mix
// kinds (the SOA change also changes the default TTL).
void xwZoneUndoStack::doUndo(std::vector<un32>& outInsertedRows, std::vector<un32>& outDeletedRows,
                             bool& outSOAOrTTLChanged)
{
	outInsertedRows.clear();
	outDeletedRows.clear();
	outSOAOrTTLChanged = false;
	checkThat(itsCurrentIndex != -1, "curActionIndex != qvConst_undefined");
	if (itsCurrentIndex < 0)
		return;
	const un32 theOperation = itsStack[static_cast<size_t>(itsCurrentIndex)].operationID;
	std::vector<const undoAction*> theActions;
	// The cursor moves below the whole operation before anything is replayed. With operations 4,
	// 5, 5 and the cursor at 2, entries 2 and 1 are collected and the cursor stops at 0. The
	// pointers stay valid because the array is not resized here.
	while (itsCurrentIndex >= 0 && itsStack[static_cast<size_t>(itsCurrentIndex)].operationID == theOperation)
		theActions.push_back(&itsStack[static_cast<size_t>(itsCurrentIndex--)]);

	for (const undoAction* theAction : theActions)
	{
		qvRecordCollection* const theCollection = collectionFor(*theAction);
		switch (getBaseAction(theAction->action))
		{
		case action_create:
		{
			// Row numbers hold for the moment each entry was recorded, so going backwards finds
			// the right rows: rows 3, 4, 5 created in turn are removed as 5, 4, 3.
			qvResourceRecord* const theRecord = theCollection->getNthRecord(theAction->recNo);
			itsCreatedRecords.erase(theRecord);
			if (theRecord)
				theCollection->deleteRecord(theRecord);
			outDeletedRows.push_back(theAction->recNo);
			break;
		}
		case action_delete:
		{
			qvResourceRecord* const theRecord =
			    theCollection->addRecord(theAction->before, static_cast<int>(theAction->recNo), kAnswerSection);
			if (!theRecord)
				break;
			// This set only answers isNewlyCreated and isModified. Whether a save sends a create
			// entry depends on the reference put back below.
			itsCreatedRecords.insert(theRecord);
			itsWindow->syntaxCheckRecord(theRecord);
			std::string theReference;
			// Without the reference the restored record would look unedited, and a save would miss
			// changes made to it before it was deleted.
			if (theAction->before.hasProperties() &&
			    theAction->before.properties().getString(kFirstActionKey, theReference))
				theRecord->properties().putString(kFirstActionKey, theReference);
			outInsertedRows.push_back(theAction->recNo);
			break;
		}
		case action_modify:
		{
			qvResourceRecord* const theRecord = overwriteRecord(theCollection, theAction->recNo, theAction->before, true);
			if (!theRecord)
				break;
			if (theRecord->type() == kSOARecord)
				outSOAOrTTLChanged = true;
			itsWindow->syntaxCheckRecord(theRecord);
			break;
		}
		case action_modifyDefaultTTL:
			qvAssert(theAction->before.type() == kControlTTL);
			itsRecords->setDefaultTTL(theAction->before.ttl());
			outSOAOrTTLChanged = true;
			break;
		default:
			// Moves cannot be undone.
			qvAssert(false);
			break;
		}
	}
	// At -1 no edit of the session is in effect any more.
	if (itsCurrentIndex == -1)
		itsWindow->setDirtyFlag(false);
}

// Each action of the operation is redone by its own kind, oldest first, and a record without a
// first action is linked to the action that redid it, so that its state before that action is
// what a save compares it with.
void xwZoneUndoStack::doRedo(std::vector<un32>& outInsertedRows, std::vector<un32>& outDeletedRows,
                             bool& outSOAOrTTLChanged)
{
	outInsertedRows.clear();
	outDeletedRows.clear();
	outSOAOrTTLChanged = false;
	const size_t theFirst = static_cast<size_t>(itsCurrentIndex + 1);
	checkThat(theFirst < itsStack.size(), "curActionIndex < itsStack.size()");
	if (theFirst >= itsStack.size())
		return;
	const un32 theOperation = itsStack[theFirst].operationID;
	size_t theLast = theFirst;
	// The mirror of doUndo: with operations 4, 5, 5 and the cursor at 0, entries 1 and 2 are
	// redone and the cursor ends at 2.
	while (theLast + 1 < itsStack.size() && itsStack[theLast + 1].operationID == theOperation)
		++theLast;
	itsCurrentIndex = static_cast<int32>(theLast);

	int32 theLastCreateRow = -1;
	for (size_t i = theFirst; i <= theLast; ++i)
	{
		const undoAction& theAction = itsStack[i];
		qvRecordCollection* const theCollection = collectionFor(theAction);
		switch (getBaseAction(theAction.action))
		{
		case action_create:
		{
			// Rows created within one operation must rise, as each insertion shifts the rows after
			// it; a lower row coming later would push down those already reported in
			// outInsertedRows.
			checkThat(static_cast<int32>(theAction.recNo) > theLastCreateRow,
			          "(qvInt32)((*iter)->recNo) > lastRecNo");
			theLastCreateRow = static_cast<int32>(theAction.recNo);
			qvResourceRecord* const theRecord =
			    theCollection->addRecord(theAction.after, static_cast<int>(theAction.recNo), kAnswerSection);
			if (!theRecord)
				break;
			itsCreatedRecords.insert(theRecord);
			itsWindow->syntaxCheckRecord(theRecord);
			outInsertedRows.push_back(theAction.recNo);
			applyFirstActionProperty(theRecord, static_cast<un32>(i));
			break;
		}
		case action_delete:
		{
			qvResourceRecord* const theRecord = theCollection->getNthRecord(theAction.recNo);
			itsCreatedRecords.erase(theRecord);
			if (theRecord)
				theCollection->deleteRecord(theRecord);
			outDeletedRows.push_back(theAction.recNo);
			break;
		}
		case action_modify:
		{
			// The stored after state replaces the whole record, so the row must hold the same
			// record as when the edit was made.
			qvResourceRecord* const theRecord = overwriteRecord(theCollection, theAction.recNo, theAction.after, false);
			if (!theRecord)
				break;
			applyFirstActionProperty(theRecord, static_cast<un32>(i));
			if (theRecord->type() == kSOARecord)
				outSOAOrTTLChanged = true;
			itsWindow->syntaxCheckRecord(theRecord);
			break;
		}
		case action_modifyDefaultTTL:
			qvAssert(theAction.after.type() == kControlTTL);
			itsRecords->setDefaultTTL(theAction.after.ttl());
			outSOAOrTTLChanged = true;
			break;
		default:
			qvAssert(false);
			break;
		}
	}
	itsWindow->setDirtyFlag(true);
}

// ---- Saving ----

bool xwZoneUndoStack::blanksAllowed() const
{
	// Without a window, server or zone the answer is false, and new blank rows are then left out
	// of the change list.
	const xwServer* const theServer = itsWindow ? itsWindow->getServer() : nullptr;
	const xwZone* const theZone = itsWindow ? itsWindow->getZone() : nullptr;
	return theServer && theZone &&
	       voskDNSServiceCapabilities::supportsBlankRecords(theServer->getNameServerSubType(), theZone->supportsComments());
}

void xwZoneUndoStack::generateChangeList(qvRecordChangeList& outList, bool inFoldOpposing) const
{
	outList.clear();
	const bool theBlanksAllowed = blanksAllowed();

	// Deletes and the default TTL, from the actions in effect.
	bool theTTLChanged = false;
	std::string theOldestTTL;
	std::string theNewestTTL;
	// Deleted records are no longer in the collection, so only their entries tell of them.
	// Stopping at the cursor leaves out deletes that were undone.
	for (int32 i = 0; i <= itsCurrentIndex; ++i)
	{
		const undoAction& theAction = itsStack[static_cast<size_t>(i)];
		const xwZoneEditAction theBase = getBaseAction(theAction.action);
		if (theBase == action_delete)
		{
			// A record created in the session, or one without an ID, has nothing on the server to
			// delete.
			if (theAction.createdInSession || theAction.before.recordID() == kNoRecordID)
				continue;
			// The server is told to delete the record as it knows it.
			const un32 theFirst = getFirstActionIndex(theAction.before);
			if (theFirst == kNoAction)
				outList.addDeleteEntry(theAction.before, -1, 0xFFFFFFFF);
			else
			{
				checkThat(getBaseAction(itsStack[theFirst].action) == action_modify,
				          "getBaseAction(itsStack[firstActionIndex].action) == action_modify");
				outList.addDeleteEntry(itsStack[theFirst].before, -1, 0xFFFFFFFF);
			}
		}
		else if (theBase == action_modifyDefaultTTL)
		{
			qvAssert(theAction.before.type() == kControlTTL && theAction.after.type() == kControlTTL);
			// Several changes become one: 3600 to 7200 and then 7200 to 300 is sent as 3600 to
			// 300.
			if (!theTTLChanged)
				theOldestTTL = theAction.before.ttl();
			theNewestTTL = theAction.after.ttl();
			theTTLChanged = true;
		}
	}
	if (theTTLChanged)
	{
		const qvResourceRecord& theCurrent = itsRecords->getDefaultTTLRecord();
		checkThat(itsRecords->getDefaultTTL() == theNewestTTL, "itsRecords->getDefaultTTLStr() == newestDefaultTTL");
		qvResourceRecord theOldest = theCurrent;
		theOldest.setTTL(theOldestTTL);
		outList.addModifyEntry(theOldest, theCurrent, -1, -1);
	}

	// The records, by their first actions.
	un32 theLastID = kNoRecordID;
	for (un32 i = 0;; ++i)
	{
		const qvResourceRecord* const theRecord = itsRecords->getNthRecord(i);
		if (!theRecord)
			break;
		const un32 theFirst = getFirstActionIndex(*theRecord);
		const bool theSendable = theRecord->type() != kUnknownRecord || theBlanksAllowed;
		const auto theRow = static_cast<int32>(i);
		if (theFirst != kNoAction)
		{
			const xwZoneEditAction theBase = getBaseAction(itsStack[theFirst].action);
			if (theBase == action_create)
			{
				// Sent in its present form, so edits made after the creation need no entries of
				// their own.
				if (theSendable)
					outList.addCreateEntry(*theRecord, theRow, theLastID, 0xFFFFFFFF);
			}
			else
			{
				checkThat(theBase != action_delete, "getBaseAction(itsStack[firstActionIndex].action) != action_delete");
				const qvResourceRecord& thePrior = itsStack[theFirst].before;
				if (sameInEveryField(thePrior, *theRecord))
				{
					// Changed and changed back.
				}
				else if (thePrior.empty(false) && !theRecord->empty(false))
				{
					// Filling in a blank row is a creation. The blank itself is deleted only if it
					// has an ID.
					if (thePrior.recordID() != kNoRecordID)
						outList.addDeleteEntry(thePrior, -1, 0xFFFFFFFF);
					if (theSendable)
						outList.addCreateEntry(*theRecord, theRow, theLastID, 0xFFFFFFFF);
				}
				else if (sameNameNoCase(thePrior.name(), theRecord->name()))
					outList.addModifyEntry(thePrior, *theRecord, -1, theRow);
				else
				{
					// A new owner name: the old form goes and the new one comes.
					if (thePrior.type() != kUnknownRecord || theBlanksAllowed)
						outList.addDeleteEntry(thePrior, -1, 0xFFFFFFFF);
					outList.addCreateEntry(*theRecord, theRow, theLastID, 0xFFFFFFFF);
				}
			}
		}
		// Updated last, so a create entry above never names the record itself as its predecessor.
		if (theRecord->recordID() != kNoRecordID)
			theLastID = theRecord->recordID();
	}

	// The $GENERATE statements created in the session.
	if (itsControlStatements)
	{
		// Statements live in a collection of their own, so their predecessors are tracked apart
		// from those of the records. Their deletes were already listed from the entries above.
		un32 theLastStatementID = kNoRecordID;
		for (un32 i = 0;; ++i)
		{
			const qvResourceRecord* const theStatement = itsControlStatements->getNthRecord(i);
			if (!theStatement)
				break;
			const un32 theFirst = getFirstActionIndex(*theStatement);
			if (theFirst != kNoAction)
			{
				const bool theCreated = getBaseAction(itsStack[theFirst].action) == action_create;
				checkThat(theCreated, "getBaseAction(itsStack[firstActionIndex].action) == action_create");
				// Only creations are sent from here, with row -1 because a statement has no row
				// among the records.
				if (theCreated && (theStatement->type() != kUnknownRecord || theBlanksAllowed))
					outList.addCreateEntry(*theStatement, -1, theLastStatementID, 0xFFFFFFFF);
			}
			if (theStatement->recordID() != kNoRecordID)
				theLastStatementID = theStatement->recordID();
		}
	}

	// Folding comes first, so the sort orders only the entries that remain.
	if (inFoldOpposing)
		outList.dropOpposingEntries();
	outList.sort();
}

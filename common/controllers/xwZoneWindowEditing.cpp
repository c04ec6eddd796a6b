/*
 * Edits the record collection of a zone window and keeps the undo stack, the error entries and the
 * dirty flag in step with it. A typical change checks access, copies the old record, alters the
 * live one, hands both to the undo stack and ends in editDone. Deletions are reported to the stack
 * while the record still exists, insertions once the collection holds the new one. Row arguments
 * are record numbers in the collection, not rows of the sorted or filtered view. Line-based
 * variants parse first and then call the field-based ones.
 */
#include <exception>

#include "controllers/xwZoneWindow.h"
#include "controllers/xwZoneWindowSkinBase.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwZone.h"
#include "util/qvStringParser.h"
#include "voskdns/vuzSystemSettings.h"

namespace
{
constexpr qvResRecType kCERTRecordType = static_cast<qvResRecType>(37);
constexpr qvResRecType kDHCIDRecordType = static_cast<qvResRecType>(49);
constexpr qvResRecType kDSRecordType = static_cast<qvResRecType>(43);

// Matches "*" and "*.sub", but not "a.*" or "*abc". With position 0, rfind tests the start of the
// name only.
bool isWildcardOwner(const std::string& inName)
{
	return inName == "*" || inName.rfind("*.", 0) == 0;
}
}

// ---- Access

un32 xwZoneWindow::getRecordAccess(const qvResourceRecord* inRecord, bool inHonourSession) const
{
	if (!inRecord)
		return access_readOnly;
	qvResourceRecord* const theRecord = const_cast<qvResourceRecord*>(inRecord);
	// This test comes before all the others, so a record already changed in this session stays
	// editable even if its new type or name falls under a stricter rule below.
	if (inHonourSession && itsUndoStack->isModified(theRecord))
		return access_full;
	const qvResRecType theType = inRecord->type();
	// The lock list counts for address records only; another type with a listed ID passes on to
	// the later rules.
	if (inRecord->isAddressRecord() && itsLockedRecordIDs.count(inRecord->recordID()) != 0)
		return access_readOnly;
	if (theType == kCERTRecordType || theType == kDHCIDRecordType)
		return access_readOnly;
	// Once replaceRecords has run, the DNSSEC records are part of the replacing data and this rule
	// no longer holds them back. DS records are exempt in either case.
	if (!itsReplaced && qvResourceRecord::isDNSSECRecordType(theType) && theType != kDSRecordType)
		return access_readOnly;
	if (itsZone && itsZone->isADIntegrated() && inRecord->isEssentialADRecord())
	{
		// An absent setting reads as empty text and counts as switched on; a stored value of "0"
		// lifts the protection.
		const vuzSystemSettings theSettings = gConfig.itsSystemSettings;
		const std::string theText = theSettings.get("enableProtectedADRecords");
		if (theText.empty() || qvStringUtils::strToUn32(theText.c_str()) != 0)
			return access_readOnly;
	}
	const std::string& theName = inRecord->name();
	// An empty name means the zone apex. A records (type 1), AAAA records and blank rows (type 0)
	// with an empty name skip this rule and end at itsOtherAccess, whereas an SOA (type 6) gets
	// the apex level.
	if (theName.empty() && theType >= 2 && theType != kAAAARecord)
		return itsApexAccess;
	if (isWildcardOwner(theName) && theType != 0)
		return itsWildcardAccess;
	return itsOtherAccess;
}

un32 xwZoneWindow::getRecordAccess(un32 inRecNo, bool inHonourSession) const
{
	qvAssert(inRecNo < itsRecords.countRecords());
	// Repeats the asserted condition so that a bad record number yields read-only even where the
	// assertion lets execution go on.
	if (inRecNo >= itsRecords.countRecords())
		return access_readOnly;
	return getRecordAccess(itsRecords.getNthRecord(inRecNo), inHonourSession);
}

// Partial access is not enough for a deletion. The session is honoured, so a record modified since
// loading can be deleted whatever its type.
bool xwZoneWindow::canDeleteRecord(qvResourceRecord* inRecord) const
{
	return getRecordAccess(inRecord, true) == access_full;
}

// ---- Helpers

void xwZoneWindow::editDone()
{
	setDirtyFlag(true);
}

// The error map is keyed by record address, so an entry would be lost to its record when the
// collection swaps the object. With a null replacement the entry is just dropped.
void xwZoneWindow::moveErrorEntry(const qvResourceRecord* inOld, const qvResourceRecord* inNew)
{
	const auto theFound = itsErrors.find(inOld);
	if (theFound == itsErrors.end() || inOld == inNew)
		return;
	// Copied out first, because erasing the entry invalidates the iterator that leads to it.
	const recordErrorType theError = theFound->second;
	itsErrors.erase(theFound);
	if (inNew)
		itsErrors[inNew] = theError;
}

// Needed after an undo or redo, which can take records out of the collection while the map still
// holds their addresses as keys.
void xwZoneWindow::forgetErrorsOfMissingRecords()
{
	for (auto theEntry = itsErrors.begin(); theEntry != itsErrors.end();)
		if (!itsRecords.containsRecord(theEntry->first))
			theEntry = itsErrors.erase(theEntry);
		else
			++theEntry;
}

qvResourceRecord* xwZoneWindow::changeRecordType(qvResourceRecord* inRecord, qvResRecType inType)
{
	// The collection files the record anew, possibly as another object: the undo stack and the
	// error entry follow it.
	itsUndoStack->notifyOfDeletedRecord(inRecord);
	qvResourceRecord* const theNew = itsRecords.setRecordType(inRecord, inType);
	// The old pointer serves only as a map key from here on, since the object behind it may be
	// gone.
	moveErrorEntry(inRecord, theNew);
	if (theNew)
		itsUndoStack->notifyOfNewRecord(theNew);
	return theNew;
}

// Writes an empty last field when fields are missing. With three sub-columns and one field
// present, field 2 is set to empty text; nothing is overwritten, because that field did not exist.
void xwZoneWindow::padDataFields(qvResourceRecord* ioRecord) const
{
	const un32 theSubColumns = xwZoneTableInfo::getSubColCount(ioRecord->getRecordFormat(ioRecord->type()));
	if (theSubColumns != 0 && qvResourceRecord::countDataFields(ioRecord->data()) < theSubColumns)
		ioRecord->setDataField(theSubColumns - 1, std::string());
}

// Reads just the first record of the line, with names taken relative to the origin of the window's
// own parser. The outputs can already be filled when the result is false, for instance after a bad
// owner name, so callers may use them only on true.
bool xwZoneWindow::parseRecordLine(const std::string& inLine, std::string& outName, std::string& outTTL,
                                   qvResRecType& outType, std::string& outData, std::string& outComment,
                                   un32& outAging, bool& outEnabled)
{
	try
	{
		qvMasterFileParser theParser(inLine.c_str(), itsParser.origin(), false);
		if (!theParser.getNextRecord(outName, outTTL, outType, outData, outComment, outAging, outEnabled))
			return false;
	}
	catch (const std::exception&)
	{
		// A line that does not parse is refused; the caller reports it.
		return false;
	}
	return qvStringParser::isNonStrictDomainName(outName.c_str(), outName.size());
}

// ---- Inserting

qvResourceRecord* xwZoneWindow::doInsertRecord(un32 inRow, const std::string& inName, const std::string& inTTL,
                                               qvResRecType inType, const std::string& inData,
                                               const std::string& inComment, un32 inAging, bool inEnabled,
                                               bool inApplyInitialTTL, bool inAddUndo, xwZoneEditAction inAction)
{
	const un32 theCount = itsRecords.countRecords();
	// A row at or past the end becomes -1, which appends. With 5 records, row 5 and kNoRow both
	// append, while row 4 inserts before the last record.
	const int theBefore = inRow >= theCount ? -1 : static_cast<int>(inRow);
	qvResourceRecord* const theRecord =
	    itsRecords.addRecord(qvResourceRecord(&itsRecords, inName, inTTL, inType, inData, inComment, inAging, inEnabled),
	                         theBefore, kAnswerSection);
	if (!theRecord)
		return nullptr;
	// Padding and the initial TTL come before the undo action, so that the stack is given the
	// finished record.
	padDataFields(theRecord);
	if (inApplyInitialTTL)
		xwZoneTableInfo::applyInitialTTL(&itsRecords, theRecord,
		                                 itsZone && itsZone->getZoneCategory() == voskZoneCategory_dynamic);
	// The row is asked of the collection, because inRow may be a value past the end such as
	// kNoRow.
	if (inAddUndo)
		itsUndoStack->addCreateAction(itsRecords.recordIndex(theRecord), theRecord, inAction);
	editDone();
	return theRecord;
}

qvResourceRecord* xwZoneWindow::doInsertRecord(un32 inRow, const std::string& inLine, bool inApplyInitialTTL,
                                               bool inAddUndo, xwZoneEditAction inAction)
{
	std::string theName, theTTL, theData, theComment;
	qvResRecType theType = static_cast<qvResRecType>(0);
	un32 theAging = 0;
	bool theEnabled = true;
	// A line that fails to parse ends here, before the collection or the undo stack has been
	// touched.
	if (!parseRecordLine(inLine, theName, theTTL, theType, theData, theComment, theAging, theEnabled))
		return nullptr;
	return doInsertRecord(inRow, theName, theTTL, theType, theData, theComment, theAging, theEnabled,
	                      inApplyInitialTTL, inAddUndo, inAction);
}

// ---- Changing

qvResourceRecord* xwZoneWindow::doSetRecord(un32 inRow, const std::string& inName, const std::string& inTTL,
                                            qvResRecType inType, const std::string& inData,
                                            const std::string& inComment, un32& ioAging, bool inEnabled)
{
	if (inRow >= itsRecords.countRecords() || getRecordAccess(inRow, true) != access_full)
		return nullptr;
	qvResourceRecord* theRecord = itsRecords.getNthRecord(inRow);
	if (!theRecord)
		return nullptr;
	// The copy must be made before the type change, which may replace the object theRecord points
	// to.
	const qvResourceRecord theOld = *theRecord;
	// The type goes first and theRecord is reassigned, so the setters below work on the object
	// that is in the collection afterwards.
	if (inType != theRecord->type() && !(theRecord = changeRecordType(theRecord, inType)))
		return nullptr;
	theRecord->setName(inName);
	theRecord->setTTL(inTTL);
	theRecord->setData(inData);
	theRecord->setComment(inComment);
	theRecord->setAging(ioAging);
	theRecord->setEnabled(inEnabled);
	itsUndoStack->addModifyAction(inRow, theOld, theRecord);
	editDone();
	return theRecord;
}

qvResourceRecord* xwZoneWindow::doSetRecord(un32 inRow, const std::string& inLine)
{
	std::string theName, theTTL, theData, theComment;
	qvResRecType theType = static_cast<qvResRecType>(0);
	un32 theAging = 0;
	bool theEnabled = true;
	if (!parseRecordLine(inLine, theName, theTTL, theType, theData, theComment, theAging, theEnabled))
		return nullptr;
	// The aging value is passed by reference, hence the local variable rather than a constant.
	return doSetRecord(inRow, theName, theTTL, theType, theData, theComment, theAging, theEnabled);
}

// Common path of the single-field setters. inKind is 1 name, 2 TTL, 3 type, 4 whole data, 5 one
// data field, 6 comment; this numbering is separate from that of the filter columns. A value equal
// to the present one returns the record without an undo action or a dirty flag, so a non-null
// result does not prove that something changed.
qvResourceRecord* xwZoneWindow::_doSetRecField(un32 inRow, un32 inKind, un32 inSubField, const std::string& inText,
                                               qvResRecType inType)
{
	if (inRow >= itsRecords.countRecords() || getRecordAccess(inRow, true) != access_full)
		return nullptr;
	qvResourceRecord* theRecord = itsRecords.getNthRecord(inRow);
	if (!theRecord)
		return nullptr;
	const qvResourceRecord theOld = *theRecord;
	switch (inKind)
	{
	case 1:
		if (theRecord->name() == inText)
			return theRecord;
		theRecord->setName(inText);
		break;
	case 2:
		if (theRecord->ttl() == inText)
			return theRecord;
		theRecord->setTTL(inText);
		break;
	case 3:
	{
		if (inType == theRecord->type())
			return theRecord;
		if (!(theRecord = changeRecordType(theRecord, inType)))
			return nullptr;
		break;
	}
	case 4:
		if (theRecord->data() == inText)
			return theRecord;
		theRecord->setData(inText);
		break;
	case 5:
	{
		qvAssert(inSubField < xwZoneTableInfo::getSubColCount(theRecord->getRecordFormat(theRecord->type())));
		if (inSubField >= xwZoneTableInfo::getSubColCount(theRecord->getRecordFormat(theRecord->type())))
			return nullptr;
		// The count is tested first to tell a missing field from an empty one. With one field
		// present, setting field 1 to empty text is no match here and goes on to create the field.
		if (qvResourceRecord::countDataFields(theRecord->data()) > inSubField &&
		    theRecord->getDataField(inSubField, false) == inText)
			return theRecord;
		theRecord->setDataField(inSubField, inText);
		padDataFields(theRecord);
		// Compared once more after padding: if the whole data text came out the same, there is
		// nothing to undo.
		if (theRecord->data() == theOld.data())
			return theRecord;
		break;
	}
	case 6:
		if (theRecord->comment() == inText)
			return theRecord;
		theRecord->setComment(inText);
		break;
	default:
		return theRecord;
	}
	xwZoneTableInfo::applyInitialTTL(&itsRecords, theRecord,
	                                 itsZone && itsZone->getZoneCategory() == voskZoneCategory_dynamic);
	// A row made by appendEmptyRow enters the collection without an undo action. Its first real
	// edit is therefore recorded as a creation, so that undoing it removes the record; later edits
	// find it newly created and are recorded as modifications.
	if (theRecord->recordID() != kUnsetRecordID || itsUndoStack->isNewlyCreated(theRecord))
		itsUndoStack->addModifyAction(inRow, theOld, theRecord);
	else
		itsUndoStack->addCreateAction(inRow, theRecord, action_create);
	editDone();
	return theRecord;
}

qvResourceRecord* xwZoneWindow::doSetRecordName(un32 inRow, const std::string& inName)
{
	// The type argument is read for kind 3 only, so the other setters pass 0 as a filler.
	return _doSetRecField(inRow, 1, 0, inName, static_cast<qvResRecType>(0));
}

qvResourceRecord* xwZoneWindow::doSetRecordTTL(un32 inRow, const std::string& inTTL)
{
	return _doSetRecField(inRow, 2, 0, inTTL, static_cast<qvResRecType>(0));
}

qvResourceRecord* xwZoneWindow::doSetRecordType(un32 inRow, qvResRecType inType)
{
	return _doSetRecField(inRow, 3, 0, std::string(), inType);
}

qvResourceRecord* xwZoneWindow::doSetRecordData(un32 inRow, const std::string& inData)
{
	return _doSetRecField(inRow, 4, 0, inData, static_cast<qvResRecType>(0));
}

qvResourceRecord* xwZoneWindow::doSetRecordDataField(un32 inRow, un32 inSubField, const std::string& inText)
{
	return _doSetRecField(inRow, 5, inSubField, inText, static_cast<qvResRecType>(0));
}

qvResourceRecord* xwZoneWindow::doSetRecordComment(un32 inRow, const std::string& inComment)
{
	return _doSetRecField(inRow, 6, 0, inComment, static_cast<qvResRecType>(0));
}

bool xwZoneWindow::doSetRecordEnable(un32 inRow, bool inEnable)
{
	// Partial access is enough to enable or disable a record, unlike the other edits here, which
	// need full access. Row 0 is refused whatever its type.
	if (inRow == 0 || inRow >= itsRecords.countRecords() || getRecordAccess(inRow, true) == access_readOnly)
		return false;
	qvResourceRecord* const theRecord = itsRecords.getNthRecord(inRow);
	if (!theRecord || theRecord->isEnabled() == inEnable)
		return false;
	const qvResourceRecord theOld = *theRecord;
	const un32 theSubColumns = xwZoneTableInfo::getSubColCount(theRecord->getRecordFormat(theRecord->type()));
	if (inEnable && qvResourceRecord::countDataFields(theRecord->data()) > theSubColumns)
	{
		// A disabled record read from a comment may carry the comment in its data: the fields
		// beyond the format's become the comment again.
		const std::string& theData = theRecord->data();
		size_t theSplit = std::string::npos;
		size_t thePosition = 0;
		for (un32 theTab = 0; theTab < theSubColumns; ++theTab)
		{
			theSplit = theData.find(qvResourceRecord::getDataFieldSeperator(), thePosition);
			if (theSplit == std::string::npos)
				break;
			thePosition = theSplit + 1;
		}
		// Without a boundary between data and comment the record is left disabled and unchanged.
		if (theSubColumns == 0 || theSplit == std::string::npos)
			return false;
		std::string theComment = theData.substr(theSplit + 1);
		if (!theOld.comment().empty())
			theComment += " " + theOld.comment();
		theRecord->setData(theData.substr(0, theSplit));
		theRecord->setComment(theComment);
		theRecord->setEnabled(true);
		// Data and comment may have changed along with the flag, so the full old record is kept
		// instead of the plain enable action used below.
		itsUndoStack->addModifyAction(inRow, theOld, theRecord);
	}
	else
	{
		theRecord->setEnabled(inEnable);
		itsUndoStack->addEnableDisableAction(inRow, theRecord, inEnable);
	}
	editDone();
	return true;
}

// ---- Deleting

bool xwZoneWindow::doDeleteRecord(un32 inRow, xwZoneEditAction inAction)
{
	if (inRow == 0 || inRow >= itsRecords.countRecords() || getRecordAccess(inRow, true) != access_full)
		return false;
	qvResourceRecord* const theRecord = itsRecords.getNthRecord(inRow);
	if (!theRecord)
		return false;
	// The stack and the error map both need the record's address, so they are served before
	// deleteRecord ends its life.
	itsUndoStack->addDeleteAction(inRow, theRecord, inAction);
	itsErrors.erase(theRecord);
	itsRecords.deleteRecord(theRecord);
	editDone();
	return true;
}

bool xwZoneWindow::doDeleteRecord(const qvResourceRecord* inRecord, xwZoneEditAction inAction)
{
	// Refuses the SOA by type, wherever it stands; the row variant refuses row 0 by position.
	if (!inRecord || inRecord->type() == kSOARecord || getRecordAccess(inRecord, true) != access_full)
		return false;
	const un32 theRow = itsRecords.recordIndex(inRecord);
	// An index at or past the count means the record is not in this collection.
	if (theRow >= itsRecords.countRecords())
		return false;
	return doDeleteRecord(theRow, inAction);
}

// ---- Default TTL and SOA

bool xwZoneWindow::doSetDefaultTTL(const std::string& inTTL)
{
	// The default TTL has no record of its own, so access to row 0 decides. The suffix in 0u picks
	// the overload by record number; a plain 0 could also be taken as a null pointer.
	if (itsRecords.countRecords() == 0 || getRecordAccess(0u, true) != access_full ||
	    !qvStringParser::isTTL(inTTL.c_str(), inTTL.size()))
		return false;
	// The stack gets only the new value, and gets it while the collection still holds the old one.
	itsUndoStack->addModifyDefaultTTL(inTTL);
	itsRecords.setDefaultTTL(inTTL);
	editDone();
	return true;
}

bool xwZoneWindow::doSetSOA(const std::string& inSOATTL, const std::string& inData, const std::string& inDefaultTTL)
{
	qvResourceRecord* const theSOA = itsRecords.countRecords() != 0 ? itsRecords.getNthRecord(0) : nullptr;
	qvAssert(theSOA && theSOA->type() == kSOARecord);
	if (!theSOA || theSOA->type() != kSOARecord)
		return false;
	// Like the default TTL, the SOA is changed only with full access to it.
	if (getRecordAccess(0u, true) != access_full)
		return false;
	// Equal values are sorted out here, so a false result can mean "nothing to change" as well as
	// "refused". The default TTL is ignored in a zone that has none.
	const bool theSOAChanges = inSOATTL != theSOA->ttl() || inData != theSOA->data();
	const bool theTTLChanges = hasDefaultTTL() && inDefaultTTL != itsRecords.getDefaultTTL();
	if (!theSOAChanges && !theTTLChanges)
		return false;
	// Two changes are bracketed into one operation so that a single undo reverts both. The
	// condition at the end must stay the same as this one, or an operation would be left open.
	if (theSOAChanges && theTTLChanges)
		itsUndoStack->startOperation();
	if (theSOAChanges)
	{
		const qvResourceRecord theOld = *theSOA;
		theSOA->setTTL(inSOATTL);
		theSOA->setData(inData);
		itsUndoStack->addModifyAction(0, theOld, theSOA);
		editDone();
	}
	if (theTTLChanges)
		doSetDefaultTTL(inDefaultTTL);
	if (theSOAChanges && theTTLChanges)
		itsUndoStack->endOperation();
	return true;
}

bool xwZoneWindow::doSetSOA(const std::string& inSOATTL, const std::string (&inFields)[7],
                            const std::string& inDefaultTTL)
{
	std::string theData;
	// The first field gets no separator in front, so seven fields are joined by six separators in
	// their given order.
	for (size_t n = 0; n < 7; ++n)
		theData += (n == 0 ? "" : std::string(1, qvResourceRecord::getDataFieldSeperator())) + inFields[n];
	return doSetSOA(inSOATTL, theData, inDefaultTTL);
}

// ---- Replacing the zone

bool xwZoneWindow::doReplace(const qvRecordCollection& inData)
{
	return replaceRecords(inData, nullptr);
}

bool xwZoneWindow::doReplace(qvRecordCollection&& ioData)
{
	// Both arguments name the same collection: the first is for reading, the second permits the
	// move.
	return replaceRecords(ioData, &ioData);
}

bool xwZoneWindow::replaceRecords(const qvRecordCollection& inData, qvRecordCollection* ioTaken)
{
	// The replacement touches apex, wildcard and other names alike, so full access is required for
	// all three.
	if (itsApexAccess != access_full || itsWildcardAccess != access_full || itsOtherAccess != access_full)
		return false;
	const qvResourceRecord* const theSOA = itsRecords.countRecords() != 0 ? itsRecords.getNthRecord(0) : nullptr;
	const qvResourceRecord* const theNewSOA = inData.getNthRecord(0, kSOARecord);
	if (!theSOA || !theNewSOA)
		return false;
	// The SOA is changed in place and recorded as a modification; the deletes and creates below
	// leave row 0 out for that reason.
	if (!qvResourceRecord::equal(*theSOA, *theNewSOA, false, false, false, false))
		doSetSOA(theNewSOA->ttl(), theNewSOA->data(), inData.getDefaultTTL());
	// A delete for every old record but the SOA, then a create for every new one.
	const un32 theOldCount = itsRecords.countRecords();
	const un32 theNewCount = inData.countRecords();
	// Room for the actions is made ahead, with one to spare when new data has a single SOA: 5 old
	// and 8 new records reserve 4 + 8 = 12, while 4 deletes and 7 creates use 11.
	itsUndoStack->reserveActions(static_cast<size_t>(theOldCount > 1 ? theOldCount - 1 : 0) + theNewCount);
	// From the last row up, as though the records went one by one, so that an undo puts every
	// record back in its place. The actions take the old records, which go right after.
	for (un32 theRow = theOldCount; theRow-- > 1;)
		itsUndoStack->addDeleteActionTaking(theRow, itsRecords.getNthRecord(theRow), action_delete);
	// The keys of this map are addresses of the old records, so it is emptied together with the
	// collection.
	itsErrors.clear();
	itsRecords.clear();
	// After the move inData is emptied too, being the same object; everything needed from it must
	// be read above this point.
	if (ioTaken)
		itsRecords.append(std::move(*ioTaken));
	else
		itsRecords.append(inData);
	// The new data may carry its SOA further down. It has to reach row 0 before the create actions
	// are added, because those store row numbers and start at row 1.
	if (itsRecords.countRecords() != 0 && itsRecords.getNthRecord(0)->type() != kSOARecord)
	{
		const qvResourceRecord* const theFirst = itsRecords.getNthRecord(0, kSOARecord);
		if (theFirst)
			itsRecords.moveRecord(itsRecords.recordIndex(theFirst), 0);
	}
	editDone();
	for (un32 theRow = 1; theRow < itsRecords.countRecords(); ++theRow)
		itsUndoStack->addCreateAction(theRow, itsRecords.getNthRecord(theRow), action_create);
	// From now on getRecordAccess stops treating DNSSEC records as read-only.
	itsReplaced = true;
	return true;
}

// ---- Control statements

std::string xwZoneWindow::getControlStatements() const
{
	std::string theText;
	for (un32 n = 0; n < itsControlStatements.countRecords(); ++n)
	{
		// Newlines go between statements, so the text ends without one.
		if (n != 0)
			theText += "\n";
		theText += recordAsString(itsControlStatements.getNthRecord(n), 0);
	}
	qvStringUtils::convertLineEndings(theText, 1, true);
	return theText;
}

// Compares the wanted lines with the existing statements: matches stay where they are, unmatched
// statements are deleted and leftover lines are appended. Unchanged text thus adds no undo action.
void xwZoneWindow::setControlStatements(const std::string& inText)
{
	const std::string theText = qvStringUtils::convertLineEndingsConst(inText, 1, false);
	std::vector<std::string> theLines;
	size_t theStart = 0;
	while (theStart < theText.size())
	{
		// Blank lines are dropped and a last line without a newline still counts: "a\n\nb" gives
		// "a" and "b".
		const size_t theEnd = theText.find('\n', theStart);
		const std::string theLine =
		    theText.substr(theStart, theEnd == std::string::npos ? std::string::npos : theEnd - theStart);
		if (!theLine.empty())
			theLines.push_back(theLine);
		if (theEnd == std::string::npos)
			break;
		theStart = theEnd + 1;
	}

	// The pointers are gathered beforehand, since deleting during a walk by index would skip
	// statements.
	std::vector<qvResourceRecord*> theExisting;
	for (un32 n = 0; n < itsControlStatements.countRecords(); ++n)
		theExisting.push_back(itsControlStatements.getNthRecord(n));
	for (qvResourceRecord* const theControlStatement : theExisting)
	{
		bool theKept = false;
		for (auto theLine = theLines.begin(); theLine != theLines.end(); ++theLine)
			if (qvStringUtils::stringCompare(theControlStatement->data().c_str(), theLine->c_str(), false) == 0)
			{
				// A matched line is used up, so of two identical statements only one survives if
				// the text has the line once. The loop must be left at once, as the erase
				// invalidates its iterator.
				theLines.erase(theLine);
				theKept = true;
				break;
			}
		if (theKept)
			continue;
		qvAssert(theControlStatement->type() == kControlGenerate);
		// The index is looked up at this moment because earlier deletions shift the later
		// statements.
		itsUndoStack->addDeleteAction(itsControlStatements.recordIndex(theControlStatement), theControlStatement,
		                              action_delete);
		itsControlStatements.deleteRecord(theControlStatement);
		editDone();
	}
	for (const std::string& theLine : theLines)
	{
		qvAssert(qvStringUtils::startsWith(theLine, "$GENERATE", true));
		qvResourceRecord* const theRecord =
		    itsControlStatements.addRecord(qvResourceRecord(&itsControlStatements, std::string(), std::string(),
		                                                    kControlGenerate, theLine, std::string(), 0, true),
		                                   -1, kAnswerSection);
		if (!theRecord)
			continue;
		// The statement was appended, so its row is the last one.
		itsUndoStack->addCreateAction(itsControlStatements.countRecords() - 1, theRecord, action_create);
		editDone();
	}
	if (xwZoneWindowSkinBase* const theSkin = getZoneSkin())
		theSkin->enableCommands();
}

// ---- The trailing empty row

bool xwZoneWindow::appendEmptyRow(bool inOnlyIfMissing)
{
	const un32 theCount = itsRecords.countRecords();
	if (inOnlyIfMissing && theCount != 0 && isEmptyTrailingRecord(itsRecords.getNthRecord(theCount - 1)))
		return false;
	// The blank row is a place to type in and not yet an edit: no undo action is added and the
	// window is not marked dirty here.
	itsRecords.addRecord(qvResourceRecord(&itsRecords, std::string(), std::string(), static_cast<qvResRecType>(0),
	                                      std::string(), std::string(), 0, true),
	                     -1, kAnswerSection);
	return true;
}

// ---- Undo and redo

namespace
{
// Indexed by the value of xwZoneEditAction, so the order must follow that enumeration; entry 0 is
// the plain text for no action. The same holds for the redo table.
const char* const kUndoTexts[] = {"Undo",        "Undo Insert", "Undo Delete", "Undo Change", "Undo Move",
                                  "Undo Change", "Undo Cut",    "Undo Paste",  "Undo Enable", "Undo Disable",
                                  "Undo Drag",   "Undo Drag",   "Undo Duplicate"};
const char* const kRedoTexts[] = {"Redo",        "Redo Insert", "Redo Delete", "Redo Change", "Redo Move",
                                  "Redo Change", "Redo Cut",    "Redo Paste",  "Redo Enable", "Redo Disable",
                                  "Redo Drag",   "Redo Drag",   "Redo Duplicate"};

// The parameter is a reference to an array of exactly 13 texts, so a table of another length does
// not compile. An action outside the range gets the plain text of entry 0.
std::string undoRedoText(xwZoneEditAction inAction, const char* const (&inTexts)[13])
{
	const int theAction = static_cast<int>(inAction);
	qvAssert((theAction >= action_none) && (theAction <= action_duplicate));
	if (theAction < action_none || theAction > action_duplicate)
		return inTexts[0];
	return inTexts[theAction];
}
}

bool xwZoneWindow::canUndo() const
{
	return itsUndoStack->getUndoActionType() != action_none;
}

bool xwZoneWindow::canRedo() const
{
	return itsUndoStack->getRedoActionType() != action_none;
}

std::string xwZoneWindow::getUndoString() const
{
	return undoRedoText(itsUndoStack->getUndoActionType(), kUndoTexts);
}

std::string xwZoneWindow::getRedoString() const
{
	return undoRedoText(itsUndoStack->getRedoActionType(), kRedoTexts);
}

void xwZoneWindow::doUndo(std::vector<un32>& outInsertedRows, std::vector<un32>& outDeletedRows,
                          bool& outSOAOrTTLChanged)
{
	itsUndoStack->doUndo(outInsertedRows, outDeletedRows, outSOAOrTTLChanged);
	// Entries of records the undo removed must go before the tree is rebuilt, so that it does not
	// work from addresses of missing records.
	forgetErrorsOfMissingRecords();
	updateErrorsTree();
}

void xwZoneWindow::doRedo(std::vector<un32>& outInsertedRows, std::vector<un32>& outDeletedRows,
                          bool& outSOAOrTTLChanged)
{
	itsUndoStack->doRedo(outInsertedRows, outDeletedRows, outSOAOrTTLChanged);
	// A redo can repeat a deletion, which leaves the same kind of stale entries as an undone
	// insertion.
	forgetErrorsOfMissingRecords();
	updateErrorsTree();
}

void xwZoneWindow::startUndoOperation()
{
	// Edits made from here on belong together until endUndoOperation closes the group or
	// rollbackUndoOperation abandons it, so each start needs one of the two.
	itsUndoStack->startOperation();
}

void xwZoneWindow::endUndoOperation()
{
	itsUndoStack->endOperation();
}

void xwZoneWindow::rollbackUndoOperation()
{
	itsUndoStack->rollbackOperation();
}

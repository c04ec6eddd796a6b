// The editor of one zone instance: its records loaded from the central server on a worker thread
// (row 0 the SOA, except in an include zone), row tables for sorting and filtering over them, the
// access levels granted for apex, wildcard and other records, the undo stack, the records that
// fail the check, and the save of the edits as a record change list with a comment. At most one
// window per zone instance; the zone keeps a pointer to it. Main thread only.
#pragma once

#include <algorithm>
#include <iosfwd>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "controllers/xwTree.h"
#include "controllers/xwWindow.h"
#include "datastruct/qvRecordChangeList.h"
#include "datastruct/qvRecordCollection.h"
#include "engine/xwZoneEditAction.h"
#include "engine/xwZoneTableInfo.h"
#include "engine/xwZoneUndoStack.h"
#include "messages/qvMessage.h"
#include "parser/qvMasterFileParser.h"
#include "util/qvStringUtils.h"
#include "voskdns/vuzNetTypes.h"

class qvController;
class qvControllerSkin;
class xwOpenZoneThread;
class xwSaveZoneThread;
class xwServer;
class xwZone;
class xwZoneWindowSkinBase;

class xwZoneWindow : public xwWindow, public xwZoneUndoStack::zoneWindow, public xwZoneTableInfo::zoneWindow
{
public:
	// ---- Access levels ----
	enum accessLevel : un32
	{
		access_full = 0,
		access_partial = 1,
		access_readOnly = 2
	};

	// ---- Save outcome ----
	enum saveStatus : un32
	{
		saveStatus_started = 0,
		saveStatus_saved = 1,
		saveStatus_failed = 2,
		saveStatus_savedWithMessages = 3
	};

	// ---- Record check verdicts; 20 is the only warning ----
	enum recordErrorType : un32
	{
		error_none = 0,
		error_incomplete = 1,
		error_cnameAtApex = 2,
		error_notInZone = 3,
		error_srvNameIsTarget = 4,
		error_cnameNotUnique = 5,
		error_nsOrMxToCname = 6,
		error_dnameNameClash = 7,
		error_dnameHidesRecords = 8,
		error_dnameNotQualified = 9,
		error_typeNotSupported = 10,
		error_noAccess = 11,
		error_dynamicNeedsTTL = 12,
		error_disabledInDynamic = 13,
		error_typeNotInReverse = 14,
		error_nameTooLong = 15,
		error_dataTooLong = 16,
		error_commentTooLong = 17,
		error_duplicate = 18,
		error_illegalCharacters = 19,
		error_nameConflict = 20,
		error_nameLabelTooLong = 21,
		error_dataLabelTooLong = 22
	};

	// One condition of the quick filter. Kinds: -1 any column, 1 name, 2 TTL, 3 type, 4 data,
	// 5 comment, 6 timestamp (the comment too), 7 enabled.
	struct column
	{
		int32 itsKind = -1;
		std::string itsValue;
		qvStringUtils::matchOperator itsOperator = qvStringUtils::match_contains;
		bool itsNegate = false;
		bool itsValid = true;
	};

	// Columns 0 none (collection order), 1 name, 2 TTL, 3 type, 4 data, 5 comment, 6 aging.
	struct sortOptions
	{
		un32 itsColumn = 0;
		un32 itsDescending = 0;
	};

	// What each enabled record shares with the other enabled records of its owner name (letter case
	// ignored), for a check of every record: found in one pass over the records sorted by the hash
	// of their names, so that a record whose name no other record has costs no look-up. It holds
	// facts by record number, so it lives no longer than the collection stays unchanged.
	class nameIndex
	{
	public:
		// Whether the index is still to be built.
		bool empty() const { return !itsBuilt; }
		void build(const xwZoneWindow& inWindow);
		// The record number (in the collection) whose facts the questions below answer.
		void select(un32 inRecordNo) { itsSelected = inRecordNo; }
		// Another record of the name with the record's type and data (the CAA records' whole lines).
		bool hasTwin() const { return holds(fact_twin); }
		// Another record of the name with the record's type, which is an address record type.
		bool sharesAddressName() const { return holds(fact_addresses); }
		// Another record of the name of a type that may not stand beside a CNAME record.
		bool hasNonCNAMENeighbour() const { return holds(fact_cnameClash); }
		static size_t hashName(std::string_view inName);
		static bool sameName(std::string_view inA, std::string_view inB);

	private:
		enum : un8
		{
			fact_twin = 1,
			fact_addresses = 2,
			fact_cnameClash = 4
		};
		bool holds(un8 inFact) const { return itsSelected < itsFacts.size() && (itsFacts[itsSelected] & inFact) != 0; }

		std::vector<un8> itsFacts;
		un32 itsSelected = 0;
		bool itsBuilt = false;
	};

	static constexpr un32 kNoRow = 0xFFFFFFFF;
	static constexpr un32 kUnsetRecordID = 0xFFFFFFFF;
	static inline const std::string kInvalidJumpToStr = "$$%#!&&";
	static constexpr un32 kOpenLaunchFlags = 11;
	static constexpr un32 kSaveLaunchFlags = 15;
	// The save-comment dialog of a zone save.
	static constexpr int kSaveCommentDialog = 4;
	// The controller notifications the window sends and answers.
	static constexpr unsigned kNewZoneSetUpNotification = 4;
	static constexpr unsigned kZoneLoadedNotification = 5;
	static constexpr unsigned kZoneNotOpenedNotification = 6;
	static constexpr unsigned kZoneSavedNotification = 7;
	static constexpr unsigned kReloadZoneNotification = 8;
	static constexpr unsigned kRefreshErrorsNotification = 9;
	static constexpr unsigned kZoneCategoryNotification = 10;

	explicit xwZoneWindow(qvControllerSkin* inSkin);
	~xwZoneWindow() override;

	// Through the front end's zone window skin, linked under the owner; the flag becomes
	// itsIgnoreFailedSave. Null when the front end makes no zone windows.
	static xwZoneWindow* create(qvController* inOwner, bool inIgnoreFailedSave);

	// ---- Binding, loading, reloading (xwZoneWindow.cpp) ----
	void openZone(xwZone* inZone);
	// A zone the server does not have yet, its records read from the clone source (may be null:
	// then an SOA and the NS records are made up).
	void setupNewZone(xwZone* inZone, const std::vector<xwZone*>& inExtraZones,
	                  const std::vector<vuzCustomFieldValue>& inCustomFieldValues, xwZone* inCloneSource);
	// A zone the server does not have yet, its records imported.
	void setupNewZone(xwZone* inZone, const std::vector<xwZone*>& inExtraZones,
	                  const std::vector<vuzCustomFieldValue>& inCustomFieldValues, const qvRecordCollection& inData);
	// Discards the edits and loads the zone again.
	void doReload();
	void doUserInitiatedRefresh();
	void zoneHasBeenLoaded(bool inFromServer, bool inApexPartial, bool inApexFull, bool inWildcardPartial,
	                       bool inWildcardFull, bool inOtherPartial, bool inOtherFull);
	// False (and nothing changed) when the collection holds no SOA record.
	bool cleanupSOA();
	void checkWhetherDynamicStateHasChanged();
	void updateDefaultTTLStatus() {}

	// ---- Controller ----
	bool wantsToClose(bool inQuitting, unsigned inSaveOption) override;
	void ownedControllerIsClosing(qvController* inController, bool inLast) override;
	void threadIsDone(qvProgressThread* inThread) override;
	void doUnblock() override;
	void doCleanup() override;
	void receiveNotification(unsigned inID, void* inData) override;
	bool isWorkingWith(objectType inType, unsigned inID) const override;
	// The manager window's commands on this zone; false when not handled.
	bool doCommand(un32 inCommand);

	// ---- Queries ----
	xwZone* getZone() { return itsZone; }
	const xwZone* getZone() const override { return itsZone; }
	const xwServer* getServer() const override;
	xwZoneWindowSkinBase* getZoneSkin() const;
	const std::string& getZoneName() const { return itsRecords.getDomainName(); }
	bool isDirty() const;
	bool canSave() const;
	bool isIncludeZone() const;
	bool hasDefaultTTL() const;
	bool hasControlStatementSupport() const;
	bool canDisableRecords() const;
	bool supportsDNSSecRecords() const;
	bool allowsShorthandTTL() const;
	un32 countTableRows() const;
	bool isColVisible(un32 inColumn) const;
	bool getCurrentEditCell(un32& outRow, un32& outColumn, un32& outSubColumn) const;
	void selectCell(un32 inRow, un32 inColumn, un32 inSubColumn);
	void selectRow(un32 inRow);
	void selectRows(const std::vector<un32>& inRows, bool inFlag);
	void selectRecord(const qvResourceRecord* inRecord);
	xwWindow* getExpertWindow() const { return nullptr; }
	bool doEditTXTRecordData() { return false; }
	void doScavengeRecords() {}
	void doJumpTo(const std::string& inTarget) {}
	void showFindWindow();
	void showHistoryWindow();
	void setDirtyFlag(bool inDirty) override;
	xwZoneUndoStack* getUndoStack() const { return itsUndoStack; }

	// ---- Sorting and filtering (xwZoneWindowSorting.cpp) ----
	void setSortOptions(un32 inColumn, bool inDescending);
	void setFilterInfo(const std::string& inText);
	void setHideDNSSecRecords(bool inHide) { itsHideDNSSECRecords = inHide; }
	void sortRecords();
	void filterRecords();
	void refreshSortingAndFiltering(bool inFlag);
	bool matchesFilter(const qvResourceRecord* inRecord) const;
	un32 getRecNoOfRec(const qvResourceRecord* inRecord) const;
	const qvResourceRecord* getRecInRow(un32 inRow) const override;
	qvResourceRecord* getRecInRow(un32 inRow);
	void getCellContents(un32 inRow, un32 inColumn, un32 inSubColumn, std::string& outText) const;

	// ---- Export and record text (xwZoneWindowExport.cpp) ----
	// True when the stream is still good.
	bool doExport(std::ostream& ioStream, bool inWriteDefaultTTL, bool inSkipDisabled) const;
	std::string recordAsString(const qvResourceRecord* inRecord, un32 inFormat) const;
	std::string getVisibleRowCount() const;

	// ---- Editing (xwZoneWindowEditing.cpp) ----
	un32 getRecordAccess(const qvResourceRecord* inRecord, bool inHonourSession) const;
	un32 getRecordAccess(un32 inRecNo, bool inHonourSession) const;
	bool canDeleteRecord(qvResourceRecord* inRecord) const;
	qvResourceRecord* doInsertRecord(un32 inRow, const std::string& inName, const std::string& inTTL,
	                                 qvResRecType inType, const std::string& inData, const std::string& inComment,
	                                 un32 inAging, bool inEnabled, bool inApplyInitialTTL, bool inAddUndo,
	                                 xwZoneEditAction inAction);
	qvResourceRecord* doInsertRecord(un32 inRow, const std::string& inLine, bool inApplyInitialTTL, bool inAddUndo,
	                                 xwZoneEditAction inAction);
	qvResourceRecord* doSetRecord(un32 inRow, const std::string& inName, const std::string& inTTL,
	                              qvResRecType inType, const std::string& inData, const std::string& inComment,
	                              un32& ioAging, bool inEnabled);
	qvResourceRecord* doSetRecord(un32 inRow, const std::string& inLine);
	qvResourceRecord* doSetRecordName(un32 inRow, const std::string& inName);
	qvResourceRecord* doSetRecordTTL(un32 inRow, const std::string& inTTL);
	qvResourceRecord* doSetRecordType(un32 inRow, qvResRecType inType);
	qvResourceRecord* doSetRecordData(un32 inRow, const std::string& inData);
	qvResourceRecord* doSetRecordDataField(un32 inRow, un32 inSubField, const std::string& inText);
	qvResourceRecord* doSetRecordComment(un32 inRow, const std::string& inComment);
	bool doSetRecordEnable(un32 inRow, bool inEnable);
	bool doDeleteRecord(un32 inRow, xwZoneEditAction inAction);
	bool doDeleteRecord(const qvResourceRecord* inRecord, xwZoneEditAction inAction);
	bool doSetDefaultTTL(const std::string& inTTL);
	bool doSetSOA(const std::string& inSOATTL, const std::string& inData, const std::string& inDefaultTTL);
	bool doSetSOA(const std::string& inSOATTL, const std::string (&inFields)[7], const std::string& inDefaultTTL);
	bool doReplace(const qvRecordCollection& inData);
	// The same, the data's records moved into the window rather than copied (the data is left empty
	// when the replacement is made, untouched when it is refused).
	bool doReplace(qvRecordCollection&& ioData);
	void setControlStatements(const std::string& inText);
	std::string getControlStatements() const;
	bool appendEmptyRow(bool inOnlyIfMissing);
	bool canUndo() const;
	bool canRedo() const;
	std::string getUndoString() const;
	std::string getRedoString() const;
	void doUndo(std::vector<un32>& outInsertedRows, std::vector<un32>& outDeletedRows, bool& outSOAOrTTLChanged);
	void doRedo(std::vector<un32>& outInsertedRows, std::vector<un32>& outDeletedRows, bool& outSOAOrTTLChanged);
	void startUndoOperation();
	void endUndoOperation();
	void rollbackUndoOperation();

	// ---- Validation (xwZoneWindowValidation.cpp) ----
	// True when the record has neither an error nor the warning.
	bool syntaxCheckRecord(const qvResourceRecord* inRecord);
	// For the undo stack: checks a record it has put back.
	void syntaxCheckRecord(qvResourceRecord* inRecord) override;
	// True when no record has an error or the warning.
	bool syntaxCheckAllRecords(bool inOnlyModified);
	recordErrorType getRecordError(const qvResourceRecord* inRecord) const;
	static qvMessage getRecordErrorMessage(recordErrorType inError);
	static bool isWarning(recordErrorType inError) { return inError == error_nameConflict; }
	bool hasErrors() const;
	bool hasErrorsOrWarnings() const;
	void updateErrorsTree();
	bool selectRecordWithError();
	recordErrorType hasConflictingRecord(const qvResourceRecord& inRecord, nameIndex& ioIndex) const;
	recordErrorType hasConflictingRecord(const qvResourceRecord& inRecord) const;
	static bool checkIfLegalName(std::string_view inName);

	// ---- Saving (xwZoneWindowSaving.cpp) ----
	// The save thread it started, or null when no save was started.
	xwSaveZoneThread* startSaveThread(const std::string* inComment, bool inMayAsk);
	void generateChangeList(qvRecordChangeList& outList) const;
	bool validateZoneData(bool inIsNewZone, const qvRecordChangeList& inList, bool inMayAsk);
	bool getSaveCommentAndIPAMRange(const std::string* inComment, const std::list<std::string>& inChangeTexts,
	                                std::string& outComment, un32& outRangeID);
	bool needToSupplyIPAMRangeID() const;
	bool needToAskUserForIPAMRangeID() const;
	void saveThreadIsDone(const xwSaveZoneThread* inThread);
	un32 getSaveStatus() const { return itsSaveStatus; }

	// ---- State (read by the front end and the tests) ----
	qvRecordCollection itsRecords;
	std::vector<un32> itsSortedRows;
	std::vector<un32> itsVisibleRows;
	std::vector<un32> itsRecordRows;
	qvRecordCollection itsControlStatements;
	un32 itsApexAccess = access_full;
	un32 itsWildcardAccess = access_full;
	un32 itsOtherAccess = access_full;
	std::set<un32> itsLockedRecordIDs;
	sortOptions itsSortOptions;
	std::string itsFilterText;
	std::vector<column> itsFilterColumns;
	bool itsHideDNSSECRecords = false;
	qvMasterFileParser itsParser;
	xwZoneUndoStack* itsUndoStack = nullptr;
	xwZone* itsZone = nullptr;
	bool itsServersNotResponding = false;
	bool itsIsSaving = false;
	bool itsIsLoading = false;
	std::map<const qvResourceRecord*, recordErrorType> itsErrors;
	xwTree itsErrorsTree;
	un32 itsCurrentSerial = 0;
	qvRecordChangeList itsChangeList;
	un32 itsLastZoneCategory = 0;
	bool itsIgnoreFailedSave = false;
	bool itsReplaced = false;
	un32 itsSaveStatus = saveStatus_started;
	un32 itsRefreshRefusals = 0;
	std::string itsJumpTo = kInvalidJumpToStr;
	std::map<un32, un32> itsCloneSources;
	std::vector<xwZone*> itsExtraZones;
	std::vector<vuzCustomFieldValue> itsCustomFieldValues;

	// Shared by every zone window of the process.
	static std::string sLastSaveComment;
	static un32 sLastIPAMRangeID;

private:
	void _setupZone(xwZone* inZone);
	// The undo stack's view of a record it is told about.
	bool isNewlyCreatedRecord(const qvResourceRecord* inRecord) const;
	bool isModifiedRecord(const qvResourceRecord* inRecord) const;
	// The window marked dirty and the errors tree rebuilt, after an edit.
	void editDone();
	// Error entries of records that are no longer in the collection leave.
	void forgetErrorsOfMissingRecords();
	// The record's error entry goes over to its replacement.
	void moveErrorEntry(const qvResourceRecord* inOld, const qvResourceRecord* inNew);
	qvResourceRecord* _doSetRecField(un32 inRow, un32 inKind, un32 inSubField, const std::string& inText,
	                                 qvResRecType inType);
	// The record under its new type; null when the collection refused.
	qvResourceRecord* changeRecordType(qvResourceRecord* inRecord, qvResRecType inType);
	// Every data field up to the format's sub-column count is present.
	void padDataFields(qvResourceRecord* ioRecord) const;
	bool parseRecordLine(const std::string& inLine, std::string& outName, std::string& outTTL, qvResRecType& outType,
	                     std::string& outData, std::string& outComment, un32& outAging, bool& outEnabled);
	recordErrorType _syntaxCheckRecord(const qvResourceRecord* inRecord, nameIndex* ioIndex) const;
	// The two check settings, read once per checking pass: -1 until read.
	bool checkNames() const;
	bool warnNamingConflicts() const;
	void startCheckPass() const;
	mutable int itsPassCheckNames = -1;
	mutable int itsPassWarnConflicts = -1;
	bool matchesFilterInfo(const qvResourceRecord* inRecord) const;
	bool isEmptyTrailingRecord(const qvResourceRecord* inRecord) const;
	void runOpenThread(xwZone* inZone, const std::string& inProgressName);
	// doReplace: the data's records copied, or moved over from ioTaken (the data itself).
	bool replaceRecords(const qvRecordCollection& inData, qvRecordCollection* ioTaken);
};

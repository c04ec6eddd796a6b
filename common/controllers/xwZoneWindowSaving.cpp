/*
 * Carries a zone window's edits to the server and takes in the outcome. startSaveThread checks the
 * records, fills itsChangeList, settles the comment and address range, and launches a worker
 * thread; saveThreadIsDone later writes the thread's results back into the records. The change
 * list links the two: the thread gets its address and reports new record IDs by list index, so it
 * must stay unchanged until the thread is done. itsIsSaving marks that period, and wantsToClose
 * refuses to close the window while it is set.
 */
#include "controllers/qvDialogManager.h"
#include "controllers/xwApplication.h"
#include "controllers/xwManagerWindow.h"
#include "controllers/xwSaveCommentDialog.h"
#include "controllers/xwZoneWindow.h"
#include "controllers/xwZoneWindowSkinBase.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwThreadLauncher.h"
#include "engine/xwZone.h"
#include "messages/qvErrorMessage.h"
#include "threads/qvStMutex.h"
#include "threads/xwSaveZoneThread.h"
#include "util/qvMessageReporter.h"

// ---- Starting a save

xwSaveZoneThread* xwZoneWindow::startSaveThread(const std::string* inComment, bool inMayAsk)
{
	itsSaveStatus = saveStatus_started;
	std::string theComment;
	un32 theRangeID = 0xFFFFFFFF;
	xwZoneWindowSkinBase* const theSkin = getZoneSkin();
	// The skin can refuse the save here, before a record is checked. A window without a skin
	// passes this test, but getSaveCommentAndIPAMRange turns it down later if there are changes.
	if (!itsZone || (theSkin && !theSkin->prepareForSave()))
		return nullptr;

	const std::string& theZoneName = itsRecords.getDomainName();
	syntaxCheckAllRecords(true);
	if (!itsErrors.empty())
	{
		if (theSkin)
			theSkin->selectIncorrectRecords();
		// itsErrors can be filled while hasErrors() is false: then only conflicts between records
		// of the same name and type remain, and the user may accept those. Format errors stop the
		// save outright.
		if (hasErrors())
		{
			qvMessageReporter::reportMessage(qvMessage("One or more records in the zone \"$d\" are incorrectly "
			                                           "formatted.  You must fix them before you can save.",
			                                           'd', theZoneName));
			return nullptr;
		}
		// When no question may be put, a conflict counts as a refusal.
		if (!inMayAsk)
		{
			qvMessageReporter::reportMessage(qvMessage(
			    "Two or more records in the zone \"$d\" have the same name and type but different data.", 'd',
			    theZoneName));
			return nullptr;
		}
		if (!qvDialogManager::askUser(qvMessage("Two or more records in the zone \"$d\" have the same name and type "
		                                        "but different data.  Are you sure you want to save this zone?",
		                                        'd', theZoneName)))
			return nullptr;
	}

	// Must come before validateZoneData, which looks up the SOA change in this list. From here on
	// each way out without a running thread clears the list again.
	generateChangeList(itsChangeList);
	if (!validateZoneData(!itsZone->existsOnServer(), itsChangeList, inMayAsk))
	{
		itsChangeList.clear();
		return nullptr;
	}
	// With no changes there is nothing to comment on, so the questions are skipped and the thread
	// starts with an empty comment and the range still at 0xFFFFFFFF, meaning none chosen.
	if (!itsChangeList.empty())
	{
		std::list<std::string> theTexts;
		if (!theSkin || theSkin->showsChangeTexts())
		{
			std::vector<qvMessage> theMessages;
			// At most one text per entry: the texts of a large zone are not moved again and again.
			theMessages.reserve(itsChangeList.size());
			itsChangeList.generateHumanReadableChangeList(theMessages, true);
			for (const qvMessage& theMessage : theMessages)
				theTexts.push_back(theMessage.buildMessage());
		}
		if (!getSaveCommentAndIPAMRange(inComment, theTexts, theComment, theRangeID))
		{
			itsChangeList.clear();
			return nullptr;
		}
	}

	xwSaveZoneThread* const theThread =
	    new xwSaveZoneThread(itsZone, &itsChangeList, theRangeID, itsReplaced, theComment, itsExtraZones,
	                         itsCustomFieldValues, itsCloneSources);
	// Set before the launch: set afterwards, it could overwrite the false that saveThreadIsDone
	// stores for a save already finished.
	itsIsSaving = true;
	try
	{
		xwThreadLauncher::launchThread(theThread, qvMessage("Saving zone \"$d\"", 'd', theZoneName), this,
		                               kSaveLaunchFlags);
	}
	catch (...)
	{
		// The launcher has deleted the thread; nothing is saving.
		itsIsSaving = false;
		itsChangeList.clear();
		throw;
	}
	return theThread;
}

void xwZoneWindow::generateChangeList(qvRecordChangeList& outList) const
{
	// For a zone already on the server the undo stack supplies the differences; a new zone has
	// nothing to differ from, so everything in it is listed as created.
	if (itsZone && itsZone->existsOnServer())
	{
		itsUndoStack->generateChangeList(outList, !itsReplaced);
		return;
	}
	outList.clear();
	const un32 theCount = itsRecords.countRecords();
	qvAssert(theCount != 0);
	// A create per record and control statement, and the default TTL's modify. The creates refer
	// to the window's records rather than copy them: the records stay as they are while the list
	// lives (a save's list is cleared when its thread is done, and nothing edits the zone before).
	outList.reserve(theCount + itsControlStatements.countRecords() + 1);
	for (un32 n = 0; n < theCount; ++n)
	{
		const qvResourceRecord* const theRecord = itsRecords.getNthRecord(n);
		// Only the last row can be dropped as a blank one, so the positions of the others are
		// unaffected: of three rows with a blank third, 0 and 1 are listed.
		if (n + 1 == theCount && isEmptyTrailingRecord(theRecord))
			continue;
		outList.addCreateReference(*theRecord, static_cast<int32>(n), 0xFFFFFFFF, 0xFFFFFFFF);
	}
	// Statements are numbered on from the list's current size: after two record creates they get
	// 2, 3 and so on. These are not positions in itsRecords, which is why saveThreadIsDone finds a
	// statement by its data instead.
	for (un32 n = 0; n < itsControlStatements.countRecords(); ++n)
		outList.addCreateReference(*itsControlStatements.getNthRecord(n), static_cast<int32>(outList.size()),
		                           0xFFFFFFFF, 0xFFFFFFFF);
	if (hasDefaultTTL())
		outList.addModifyEntry(qvResourceRecord(), itsRecords.getDefaultTTLRecord(), -1, -1);
}

bool xwZoneWindow::validateZoneData(bool inIsNewZone, const qvRecordChangeList& inList, bool inMayAsk)
{
	// Unless the zone can create its apex records itself, it needs an enabled NS record with an
	// empty name, that is, at the apex. Disabled ones and those of subdomains do not count.
	if (!itsZone->supportsAutoCreatingApexRecords())
	{
		bool theHasNS = false;
		for (un32 n = 0; n < itsRecords.countRecords() && !theHasNS; ++n)
		{
			const qvResourceRecord* const theRecord = itsRecords.getNthRecord(n);
			theHasNS = theRecord->type() == kNSRecord && theRecord->isEnabled() && theRecord->name().empty();
		}
		if (!theHasNS)
		{
			qvMessageReporter::reportMessage(qvErrorMessage(2049, "The zone contains no NS records."));
			return false;
		}
	}
	if (inIsNewZone)
		return true;

	// Without a modified SOA record there is no serial to compare, and the zone passes.
	const qvRecordChangeList::entry* const theEntry = inList.findEntry(qvRecordChangeList::type_modify, kSOARecord, 0);
	if (!theEntry)
		return true;
	un32 theOldSerial = 0;
	un32 theNewSerial = 0;
	// Field 2, counted from 0, is the SOA serial. A new serial that is not a number stops the
	// save; the old one is not checked for this.
	qvStringUtils::strToUn32(theEntry->before.getDataField(2, false).c_str(), theOldSerial);
	if (!qvStringUtils::strToUn32(theEntry->afterRecord().getDataField(2, false).c_str(), theNewSerial))
		return false;

	qvMessage theQuestion;
	bool theAsk = false;
	// The two kinds of zone are questioned for different reasons. Here a lower serial asks: 12 to
	// 11 does, 12 to 12 does not. In the other branch an unchanged serial asks: 12 to 12 does, 12
	// to 11 does not.
	if (itsZone->getZoneCategory() == voskZoneCategory_static && !itsZone->isSigned() && !itsZone->isCloudZone())
	{
		if (theNewSerial < theOldSerial)
		{
			theQuestion = qvMessage("The serial number $n is lower than the current serial number for the zone ($o).  "
			                        "If you proceed you must reload the zone manually on all slave servers.  Are "
			                        "you sure you want to save?",
			                        'n', std::to_string(theNewSerial), 'o', std::to_string(theOldSerial));
			theAsk = true;
		}
	}
	else
	{
		const xwServer* const theServer = getServer();
		if (theServer && !theServer->isWinServer() && !itsZone->isCloudZone() && theNewSerial == theOldSerial)
		{
			theQuestion = qvMessage("This is a dynamic zone.  In order to save the SOA record you must manually set the "
			                        "serial number to a higher number than the one currently on the server.  Are you "
			                        "sure you want to save?");
			theAsk = true;
		}
	}
	// Unlike the conflict check in startSaveThread, a serial question that may not be asked lets
	// the save go on.
	if (theAsk && inMayAsk && !qvDialogManager::askUser(theQuestion))
		return false;
	return true;
}

bool xwZoneWindow::needToSupplyIPAMRangeID() const
{
	// An enabled A record without data is a request for an address, to be assigned during the save
	// from a range.
	for (un32 n = 0; n < itsRecords.countRecords(); ++n)
	{
		const qvResourceRecord* const theRecord = itsRecords.getNthRecord(n);
		if (theRecord->type() == kARecord && theRecord->isEnabled() && theRecord->data().empty())
			return true;
	}
	return false;
}

bool xwZoneWindow::needToAskUserForIPAMRangeID() const
{
	if (!needToSupplyIPAMRangeID())
		return false;
	// The ranges are shared with worker threads that may rebuild them, hence the lock even for
	// reading the size. Two ranges give true; one or none leaves no choice to make.
	qvStMutex theLock(gConfig.itsMutex);
	return gConfig.itsAutoAssignRanges.size() > 1;
}

bool xwZoneWindow::getSaveCommentAndIPAMRange(const std::string* inComment, const std::list<std::string>& inChangeTexts,
                                              std::string& outComment, un32& outRangeID)
{
	bool theAskRange = false;
	// A copy: a reload on a worker thread may rebuild the cache's list while the user is asked.
	std::vector<xwIPAMRange> theRanges;
	{
		qvStMutex theLock(gConfig.itsMutex);
		theRanges = gConfig.itsAutoAssignRanges;
	}
	if (needToSupplyIPAMRangeID())
	{
		// The first range serves as the default until a save has settled on one.
		if (sLastIPAMRangeID == 0xFFFFFFFF && !theRanges.empty())
			sLastIPAMRangeID = theRanges.front().rangeId;
		// A single range is taken without asking: with rangeId 7, both outRangeID and the
		// remembered default become 7. For any other number of ranges the skin is told to ask.
		if (theRanges.size() == 1)
		{
			outRangeID = theRanges.front().rangeId;
			sLastIPAMRangeID = outRangeID;
		}
		else
			theAskRange = true;
	}
	else
		outRangeID = 0xFFFFFFFF;

	xwZoneWindowSkinBase* const theSkin = getZoneSkin();
	if (!theSkin)
		return false;
	// A comment given by the caller rules out the comment question, but the range may still be
	// asked for. The remembered comment is left alone.
	if (inComment)
	{
		outComment = *inComment;
		return theSkin->getExtendedSaveComment(inChangeTexts, theRanges, sLastIPAMRangeID,
		                                       outRangeID, outComment, theAskRange, false);
	}
	// The previous comment is the starting text; if the dialog is hidden, it is passed on without
	// a question.
	outComment = sLastSaveComment;
	if (xwSaveCommentDialog::isSaveDialogHidden(xwSaveCommentDialog::SaveZone))
		return theSkin->getExtendedSaveComment(inChangeTexts, theRanges, sLastIPAMRangeID,
		                                       outRangeID, outComment, theAskRange, false);
	const bool theResult = theSkin->getExtendedSaveComment(inChangeTexts, theRanges,
	                                                       sLastIPAMRangeID, outRangeID, outComment, theAskRange, true);
	// Remembered only after a confirmed dialog, so cancelling keeps the earlier comment.
	if (theResult)
		sLastSaveComment = outComment;
	return theResult;
}

// ---- The end of a save

void xwZoneWindow::saveThreadIsDone(const xwSaveZoneThread* inThread)
{
	itsIsSaving = false;
	const bool theSuccess = inThread->getSuccess();
	if (theSuccess)
	{
		// Each index refers to an entry of itsChangeList, so the list may be cleared only after
		// this loop. The new IDs let the records in the window be matched with those on the
		// server.
		for (const auto& [theIndex, theRecordID] : inThread->itsNewRecordIDs)
		{
			qvAssert(theIndex < itsChangeList.size());
			if (theIndex >= itsChangeList.size())
				continue;
			const qvRecordChangeList::entry& theEntry = itsChangeList.getNthEntry(theIndex);
			qvAssert(theEntry.type != qvRecordChangeList::type_ignore);
			if (theEntry.type == qvRecordChangeList::type_ignore)
				continue;
			if (theEntry.afterRecord().type() == kControlTTL)
			{
				qvResourceRecord theTTL = theEntry.afterRecord();
				theTTL.setRecordID(theRecordID);
				itsRecords.setDefaultTTL(theTTL);
			}
			else if (theEntry.afterRecord().type() == kControlGenerate)
			{
				// Only the first statement with the same data receives the ID.
				for (un32 n = 0; n < itsControlStatements.countRecords(); ++n)
				{
					qvResourceRecord* const theStatement = itsControlStatements.getNthRecord(n);
					if (qvStringUtils::stringCompare(theStatement->data().c_str(), theEntry.afterRecord().data().c_str(),
					                                 false) == 0)
					{
						theStatement->setRecordID(theRecordID);
						break;
					}
				}
			}
			else
			{
				// A negative newRecNo turns into a huge unsigned value, -1 into 0xFFFFFFFF, and so
				// fails the range test below.
				const un32 theRecPos = static_cast<un32>(theEntry.newRecNo);
				qvAssert(theRecPos < itsRecords.countRecords());
				qvResourceRecord* const theRec =
				    theRecPos < itsRecords.countRecords() ? itsRecords.getNthRecord(theRecPos) : nullptr;
				qvAssert(theRec);
				if (theRec)
					theRec->setRecordID(theRecordID);
			}
		}
		// Fills in the addresses given to A records that were saved empty; needToSupplyIPAMRangeID
		// then no longer counts them.
		for (const xwSaveZoneThread::assignedAddress& theAssigned : inThread->itsAssignedAddresses)
		{
			qvResourceRecord* const theRec = theAssigned.recPos < itsRecords.countRecords()
			                                     ? itsRecords.getNthRecord(theAssigned.recPos)
			                                     : nullptr;
			qvAssert(theRec && theRec->type() == kARecord && theRec->data().empty());
			if (theRec && theRec->type() == kARecord)
				theRec->setData(theAssigned.address.dottedFormat());
		}
		if (inThread->itsHasErrorMessages)
			itsSaveStatus = saveStatus_savedWithMessages;
		else
		{
			// Only a save without messages takes over the new serial, starts a new undo session
			// and notifies others.
			itsSaveStatus = saveStatus_saved;
			if (!inThread->itsNewSerial.empty() && !isIncludeZone() && itsRecords.countRecords() != 0)
			{
				itsRecords.getNthRecord(0)->setDataField(2, inThread->itsNewSerial);
				qvStringUtils::strToUn32(inThread->itsNewSerial.c_str(), itsCurrentSerial);
			}
			itsUndoStack->startNewSession();
			sendNotification(kZoneSavedNotification, itsZone);
		}
		// These inputs belong to one save. After a failure they are kept, so that another attempt
		// passes them to its thread again.
		itsReplaced = false;
		itsCloneSources.clear();
		itsExtraZones.clear();
		itsCustomFieldValues.clear();
	}
	else if (!itsIgnoreFailedSave)
	{
		// A close waiting for this save is called off, so the unsaved changes stay in the window.
		itsSaveStatus = saveStatus_failed;
		abortClose();
	}
	itsChangeList.clear();
	if (xwZoneWindowSkinBase* const theSkin = getZoneSkin())
		theSkin->saveThreadIsDone(theSuccess);
	checkWhetherDynamicStateHasChanged();
}

// ---- Closing

bool xwZoneWindow::wantsToClose(bool inQuitting, unsigned inSaveOption)
{
	if (itsIsSaving)
		return false;
	if (!itsZone || !canSave())
		return true;
	// Option 3 asks the user, 1 saves without asking, and other values close without saving. A yes
	// turns 3 into 1 and takes the same path.
	if (inSaveOption == 3)
	{
		if (!isDirty())
			return true;
		const qvMessage theQuestion(inQuitting ? "Do you want to save changes to the zone \"$d\" before quitting?"
		                                       : "Do you want to save changes to the zone \"$d\" before closing?",
		                            'd', itsRecords.getDomainName());
		const int theAnswer =
		    qvDialogManager::showAlert(qvDialogManager::box_yesNoCancel, qvDialogManager::icon_question, theQuestion, false);
		if (theAnswer == qvDialogManager::answer_cancel)
			return false;
		if (theAnswer == qvDialogManager::answer_no)
			return true;
		inSaveOption = 1;
	}
	if (inSaveOption == 1)
	{
		if (!isDirty())
			return true;
		// True means only that the save was started; its failure is dealt with later, in
		// saveThreadIsDone.
		return startSaveThread(nullptr, true) != nullptr;
	}
	return true;
}

/*
 * Binds one zone to a window, fills its records from an open thread, a clone source or given data,
 * and passes the result to the skin. The ways in meet in zoneHasBeenLoaded, which sets the access
 * levels, repairs the SOA record and refreshes the display; _setupZone must have run before it,
 * since it empties the records and sets their domain name. The records, control statements and
 * locked record IDs are members that the open thread is given to work on. The skin holds the dirty
 * flag, which decides whether a refresh or a reload notification may replace the records. Cleanup
 * releases the zone and removes from the configuration those zones that never reached a server.
 */
#include "controllers/xwZoneWindow.h"

#include "controllers/qvDialogManager.h"
#include "controllers/xwApplication.h"
#include "controllers/xwApplicationSkinBase.h"
#include "controllers/xwHistoryQueryWindow.h"
#include "controllers/xwManagerWindow.h"
#include "controllers/xwZoneWindowSkinBase.h"
#include "controllers/xwZoneWindowSortHelper.h"
#include "debug/qvInfoLog.h"
#include "dns/qvDNSStringUtils.h"
#include "engine/ManagerLists/xwManagerZoneList.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwThreadLauncher.h"
#include "engine/xwView.h"
#include "engine/xwZone.h"
#include "threads/xwOpenZoneThread.h"
#include "threads/xwSaveZoneThread.h"
#include "util/qvMessageReporter.h"
#include "util/qvProperties.h"
#include "util/qvStringParser.h"
#include "voskdns/voskDNSServiceCapabilities.h"
#include "voskdns/vuzSystemSettings.h"

std::string xwZoneWindow::sLastSaveComment;
un32 xwZoneWindow::sLastIPAMRangeID = 0xFFFFFFFF;

namespace
{
constexpr const char* kDefaultZoneColumnWidths = "120,64,64,150,125";
constexpr size_t kZoneColumnCount = 5;
constexpr un32 kUnsetSetting = 4294967295U;

// The zone's column widths as the preference gives them, or the default ones.
std::vector<un32> zoneColumnWidths(const std::string& inText)
{
	// The widths are taken as a whole or not at all: "100,50" parses but has two numbers instead
	// of five, so all five defaults are used.
	std::vector<un32> theWidths;
	if (!qvStringUtils::strToUn32Vector(inText, theWidths, ',') || theWidths.size() != kZoneColumnCount)
	{
		// A failed or short parse may have left numbers behind; they must not mix with the
		// defaults.
		theWidths.clear();
		qvStringUtils::strToUn32Vector(kDefaultZoneColumnWidths, theWidths, ',');
	}
	return theWidths;
}

// A numeric SOA setting when it counts: its text not empty and not the unset value; the text is
// written back as a decimal number. A text that is not a number throws.
bool soaSetting(const vuzSystemSettings& inSettings, const char* inName, std::string& outText)
{
	// An empty text and "4294967295" both give false and leave outText alone, so the caller's own
	// default applies; "3600" gives true and "3600".
	const std::string theText = inSettings.get(inName);
	if (theText.empty())
		return false;
	const un32 theValue = qvStringUtils::strToUn32(theText.c_str());
	if (theValue == kUnsetSetting)
		return false;
	outText = std::to_string(theValue);
	return true;
}
}

xwZoneWindow::xwZoneWindow(qvControllerSkin* inSkin)
    : xwWindow(inSkin), itsParser(static_cast<std::istream*>(nullptr), std::string(), ".", false, false),
      itsErrorsTree(std::string())
{
	// The stack is given pointers to this window's own records and control statements, so it must
	// not outlive them.
	itsUndoStack = new xwZoneUndoStack(this, &itsRecords, &itsControlStatements);
	xwZoneWindowSortHelper::setupRecordTypeSortOrder();
	setFilterInfo(std::string());
}

xwZoneWindow::~xwZoneWindow()
{
	qvAssert(!itsZone || (itsZone->getZoneWindow() == 0));
	// The zone's back pointer is cleared only while it names this window, so another window's
	// binding is left alone.
	if (itsZone && itsZone->getZoneWindow() == this)
		itsZone->setZoneWindow(nullptr);
	// Done in the destructor's body, while the record and statement members that the stack points
	// at still exist.
	delete itsUndoStack;
	itsUndoStack = nullptr;
}

xwZoneWindow* xwZoneWindow::create(qvController* inOwner, bool inIgnoreFailedSave)
{
	xwApplicationSkinBase* const theSkin = gApp ? gApp->getApplicationSkin() : nullptr;
	xwZoneWindow* const theWindow = theSkin ? theSkin->createZoneWindow(inOwner, inIgnoreFailedSave) : nullptr;
	if (theWindow)
		theWindow->itsIgnoreFailedSave = inIgnoreFailedSave;
	return theWindow;
}

xwZoneWindowSkinBase* xwZoneWindow::getZoneSkin() const
{
	return dynamic_cast<xwZoneWindowSkinBase*>(getSkin());
}

const xwServer* xwZoneWindow::getServer() const
{
	return itsZone ? itsZone->getServer() : nullptr;
}

// ---- Binding

void xwZoneWindow::_setupZone(xwZone* inZone)
{
	// A window stays with one zone: binding the same zone again, as a reload does, is allowed, a
	// different one is not.
	qvAssert(!(itsZone && inZone) || (itsZone == inZone));
	itsZone = inZone;
	itsRecords.clear();
	itsRecords.setDomainName(inZone->getBaseName(), false);
	itsParser.setOrigin(inZone->getBaseName());
	inZone->setZoneWindow(this);
	// The records have just been emptied, so the undo history starts afresh with them.
	itsUndoStack->startNewSession();
	itsReplaced = false;
	itsServersNotResponding = false;
	itsIsSaving = false;
	itsErrors.clear();
	// Remembered so that checkWhetherDynamicStateHasChanged can tell whether the category differs
	// once the zone is open.
	itsLastZoneCategory = inZone->getZoneCategory();
	setWindowTitle(inZone->getFullName());
	updateDefaultTTLStatus();

	// Without an application the defaults in the calls below apply.
	static const qvProperties kNoPrefs;
	const qvProperties& thePrefs = gApp ? gApp->getPrefs() : kNoPrefs;
	// An include zone hides the SOA part whatever the preference says.
	const bool theSOAVisible = thePrefs.getBoolDef("SOAVisible", true) && !isIncludeZone();
	// A dynamic zone shows its TTL column even when the preference turns it off.
	const bool theShowTTL =
	    thePrefs.getBoolDef("ShowTTLColum", true) || inZone->getZoneCategory() == voskZoneCategory_dynamic;
	const bool theShowComment = thePrefs.getBoolDef("ShowCommentColum", true) && inZone->supportsComments();
	const std::vector<un32> theWidths =
	    zoneColumnWidths(thePrefs.getStringDef("ZoneColumnWidths", kDefaultZoneColumnWidths));
	if (xwZoneWindowSkinBase* const theSkin = getZoneSkin())
		theSkin->setup(theSOAVisible, theShowTTL, theShowComment, theWidths);
}

void xwZoneWindow::runOpenThread(xwZone* inZone, const std::string& inProgressName)
{
	// The thread gets the window's own containers, while inZone may be another zone: for a clone
	// it is the source, not the zone bound here.
	xwOpenZoneThread* const theThread =
	    new xwOpenZoneThread(inZone, &itsRecords, &itsControlStatements, itsLockedRecordIDs);
	xwThreadLauncher::launchThread(theThread, qvMessage("Opening zone \"$d\"", 'd', inProgressName), this,
	                               kOpenLaunchFlags);
}

void xwZoneWindow::openZone(xwZone* inZone)
{
	qvAssert(inZone);
	if (!inZone)
		return;
	// Stays set until zoneHasBeenLoaded or a failed open in threadIsDone clears it.
	itsIsLoading = true;
	_setupZone(inZone);
	// Emptied before the thread starts, so nothing from an earlier load mixes with what it
	// delivers.
	itsControlStatements.clear();
	itsLockedRecordIDs.clear();
	runOpenThread(inZone, inZone->getBaseName());
}

void xwZoneWindow::doReload()
{
	if (xwZoneWindowSkinBase* const theSkin = getZoneSkin())
		theSkin->reloadData(false);
	openZone(itsZone);
}

void xwZoneWindow::doUserInitiatedRefresh()
{
	// A running thread may still be using the records, so the request is dropped without a
	// message.
	if (countThreads() != 0 || !itsZone)
		return;
	if (isDirty())
	{
		// The first two refusals in a row are silent and the third shows the error, as does each
		// one after it until a refresh goes through and resets the count.
		++itsRefreshRefusals;
		if (itsRefreshRefusals > 2)
			qvDialogManager::showError("You can not reload the zone because it has unsaved changes.");
		return;
	}
	itsRefreshRefusals = 0;
	doReload();
}

// ---- Loading

void xwZoneWindow::zoneHasBeenLoaded(bool inFromServer, bool inApexPartial, bool inApexFull, bool inWildcardPartial,
                                     bool inWildcardFull, bool inOtherPartial, bool inOtherFull)
{
	itsIsLoading = false;
	// Full access wins over partial, and neither means read-only.
	const auto theLevel = [](bool inFull, bool inPartial) {
		return inFull ? access_full : (inPartial ? access_partial : access_readOnly);
	};
	itsApexAccess = theLevel(inApexFull, inApexPartial);
	itsWildcardAccess = theLevel(inWildcardFull, inWildcardPartial);
	itsOtherAccess = theLevel(inOtherFull, inOtherPartial);
	// A clone's records arrived under the source's name; they now take the new zone's name, and
	// locks read for the source's records do not apply to the copy.
	if (!itsCloneSources.empty())
	{
		itsRecords.setDomainName(itsZone->getBaseName(), false);
		itsLockedRecordIDs.clear();
	}
	if (!isIncludeZone())
		cleanupSOA();
	// Read after cleanupSOA, which has moved the SOA to row 0 and given it a serial if field 2
	// held no number.
	if (const qvResourceRecord* const theSOA = itsRecords.getNthRecord(0))
		qvStringUtils::strToUn32(theSOA->getDataField(2, false).c_str(), itsCurrentSerial);

	xwZoneWindowSkinBase* const theSkin = getZoneSkin();
	if (theSkin)
		theSkin->zoneHasBeenLoaded();
	// Sorting and filtering are brought up to date before the skin reloads its data.
	refreshSortingAndFiltering(true);
	if (theSkin)
		theSkin->reloadData(true);
	updateErrorsTree();

	// A zone opened from its server starts clean. A clone also comes from a server but has not
	// been saved under its new name, so it starts dirty, as does a zone set up locally.
	if (theSkin)
		theSkin->setDirtyFlag(inFromServer ? !itsCloneSources.empty() : true);
	sendNotification(inFromServer ? kZoneLoadedNotification : kNewZoneSetUpNotification, itsZone);
}

// Returns false, changing nothing, when there is no SOA record. Otherwise the single remaining SOA
// is in row 0, with its empty fields filled as far as defaults exist; existing values are kept,
// apart from a serial that is not a number.
bool xwZoneWindow::cleanupSOA()
{
	qvAssert(itsRecords.countRecords(kAnyRecordType) > 0);
	qvAssert(itsRecords.countRecords(kSOARecord) > 0);
	if (itsRecords.countRecords(kSOARecord) == 0)
		return false;

	// The first SOA goes to row 0, and it is the only one.
	const qvResourceRecord* theFirst = itsRecords.getNthRecord(0, kSOARecord);
	// The code below and zoneHasBeenLoaded fetch the SOA as record 0, so it has to be moved there.
	const un32 theFirstRow = itsRecords.recordIndex(theFirst);
	if (theFirstRow != 0)
		itsRecords.moveRecord(theFirstRow, 0);
	// Index 1 is the second SOA on each pass; with three of them, two passes leave the first.
	while (itsRecords.countRecords(kSOARecord) > 1)
		itsRecords.deleteRecord(itsRecords.getNthRecord(1, kSOARecord));

	qvResourceRecord* const theSOA = itsRecords.getNthRecord(0);
	const xwServer* const theServer = getServer();
	const voskNameServerSubType theSubType =
	    theServer ? theServer->getNameServerSubType() : static_cast<voskNameServerSubType>(0);
	const bool theShorthand = voskDNSServiceCapabilities::supportsShorthandTTL(theSubType);
	const bool theAD = itsZone && itsZone->isADIntegrated();

	// Indexed by SOA data field. Entries 0 and 2 stay empty: the primary server has no default
	// here, and the serial is handled separately.
	std::string theDefaults[7];
	std::string theSOATTL;
	const vuzSystemSettings theSettings = gConfig.itsSystemSettings;
	theDefaults[1] = theSettings.get("SOARecordHostmaster");
	if (theDefaults[1].empty())
		theDefaults[1] = "hostmaster";
	// A usable system setting wins over the built-in value. The shorthand and plain forms mean the
	// same time: 8H is 8 x 3600 = 28800 seconds.
	if (!soaSetting(theSettings, "SOARecordRefresh", theDefaults[3]))
		theDefaults[3] = theShorthand ? "8H" : "28800";
	if (!soaSetting(theSettings, "SOARecordRetry", theDefaults[4]))
		theDefaults[4] = theShorthand ? "2H" : "7200";
	if (!soaSetting(theSettings, "SOARecordExpire", theDefaults[5]))
		theDefaults[5] = theShorthand ? "1W" : "604800";
	// The kind of server decides which setting is read as well as the fallback: 2H with shorthand,
	// otherwise 3600 for an AD-integrated zone and 7200 for the rest.
	if (!soaSetting(theSettings, theShorthand ? "SOARecordBINDNegCaching" : "SOARecordMSDNSDefaultTTL",
	                theDefaults[6]))
		theDefaults[6] = theShorthand ? "2H" : (theAD ? "3600" : "7200");
	if (!soaSetting(theSettings, "SOARecordTTLofSOA", theSOATTL))
		theSOATTL = theShorthand ? "1D" : (theAD ? "3600" : "7200");

	theSOA->setName(std::string());
	// Only empty fields are filled, so what the zone already says is never replaced by a default.
	for (un32 theField = 0; theField < 7; ++theField)
		if (qvResourceRecord::isEmptyDataField(theSOA->data(), theField) && !theDefaults[theField].empty())
			theSOA->setDataField(theField, theDefaults[theField]);
	// A serial that is a number stays as it is; only an unreadable one is replaced by the serial
	// following 0.
	un32 theSerial = 0;
	if (!qvStringUtils::strToUn32(theSOA->getDataField(2, false).c_str(), theSerial))
		theSOA->setDataField(2, std::to_string(qvDNSStringUtils::getNextSerial(0)));
	// A zone already on its server keeps an empty SOA TTL, so opening it does not add one.
	if (itsZone && !itsZone->existsOnServer() && theSOA->ttl().empty())
		theSOA->setTTL(theSOATTL);
	// Has to follow the step above, so that a new zone's default TTL picks up the TTL its SOA has
	// just been given.
	if (itsRecords.getDefaultTTL().empty() && hasDefaultTTL())
		itsRecords.setDefaultTTL(theSOA->ttl());
	return true;
}

void xwZoneWindow::checkWhetherDynamicStateHasChanged()
{
	if (!itsZone || itsZone->getZoneCategory() == itsLastZoneCategory)
		return;
	// Stored before the manager window is told, so a further call with the same category does
	// nothing.
	itsLastZoneCategory = itsZone->getZoneCategory();
	if (gApp && gApp->getManagerWindow())
		gApp->getManagerWindow()->zoneCategoryHasChanged(itsZone);
}

// ---- New zones

void xwZoneWindow::setupNewZone(xwZone* inZone, const std::vector<xwZone*>& inExtraZones,
                                const std::vector<vuzCustomFieldValue>& inCustomFieldValues, xwZone* inCloneSource)
{
	qvAssert(!inZone->existsOnServer());
	itsIsLoading = true;
	_setupZone(inZone);
	itsCustomFieldValues = inCustomFieldValues;
	inZone->setCustomFields(inCustomFieldValues);
	// Kept so that doCleanup can remove those that were never created on a server.
	itsExtraZones = inExtraZones;

	if (inCloneSource)
	{
		itsCloneSources.clear();
		// Maps a server's ID to the ID of the zone to copy from there. A non-empty map is also
		// what marks this window as a clone in zoneHasBeenLoaded.
		itsCloneSources[inCloneSource->getServer()->getID()] = inCloneSource->getZoneID();
		for (xwZone* const theExtra : inExtraZones)
		{
			const xwView* const theView = theExtra->getView();
			// The counterpart is the zone with the source's name on the extra zone's own server
			// and in the view of the same name; without one, that server gets no entry.
			xwZone* const theCloneOrg = gConfig.findZone(inCloneSource->getBaseName(), theExtra->getServer(),
			                                             theView ? theView->getName(false) : std::string());
			qvAssert(theCloneOrg);
			if (theCloneOrg)
				itsCloneSources[theExtra->getServer()->getID()] = theCloneOrg->getZoneID();
		}
		itsControlStatements.clear();
		itsLockedRecordIDs.clear();
		// The clone source's records, read under its own name, are rebased when they arrive.
		itsRecords.setDomainName(inCloneSource->getBaseName(), false);
		// The rest happens when the thread ends: threadIsDone calls zoneHasBeenLoaded, which sees
		// the clone sources and renames the records.
		runOpenThread(inCloneSource, inCloneSource->getBaseName());
		return;
	}

	// Must be empty before zoneHasBeenLoaded runs, or the new zone would be treated as a clone.
	itsCloneSources.clear();
	const xwServer* const theServer = inZone->getServer();
	std::string thePrimary = theServer ? theServer->getName() : std::string();
	// A cloud server's name may be a label that is no domain name and so cannot stand as the SOA's
	// primary server; the zone's own name takes its place.
	if (inZone->isCloudZone() && !qvStringParser::isNonStrictDomainName(thePrimary.c_str(), thePrimary.size()))
		thePrimary = inZone->getBaseName();
	// Only the primary server is given; cleanupSOA fills in the other fields and the serial.
	itsRecords.addRecord(qvResourceRecord(&itsRecords, std::string(), std::string(), kSOARecord,
	                                      thePrimary + qvResourceRecord::getDataFieldSeperator(), std::string(), 0,
	                                      true),
	                     1, kAnswerSection);
	// Where the server creates the apex records itself, no NS records are added here.
	if (!inZone->supportsAutoCreatingApexRecords())
	{
		// One NS record per server: two views of one server, or a slave view on the master's own
		// server, would otherwise give the same NS record twice, which no save accepts.
		std::vector<std::string> theNames;
		const auto theAddNS = [this, &theNames](const std::string& inServerName) {
			for (const std::string& theName : theNames)
				if (qvStringUtils::stringCompare(theName.c_str(), inServerName.c_str(), false) == 0)
					return;
			theNames.push_back(inServerName);
			itsRecords.addRecord(qvResourceRecord(&itsRecords, std::string(), std::string(), kNSRecord, inServerName,
			                                      std::string(), 0, true),
			                     1, kAnswerSection);
		};
		theAddNS(thePrimary);
		for (xwZone* const theExtra : inExtraZones)
			if (const xwServer* const theExtraServer = theExtra->getServer())
				theAddNS(theExtraServer->getName());
	}
	zoneHasBeenLoaded(false, true, true, true, true, true, true);
	const bool theDynamic = inZone->getZoneCategory() == voskZoneCategory_dynamic;
	// Starts at 1 because row 0 is the SOA, whose TTL cleanupSOA has dealt with. It runs after
	// loading, when a default TTL may have been set.
	for (un32 theRow = 1; theRow < itsRecords.countRecords(); ++theRow)
		xwZoneTableInfo::applyInitialTTL(&itsRecords, itsRecords.getNthRecord(theRow), theDynamic);
}

void xwZoneWindow::setupNewZone(xwZone* inZone, const std::vector<xwZone*>& inExtraZones,
                                const std::vector<vuzCustomFieldValue>& inCustomFieldValues,
                                const qvRecordCollection& inData)
{
	qvAssert(!inZone->existsOnServer());
	// The data must already be under the new zone's name; unlike a clone's records it is not
	// renamed.
	qvAssert(qvStringUtils::stringCompare(inData.getDomainName().c_str(), inZone->getBaseName(), false) == 0);
	itsIsLoading = true;
	_setupZone(inZone);
	itsCustomFieldValues = inCustomFieldValues;
	inZone->setCustomFields(inCustomFieldValues);
	itsExtraZones = inExtraZones;
	itsCloneSources.clear();
	// Has to follow _setupZone, which empties the records.
	itsRecords.assign(inData);
	zoneHasBeenLoaded(false, true, true, true, true, true, true);
	const bool theDynamic = inZone->getZoneCategory() == voskZoneCategory_dynamic;
	for (un32 theRow = 1; theRow < itsRecords.countRecords(); ++theRow)
		xwZoneTableInfo::applyInitialTTL(&itsRecords, itsRecords.getNthRecord(theRow), theDynamic);
}

// ---- Controller

void xwZoneWindow::ownedControllerIsClosing(qvController* inController, bool inLast)
{
	xwWindow::ownedControllerIsClosing(inController, inLast);
}

void xwZoneWindow::doUnblock()
{
	xwWindow::doUnblock();
}

void xwZoneWindow::threadIsDone(qvProgressThread* inThread)
{
	if (xwOpenZoneThread* const theOpen = dynamic_cast<xwOpenZoneThread*>(inThread))
	{
		// An open counts as delivered only without an error code and with at least one record.
		const bool theDelivered = theOpen->getThreadError().itsErrorCode == 0 && itsRecords.countRecords() > 0;
		// Without an SOA record (outside an include zone) the zone cannot be shown.
		const bool theHasSOA = isIncludeZone() || itsRecords.countRecords(kSOARecord) > 0;
		if (theDelivered && theHasSOA)
		{
			if (!theOpen->itsServersResponding)
			{
				itsServersNotResponding = true;
				qvMessageReporter::reportMessage(qvMessage("The DNS server(s) containing this zone is not responding.  "
				                                           "The zone will be displayed but cannot be saved."));
			}
			// If loading throws, the base class must still hear that the thread is done, or it
			// would stay registered with the application; the exception then goes on.
			try
			{
				zoneHasBeenLoaded(true, theOpen->itsApexPartialAccess, theOpen->itsApexFullAccess,
				                  theOpen->itsWildcardPartialAccess, theOpen->itsWildcardFullAccess,
				                  theOpen->itsOtherPartialAccess, theOpen->itsOtherFullAccess);
			}
			catch (...)
			{
				xwWindow::threadIsDone(inThread);
				throw;
			}
			checkWhetherDynamicStateHasChanged();
		}
		else
		{
			// Reported here only when records arrived without an SOA; the base class reports the
			// thread's own error.
			if (theDelivered)
				qvMessageReporter::reportMessage(
				    qvMessage("The zone \"$d\" has no SOA record and cannot be opened.", 'd', itsRecords.getDomainName()));
			itsIsLoading = false;
			if (itsZone)
				sendNotification(kZoneNotOpenedNotification, itsZone);
			// The thread is unregistered before the window tries to close, and the return keeps
			// the base class from being told twice.
			xwWindow::threadIsDone(inThread);
			attemptClose(false);
			return;
		}
	}
	else if (xwSaveZoneThread* const theSave = dynamic_cast<xwSaveZoneThread*>(inThread))
		saveThreadIsDone(theSave);
	xwWindow::threadIsDone(inThread);
}

void xwZoneWindow::receiveNotification(unsigned inID, void* inData)
{
	switch (inID)
	{
	case kReloadZoneNotification:
		// The pointer itself carries the zone ID as a number and is not to be dereferenced.
		// Unsaved changes or a running thread make the window ignore the reload.
		if (itsZone && static_cast<un32>(reinterpret_cast<std::uintptr_t>(inData)) == itsZone->getZoneID() &&
		    !isDirty() && countThreads() == 0)
			doReload();
		break;
	case kRefreshErrorsNotification:
		if (itsZone && static_cast<un32>(reinterpret_cast<std::uintptr_t>(inData)) == itsZone->getZoneID())
			updateErrorsTree();
		break;
	case kZoneCategoryNotification:
	{
		// Here inData really is a zone pointer, unlike the two notifications above.
		xwZone* const theZone = static_cast<xwZone*>(inData);
		qvAssert(gConfig.contains(theZone));
		if (theZone && theZone == itsZone)
		{
			updateDefaultTTLStatus();
			if (xwZoneWindowSkinBase* const theSkin = getZoneSkin())
				theSkin->refreshDynamicStatus();
			syntaxCheckAllRecords(false);
		}
		break;
	}
	default:
		break;
	}
}

void xwZoneWindow::doCleanup()
{
	{
		// The block ends the batch before the base class cleans up, so the zone removals form one
		// change.
		xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_zones);
		if (itsZone)
		{
			// The back pointer is cleared while the zone is still in the configuration; after a
			// removal itsZone becomes null so that the destructor does not touch it.
			itsZone->setZoneWindow(nullptr);
			if (!itsZone->existsOnServer())
			{
				gConfig.removeZone(itsZone);
				itsZone = nullptr;
			}
		}
		// Membership is tested first, because an extra zone may have left the configuration
		// meanwhile and its pointer must not be followed then.
		for (xwZone* const theExtra : itsExtraZones)
			if (gConfig.contains(theExtra) && !theExtra->existsOnServer())
				gConfig.removeZone(theExtra);
		itsExtraZones.clear();
	}
	xwWindow::doCleanup();
}

bool xwZoneWindow::isWorkingWith(objectType inType, unsigned inID) const
{
	if (!itsZone)
		return false;
	// Type 4 compares the ID with the zone's and type 2 with its server's, so a search for a
	// server also finds the windows of its zones.
	if (inType == 4)
		return itsZone->getZoneID() == inID;
	if (inType == 2)
	{
		const xwServer* const theServer = itsZone->getServer();
		return theServer && theServer->getID() == inID;
	}
	return false;
}

bool xwZoneWindow::doCommand(un32 inCommand)
{
	switch (inCommand)
	{
	// True means the command counts as handled, even where nothing is done.
	case 5000:
	case 5001:
		return true;
	case 3:
	case 112:
		// Zone options and the zone analysis have no window in this client.
		return true;
	case 7:
	case 8:
		// Enabling and disabling go through the manager window's zone list, which asks first.
		if (xwManagerZoneList* const theList = gApp && gApp->getManagerWindow()
		                                           ? gApp->getManagerWindow()->getZoneList()
		                                           : nullptr)
			if (itsZone)
				theList->doEnableDisableZones({itsZone}, inCommand == 7, true);
		// Reached without a manager window, a zone list or a zone as well; the command then has no
		// effect but still counts as handled.
		return true;
	case 9:
		if (!itsZone)
			return false;
		xwHistoryQueryWindow::createOrBringToFront(this, objectType_dnsZone, itsZone->getZoneID(),
		                                           itsZone->getFullName());
		return true;
	default:
		return false;
	}
}

// ---- Queries

bool xwZoneWindow::isDirty() const
{
	// The flag lives in the skin, so a window without one is never dirty.
	const xwZoneWindowSkinBase* const theSkin = getZoneSkin();
	return theSkin && theSkin->getDirtyFlag();
}

bool xwZoneWindow::canSave() const
{
	// One area above read-only is enough: partial access to the wildcard records alone allows
	// saving, provided the servers respond.
	return itsZone && !itsServersNotResponding &&
	       !(itsApexAccess == access_readOnly && itsWildcardAccess == access_readOnly &&
	         itsOtherAccess == access_readOnly);
}

bool xwZoneWindow::isIncludeZone() const
{
	return itsZone && itsZone->getType() == zt_include;
}

bool xwZoneWindow::hasDefaultTTL() const
{
	// getServer gives null without a zone, so a server here also proves that itsZone may be used;
	// hasControlStatementSupport relies on the same.
	const xwServer* const theServer = getServer();
	return theServer && theServer->getNameServerSubType() == voskNameServerSubType_bind9 &&
	       itsZone->getZoneCategory() != voskZoneCategory_dynamic;
}

bool xwZoneWindow::hasControlStatementSupport() const
{
	const xwServer* const theServer = getServer();
	return theServer && itsZone->getType() == zt_master && itsZone->getZoneCategory() == voskZoneCategory_static &&
	       theServer->getNameServerSubType() == voskNameServerSubType_bind9;
}

bool xwZoneWindow::canDisableRecords() const
{
	// The zone must be static, unsigned and not a cloud zone; failing one of these is enough to
	// refuse.
	return itsZone && itsZone->getZoneCategory() == voskZoneCategory_static && !itsZone->isSigned() &&
	       !itsZone->isCloudZone();
}

bool xwZoneWindow::supportsDNSSecRecords() const
{
	const xwServer* const theServer = getServer();
	return theServer && voskDNSServiceCapabilities::supportsDNSSEC(theServer->getNameServerSubType());
}

bool xwZoneWindow::allowsShorthandTTL() const
{
	const xwServer* const theServer = getServer();
	return theServer && voskDNSServiceCapabilities::supportsShorthandTTL(theServer->getNameServerSubType());
}

un32 xwZoneWindow::countTableRows() const
{
	xwZoneWindowSkinBase* const theSkin = getZoneSkin();
	return theSkin ? theSkin->countTableRows() : 0;
}

bool xwZoneWindow::isColVisible(un32 inColumn) const
{
	xwZoneWindowSkinBase* const theSkin = getZoneSkin();
	return theSkin && theSkin->isColVisible(inColumn);
}

bool xwZoneWindow::getCurrentEditCell(un32& outRow, un32& outColumn, un32& outSubColumn) const
{
	xwZoneWindowSkinBase* const theSkin = getZoneSkin();
	return theSkin && theSkin->getCurrentEditCell(outRow, outColumn, outSubColumn);
}

void xwZoneWindow::selectCell(un32 inRow, un32 inColumn, un32 inSubColumn)
{
	if (xwZoneWindowSkinBase* const theSkin = getZoneSkin())
		theSkin->selectCell(inRow, inColumn, inSubColumn);
}

void xwZoneWindow::selectRow(un32 inRow)
{
	if (xwZoneWindowSkinBase* const theSkin = getZoneSkin())
		theSkin->selectRow(inRow);
}

void xwZoneWindow::selectRows(const std::vector<un32>& inRows, bool inFlag)
{
	if (xwZoneWindowSkinBase* const theSkin = getZoneSkin())
		theSkin->selectRows(inRows, inFlag);
}

void xwZoneWindow::selectRecord(const qvResourceRecord* inRecord)
{
	const un32 theRecNo = getRecNoOfRec(inRecord);
	// The table stores each record's row plus one, with 0 for a record that has no row. An entry
	// of 5 selects row 4; a record number beyond the table selects nothing.
	if (theRecNo >= itsRecordRows.size() || itsRecordRows[theRecNo] == 0)
		return;
	selectRow(itsRecordRows[theRecNo] - 1);
}

void xwZoneWindow::showFindWindow()
{
	qvAssert(!"showFindWindow");
}

void xwZoneWindow::showHistoryWindow()
{
	// The zone history window comes with the manager window's query windows.
}

void xwZoneWindow::setDirtyFlag(bool inDirty)
{
	// The errors are refreshed on each call, even when the flag keeps its value or there is no
	// skin to hold it.
	updateErrorsTree();
	if (xwZoneWindowSkinBase* const theSkin = getZoneSkin())
		theSkin->setDirtyFlag(inDirty);
}

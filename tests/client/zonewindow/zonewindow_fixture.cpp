#include "xwZoneWindowTest.h"

#include <fstream>
#include <sstream>

#include "controllers/xwApplication.h"
#include "controllers/xwManagerWindow.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwZone.h"
#include "netrequests/vuzNReqGetObjectLog.h"
#include "threads/xwSaveZoneThread.h"
#include "util/qvMessageReporter.h"

namespace zonewindowtest
{
namespace
{
// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A missing or
// malformed fixture therefore marks the test failed, and the test still runs on.
Json::Value readZoneWindowData()
{
	std::ifstream theStream(QV_ZONEWINDOW_FIXTURE);
	Json::Value theValue;
	Json::CharReaderBuilder theBuilder;
	std::string theErrors;
	EXPECT_TRUE(Json::parseFromStream(theBuilder, theStream, &theValue, &theErrors)) << theErrors;
	return theValue;
}

// Replaces whole members and does not merge deeper: {"a":1,"b":{"c":2,"d":3}} patched with
// {"b":{"c":5}} becomes {"a":1,"b":{"c":5}}, so d is lost.
void patchMembers(Json::Value& ioTarget, const Json::Value& inMembers)
{
	for (const std::string& theKey : inMembers.getMemberNames())
		ioTarget[theKey] = inMembers[theKey];
}
}

// ---- The recording skin

RecordingSkin::RecordingSkin(std::shared_ptr<bool> inGone) : itsGone(std::move(inGone))
{
	setGuts(new xwZoneWindow(this));
}

// The flag is shared with the openWindow made in makeWindow, so a test can still read it once the
// skin no longer exists.
RecordingSkin::~RecordingSkin()
{
	*itsGone = true;
}

void RecordingSkin::setup(bool inSOAVisible, bool inShowTTL, bool inShowComment, const std::vector<un32>& inWidths)
{
	itsCalls.push_back("setup");
	itsSOAVisible = inSOAVisible;
	itsShowTTL = inShowTTL;
	itsShowComment = inShowComment;
	itsWidths = inWidths;
}

void RecordingSkin::reloadData(bool inFlag)
{
	itsCalls.push_back(std::string("reloadData ") + (inFlag ? "1" : "0"));
}

void RecordingSkin::selectRow(un32 inRow)
{
	itsCalls.push_back("selectRow " + std::to_string(inRow));
}

void RecordingSkin::saveThreadIsDone(bool inSuccess)
{
	// Recorded before the base class runs, so anything the base calls on this skin comes later in
	// the list.
	itsCalls.push_back(std::string("saveThreadIsDone ") + (inSuccess ? "1" : "0"));
	xwZoneWindowSkinBase::saveThreadIsDone(inSuccess);
}

bool RecordingSkin::getExtendedSaveComment(const std::list<std::string>& inChangeTexts,
                                           const std::vector<xwIPAMRange>& inAutoAssignRanges,
                                           un32 inDefaultRangeID, un32& ioRangeID, std::string& ioComment,
                                           bool inAskRange, bool inAskComment)
{
	// Counted and recorded before the refusal below, so a test also sees a question that was
	// refused.
	++itsCommentCalls;
	itsChangeTexts = inChangeTexts;
	itsAskedRange = inAskRange;
	itsAskedComment = inAskComment;
	if (itsRefuseComment)
		return false;
	// 0xFFFFFFFF means that no range was scripted, and the caller's ID stays. In the same way an
	// empty scripted comment leaves the caller's comment, so an empty one cannot be scripted.
	if (inAskRange && itsScriptedRangeID != 0xFFFFFFFF)
		ioRangeID = itsScriptedRangeID;
	if (inAskComment && !itsScriptedComment.empty())
		ioComment = itsScriptedComment;
	return xwZoneWindowSkinBase::getExtendedSaveComment(inChangeTexts, inAutoAssignRanges, inDefaultRangeID,
	                                                    ioRangeID, ioComment, inAskRange, inAskComment);
}

// ---- The suite

void ZoneWindowTest::SetUp()
{
	sessiontest::SessionTest::SetUp();
	itsBase = readZoneWindowData();
	// Kept so that TearDown can undo what setSetting changes during the test.
	itsSavedSettings = gConfig.itsSystemSettings;
	gApp->getPrefs().erase("SOAVisible");
	gApp->getPrefs().erase("ShowTTLColum");
	gApp->getPrefs().erase("ShowCommentColum");
	gApp->getPrefs().erase("ZoneColumnWidths");
	dialogs().itsAnswers.clear();
	dialogs().itsShown.clear();
	// These statics outlive the windows; without the reset, a comment or range from one test would
	// reach the next.
	xwZoneWindow::sLastSaveComment.clear();
	xwZoneWindow::sLastIPAMRangeID = 0xFFFFFFFF;
	takeMessages();
}

// Asks all windows to close first and only then waits for each. A window already gone is skipped,
// since its pointer is no longer valid. The list ends up empty, so a second call, as from TearDown
// after stop(), does nothing.
void ZoneWindowTest::closeWindows()
{
	for (const openWindow& theWindow : itsWindows)
		if (!theWindow.gone())
			theWindow.itsWindow->attemptClose(false);
	for (const openWindow& theWindow : itsWindows)
		EXPECT_TRUE(xwtest::idleUntil([&] { return theWindow.gone(); }, 30000)) << "a window stayed";
	itsWindows.clear();
}

void ZoneWindowTest::stop()
{
	closeWindows();
	sessiontest::logOff();
	xwtest::app()->doIdle();
	gConfig.clear();
	gConfig.clearMissingDNSServerAndZones();
	itsStandin.reset();
}

void ZoneWindowTest::TearDown()
{
	closeWindows();
	sessiontest::SessionTest::TearDown();
	gConfig.clear();
	gConfig.clearMissingDNSServerAndZones();
	// Put back after clear(), so that nothing clear() does to the settings can outlast the test.
	gConfig.itsSystemSettings = itsSavedSettings;
	itsStandin.reset();
	dialogs().itsAnswers.clear();
	takeMessages();
}

// Builds the form start() reads: for zone 12, {"zones":{"12":{...}}}. Several such patches can be
// combined under "zones" in one change.
Json::Value ZoneWindowTest::zonePatch(un32 inZoneID, const Json::Value& inMembers)
{
	Json::Value theChange;
	theChange["zones"][std::to_string(inZoneID)] = inMembers;
	return theChange;
}

// The ASSERTs here leave only start(); the calling test goes on unless it checks for a fatal
// failure itself.
void ZoneWindowTest::start(const Json::Value& inChange)
{
	// A second start in one test begins afresh: windows closed, logged off, another stand-in.
	if (itsStandin)
		stop();
	Json::Value theData = itsBase;
	// Member names come sorted, so a replaced "dnsServers" is in place before "servers" patches
	// it, and "servers" before "zones". A zone patch thus also reaches zones that the same change
	// brought in.
	for (const std::string& theKey : inChange.getMemberNames())
	{
		if (theKey == "zones")
		{
			// IDs are compared as text, as JSON keys are strings. A zone held by several servers
			// is patched in each, and an ID that matches nothing changes nothing, without a
			// failure.
			for (const std::string& theID : inChange[theKey].getMemberNames())
				for (Json::Value& theServer : theData["dnsServers"])
					for (Json::Value& theZone : theServer["zones"])
						if (std::to_string(theZone["id"].asUInt()) == theID)
							patchMembers(theZone, inChange[theKey][theID]);
		}
		else if (theKey == "servers")
		{
			for (const std::string& theID : inChange[theKey].getMemberNames())
				for (Json::Value& theServer : theData["dnsServers"])
					if (std::to_string(theServer["id"].asUInt()) == theID)
						patchMembers(theServer, inChange[theKey][theID]);
		}
		else
			theData[theKey] = inChange[theKey];
	}
	const std::string thePath = itsDirectory / "zonewindow.json";
	qvTempDirectory::write(thePath, Json::writeString(Json::StreamWriterBuilder(), theData));
	itsStandin = std::make_unique<qvtest::StandinProcess>(QV_STANDIN_BINARY,
	                                                      qvtest::StandinOptions(thePath).arguments({"-ll", "7"}));
	ASSERT_TRUE(itsStandin->start());
	const sessiontest::loginRun theLogin =
	    sessiontest::logIn(sessiontest::serverText(*itsStandin), "alice", "alice-pw-7", true);
	ASSERT_TRUE(theLogin.itsOutcome.itsSuccess) << theLogin.itsOutcome.itsText;
	// Drops what the login reported, so a test sees only messages of its own actions.
	takeMessages();
}

openWindow ZoneWindowTest::makeWindow(bool inIgnoreFailedSave)
{
	openWindow theWindow;
	theWindow.itsGone = std::make_shared<bool>(false);
	theWindow.itsSkin = new RecordingSkin(theWindow.itsGone);
	theWindow.itsWindow = theWindow.itsSkin->window();
	theWindow.itsWindow->itsIgnoreFailedSave = inIgnoreFailedSave;
	// The manager window owns the zone window when there is one, else the application. The casts
	// give both branches one type.
	qvController* const theOwner = gApp->getManagerWindow() ? static_cast<qvController*>(gApp->getManagerWindow())
	                                                        : static_cast<qvController*>(gApp);
	theWindow.itsWindow->setOwner(theOwner);
	// The stored copy shares the gone flag with the returned one, so closeWindows can follow the
	// window whatever the test does with its own copy.
	itsWindows.push_back(theWindow);
	return theWindow;
}

openWindow ZoneWindowTest::open(un32 inZoneID)
{
	openWindow theWindow = makeWindow();
	theWindow.itsWindow->openZone(zone(inZoneID));
	EXPECT_TRUE(settle(theWindow));
	return theWindow;
}

// Checks gone() first, because countThreads() may not be called on a window that has been
// destroyed. Gives false when the time limit passes.
bool ZoneWindowTest::settle(const openWindow& inWindow)
{
	return xwtest::idleUntil([&] { return inWindow.gone() || inWindow.itsWindow->countThreads() == 0; }, 30000);
}

// False means that no save was started, not that a save failed. The result of a finished save is
// in the skin's calls, as "saveThreadIsDone 1" or "saveThreadIsDone 0".
bool ZoneWindowTest::save(const openWindow& inWindow, const std::string* inComment, bool inMayAsk)
{
	if (!inWindow.itsWindow->startSaveThread(inComment, inMayAsk))
		return false;
	EXPECT_TRUE(settle(inWindow));
	return true;
}

// Gives the first row whose name and type both match exactly. Without a match the test is marked
// failed and row 0 is returned, so the caller still goes on.
un32 ZoneWindowTest::rowOf(const xwZoneWindow* inWindow, const std::string& inName, qvResRecType inType)
{
	for (un32 n = 0; n < inWindow->itsRecords.countRecords(); ++n)
	{
		const qvResourceRecord* const theRecord = inWindow->itsRecords.getNthRecord(n);
		if (theRecord->name() == inName && theRecord->type() == inType)
			return n;
	}
	ADD_FAILURE() << "no record " << inName << " of type " << inType;
	return 0;
}

// Adds a master zone to the server's first view directly in gConfig, under an ID from
// getNextFakeZoneID, with no request made here.
xwZone* ZoneWindowTest::temporaryZone(un32 inServerID, const std::string& inName)
{
	xwServer* const theServer = gConfig.findServerByID(inServerID);
	EXPECT_TRUE(theServer);
	if (!theServer)
		return nullptr;
	return gConfig.addZone(theServer->getNthView(0), inName, gConfig.getNextFakeZoneID(), zt_master, true,
	                       voskZoneCategory_static, false, zxZoneReplication_none, "", false, "", "", "", "", false);
}

xwZone* ZoneWindowTest::zone(un32 inZoneID)
{
	std::vector<xwZone*> theZones;
	gConfig.getZonesByID(inZoneID, theZones);
	if (theZones.empty())
	{
		ADD_FAILURE() << "no zone " << inZoneID;
		return nullptr;
	}
	return theZones.front();
}

std::vector<std::string> ZoneWindowTest::recordLines(const openWindow& inWindow) const
{
	std::vector<std::string> theLines;
	const qvRecordCollection& theRecords = inWindow.itsWindow->itsRecords;
	for (un32 n = 0; n < theRecords.countRecords(); ++n)
	{
		const qvResourceRecord* const theRecord = theRecords.getNthRecord(n);
		theLines.push_back(theRecord->name() + " " + qvResourceRecord::typeAsString(theRecord->type()) + " " +
		                   theRecord->data() + (theRecord->isEnabled() ? "" : " (disabled)"));
	}
	return theLines;
}

// Taken before an action and passed to journalSince afterwards, to get only the entries the action
// caused.
size_t ZoneWindowTest::mark() const
{
	std::istringstream theLines(itsStandin->journal());
	std::string theLine;
	size_t theCount = 0;
	while (std::getline(theLines, theLine))
		++theCount;
	return theCount;
}

std::vector<std::string> ZoneWindowTest::journalSince(size_t inMark) const
{
	std::vector<std::string> theEntries;
	std::istringstream theLines(itsStandin->journal());
	std::string theLine;
	// Counts lines without a name as well, since mark() counts them too; otherwise the two would
	// drift apart.
	for (size_t n = 0; std::getline(theLines, theLine); ++n)
	{
		if (n < inMark)
			continue;
		const size_t theField = theLine.find(" name=");
		if (theField == std::string::npos)
			continue;
		// 6 is the length of " name=". The line "7 name=Foo entries=3 x" gives "Foo" here, and "
		// entries=3" is added below. When no blank follows, substr stops at the end of the line.
		const size_t theEnd = theLine.find(' ', theField + 6);
		std::string theEntry = theLine.substr(theField + 6, theEnd == std::string::npos ? std::string::npos
		                                                                                : theEnd - theField - 6);
		const size_t theNote = theLine.find(" entries=");
		if (theNote != std::string::npos)
			theEntry += theLine.substr(theNote, theLine.find(' ', theNote + 1) - theNote);
		theEntries.push_back(theEntry);
	}
	return theEntries;
}

std::vector<xwObjectLogEntry> ZoneWindowTest::objectLog(un32 inZoneID)
{
	std::list<xwObjectLogEntry> theLog;
	// The function captures theLog and inZoneID by reference, so runThread must not return before
	// the thread has finished with them.
	const sessiontest::outcome theOutcome =
	    sessiontest::runThread(new sessiontest::FunctionRequestThread([&](sessiontest::FunctionRequestThread& inThread) {
		    vuzNReqGetObjectLog theRequest;
		    theRequest.getObjectLog(inZoneID, objectType_dnsZone, &theLog);
		    inThread.doRequest(theRequest, true, nullptr, true);
	    }));
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	return std::vector<xwObjectLogEntry>(theLog.begin(), theLog.end());
}

// Gathers errors from two places, the recorded dialogs first and then the reporter's queue, so the
// order is not that of time. Both are emptied, and recorded dialogs that are not errors are
// dropped with them.
std::vector<std::string> ZoneWindowTest::takeMessages()
{
	std::vector<std::string> theTexts;
	// The search from position 0 is a test for the prefix, whose 7 characters are then cut off.
	for (const std::string& theShown : dialogs().itsShown)
		if (theShown.rfind("Error: ", 0) == 0)
			theTexts.push_back(theShown.substr(7));
	dialogs().itsShown.clear();
	qvMessageReporter::messageLevel theLevel;
	qvMessage theMessage;
	while (qvMessageReporter::getFirstMessage(theLevel, theMessage))
		theTexts.push_back(theMessage.buildMessage());
	return theTexts;
}

void ZoneWindowTest::setSetting(const std::string& inName, const std::string& inValue)
{
	gConfig.itsSystemSettings.set(inName, inValue);
}
}

// What the zone window suites share: a skin that records what the window asks of it, a stand-in
// serving the zone window data set with a case's change, windows opened on its zones and run
// until their threads end, and the stand-in's journal and object log.
#pragma once

#include <json/json.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controllers/xwZoneWindow.h"
#include "controllers/xwZoneWindowSkinBase.h"
#include "support/qvTempDirectory.h"
#include "voskdns/vuzSystemSettings.h"
#include "xwSessionTest.h"

class xwZone;
struct xwObjectLogEntry;

namespace zonewindowtest
{
// Records the window's display calls and answers as a skin without a screen does; the save
// comment and the range can be scripted.
class RecordingSkin : public xwZoneWindowSkinBase
{
public:
	explicit RecordingSkin(std::shared_ptr<bool> inGone);
	~RecordingSkin() override;

	xwZoneWindow* window() const { return getZoneWindow(); }

	void setup(bool inSOAVisible, bool inShowTTL, bool inShowComment, const std::vector<un32>& inWidths) override;
	void reloadData(bool inFlag) override;
	void selectRow(un32 inRow) override;
	void selectIncorrectRecords() override { itsCalls.push_back("selectIncorrectRecords"); }
	void updateQuickFilter(const std::string& inText) override { itsCalls.push_back("updateQuickFilter " + inText); }
	void refreshDynamicStatus() override { itsCalls.push_back("refreshDynamicStatus"); }
	void saveThreadIsDone(bool inSuccess) override;
	bool getExtendedSaveComment(const std::list<std::string>& inChangeTexts,
	                            const std::vector<xwIPAMRange>& inAutoAssignRanges, un32 inDefaultRangeID,
	                            un32& ioRangeID, std::string& ioComment, bool inAskRange, bool inAskComment) override;

	std::vector<std::string> itsCalls;
	// The set-up's arguments.
	bool itsSOAVisible = false;
	bool itsShowTTL = false;
	bool itsShowComment = false;
	std::vector<un32> itsWidths;
	// What the save asked: the change texts, whether a range and a comment were asked for.
	std::list<std::string> itsChangeTexts;
	bool itsAskedRange = false;
	bool itsAskedComment = false;
	un32 itsCommentCalls = 0;
	// Given instead when set: the range the user chose, the comment typed.
	un32 itsScriptedRangeID = 0xFFFFFFFF;
	std::string itsScriptedComment;
	bool itsRefuseComment = false;

private:
	std::shared_ptr<bool> itsGone;
};

// One window under the manager window and whether it is gone.
struct openWindow
{
	xwZoneWindow* itsWindow = nullptr;
	RecordingSkin* itsSkin = nullptr;
	std::shared_ptr<bool> itsGone;
	bool gone() const { return *itsGone; }
};

class ZoneWindowTest : public sessiontest::SessionTest
{
protected:
	void SetUp() override;
	void TearDown() override;

	// The data set with the change: top-level members replaced; "zones" patches zones by ID
	// (member by member), "servers" servers by ID.
	void start(const Json::Value& inChange = Json::Value(Json::objectValue));
	static Json::Value zonePatch(un32 inZoneID, const Json::Value& inMembers);
	// Closes every window of the test and waits until they are gone.
	void closeWindows();
	// Windows closed, logged off, the cache emptied and the stand-in stopped.
	void stop();

	// A new window, not yet bound to a zone.
	openWindow makeWindow(bool inIgnoreFailedSave = false);
	// A window on the zone, loaded (its open thread ended).
	openWindow open(un32 inZoneID);
	// Idle steps until the window's threads have ended or it is gone (30 s).
	static bool settle(const openWindow& inWindow);
	// Starts a save and waits for its end; false when no save was started.
	bool save(const openWindow& inWindow, const std::string* inComment, bool inMayAsk);

	static xwZone* zone(un32 inZoneID);
	// A zone the server does not have yet, in the first view of the server.
	static xwZone* temporaryZone(un32 inServerID, const std::string& inName);
	// The row of the first record with the owner and type.
	static un32 rowOf(const xwZoneWindow* inWindow, const std::string& inName, qvResRecType inType);
	// The stand-in's record lines of the zone as a reopened window shows them: "name type data".
	std::vector<std::string> recordLines(const openWindow& inWindow) const;
	// Request names journalled since the mark, and their notes.
	size_t mark() const;
	std::vector<std::string> journalSince(size_t inMark) const;
	std::vector<xwObjectLogEntry> objectLog(un32 inZoneID);
	// The messages reported since the last call: those the idle step showed, then those queued.
	std::vector<std::string> takeMessages();
	// Sets a system setting of the client's copy; TearDown sets them all back, since the reload of
	// the next log-on replaces only the settings the stand-in sends.
	static void setSetting(const std::string& inName, const std::string& inValue);

	xwtest::ScriptedDialogManager& dialogs() { return xwtest::dialogManager(); }

	Json::Value itsBase;
	vuzSystemSettings itsSavedSettings;
	qvTempDirectory itsDirectory;
	std::unique_ptr<qvtest::StandinProcess> itsStandin;
	std::vector<openWindow> itsWindows;
};
}

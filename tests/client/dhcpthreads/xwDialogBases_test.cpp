/*
 * Drives a field dialog through loading, validating and saving, with a skin that records calls in
 * place of real widgets. setup() starts a thread with the dialog's load requests, whose results
 * fill the field maps; an OK with a changed field starts a save thread, and its success closes the
 * dialog through the skin. Results arrive while the application idles, so settle() has to run
 * before they are checked. The save comment, the scripted answers, the shown messages and the
 * configuration are shared by the tests, which therefore set, clear or restore them around their
 * checks.
 */
#include "xwDHCPThreadsTest.h"

#include "controllers/xwApplication.h"
#include "controllers/xwFieldViewDialog.h"
#include "controllers/xwFieldViewDialogSkinBase.h"
#include "controllers/xwSaveCommentDialog.h"
#include "engine/xwConfiguration.h"
#include "netrequests/qdNReqGetOptions.h"
#include "netrequests/qdNReqGetOptionsInfo.h"
#include "netrequests/qdNReqSetOptions.h"
#include "threads/xwCommandThread.h"

using namespace dhcpthreadstest;

namespace
{
// The dialog skin of the tests: records what the dialog asks of it.
class StubDialogSkin : public xwFieldViewDialogSkinBase
{
public:
	// Each call leaves one text with its flag, so a test can compare a whole course of events,
	// such as "data true" alone, as one vector.
	void dataToWidgets(bool inLoaded) override { itsEvents.push_back(inLoaded ? "data true" : "data false"); }
	void closeDialog(bool inOK) override { itsEvents.push_back(inOK ? "close true" : "close false"); }
	// Opens the base class's setter to makeDialog(). The link has to be made afterwards, because
	// the dialog's constructor already needs the skin.
	void adopt(qvController* inGuts) { setGuts(inGuts); }
	std::vector<std::string> itsEvents;
};

// A DHCP options dialog of one scope: loads the options of its objects and saves them.
class OptionsDialog : public xwFieldViewDialog
{
public:
	explicit OptionsDialog(qvControllerSkin* inSkin) : xwFieldViewDialog(inSkin)
	{
		itsSaveCommentDialog = xwSaveCommentDialog::DHCPOptions;
	}
	void addSetupRequests(xwCommandThread* inThread) override
	{
		// The definitions are requested before the values, and the tests check the requests in
		// that order.
		inThread->addRequest(new qdNReqGetOptionsInfo(6, true, false, itsFieldDefs), false, true);
		// Values are requested only for stored objects: an empty list, or one that begins with
		// kNoObjectID, loads the definitions alone. Only the first ID is looked at, so stored and
		// new objects cannot be mixed in one list.
		if (!itsObjectIDs.empty() && itsObjectIDs.front() != kNoObjectID)
			inThread->addRequest(new qdNReqGetOptions(objectType_dhcpScope, itsObjectIDs, false, itsNumbers, itsFields,
			                                          std::string()),
			                     false, true);
	}
	void addSaveRequests(xwCommandThread* inThread) override
	{
		// Leaves the save thread without a request, which lets a test play a change that gives
		// nothing to send.
		if (itsSaveNothing)
			return;
		// The request gets the loaded values next to the current ones, together with the comment
		// taken for this save.
		inThread->addRequest(new qdNReqSetOptions(objectType_dhcpScope, itsNumbers, itsFieldDefs, itsFields,
		                                          itsLoadedFields, itsSaveComment, std::string()),
		                     false, true);
	}
	// Returned by reference so that a test can change the dialog's own maps in place, as an editor
	// would.
	fieldValueMap& fields() { return itsFields; }
	fieldValueMap& customFields() { return itsCustomFields; }
	const std::string& saveComment() const { return itsSaveComment; }

	qdNumberMap itsNumbers;
	bool itsSaveNothing = false;
};

// Holds plain pointers and frees neither, so a test passes the pair to closeAll() before it drops
// or overwrites the variable.
struct openDialog
{
	StubDialogSkin* itsSkin;
	OptionsDialog* itsDialog;
};

openDialog makeDialog()
{
	auto* const theSkin = new StubDialogSkin();
	auto* const theDialog = new OptionsDialog(theSkin);
	theSkin->adopt(theDialog);
	theDialog->setOwner(xwtest::app());
	return {theSkin, theDialog};
}

// Idle steps until the dialog has no thread left.
void settle(OptionsDialog* inDialog)
{
	EXPECT_TRUE(xwtest::idleUntil([&] { return inDialog->countThreads() == 0; }, 60000));
	// One more idle step after the last thread has gone, so that work it left for the idle loop is
	// done before the caller looks.
	xwtest::app()->doIdle();
}

void closeAll(const openDialog& inOpen)
{
	inOpen.itsDialog->attemptClose(true);
	xwtest::app()->doIdle();
	// Messages still waiting here would otherwise turn up in the checks of a later dialog.
	xwtest::drainMessages();
}
}

TEST(SaveCommentDialog, TheCommentServesOneSaveAndTheSettingHidesPlaces)
{
	xwSaveCommentDialog::cmdLineStaticSaveComment = "moved to rack 4";
	std::string theComment;
	EXPECT_TRUE(xwSaveCommentDialog::doSaveCommentDialog(theComment, xwSaveCommentDialog::DHCPOptions, "", ""));
	EXPECT_EQ(theComment, "moved to rack 4");
	// The first call used the comment up, so the second one returns an empty text. It also has to
	// overwrite theComment, which still holds the old words.
	EXPECT_TRUE(xwSaveCommentDialog::doSaveCommentDialog(theComment, xwSaveCommentDialog::DHCPOptions, "", ""));
	EXPECT_EQ(theComment, "");

	// The settings are global and are put back below. The checks in between are EXPECTs, which
	// carry on after a failure, so the restoring line is still reached.
	const vuzSystemSettings theSaved = gConfig.itsSystemSettings;
	EXPECT_FALSE(xwSaveCommentDialog::isSaveDialogHidden(xwSaveCommentDialog::Reservation));
	// The setting is a comma-separated list of kinds to hide. Its 17 is also the position of the
	// DHCP server removal in the list of names below.
	gConfig.itsSystemSettings.set("showSaveCommentDialog", "2,3,17");
	EXPECT_TRUE(xwSaveCommentDialog::isSaveDialogHidden(xwSaveCommentDialog::Reservation));
	EXPECT_TRUE(xwSaveCommentDialog::isSaveDialogHidden(xwSaveCommentDialog::RemoveDHCPServer));
	EXPECT_FALSE(xwSaveCommentDialog::isSaveDialogHidden(xwSaveCommentDialog::Exclusion));
	gConfig.itsSystemSettings = theSaved;

	// Starts with one entry, so a size of 30 instead of 31 shows that the names replace the old
	// content.
	std::vector<std::string> theNames{"left over"};
	xwSaveCommentDialog::getSaveDialogNames(theNames);
	ASSERT_EQ(theNames.size(), 30u);
	EXPECT_EQ(theNames[0], "Saving DNS Server Options");
	// Positions 8 and 11 are empty but keep their place, so that the later names stay at the index
	// of their kind.
	EXPECT_EQ(theNames[8], "");
	EXPECT_EQ(theNames[11], "");
	EXPECT_EQ(theNames[17], "Removing a DCHP Server");
	EXPECT_EQ(theNames[29], "Unsigning Zone");
}

TEST(FieldViewDialogLeaseTime, ZeroIsRefusedShortOnesAreAskedAboutEveryTime)
{
	xwtest::app();
	// The answers are handed to the dialog manager before validation, and itsShown is the exact
	// list of messages; an empty list means that the user sees nothing.
	struct leaseCase
	{
		const char* itsValue;
		std::vector<int> itsAnswers;
		bool itsAccepted;
		std::vector<std::string> itsShown;
	};
	const std::string theQuestion = "Lease time is less than 30 minutes. Are you sure you want to continue?";
	// Thirty minutes are 1800 seconds, so 1799 raises the question and 1800 passes silently. Zero
	// is refused without a question, and a text that is no number passes.
	const leaseCase kCases[] = {
	    {"0", {}, false, {"Error: Lease time can not be set to 0."}},
	    {"1799", {qvDialogManager::answer_yes}, true, {theQuestion}},
	    {"1799", {qvDialogManager::answer_no}, false, {theQuestion}},
	    {"1800", {}, true, {}},
	    {"a while", {}, true, {}},
	};
	for (const leaseCase& theCase : kCases)
	{
		const openDialog theOpen = makeDialog();
		// The lease time is found behind another field and under an ID with a prefix, "Scope::51";
		// the plain "::51" further down counts as well.
		theOpen.itsDialog->fields()[300] = {qvFieldValue("::3", "10.0.0.1"), qvFieldValue("Scope::51", theCase.itsValue)};
		xwtest::dialogManager().itsShown.clear();
		xwtest::dialogManager().itsAnswers = theCase.itsAnswers;
		EXPECT_EQ(theOpen.itsDialog->doValidate(), theCase.itsAccepted) << theCase.itsValue;
		EXPECT_EQ(xwtest::dialogManager().itsShown, theCase.itsShown) << theCase.itsValue;
		closeAll(theOpen);
	}
	// A short lease already stored is asked about at every OK.
	const openDialog theOpen = makeDialog();
	theOpen.itsDialog->fields()[300] = {qvFieldValue("::51", "600")};
	xwtest::dialogManager().itsShown.clear();
	// One answer for each of the two validations. Two shown questions mean that the first yes is
	// not remembered.
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_yes, qvDialogManager::answer_yes};
	EXPECT_TRUE(theOpen.itsDialog->doValidate());
	EXPECT_TRUE(theOpen.itsDialog->doValidate());
	EXPECT_EQ(xwtest::dialogManager().itsShown.size(), 2u);
	closeAll(theOpen);
}

// Gives the dialogs a server to load from and save to, which the validation test above does
// without.
class FieldViewDialogTest : public StandinSession
{
};

TEST_F(FieldViewDialogTest, OKWithoutAChangeSavesNothingAndAChangeSavesWithTheComment)
{
	start();
	openDialog theOpen = makeDialog();
	theOpen.itsDialog->setup({300});
	settle(theOpen.itsDialog);
	EXPECT_EQ(theOpen.itsSkin->itsEvents, (std::vector<std::string>{"data true"}));
	EXPECT_EQ(sent(), (std::vector<std::string>{"GetOptionsInfo", "GetOptions"}));
	// Checked first because operator[] below would quietly insert an empty list for a missing
	// object.
	ASSERT_EQ(theOpen.itsDialog->fields().count(300), 1u);

	// No change: no comment taken, no thread.
	xwSaveCommentDialog::cmdLineStaticSaveComment = "new gateway";
	EXPECT_TRUE(theOpen.itsSkin->doSave());
	EXPECT_EQ(theOpen.itsDialog->countThreads(), 0u);
	// The comment still being there shows that the save stopped before asking for one.
	EXPECT_EQ(xwSaveCommentDialog::cmdLineStaticSaveComment, "new gateway");

	// A change with nothing to send: no thread either.
	// An edited value carries its flag, which is what the editor reports as a change.
	ASSERT_FALSE(theOpen.itsDialog->fields()[300].empty());
	// front() needs at least one value, hence the assertion just before.
	theOpen.itsDialog->fields()[300].front().setFlag(true);
	theOpen.itsDialog->itsSaveNothing = true;
	// True means that the OK is finished with no save under way; the later false means that a save
	// thread was started and the dialog must wait for it.
	EXPECT_TRUE(theOpen.itsDialog->handleOKAction());
	EXPECT_EQ(countOf(sent(), "SetOptions"), 0u);

	// A change: the comment goes with the save, which closes the dialog.
	theOpen.itsDialog->itsSaveNothing = false;
	// Set again so that this step does not depend on whether the previous OK already took the
	// comment.
	xwSaveCommentDialog::cmdLineStaticSaveComment = "new gateway";
	EXPECT_FALSE(theOpen.itsDialog->handleOKAction());
	EXPECT_EQ(theOpen.itsDialog->saveComment(), "new gateway");
	EXPECT_EQ(xwSaveCommentDialog::cmdLineStaticSaveComment, "");
	settle(theOpen.itsDialog);
	EXPECT_EQ(countOf(sent(), "SetOptions"), 1u);
	EXPECT_EQ(theOpen.itsSkin->itsEvents.back(), "close true");
	closeAll(theOpen);
}

TEST_F(FieldViewDialogTest, NewObjectsGetDefaultsInTheEditorsThatAskForThem)
{
	start();
	struct newCase
	{
		std::vector<un32> itsIDs;
		size_t itsCustomObjects;
	};
	// Both lists give one new object under kNoObjectID in the normal fields, but only the empty
	// list also gives one in the custom fields.
	for (const newCase& theCase : {newCase{{}, 1}, newCase{{kNoObjectID}, 0}})
	{
		openDialog theOpen = makeDialog();
		theOpen.itsDialog->setup(theCase.itsIDs);
		settle(theOpen.itsDialog);
		ASSERT_EQ(theOpen.itsDialog->fields().count(kNoObjectID), 1u);
		EXPECT_EQ(theOpen.itsDialog->getFieldsController().getObjects().size(), 1u);
		EXPECT_EQ(theOpen.itsDialog->customFields().size(), theCase.itsCustomObjects);
		EXPECT_EQ(theOpen.itsDialog->getCustomFieldsController().getObjects().size(), theCase.itsCustomObjects);
		// The lease time definition's default fills the new object.
		const std::list<qvFieldValue>& theValues = theOpen.itsDialog->fields()[kNoObjectID];
		bool theLease = false;
		// The earlier result is kept with an or, so values after the lease time cannot reset it.
		// The expected default of 691200 seconds is 8 days.
		for (const qvFieldValue& theValue : theValues)
			theLease = theLease || (theValue.getID() == "::51" && theValue.getValue() == "691200");
		EXPECT_TRUE(theLease);
		closeAll(theOpen);
	}
}

TEST_F(FieldViewDialogTest, ARejectedConfigurationShowsTheShortTextOnceAndTheDetailsOnTheConsole)
{
	// The second fault waits for the second GetOptions, so the first dialog loads normally and
	// only the one opened at the end fails to load.
	start(R"([{"type": "SetOptions", "error": {"code": 8193, "message": "Line 12: unknown option."}},
	          {"type": "GetOptions", "call": 2, "error": {"code": 4300, "message": "No such scope."}}])");
	openDialog theOpen = makeDialog();
	theOpen.itsDialog->setup({300});
	settle(theOpen.itsDialog);
	// Console and messages are cleared after the load, so that only the output of the save is
	// compared.
	gApp->clearConsole();
	xwtest::dialogManager().itsShown.clear();
	ASSERT_FALSE(theOpen.itsDialog->fields()[300].empty());
	theOpen.itsDialog->fields()[300].front().setFlag(true);
	// False only says that the save has started; its failure arrives while the dialog settles.
	EXPECT_FALSE(theOpen.itsDialog->handleOKAction());
	settle(theOpen.itsDialog);
	xwtest::app()->doIdle();
	EXPECT_EQ(xwtest::dialogManager().itsShown,
	          (std::vector<std::string>{"Error: Configuration file rejected by server.  Reverted to last known good "
	                                    "configuration.  See console window for details."}));
	const std::vector<std::string> theConsole = gApp->getConsoleLines();
	EXPECT_EQ(theConsole, (std::vector<std::string>{"Line 12: unknown option."}));
	// The dialog stays open after a failed save.
	EXPECT_EQ(theOpen.itsSkin->itsEvents, (std::vector<std::string>{"data true"}));
	closeAll(theOpen);

	// A failed load closes the dialog.
	theOpen = makeDialog();
	theOpen.itsDialog->setup({300});
	settle(theOpen.itsDialog);
	// There is no "data" event before the close, so the widgets were not filled from a failed
	// load.
	EXPECT_EQ(theOpen.itsSkin->itsEvents, (std::vector<std::string>{"close false"}));
	closeAll(theOpen);
}

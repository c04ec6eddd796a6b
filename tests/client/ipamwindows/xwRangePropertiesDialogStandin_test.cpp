// The IP range properties dialog against the real qvstandin: the statistics of one range reaching
// the skin, a new sub-range created and filed in its parent's folder, the subnet flag a save
// keeps, and a save refused because another user changed the range.
#include <memory>

#include "controllers/xwApplication.h"
#include "controllers/xwIPAMRangePropertiesDialog.h"
#include "controllers/xwIPAMRangePropertiesDialogSkinBase.h"
#include "controllers/xwManagerWindow.h"
#include "engine/xwConfiguration.h"
#include "skins/xwIPAMWindowSkinFactory.h"
#include "support/qvTempDirectory.h"
#include "xwIPAMWindowTest.h"
#include "xwSessionTest.h"

using namespace ipamwintest;

namespace
{
// Records what the dialog hands its skin; owns the dialog.
class RecordingDialogSkin : public xwIPAMRangePropertiesDialogSkinBase
{
public:
	// The dialog starts without a range; openRecording gives it one through setup() once it has an
	// owner.
	RecordingDialogSkin() { setGuts(new xwIPAMRangePropertiesDialog(this, {})); }
	xwIPAMRangePropertiesDialog* dialog() const { return static_cast<xwIPAMRangePropertiesDialog*>(getGuts()); }
	// Each call leaves one text, so 300 and 42 become "300 42", and an empty list means that the
	// dialog never called.
	void setAllocatedPercentage(un64 inInSubranges, un32 inPercent) override
	{
		itsCalls.push_back(std::to_string(inInSubranges) + " " + std::to_string(inPercent));
	}
	// Only records the wish to close; the window itself is closed by TearDown.
	void closeDialog(bool inOK) override { itsCalls.push_back(inOK ? "closed OK" : "closed"); }
	std::vector<std::string> itsCalls;
};

class RangeDialogStandinTest : public ::testing::Test
{
protected:
	void SetUp() override { start(std::string()); }
	// The dialog fixture, with extra top-level sections when given.
	void start(const std::string& inSections)
	{
		xwtest::app();
		xwtest::takeMessages();
		sessiontest::logOff();
		xwIPAMWindowSkinFactory::install();
		std::string thePath = std::string(QV_IPAMWIN_FIXTURE_DIR) + "/ipamdialog.json";
		if (!inSections.empty())
		{
			std::string theText = qvTempDirectory::read(thePath);
			// The last closing brace ends the top-level object, so the sections go in just before
			// it, after a comma that parts them from the member ahead. inSections must therefore
			// be bare members, such as "faults": [...], without braces around them.
			theText.insert(theText.rfind('}'), ",\n" + inSections + "\n");
			thePath = qvTempDirectory::write(itsFolder / "fixture.json", theText);
		}
		itsStandin = std::make_unique<qvtest::StandinProcess>(QV_STANDIN_BINARY,
		                                                      qvtest::StandinOptions(thePath).arguments({"-ll", "7"}));
		// A fatal failure here during SetUp keeps gtest from running the case's body; when a case
		// calls start() itself, it ends start() alone.
		ASSERT_TRUE(itsStandin->start());
		const sessiontest::loginRun theLogin =
		    sessiontest::logIn(sessiontest::serverText(*itsStandin), "ada", "ada-pw-1", true);
		ASSERT_TRUE(theLogin.itsOutcome.itsSuccess) << theLogin.itsOutcome.itsText;
		xwtest::takeMessages();
		xwtest::dialogManager().itsAnswers.clear();
	}
	void TearDown() override
	{
		// isOpen compares addresses only, so a dialog that went during the case is skipped without
		// being touched. The list is not emptied here: a case that calls TearDown itself has to do
		// so before it opens a dialog.
		for (xwIPAMRangePropertiesDialog* theDialog : itsDialogs)
			if (isOpen(theDialog))
			{
				theDialog->attemptClose(true);
				EXPECT_TRUE(xwtest::idleUntil([&] { return !isOpen(theDialog); }, 20000));
			}
		xwtest::app()->doIdle();
		xwIPAMWindowFactory::install(nullptr);
		xwtest::dialogManager().itsAnswers.clear();
		sessiontest::logOff();
		xwtest::app()->doIdle();
		gConfig.clear();
		// The process is stopped only after the log-off, which still has a server to talk to.
		itsStandin.reset();
		xwtest::takeMessages();
	}
	static xwIPAMRange cached(un32 inRangeID)
	{
		// Each call asks the cache anew and returns a copy, so values taken before and after a
		// save can be compared.
		xwIPAMRange theRange(0);
		EXPECT_TRUE(gConfig.getRangeByID(inRangeID, theRange)) << inRangeID;
		return theRange;
	}
	// A dialog with a recording skin on the cached range, under the manager window, loaded.
	RecordingDialogSkin* openRecording(un32 inRangeID)
	{
		RecordingDialogSkin* const theSkin = new RecordingDialogSkin();
		theSkin->dialog()->setOwner(gApp->getManagerWindow());
		itsDialogs.push_back(theSkin->dialog());
		// settle() waits for the threads that setup() started, so the skin's record of the loading
		// is complete when this returns.
		theSkin->dialog()->setup(std::vector<xwIPAMRange>{cached(inRangeID)});
		EXPECT_TRUE(settle(theSkin->dialog()));
		return theSkin;
	}
	static bool settle(xwIPAMRangePropertiesDialog* inDialog)
	{
		// The dialog has to exist for the whole wait, as it is asked for its thread count at each
		// step.
		return xwtest::idleUntil([&] { return inDialog->countThreads() == 0; }, 30000);
	}
	std::vector<std::string> requestNames() const
	{
		std::vector<std::string> theNames;
		for (const std::string& theName : itsStandin->journalNames())
			if (theName != "Connect" && theName != "Login")
				theNames.push_back(theName);
		return theNames;
	}

	qvTempDirectory itsFolder;
	std::unique_ptr<qvtest::StandinProcess> itsStandin;
	std::vector<xwIPAMRangePropertiesDialog*> itsDialogs;
};

TEST_F(RangeDialogStandinTest, TheStatisticsOfOneRangeReachTheSkinOnlyWithAPercentage)
{
	// The login is already in the journal; this count marks where the requests of the case begin.
	const size_t theBefore = itsStandin->journalNames().size();
	RecordingDialogSkin* const theWith = openRecording(21);
	// The answer is chosen by the text of rangeRef: {#6-#21} has both numbers.
	EXPECT_EQ(theWith->itsCalls, std::vector<std::string>({"300 42"}));
	RecordingDialogSkin* const theWithout = openRecording(22);
	// Range 22 is asked about just as 21 is, as the two requests in the journal show, but nothing
	// is passed on to the skin.
	EXPECT_TRUE(theWithout->itsCalls.empty());
	const std::vector<std::string> theNames = itsStandin->journalNames();
	EXPECT_EQ(std::vector<std::string>(theNames.begin() + static_cast<std::ptrdiff_t>(theBefore), theNames.end()),
	          std::vector<std::string>({"GetRangeStatistics", "GetRangeStatistics"}));
	EXPECT_EQ(theWith->dialog()->itsRangeText, "10.60.1.0/24");
	EXPECT_TRUE(xwtest::takeMessages().empty());
}

TEST_F(RangeDialogStandinTest, ANewSubrangeIsCreatedFiledInItsParentsFolderAndKeepsOnlyAValidSubnetFlag)
{
	struct row
	{
		const char* itsText;
		bool itsSubnet;
	};
	for (const row& theRow : {row{"10.60.2.0/24", true}, row{"10.60.3.0/31", false}, row{"10.60.4.1-10.60.4.9", false}})
	{
		const size_t theBefore = itsStandin->journalNames().size();
		xwIPAMRangePropertiesDialog* const theDialog =
		    xwIPAMRangePropertiesDialog::create(nullptr, kNone, kNone, gApp->getManagerWindow());
		ASSERT_TRUE(theDialog);
		itsDialogs.push_back(theDialog);
		EXPECT_EQ(theDialog->getOwner(), gApp->getManagerWindow());
		EXPECT_EQ(theDialog->itsSubnet, 1);
		theDialog->itsRangeText = theRow.itsText;
		// The save thread runs: the dialog waits for it.
		EXPECT_FALSE(theDialog->handleOKAction());
		ASSERT_TRUE(settle(theDialog));
		// The order is part of the check: the range is created, then filed in a folder, then
		// fetched into the cache, where the lookups below find it.
		const std::vector<std::string> theNames = itsStandin->journalNames();
		EXPECT_EQ(std::vector<std::string>(theNames.begin() + static_cast<std::ptrdiff_t>(theBefore), theNames.end()),
		          std::vector<std::string>({"IPAMCreateRange", "PlaceInFolder", "GetIPAMRanges"}))
		    << theRow.itsText;
		xwIPAMRange theSaved(0);
		ASSERT_TRUE(gConfig.getRangeByTitle(theRow.itsText, theSaved)) << theRow.itsText;
		EXPECT_EQ(theSaved.subnet, theRow.itsSubnet) << theRow.itsText;
		// The case never names folder 80 to the dialog; it comes from the parent range.
		EXPECT_EQ(gConfig.getContainingFolder(objectType_range, theSaved.rangeId), 80u) << theRow.itsText;
		EXPECT_TRUE(xwtest::takeMessages().empty());
	}
}

TEST_F(RangeDialogStandinTest, ASaveRefusedBecauseAnotherUserChangedTheRangeKeepsTheDialogOpen)
{
	TearDown();
	start("\"faults\": [{\"type\": \"IPAMModifyRanges\", \"error\": {\"code\": 16552, \"message\": \"Changed.\", "
	      "\"parameters\": {\"n\": \"10.60.1.0/24\"}}}]");
	RecordingDialogSkin* const theSkin = openRecording(21);
	// Drops the statistics recorded while loading, so that an empty list later means the skin was
	// not told to close.
	theSkin->itsCalls.clear();
	theSkin->dialog()->itsLocked = 1;
	// False here only says that the save goes on in a thread; the refusal is known once settle()
	// returns.
	EXPECT_FALSE(theSkin->dialog()->handleOKAction());
	ASSERT_TRUE(settle(theSkin->dialog()));
	EXPECT_TRUE(isOpen(theSkin->dialog()));
	EXPECT_TRUE(theSkin->itsCalls.empty());
	// The fault's own text is "Changed.", yet the user is shown the client's sentence for this
	// error, with the range named in it.
	EXPECT_EQ(xwtest::takeMessages(),
	          std::vector<std::string>({"Can't save the range \"10.60.1.0/24\" because it has been modified by another "
	                                    "user.  Please close the window and try again."}));
	// The dialog's lock was set to 1, but a refused save must leave the cached range unlocked.
	EXPECT_FALSE(cached(21).locked);
}

TEST_F(RangeDialogStandinTest, SeveralRangesSavedTogetherKeepTheirOwnAllocationPools)
{
	// The dialog holds no pools for several ranges: saving them must not empty each range's own.
	const std::vector<qvIPRange> theFirst = cached(21).addressBlocks;
	const std::vector<qvIPRange> theSecond = cached(22).addressBlocks;
	// Both lists must hold something beforehand, or finding them unchanged at the end would prove
	// nothing.
	ASSERT_FALSE(theFirst.empty());
	ASSERT_FALSE(theSecond.empty());
	xwIPAMRangePropertiesDialog* const theDialog =
	    xwIPAMRangePropertiesDialog::create(std::vector<xwIPAMRange>{cached(21), cached(22)}, gApp->getManagerWindow());
	ASSERT_TRUE(theDialog);
	itsDialogs.push_back(theDialog);
	EXPECT_EQ(theDialog->itsRangeText, "");
	EXPECT_TRUE(theDialog->itsAllocationPools.empty());
	// The lock is the one change made. It arrives in both ranges below, which shows that the save
	// took place and that the pools were kept through it.
	theDialog->itsLocked = 1;
	EXPECT_FALSE(theDialog->handleOKAction());
	ASSERT_TRUE(settle(theDialog));
	// Both ranges travel in a single request.
	EXPECT_EQ(qvclienttest::journalLines(*itsStandin, "IPAMModifyRanges").size(), 1u);
	EXPECT_TRUE(cached(21).locked);
	EXPECT_TRUE(cached(22).locked);
	EXPECT_EQ(cached(21).addressBlocks, theFirst);
	EXPECT_EQ(cached(22).addressBlocks, theSecond);
	EXPECT_TRUE(xwtest::takeMessages().empty());
}
}

// The manager window's placement and folder commands against the stand-in: the move questions, the
// confirmation the central server asks for, per-object errors on the console, the AD-site retry,
// the cloud-network question, the current address space, and folder and saved-filter changes.
#include <algorithm>
#include <functional>
#include <new>
#include <stdexcept>
#include <memory>

#include "../ipamlists/xwListWindow.h"
#include "controllers/xwCustomFilter.h"
#include "controllers/xwSaveCommentDialog.h"
#include "messages/qvException.h"
#include "engine/ManagerLists/xwManagerCloudList.h"
#include "engine/ManagerLists/xwManagerAddressRangeList.h"
#include "engine/ManagerLists/xwManagerBucket.h"
#include "engine/ManagerLists/xwManagerList.h"
#include "voskdns/vuzNetTypes.h"
#include "xwCloudListsTest.h"

using namespace cloudliststest;

namespace
{
typedef xwManagerWindow w;

class PlacementWindow : public CloudStandin
{
protected:
	// The session is started before the window exists, so the window is told of the login by hand
	// at the end. The recorded dialogs and answers are cleared in between, so that itsShown holds
	// what happens from here on and no text from the start.
	void open(const std::string& inFaults = std::string(), const std::string& inUser = "ina",
	          const std::string& inPassword = "ina-secret-4")
	{
		start(inFaults, inUser, inPassword);
		xwtest::dialogManager().itsShown.clear();
		xwtest::dialogManager().itsAnswers.clear();
		gApp->getConsoleLines();
		itsSkin = std::make_unique<ipamliststest::CountingManagerSkin>();
		window().setOwner(gApp);
		window().userHasLoggedIn();
	}
	void TearDown() override
	{
		// itsSkin is null when the test never called open(), as in the tests that parse replies
		// directly. Otherwise the window's threads are waited for first, since they still refer to
		// the window that reset() destroys.
		if (itsSkin)
		{
			xwtest::idleUntil([this] { return window().countThreads() == 0; }, 20000);
			itsSkin.reset();
		}
		xwtest::dialogManager().itsAnswers.clear();
		CloudStandin::TearDown();
	}
	xwManagerWindow& window() { return *itsSkin->window(); }
	// Returns false when threads are still running at the time limit, so callers assert on it
	// instead of checking half-finished work.
	bool idleUntilQuiet() { return xwtest::idleUntil([this] { return window().countThreads() == 0; }, 20000); }
	// The range list on display with these rows selected.
	void selectRanges(const std::vector<un32>& inIDs)
	{
		// The tree and the base bucket come first, because getSelectedList() gives the range list
		// only once a range bucket is on display.
		window().updateBucketTree();
		window().switchToBucket(window().getBaseBucket(objectType_range));
		xwManagerList& theList = *window().getSelectedList();
		// Rows of the IDs, as the list shows them.
		xwTree& theTree = *theList.getTree();
		for (const un32 theID : inIDs)
			if (!theTree.findByUserData(xwManagerList::idAsUserData(theID)))
				(*theTree.addNodes(nullptr, 1))->userData = xwManagerList::idAsUserData(theID);
		// An empty vector is allowed and leaves no row selected.
		ipamliststest::select(theList, inIDs);
	}
	// Counts requests by name over everything sent so far. Earlier requests of the same name are
	// included, so a test that calls a command twice sees the sum.
	size_t countSent(const std::string& inName) const { return dhcpthreadstest::countOf(sent(), inName); }

	std::unique_ptr<ipamliststest::CountingManagerSkin> itsSkin;
};
}

TEST_F(PlacementWindow, TheMoveQuestionsAndAForcedMoveThatAsksNothing)
{
	open();
	selectRanges({11});
	ASSERT_EQ(window().getSelectedList()->getObjectType(), objectType_range);
	// The answer is set anew before each question, here and in the other tests.
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_no};
	window().moveToAddressSpace(3, false);
	selectRanges({11, 12});
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_no};
	window().moveToAddressSpace(3, false);
	// One selected row is named in the question by its address range, while two rows get the
	// general wording. Both answers were "No", hence no request at all.
	EXPECT_EQ(xwtest::dialogManager().itsShown,
	          (std::vector<std::string>{"Are you sure you want to move \"10.11.0.0/24\" into \"Lab\"?",
	                                    "Are you sure you want to move the selected objects into \"Lab\"?"}));
	EXPECT_EQ(countSent("MoveToAddressSpace"), 0u);

	xwtest::dialogManager().itsShown.clear();
	// With true as the second argument the question is skipped. The two rows still selected from
	// the last call go out in a single request.
	window().moveToAddressSpace(3, true);
	ASSERT_TRUE(idleUntilQuiet());
	EXPECT_TRUE(xwtest::dialogManager().itsShown.empty());
	EXPECT_EQ(countSent("MoveToAddressSpace"), 1u);

	// Without a selected row nothing happens.
	selectRanges({});
	window().moveToAddressSpace(3, true);
	// Checked right after the call, without idling: a thread started for an empty selection would
	// still be counted here.
	EXPECT_EQ(window().countThreads(), 0u);
}

TEST_F(PlacementWindow, AConfirmedMoveIsRepeatedForTheObjectsFirstSentAndTheirErrorsReachTheConsole)
{
	// The second call must carry the first call's objects, forced.
	open(R"([{"command": "MoveToAddressSpace", "call": 1,
	          "error": {"code": 16432, "message": "The ranges hold addresses in use."}}])");
	// 997 is included so that the forced call, although accepted, still has an object error to
	// report.
	selectRanges({11, 997});
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_yes};
	window().moveToAddressSpace(3, false);
	// The selection changes while the central server asks.
	selectRanges({12});
	// Has to be in place before the idling below, because the second question comes up only when
	// the refusal has arrived and the main thread handles it.
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_yes};
	// The second wait covers the forced call in case the thread count touches zero between the two
	// calls.
	ASSERT_TRUE(idleUntilQuiet());
	ASSERT_TRUE(idleUntilQuiet());
	// The second text is the server's own message, a line break and the window's question, so the
	// reason for the refusal stays visible to the user.
	EXPECT_EQ(xwtest::dialogManager().itsShown,
	          (std::vector<std::string>{"Are you sure you want to move the selected objects into \"Lab\"?",
	                                    "The ranges hold addresses in use.\nWould you like to continue with this move?"}));
	EXPECT_EQ(countSent("MoveToAddressSpace"), 2u);
	const std::vector<std::string> theMoves = qvclienttest::journalLines(*itsStandin, "XMLCommand");
	// objects=2 tells the two selections apart: the first one, 11 and 997, has two objects, while
	// the later selection of 12 would give objects=1.
	EXPECT_EQ(std::count_if(theMoves.begin(), theMoves.end(),
	                        [](const std::string& inLine) { return inLine.find("force=1 objects=2") != std::string::npos; }),
	          1);
	// Range 997 is not the stand-in's: one console line for it; the refusal was never shown as an error.
	const std::vector<std::string> theLines = gApp->getConsoleLines();
	EXPECT_NE(std::find(theLines.begin(), theLines.end(), "The object is not known. Object reference: {#6-#997}"),
	          theLines.end());
	// "in use" occurs in the refusal's message, so a refusal that was also logged to the console
	// would be found by it.
	EXPECT_EQ(std::count_if(theLines.begin(), theLines.end(),
	                        [](const std::string& inLine) { return inLine.find("in use") != std::string::npos; }),
	          0);
}

TEST_F(PlacementWindow, TwoObjectErrorsGiveTwoConsoleLinesAndAMalformedReplyNone)
{
	TiXmlDocument theReply;
	// The second entry has no error element. It must still give a line, with an empty message in
	// front of the reference, which is why the expected text begins with a space.
	theReply.Parse("<MoveToAddressSpaceResponse><errors><objectError><ref>{#6-#1}</ref><error>First.</error>"
	               "</objectError><objectError><ref>{#6-#2}</ref></objectError></errors></MoveToAddressSpaceResponse>");
	// The console may hold lines from before this test, so their number is noted and the
	// comparison starts behind them.
	const size_t theBefore = xwtest::app()->getConsoleLines().size();
	xwManagerWindow::writeXMLCommandErrorsToConsole(&theReply);
	TiXmlDocument theMalformed;
	// Here objectError hangs directly under the response, without the errors element around it,
	// and is therefore not reported.
	theMalformed.Parse("<MoveToAddressSpaceResponse><objectError><ref>{#6-#3}</ref></objectError></MoveToAddressSpaceResponse>");
	xwManagerWindow::writeXMLCommandErrorsToConsole(&theMalformed);
	// Null stands for a call that brought no reply document and must be accepted without a line.
	xwManagerWindow::writeXMLCommandErrorsToConsole(nullptr);
	const std::vector<std::string> theLines = gApp->getConsoleLines();
	EXPECT_EQ(std::vector<std::string>(theLines.begin() + static_cast<std::ptrdiff_t>(theBefore), theLines.end()),
	          (std::vector<std::string>{"First. Object reference: {#6-#1}", " Object reference: {#6-#2}"}));
}

namespace
{
// Has no base class, so a handler for std::exception would not stop it; only a catch-all does.
struct NotAStandardException
{
};

// An "objectError" element that fails when it is visited, as the reading of a reply may fail.
class FailingElement : public TiXmlElement
{
public:
	// It is named like a real entry so that a walk over the objectError children halts at it and
	// asks for the element, which runs the failure.
	explicit FailingElement(std::function<void()> inFailure) : TiXmlElement("objectError"), itsFailure(inFailure) {}
	// Both the const and the non-const form are overridden, so the failure happens whichever of
	// the two the reader uses.
	const TiXmlElement* ToElement() const override
	{
		itsFailure();
		return this;
	}
	TiXmlElement* ToElement() override
	{
		itsFailure();
		return this;
	}

private:
	std::function<void()> itsFailure;
};
}

TEST_F(PlacementWindow, AnyExceptionWhileReadingTheErrorsEndsTheLinesQuietly)
{
	// The list goes from the application's own exception over two standard ones to a type outside
	// the standard hierarchy. The last case fails if the reader catches only known types.
	const std::vector<std::function<void()>> theFailures = {
	    [] { throw qvException(772, "Unexpected."); },
	    [] { throw std::bad_alloc(); },
	    [] { throw std::length_error("too long"); },
	    [] { throw NotAStandardException(); },
	};
	for (size_t i = 0; i < theFailures.size(); ++i)
	{
		SCOPED_TRACE(i);
		TiXmlDocument theReply;
		theReply.Parse("<MoveToAddressSpaceResponse><errors><objectError><ref>{#6-#1}</ref><error>First.</error>"
		               "</objectError></errors></MoveToAddressSpaceResponse>");
		// The new element is linked behind the parsed entry, so one line is written before the
		// failure. The document owns it from here on and deletes it with its other nodes.
		theReply.FirstChildElement()->FirstChildElement("errors")->LinkEndChild(new FailingElement(theFailures[i]));
		const size_t theBefore = xwtest::app()->getConsoleLines().size();
		// An exception that escapes is turned into a failure of this case, and the loop goes on to
		// the remaining ones.
		try
		{
			xwManagerWindow::writeXMLCommandErrorsToConsole(&theReply);
		}
		catch (...)
		{
			ADD_FAILURE() << "an exception left the reading of the errors";
		}
		// The line read before the failure stays.
		const std::vector<std::string> theLines = gApp->getConsoleLines();
		EXPECT_EQ(std::vector<std::string>(theLines.begin() + static_cast<std::ptrdiff_t>(theBefore), theLines.end()),
		          (std::vector<std::string>{"First. Object reference: {#6-#1}"}));
	}
}

TEST_F(PlacementWindow, AnADSitePlacementIsForcedAfterTheQuestionAndTheRangesAreReadBack)
{
	// The fault is limited to call 1, so the repeated placement gets through.
	open(R"([{"type": "PlaceInADSite", "call": 1,
	          "error": {"code": 16412, "message": "The subnets belong to another site."}}])");
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_yes};
	window().placeInADSite({11, 12}, 3);
	// No idling comes before these checks: the question, the second request and the reading back
	// have all happened when placeInADSite returns.
	EXPECT_EQ(xwtest::dialogManager().itsShown, std::vector<std::string>{"The subnets belong to another site."});
	const std::vector<std::string> thePlacements = qvclienttest::journalLines(*itsStandin, "PlaceInADSite");
	ASSERT_EQ(thePlacements.size(), 2u);
	// The second journal line is the repetition, and flag=1 marks it as forced.
	EXPECT_NE(thePlacements[1].find("flag=1"), std::string::npos) << thePlacements[1];
	EXPECT_EQ(countSent("GetIPAMRanges"), 2u);
	xwIPAMRange theRange(0);
	ASSERT_TRUE(gConfig.getRangeByID(12, theRange));
	// value2 is compared with the site ID given to the placement, which shows that the cached
	// range was renewed and not only the server's copy.
	EXPECT_EQ(theRange.value2, 3u);
	ASSERT_TRUE(idleUntilQuiet());
}

TEST_F(PlacementWindow, NoToTheForceQuestionEndsTheADSitePlacement)
{
	open(R"([{"type": "PlaceInADSite", "call": 1, "error": {"code": 16412, "message": "Force?"}}])");
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_no};
	window().placeInADSite({11}, 3);
	// A second line would mean that the placement was repeated in spite of the "No".
	EXPECT_EQ(qvclienttest::journalLines(*itsStandin, "PlaceInADSite").size(), 1u);
}

TEST_F(PlacementWindow, PlacingInACloudNetworkAsksOnceForRangesInAnotherNetwork)
{
	open();
	// Ranges 11 and 12 are in no network, 13 in network 1, 14 in network 2.
	const struct
	{
		std::vector<un32> itsRanges;
		un32 itsNetwork;
		// The expected number of dialogs, not of ranges concerned: moving 13, 14 and 11 to network
		// 3 takes two ranges out of other networks and still asks once. Range 14 going to network
		// 2 is already there, so nothing is asked.
		size_t itsQuestions;
	} theCases[] = {{{11, 12}, 2, 0}, {{13, 14}, 2, 1}, {{13, 14, 11}, 3, 1}, {{14}, 2, 0}};
	for (const auto& theCase : theCases)
	{
		xwtest::dialogManager().itsShown.clear();
		// "No" is prepared even where no question is expected. A wrong question would then stop
		// the request and also show up in the count of requests after the loop.
		xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_no};
		window().placeInCloudNetwork(theCase.itsRanges, theCase.itsNetwork);
		EXPECT_EQ(xwtest::dialogManager().itsShown.size(), theCase.itsQuestions) << theCase.itsNetwork;
		ASSERT_TRUE(idleUntilQuiet());
	}
	// The two without a question were sent; the others ended at "No".
	EXPECT_EQ(countSent("PlaceInCloudNetwork"), 2u);
	// The list is cleared in each round, so this sees the last case alone, which asks nothing.
	EXPECT_EQ(xwtest::dialogManager().itsShown,
	          std::vector<std::string>{});
}

TEST_F(PlacementWindow, TheCurrentAddressSpaceIsToldAndItsPreferenceDropped)
{
	open();
	// A value is stored first, as its absence after the change would otherwise prove nothing.
	gApp->getPrefs().putString("currentAddressSpace", "{#25-#1}");
	xwAddressSpace theLab;
	ASSERT_TRUE(gConfig.getAddressSpace(3, theLab));
	window().addressSpaceChanged(theLab);
	std::string theLeft;
	// Tested before the threads are waited for: the preference is dropped within the call itself.
	EXPECT_FALSE(gApp->getPrefs().getString("currentAddressSpace", theLeft));
	ASSERT_TRUE(idleUntilQuiet());
	xwAddressSpace theCurrent;
	gConfig.getCurrentAddressSpace(theCurrent);
	EXPECT_EQ(theCurrent.itsName, "Lab");
}

TEST_F(PlacementWindow, OnlyOrdinaryRangesAreMovable)
{
	open();
	const struct
	{
		std::vector<un32> itsRanges;
		// A single unsuitable row decides for the whole selection: 11 is movable, yet {11, 15} is
		// not because of 15. An empty selection is not movable either.
		bool itsMovable;
	} theCases[] = {{{11, 12}, true}, {{11, 15}, false}, {{16}, false}, {{}, false}};
	for (const auto& theCase : theCases)
	{
		selectRanges(theCase.itsRanges);
		EXPECT_EQ(window().hasMovableItemsSelected(), theCase.itsMovable) << theCase.itsRanges.size();
	}
}

// ---- folders and saved filters

TEST_F(PlacementWindow, FolderChangesNeedTheFolderRightAndReloadTheFolders)
{
	open(std::string(), "dnsonly", "dnsonly-pw-2");
	// Of these four calls only the first may send something. Folder 8 holds ranges, for which this
	// user lacks the right, and folder 404 does not exist.
	window().placeInFolder({101}, 7);
	window().placeInFolder({12}, 8);
	window().removeFromFolder(8, {11});
	window().placeInFolder({101}, 404);
	ASSERT_TRUE(idleUntilQuiet());
	EXPECT_EQ(sent(), (std::vector<std::string>{"PlaceInFolder", "GetFiltersAndFolders"}));
	std::set<un32> theMembers, theFolders;
	gConfig.getObjectsInFolder(7, theMembers, theFolders);
	// Only 101 was placed, so 100 was a member before: placing adds to a folder and does not
	// replace its contents.
	EXPECT_EQ(theMembers, (std::set<un32>{100, 101}));

	// Moving a range folder needs IPAM administration too.
	window().doPlaceFolderInFolder(8, 9);
	EXPECT_EQ(dhcpthreadstest::countOf(sent(), "UpdateFolder"), 0u);
	// The same command with a folder this user may change, which shows that the refusal above came
	// from the folder's kind and not from the command.
	window().doPlaceFolderInFolder(9, 7);
	EXPECT_EQ(dhcpthreadstest::countOf(sent(), "UpdateFolder"), 1u);
	xwFolder theArchive;
	ASSERT_TRUE(gConfig.getFolderByID(9, theArchive));
	EXPECT_EQ(theArchive.itsParentID, 7u);

	EXPECT_FALSE(window().doCmdCreateFolder(7, objectType_dnsZone));
	EXPECT_FALSE(window().doCmdRenameFolder(7));
	EXPECT_TRUE(window().delCustomFilter(nullptr));
}

namespace
{
// The bucket of the folder, or of the saved filter with the name; null for none.
const xwManagerBucket* findBucket(xwManagerWindow& inWindow, xwManagerBucket::type inType, un32 inFolderID,
                                  const std::string& inName = std::string())
{
	// Starting from null walks the whole tree, so nested folders are found as well as those at the
	// top.
	xwTree::iterator theWalk(inWindow.getBucketTree(), nullptr);
	for (xwTree::node* theNode = theWalk.next(); theNode; theNode = theWalk.next())
	{
		const auto* const theBucket = static_cast<const xwManagerBucket*>(theNode->userData);
		// Rows without a bucket are passed over. Folders are matched by ID and every other type by
		// name, so the argument that does not apply is ignored; the filter lookup below passes 0
		// as its folder ID.
		if (theBucket && theBucket->getType() == inType &&
		    (inType == xwManagerBucket::type_folder ? theBucket->getFolderID(false) == inFolderID
		                                            : theBucket->getName() == inName))
			return theBucket;
	}
	return nullptr;
}
}

TEST_F(PlacementWindow, FolderChangesGoOnToTheReloadAfterAFailureAndTheBucketTreeFollows)
{
	open(R"([{"type": "PlaceInFolder", "call": 1, "error": {"code": 16401, "message": "The folder is busy."}}])");
	// Created after open(), so the titles of the threads that the login starts are not recorded.
	ThreadTitles theTitles;
	// The buckets have to exist before the moves, or findBucket() would have nothing to find.
	window().updateBucketTree();
	// The refused change is still followed by the reload of folders and filters.
	window().placeInFolder({101}, 7);
	ASSERT_TRUE(idleUntilQuiet());
	EXPECT_EQ(sent(), (std::vector<std::string>{"PlaceInFolder", "GetFiltersAndFolders"}));
	// Only this text is counted, so the check does not depend on which other dialogs were shown.
	EXPECT_EQ(std::count(xwtest::dialogManager().itsShown.begin(), xwtest::dialogManager().itsShown.end(),
	                     "Error: The folder is busy."),
	          1);

	// A folder moved into another, and a saved filter into a folder: their buckets move along.
	const xwManagerBucket* theWeb = findBucket(window(), xwManagerBucket::type_folder, 7);
	ASSERT_NE(theWeb, nullptr);
	const xwManagerBucket* theArchive = findBucket(window(), xwManagerBucket::type_folder, 9);
	ASSERT_NE(theArchive, nullptr);
	// Makes sure that the folder is not under "Web" already, since the comparison after the move
	// would then hold without any change.
	EXPECT_NE(theArchive->getParent(), theWeb);
	window().doPlaceFolderInFolder(9, 7);
	// Both buckets are looked up again, because pointers taken before the move may not outlive an
	// update of the tree.
	theWeb = findBucket(window(), xwManagerBucket::type_folder, 7);
	theArchive = findBucket(window(), xwManagerBucket::type_folder, 9);
	ASSERT_NE(theArchive, nullptr);
	EXPECT_EQ(theArchive->getParent(), theWeb);

	std::vector<vuzFilterInfo> theFilters;
	gConfig.getCustomFilters(theFilters);
	ASSERT_FALSE(theFilters.empty());
	xwCustomFilter theMail("Mail", "name=a*", objectType_dnsZone, xwCustomFilter::kNoFolder);
	// The filter is built by hand but gets the ID of a stored one, so the change applies to an
	// existing filter instead of a new one.
	theMail.setID(theFilters[0].filterId);
	window().doPlaceFilterInFolder(&theMail, 7);
	const xwManagerBucket* const theFilterBucket = findBucket(window(), xwManagerBucket::type_filter, 0, "Mail");
	ASSERT_NE(theFilterBucket, nullptr);
	EXPECT_EQ(theFilterBucket->getParent(), findBucket(window(), xwManagerBucket::type_folder, 7));

	// The AD-site placement shows the folders' progress text.
	window().placeInADSite({11}, 3);
	ASSERT_TRUE(idleUntilQuiet());
	// Four commands give four titles: the refused placement, the folder move, the filter move and
	// the AD-site placement. The reload after the first command adds no title of its own.
	EXPECT_EQ(theTitles.itsTitles, (std::vector<std::string>{"Updating folders", "Updating folders", "Updating filters",
	                                                          "Updating folders"}));
}

TEST_F(PlacementWindow, DeletingTheFolderWebAsksAndNoSendsNothing)
{
	open();
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_no};
	EXPECT_FALSE(window().doCmdDeleteFolder(7));
	EXPECT_EQ(xwtest::dialogManager().itsShown,
	          std::vector<std::string>{"Are you sure you want to delete the folder \"Web\"?"});
	// Read before the second attempt, so that the "No" is judged on its own.
	EXPECT_TRUE(sent().empty());
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_yes};
	EXPECT_TRUE(window().doCmdDeleteFolder(7));
	ASSERT_TRUE(idleUntilQuiet());
	EXPECT_EQ(sent(), (std::vector<std::string>{"DeleteFolder", "GetFiltersAndFolders"}));
	xwFolder theWeb;
	// The cache has lost the folder once the reload is through, hence the wait before it.
	EXPECT_FALSE(gConfig.getFolderByID(7, theWeb));
	// An unknown folder counts as not deleted.
	EXPECT_FALSE(window().doCmdDeleteFolder(404));
}

TEST_F(PlacementWindow, ASavedFilterMovesIntoAFolderUnlessItIsProtected)
{
	open();
	std::vector<vuzFilterInfo> theFilters;
	gConfig.getCustomFilters(theFilters);
	ASSERT_EQ(theFilters.size(), 2u);
	xwCustomFilter theProtected(theFilters[1]);
	// The flag is what protects this filter. Asserting it first ensures that the empty request
	// list below has the expected cause.
	ASSERT_TRUE(theProtected.getInfoFlag());
	window().doPlaceFilterInFolder(&theProtected, 7);
	EXPECT_TRUE(sent().empty());

	// Starts outside any folder, so folder 7 in the stored filter can come only from the move.
	xwCustomFilter theOpen("Mail", "name=a*", objectType_dnsZone, xwCustomFilter::kNoFolder);
	theOpen.setID(theFilters[0].filterId);
	window().doPlaceFilterInFolder(&theOpen, 7);
	EXPECT_EQ(sent(), std::vector<std::string>{"UpdateFilter"});
	vuzFilterInfo theStored;
	gConfig.getCustomFilter(theFilters[0].filterId, theStored);
	EXPECT_EQ(xwCustomFilter(theStored).getFolderID(), 7u);
}

// ---- removal of cloud services

// The IDs go in as the list's removal is given them: the stand-in takes exactly this body. (Through
// the selection the order is the tree's selection order, the rows' node addresses, which differ from
// run to run; the questions of that path are in the cloud-list rules.)
TEST_F(PlacementWindow, TwoServicesGoInOneRemoveObjectsWithTheirReferencesInOrderAndTheComment)
{
	open();
	// Threads left from the login must be gone before they are counted below, as one ending in
	// between would spoil the difference of one.
	ASSERT_TRUE(idleUntilQuiet());
	xwManagerCloudList& theList = *window().getCloudList();
	theList.doUpdate();
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_yes};
	xwSaveCommentDialog::cmdLineStaticSaveComment = "two at once";
	const size_t theThreadsBefore = gApp->countRegisteredThreads();
	theList.doRemoveCloudServices({2, 4});
	// The thread stays registered until the main thread has seen it end.
	ASSERT_EQ(gApp->countRegisteredThreads(), theThreadsBefore + 1);
	// New threads are appended to the registry, so the last entry is the removal just started.
	EXPECT_EQ(gApp->getAllThreads().back()->getTitle(), "Removing Cloud Services...");
	ASSERT_TRUE(idleUntilQuiet());
	// The stand-in refuses any other body with 772; its journal line may follow the reply.
	const auto theAccepted = [this] {
		// The journal is read afresh on each call, which lets the wait below poll it until the
		// line has been written.
		const std::vector<std::string> theLines = qvclienttest::journalLines(*itsStandin, "XMLCommand");
		return std::count_if(theLines.begin(), theLines.end(), [](const std::string& inLine) {
			return inLine.find("RemoveObjects") != std::string::npos && inLine.find("session=no") != std::string::npos &&
			       inLine.find("result=0") != std::string::npos;
		});
	};
	EXPECT_TRUE(xwtest::idleUntil([&] { return theAccepted() == 1; }, 5000));
	EXPECT_EQ(countSent("RemoveObjects"), 1u);
	// Only texts that begin with "Error" count, so other dialogs, such as a confirmation, do no
	// harm.
	EXPECT_TRUE(std::find_if(xwtest::dialogManager().itsShown.begin(), xwtest::dialogManager().itsShown.end(),
	                         [](const std::string& inText) { return inText.rfind("Error", 0) == 0; }) ==
	            xwtest::dialogManager().itsShown.end());
	// Then the configuration is reloaded without the two services.
	EXPECT_GT(countSent("GetCloudServices"), 0u);
	xwCloudService theService;
	EXPECT_FALSE(gConfig.getCloudService(2, theService));
	EXPECT_FALSE(gConfig.getCloudService(4, theService));
	// Service 5 was not in the list and must remain. Without this check an emptied cache would
	// pass too.
	EXPECT_TRUE(gConfig.getCloudService(5, theService));
}

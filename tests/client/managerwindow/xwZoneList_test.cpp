/*
 * Drives the zone list of a manager window over the small cache the fixture sets up, and checks
 * its rows, texts, filters, icons and actions. A test changes the cache or picks a bucket, lets
 * the list update, and reads the rows back as "name@view" words or as cells. The later tests open
 * new zone windows through a maker hook and check that temporary zones appear, or are gone again
 * when the set-up throws. The cache, the system settings and the hook reach beyond one list, so a
 * changed setting or hook is put back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <vector>

#include "client/managerwindow/xwManagerFixture.h"
#include "controllers/xwSaveCommentDialog.h"
#include "controllers/xwZoneWindow.h"
#include "controllers/xwZoneWindowSkinBase.h"
#include "messages/qvException.h"
#include "engine/ManagerLists/xwManagerBucket.h"
#include "engine/ManagerLists/xwManagerZoneList.h"
#include "engine/ManagerLists/xwZoneTree.h"
#include "engine/xwThreadLauncher.h"
#include "support/qvAssertionCapture.h"
#include "support/qvTestProgressThread.h"

using namespace xwtest;

namespace
{
class ZoneListTest : public ManagerCacheTest
{
protected:
	// The bucket of the cache's view name or server, selected.
	void selectBucket(objectType inType, const std::string& inName)
	{
		// A failed ASSERT leaves only this helper, not the test that called it, so the test would
		// go on with the bucket it had before.
		xwManagerBucket* const theBucket = itsWindow->findBucketByTypeAndName(inType, inName);
		ASSERT_NE(theBucket, nullptr) << inName;
		itsWindow->switchToBucket(theBucket);
	}
	void selectAllZones() { itsWindow->switchToBucket(itsWindow->getBaseBucket(objectType_dnsZone)); }
};

std::vector<vuzCustomField> twoZoneFields()
{
	std::vector<vuzCustomField> theFields(2);
	// The two fields follow the eight standard columns, so 601 is column 8 of a row and 602 is
	// column 9.
	theFields[0].fieldId = 601;
	theFields[0].objectType = objectType_dnsZone;
	theFields[0].name = "Owner";
	theFields[1].fieldId = 602;
	theFields[1].objectType = objectType_dnsZone;
	theFields[1].name = "Cost";
	return theFields;
}

} // namespace

TEST_F(ZoneListTest, RowCellsAreComputedFromTheZone)
{
	gConfig.setCustomFieldDefinition(objectType_dnsZone, twoZoneFields());
	// itsM1 has two values for field 601, and its cell shows the first. itsAD1 has a value for 602
	// alone, so its column 8 must stay empty.
	itsM1->setCustomFields({{601, "first"}, {601, "second"}});
	itsAD1->setCustomFields({{602, "12"}});
	zoneList()->doUpdate();
	xwZoneTree* const theTree = zoneList()->getZoneTree();
	ASSERT_EQ(theTree->countCols(), 10u);
	EXPECT_EQ(theTree->getCustomFieldIDs(), (std::vector<un32>{601, 602}));

	// Rows are searched by zone pointer, so null means that this very instance has no row, even if
	// another zone of the same name has one.
	auto rowOf = [theTree](const xwZone* inZone) -> xwZoneTree::node* {
		for (xwTree::node* theNode : theTree->getRootNodes())
			if (static_cast<xwZoneTree::node*>(theNode)->getZone() == inZone)
				return static_cast<xwZoneTree::node*>(theNode);
		return nullptr;
	};
	xwZoneTree::node* const theM1 = rowOf(itsM1);
	ASSERT_NE(theM1, nullptr);
	const std::string theCells = theM1->getStr();
	EXPECT_EQ(std::count(theCells.begin(), theCells.end(), '\t'), 9);
	// By column: 0 is the name, 1 the view, 2 the server, 4 the type and 8 the first custom field.
	// Columns 3, 5, 6, 7 and 9 are empty and leave only their tabs, nine tabs for ten columns.
	EXPECT_EQ(theCells, "m1.com.\tinternal\ta.example.\t\tMaster\t\t\t\tfirst\t") << "the first of two values";

	// Either instance of the directory-integrated zone may hold the row, so the second is looked
	// up when the first has none.
	xwZoneTree::node* const theAD = rowOf(itsAD1) ? rowOf(itsAD1) : rowOf(itsAD2);
	ASSERT_NE(theAD, nullptr);
	EXPECT_EQ(theAD->getCol(1), "<default>");
	EXPECT_EQ(theAD->getCol(9), "12");
	EXPECT_EQ(theAD->getCol(8), "");

	xwZoneTree::node* const theSigned = rowOf(itsSigned);
	ASSERT_NE(theSigned, nullptr);
	EXPECT_EQ(theSigned->getCol(5), "Signed");
	EXPECT_EQ(theSigned->getCol(6), "ksk 1");
	EXPECT_EQ(theSigned->getCol(7), "zsk 2");
	EXPECT_EQ(theM1->getCol(5), "");
	EXPECT_EQ(rowOf(itsM1External)->getCol(4), "Slave");

	// The capture has to exist before setStr runs, because that call asserts and the assertion is
	// looked for among those caught.
	qvAssertionCapture theAssertions;
	theM1->setStr("stored");
	EXPECT_TRUE(theAssertions.saw("false"));
	EXPECT_EQ(theM1->getCol(0), "m1.com.") << "the row's cells still come from the zone";
	EXPECT_EQ(theTree->size(), theTree->getRootNodes().size());
}

// All cases switch the same window, so each also shows that the filter of the bucket before it is
// gone. The number in the status is that of the rows shown, and a view or server bucket adds its
// own name to it.
TEST_F(ZoneListTest, RowsFiltersAndTotalsByBucket)
{
	struct bucketCase
	{
		objectType itsType;
		const char* itsName;
		const char* itsRows;
		const char* itsStatus;
	};
	const bucketCase kCases[] = {
	    // The master and its slave copy in a view of the same name give one row; the slave in
	    // external shows with it; the directory-integrated zone seen twice gives one row.
	    {objectType_dnsZone, "DNS Zones",
	     "ad.example.@<default> m1.com.@internal m2.com.@internal off.com.@external signed.com.@external "
	     "m1.com.@external",
	     "6 zones"},
	    {objectType_dnsView, "internal", "m1.com.@internal m2.com.@internal", "2 zones in internal"},
	    {objectType_dnsView, "external", "off.com.@external signed.com.@external m1.com.@external",
	     "3 zones in external"},
	    {objectType_dnsServer, "b.example.", "m1.com.@external m1.com.@internal m2.com.@internal",
	     "3 zones on b.example."},
	    // The directory-integrated zone's one row stands for its instance on either server.
	    {objectType_dnsServer, "dc2.ad.example.", "ad.example.@<default>", "1 zone on dc2.ad.example."},
	};
	for (const bucketCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsName);
		xwManagerBucket* const theBucket = itsWindow->findBucketByTypeAndName(theCase.itsType, theCase.itsName);
		ASSERT_NE(theBucket, nullptr);
		itsWindow->switchToBucket(theBucket);
		EXPECT_EQ(itsWindow->getSelectedList(), zoneList());
		EXPECT_EQ(visibleNames(zoneList()), theCase.itsRows);
		EXPECT_EQ(zoneList()->getStatusString(), theCase.itsStatus);
	}
}

// The order in which the cache hands out its zones is compared with a copy sorted by the full
// comparison. The vectors hold pointers, so two zones of one name in the wrong order fail as well.
TEST_F(ZoneListTest, TheRowsComeInTypeNameServerAndViewOrder)
{
	// Masters and slaves of names that sort either way round, reverse zones of both kinds, a hint
	// and a stub: the order the rows are built in is the full comparison's.
	{
		// The eight zones go in as one batch, which ends with this block, before the zones are
		// read. With the fixture's nine they make the 17 expected below.
		xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_zones);
		addTestZone(itsBExternal, "a.com.", 30, zt_slave);
		addTestZone(itsAExternal, "Z.com.", 31);
		addTestZone(itsBInternal, "z.com.", 32, zt_slave);
		addTestZone(itsAInternal, "2.0.192.in-addr.arpa.", 33);
		addTestZone(itsBInternal, "8.b.d.0.1.0.0.2.ip6.arpa.", 34);
		addTestZone(itsBExternal, "2.0.192.in-addr.arpa.", 35, zt_slave);
		addTestZone(itsAExternal, ".", 36, zt_hint);
		addTestZone(itsBExternal, "stub.com.", 37, zt_stub);
	}
	std::vector<xwZone*> theZones;
	gConfig.getZones(theZones, nullptr, true);
	std::vector<xwZone*> theSorted = theZones;
	std::sort(theSorted.begin(), theSorted.end(), xwZone::sortByTypeNameServerView());
	ASSERT_EQ(theZones.size(), 17u);
	EXPECT_EQ(theZones, theSorted);
}

TEST_F(ZoneListTest, AServerNoLongerCachedShowsNoRowsAndNoServerName)
{
	xwManagerBucket theGone(objectType_dnsZone, 99, objectType_dnsServer, "gone.example.", nullptr, zoneList(), true,
	                        false, xwManagerBucket::type_list, new xwManagerZoneList::filterByServerID(99), false);
	// theGone lives on the stack and is not one of the window's own buckets, so it is loaded
	// directly. The switch back to the base bucket must come before it goes out of scope, and it
	// also returns the server filter ID to 0xFFFFFFFF, which means no server.
	itsWindow->loadBucket(&theGone);
	EXPECT_EQ(zoneList()->getServerFilterID(), 99u);
	EXPECT_EQ(visibleNames(zoneList()), "");
	EXPECT_EQ(zoneList()->getStatusString(), "0 zones");
	itsWindow->switchToBucket(itsWindow->getBaseBucket(objectType_dnsZone));
	EXPECT_EQ(zoneList()->getServerFilterID(), 0xFFFFFFFFu);
}

TEST_F(ZoneListTest, AQuickFilterNarrowsTheRowsButNotTheTotal)
{
	{
		// Ten zones join m1.com. and m2.com. in the internal view, which makes 12. Three of the
		// new names contain "keep", hence "3 of 12" below.
		xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_everything);
		const char* const kNames[] = {"keep1.com.", "keep2.com.", "keep3.com.", "d1.com.", "d2.com.",
		                              "d3.com.",    "d4.com.",    "d5.com.",    "d6.com.", "d7.com."};
		un32 theID = 200;
		for (const char* theName : kNames)
			addTestZone(itsAInternal, theName, theID++);
	}
	selectBucket(objectType_dnsView, "internal");
	EXPECT_EQ(zoneList()->getStatusString(), "12 zones in internal");
	xwTreeQuickFilter& theQuick = itsWindow->getQuickFilter();
	theQuick.setFilterStr("keep");
	xwTree* const theTree = zoneList()->getTree();
	theTree->addFilter(&theQuick);
	EXPECT_EQ(visibleNames(zoneList()), "keep1.com.@internal keep2.com.@internal keep3.com.@internal");
	EXPECT_EQ(zoneList()->getStatusString(), "3 of 12 zones in internal");

	// A slave whose master the quick filter rejects shows, and is left out of the total.
	selectBucket(objectType_dnsZone, "DNS Zones");
	// The filter is still on the tree after the switch of bucket, so a new text is enough. "m1"
	// passes the master in internal and the slave in external, while "m2" gives one row, since its
	// slave copy is folded into the master's.
	theQuick.setFilterStr("m1");
	EXPECT_EQ(visibleNames(zoneList()), "m1.com.@internal m1.com.@external");
	theQuick.setFilterStr("m2");
	EXPECT_EQ(visibleNames(zoneList()), "m2.com.@internal");
	theTree->removeFilter(&theQuick);
	theQuick.setFilterStr("");
}

TEST_F(ZoneListTest, ColumnsRowsAndIcons)
{
	// Columns 5, 6 and 7 hold the signed state and the two key tags. Their visibility is worked
	// out during an update, so doUpdate has to run after a change and before the check.
	selectAllZones();
	xwTree* const theTree = zoneList()->getTree();
	EXPECT_EQ(theTree->getColVisibility(1), xwTree::visibility_visible) << "views are cached";
	EXPECT_EQ(theTree->getColVisibility(5), xwTree::visibility_visible) << "a signed master";
	EXPECT_EQ(theTree->getColVisibility(6), xwTree::visibility_visible);

	// With the setting off the key tags go but column 5 stays, as that one depends on the zones.
	gConfig.itsSystemSettings.set("showDNSSECKeyTags", "0");
	zoneList()->doUpdate();
	EXPECT_EQ(theTree->getColVisibility(5), xwTree::visibility_visible);
	EXPECT_EQ(theTree->getColVisibility(6), xwTree::visibility_unavailable);
	EXPECT_EQ(theTree->getColVisibility(7), xwTree::visibility_unavailable);
	gConfig.itsSystemSettings.set("showDNSSECKeyTags", "1");

	// A signed slave alone does not make the column available.
	itsSigned->setSigned(false, "", "");
	itsM1Copy->setSigned(true, "k", "z");
	zoneList()->doUpdate();
	EXPECT_EQ(theTree->getColVisibility(5), xwTree::visibility_unavailable);

	for (xwTree::node* theNode : theTree->getRootNodes())
	{
		const xwZone* const theZone = zoneList()->nodeToZone(theNode);
		ASSERT_NE(theZone, nullptr);
		SCOPED_TRACE(theZone->getFullName());
		EXPECT_EQ(theNode->inactive, !theZone->isEnabled());
		EXPECT_EQ(theNode->color, theZone->isEnabled() ? xwTree::color_normal : xwTree::color_grey);
		EXPECT_EQ(theNode->icon, theZone->getType() == zt_master ? 1u : 2u);
		EXPECT_EQ(zoneList()->getObjID(theNode), theZone->getZoneID());
	}
}

TEST_F(ZoneListTest, OverlayIconsByPriority)
{
	// A zone can qualify for several overlays, and one has to win. theDynamic and theGroup both
	// carry "grp", but the dynamic one gives 20 and the static one 22, so dynamic ranks before
	// group. theScoped is dynamic with "grp" as well and still gives 17, so its own icon outranks
	// both.
	xwZone* const theScoped = gConfig.addZone(itsAInternal, "m1.com.", 11, zt_master, true, voskZoneCategory_dynamic,
	                                          true, zxZoneReplication_none, "", false, "", "", "east", "grp", true);
	xwZone* const theDynamic = gConfig.addZone(itsAExternal, "dyn.com.", 16, zt_master, true,
	                                           voskZoneCategory_dynamic, false, zxZoneReplication_none, "", false, "",
	                                           "", "", "grp", true);
	xwZone* const theGroup = gConfig.addZone(itsAExternal, "grp.com.", 17, zt_slave, true, voskZoneCategory_static,
	                                         false, zxZoneReplication_none, "", false, "", "", "", "grp", true);
	xwZone* const theHint = addTestZone(itsAExternal, ".", 18, zt_hint);
	zoneList()->doUpdate();
	// This 18 is the zone ID of the hint. The 18 expected for it in the table is an icon number,
	// and the two only happen to be equal.
	zoneList()->setWarningIDs({18});
	struct overlayCase
	{
		xwZone* itsZone;
		int itsIcon;
	};
	const overlayCase kCases[] = {{theScoped, 17}, {itsAD1, 21}, {theDynamic, 20}, {theGroup, 22},
	                              {itsM2, 19},     {itsM1External, 19}, {theHint, 18}};
	for (const overlayCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsZone->getFullName());
		// The row is made here and is not among the tree's root nodes, so a zone can be tried even
		// if the list has no row for it. It needs both the zone and, as user data, the zone's ID.
		xwZoneTree::node theRow(zoneList()->getZoneTree());
		theRow.setZone(theCase.itsZone);
		theRow.userData = xwManagerList::idAsUserData(theCase.itsZone->getZoneID());
		EXPECT_EQ(zoneList()->getOverlayIcon(&theRow), theCase.itsIcon);
	}
	zoneList()->setWarningIDs({});
}

TEST_F(ZoneListTest, TheDuplicateFilterDoesNotDependOnTheRowOrder)
{
	selectAllZones();
	const std::string theBefore = visibleNames(zoneList());
	const std::string theStatus = zoneList()->getStatusString();
	// The rows shown in reverse (as a sort by a column may): the slaves now come before their masters.
	xwTree* const theTree = zoneList()->getTree();
	const unsigned theCount = static_cast<unsigned>(theTree->getRootNodes().size());
	// Moving the last row to place i turns the order round: a b c becomes c a b, then c b a, and
	// the last step moves a onto its own place.
	for (unsigned i = 0; i < theCount; ++i)
		theTree->moveNode(theTree->getRootNodes().back(), i);
	std::vector<std::string> theRows;
	const std::string theAfter = visibleNames(zoneList());
	// The reversed rows give the same words in another order, so both strings are split and sorted
	// before they are compared.
	auto sorted = [](const std::string& inNames) {
		std::vector<std::string> theNames = qvStringUtils::split(inNames, ' ');
		std::sort(theNames.begin(), theNames.end());
		return theNames;
	};
	EXPECT_NE(theAfter, theBefore) << "the order shown did change";
	EXPECT_EQ(sorted(theAfter), sorted(theBefore));
	EXPECT_EQ(zoneList()->getStatusString(), theStatus);
}

TEST_F(ZoneListTest, NoRowReadsAZoneThatLeftTheCache)
{
	// Between the removal of a zone and the delayed rebuild, one row is left whose zone no longer
	// exists. It has to show empty cells and stay out of the visible rows and the selection while
	// the other rows go on working.
	selectAllZones();
	xwTree* const theTree = zoneList()->getTree();
	const size_t theRows = theTree->getRootNodes().size();
	{
		// While a thread runs the zone change waits, and the rows stay as they were built.
		HeldWindowThread theThread(itsWindow);
		gConfig.removeZone(itsM2);
		// The zone has left the cache, so the fixture's pointer to it must not be used again.
		itsM2 = nullptr;
		EXPECT_EQ(itsWindow->getPendingChange(), xwConfiguration::change_zones);
		ASSERT_EQ(theTree->getRootNodes().size(), theRows);
		unsigned theEmpty = 0;
		// An empty row is nothing but tabs, one fewer than its columns: nine with the two custom
		// fields defined, seven with the standard columns alone.
		for (xwTree::node* theNode : theTree->getRootNodes())
			if (theNode->getStr() == std::string(9, '\t') || theNode->getStr() == std::string(7, '\t'))
				++theEmpty;
		EXPECT_EQ(theEmpty, 1u) << "the row of the removed zone shows nothing";
		// With its master gone the slave copy in internal shows.
		EXPECT_EQ(visibleNames(zoneList()), "ad.example.@<default> m1.com.@internal off.com.@external "
		                                    "signed.com.@external m1.com.@external m2.com.@internal");
		// The count stays at six because the master's row drops out and the slave copy it had
		// hidden comes in.
		EXPECT_EQ(zoneList()->getStatusString(), "6 zones");
		std::vector<xwZone*> theZones;
		theTree->selectAll();
		zoneList()->getAllSelectedZones(theZones);
		EXPECT_EQ(std::count(theZones.begin(), theZones.end(), nullptr), 0);
		EXPECT_EQ(theZones.size(), 6u) << "the visible rows, each with its zone";
		theTree->deselectAll();
		// The checks after the block rely on this: the waiting change is applied only once the
		// thread has ended.
		ASSERT_TRUE(theThread.finish());
	}
	EXPECT_EQ(itsWindow->getPendingChange(), xwConfiguration::change_none);
	EXPECT_EQ(theTree->getRootNodes().size(), theRows - 1) << "the change was applied when the thread ended";
}

TEST_F(ZoneListTest, CustomFieldUpdatesAndDragging)
{
	gConfig.setCustomFieldDefinition(objectType_dnsZone, twoZoneFields());
	// Values are matched to zones by ID: 11 is itsM1, and 999 belongs to no zone and is passed
	// over.
	zoneList()->updateCustomFields({{11, {{601, "new owner"}}}, {999, {{601, "nobody"}}}});
	EXPECT_EQ(itsM1->getCustomFields().size(), 1u);
	selectAllZones();
	xwTree* const theTree = zoneList()->getTree();
	std::vector<vuzCustomFieldValue> theValues;
	for (xwTree::node* theNode : theTree->getRootNodes())
		if (zoneList()->nodeToZone(theNode) == itsM1)
		{
			EXPECT_TRUE(zoneList()->getCustomFields(theNode, theValues));
			EXPECT_EQ(theNode->getCol(8), "new owner");
			theTree->selectNode(theNode, true, false, false);
		}
	EXPECT_TRUE(zoneList()->isAllowedToDrag());
	// A caller who wants nothing but the selection has to pass an empty vector, as the 5 put in
	// first is kept.
	std::vector<un32> theIDs{5};
	EXPECT_TRUE(zoneList()->getSelectedObjects(false, nullptr, theIDs));
	EXPECT_EQ(theIDs, (std::vector<un32>{5, 11})) << "appended, not emptied";
}

namespace
{
class PlainZoneSkin : public xwZoneWindowSkinBase
{
public:
	// The skin makes the window as its guts. The makers fetch it back with getGuts, since they
	// have to return the window and not the skin.
	PlainZoneSkin() { setGuts(new xwZoneWindow(this)); }
};

// Makes zone windows while it lives; a maker that fails makes none.
class ZoneWindows
{
public:
	// The hook belongs to the application's skin and outlives this object, so the destructor sets
	// it to null again. AFailedNewZoneLeavesTheCacheAsItWas depends on finding no maker there.
	ZoneWindows()
	{
		applicationSkin().itsZoneWindowMaker = [](qvController* inOwner, bool) {
			PlainZoneSkin* const theSkin = new PlainZoneSkin();
			xwZoneWindow* const theWindow = static_cast<xwZoneWindow*>(theSkin->getGuts());
			theWindow->setOwner(inOwner);
			return theWindow;
		};
	}
	~ZoneWindows() { applicationSkin().itsZoneWindowMaker = nullptr; }
};

// Zones become texts such as "m1.com.#11", so a list taken earlier can be compared without
// touching a zone that has since been removed. The cache's order counts too.
std::vector<std::string> cachedZones()
{
	std::vector<std::string> theZones;
	for (un32 n = 0; n < gConfig.countZones(); ++n)
	{
		const xwZone* const theZone = gConfig.getNthZone(n);
		theZones.push_back(theZone->getFullName() + "#" + std::to_string(theZone->getZoneID()));
	}
	return theZones;
}
} // namespace

TEST_F(ZoneListTest, ANewZoneGetsTemporaryInstancesPerView)
{
	ZoneWindows theMaker;
	// Read before a temporary zone is made, so this is the ID the first of them gets. Three zones
	// then take 0xFFFFFFFF, 0xFFFFFFFE and 0xFFFFFFFD: a master in the first view and a slave in
	// each of the two listed.
	const un32 theNext = gConfig.getNextFakeZoneID();
	xwZoneWindow* const theWindow = zoneList()->openNewZoneWindow(
	    "new.com.", itsAInternal, {itsAExternal, itsBInternal}, nullptr, nullptr, {}, false, zxZoneReplication_none, "",
	    false);
	ASSERT_NE(theWindow, nullptr);
	std::vector<xwZone*> theNew;
	gConfig.findZonesByName("new.com.", &theNew, 0);
	ASSERT_EQ(theNew.size(), 3u);
	std::set<un32> theIDs;
	unsigned theMasters = 0;
	for (const xwZone* theZone : theNew)
	{
		theIDs.insert(theZone->getZoneID());
		EXPECT_LE(theZone->getZoneID(), theNext);
		EXPECT_FALSE(theZone->existsOnServer());
		theMasters += theZone->getType() == zt_master;
		if (theZone->getType() == zt_master)
		{
			EXPECT_EQ(theZone->getView(), itsAInternal);
		}
	}
	EXPECT_EQ(theIDs.size(), 3u);
	EXPECT_EQ(theNext, 0xFFFFFFFFu) << "no temporary zone yet";
	EXPECT_EQ(theIDs, (std::set<un32>{0xFFFFFFFFu, 0xFFFFFFFEu, 0xFFFFFFFDu})) << "counting down";
	EXPECT_EQ(theMasters, 1u);
	theWindow->attemptClose(true);
	drainMessages();

	// A slave view is passed here as well, but for a directory-integrated zone it gets no
	// instance.
	xwZoneWindow* const theAD = zoneList()->openNewZoneWindow("adnew.example.", itsDC1->getNthView(0), {itsAExternal},
	                                                          nullptr, nullptr, {}, true, zxZoneReplication_none, "",
	                                                          false);
	ASSERT_NE(theAD, nullptr);
	std::vector<xwZone*> theADZones;
	gConfig.findZonesByName("adnew.example.", &theADZones, 0);
	ASSERT_EQ(theADZones.size(), 1u) << "only the master for a directory-integrated zone";
	EXPECT_EQ(theADZones[0]->getZoneCategory(), voskZoneCategory_dynamic);
	theAD->attemptClose(true);
	drainMessages();
}

TEST_F(ZoneListTest, AFailedNewZoneLeavesTheCacheAsItWas)
{
	// Without zone windows the set-up fails after the temporary zones were made.
	const std::vector<std::string> theBefore = cachedZones();
	EXPECT_THROW(zoneList()->openNewZoneWindow("new.com.", itsAInternal, {itsAExternal, itsBInternal}, nullptr,
	                                           nullptr, {}, false, zxZoneReplication_none, "", false),
	             qvException);
	EXPECT_EQ(cachedZones(), theBefore);
	// The exception must not leave a batch open, or later changes would be held in it.
	EXPECT_FALSE(gConfig.isInBatchModifyMode());
}

namespace
{
// A zone window's skin that refuses to come to the front, so that the new-zone set-up fails after
// the window was made.
class RefusingZoneSkin : public xwZoneWindowSkinBase
{
public:
	RefusingZoneSkin() { setGuts(new xwZoneWindow(this)); }
	// The code 4711 lets the test below tell this exception from another qvException.
	void bringToFront(bool) override { throw qvException(4711, "No window can come to the front."); }
};
} // namespace

TEST_F(ZoneListTest, ANewZoneWindowWhoseSetUpFailsIsDeletedWithItsZones)
{
	// The failure comes later here than without a maker: the window already exists when
	// bringToFront throws, so it has to go as well as the zones.
	applicationSkin().itsZoneWindowMaker = [](qvController* inOwner, bool) {
		RefusingZoneSkin* const theSkin = new RefusingZoneSkin();
		xwZoneWindow* const theWindow = static_cast<xwZoneWindow*>(theSkin->getGuts());
		theWindow->setOwner(inOwner);
		return theWindow;
	};
	const std::vector<std::string> theBefore = cachedZones();
	const unsigned theWindows = xwWindow::countWindows();
	try
	{
		zoneList()->openNewZoneWindow("new.com.", itsAInternal, {itsAExternal, itsBInternal}, nullptr, nullptr, {},
		                              false, zxZoneReplication_none, "", false);
		ADD_FAILURE() << "the set-up did not fail";
	}
	catch (const qvException& theException)
	{
		EXPECT_EQ(theException.code(), 4711);
	}
	applicationSkin().itsZoneWindowMaker = nullptr;
	EXPECT_EQ(xwWindow::countWindows(), theWindows) << "the window is gone";
	EXPECT_EQ(cachedZones(), theBefore);
	// The next temporary ID is back at its top value, as it is when no temporary zone is left.
	EXPECT_EQ(gConfig.getNextFakeZoneID(), 0xFFFFFFFFu);
	EXPECT_FALSE(gConfig.isInBatchModifyMode());
	drainMessages();
}

TEST_F(ZoneListTest, ZoneActionsAndTheirTexts)
{
	struct refusalCase
	{
		xwZone* itsZone;
		bool itsEnable;
		un16 itsCode;
		const char* itsText;
	};
	const refusalCase kCases[] = {
	    {itsSigned, true, 4624, "You can not enable the zone \"$d\" because it is dynamic."},
	    {itsSigned, false, 4624, "You can not disable the zone \"$d\" because it is dynamic."},
	    {itsAD1, true, 4624, "You can not enable the zone \"$d\" because it is dynamic."},
	};
	// Each refusal comes as an exception with code 4624, and the zone's full name takes the place
	// of $d in its text.
	for (const refusalCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsText);
		try
		{
			zoneList()->doEnableDisableZones({theCase.itsZone}, theCase.itsEnable, false);
			ADD_FAILURE() << "not refused";
		}
		catch (const qvException& theException)
		{
			EXPECT_EQ(theException.code(), theCase.itsCode);
			EXPECT_EQ(theException.what(), qvMessage(theCase.itsText, 'd', theCase.itsZone->getFullName()).buildMessage());
		}
	}
	EXPECT_FALSE(zoneList()->doEnableDisableZones({}, true, true));

	// Two zones: the question for the selection; declined, nothing starts.
	dialogManager().itsShown.clear();
	// The record was emptied first so that front() is the question this call asks. The one answer
	// waiting for it is a no.
	dialogManager().itsAnswers = {qvDialogManager::answer_no};
	if (itsM1->supportsEnableDisableZone() && itsM2->supportsEnableDisableZone())
	{
		EXPECT_FALSE(zoneList()->doEnableDisableZones({itsM1, itsM2}, true, true));
		ASSERT_FALSE(dialogManager().itsShown.empty());
		EXPECT_NE(dialogManager().itsShown.front().find("Are you sure you want to enable the selected zones?"),
		          std::string::npos);
	}
	EXPECT_FALSE(itsWindow->workerThreadRunning());
	EXPECT_FALSE(xwSaveCommentDialog::isSaveDialogHidden(xwSaveCommentDialog::UnsignZone));
	// The setting lists numbers of dialogs with commas between them, and the dialog for unsigning
	// is hidden while this list is set.
	gConfig.itsSystemSettings.set("showSaveCommentDialog", "4,29");
	EXPECT_TRUE(xwSaveCommentDialog::isSaveDialogHidden(xwSaveCommentDialog::UnsignZone));
	gConfig.itsSystemSettings.set("showSaveCommentDialog", "");
}

TEST_F(ZoneListTest, SelectionQueries)
{
	std::vector<un32> theIDs{99};
	// The 99 is gone and the second itsM1 adds nothing: getZoneIDs replaces the vector's contents
	// and gives an ID once, where getSelectedObjects appends.
	xwManagerZoneList::getZoneIDs({itsM1, itsM2, itsM1}, theIDs);
	EXPECT_EQ(theIDs, (std::vector<un32>{11, 12}));

	// A master that already exists in every work-set view leaves no view for a slave.
	selectAllZones();
	xwTree* const theTree = zoneList()->getTree();
	std::vector<xwView*> theViews;
	zoneList()->getPossibleSlaves(theViews);
	EXPECT_TRUE(theViews.empty()) << "nothing selected";
	for (xwTree::node* theRow : theTree->getRootNodes())
		if (zoneList()->nodeToZone(theRow) == itsM2)
			theTree->selectNode(theRow, true, true, false);
	zoneList()->getPossibleSlaves(theViews);
	// m2.com. is in A internal and B internal: A external and B external remain (and the DCs' views).
	EXPECT_NE(std::find(theViews.begin(), theViews.end(), itsAExternal), theViews.end());
	EXPECT_EQ(std::find(theViews.begin(), theViews.end(), itsBInternal), theViews.end());
	std::vector<xwZone*> theZones;
	// One selected row stands for two zones, the master and its slave copy in the other internal
	// view. The same vector then goes from two zones to one, so getSelectedZones replaces what it
	// is given.
	EXPECT_TRUE(zoneList()->getSelectedZones(theZones, xwManagerZoneList::sel_allInstances));
	EXPECT_EQ(theZones.size(), 2u);
	EXPECT_TRUE(zoneList()->getSelectedZones(theZones, xwManagerZoneList::sel_allMasters));
	EXPECT_EQ(theZones, std::vector<xwZone*>{itsM2});
	std::vector<qvObjReference> theRefs;
	EXPECT_TRUE(zoneList()->getSelectedZoneRefs(theRefs, xwManagerZoneList::sel_rows));
	EXPECT_EQ(theRefs, std::vector<qvObjReference>{qvObjReference(objectType_dnsZone, 12)});
	theTree->deselectAll();
}

// The DHCP server and scope property dialogs against the real qvstandin: what they print through
// the plain table view, the properties of their own (AD site, automatic assignment) that never
// reach the central server, the AD site choice, the custom fields, and what their OK saves and
// stores, also when the central server refuses.
#include <gtest/gtest.h>

#include <algorithm>

#include "controllers/xwDHCPScopePropertiesDialog.h"
#include "controllers/xwDHCPServerPropertiesDialog.h"
#include "controllers/xwManagerWindow.h"
#include "controllers/xwSaveCommentDialog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwFolder.h"
#include "messages/qvException.h"
#include "netrequests/qdNReqGetScopeProperties.h"
#include "skins/xwOptionTextView.h"
#include "xwDHCPDialogsTest.h"
#include "xwSessionTest.h"

using namespace dhcpdialogtest;

namespace propertiesdialogtest
{
typedef xwDHCPScopePropertiesDialog scopeDialog;

// A line of the plain table view.
std::string propertyLine(const std::string& inLabel, const std::string& inValue)
{
	// The value starts after 40 columns of label and one space: "Name:" has 5 characters and gets
	// 35 blanks plus that space, and the 38 characters of "Allow auto-assignment of IP Addresses:"
	// get 2 plus it. The size check comes before the subtraction because the lengths are unsigned,
	// so a longer label would otherwise ask for a huge number of blanks.
	return inLabel + (inLabel.size() < 40 ? std::string(40 - inLabel.size(), ' ') : std::string()) + " " + inValue;
}

class PropertiesDialogTest : public DHCPDialogTest
{
protected:
	void SetUp() override
	{
		DHCPDialogTest::SetUp();
		withServerCustomFields();
	}
	void TearDown() override
	{
		// The receiver may have gone before the test ends, so its address is looked up among the
		// application's controllers before it is used. A test that did not call listen() leaves
		// the pointer null and skips this step.
		if (itsReceiver && isReceiverOpen())
			itsReceiver->attemptClose(true);
		itsReceiver = nullptr;
		DHCPDialogTest::TearDown();
	}
	// The reload does not load the DHCP servers' definitions; the cache gets them here.
	static void withServerCustomFields()
	{
		vuzCustomField theLocation;
		theLocation.fieldId = 1;
		theLocation.name = "Location";
		gConfig.setCustomFieldDefinition(objectType_dhcpServer, {theLocation});
	}
	xwManagerWindow* owner() const { return gApp->getManagerWindow(); }
	xwDHCPServerPropertiesDialog* serverProperties(un32 inServerID, voskDHCPServerType inType)
	{
		return keep(xwDHCPServerPropertiesDialog::create(owner(), inType, {inServerID}, "Server properties"));
	}
	scopeDialog* scopeProperties(const std::vector<un32>& inScopeIDs)
	{
		return keep(scopeDialog::create(owner(), inScopeIDs, "Scope properties"));
	}
	static xwFieldListTableView* view(xwFieldViewDialog* inDialog) { return skinOf(inDialog)->getTableView(); }
	static xwFieldListTableView* customView(xwFieldViewDialog* inDialog)
	{
		return skinOf(inDialog)->getCustomFieldTableView();
	}
	static std::string location(un32 inServerID)
	{
		std::vector<vuzCustomFieldValuesObjectID> theValues;
		gConfig.getCustomFieldsForObjects(objectType_dhcpServer, {inServerID}, theValues);
		return theValues.size() == 1 && theValues[0].values.size() == 1 ? theValues[0].values[0].value : "";
	}
	// The change notifications sent from now on.
	void listen() { itsReceiver = xwtest::makeWindow(gApp); }
	// Needs an earlier listen(), since the receiver is null until then. Changes sent before that
	// call are not in the list, so tests call it after opening the dialog and before saving.
	std::vector<un32> changes() const { return itsReceiver->dataOf(xwConfiguration::kChangeNotification); }
	// Compares addresses and does not touch the receiver itself, so it can be asked even when the
	// window has been destroyed.
	bool isReceiverOpen() const
	{
		for (unsigned n = 0; n < gApp->countOwnedControllers(); ++n)
			if (gApp->getNthSubcontroller(n, nullptr) == itsReceiver)
				return true;
		return false;
	}
	// The scope properties the stand-in holds, read on a worker thread.
	qdFieldValueMap storedScopeProperties(const std::vector<un32>& inScopeIDs)
	{
		qdFieldValueMap theValues;
		// The lambda fills theValues by reference from the worker thread, so the map is read after
		// runThread has handed back the outcome.
		const sessiontest::outcome theOutcome = sessiontest::runThread(new sessiontest::FunctionRequestThread(
		    [&](sessiontest::FunctionRequestThread& inThread) {
			    qdNReqGetScopeProperties theRequest(inScopeIDs, theValues);
			    inThread.doRequest(theRequest, true, nullptr, true);
		    }));
		// An EXPECT is used because ASSERT returns without a value and does not compile in a
		// method that returns one. After a failed request the caller therefore still gets a map,
		// possibly an empty one.
		EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
		return theValues;
	}
	// Looks at the ID alone, with its exact spelling; a property that is present with an empty
	// value counts as held.
	static bool holds(const qvFieldValueList& inValues, const std::string& inName)
	{
		return std::any_of(inValues.begin(), inValues.end(),
		                   [&](const qvFieldValue& inValue) { return inValue.getID() == inName; });
	}

	xwtest::Receiver* itsReceiver = nullptr;
};

std::string faults()
{
	// Each of the three request types is refused on its first call and let through from the second
	// on. That is why a test can fail the load of one dialog and then open the same server again.
	// The result is a fragment of JSON without outer braces, to be put into a larger
	// configuration.
	const char* const kRefusal = "\"error\": {\"code\": 16385, \"message\": \"Refused by the test.\"}";
	return std::string("\"faults\": [{\"type\": \"GetServerPropertiesInfo\", \"call\": 1, ") + kRefusal +
	       "}, {\"type\": \"SetServerProperties\", \"call\": 1, " + kRefusal +
	       "}, {\"type\": \"SetCustomFieldValues\", \"call\": 1, " + kRefusal + "}]";
}
}

using namespace propertiesdialogtest;

TEST_F(PropertiesDialogTest, ServerPropertiesPrintAndSave)
{
	xwDHCPServerPropertiesDialog* const theDialog = serverProperties(1, voskDHCPServerType_isc);
	ASSERT_TRUE(theDialog);
	EXPECT_EQ(dynamic_cast<xwOptionTextView*>(view(theDialog)), nullptr);
	EXPECT_EQ(printed(theDialog), propertyLine("Name:", "dhcp1") + "\n");
	// The second argument of printed() adds the advanced options, here "Authoritative:", and the
	// third one prints the custom field list in place of the properties.
	EXPECT_EQ(printed(theDialog, true), propertyLine("Name:", "dhcp1") + "\n" + propertyLine("Authoritative:", "0") + "\n");
	ASSERT_TRUE(customView(theDialog));
	EXPECT_EQ(printed(theDialog, false, true), propertyLine("Location:", "HQ") + "\n");

	listen();
	ASSERT_TRUE(view(theDialog)->setElement("name", "dhcp1-new"));
	ASSERT_TRUE(customView(theDialog)->setElement("Location", "Lab"));
	// The count is taken before the save and compared afterwards, so the loads done by the set-up
	// do not matter.
	const size_t theLoads = count("GetDHCPData");
	xwSaveCommentDialog::cmdLineStaticSaveComment = "renamed";
	save(theDialog);
	EXPECT_TRUE(xwtest::takeMessages().empty());
	// The properties first, then the custom fields.
	const std::string theJournal = itsStandin->journal();
	// The second search starts where the first one hit. A custom field request journalled before
	// the properties would not be found, so the check proves the order as well as the presence.
	const size_t theProperties = theJournal.find("name=SetServerProperties");
	ASSERT_NE(theProperties, std::string::npos);
	EXPECT_NE(theJournal.find("name=SetCustomFieldValues", theProperties), std::string::npos);
	// No reload asked for: the cache holds the new values, and the DHCP servers changed.
	EXPECT_EQ(count("GetDHCPData"), theLoads);
	EXPECT_EQ(location(1), "Lab");
	// The whole list is compared, so a second notification or one of another kind fails here too.
	EXPECT_EQ(changes(), std::vector<un32>{xwConfiguration::change_dhcpServers});

	xwDHCPServerPropertiesDialog* const theSecond = serverProperties(1, voskDHCPServerType_isc);
	ASSERT_TRUE(theSecond);
	EXPECT_EQ(printed(theSecond), propertyLine("Name:", "dhcp1-new") + "\n");
	EXPECT_EQ(printed(theSecond, false, true), propertyLine("Location:", "Lab") + "\n");
}

TEST_F(PropertiesDialogTest, AServerThatAsksForAReload)
{
	// Server 2 answers the save with a request to reload, unlike server 1 in the test before. The
	// dialog must then leave its own values out of the cache and let the reload bring them.
	xwDHCPServerPropertiesDialog* const theDialog = serverProperties(2, voskDHCPServerType_microsoft);
	ASSERT_TRUE(theDialog);
	listen();
	ASSERT_TRUE(view(theDialog)->setElement("Name", "dhcp2-new"));
	ASSERT_TRUE(customView(theDialog)->setElement("Location", "Annex"));
	const size_t theLoads = count("GetDHCPData");
	save(theDialog);
	// The reload runs on a thread of the manager window after save() has returned. Counting
	// requests or changes before that thread is gone would give results that depend on timing.
	ASSERT_TRUE(xwtest::idleUntil([&] { return owner()->countThreads() == 0; }, 30000));
	EXPECT_TRUE(xwtest::takeMessages().empty());
	// The whole configuration is read again (after a change of everything); nothing is stored by
	// the dialog itself.
	EXPECT_EQ(count("GetDHCPData"), theLoads + 1);
	const std::vector<un32> theChanges = changes();
	// The single change of the DHCP servers belongs to the path without a reload, so it must be
	// absent here. The change of everything may come more than once, hence the test for not zero.
	EXPECT_EQ(std::count(theChanges.begin(), theChanges.end(), xwConfiguration::change_dhcpServers), 0);
	EXPECT_NE(std::count(theChanges.begin(), theChanges.end(), xwConfiguration::change_everything), 0);
}

TEST_F(PropertiesDialogTest, WhoSeesTheAdvancedOptions)
{
	// Indexed by the server type less one: for "ada" the types 2, 4 and 5 show the advanced
	// options and the types 1 and 3 do not. For "ben" the answer is no for all five, whatever this
	// table says.
	const bool kAdmin[] = {false, true, false, true, true};
	for (const char* theUser : {"ada", "ben"})
	{
		if (std::string(theUser) == "ben")
		{
			logOnAs("ben", "ben-pw-2");
			withServerCustomFields();
		}
		for (un32 theType = 1; theType <= 5; ++theType)
		{
			SCOPED_TRACE(std::string(theUser) + " " + std::to_string(theType));
			// The server stays number 1 while the type changes, so the answer has to come from the
			// type handed to the dialog and not from the server's own record.
			xwDHCPServerPropertiesDialog* const theDialog =
			    serverProperties(1, static_cast<voskDHCPServerType>(theType));
			ASSERT_TRUE(theDialog);
			EXPECT_EQ(theDialog->getServerType(), theType);
			EXPECT_EQ(theDialog->canSeeAdvancedOptions(), std::string(theUser) == "ada" && kAdmin[theType - 1]);
		}
		closeAll();
	}
}

TEST_F(PropertiesDialogTest, RefusedLoadAndSaves)
{
	closeAll();
	itsStandin.reset();
	start("ada", "ada-pw-1", faults());
	withServerCustomFields();

	// A failed load binds no view: nothing is printed, and closing the dialog shows nothing.
	xwDHCPServerPropertiesDialog* const theFailed = serverProperties(1, voskDHCPServerType_isc);
	ASSERT_TRUE(theFailed);
	EXPECT_EQ(xwtest::takeMessages(), std::vector<std::string>{"Refused by the test."});
	EXPECT_EQ(printed(theFailed, true), "");
	EXPECT_EQ(customView(theFailed), nullptr);
	skinOf(theFailed)->closeDialog(false);
	EXPECT_TRUE(xwtest::takeMessages().empty());

	// A refused property save sends no custom fields and stores nothing.
	xwDHCPServerPropertiesDialog* const theFirst = serverProperties(1, voskDHCPServerType_isc);
	ASSERT_TRUE(theFirst);
	ASSERT_TRUE(view(theFirst)->setElement("Name", "refused"));
	ASSERT_TRUE(customView(theFirst)->setElement("Location", "Lab"));
	EXPECT_FALSE(save(theFirst));
	EXPECT_EQ(xwtest::takeMessages(), std::vector<std::string>{"Refused by the test."});
	EXPECT_EQ(count("SetServerProperties"), 1u);
	EXPECT_EQ(count("SetCustomFieldValues"), 0u);
	EXPECT_EQ(location(1), "HQ");

	// A refused custom-field save keeps the properties saved, ends with its error, stores nothing.
	xwDHCPServerPropertiesDialog* const theSecond = serverProperties(1, voskDHCPServerType_isc);
	ASSERT_TRUE(theSecond);
	ASSERT_TRUE(view(theSecond)->setElement("Name", "kept"));
	ASSERT_TRUE(customView(theSecond)->setElement("Location", "Lab"));
	save(theSecond);
	EXPECT_EQ(xwtest::takeMessages(), std::vector<std::string>{"Refused by the test."});
	EXPECT_EQ(count("SetCustomFieldValues"), 1u);
	EXPECT_EQ(location(1), "HQ");
	xwDHCPServerPropertiesDialog* const theThird = serverProperties(1, voskDHCPServerType_isc);
	ASSERT_TRUE(theThird);
	EXPECT_EQ(printed(theThird), propertyLine("Name:", "kept") + "\n");
}

TEST_F(PropertiesDialogTest, ScopePropertiesOfASplitScope)
{
	scopeDialog* const theDialog = scopeProperties({301, 311});
	ASSERT_TRUE(theDialog);
	// Scopes 301 and 311 are the two halves of one split scope, so they lead to the same range and
	// its ID is listed once.
	EXPECT_EQ(theDialog->getRangeIDs(), std::vector<un32>{60});
	const std::string thePrinted = printed(theDialog);
	EXPECT_EQ(lineOf(thePrinted, "Description:"), propertyLine("Description:", "first floor"));
	EXPECT_EQ(lineOf(thePrinted, "AD Site:"), propertyLine("AD Site:", "Berlin"));
	EXPECT_EQ(lineOf(thePrinted, "Allow auto-assignment"),
	          propertyLine("Allow auto-assignment of IP Addresses:", "1"));
	// The range's custom fields, once for the two scopes.
	ASSERT_TRUE(customView(theDialog));
	EXPECT_EQ(printed(theDialog, false, true), propertyLine("Owner:", "team-a") + "\n");
	EXPECT_EQ(theDialog->getADSiteID(), 21u);
	EXPECT_EQ(theDialog->getBoolProperty(scopeDialog::kAutoAssignProperty), 1);

	listen();
	ASSERT_TRUE(view(theDialog)->setElement("Description", "second floor"));
	ASSERT_TRUE(customView(theDialog)->setElement("Owner", "team-z"));
	save(theDialog);
	EXPECT_TRUE(xwtest::takeMessages().empty());
	EXPECT_EQ(count("SetScopeProperties"), 1u);
	// The site was not touched, so it is neither left nor entered again, although the save sends
	// the other properties.
	EXPECT_EQ(count("RemoveFromADSite"), 0u);
	EXPECT_EQ(count("PlaceInADSite"), 0u);
	const std::vector<un32> theChanges = changes();
	EXPECT_NE(std::find(theChanges.begin(), theChanges.end(), xwConfiguration::change_scopesAndRanges),
	          theChanges.end());
	// The dialog's own properties never reach the stand-in.
	const qdFieldValueMap theStored = storedScopeProperties({301, 311});
	// Stops the test if a scope is missing, as the loop below would otherwise pass without looking
	// at it.
	ASSERT_EQ(theStored.size(), 2u);
	for (const auto& [theID, theValues] : theStored)
	{
		SCOPED_TRACE(theID);
		EXPECT_FALSE(holds(theValues, scopeDialog::kADSiteProperty));
		EXPECT_FALSE(holds(theValues, scopeDialog::kAutoAssignProperty));
		EXPECT_NE(std::find(theValues.begin(), theValues.end(), qvFieldValue("description", "second floor", true)),
		          theValues.end());
	}
	scopeDialog* const theSecond = scopeProperties({301, 311});
	ASSERT_TRUE(theSecond);
	EXPECT_EQ(printed(theSecond, false, true), propertyLine("Owner:", "team-z") + "\n");
}

TEST_F(PropertiesDialogTest, TheADSiteChosen)
{
	// Ranges with different sites keep theirs, and the automatic assignment is left as it is.
	scopeDialog* const theMixed = scopeProperties({301, 303});
	ASSERT_TRUE(theMixed);
	EXPECT_EQ(theMixed->getRangeIDs(), (std::vector<un32>{60, 61}));
	EXPECT_EQ(theMixed->getADSiteID(), 0u);
	// Range 60 has the automatic assignment on and range 61 has it off, so there is no common
	// value to show or to save. A property name the dialog does not know gives the same answer.
	EXPECT_EQ(theMixed->getBoolProperty(scopeDialog::kAutoAssignProperty), scopeDialog::kBoolUnchanged);
	EXPECT_EQ(theMixed->getBoolProperty("nothing"), scopeDialog::kBoolUnchanged);
	EXPECT_EQ(lineOf(printed(theMixed), "Allow auto-assignment"),
	          propertyLine("Allow auto-assignment of IP Addresses:", "<multiple values>"));

	// A name that is not offered is refused by the field.
	scopeDialog* const theOther = scopeProperties({301});
	ASSERT_TRUE(theOther);
	EXPECT_THROW(view(theOther)->setElement("AD Site", "Nowhere"), qvException);
	// The refused name leaves the field as it was, with site 21 still chosen.
	EXPECT_EQ(theOther->getADSiteID(), 21u);

	// "<none>" takes the range out of its site.
	scopeDialog* const theNone = scopeProperties({301});
	ASSERT_TRUE(theNone);
	ASSERT_TRUE(view(theNone)->setElement("AD Site", "<none>"));
	EXPECT_EQ(theNone->getADSiteID(), kNoDialogObject);
	save(theNone);
	EXPECT_EQ(count("RemoveFromADSite"), 1u);
	EXPECT_TRUE(xwtest::takeMessages().empty());
}

TEST_F(PropertiesDialogTest, AReadOnlyADSiteMovesNothing)
{
	// The flag is changed in the cache itself, under its lock, and before the dialog is opened so
	// that the dialog finds it. Range 61 is the one behind scope 303; its site field stays visible
	// but yields 0, and the save moves nothing.
	gConfig.lock();
	for (xwIPAMRange& theRange : gConfig.itsIPAMRanges)
		if (theRange.rangeId == 61)
			theRange.itsAccessFlags[5] = false;
	gConfig.unlock();
	scopeDialog* const theDialog = scopeProperties({303});
	ASSERT_TRUE(theDialog);
	ASSERT_TRUE(theDialog->getFieldsController().getElement(scopeDialog::kADSiteProperty));
	EXPECT_EQ(theDialog->getADSiteID(), 0u);
	ASSERT_TRUE(view(theDialog)->setElement("Description", "changed"));
	save(theDialog);
	EXPECT_TRUE(xwtest::takeMessages().empty());
	EXPECT_EQ(count("SetScopeProperties"), 1u);
	EXPECT_EQ(count("RemoveFromADSite"), 0u);
	EXPECT_EQ(count("PlaceInADSite"), 0u);
}

TEST_F(PropertiesDialogTest, WithoutADSitesOrCustomFields)
{
	gConfig.lock();
	gConfig.itsSystemSettings.set("adSitesAndSubnetsEnabled", "0");
	gConfig.unlock();
	gConfig.setCustomFieldDefinition(objectType_range, {});
	scopeDialog* const theDialog = scopeProperties({303});
	ASSERT_TRUE(theDialog);
	EXPECT_EQ(theDialog->getFieldsController().getElement(scopeDialog::kADSiteProperty), nullptr);
	// An empty line means that the label was not printed at all, not even among the advanced
	// options.
	EXPECT_EQ(lineOf(printed(theDialog, true), "AD Site:"), "");
	EXPECT_EQ(theDialog->getADSiteID(), 0u);
	EXPECT_EQ(customView(theDialog), nullptr);
	EXPECT_EQ(theDialog->getBoolProperty(scopeDialog::kAutoAssignProperty), 0);
	ASSERT_TRUE(view(theDialog)->setElement("Allow auto-assignment of IP Addresses", "1"));
	save(theDialog);
	EXPECT_TRUE(xwtest::takeMessages().empty());
	EXPECT_EQ(count("SetScopeProperties"), 1u);
	EXPECT_FALSE(holds(storedScopeProperties({303}).at(303), scopeDialog::kAutoAssignProperty));
}

TEST_F(PropertiesDialogTest, ANewScopeOnAKnownRange)
{
	xwScope theScope;
	theScope.dhcpServerID = 2;
	theScope.fromAddress = qvIPAddress("10.3.0.0");
	theScope.toAddress = qvIPAddress("10.3.0.255");
	theScope.name = "New";
	scopeDialog* const theDialog = keep(scopeDialog::create(owner(), theScope, "New scope"));
	ASSERT_TRUE(theDialog);
	EXPECT_TRUE(theDialog->isCreatingScope());
	EXPECT_EQ(theDialog->getRangeIDs(), std::vector<un32>{62});
	EXPECT_EQ(count("GetScopeProperties"), 0u);
	EXPECT_EQ(printed(theDialog, false, true), propertyLine("Owner:", "team-c") + "\n" + propertyLine("Rack:", "r7") + "\n");
	EXPECT_EQ(lineOf(printed(theDialog), "AD Site:"), propertyLine("AD Site:", "Zurich"));
	EXPECT_EQ(theDialog->getADSiteID(), 22u);
	// Every field of both lists is saved.
	for (xwFieldListController* const theController :
	     {&theDialog->getFieldsController(), &theDialog->getCustomFieldsController()})
	{
		size_t theElements = 0;
		for (auto* theNode = theController->getElementTree().begin().itsNode->itsNext; theNode; theNode = theNode->itsNext)
		{
			++theElements;
			EXPECT_TRUE(theNode->itsData.isDirty()) << theNode->itsData.getID();
		}
		// Guards against an empty list, for which the loop would check nothing and still pass.
		EXPECT_GT(theElements, 0u);
	}

	// A scope the cache does not know: OK refuses silently and starts nothing.
	scopeDialog* const theUnknown = scopeProperties({999});
	ASSERT_TRUE(theUnknown);
	EXPECT_FALSE(theUnknown->validateData());
	EXPECT_FALSE(save(theUnknown));
	EXPECT_EQ(count("SetScopeProperties"), 0u);
	EXPECT_TRUE(xwtest::takeMessages().empty());
}

TEST_F(PropertiesDialogTest, TheFolderQuestionIsForANewScopeOnly)
{
	// The ranges are in a folder, and the settings say to ask.
	gConfig.setFolders({xwFolder(5, kNoDialogObject, "Sites", objectType_range)}, {{5, 60}, {5, 62}});
	gConfig.lock();
	gConfig.itsSystemSettings.set("placeSubrangesInFolder", "2");
	gConfig.unlock();

	// An existing scope is never asked about (the answer would go nowhere).
	scopeDialog* const theExisting = scopeProperties({301});
	ASSERT_TRUE(theExisting);
	ASSERT_TRUE(view(theExisting)->setElement("Description", "asked nothing"));
	save(theExisting);
	EXPECT_TRUE(xwtest::takeMessages().empty());
	EXPECT_EQ(count("SetScopeProperties"), 1u);
	EXPECT_EQ(theExisting->getFolderID(), kNoDialogObject);

	// A new scope is asked once; the folder chosen stays for a later OK.
	xwScope theScope;
	theScope.dhcpServerID = 2;
	theScope.fromAddress = qvIPAddress("10.3.0.0");
	theScope.toAddress = qvIPAddress("10.3.0.255");
	scopeDialog* const theNew = keep(scopeDialog::create(owner(), theScope, "New scope"));
	ASSERT_TRUE(theNew);
	// One answer is provided for one question. The question is also recorded as a message, so the
	// count of 1 shows that it was asked and the empty list after the second check shows that it
	// was not repeated.
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_yes};
	EXPECT_TRUE(theNew->validateData());
	EXPECT_EQ(xwtest::takeMessages().size(), 1u);
	EXPECT_EQ(theNew->getFolderID(), 5u);
	EXPECT_TRUE(theNew->validateData());
	EXPECT_TRUE(xwtest::takeMessages().empty());
	gConfig.setFolders({}, {});
}

// The DHCP option dialogs: the inherited values over canned answers of the central server, and the
// dialogs of servers, scopes, reservations and hosts against the real qvstandin: which inherited
// values they ask for, what they print through the option view and what their OK saves.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <memory>

#include "controllers/xwDHCPHostOptionsDialog.h"
#include "controllers/xwDHCPReservationOptionsDialog.h"
#include "controllers/xwDHCPScopeOptionsDialog.h"
#include "controllers/xwDHCPServerOptionsDialog.h"
#include "controllers/xwManagerWindow.h"
#include "controllers/xwSaveCommentDialog.h"
#include "datastruct/qvFieldDef.h"
#include "engine/xwConfiguration.h"
#include "messages/qvException.h"
#include "skins/xwOptionTextView.h"
#include "xwDHCPDialogsTest.h"

using namespace dhcpdialogtest;

namespace optionsdialogtest
{
// The name fills the first two texts, so a test can look the field up by the name it gave. The
// type is set after setupAsStr, so the type passed in is the one that stays.
qvFieldDef optionDef(const std::string& inName, un32 inType, const std::string& inDefault = std::string())
{
	qvFieldDef theDef;
	theDef.setupAsStr(inName, inName, "", inDefault, false, false, false, false);
	theDef.setType(inType);
	return theDef;
}

// An option dialog without a skin whose answers a test writes in.
class CannedOptionsDialog : public xwDHCPOptionsDialog
{
public:
	CannedOptionsDialog() : xwDHCPOptionsDialog(nullptr, objectType_dhcpScope) {}
	void answer(const char* inFirst, const char* inSecond = nullptr, un32 inSecondScope = kNoDialogObject)
	{
		// TinyXML's Parse adds nodes to what a document already holds, so both documents are
		// cleared first. Without a second answer the second document stays empty.
		itsInheritedOptions.Clear();
		itsSecondInheritedOptions.Clear();
		itsInheritedOptions.Parse(inFirst);
		if (inSecond)
			itsSecondInheritedOptions.Parse(inSecond);
		itsSecondScopeID = inSecondScope;
	}
	// Loads the definitions and one object into the editor, as the end of a load does.
	void load(const std::list<qvFieldDef>& inDefs, const qvFieldValueList& inValues)
	{
		itsFieldDefs = inDefs;
		itsFields[5] = inValues;
		// The copy is taken before any edit and keeps the values as loaded, which the policy save
		// later hands out beside the edited ones.
		itsLoadedFields = itsFields;
		itsOptionMap = {{1, 2}, {3, 4}};
		itsFieldsController.setDefinition(itsFieldDefs);
		// The controller gets the address of the stored list and not a copy, so a commit changes
		// itsFields[5] itself. That list has to stay in place while the controller is in use.
		itsFieldsController.addObject(&itsFields[5]);
		itsFieldsController.setup(nullptr);
	}
	xwFieldListControllerElement* element(const std::string& inName) { return itsFieldsController.getElement(inName); }
};

// An answer with one sourcedDHCPOptions per (source, option, value).
// A line of the option view.
std::string optionLine(const std::string& inLabel, const std::string& inValue)
{
	// The value starts behind 45 columns and one blank: "::3 Router:" has 11 characters and gets
	// 34 + 1 blanks. A label longer than 45 characters must not be passed, because the unsigned
	// subtraction would wrap.
	return inLabel + std::string(45 - inLabel.size(), ' ') + " " + inValue;
}

// The sources keep the order of the list, which matters because the first usable one wins. The
// texts go in unescaped, so they must not contain XML special characters.
std::string answerOf(const std::vector<std::array<const char*, 3>>& inOptions)
{
	std::string theText = "<GetInheritedDHCPOptionsResponse><inheritedDHCPOptions>";
	for (const auto& [theSource, theOption, theValue] : inOptions)
		theText += std::string("<sourcedDHCPOptions><source><ref>") + theSource +
		           "</ref></source><dhcpOptions><dhcpOption><option>" + theOption + "</option><value>" + theValue +
		           "</value></dhcpOption></dhcpOptions></sourcedDHCPOptions>";
	return theText + "</inheritedDHCPOptions></GetInheritedDHCPOptionsResponse>";
}
}

using namespace optionsdialogtest;

// The number is the text behind the last colon: "::51" gives "51". A name without a colon, or with
// nothing behind it, gives an empty text.
TEST(DHCPOptionsDialog, OptionNumbers)
{
	CannedOptionsDialog theDialog;
	theDialog.load({optionDef("vendor:43", 1), optionDef("abc", 1), optionDef("abc:", 1), optionDef("::51", 16)}, {});
	EXPECT_EQ(theDialog.getOptionNumber(theDialog.element("vendor:43")), "43");
	EXPECT_EQ(theDialog.getOptionNumber(theDialog.element("abc")), "");
	EXPECT_EQ(theDialog.getOptionNumber(theDialog.element("abc:")), "");
	EXPECT_EQ(theDialog.getOptionNumber(theDialog.element("::51")), "51");
}

// The first number of a source's ref decides the word in the result: 3 gives server, 7 scope and
// 11 group, while a source with 9 is passed over. With the sources 9, 11 and 7 carrying a, b and
// c, the result is therefore "Inherited from group: b", and c is not used.
TEST(DHCPOptionsDialog, InheritedValues)
{
	struct inheritedCase
	{
		const char* itsName;
		std::string itsFirst;
		std::string itsSecond;
		un32 itsSecondScope;
		const char* itsOption;
		// Null means that the call must return false and leave the caller's text alone.
		const char* itsText;
	};
	const inheritedCase kCases[] = {
	    {"a text option inherited as on", answerOf({{"{#3-#1}", "::19", "1"}}), "", kNoDialogObject, "::19",
	     "Inherited from server: on"},
	    {"and as off", answerOf({{"{#3-#1}", "::19", "0"}}), "", kNoDialogObject, "::19", "Inherited from server: off"},
	    {"other numbers stay", answerOf({{"{#3-#1}", "::19", "2"}}), "", kNoDialogObject, "::19", "Inherited from server: 2"},
	    {"a number option keeps 1", answerOf({{"{#3-#1}", "::51", "1"}}), "", kNoDialogObject, "::51",
	     "Inherited from server: 1"},
	    {"the first source wins", answerOf({{"{#9-#4}", "::3", "a"}, {"{#11-#2}", "::3", "b"}, {"{#7-#1}", "::3", "c"}}),
	     "", kNoDialogObject, "::3", "Inherited from group: b"},
	    {"a scope", answerOf({{"{#7-#1}", "::3", "c"}, {"{#3-#1}", "::3", "d"}}), "", kNoDialogObject, "::3",
	     "Inherited from scope: c"},
	    {"names in any case", answerOf({{"{#3-#1}", "VENDOR:43", "v"}}), "", kNoDialogObject, "vendor:43",
	     "Inherited from server: v"},
	    {"an option without value", "<r><inheritedDHCPOptions><sourcedDHCPOptions><source><ref>{#3-#1}</ref></source>"
	                                "<dhcpOptions><dhcpOption><option>::3</option></dhcpOption></dhcpOptions>"
	                                "</sourcedDHCPOptions></inheritedDHCPOptions></r>",
	     "", kNoDialogObject, "::3", nullptr},
	    {"only other sources", answerOf({{"{#9-#4}", "::3", "a"}}), "", kNoDialogObject, "::3", nullptr},
	    {"an empty document", "", "", kNoDialogObject, "::3", nullptr},
	    {"the split scope's servers differ", answerOf({{"{#3-#1}", "::3", "10.0.0.1"}}),
	     answerOf({{"{#3-#2}", "::3", "10.0.0.2"}}), 311, "::3", "Warning: multiple inherited values"},
	    {"only in case", answerOf({{"{#3-#1}", "::3", "ab"}}), answerOf({{"{#3-#2}", "::3", "AB"}}), 311, "::3",
	     "Inherited from server: ab"},
	    {"the second inherits from a scope", answerOf({{"{#3-#1}", "::3", "x"}}), answerOf({{"{#7-#9}", "::3", "y"}}),
	     311, "::3", "Inherited from server: x"},
	    {"no second scope", answerOf({{"{#3-#1}", "::3", "x"}}), answerOf({{"{#3-#2}", "::3", "y"}}), kNoDialogObject, "::3",
	     "Inherited from server: x"},
	    {"the first inherits from a scope", answerOf({{"{#7-#1}", "::3", "x"}}), answerOf({{"{#3-#2}", "::3", "y"}}),
	     311, "::3", "Inherited from scope: x"},
	};
	for (const inheritedCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsName);
		// A new dialog for each case keeps the answers and definitions of the one before out of
		// the result.
		CannedOptionsDialog theDialog;
		// The definition has a say in how a value is worded: for "::19", a text option, 1 becomes
		// on and 0 becomes off while 2 stays as it is. "::51" is a number, so its 1 is printed
		// unchanged.
		theDialog.load({optionDef("::19", qvFieldDef::type_str, "Inherited"), optionDef("::51", qvFieldDef::type_int),
		                optionDef("::3", qvFieldDef::type_str), optionDef("vendor:43", qvFieldDef::type_str)},
		               {});
		// An empty second text is passed as null, so nothing is parsed into the second document.
		theDialog.answer(theCase.itsFirst.c_str(), theCase.itsSecond.empty() ? nullptr : theCase.itsSecond.c_str(),
		                 theCase.itsSecondScope);
		// The text is filled beforehand to show that a call which finds nothing does not write to
		// it.
		std::string theText = "unchanged";
		EXPECT_EQ(theDialog.getInheritedValue(theDialog.element(theCase.itsOption), theText), theCase.itsText != nullptr);
		EXPECT_EQ(theText, theCase.itsText ? theCase.itsText : "unchanged");
	}
}

// Two conditions must both hold before the options are handed out: a committed change and a policy
// name. The test adds them one after the other and checks the outputs at each stage.
TEST(DHCPOptionsDialog, OptionsForAPolicySave)
{
	CannedOptionsDialog theDialog;
	theDialog.load({optionDef("::3", qvFieldDef::type_str)}, {{"::3", "a"}});
	qdNumberMap theMap{{9, 9}};
	qvFieldDefList theDefs;
	xwFieldViewDialog::fieldValueMap theValues;
	// The map and the loaded values start with entries of their own, so a refused call that
	// cleared or filled them would be noticed.
	xwFieldViewDialog::fieldValueMap theLoaded{{1, {}}};
	// No change, then a change without a policy name: nothing is handed out.
	EXPECT_FALSE(theDialog.getDHCPOptionsForSaving(theMap, theDefs, theValues, theLoaded));
	theDialog.element("::3")->setValue("b");
	// The new value sits in the editor's element until the commit writes it to the object's list.
	theDialog.getFieldsController().commit(nullptr);
	EXPECT_FALSE(theDialog.getDHCPOptionsForSaving(theMap, theDefs, theValues, theLoaded));
	EXPECT_EQ(theMap, (qdNumberMap{{9, 9}}));
	EXPECT_TRUE(theDefs.empty());
	EXPECT_EQ(theLoaded.size(), 1u);

	theDialog.setPolicyName("p1");
	ASSERT_TRUE(theDialog.getDHCPOptionsForSaving(theMap, theDefs, theValues, theLoaded));
	// The dialog's option map replaces the caller's: {9, 9} is gone.
	EXPECT_EQ(theMap, (qdNumberMap{{1, 2}, {3, 4}}));
	ASSERT_EQ(theDefs.size(), 1u);
	EXPECT_EQ(theDefs.front().getID(), "::3");
	// Object 5 comes back twice, with the edited value b and with the value a from the load, so
	// that the caller can compare them.
	EXPECT_EQ(theValues.at(5), (qvFieldValueList{{"::3", "b", true}}));
	EXPECT_EQ(theLoaded.at(5), (qvFieldValueList{{"::3", "a"}}));
}

namespace optionsdialogtest
{
class OptionDialogStandinTest : public DHCPDialogTest
{
protected:
	xwManagerWindow* owner() const { return gApp->getManagerWindow(); }
	xwDHCPScopeOptionsDialog* scopeOptions(const std::vector<un32>& inScopeIDs, const std::string& inPolicy = "")
	{
		// keep waits until the dialog has no thread, so the answers to its requests have been
		// handled when it is returned.
		return keep(xwDHCPScopeOptionsDialog::create(owner(), inScopeIDs, "Scope options", false, inPolicy));
	}
	static std::string inherited(xwDHCPOptionsDialog* inDialog, const std::string& inOption)
	{
		std::string theText;
		// The result may be ignored here: when nothing is inherited the text is not written, and
		// the empty text says so.
		inDialog->getInheritedValue(inDialog->getFieldsController().getElement(inOption), theText);
		return theText;
	}
};
}

// Which scopes are opened together decides how often the inherited values are asked for. Scopes on
// one server need one query. Scopes on two servers need two when they share a name or a
// relationship, and the result then depends on both answers. Scopes that are not connected in
// either way get no query and show no inherited value.
TEST_F(OptionDialogStandinTest, TheSplitScopeRule)
{
	struct splitCase
	{
		const char* itsName;
		std::vector<un32> itsScopes;
		size_t itsQueries;
		// With 303, 312 and 313 the second query goes to 312, so a third scope does not lead to a
		// third query.
		un32 itsSecondScope;
		const char* itsRouter;
	};
	const splitCase kCases[] = {
	    {"one name on two servers", {301, 311}, 2, 311, "Warning: multiple inherited values"},
	    {"one scope", {301}, 1, kNoDialogObject, "Inherited from server: 10.1.0.1"},
	    {"two scopes on one server", {301, 303}, 1, kNoDialogObject, "Inherited from server: 10.1.0.1"},
	    {"other names, no relationship", {301, 314}, 0, kNoDialogObject, ""},
	    {"one relationship, other names", {303, 312, 313}, 2, 312, "Warning: multiple inherited values"},
	    {"a relationship and none", {303, 314}, 0, kNoDialogObject, ""},
	};
	for (const splitCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsName);
		// The journal grows over the whole test, so the queries of one round are those beyond the
		// count taken before it.
		const size_t theBefore = xmlCommands("GetInheritedDHCPOptions").size();
		xwDHCPScopeOptionsDialog* const theDialog = scopeOptions(theCase.itsScopes);
		ASSERT_TRUE(theDialog);
		const std::vector<std::string> theQueries = xmlCommands("GetInheritedDHCPOptions");
		ASSERT_EQ(theQueries.size() - theBefore, theCase.itsQueries);
		// Just the new lines are looked at, and each must have been sent without a session.
		for (size_t i = theBefore; i < theQueries.size(); ++i)
			EXPECT_NE(theQueries[i].find("session=no"), std::string::npos) << theQueries[i];
		EXPECT_EQ(theDialog->getSecondScopeID(), theCase.itsSecondScope);
		EXPECT_EQ(inherited(theDialog, "::3"), theCase.itsRouter);
		// Both servers hand out the same DNS servers.
		if (theCase.itsQueries == 2 && theCase.itsScopes.front() == 301)
		{
			// Equal values keep the normal text, so the warning is decided for each option and not
			// for the whole dialog.
			EXPECT_EQ(inherited(theDialog, "::6"), "Inherited from server: 192.0.2.53");
		}
		EXPECT_TRUE(xwtest::takeMessages().empty());
		// Closing here and not in TearDown keeps the dialogs of one round from being open during
		// the next.
		closeAll();
	}

	// A scope the cache does not know: no request at all, an empty list.
	const size_t theInfos = count("GetOptionsInfo");
	// Both counts are taken before the dialog opens, because its requests have already ended when
	// scopeOptions returns.
	const size_t theOptions = count("GetOptions");
	xwDHCPScopeOptionsDialog* const theUnknown = scopeOptions({999});
	ASSERT_TRUE(theUnknown);
	EXPECT_EQ(count("GetOptionsInfo"), theInfos);
	EXPECT_EQ(count("GetOptions"), theOptions);
	// Empty fields are printed too, so an empty text means that the dialog has no field
	// definitions at all.
	EXPECT_EQ(printed(theUnknown, true), "");
}

TEST_F(OptionDialogStandinTest, HostsAndReservations)
{
	// One host asks with the host's reference (type 9) and gets its scope's value.
	xwDHCPHostOptionsDialog* const theHost =
	    keep(xwDHCPHostOptionsDialog::create(owner(), 1, {601}, "Host options"));
	ASSERT_TRUE(theHost);
	EXPECT_EQ(xmlCommands("GetInheritedDHCPOptions").size(), 1u);
	EXPECT_EQ(inherited(theHost, "::3"), "Inherited from scope: 10.1.0.1");
	// A host's options are handled as those of a reservation, so the type differs from the one in
	// the query's reference.
	EXPECT_EQ(theHost->getObjectType(), objectType_dhcpReservation);

	xwDHCPHostOptionsDialog* const theHosts =
	    keep(xwDHCPHostOptionsDialog::create(owner(), 1, {601, 602}, "Host options"));
	ASSERT_TRUE(theHosts);
	xwDHCPReservationOptionsDialog* const theReservation =
	    keep(xwDHCPReservationOptionsDialog::create(owner(), 1, 601, "Reservation options"));
	ASSERT_TRUE(theReservation);
	// The count is still 1: neither the dialog for two hosts nor the one for a reservation asked
	// for inherited values.
	EXPECT_EQ(xmlCommands("GetInheritedDHCPOptions").size(), 1u);
	// One request for each of the three dialogs, so the two hosts were loaded with a single one.
	EXPECT_EQ(count("GetOptions"), 3u);
	// The same object 601 shows its scope's router in the host dialog but nothing here, because
	// this dialog did not ask.
	EXPECT_EQ(inherited(theReservation, "::3"), "");
	EXPECT_TRUE(xwtest::takeMessages().empty());
}

TEST_F(OptionDialogStandinTest, ServerOptionsPrintAndSave)
{
	xwDHCPServerOptionsDialog* const theDialog =
	    keep(xwDHCPServerOptionsDialog::create(owner(), {1}, "Server options", false, ""));
	ASSERT_TRUE(theDialog);
	// Servers do not ask for inherited values, unlike the scopes above.
	EXPECT_EQ(xmlCommands("GetInheritedDHCPOptions").size(), 0u);
	ASSERT_NE(dynamic_cast<xwOptionTextView*>(skinOf(theDialog)->getTableView()), nullptr);
	const std::string thePrinted = printed(theDialog);
	EXPECT_EQ(lineOf(thePrinted, "::51 "), optionLine("::51 Lease time:", "86400"));
	EXPECT_EQ(lineOf(thePrinted, "::6 "), optionLine("::6 DNS servers:", "192.0.2.53"));
	// The router has no value yet, and fields without a value are left out unless they are asked
	// for.
	EXPECT_EQ(lineOf(thePrinted, "::3 "), "");
	// The options dialog has no custom fields.
	EXPECT_EQ(skinOf(theDialog)->getCustomFieldTableView(), nullptr);

	// Nothing changed: no thread, true.
	EXPECT_TRUE(save(theDialog));
	EXPECT_EQ(count("SetOptions"), 0u);

	// The view takes the bare number as well as the full name: "51" here and "::51" in the policy
	// case set the same option.
	ASSERT_TRUE(skinOf(theDialog)->getTableView()->setElement("51", "7200"));
	ASSERT_TRUE(skinOf(theDialog)->getTableView()->setElement("3", "10.1.0.1,10.1.0.9"));
	xwSaveCommentDialog::cmdLineStaticSaveComment = "longer leases";
	save(theDialog);
	// Both changes travel in one request.
	EXPECT_EQ(count("SetOptions"), 1u);
	EXPECT_TRUE(xwtest::takeMessages().empty());

	// A second dialog reads the new values back.
	xwDHCPServerOptionsDialog* const theSecond =
	    keep(xwDHCPServerOptionsDialog::create(owner(), {1}, "Server options", false, ""));
	ASSERT_TRUE(theSecond);
	const std::string theReadBack = printed(theSecond);
	EXPECT_EQ(lineOf(theReadBack, "::51 "), optionLine("::51 Lease time:", "7200"));
	EXPECT_EQ(lineOf(theReadBack, "::3 "), optionLine("::3 Router:", "10.1.0.1,10.1.0.9"));
}

TEST_F(OptionDialogStandinTest, APolicyIsNotSavedByTheDialog)
{
	xwDHCPServerOptionsDialog* const theDialog =
	    keep(xwDHCPServerOptionsDialog::create(owner(), {1}, "Policy options", true, "p1"));
	ASSERT_TRUE(theDialog);
	EXPECT_TRUE(theDialog->getFlag());
	const std::vector<std::string> theLoads = journal("GetOptions");
	ASSERT_EQ(theLoads.size(), 1u);
	// The policy already takes part in loading, so the values shown are asked for with it.
	EXPECT_NE(theLoads[0].find("policy"), std::string::npos) << theLoads[0];
	// A server dialog asks for no inherited values, not even for a policy.
	EXPECT_EQ(xmlCommands("GetInheritedDHCPOptions").size(), 0u);

	ASSERT_TRUE(skinOf(theDialog)->getTableView()->setElement("::51", "3600"));
	// OK reports success although nothing is sent. The change stays in the dialog, and whoever
	// opened it fetches it with getDHCPOptionsForSaving.
	EXPECT_TRUE(save(theDialog));
	EXPECT_EQ(count("SetOptions"), 0u);
	qdNumberMap theMap;
	qvFieldDefList theDefs;
	xwFieldViewDialog::fieldValueMap theValues;
	xwFieldViewDialog::fieldValueMap theLoaded;
	ASSERT_TRUE(theDialog->getDHCPOptionsForSaving(theMap, theDefs, theValues, theLoaded));
	EXPECT_FALSE(theDefs.empty());
	// The values are stored under the ID of the object, here server 1.
	ASSERT_EQ(theValues.count(1), 1u);
	// The changed option is searched for because the list may hold the server's other options too.
	EXPECT_NE(std::find(theValues[1].begin(), theValues[1].end(), qvFieldValue("::51", "3600", true)),
	          theValues[1].end());

	// A scope dialog for a policy sends the name with its inherited-values query.
	const size_t theBefore = xmlCommands("GetInheritedDHCPOptions").size();
	xwDHCPScopeOptionsDialog* const theScope = scopeOptions({301}, "p1");
	// A refused query does not keep the dialog from opening; it just leaves a message.
	ASSERT_TRUE(theScope);
	// The fixture expects a body without the policy name: the stand-in refuses this one.
	EXPECT_EQ(xmlCommands("GetInheritedDHCPOptions").size(), theBefore + 1);
	EXPECT_EQ(theScope->getPolicyName(), "p1");
	// The message proves that the name was sent, since it complains about the policyName element.
	// Taking it also empties the list, so TearDown has nothing left to drop.
	EXPECT_EQ(xwtest::takeMessages(),
	          std::vector<std::string>{"The XML command differs from the expected body at "
	                                   "/GetInheritedDHCPOptions/policyName: not expected."});
}

// The two refusals take different ways: a missing mandatory value leaves doSave as an exception, a
// forbidden value makes it return false and show a message. Neither may reach the server.
TEST_F(OptionDialogStandinTest, OKRefusals)
{
	xwDHCPServerOptionsDialog* const theDialog =
	    keep(xwDHCPServerOptionsDialog::create(owner(), {1}, "Server options", false, ""));
	ASSERT_TRUE(theDialog);
	// A mandatory option left empty: the commit's exception leaves the OK, nothing is saved.
	ASSERT_TRUE(skinOf(theDialog)->getTableView()->clearElement("51"));
	try
	{
		skinOf(theDialog)->doSave();
		// This line is reached just when no exception was thrown.
		ADD_FAILURE() << "an empty lease time was saved";
	}
	catch (const qvException& inError)
	{
		EXPECT_EQ(inError.code(), 2049);
		EXPECT_EQ(inError.message().buildMessage(), "The field \"Lease time\" is mandatory.");
	}
	// The exception came before a save thread was started, so there is nothing to wait for.
	EXPECT_EQ(theDialog->countThreads(), 0u);
	// A lease time of 0 is refused by the dialog's own check.
	ASSERT_TRUE(skinOf(theDialog)->getTableView()->setElement("51", "0"));
	EXPECT_FALSE(save(theDialog));
	// The count covers both attempts, the one with the exception and the one with the message.
	EXPECT_EQ(count("SetOptions"), 0u);
	EXPECT_EQ(xwtest::takeMessages(), std::vector<std::string>{"Lease time can not be set to 0."});
	// closeDialog shows nothing.
	skinOf(theDialog)->closeDialog(true);
	EXPECT_TRUE(xwtest::takeMessages().empty());
	// The skin's closeDialog does not end the dialog: the manager window still owns it, and
	// closeAll closes it in TearDown.
	EXPECT_TRUE(isOpen(theDialog));
}

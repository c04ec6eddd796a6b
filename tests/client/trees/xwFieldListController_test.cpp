/*
 * Runs whole editing sessions against the field list controller. Definitions and one or more value
 * lists go in, setup builds a tree of elements from them, and the tests then look at the tree, the
 * value lists and the log of view calls. Adding, removing and clearing members changes the value
 * lists at once, while a commit checks elements that were set and writes and flags their pairs.
 * The controller works on the lists through pointers, so they have to outlive it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include "controllers/xwFieldListController.h"
#include "controllers/xwFieldListView.h"
#include "datastruct/qvFieldDef.h"
#include "datastruct/qvFieldValue.h"
#include "messages/qvException.h"

namespace
{
typedef xwFieldListController::valueList valueList;
typedef xwFieldListControllerElement element;

// Records what the controller tells it.
class RecordingView : public xwFieldListView
{
public:
	void setup() override { itsEvents.push_back("setup"); }
	void appendElement(xwFieldListControllerElement* inElement) override
	{
		itsEvents.push_back("append " + inElement->getID());
	}
	void removeElement(xwFieldListControllerElement* inElement) override
	{
		itsEvents.push_back("remove " + inElement->getID());
	}
	void finalize() override { itsEvents.push_back("finalize"); }
	std::vector<std::string> itsEvents;
};

qvFieldDef textDef(const std::string& inID, const std::string& inLabel, bool inMandatory,
                   const std::list<std::string>& inPicklist = {}, const std::string& inDefault = "")
{
	qvFieldDef theDef;
	theDef.setupAsStr(inID, inLabel, "", inDefault, false, inMandatory, false, false,
	                  inPicklist.empty() ? nullptr : &inPicklist);
	return theDef;
}

qvFieldDef intDef(const std::string& inID, const std::string& inDefault = "")
{
	qvFieldDef theDef;
	theDef.setupAsInt(inID, inID, "", inDefault, false, false, 0, 0xFFFFFFFF);
	return theDef;
}

qvFieldDef flagDef(const std::string& inID)
{
	qvFieldDef theDef;
	theDef.setupAsFlag(inID, inID, "", "0", false, false);
	return theDef;
}

qvFieldDef ipArrayDef(const std::string& inID)
{
	qvFieldDef theDef;
	theDef.setupAsIP(inID, "Servers", "", "", false, false);
	theDef.setType(qvFieldDef::type_ip | qvFieldDef::type_array);
	return theDef;
}

// Describes the structure alone. Its members are separate definitions that follow it in the list
// and are tied to it by ID, as "s.1" and "s.2" are to "s".
qvFieldDef structDef(const std::string& inID, const std::string& inLabel)
{
	qvFieldDef theDef;
	theDef.setID(inID);
	theDef.setType(qvFieldDef::type_struct);
	theDef.setLabel(inLabel);
	return theDef;
}

// The pairs of an object as "name=value" with a '*' for a changed pair.
std::string pairs(const valueList& inObject)
{
	// Keeps the order of the list, so a comparison also checks where a pair was inserted. A
	// flagged name "y" followed by an unflagged on "0" gives "name=y* on=0".
	std::string theText;
	for (const qvFieldValue& thePair : inObject)
		theText += (theText.empty() ? "" : " ") + thePair.getID() + "=" + thePair.getValue() + (thePair.getFlag() ? "*" : "");
	return theText;
}

// Reads the members from the element tree, not from the objects, and in the order getChildren
// gives them. A member without text of its own, such as a placeholder or a structure, shows as
// "a.1=".
std::string memberIDs(xwFieldListController& inController, const std::string& inArray)
{
	std::vector<element*> theMembers;
	inController.getChildren(inController.getElement(inArray), theMembers);
	std::string theText;
	for (const element* theMember : theMembers)
		theText += (theText.empty() ? "" : " ") + theMember->getID() + "=" + theMember->getText();
	return theText;
}

// A controller over the given objects.
struct Editor
{
	// The objects are copied first and the controller gets the addresses of the copies, so its
	// changes show up in itsObjects and not in the lists passed in. Definitions and objects have
	// to be in place before setup, which builds the elements and reports them to the view.
	Editor(const std::list<qvFieldDef>& inDefs, const std::vector<valueList>& inObjects) : itsObjects(inObjects)
	{
		itsController.setDefinition(inDefs);
		for (valueList& theObject : itsObjects)
			itsController.addObject(&theObject);
		itsController.setup(&itsView);
	}
	element* operator[](const std::string& inID) { return itsController.getElement(inID); }

	// Declared before the controller and so destroyed after it, like the view, since the
	// controller was given pointers to both. Adding lists here after construction could move them
	// and leave those pointers dangling.
	std::vector<valueList> itsObjects;
	RecordingView itsView;
	xwFieldListController itsController;
};
}

TEST(FieldListController, IDs)
{
	struct idCase
	{
		const char* itsID;
		const char* itsParent;
		bool itsSplits;
		un32 itsNumber;
	};
	// The split is at the last dot, and what follows has to be a number: "a.1.2" gives parent
	// "a.1" and 2, while "a.b" and "a." do not split and yield an empty parent.
	const idCase kCases[] = {
	    {"a.1", "a", true, 1}, {"a.12", "a", true, 12}, {"a.1.2", "a.1", true, 2},
	    {"a.b", "", false, 0}, {"a", "", false, 0},     {"a.", "", false, 0},
	};
	for (const idCase& theCase : kCases)
	{
		EXPECT_EQ(xwFieldListController::getParentIDStr(theCase.itsID), theCase.itsParent) << theCase.itsID;
		std::string theParent;
		un32 theNumber = 0;
		EXPECT_EQ(xwFieldListController::splitIDStr(theCase.itsID, theParent, theNumber), theCase.itsSplits)
		    << theCase.itsID;
		if (theCase.itsSplits)
		{
			EXPECT_EQ(theParent, theCase.itsParent);
			EXPECT_EQ(theNumber, theCase.itsNumber);
		}
	}
	EXPECT_EQ(xwFieldListController::getIDStr("a", 11), "a.11");
	EXPECT_TRUE(xwFieldListController::isDirectSubIDStr("a.2", "a"));
	EXPECT_FALSE(xwFieldListController::isDirectSubIDStr("a.2.1", "a"));
	EXPECT_FALSE(xwFieldListController::isDirectSubIDStr("ab", "a"));
}

TEST(FieldListController, ElementsOfSeveralObjects)
{
	Editor theEditor({intDef("ttl"), textDef("mode", "Mode", false, {"a", "b"}), textDef("name", "Name", false),
	                  flagDef("on")},
	                 {{{"ttl", "60"}, {"mode", "a"}}, {{"ttl", "120"}, {"mode", "b"}, {"name", "x"}}});
	element* const theTTL = theEditor["ttl"];
	ASSERT_NE(theTTL, nullptr);
	EXPECT_TRUE(theTTL->hasMultipleValues());
	// Differing values show as empty text, yet the element does not count as empty, and asking for
	// its value throws because there is no single one to return. Code that compares getText() with
	// "" would mistake 60 and 120 for a missing value.
	EXPECT_EQ(theTTL->getText(), "");
	EXPECT_EQ(theEditor["mode"]->getPicklist(), (std::vector<std::string>{"<multiple values>", "a", "b"}));
	EXPECT_THROW(theTTL->getValue(), qvException);
	EXPECT_FALSE(theTTL->isEmpty());
	// Missing pairs are appended unchanged, "0" for a flag.
	EXPECT_EQ(pairs(theEditor.itsObjects[0]), "ttl=60 mode=a name= on=0");
	EXPECT_EQ(pairs(theEditor.itsObjects[1]), "ttl=120 mode=b name=x on=0");
	EXPECT_EQ(theEditor.itsView.itsEvents,
	          (std::vector<std::string>{"setup", "append ttl", "append mode", "append name", "append on", "finalize"}));

	// Untouched, nothing is written; isDirty reports what commit wrote.
	theEditor.itsController.commit(nullptr);
	EXPECT_FALSE(theEditor.itsController.isDirty());
	EXPECT_EQ(pairs(theEditor.itsObjects[1]), "ttl=120 mode=b name=x on=0");
	theEditor["name"]->setValue("y");
	EXPECT_TRUE(theEditor["name"]->isDirty());
	EXPECT_FALSE(theEditor["ttl"]->isDirty());
	EXPECT_FALSE(theEditor.itsController.isDirty());
	theEditor.itsController.commit(nullptr);
	EXPECT_TRUE(theEditor.itsController.isDirty());
	EXPECT_EQ(pairs(theEditor.itsObjects[0]), "ttl=60 mode=a name=y* on=0");
	EXPECT_EQ(pairs(theEditor.itsObjects[1]), "ttl=120 mode=b name=y* on=0");
}

TEST(FieldListController, PicklistsOfOneObject)
{
	struct picklistCase
	{
		bool itsMandatory;
		const char* itsDefault;
		const char* itsValue;
		const char* itsShown;
		std::vector<std::string> itsPicklist;
	};
	// The leading entry depends on the field. Mandatory with neither value nor default gets the
	// prompt, which is also the text shown; a default of "one" removes the prompt but the text
	// stays empty; an optional field gets a blank entry. A stored value the list lacks, "three",
	// is added at the end so that it can still be shown.
	const picklistCase kCases[] = {
	    {true, "", "", "<Please select a value>", {"<Please select a value>", "one", "two"}},
	    {true, "one", "", "", {"one", "two"}},
	    {false, "", "", "", {"", "one", "two"}},
	    {false, "", "three", "three", {"", "one", "two", "three"}},
	    {true, "", "two", "two", {"one", "two"}},
	};
	for (const picklistCase& theCase : kCases)
	{
		Editor theEditor({textDef("mode", "Mode", theCase.itsMandatory, {"one", "two"}, theCase.itsDefault)},
		                 {{{"mode", theCase.itsValue}}});
		EXPECT_EQ(theEditor["mode"]->getText(), theCase.itsShown) << theCase.itsValue;
		EXPECT_EQ(theEditor["mode"]->getPicklist(), theCase.itsPicklist) << theCase.itsValue;
	}
}

TEST(FieldListController, ArrayMembers)
{
	// Objects that agree give their members in text order.
	Editor theAgreeing({ipArrayDef("a")}, {{{"a", ""}, {"a.1", "10.0.0.1"}, {"a.2", "10.0.0.2"}},
	                                        {{"a", ""}, {"a.2", "10.0.0.2"}, {"a.1", "10.0.0.1"}}});
	EXPECT_EQ(memberIDs(theAgreeing.itsController, "a"), "a.1=10.0.0.1 a.2=10.0.0.2");
	EXPECT_FALSE(theAgreeing["a.1"]->isPlaceholder());

	// Objects that differ share one placeholder; deleting it deletes every member pair.
	Editor theDiffering({ipArrayDef("a")},
	                    {{{"a", ""}, {"ab", "x"}, {"a.1", "10.0.0.1"}},
	                     {{"a", ""}, {"a.1", "10.0.0.1"}, {"a.2", "10.0.0.2"}, {"ab", "y"}}});
	// One member against two makes the objects differ although a.1 is the same in both. The
	// placeholder takes the ID a.1 and has no text.
	element* const thePlaceholder = theDiffering["a.1"];
	ASSERT_NE(thePlaceholder, nullptr);
	EXPECT_TRUE(thePlaceholder->isPlaceholder());
	EXPECT_TRUE(thePlaceholder->hasMultipleValues());
	EXPECT_EQ(memberIDs(theDiffering.itsController, "a"), "a.1=");
	theDiffering.itsController.removeArrayElement(thePlaceholder);
	EXPECT_EQ(memberIDs(theDiffering.itsController, "a"), "");
	EXPECT_EQ(pairs(theDiffering.itsObjects[0]), "a= ab=x");
	EXPECT_EQ(pairs(theDiffering.itsObjects[1]), "a= ab=y");
	EXPECT_TRUE(theDiffering["a"]->isDirty());

	// Members whose values differ also give the placeholder.
	Editor theMixed({ipArrayDef("a")}, {{{"a.1", "10.0.0.1"}}, {{"a.1", "10.0.0.9"}}});
	EXPECT_TRUE(theMixed["a.1"]->isPlaceholder());
}

TEST(FieldListController, RemovingAMemberClosesTheGap)
{
	Editor theEditor({ipArrayDef("a")}, {{{"a", ""}, {"a.1", "10.0.0.1"}, {"a.2", "10.0.0.2"}, {"a.3", "10.0.0.3"}},
	                                     {{"a", ""}, {"a.1", "10.0.0.1"}, {"a.2", "10.0.0.2"}, {"a.3", "10.0.0.3"}}});
	theEditor.itsView.itsEvents.clear();
	theEditor.itsController.removeArrayElement(theEditor["a.2"]);
	// One event for the removed member and none for a.3, although its ID changes to a.2. A view
	// that keeps IDs has to read them again after a removal.
	EXPECT_EQ(theEditor.itsView.itsEvents, std::vector<std::string>{"remove a.2"});
	EXPECT_EQ(memberIDs(theEditor.itsController, "a"), "a.1=10.0.0.1 a.2=10.0.0.3");
	for (const valueList& theObject : theEditor.itsObjects)
		EXPECT_EQ(pairs(theObject), "a= a.1=10.0.0.1 a.2=10.0.0.3");
	// A commit flags the array's pair and writes the members.
	theEditor.itsController.commit(nullptr);
	EXPECT_EQ(pairs(theEditor.itsObjects[1]), "a=* a.1=10.0.0.1* a.2=10.0.0.3*");

	// The star on "a" below is left from the commit above; clearing takes the member pairs away
	// without another commit.
	theEditor.itsController.clearArray(theEditor["a"]);
	EXPECT_EQ(memberIDs(theEditor.itsController, "a"), "");
	EXPECT_EQ(pairs(theEditor.itsObjects[0]), "a=*");
}

TEST(FieldListController, AppendingAfterTenMembers)
{
	valueList theObject{{"a", ""}};
	for (int i = 1; i <= 10; ++i)
		theObject.push_back(qvFieldValue("a." + std::to_string(i), "10.0.0." + std::to_string(i)));
	Editor theEditor({ipArrayDef("a")}, {theObject});
	std::vector<element*> theMembers;
	theEditor.itsController.getChildren(theEditor["a"], theMembers);
	ASSERT_EQ(theMembers.size(), 10u);
	// Children are sorted as text, so a.10 comes before a.2 and the last child is a.9. The next
	// number cannot be taken from the last child: that would give a.10, which exists, instead of
	// a.11.
	EXPECT_EQ(theMembers[0]->getID(), "a.1");
	EXPECT_EQ(theMembers[1]->getID(), "a.10");
	EXPECT_EQ(theMembers[2]->getID(), "a.2");
	element* const theNew = theEditor.itsController.appendArrayElement(theEditor["a"]);
	EXPECT_EQ(theNew->getID(), "a.11");
	EXPECT_TRUE(theNew->isDirty());
	EXPECT_EQ(theEditor.itsObjects[0].back(), qvFieldValue("a.11", ""));
	EXPECT_TRUE(theNew->isMandatory());
	// An empty member is mandatory: the commit names it.
	try
	{
		theEditor.itsController.commit(nullptr);
		ADD_FAILURE() << "an empty member was committed";
	}
	catch (const xwFieldListController::exception& inError)
	{
		EXPECT_EQ(inError.code(), 2049);
		// The exception points to the member itself, but the message uses the array's label, as
		// the array's definition serves its members too.
		EXPECT_EQ(inError.itsElement, theNew);
		EXPECT_EQ(inError.message().buildMessage(), "The field \"Servers\" is mandatory.");
	}
}

TEST(FieldListController, StructureMembers)
{
	qvFieldDef thePort = intDef("s.2");
	thePort.setLabel("Port");
	qvFieldDef theHost = textDef("s.1", "Host", false);
	const std::list<qvFieldDef> theDefs{structDef("s", "Server"), theHost, thePort, textDef("t", "Other", false)};
	Editor theEditor(theDefs, {{}});
	EXPECT_EQ(theEditor.itsView.itsEvents,
	          (std::vector<std::string>{"setup", "append s", "append s.1", "append s.2", "append t", "finalize"}));
	EXPECT_TRUE(theEditor["s"]->isEmpty());
	EXPECT_FALSE(theEditor["s.2"]->isMandatory());

	// One filled member affects the whole structure: the structure and its other member count as
	// changed, and the port, optional until now, becomes mandatory. A half-filled structure is
	// therefore refused at commit.
	theEditor["s.1"]->setValue("ns1");
	EXPECT_TRUE(theEditor["s"]->isDirty());
	EXPECT_TRUE(theEditor["s.2"]->isDirty());
	EXPECT_FALSE(theEditor["t"]->isDirty());
	EXPECT_TRUE(theEditor["s.2"]->isMandatory());
	EXPECT_EQ(theEditor.itsController.getAggregateValue(theEditor["s"]), "ns1");
	try
	{
		theEditor.itsController.commit(nullptr);
		ADD_FAILURE() << "the empty port was committed";
	}
	catch (const xwFieldListController::exception& inError)
	{
		EXPECT_EQ(inError.code(), 2049);
		EXPECT_EQ(inError.itsElement, theEditor["s.2"]);
		EXPECT_EQ(inError.message().buildMessage(), "The field \"Port\" is mandatory.");
	}
	// What came before the failing element stays written.
	EXPECT_EQ(pairs(theEditor.itsObjects[0]), "s=* s.1=ns1* s.2= t=");
	theEditor["s.2"]->setValue("53");
	theEditor.itsController.commit(nullptr);
	EXPECT_EQ(pairs(theEditor.itsObjects[0]), "s=* s.1=ns1* s.2=53* t=");
	EXPECT_EQ(theEditor.itsController.getAggregateValue(theEditor["s"]), "ns1 53");
	EXPECT_THROW(theEditor["s"]->getValue(), qvException);

	// Clearing the structure empties its members.
	theEditor["s"]->clearValue();
	EXPECT_TRUE(theEditor["s"]->isEmpty());
	// The member pairs are gone from the object, not left behind with empty values, while the
	// structure's own pair stays.
	EXPECT_EQ(pairs(theEditor.itsObjects[0]), "s=* t=");
}

TEST(FieldListController, DefaultsValidatorAndRemoval)
{
	// Defaults go to every leaf of a new object, structure members included, arrays left out.
	const std::list<qvFieldDef> theDefs{intDef("ttl", "3600"), ipArrayDef("a"), structDef("s", "S"),
	                                    textDef("s.1", "One", false, {}, "x")};
	valueList theObject;
	RecordingView theView;
	xwFieldListController theController;
	theController.setup(&theObject, theDefs, &theView, true);
	// The pairs with defaults come first, in definition order; "a" and "s" have none and are
	// appended afterwards as missing pairs.
	EXPECT_EQ(pairs(theObject), "ttl=3600 s.1=x a= s=");
	// The lookup ignores case and returns the address of the definition inside the tree, not a
	// copy. The tree's root is no field, so "ttl" is its first child.
	EXPECT_EQ(theController.getFieldDef("TTL"), &*theController.getDefinitionTree().begin().firstChild());
	EXPECT_EQ(theController.getFieldDef("nothing"), nullptr);

	// The caller's validator: its own refusal passes through, others name the element.
	class Refuser : public xwFieldListController::validator
	{
	public:
		void validate(xwFieldListControllerElement* inElement) override
		{
			if (inElement->getID() == "s.1")
				throw std::runtime_error("not here");
		}
	} theRefuser;
	try
	{
		theController.commit(&theRefuser);
		ADD_FAILURE() << "the validator was not asked";
	}
	catch (const xwFieldListController::exception& inError)
	{
		EXPECT_EQ(inError.itsElement, theController.getElement("s.1"));
		EXPECT_EQ(inError.code(), 261);
		EXPECT_NE(inError.message().buildMessage().find("not here"), std::string::npos);
	}

	// Removing an element tells the view of its children first.
	theController.appendArrayElement(theController.getElement("a"));
	theController.appendArrayElement(theController.getElement("a"));
	theView.itsEvents.clear();
	// The removal runs from the leaves up, so a view can drop the row of a child while that of its
	// parent still exists. The root is not reported and stays, which makes it the one node left in
	// the tree.
	theController.clearElements();
	EXPECT_EQ(theView.itsEvents, (std::vector<std::string>{"remove ttl", "remove a.1", "remove a.2", "remove a",
	                                                       "remove s.1", "remove s"}));
	EXPECT_EQ(theController.getElementTree().size(), 1u);
}

TEST(FieldListController, StructuresInAnArray)
{
	// Each member structure names its members below its own ID, so that two of them keep apart.
	const std::list<qvFieldDef> theDefs{structDef("p", "Pairs"), textDef("p.1", "Name", false),
	                                    textDef("p.2", "Value", false)};
	std::list<qvFieldDef> theArrayDefs = theDefs;
	theArrayDefs.front().setType(qvFieldDef::type_array | qvFieldDef::type_struct);
	Editor theEditor(theArrayDefs, {{{"p", ""}, {"p.1", ""}, {"p.1.1", "a"}, {"p.1.2", "b"}, {"p.2", ""},
	                                 {"p.2.1", "c"}, {"p.2.2", "d"}, {"p.3", ""}, {"p.3.1", "e"}, {"p.3.2", "f"}}});
	EXPECT_EQ(memberIDs(theEditor.itsController, "p"), "p.1= p.2= p.3=");
	EXPECT_EQ(memberIDs(theEditor.itsController, "p.2"), "p.2.1=c p.2.2=d");

	// Removing the first moves the later ones down, their members with them.
	theEditor.itsController.removeArrayElement(theEditor["p.1"]);
	// The second structure becomes the first, fields included: p.2.1=c turns into p.1.1=c, and
	// p.3.2=f into p.2.2=f.
	EXPECT_EQ(memberIDs(theEditor.itsController, "p.1"), "p.1.1=c p.1.2=d");
	EXPECT_EQ(memberIDs(theEditor.itsController, "p.2"), "p.2.1=e p.2.2=f");
	EXPECT_EQ(pairs(theEditor.itsObjects[0]), "p= p.1= p.1.1=c p.1.2=d p.2= p.2.1=e p.2.2=f");

	// A new member and a commit write every member once.
	element* const theNew = theEditor.itsController.appendArrayElement(theEditor["p"]);
	EXPECT_EQ(theNew->getID(), "p.3");
	theEditor["p.3.1"]->setValue("g");
	theEditor["p.3.2"]->setValue("h");
	theEditor.itsController.commit(nullptr);
	EXPECT_EQ(pairs(theEditor.itsObjects[0]),
	          "p=* p.1=* p.1.1=c* p.1.2=d* p.2=* p.2.1=e* p.2.2=f* p.3=* p.3.1=g* p.3.2=h*");
	theEditor.itsController.clearArray(theEditor["p"]);
	EXPECT_EQ(pairs(theEditor.itsObjects[0]), "p=*");
}

TEST(FieldListController, ClearingAnArrayLeavesWhatRemovingEachMemberLeaves)
{
	// clearArray takes every member at once where it can; what it leaves (pairs, members, dirty
	// marks) must be what removing the first member again and again leaves, pairs that belong to
	// no member (moved down like the members) and numbers written with a leading zero included.
	const std::list<qvFieldDef> theIPs{ipArrayDef("a"), textDef("ab", "Other", false)};
	std::list<qvFieldDef> theStructs{structDef("p", "Pairs"), textDef("p.1", "Name", false),
	                                 textDef("p.2", "Value", false)};
	theStructs.front().setType(qvFieldDef::type_array | qvFieldDef::type_struct);
	// "ab" is a field of its own and "a.x" has no number after the dot, so neither is a member of
	// "a"; both must outlast the clearing.
	valueList theTwelve{{"a", ""}, {"ab", "x"}, {"a.x", "kept"}};
	for (int i = 1; i <= 12; ++i)
		theTwelve.push_back(qvFieldValue("a." + std::to_string(i), "10.0.0." + std::to_string(i)));
	struct clearCase
	{
		const char* itsName;
		const std::list<qvFieldDef>& itsDefs;
		std::vector<valueList> itsObjects;
		const char* itsArray;
		const char* itsLeft;
	};
	// Removing a member moves higher numbers down by one. With p.1 and p.2 as members, two
	// removals take p.7.1 to p.6.1 and then to p.5.1. With p.1 and p.3, the first removal turns
	// p.2.1 into p.1.1 and p.3 into p.2; the second removes p.2 and leaves p.1.1 where it is.
	// "ab=" appears in the leading zero case because setup adds the missing pair.
	const clearCase kCases[] = {
	    {"twelve members, shown as a.1, a.10, ...", theIPs, {theTwelve, theTwelve}, "a", "a= ab=x a.x=kept"},
	    {"structures and a pair above them", theStructs,
	     {{{"p", ""}, {"p.1", ""}, {"p.1.1", "a"}, {"p.2", ""}, {"p.2.2", "b"}, {"p.7.1", "far"}}}, "p",
	     "p= p.5.1=far"},
	    {"a pair between members", theStructs,
	     {{{"p", ""}, {"p.1", ""}, {"p.1.1", "a"}, {"p.2.1", "between"}, {"p.3", ""}, {"p.3.2", "c"}}}, "p",
	     "p= p.1.1=between"},
	    {"a number with a leading zero", theIPs,
	     {{{"a", ""}, {"a.01", "10.0.0.1"}, {"a.2", "10.0.0.2"}, {"a.3", "10.0.0.3"}}}, "a", "a= ab="},
	    {"no members", theIPs, {{{"a", ""}, {"ab", "y"}}}, "a", "a= ab=y"},
	};
	for (const clearCase& theCase : kCases)
	{
		Editor theAtOnce(theCase.itsDefs, theCase.itsObjects);
		Editor theOneByOne(theCase.itsDefs, theCase.itsObjects);
		theAtOnce.itsController.clearArray(theAtOnce[theCase.itsArray]);
		element* const theArray = theOneByOne[theCase.itsArray];
		std::vector<element*> theMembers;
		// The members are fetched again on each pass, because a removal renumbers those that
		// remain; the loop ends when getChildren finds none. With twelve members the front one is
		// a.1 every time.
		while (theOneByOne.itsController.getChildren(theArray, theMembers))
			theOneByOne.itsController.removeArrayElement(theMembers.front());

		EXPECT_EQ(memberIDs(theAtOnce.itsController, theCase.itsArray), "") << theCase.itsName;
		ASSERT_EQ(theAtOnce.itsObjects.size(), theOneByOne.itsObjects.size());
		for (size_t i = 0; i < theAtOnce.itsObjects.size(); ++i)
		{
			EXPECT_EQ(pairs(theAtOnce.itsObjects[i]), pairs(theOneByOne.itsObjects[i])) << theCase.itsName;
			// The fixed text catches the case where both ways go wrong alike, which comparing them
			// with each other cannot.
			EXPECT_EQ(pairs(theAtOnce.itsObjects[i]), theCase.itsLeft) << theCase.itsName;
		}
		EXPECT_EQ(theAtOnce[theCase.itsArray]->isDirty(), theArray->isDirty()) << theCase.itsName;
		// The views were told of every member that went.
		EXPECT_EQ(std::count_if(theAtOnce.itsView.itsEvents.begin(), theAtOnce.itsView.itsEvents.end(),
		                        [](const std::string& inEvent) { return inEvent.compare(0, 7, "remove ") == 0; }),
		          std::count_if(theOneByOne.itsView.itsEvents.begin(), theOneByOne.itsView.itsEvents.end(),
		                        [](const std::string& inEvent) { return inEvent.compare(0, 7, "remove ") == 0; }))
		    << theCase.itsName;
		// A member appended afterwards starts the array again at 1.
		if (theCase.itsArray == std::string("a"))
		{
			// The pair "a.x" left over in the first case does not count towards the next number.
			EXPECT_EQ(theAtOnce.itsController.appendArrayElement(theAtOnce["a"])->getID(), "a.1") << theCase.itsName;
		}
	}
}

// The command line's table views of field-list editors: the label columns, which fields a print
// leaves out, how arrays and structures are written, and finding, setting and clearing fields by
// the words of a command, over editors built from canned definitions and values.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "controllers/xwFieldListController.h"
#include "datastruct/qvFieldDef.h"
#include "datastruct/qvFieldValue.h"
#include "messages/qvException.h"
#include "skins/xwFieldListTableView.h"
#include "skins/xwOptionTextView.h"

namespace tableviewtest
{
// The stored values of one object, keyed by field identifier. An item of an array adds its number
// after a dot, so the second address of "a" is "a.2".
typedef xwFieldListController::valueList valueList;

qvFieldDef textField(const std::string& inID, const std::string& inLabel)
{
	qvFieldDef theDef;
	theDef.setupAsStr(inID, inLabel, "", "", false, false, false, false);
	return theDef;
}

// Accepts 0 to 0xFFFFFFFF. The tests use texts such as "twelve" or "x" to have a value refused.
qvFieldDef intField(const std::string& inID, const std::string& inLabel)
{
	qvFieldDef theDef;
	theDef.setupAsInt(inID, inLabel, "", "", false, false, 0, 0xFFFFFFFF);
	return theDef;
}

qvFieldDef flagField(const std::string& inID, const std::string& inLabel)
{
	qvFieldDef theDef;
	theDef.setupAsFlag(inID, inLabel, "", "0", false, false);
	return theDef;
}

// The type is set after setupAsIP so that the combination of address and array is the one that
// stays.
qvFieldDef addressArray(const std::string& inID, const std::string& inLabel)
{
	qvFieldDef theDef;
	theDef.setupAsIP(inID, inLabel, "", "", false, false);
	theDef.setType(qvFieldDef::type_ip | qvFieldDef::type_array);
	return theDef;
}

// For arrays of structures and single structures, which hold no value themselves and so need only
// an identifier, a type and a label.
qvFieldDef wrapper(const std::string& inID, const std::string& inLabel, un32 inType)
{
	qvFieldDef theDef;
	theDef.setID(inID);
	theDef.setType(inType);
	theDef.setLabel(inLabel);
	return theDef;
}

// An array of structures of the members given (each a text field).
std::list<qvFieldDef> structArray(const std::string& inID, const std::string& inLabel,
                                  const std::vector<std::string>& inMembers)
{
	// The container comes first and its members follow as "p.1", "p.2" and so on. In a definition
	// that number counts members. In stored values the item's number comes before it, so "p.2.1"
	// is the first member of the second item.
	std::list<qvFieldDef> theDefs{wrapper(inID, inLabel, qvFieldDef::type_array | qvFieldDef::type_struct)};
	for (size_t i = 0; i < inMembers.size(); ++i)
		theDefs.push_back(textField(inID + "." + std::to_string(i + 1), inMembers[i]));
	return theDefs;
}

// An editor over the objects, bound to a plain or an option view.
struct Viewed
{
	// Keeps its own copy of the objects, since the editor works on them through pointers. Two
	// objects with different values in a field make that field show as differing.
	Viewed(const std::list<qvFieldDef>& inDefs, const std::vector<valueList>& inObjects, bool inOptionView = false)
	    : itsObjects(inObjects)
	{
		if (inOptionView)
			itsView = std::make_unique<xwOptionTextView>();
		else
			itsView = std::make_unique<xwFieldListTableView>();
		itsController.setDefinition(inDefs);
		// The editor is given addresses of elements in the vector, so the vector must not grow or
		// shrink afterwards.
		for (valueList& theObject : itsObjects)
			itsController.addObject(&theObject);
		// Comes last, when the definitions and the objects are already in the editor.
		itsController.setup(itsView.get());
	}
	std::string print(bool inPrintEmpty)
	{
		std::ostringstream theStream;
		itsView->printElements(theStream, inPrintEmpty);
		return theStream.str();
	}
	// The number of items of an array.
	size_t items(const std::string& inArray)
	{
		// Counts the direct children of the array's element, so a pair counts as one item and not
		// as two.
		std::vector<xwFieldListControllerElement*> theItems;
		itsController.getChildren(itsController.getElement(inArray), theItems);
		return theItems.size();
	}

	// The order of these members matters. They are destroyed from the last to the first, so the
	// editor goes before the view and the objects that it points to.
	std::vector<valueList> itsObjects;
	std::unique_ptr<xwFieldListTableView> itsView;
	xwFieldListController itsController;
};

// Pads on the right and never cuts: "Number:" with a width of 40 gets 33 blanks, while a text of
// 40 or more characters comes back unchanged.
std::string column(const std::string& inText, size_t inWidth)
{
	return inText.size() >= inWidth ? inText : inText + std::string(inWidth - inText.size(), ' ');
}
}

using namespace tableviewtest;

TEST(FieldListTableView, TheLabelColumns)
{
	struct widthCase
	{
		size_t itsLabelLength;
		size_t itsValueAt;
	};
	// The cases lie around the width of 40. A label of 39 and its colon fill it exactly, and one
	// blank puts the value at 41. A label of 40 makes 41 characters, is not cut and moves the
	// value to 42.
	const widthCase kCases[] = {{1, 41}, {38, 41}, {39, 41}, {40, 42}, {45, 47}};
	for (const widthCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsLabelLength);
		const std::string theLabel(theCase.itsLabelLength, 'L');
		Viewed theEditor({textField("f", theLabel)}, {{{"f", "value"}}});
		const std::string theLine = theEditor.print(false);
		EXPECT_EQ(theLine.find("value"), theCase.itsValueAt) << theLine;
		EXPECT_EQ(theLine, column(theLabel + ":", 40) + " value\n");
	}
	// The option view writes the identifier and the label in 45 columns.
	Viewed theOptions({intField("::51", "Lease time"), textField("vendor:43", std::string(45, 'V'))},
	                  {{{"::51", "86400"}, {"vendor:43", "x"}}}, true);
	// The first text, "::51 Lease time:", has 16 characters and is padded to 45. The second is
	// longer than 45, so only the single blank separates it from its value.
	EXPECT_EQ(theOptions.print(false), column("::51 Lease time:", 45) + " 86400\n" + "vendor:43 " +
	                                       std::string(45, 'V') + ": x\n");
}

TEST(FieldListTableView, WhatAPrintLeavesOut)
{
	const std::list<qvFieldDef> theDefs{textField("t", "Text"), flagField("y", "Yes or no"),
	                                    addressArray("a", "Routers"), intField("n", "Number")};
	// Of the four fields only the number has something to show: an empty text, a yes/no field at 0
	// and an array without items all count as empty.
	Viewed theEmpty(theDefs, {{{"t", ""}, {"y", "0"}, {"a", ""}, {"n", "7"}}});
	EXPECT_EQ(theEmpty.print(false), column("Number:", 40) + " 7\n");
	EXPECT_EQ(theEmpty.print(true), column("Text:", 40) + " \n" + column("Yes or no:", 40) + " 0\n" +
	                                    column("Routers:", 40) + " \n" + column("Number:", 40) + " 7\n");

	// A yes/no field at 1 is printed; fields whose objects differ show so, and are never empty.
	Viewed theTwo(theDefs, {{{"t", "a"}, {"y", "1"}, {"n", "7"}}, {{"t", "b"}, {"y", "1"}, {"n", "8"}}});
	// Routers is missing because neither object has an address. The yes/no field is alike in both
	// and prints its value.
	EXPECT_EQ(theTwo.print(false), column("Text:", 40) + " <multiple values>\n" + column("Yes or no:", 40) +
	                                   " 1\n" + column("Number:", 40) + " <multiple values>\n");
}

TEST(FieldListTableView, ArraysAndStructures)
{
	// Every case uses the label "L", so only the value part of the line differs between them.
	struct printCase
	{
		const char* itsName;
		std::list<qvFieldDef> itsDefs;
		valueList itsValues;
		const char* itsValue;
	};
	std::list<qvFieldDef> theServer{wrapper("s", "L", qvFieldDef::type_struct), textField("s.1", "Host"),
	                                intField("s.2", "Port")};
	// Items and members are joined by a comma without a blank. A single structure has no item
	// number, so its values are stored as "s.1" and "s.2" directly.
	const printCase kCases[] = {
	    {"addresses", {addressArray("a", "L")}, {{"a", ""}, {"a.1", "10.0.0.1"}, {"a.2", "10.0.0.2"}},
	     "10.0.0.1,10.0.0.2"},
	    {"one address", {addressArray("a", "L")}, {{"a", ""}, {"a.1", "10.0.0.1"}}, "10.0.0.1"},
	    {"a structure", theServer, {{"s.1", "ns1"}, {"s.2", "53"}}, "ns1,53"},
	};
	for (const printCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsName);
		Viewed theEditor(theCase.itsDefs, {theCase.itsValues});
		EXPECT_EQ(theEditor.print(false), column("L:", 40) + " " + theCase.itsValue + "\n");
	}

	// Structures in an array: two members each are quoted, one member alone is not.
	Viewed thePairs(structArray("p", "Pairs", {"Name", "Value"}), {{}});
	// Commas outside quotes separate the pairs and commas inside separate the members, so this
	// text gives two items. The label is found although it is typed in small letters.
	EXPECT_TRUE(thePairs.itsView->setElement("pairs", "\"a,b\",\"c,d\""));
	EXPECT_EQ(thePairs.items("p"), 2u);
	// The print gives back exactly the text that was set.
	EXPECT_EQ(thePairs.print(false), column("Pairs:", 40) + " \"a,b\",\"c,d\"\n");
	// What a save writes back: each pair's two values once.
	thePairs.itsController.commit(nullptr);
	// The object began empty. It now has an entry for the array and, for each of the two pairs,
	// one for the item and two for its members: 1 + 2 x 3 = 7.
	EXPECT_EQ(thePairs.itsObjects[0], (valueList{{"p", "", true}, {"p.1", "", true}, {"p.1.1", "a", true},
	                                             {"p.1.2", "b", true}, {"p.2", "", true}, {"p.2.1", "c", true},
	                                             {"p.2.2", "d", true}}));
	Viewed theSingles(structArray("q", "Singles", {"Name"}), {{}});
	EXPECT_TRUE(theSingles.itsView->setElement("Singles", "x,y"));
	EXPECT_EQ(theSingles.print(false), column("Singles:", 40) + " x,y\n");
}
TEST(FieldListTableView, SettingFromACommand)
{
	// A null error means that the setting has to succeed. The item count is what the array holds
	// afterwards, and the printed text is compared only where two items are expected.
	struct setCase
	{
		const char* itsName;
		const char* itsText;
		const char* itsError;
		size_t itsItems;
		const char* itsPrinted;
	};
	const setCase kCases[] = {
	    {"two quoted pairs", "\"a,b\",\"c,d\"", nullptr, 2, "\"a,b\",\"c,d\""},
	    {"one value for a pair", "a", "Incorrect argument for a command.", 1, ""},
	    {"three values for a pair", "\"a,b,c\"", "Incorrect argument for a command.", 1, ""},
	    {"an open quote", "\"a,b", "Incorrect argument for a command.", 1, ""},
	    {"nothing", "", nullptr, 0, ""},
	};
	for (const setCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsName);
		Viewed theEditor(structArray("p", "Pairs", {"Name", "Value"}), {{{"p", ""}, {"p.1", ""}}});
		// The object already holds an item "p.1". One item afterwards shows that setting replaces
		// what is there and does not append.
		ASSERT_TRUE(theEditor.itsView->setElement("Pairs", "\"x,y\""));
		ASSERT_EQ(theEditor.items("p"), 1u);
		// Either way out is checked: a return must belong to a case without an error, and an
		// exception to one with an error.
		try
		{
			EXPECT_TRUE(theEditor.itsView->setElement("PAIRS", theCase.itsText));
			EXPECT_EQ(theCase.itsError, nullptr);
		}
		catch (const qvException& inError)
		{
			// Must stop here on null, because the message is compared with this pointer below.
			ASSERT_NE(theCase.itsError, nullptr) << inError.message().buildMessage();
			EXPECT_EQ(inError.code(), 2049);
			EXPECT_EQ(inError.message().buildMessage(), theCase.itsError);
		}
		if (std::string(theCase.itsText) == "\"a,b")
			continue;
		EXPECT_EQ(theEditor.items("p"), theCase.itsItems);
		if (theCase.itsItems == 2)
		{
			EXPECT_EQ(theEditor.print(false), column("Pairs:", 40) + " " + theCase.itsPrinted + "\n");
		}
	}

	// Plain fields take the text whole and check it with the field's own message.
	Viewed theFields({intField("n", "Number"), addressArray("a", "Routers"), textField("t", "Text")}, {{}});
	EXPECT_TRUE(theFields.itsView->setElement("routers", "10.0.0.1,10.0.0.2"));
	EXPECT_EQ(theFields.items("a"), 2u);
	// A comma separates nothing in a plain text field; it stays part of the value.
	EXPECT_TRUE(theFields.itsView->setElement("Text", "a b,c"));
	EXPECT_EQ(theFields.itsController.getElement("t")->getText(), "a b,c");
	EXPECT_TRUE(theFields.itsController.getElement("t")->isDirty());
	try
	{
		theFields.itsView->setElement("Number", "twelve");
		ADD_FAILURE() << "a text went into a number";
	}
	catch (const qvException& inError)
	{
		// The code is that of the other refusals. Only the text tells that the field itself turned
		// the value down.
		EXPECT_EQ(inError.code(), 2049);
		EXPECT_NE(inError.message().buildMessage(), "Incorrect argument for a command.");
	}
	// A refused address leaves the items set before it.
	EXPECT_THROW(theFields.itsView->setElement("Routers", "10.0.0.9,nowhere"), qvException);
	// Setting an array is not all or nothing. The first address has already replaced the old one
	// when the second is refused, and the count is still two.
	EXPECT_EQ(theFields.items("a"), 2u);
	EXPECT_EQ(theFields.itsController.getElement("a.1")->getText(), "10.0.0.9");
	// An unknown label is reported by the return value and throws nothing.
	EXPECT_FALSE(theFields.itsView->setElement("Nothing", "1"));
}

TEST(FieldListTableView, FindingAndClearing)
{
	// Two fields of one label are both cleared; an unknown label clears nothing.
	Viewed theEditor({textField("a", "Shared"), textField("b", "Shared"), textField("c", "Other")},
	                 {{{"a", "1"}, {"b", "2"}, {"c", "3"}}});
	EXPECT_TRUE(theEditor.itsView->clearElement("shared"));
	EXPECT_FALSE(theEditor.itsView->clearElement("Nothing"));
	// Clearing takes the entries out of the object at once; no commit is needed for it.
	EXPECT_EQ(theEditor.itsObjects[0], (valueList{{"c", "3"}}));
	EXPECT_EQ(theEditor.itsView->findTopLevelElement("Other").valid(), true);
	EXPECT_EQ(*theEditor.itsView->findTopLevelElement("OTHER"), theEditor.itsController.getElement("c"));

	struct findCase
	{
		const char* itsWord;
		const char* itsFound;
	};
	// The option view searches identifiers and not labels. A bare number stands for an option with
	// "::" in front, so "51" finds "::51", but "43" does not find "vendor:43", which needs its
	// prefix.
	const findCase kCases[] = {{"51", "::51"},        {"::51", "::51"},           {":51", nullptr},
	                           {"Lease time", nullptr}, {"VENDOR:43", "vendor:43"}, {"43", nullptr}};
	Viewed theOptions({intField("::51", "Lease time"), textField("vendor:43", "Vendor")}, {{}}, true);
	for (const findCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsWord);
		const xwFieldListTableView::elementTree::iterator theFound =
		    theOptions.itsView->findTopLevelElement(theCase.itsWord);
		// An iterator that is not valid must not be read, so a case without a match ends here.
		if (!theCase.itsFound)
		{
			EXPECT_FALSE(theFound.valid());
			continue;
		}
		ASSERT_TRUE(theFound.valid());
		EXPECT_EQ((*theFound)->getID(), theCase.itsFound);
	}
	EXPECT_TRUE(theOptions.itsView->setElement("51", "3600"));
	EXPECT_EQ(theOptions.itsController.getElement("::51")->getText(), "3600");
}

TEST(FieldListTableView, ValidatingAndRemovingElements)
{
	// A bad stored number is refused; arrays, structures and fields that differ are passed over.
	std::list<qvFieldDef> theDefs = structArray("p", "Pairs", {"Name", "Value"});
	theDefs.push_front(intField("n", "Number"));
	theDefs.push_back(addressArray("a", "Routers"));
	// With one object the bad number is a definite value and is checked.
	Viewed theBad(theDefs, {{{"n", "x"}, {"a", ""}, {"a.1", "10.0.0.1"}}});
	EXPECT_THROW(theBad.itsView->validateElements(), qvException);
	// The second object holds the same bad "x", but the two numbers differ, so the field is passed
	// over.
	Viewed theGood(theDefs, {{{"n", "1"}, {"a", ""}, {"a.1", "10.0.0.1"}}, {{"n", "x"}}});
	EXPECT_NO_THROW(theGood.itsView->validateElements());

	// Elements the editor removes leave the view before they are destroyed.
	EXPECT_TRUE(theGood.itsView->setElement("Routers", "10.0.0.1,10.0.0.2,10.0.0.3"));
	// The view's tree has to follow the editor's: the two items added by the longer list appear in
	// both.
	EXPECT_EQ(theGood.itsView->getTree().size(), theGood.itsController.getElementTree().size());
	theGood.itsController.clearElements();
	// One entry remains in the view, and it prints nothing even when empty fields are asked for.
	EXPECT_EQ(theGood.itsView->getTree().size(), 1u);
	EXPECT_EQ(theGood.print(true), "");
}

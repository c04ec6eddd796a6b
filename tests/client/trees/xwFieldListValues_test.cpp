/*
 * Checks single fields: which text an element takes for its type, what it stores, and what a
 * commit then writes to the object. Texts go through validate or setValue, which refuse one by
 * throwing the controller's exception with an element and a message, and a refused text leaves the
 * old one in place. Fields that were not set are not checked at commit, so odd stored values
 * survive. Arrays take several items in one text and check their bounds later than the items.
 */
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <string>
#include <vector>

#include "controllers/xwFieldListController.h"
#include "datastruct/qvFieldDef.h"
#include "datastruct/qvFieldValue.h"

namespace
{
typedef xwFieldListController::valueList valueList;

// The ID is fixed to "f", the name OneField looks up. The type is passed on as it is, so arrayOf
// can add the array bit to another type.
qvFieldDef kindDef(un32 inType, const std::string& inLabel)
{
	qvFieldDef theDef;
	theDef.setID("f");
	theDef.setType(inType);
	theDef.setLabel(inLabel);
	return theDef;
}

qvFieldDef intRange(int64 inMin, int64 inMax)
{
	qvFieldDef theDef;
	theDef.setupAsInt("f", "Number", "", "", false, false, inMin, inMax);
	return theDef;
}

// With a value key, entries such as "2:beta" are matched by the part after the colon, ignoring
// case, so "BETA" passes. Without one the whole entry has to match exactly, and "One" is refused
// where the list has "one".
qvFieldDef pickText(const std::list<std::string>& inPicklist, const std::string& inValueKey, bool inDomain)
{
	qvFieldDef theDef;
	theDef.setupAsStr("f", "Mode", "", "", false, false, false, inDomain, inPicklist.empty() ? nullptr : &inPicklist);
	theDef.setAuxText2(inValueKey);
	return theDef;
}

qvFieldDef arrayOf(un32 inType, un32 inMin, un32 inMax)
{
	qvFieldDef theDef = kindDef(inType | qvFieldDef::type_array, "Servers");
	theDef.setArrayMin(inMin);
	theDef.setArrayMax(inMax);
	return theDef;
}

// One field "f" of one object.
struct OneField
{
	// Keeps its own copy of the object and gives the controller its address, so results are read
	// from itsObject. It runs without a view; setup accepts null for that.
	OneField(const qvFieldDef& inDef, const valueList& inObject = {}) : itsObject(inObject)
	{
		itsController.setDefinition({inDef});
		itsController.addObject(&itsObject);
		itsController.setup(nullptr);
	}
	xwFieldListControllerElement& field() { return *itsController.getElement("f"); }
	// The refusal's text as shown (the message builder ends a sentence with a full stop), or ""
	// when the text is accepted.
	std::string refusal(const std::function<void()>& inAction)
	{
		try
		{
			inAction();
			return "";
		}
		catch (const xwFieldListController::exception& inError)
		{
			EXPECT_EQ(inError.code(), 2049);
			// Keeps its value when a later action succeeds, so read it right after a refusal.
			// Exceptions of other kinds are not caught here and fail the test.
			itsRefused = inError.itsElement;
			return inError.message().buildMessage();
		}
	}
	std::string members()
	{
		std::vector<xwFieldListControllerElement*> theMembers;
		itsController.getChildren(&field(), theMembers);
		std::string theText;
		for (const xwFieldListControllerElement* theMember : theMembers)
			theText += (theText.empty() ? "" : " ") + theMember->getText();
		return theText;
	}

	valueList itsObject;
	xwFieldListController itsController;
	xwFieldListControllerElement* itsRefused = nullptr;
};
}

TEST(FieldListValues, TextsByKind)
{
	struct valueCase
	{
		qvFieldDef itsDef;
		const char* itsText;
		const char* itsRefusal;
	};
	const valueCase kCases[] = {
	    {kindDef(qvFieldDef::type_hexStr, "Key"), "0a1", "\"0a1\" is not a hexadecimal value."},
	    {kindDef(qvFieldDef::type_hexStr, "Key"), "0g", "\"0g\" is not a hexadecimal value."},
	    {kindDef(qvFieldDef::type_hexStr, "Key"), "0A1b", ""},
	    {intRange(1, 0xFFFFFFFF), "0", "The minimum allowed value is 1."},
	    {intRange(0, 0xFFFFFFFF), "-1", "Please enter a positive number."},
	    {intRange(0, 100), "101", "The maximum allowed value is 100."},
	    {intRange(10, 100), "5", "Please enter a number in the range 10 to 100."},
	    {intRange(10, 100), "101", "Please enter a number in the range 10 to 100."},
	    {intRange(10, 100), "100", ""},
	    {intRange(-5, 5), "-5", ""},
	    {intRange(0, 100), "12x", "\"12x\" is not a valid number."},
	    {kindDef(qvFieldDef::type_ipv4, "Address"), "0.0.0.0", "\"0.0.0.0\" is not a legal IPv4 address."},
	    {kindDef(qvFieldDef::type_ipv4, "Address"), "fe80::1", "\"fe80::1\" is not a legal IPv4 address."},
	    {kindDef(qvFieldDef::type_ipv4, "Address"), "10.0.0.1", ""},
	    {kindDef(qvFieldDef::type_ipv6, "Address"), "10.0.0.1", "\"10.0.0.1\" is not a legal IPv6 address."},
	    {kindDef(qvFieldDef::type_ipv6, "Address"), "fe80::1", ""},
	    {kindDef(qvFieldDef::type_ip, "Address"), "10.0.0.1", ""},
	    {kindDef(qvFieldDef::type_ip, "Address"), "fe80::1", ""},
	    {kindDef(qvFieldDef::type_ip, "Address"), "x", "\"x\" is not a legal IP address."},
	    {kindDef(qvFieldDef::type_ip, "Address"), "::", "\"::\" is not a legal IP address."},
	    {kindDef(qvFieldDef::type_subnetMask, "Mask"), "255.255.255.0", ""},
	    {kindDef(qvFieldDef::type_subnetMask, "Mask"), "255.255.255.255", ""},
	    {kindDef(qvFieldDef::type_subnetMask, "Mask"), "255.0.255.0", "\"255.0.255.0\" is not a legal subnet mask."},
	    {kindDef(qvFieldDef::type_subnetMask, "Mask"), "0.0.0.0", "\"0.0.0.0\" is not a legal subnet mask."},
	    {kindDef(qvFieldDef::type_subnet, "Subnet"), "10.0.0.0/24", ""},
	    {kindDef(qvFieldDef::type_subnet, "Subnet"), "x", "\"x\" is not a legal subnet."},
	    {kindDef(8192, "MAC"), "00:11:22:33:44:55", ""},
	    {kindDef(8192, "MAC"), "00:11:22", "\"00:11:22\" is not a MAC address."},
	    {kindDef(qvFieldDef::type_ipDomain, "Host"), "ns1.example.com", ""},
	    {kindDef(qvFieldDef::type_ipDomain, "Host"), "10.0.0.1", ""},
	    {kindDef(qvFieldDef::type_ipDomain, "Host"), "a..b",
	     "\"a..b\" is neither a legal IP address nor a legal domain name."},
	    {pickText({"one", "two"}, "", false), "three", "\"three\" is not a legal value."},
	    {pickText({"one", "two"}, "", false), "One", "\"One\" is not a legal value."},
	    {pickText({"one", "two"}, "", false), "two", ""},
	    {pickText({"one", "two"}, "", false), "<please select a value>", "Please select a value for \"Mode\"."},
	    {pickText({"1:alpha", "2:beta"}, "key", false), "BETA", ""},
	    {pickText({"1:alpha", "2:beta"}, "key", false), "gamma", "\"gamma\" is not a legal value."},
	    {pickText({}, "", true), "a..b", "\"a..b\" is not a legal domain name."},
	    {pickText({}, "", true), "host.example.com", ""},
	    {pickText({}, "", false), "a..b", ""},
	};
	for (const valueCase& theCase : kCases)
	{
		OneField theField(theCase.itsDef);
		EXPECT_EQ(theField.refusal([&] { theField.field().validate(theCase.itsText); }), theCase.itsRefusal)
		    << theCase.itsText;
		// The empty text is always accepted.
		EXPECT_EQ(theField.refusal([&] { theField.field().validate(""); }), "") << theCase.itsText;
		// A refused text leaves the element as it was; an accepted one is its new text.
		theField.refusal([&] { theField.field().setValue(theCase.itsText); });
		// An accepted text is kept as typed: "BETA" stays in capitals and is not replaced by the
		// entry "2:beta".
		EXPECT_EQ(theField.field().getText(), *theCase.itsRefusal ? "" : theCase.itsText) << theCase.itsText;
		EXPECT_EQ(theField.field().isDirty(), *theCase.itsRefusal == 0) << theCase.itsText;
	}
}

TEST(FieldListValues, YesNoFieldsTakeATruthWordAsOneOrZero)
{
	struct flagCase
	{
		const char* itsText;
		// The element's text afterwards; null when the text is refused.
		const char* itsStored;
	};
	const flagCase kCases[] = {{"Yes", "1"}, {"TRUE", "1"}, {"on", "1"}, {"1", "1"},      {"no", "0"},
	                           {"Off", "0"}, {"y", "1"},    {"F", "0"},  {"", ""},        {"maybe", nullptr},
	                           {"2", nullptr}};
	for (const flagCase& theCase : kCases)
	{
		OneField theField(kindDef(qvFieldDef::type_flag, "On"));
		const std::string theBefore = theField.field().getText();
		const std::string theRefusal = theField.refusal([&] { theField.field().setValue(theCase.itsText); });
		if (!theCase.itsStored)
		{
			EXPECT_EQ(theRefusal, "Value for \"On\" is not a valid boolean flag.") << theCase.itsText;
			EXPECT_EQ(theField.field().getText(), theBefore) << theCase.itsText;
			EXPECT_FALSE(theField.field().isDirty()) << theCase.itsText;
			continue;
		}
		EXPECT_EQ(theRefusal, "") << theCase.itsText;
		// Whether the element is marked is not checked here, because a word for 0 can match what
		// the field already holds.
		EXPECT_EQ(theField.field().getText(), theCase.itsStored) << theCase.itsText;
	}
}

TEST(FieldListValues, ACommitChecksWhatWasSetAndLeavesFieldsLeftAloneAsRead)
{
	// Values another client stored that this editor would refuse: a yes/no "2", a number out of
	// its range.
	qvFieldDef theNumber = intRange(1, 10);
	theNumber.setID("n");
	qvFieldDef theText = pickText({}, "", false);
	theText.setID("t");
	valueList theObject{{"f", "2"}, {"n", "0"}, {"t", "x"}};
	xwFieldListController theController;
	theController.setDefinition({kindDef(qvFieldDef::type_flag, "On"), theNumber, theText});
	theController.addObject(&theObject);
	theController.setup(nullptr);
	xwFieldListControllerElement* theRefused = nullptr;
	const auto commitRefusal = [&]() -> std::string {
		try
		{
			theController.commit(nullptr);
			return "";
		}
		catch (const xwFieldListController::exception& inError)
		{
			theRefused = inError.itsElement;
			return inError.message().buildMessage();
		}
	};

	// Nothing was set, so "2" and "0" pass unchecked although each would be refused as a new text.
	// Checking them here would keep a user from saving an object because of a field they never
	// touched.
	EXPECT_EQ(commitRefusal(), "");
	EXPECT_EQ(theObject, (valueList{{"f", "2"}, {"n", "0"}, {"t", "x"}}));
	theController.getElement("t")->setValue("y");
	EXPECT_EQ(commitRefusal(), "");
	EXPECT_EQ(theObject, (valueList{{"f", "2"}, {"n", "0"}, {"t", "y", true}}));
	// Every field marked as set (a new object): each is checked.
	theController.setDirty();
	// Elements are checked in definition order, so the yes/no field stops the commit before the
	// number out of range is reached.
	EXPECT_EQ(commitRefusal(), "Value for \"On\" is not a valid boolean flag.");
	EXPECT_EQ(theRefused, theController.getElement("f"));
}

TEST(FieldListValues, HexTextsLoseTheirSeparatorsAndSwitchToASCII)
{
	OneField theField(kindDef(qvFieldDef::type_hexStr, "Key"));
	EXPECT_EQ(theField.field().getBinaryEncoding(), xwFieldListControllerElement::encoding_hex);
	theField.field().setValue("0a:1b:2c");
	EXPECT_EQ(theField.field().getText(), "0a1b2c");
	EXPECT_EQ(theField.refusal([&] { theField.field().setValue("0a1"); }), "\"0a1\" is not a hexadecimal value.");
	EXPECT_EQ(theField.field().getText(), "0a1b2c");

	// Converts the text it is given and returns the result; the element's own 0a1b2c plays no
	// part. Two digits make one character: 41, 42 and 43 are A, B and C.
	EXPECT_EQ(theField.field().setBinaryEncoding(xwFieldListControllerElement::encoding_ascii, "414243"), "ABC");
	EXPECT_EQ(theField.field().setBinaryEncoding(xwFieldListControllerElement::encoding_hex, "ABC"), "414243");
	// The switch to ASCII is needed first, as the next call reads its text in the encoding in
	// force until then: "xy" is two characters, 78 and 79 in hexadecimal.
	theField.field().setBinaryEncoding(xwFieldListControllerElement::encoding_ascii, "6162");
	EXPECT_EQ(theField.field().setBinaryEncoding(xwFieldListControllerElement::encoding_hex, "xy"), "7879");
	EXPECT_EQ(theField.refusal([&] {
		theField.field().setBinaryEncoding(xwFieldListControllerElement::encoding_ascii, "zz");
	}),
	          "\"zz\" is not a hexadecimal value.");
	// Shown as ASCII, an entry is stored as its hexadecimal form.
	theField.field().setBinaryEncoding(xwFieldListControllerElement::encoding_ascii, "");
	// The getter returns the stored form, so A and B come back as 41 and 42 even while the element
	// is shown as ASCII.
	theField.field().setValue("AB");
	EXPECT_EQ(theField.field().getText(), "4142");
	EXPECT_EQ(xwFieldListControllerElement::stripHexSeparators("a:b::c"), "abc");
}

TEST(FieldListValues, ArraysTakeBlankSeparatedItems)
{
	OneField theField(arrayOf(qvFieldDef::type_ip, 0, 0xFFFFFFFF),
	                  {{"f", ""}, {"f.1", "192.168.0.1"}});
	EXPECT_EQ(theField.members(), "192.168.0.1");
	theField.field().setValue("10.0.0.1 10.0.0.2");
	EXPECT_EQ(theField.members(), "10.0.0.1 10.0.0.2");
	// The good first item is not taken over either: the items are checked before the members are
	// touched. The refusal names the array, not a member, since no member exists for "x".
	EXPECT_EQ(theField.refusal([&] { theField.field().setValue("10.0.0.1 x"); }), "\"x\" is not a legal IP address.");
	EXPECT_EQ(theField.itsRefused, &theField.field());
	EXPECT_EQ(theField.members(), "10.0.0.1 10.0.0.2");
	EXPECT_EQ(theField.refusal([&] { theField.field().setValue("\"10.0.0.1"); }), "Syntax error in field \"Servers\".");
	EXPECT_EQ(theField.members(), "10.0.0.1 10.0.0.2");
	theField.itsController.commit(nullptr);
	EXPECT_EQ(theField.itsObject, (valueList{{"f", "", true}, {"f.1", "10.0.0.1", true}, {"f.2", "10.0.0.2", true}}));
	EXPECT_EQ(theField.itsController.getAggregateValue(&theField.field()), "10.0.0.1 10.0.0.2");
	theField.field().setValue("");
	EXPECT_EQ(theField.members(), "");
}

TEST(FieldListValues, ArrayBounds)
{
	struct boundsCase
	{
		un32 itsMin;
		un32 itsMax;
		const char* itsItems;
		const char* itsRefusal;
	};
	// The minimum applies once there is at least one member, so bounds of 2 to 3 still allow an
	// empty array.
	const boundsCase kCases[] = {
	    {2, 3, "10.0.0.1", "The array \"Servers\" should have at least 2 elements."},
	    {2, 3, "10.0.0.1 10.0.0.2 10.0.0.3 10.0.0.4", "The array \"Servers\" should have at most 3 elements."},
	    {2, 3, "10.0.0.1 10.0.0.2", ""},
	    {2, 3, "", ""},
	    {0, 1, "10.0.0.1 10.0.0.2", "The array \"Servers\" should have at most 1 elements."},
	    {0, 0xFFFFFFFF, "10.0.0.1 10.0.0.2 10.0.0.3", ""},
	};
	for (const boundsCase& theCase : kCases)
	{
		OneField theField(arrayOf(qvFieldDef::type_ip, theCase.itsMin, theCase.itsMax));
		// Takes the wrong number of items without complaint; the count is checked by validate
		// without a text and by commit, so an array may be out of bounds while it is being edited.
		theField.field().setValue(theCase.itsItems);
		EXPECT_EQ(theField.refusal([&] { theField.field().validate(); }), theCase.itsRefusal) << theCase.itsItems;
		if (*theCase.itsRefusal)
		{
			// The error points to a member, f.1, though it concerns the array as a whole, unlike a
			// bad item in setValue, which names the array itself.
			EXPECT_EQ(theField.itsRefused, theField.itsController.getElement("f.1")) << "the first member is named";
			EXPECT_EQ(theField.refusal([&] { theField.itsController.commit(nullptr); }), theCase.itsRefusal);
		}
	}
}

TEST(FieldListValues, MultipleValuesOnAPicklistKeepTheObjectsOwnValues)
{
	const std::list<std::string> thePicklist{"one", "two"};
	qvFieldDef theDef;
	theDef.setupAsStr("f", "Mode", "", "", false, false, false, false, &thePicklist);
	valueList theFirst{{"f", "one"}};
	valueList theSecond{{"f", "two"}};
	xwFieldListController theController;
	theController.setDefinition({theDef});
	theController.addObject(&theFirst);
	theController.addObject(&theSecond);
	theController.setup(nullptr);
	xwFieldListControllerElement& theField = *theController.getElement("f");
	EXPECT_TRUE(theField.hasMultipleValues());
	theField.setValue("one");
	EXPECT_FALSE(theField.hasMultipleValues());
	EXPECT_EQ(theField.getText(), "one");
	// Choosing this entry takes back the "one" set before: the element returns to its state with
	// two values, and the commit leaves "one" and "two" in their objects. Treated as ordinary
	// text, it would end up in both.
	theField.setValue("<multiple values>");
	EXPECT_TRUE(theField.hasMultipleValues());
	theController.commit(nullptr);
	EXPECT_EQ(theFirst, valueList{qvFieldValue("f", "one")});
	EXPECT_EQ(theSecond, valueList{qvFieldValue("f", "two")});
	// Setting the text it has marks nothing; the empty text clears and marks.
	OneField theOne(kindDef(qvFieldDef::type_ip, "Address"), {{"f", "10.0.0.1"}});
	theOne.field().setValue("10.0.0.1");
	EXPECT_FALSE(theOne.field().isDirty());
	theOne.field().setValue("");
	EXPECT_TRUE(theOne.field().isDirty());
	EXPECT_EQ(theOne.field().getText(), "");
	theOne.itsController.commit(nullptr);
	// Clearing a single field keeps its pair, with an empty value and the flag, whereas clearing
	// an array takes the member pairs away.
	EXPECT_EQ(theOne.itsObject, valueList{qvFieldValue("f", "", true)});
}

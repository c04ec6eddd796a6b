/*
 * Checks how custom field values are merged, edited, validated and converted. The CustomFieldTest
 * fixture registers seven definitions for object type 6 in gConfig, and calls that are given the
 * number 6 read them from there. muxCustomFields merges the values of one or more objects into one
 * entry list, edits go into the entries, and demuxCustomFields writes them back to each object.
 * The later tests turn the same definitions and values into generic qvFieldDef and qvFieldValue
 * lists and back, and read and write them as XML.
 */
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "client/folders/xwFolderCacheFixture.h"
#include "controllers/xwCustomFieldUtil.h"
#include "datastruct/qvFieldDef.h"
#include "datastruct/qvFieldValue.h"
#include "messages/qvException.h"
#include "support/qvAssertionCapture.h"
#include "util/qvXMLStreamWriter.h"
#include "util/qvXMLUtil.h"

using namespace xwtest;

namespace
{
typedef xwCustomFieldUtil cfu;
typedef std::vector<std::string> texts;

// A field with list items becomes a strict list, and one without items does not. The type numbers
// used in these tests are 0 for text, 1 for yes/no, 2 for an IP address and 3 for a number.
vuzCustomField definition(un32 inID, const std::string& inName, un32 inType = 0, bool inMandatory = false,
                          const texts& inList = {}, const std::string& inDefault = "")
{
	vuzCustomField theField;
	theField.fieldId = inID;
	theField.objectType = 6;
	theField.name = inName;
	theField.fieldType = inType;
	theField.mandatory = inMandatory;
	theField.defaultValue = inDefault;
	theField.strictList = !inList.empty();
	for (const std::string& theItem : inList)
		theField.listItems.push_back({0, theItem});
	return theField;
}

std::string valueOf(const std::vector<vuzCustomFieldValue>& inValues, un32 inFieldID)
{
	const vuzCustomFieldValue* const theValue = cfu::findField(inFieldID, inValues);
	return theValue ? theValue->value : "<none>";
}

// Owner (text), Colour (list X, Y), Contact (mandatory text), Notes (multi-line), Enabled (yes/no),
// Gateway (IP), Rack (number, restricted, default 7), for IP ranges.
class CustomFieldTest : public ObjectCacheTest
{
protected:
	void SetUp() override
	{
		ObjectCacheTest::SetUp();
		itsDefinitions = {definition(1, "Owner"),
		                  definition(2, "Colour", 0, false, {"X", "Y"}),
		                  definition(3, "Contact", 0, true),
		                  definition(4, "Notes"),
		                  definition(5, "Enabled", 1),
		                  definition(6, "Gateway", 2),
		                  definition(7, "Rack", 3, false, {}, "7")};
		itsDefinitions[3].multiLine = true;
		itsDefinitions[6].readOnly = 1;
		gConfig.setCustomFieldDefinition(6, itsDefinitions);
	}
	std::vector<vuzCustomField> itsDefinitions;
};
}

TEST_F(CustomFieldTest, TwoObjectsAsOneList)
{
	std::vector<vuzCustomFieldValuesObjectID> theObjects = {{10, {{1, "alice"}, {2, "X"}, {3, "c"}}},
	                                                        {11, {{1, "bob"}, {2, "X"}}}};
	std::vector<cfu::fieldEntry> theEntries;
	// Gives one entry per definition, in their order, so the entry at index 0 belongs to field 1.
	// Values that differ give the text "<multiple values>" and set isMixed; equal ones give the
	// value itself.
	cfu::muxCustomFields(6, theObjects, theEntries);
	ASSERT_EQ(theEntries.size(), 7u);
	EXPECT_EQ(theEntries[0].value, "<multiple values>");
	EXPECT_TRUE(theEntries[0].isMixed);
	EXPECT_EQ(theEntries[1].value, "X");
	EXPECT_FALSE(theEntries[1].isMixed);
	// Contact is empty for the second object.
	EXPECT_TRUE(theEntries[2].missingMandatory);
	EXPECT_TRUE(theEntries[2].isMixed);
	// Rack is empty in spite of its default of 7, because both objects have other values. The
	// default shows up further down, for an object without any values.
	EXPECT_TRUE(theEntries[6].restricted);
	EXPECT_EQ(theEntries[6].value, "");

	// Demuxed unchanged: no value changes; the object that had no Contact gets the field's
	// default (empty) for the mixed entry.
	const std::vector<vuzCustomFieldValuesObjectID> theBefore = theObjects;
	// The marker for mixed values means that each object keeps its own. Object 11 gains Contact
	// only and so ends with 3 values; the empty entries for Notes and others add nothing.
	cfu::demuxCustomFields(theEntries, theObjects);
	EXPECT_TRUE(cfu::equal(theObjects[0].values, theBefore[0].values));
	EXPECT_EQ(theObjects[1].values.size(), 3u);
	EXPECT_EQ(valueOf(theObjects[1].values, 1), "bob");
	EXPECT_EQ(valueOf(theObjects[1].values, 3), "");

	// Owner set to a third value: both objects get it; the mixed Contact is left as it was.
	cfu::findEntryField("OWNER", theEntries)->value = "carol";
	cfu::demuxCustomFields(theEntries, theObjects);
	EXPECT_EQ(valueOf(theObjects[0].values, 1), "carol");
	EXPECT_EQ(valueOf(theObjects[1].values, 1), "carol");
	EXPECT_EQ(valueOf(theObjects[0].values, 3), "c");
	EXPECT_EQ(valueOf(theObjects[1].values, 3), "");
	EXPECT_FALSE(cfu::equal(theObjects, theBefore));

	// An object without values shows the defaults; a mixed entry gives a new value the default.
	std::vector<cfu::fieldEntry> theDefaults;
	cfu::muxCustomFields(6, std::vector<vuzCustomFieldValue>{}, theDefaults);
	EXPECT_EQ(theDefaults[6].value, "7");
	std::vector<vuzCustomFieldValue> theOne;
	// The marker is never stored as a value. This object has no Rack of its own to keep, so it
	// gets the default, 7. Colour stays absent because its entry is empty.
	theDefaults[6].value = "<multiple values>";
	theDefaults[0].value = "dave";
	cfu::demuxCustomFields(theDefaults, theOne);
	EXPECT_EQ(valueOf(theOne, 1), "dave");
	EXPECT_EQ(valueOf(theOne, 7), "7");
	EXPECT_EQ(valueOf(theOne, 2), "<none>");
}

TEST_F(CustomFieldTest, ListChoices)
{
	struct choicesCase
	{
		const char* itsName;
		bool itsMandatory;
		std::vector<std::vector<vuzCustomFieldValue>> itsObjects;
		texts itsChoices;
	};
	// Two different values put the marker and a blank in front, and Z, which is outside the list,
	// is not offered. Z as the only value is added at the end. A mandatory field has no blank once
	// it is set; when one object lacks the value, as the second does in the last case, both the
	// marker and the blank are there.
	const std::vector<choicesCase> theCases = {
	    {"X and Z", false, {{{2, "X"}}, {{2, "Z"}}}, {"<multiple values>", "", "X", "Y"}},
	    {"Z alone", false, {{{2, "Z"}}}, {"", "X", "Y", "Z"}},
	    {"mandatory and set", true, {{{2, "Y"}}}, {"X", "Y"}},
	    {"mandatory and empty for one", true, {{{2, "Y"}}, {{1, "o"}}}, {"<multiple values>", "", "X", "Y"}},
	};
	for (const choicesCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsName);
		std::vector<vuzCustomField> theDefinitions = {definition(2, "Colour", 0, theCase.itsMandatory, {"X", "Y"})};
		std::vector<cfu::fieldEntry> theEntries;
		// Objects are merged one at a time. The last argument is true only for the first object,
		// which starts the entries; later ones are merged into them.
		for (size_t i = 0; i < theCase.itsObjects.size(); ++i)
			cfu::muxCustomFields(theDefinitions, theCase.itsObjects[i], theEntries, i == 0);
		ASSERT_EQ(theEntries.size(), 1u);
		EXPECT_EQ(theEntries[0].choices, theCase.itsChoices);
	}
}

TEST_F(CustomFieldTest, ValueChecks)
{
	std::vector<cfu::fieldEntry> theEntries;
	cfu::muxCustomFields(6, std::vector<vuzCustomFieldValuesObjectID>{{1, {{3, "c"}}}, {2, {{1, "o"}}}}, theEntries);
	struct legalCase
	{
		un32 itsField;
		const char* itsValue;
		bool itsLegal;
	};
	// Line breaks are legal in Notes, the multi-line field, but not in Owner, and tabs in neither.
	// 99999999999 is all digits but too big for 32 bits. Empty text is fine for fields that are
	// not mandatory, and the marker is legal for Owner because it leaves the values alone.
	const std::vector<legalCase> theCases = {
	    {1, "plain", true},          {1, "two\nlines", false}, {1, "cr\rhere", false}, {1, "tab\there", false},
	    {4, "two\nlines", true},     {4, "tab\there", false},  {5, "yes", true},       {5, "maybe", false},
	    {6, "192.0.2.1", true},      {6, "2001:db8::1", true}, {6, "300.1.1.1", false}, {7, "-12", true},
	    {7, "12a", false},           {7, "99999999999", false}, {1, "", true},         {1, "<multiple values>", true},
	    // Contact is mandatory and empty for one object: a real value is needed.
	    {3, "<multiple values>", false}, {3, "someone", true}, {2, "X", true},         {2, "Z", false},
	    {2, "", true},
	};
	for (const legalCase& theCase : theCases)
		EXPECT_EQ(cfu::isLegalValue(cfu::findEntryField(theCase.itsField, theEntries), theCase.itsValue),
		          theCase.itsLegal)
		    << theCase.itsField << " " << theCase.itsValue;
	EXPECT_FALSE(cfu::isLegalValue(nullptr, "x"));

	// List values below a parent field end in ":value".
	cfu::fieldEntry theChild;
	theChild.isList = true;
	theChild.parentField = "Region";
	// The choice is a full path, but the value is only its last part, compared with letter case.
	// An empty list of choices allows nothing.
	theChild.choices = {"Europe:Oslo"};
	EXPECT_TRUE(cfu::isLegalValue(&theChild, "Oslo"));
	EXPECT_FALSE(cfu::isLegalValue(&theChild, "oslo"));
	theChild.choices.clear();
	EXPECT_FALSE(cfu::isLegalValue(&theChild, "Oslo"));

	const cfu::fieldEntry* const theContact = cfu::findEntryField(3, theEntries);
	EXPECT_TRUE(cfu::isMissingMandatoryValue(theContact, ""));
	EXPECT_TRUE(cfu::isMissingMandatoryValue(theContact, "<please SELECT a value>"));
	EXPECT_FALSE(cfu::isMissingMandatoryValue(theContact, "x"));
	EXPECT_FALSE(cfu::isMissingMandatoryValue(cfu::findEntryField(1, theEntries), ""));
	cfu::fieldEntry theEmpty;
	// Contact holds the marker here, which is not empty, so no empty field is reported even though
	// one object lacks the value. Once the entry is emptied it is found, and the second form also
	// hands out that entry.
	EXPECT_FALSE(cfu::hasEmptyMandatoryFields(theEntries));
	theEntries[2].value = "";
	EXPECT_TRUE(cfu::hasEmptyMandatoryFields(theEntries, theEmpty));
	EXPECT_EQ(theEmpty.name, "Contact");
}

TEST_F(CustomFieldTest, TextsAndLists)
{
	const std::vector<vuzCustomField> theThree = {definition(1, "A"), definition(2, "B"), definition(3, "C")};
	EXPECT_EQ(cfu::buildString(theThree, {{1, "value"}}, ';'), "value;;");
	EXPECT_EQ(cfu::buildString({}, {{1, "value"}}, ';'), "");
	// The output follows the definitions, not the values: x for field 1, 3 bars up to field 4,
	// then 3 more for the empty fields 5 to 7. The line break becomes a blank.
	EXPECT_EQ(cfu::buildString(itsDefinitions, {{4, "two\nlines"}, {1, "x"}}, '|'), "x|||two lines|||");

	const texts theItems = {"Europe:Norway:Oslo", "Europe:Norway:Bergen", "Europe:Spain", "Asia:Japan", "europe:Italy"};
	for (const char* thePrefix : {"Europe", "Europe:", "EUROPE"})
	{
		texts theLevels = {"stale"};
		// Takes the next level below the prefix. Norway appears twice in the items but once in the
		// result, Oslo and Bergen lie one level deeper, and europe:Italy counts because letter
		// case is ignored. The stale content is replaced.
		cfu::extractMatchingSubset(theItems, thePrefix, theLevels);
		EXPECT_EQ(theLevels, (texts{"Norway", "Spain", "Italy"})) << thePrefix;
	}
	texts theNext;
	cfu::extractMatchingSubset(theItems, "europe:norway", theNext);
	EXPECT_EQ(theNext, (texts{"Oslo", "Bergen"}));

	std::vector<vuzCustomFieldValue> theValues = {{1, "a"}};
	// The name is resolved through the definitions of the object type, without letter case. Owner
	// is overwritten and Notes is added, so 2 values result. An unknown name, or a type without
	// such a field, returns false and changes nothing.
	EXPECT_TRUE(cfu::updateCustomFieldValue(theValues, 6, "owner", "b"));
	EXPECT_TRUE(cfu::updateCustomFieldValue(theValues, 6, "Notes", "n"));
	EXPECT_FALSE(cfu::updateCustomFieldValue(theValues, 6, "Nothing", "z"));
	EXPECT_FALSE(cfu::updateCustomFieldValue(theValues, 4, "Owner", "z"));
	ASSERT_EQ(theValues.size(), 2u);
	EXPECT_EQ(valueOf(theValues, 1), "b");
	EXPECT_EQ(valueOf(theValues, 4), "n");
	EXPECT_TRUE(cfu::isBlank({{1, ""}, {2, ""}}));
	EXPECT_TRUE(cfu::isBlank({}));
	EXPECT_FALSE(cfu::isBlank({{1, ""}, {2, "x"}}));
	EXPECT_FALSE(cfu::equal(std::vector<vuzCustomFieldValue>{{1, "a"}, {2, "b"}},
	                        std::vector<vuzCustomFieldValue>{{2, "b"}, {1, "a"}}));
}

TEST_F(CustomFieldTest, GenericDefinitionsAndValues)
{
	std::list<qvFieldDef> theDefinitions;
	std::map<unsigned, std::list<qvFieldValue>> theValues;
	// All seven definitions are converted, but values only where they are set: object 10 gets 2
	// values, in the given order with field 5 first.
	cfu::customFieldListToFieldValueList(itsDefinitions,
	                                     {{10, {{5, "1"}, {1, "o"}}}, {11, {{5, "yes"}}}, {12, {{5, "No"}}}},
	                                     theDefinitions, theValues, false, "");
	ASSERT_EQ(theDefinitions.size(), 7u);
	const qvFieldDef& theColour = *std::next(theDefinitions.begin());
	EXPECT_EQ(theColour.getID(), "2");
	EXPECT_EQ(theColour.getLabel(), "Colour");
	EXPECT_EQ(theColour.getType(), un32(qvFieldDef::type_str));
	EXPECT_EQ(theColour.getPicklist(), (std::list<std::string>{"X", "Y"}));
	const qvFieldDef& theRack = theDefinitions.back();
	EXPECT_EQ(theRack.getType(), un32(qvFieldDef::type_int));
	EXPECT_TRUE(theRack.getAuxFlag());
	EXPECT_EQ(theRack.getDefaultValue(), "7");
	EXPECT_EQ(std::next(theDefinitions.begin(), 4)->getType(), un32(qvFieldDef::type_flag));
	ASSERT_EQ(theValues[10].size(), 2u);
	EXPECT_EQ(theValues[10].front().getID(), "5");
	// A yes/no value is held as the editor's 1 or 0, whatever word the central server sent.
	EXPECT_EQ(theValues[10].front().getValue(), "1");
	EXPECT_EQ(theValues[11].front().getValue(), "1");
	EXPECT_EQ(theValues[12].front().getValue(), "0");

	// Back again: yes/no fields come back as Yes and No, so that a value read and written back
	// unchanged keeps its meaning; unknown names are dropped.
	theValues[11].emplace_back("99", "dropped");
	std::vector<vuzCustomFieldValuesObjectID> theObjects;
	// The definitions tell the conversion that field 5 is a yes/no field, so its 1 turns into Yes.
	// The value with ID 99 matches no definition, so object 11 ends with one value.
	cfu::fieldValueListToCustomFieldList(theDefinitions, theValues, theObjects, "");
	ASSERT_EQ(theObjects.size(), 3u);
	EXPECT_EQ(valueOf(theObjects[0].values, 5), "Yes");
	EXPECT_EQ(valueOf(theObjects[0].values, 1), "o");
	EXPECT_EQ(valueOf(theObjects[1].values, 5), "Yes");
	EXPECT_EQ(theObjects[1].values.size(), 1u);
	EXPECT_EQ(valueOf(theObjects[2].values, 5), "No");
	// A yes/no default is held the same way.
	std::vector<vuzCustomField> theWithDefault = itsDefinitions;
	theWithDefault[4].defaultValue = "Yes";
	std::list<qvFieldDef> theDefaulted;
	std::map<unsigned, std::list<qvFieldValue>> theNoValues;
	cfu::customFieldListToFieldValueList(theWithDefault, {}, theDefaulted, theNoValues, false, "");
	EXPECT_EQ(std::next(theDefaulted.begin(), 4)->getDefaultValue(), "1");

	// With a prefix and with field names.
	std::list<qvFieldDef> thePrefixed;
	cfu::customFieldDefToFieldDef(6, thePrefixed, false, "cf_");
	EXPECT_EQ(thePrefixed.front().getID(), "cf_1");
	std::list<qvFieldDef> theNamed;
	cfu::customFieldDefToFieldDef(6, theNamed, true, nullptr);
	EXPECT_EQ(theNamed.front().getID(), "Owner");
	// theObjects still has three objects from the earlier call, and they are replaced. CF_1 is no
	// ID in thePrefixed, so it is dropped; cf_2 is one, and without its prefix it gives field 2.
	std::map<unsigned, std::list<qvFieldValue>> thePrefixedValues = {{3, {{"CF_1", "x"}, {"cf_2", "Y"}}}};
	cfu::fieldValueListToCustomFieldList(thePrefixed, thePrefixedValues, theObjects, "cf_");
	ASSERT_EQ(theObjects.size(), 1u);
	// The names are matched exactly against the definitions, the prefix without letter case.
	EXPECT_EQ(theObjects[0].values.size(), 1u);
	EXPECT_EQ(valueOf(theObjects[0].values, 2), "Y");
}

TEST_F(CustomFieldTest, AYesNoValueMeansTheSameWhereverItIsReadOrChecked)
{
	// Each truth word as the central server may hold it: the editor's value, the text written back
	// from the editor's holding it as typed, and the form an add command sends. A stored text that
	// is no truth word is written back as it is (the editor refuses it only where the user sets it).
	const struct
	{
		const char* itsWord;
		// Null for no truth word.
		const char* itsEditor;
		const char* itsWritten;
	} theCases[] = {{"on", "1", "Yes"},    {"OFF", "0", "No"},  {"Yes", "1", "Yes"}, {"n", "0", "No"},
	                {"T", "1", "Yes"},     {"false", "0", "No"}, {"1", "1", "Yes"},  {"0", "0", "No"},
	                {"maybe", nullptr, "maybe"}, {"2", nullptr, "2"}};
	for (const auto& theCase : theCases)
	{
		std::list<qvFieldDef> theDefinitions;
		std::map<unsigned, std::list<qvFieldValue>> theValues;
		cfu::customFieldListToFieldValueList(itsDefinitions, {{10, {{5, theCase.itsWord}}}}, theDefinitions, theValues,
		                                     false, "");
		ASSERT_EQ(theValues[10].size(), 1u);
		EXPECT_EQ(theValues[10].front().getValue(), theCase.itsEditor ? theCase.itsEditor : theCase.itsWord)
		    << theCase.itsWord;
		std::vector<vuzCustomFieldValuesObjectID> theObjects;
		cfu::fieldValueListToCustomFieldList(theDefinitions, {{10, {{"5", theCase.itsWord}}}}, theObjects, "");
		ASSERT_EQ(theObjects.size(), 1u);
		EXPECT_EQ(valueOf(theObjects[0].values, 5), theCase.itsWritten) << theCase.itsWord;

		std::vector<cfu::fieldEntry> theEntries;
		cfu::muxCustomFields(6, std::vector<vuzCustomFieldValuesObjectID>{{1, {}}}, theEntries);
		EXPECT_EQ(cfu::isLegalValue(cfu::findEntryField(5, theEntries), theCase.itsWord), theCase.itsEditor != nullptr)
		    << theCase.itsWord;
		if (theCase.itsEditor)
			EXPECT_EQ(cfu::checkedFlagValue("Enabled", theCase.itsWord), theCase.itsWritten) << theCase.itsWord;
		else
		{
			try
			{
				cfu::checkedFlagValue("Enabled", theCase.itsWord);
				// Reached only if no exception came; without this line a missing exception would
				// go unnoticed.
				ADD_FAILURE() << theCase.itsWord;
			}
			catch (const qvException& inException)
			{
				EXPECT_EQ(inException.code(), 2049) << theCase.itsWord;
				EXPECT_STREQ(inException.what(), "Value for \"Enabled\" is not a valid boolean flag.") << theCase.itsWord;
			}
		}
	}
	// Empty text means no value, so it passes through instead of raising the error.
	EXPECT_EQ(cfu::checkedFlagValue("Enabled", ""), "");
}

TEST_F(CustomFieldTest, CustomPropertiesAsXML)
{
	TiXmlDocument theDocument;
	qvXMLUtil::parse(theDocument,
	                 "<customProperties><property><name>Owner</name><value>ops</value></property>"
	                 "<property><name>Unknown</name><value>x</value></property>"
	                 "<property><name>owner</name><value>lower</value></property>"
	                 "<property><name>Notes</name></property><other/></customProperties>",
	                 TIXML_ENCODING_UTF8);
	std::list<qvFieldValue> theValues;
	// Names are matched with letter case here, so owner is dropped like Unknown. Notes without a
	// value element gives an empty text, and elements other than property are passed over.
	cfu::xmlToFieldValueList(theDocument.RootElement(), 6, theValues, false, false, "");
	EXPECT_EQ(theValues, (std::list<qvFieldValue>{{"1", "ops"}, {"4", ""}}));
	theValues.clear();
	// The fourth argument adds the defaults of fields that the XML leaves out. Rack is the only
	// definition with a default, so one value, 7, is added.
	cfu::xmlToFieldValueList(theDocument.RootElement(), 6, theValues, true, false, "");
	EXPECT_EQ(theValues, (std::list<qvFieldValue>{{"1", "ops"}, {"4", ""}, {"7", "7"}}));
	theValues.clear();
	// With names in place of IDs all four properties come through, even Unknown and owner, which
	// match no definition.
	cfu::xmlToFieldValueList(theDocument.RootElement(), 6, theValues, false, true, nullptr);
	EXPECT_EQ(theValues.size(), 4u);
	theValues.clear();
	cfu::xmlToFieldValueList(nullptr, 6, theValues, false, false, "");
	EXPECT_TRUE(theValues.empty());

	// Field 99 has no definition and is not written. The output follows the values, so Rack comes
	// before Owner, and Rack is left out when restricted fields are skipped. The text a<b comes
	// back whole only if the writer escapes the less-than sign.
	const std::vector<vuzCustomFieldValue> theFieldValues = {{7, "12"}, {1, "a<b"}, {99, "orphan"}};
	for (bool theSkipRestricted : {false, true})
	{
		std::ostringstream theText;
		{
			qvXMLStreamWriter theWriter(theText);
			cfu::write(&theWriter, 6, theFieldValues, theSkipRestricted);
		}
		TiXmlDocument theWritten;
		qvXMLUtil::parse(theWritten, theText.str(), TIXML_ENCODING_UTF8);
		const TiXmlElement* const theRoot = theWritten.RootElement();
		ASSERT_TRUE(theRoot) << theText.str();
		EXPECT_EQ(theRoot->ValueStr(), "customProperties");
		std::vector<std::string> thePairs;
		for (const TiXmlElement* theProperty = theRoot->FirstChildElement("property"); theProperty;
		     theProperty = theProperty->NextSiblingElement("property"))
			thePairs.push_back(qvXMLUtil::strValueDef(theProperty->FirstChildElement("name"), "") + "=" +
			                   qvXMLUtil::strValueDef(theProperty->FirstChildElement("value"), ""));
		EXPECT_EQ(thePairs, (theSkipRestricted ? texts{"Owner=a<b"} : texts{"Rack=12", "Owner=a<b"})) << theText.str();
	}
	// The generic form, converted through the definitions.
	std::ostringstream theGeneric;
	{
		qvXMLStreamWriter theWriter(theGeneric);
		// The generic values carry field IDs and the editor's 1; the output has the name Enabled
		// and the word Yes, again in the order of the values.
		cfu::write(&theWriter, 6, std::list<qvFieldValue>{{"5", "1"}, {"1", "o"}}, false, "");
	}
	EXPECT_NE(theGeneric.str().find("Enabled"), std::string::npos) << theGeneric.str();
	EXPECT_NE(theGeneric.str().find("Yes"), std::string::npos) << theGeneric.str();
	EXPECT_LT(theGeneric.str().find("Enabled"), theGeneric.str().find("Owner")) << theGeneric.str();
}

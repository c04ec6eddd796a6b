/*
 * Converts custom-field values between the central server's lists of field ID and text, one merged
 * list of entries for editing several objects, the generic field lists of the editor, and XML. The
 * definitions steer every conversion and are either handed in or copied from gConfig by object
 * type. To edit, muxCustomFields folds the objects into entries one after another, isLegalValue
 * checks the input, and demuxCustomFields spreads the entries over the objects again. The generic
 * lists name a field by its name or by a prefix with its ID, and only the second form leads back
 * to values. A broken precondition is reported and the work goes on.
 */
#include "controllers/xwCustomFieldUtil.h"

#include <algorithm>
#include <iterator>
#include <set>

#include <tinyxml.h>

#include "datastruct/qvFieldDef.h"
#include "datastruct/qvFieldUtil.h"
#include "datastruct/qvFieldValue.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwMuxer.h"
#include "messages/qvException.h"
#include "util/qvIPv6.h"
#include "util/qvStringUtils.h"
#include "util/qvXMLUtil.h"
#include "util/qvXMLWriter.h"

namespace
{
// The central server's field kinds (0 text, 1 yes/no, 2 IP address, 3 number) as field-list types.
const qvFieldDef::fieldType kFieldTypeMap[] = {qvFieldDef::type_str, qvFieldDef::type_flag, qvFieldDef::type_ip,
                                               qvFieldDef::type_int};

// The code of a refused value.
constexpr un16 kRefusedValue = 2049;

// How the client writes a yes/no value.
constexpr const char* kFlagYes = "Yes";
constexpr const char* kFlagNo = "No";

// A yes/no value as the field-list editor holds it: the central server's Yes or No (or any other
// truth word the editor takes) as 1 or 0, so that the editor's 1 goes back as Yes and its 0 as No.
// A text that is no such word stays as it is.
std::string flagFieldText(const std::string& inText)
{
	bool theValue = false;
	if (!qvFieldUtil::asBoolean(inText, theValue))
		return inText;
	return theValue ? "1" : "0";
}

// A broken precondition, reported under the condition's text.
void reportFailedCheck(int inLine, const char* inCondition)
{
	// Only logs, and only with checks enabled, so a caller has to cope with the bad case itself.
	// The line is the caller's.
	if (qvInfoLog::checksEnabled())
		qvInfoLog::assertionFailed(__FILE__, inLine, inCondition);
}

bool sameTextIgnoringCase(const std::string& inA, const std::string& inB)
{
	return qvStringUtils::stringCompare(inA.c_str(), inB.c_str(), false) == 0;
}

bool choicesHold(const std::vector<std::string>& inChoices, const std::string& inValue)
{
	// An exact comparison: "berlin" is not found in a list that holds "Berlin". Field names, in
	// contrast, are compared without regard to case.
	return std::find(inChoices.begin(), inChoices.end(), inValue) != inChoices.end();
}

// With the prefix "cf", field 12 is named "cf12"; fieldValueListToCustomFieldList takes the number
// out again with the same prefix. A null prefix counts as empty.
std::string genericFieldName(const vuzCustomField& inDefinition, bool inUseFieldNames, const char* inIDPrefix)
{
	if (inUseFieldNames)
		return inDefinition.name;
	return std::string(inIDPrefix ? inIDPrefix : "") + std::to_string(inDefinition.fieldId);
}

// Returns a copy. Callers keep it in a local variable, because findDef hands out pointers into it.
std::vector<vuzCustomField> cachedDefinitions(un32 inObjectType)
{
	std::vector<vuzCustomField> theDefinitions;
	gConfig.getCustomFieldDefinition(inObjectType, theDefinitions);
	return theDefinitions;
}
}

// ---- lookup and comparison

vuzCustomFieldValue* xwCustomFieldUtil::findField(unsigned inFieldID, std::vector<vuzCustomFieldValue>& inValues)
{
	// The first value with the ID wins. The pointer leads into the vector and holds only until the
	// vector grows or shrinks.
	for (vuzCustomFieldValue& theValue : inValues)
		if (theValue.fieldId == inFieldID)
			return &theValue;
	return nullptr;
}

const vuzCustomFieldValue* xwCustomFieldUtil::findField(unsigned inFieldID,
                                                        const std::vector<vuzCustomFieldValue>& inValues)
{
	for (const vuzCustomFieldValue& theValue : inValues)
		if (theValue.fieldId == inFieldID)
			return &theValue;
	return nullptr;
}

std::vector<vuzCustomFieldValue>* xwCustomFieldUtil::findObj(unsigned inObjectID,
                                                             std::vector<vuzCustomFieldValuesObjectID>& inObjects)
{
	for (vuzCustomFieldValuesObjectID& theObject : inObjects)
		if (theObject.objectId == inObjectID)
			return &theObject.values;
	return nullptr;
}

xwCustomFieldUtil::fieldEntry* xwCustomFieldUtil::findEntryField(unsigned inFieldID, std::vector<fieldEntry>& inEntries)
{
	for (fieldEntry& theEntry : inEntries)
		if (theEntry.fieldID == inFieldID)
			return &theEntry;
	return nullptr;
}

xwCustomFieldUtil::fieldEntry* xwCustomFieldUtil::findEntryField(const std::string& inName,
                                                                 std::vector<fieldEntry>& inEntries)
{
	for (fieldEntry& theEntry : inEntries)
		if (sameTextIgnoringCase(theEntry.name, inName))
			return &theEntry;
	return nullptr;
}

const vuzCustomField* xwCustomFieldUtil::findDef(const std::string& inName,
                                                 const std::vector<vuzCustomField>& inDefinitions)
{
	// Of names that differ only in case, the first in the list's order is found.
	for (const vuzCustomField& theDefinition : inDefinitions)
		if (sameTextIgnoringCase(theDefinition.name, inName))
			return &theDefinition;
	return nullptr;
}

const vuzCustomField* xwCustomFieldUtil::findDef(unsigned inFieldID, const std::vector<vuzCustomField>& inDefinitions)
{
	for (const vuzCustomField& theDefinition : inDefinitions)
		if (theDefinition.fieldId == inFieldID)
			return &theDefinition;
	return nullptr;
}

// A list without values is blank too.
bool xwCustomFieldUtil::isBlank(const std::vector<vuzCustomFieldValue>& inValues)
{
	return std::all_of(inValues.begin(), inValues.end(),
	                   [](const vuzCustomFieldValue& inValue) { return inValue.value.empty(); });
}

// The order counts: the same values in another order are not equal.
bool xwCustomFieldUtil::equal(const std::vector<vuzCustomFieldValue>& inA, const std::vector<vuzCustomFieldValue>& inB)
{
	if (inA.size() != inB.size())
		return false;
	for (size_t i = 0; i < inA.size(); ++i)
		if (inA[i].fieldId != inB[i].fieldId || inA[i].value != inB[i].value)
			return false;
	return true;
}

bool xwCustomFieldUtil::equal(const std::vector<vuzCustomFieldValuesObjectID>& inA,
                              const std::vector<vuzCustomFieldValuesObjectID>& inB)
{
	if (inA.size() != inB.size())
		return false;
	for (size_t i = 0; i < inA.size(); ++i)
		if (inA[i].objectId != inB[i].objectId || !equal(inA[i].values, inB[i].values))
			return false;
	return true;
}

// Covers the identity, value, mixed state and type. Entries that differ only in their choices or
// in marks such as mandatory are equal.
bool operator==(const xwCustomFieldUtil::fieldEntry& inA, const xwCustomFieldUtil::fieldEntry& inB)
{
	return inA.fieldID == inB.fieldID && inA.name == inB.name && inA.value == inB.value &&
	       inA.isMixed == inB.isMixed && inA.type == inB.type;
}

// ---- validation

bool xwCustomFieldUtil::isLegalValue(const fieldEntry* inEntry, const std::string& inValue)
{
	if (!inEntry)
		return false;
	const fieldEntry& theEntry = *inEntry;
	// A list entry is judged by its choices alone. In a list without a parent field the mux text
	// is legal once muxCustomFields has added it as a choice; the missingMandatory test at the end
	// is not reached.
	if (theEntry.isList)
	{
		if (theEntry.choices.empty())
			return false;
		if (theEntry.parentField.empty())
			return choicesHold(theEntry.choices, inValue);
		// Choices of a dependent list carry their parent levels before a colon, so "Berlin" fits
		// "Germany:Berlin". The colon in the suffix keeps it from fitting "Germany:EastBerlin".
		// Whether the parent field holds "Germany" is not checked here.
		const std::string theSuffix = ":" + inValue;
		return std::any_of(theEntry.choices.begin(), theEntry.choices.end(), [&theSuffix](const std::string& inChoice) {
			return qvStringUtils::endsWith(inChoice.c_str(), theSuffix.c_str(), true);
		});
	}
	// An empty text and the mux text are exempt from the type checks. Whether a mandatory field
	// may be empty is the question of isMissingMandatoryValue.
	if (!inValue.empty() && inValue != kDisplayStringMuxValue)
	{
		switch (theEntry.type)
		{
		case kFlagFieldType:
			if (!qvFieldUtil::isBoolean(inValue))
				return false;
			break;
		case 2:
		{
			// The text has to parse as an address and that address has to be legal as well.
			qvIPv6 theAddress;
			if (!theAddress.set(inValue) || !theAddress.isLegal())
				return false;
			break;
		}
		case 3:
		{
			int32 theNumber = 0;
			if (!qvStringUtils::strToInt32(inValue.c_str(), theNumber))
				return false;
			break;
		}
		default:
			break;
		}
		if (inValue.find('\t') != std::string::npos)
			return false;
		if (!theEntry.multiLine && inValue.find_first_of("\r\n") != std::string::npos)
			return false;
	}
	// The user has to choose one value for all objects.
	return !(theEntry.missingMandatory && inValue == kDisplayStringMuxValue);
}

// Brings a truth word into the central server's spelling and throws, naming the field's label, for
// any other text. An empty text stays empty and does not become No.
std::string xwCustomFieldUtil::checkedFlagValue(const std::string& inLabel, const std::string& inText)
{
	if (inText.empty())
		return inText;
	bool theFlag = false;
	if (!qvFieldUtil::asBoolean(inText, theFlag))
		throw qvException(kRefusedValue, kNotFlagText, 'n', qvStringUtils::quoteString(inLabel));
	return theFlag ? kFlagYes : kFlagNo;
}

// The text that asks the user to select counts as no value. Without an entry nothing is missing.
bool xwCustomFieldUtil::isMissingMandatoryValue(const fieldEntry* inEntry, const std::string& inValue)
{
	return inEntry && inEntry->mandatory &&
	       (inValue.empty() || sameTextIgnoringCase(inValue, kDisplayStringSelectValue));
}

bool xwCustomFieldUtil::hasEmptyMandatoryFields(const std::vector<fieldEntry>& inEntries, fieldEntry& outEntry)
{
	// Stops at the first such entry in list order and copies it out; outEntry keeps its content
	// when the result is false.
	for (const fieldEntry& theEntry : inEntries)
		if (theEntry.mandatory && theEntry.value.empty())
		{
			outEntry = theEntry;
			return true;
		}
	return false;
}

bool xwCustomFieldUtil::hasEmptyMandatoryFields(const std::vector<fieldEntry>& inEntries)
{
	fieldEntry theEntry;
	return hasEmptyMandatoryFields(inEntries, theEntry);
}

// ---- several objects as one list

void xwCustomFieldUtil::muxCustomFields(const std::vector<vuzCustomField>& inDefinitions,
                                        const std::vector<vuzCustomFieldValue>& inValues,
                                        std::vector<fieldEntry>& ioEntries, bool inFirst)
{
	// Entries and definitions are paired by position, so each call of one merge needs the same
	// definitions in the same order.
	if (!ioEntries.empty() && ioEntries.size() != inDefinitions.size())
		reportFailedCheck(__LINE__, "outEntryFields.empty() || outEntryFields.size() == inCustomFieldDef.size()");
	// Entries already there keep their merged value, on which the calls for further objects build.
	ioEntries.resize(inDefinitions.size());
	for (size_t i = 0; i < inDefinitions.size(); ++i)
	{
		const vuzCustomField& theDefinition = inDefinitions[i];
		fieldEntry& f = ioEntries[i];
		// The first object sets the entry's description and resets its marks, so entries of an
		// earlier merge can be reused. Later objects change only the value, the marks and the
		// choices.
		if (inFirst)
		{
			f.fieldID = theDefinition.fieldId;
			f.name = theDefinition.name;
			f.type = theDefinition.fieldType;
			f.mandatory = theDefinition.mandatory;
			f.restricted = theDefinition.readOnly != 0;
			f.isList = theDefinition.strictList;
			f.multiLine = theDefinition.multiLine;
			f.defaultValue = theDefinition.defaultValue;
			f.parentField = theDefinition.text1;
			customFieldListItemVectorToStringVector(theDefinition.listItems, f.choices);
			f.isMixed = false;
			f.missingMandatory = false;
			f.hasMixedChoice = false;
			f.hasEmptyChoice = false;
		}
		// An object without any values shows the defaults; one that has values but none for this
		// field holds it empty.
		std::string theValue;
		if (inValues.empty())
			theValue = theDefinition.defaultValue;
		else if (const vuzCustomFieldValue* const theFound = findField(theDefinition.fieldId, inValues))
			theValue = theFound->value;
		// The mark is only ever set in this step. For the values "A", "A" and "B" the entry is
		// plain after the second object, and shows the mux text and is mixed after the third; a
		// fourth object does not undo that.
		if (xwMuxer::muxString(f.value, theValue, inFirst, kDisplayStringMuxValue))
			f.isMixed = true;
		// One object with an empty mandatory value is enough. isLegalValue then refuses the mux
		// text for an entry that is no list, since leaving the objects as they are would leave
		// that one empty.
		if (theValue.empty() && f.mandatory)
			f.missingMandatory = true;
		if (!f.isList)
			continue;
		// An optional list offers the empty choice from the first object on. A mandatory one gets
		// it only when an object really is empty and the list has no such choice, so that the
		// current state can be shown. The mark keeps it from being added twice.
		if (!f.hasEmptyChoice && (!f.mandatory || (theValue.empty() && !choicesHold(f.choices, ""))))
		{
			f.choices.insert(f.choices.begin(), std::string());
			f.hasEmptyChoice = true;
		}
		if (f.isMixed)
		{
			// The mux text becomes a choice when the values first differ, and only once. From then
			// on a value outside the definition's list is no longer added to the choices.
			if (!f.hasMixedChoice)
			{
				if (f.value != kDisplayStringMuxValue)
					reportFailedCheck(__LINE__, "f.value == kDisplayStringMuxValue");
				f.choices.insert(f.choices.begin(), kDisplayStringMuxValue);
				f.hasMixedChoice = true;
			}
		}
		else if (!theValue.empty() && !choicesHold(f.choices, theValue))
			// A value the definition no longer offers stays selectable.
			f.choices.push_back(theValue);
	}
}

void xwCustomFieldUtil::muxCustomFields(const std::vector<vuzCustomField>& inDefinitions,
                                        const std::vector<vuzCustomFieldValuesObjectID>& inObjects,
                                        std::vector<fieldEntry>& ioEntries)
{
	// Without objects there is no call, and ioEntries keeps what it held.
	bool theFirst = true;
	for (const vuzCustomFieldValuesObjectID& theObject : inObjects)
	{
		muxCustomFields(inDefinitions, theObject.values, ioEntries, theFirst);
		theFirst = false;
	}
}

void xwCustomFieldUtil::muxCustomFields(un32 inObjectType, const std::vector<vuzCustomFieldValue>& inValues,
                                        std::vector<fieldEntry>& ioEntries)
{
	// A single object is always the first one, so values already in ioEntries are replaced.
	muxCustomFields(cachedDefinitions(inObjectType), inValues, ioEntries, true);
}

void xwCustomFieldUtil::muxCustomFields(un32 inObjectType, const std::vector<vuzCustomFieldValuesObjectID>& inObjects,
                                        std::vector<fieldEntry>& ioEntries)
{
	muxCustomFields(cachedDefinitions(inObjectType), inObjects, ioEntries);
}

// Goes through every pair of entry and object. An object without a value for the field gets one
// only if the entry is not empty, and the mux text itself is never added: the field's default
// takes its place. So an object without any values, which was shown with the default "B", receives
// "B" when the entry is still mixed.
void xwCustomFieldUtil::demuxCustomFields(const std::vector<fieldEntry>& inEntries,
                                          std::vector<vuzCustomFieldValuesObjectID>& ioObjects)
{
	for (const fieldEntry& theEntry : inEntries)
		for (vuzCustomFieldValuesObjectID& theObject : ioObjects)
		{
			if (vuzCustomFieldValue* const theValue = findField(theEntry.fieldID, theObject.values))
				xwMuxer::demuxString(theValue->value, theEntry.value, kDisplayStringMuxValue);
			else if (!theEntry.value.empty())
				theObject.values.push_back(
				    {theEntry.fieldID, theEntry.value == kDisplayStringMuxValue ? theEntry.defaultValue : theEntry.value});
		}
}

void xwCustomFieldUtil::demuxCustomFields(const std::vector<fieldEntry>& inEntries,
                                          std::vector<vuzCustomFieldValue>& ioValues)
{
	// The single list travels as one object, so both forms share the same rules. The object ID
	// plays no part.
	std::vector<vuzCustomFieldValuesObjectID> theObjects = {{kNoObjectID, ioValues}};
	demuxCustomFields(inEntries, theObjects);
	ioValues.swap(theObjects.front().values);
}

// The values are identified by field name here, not by prefix and ID. A mixed entry hands on its
// mux text unchanged.
void xwCustomFieldUtil::toFieldValueList(const std::vector<fieldEntry>& inEntries, std::list<qvFieldValue>& outValues)
{
	outValues.clear();
	for (const fieldEntry& theEntry : inEntries)
		outValues.emplace_back(theEntry.name, theEntry.value, false);
}

void xwCustomFieldUtil::addCustomFields(std::vector<vuzCustomFieldValuesObjectID>& ioObjects, unsigned inObjectID,
                                        const std::vector<vuzCustomFieldValue>& inValues)
{
	// Objects are not checked for duplicates: findObj finds the first of two with the same ID, and
	// customFieldListToFieldValueList skips the second.
	ioObjects.push_back({inObjectID, inValues});
}

bool xwCustomFieldUtil::updateCustomFieldValue(std::vector<vuzCustomFieldValue>& ioValues, un32 inObjectType,
                                               const std::string& inFieldName, const std::string& inValue)
{
	// Must stay alive as long as theDefinition, which points into it.
	const std::vector<vuzCustomField> theDefinitions = cachedDefinitions(inObjectType);
	const vuzCustomField* const theDefinition = findDef(inFieldName, theDefinitions);
	if (!theDefinition)
		return false;
	// The value is stored unchecked, so a caller that takes it from the user has to test it first.
	if (vuzCustomFieldValue* const theValue = findField(theDefinition->fieldId, ioValues))
		theValue->value = inValue;
	else
		ioValues.push_back({theDefinition->fieldId, inValue});
	return true;
}

// ---- texts and lists

std::string xwCustomFieldUtil::buildString(const std::vector<vuzCustomField>& inDefinitions,
                                           const std::vector<vuzCustomFieldValue>& inValues, char inSeparator)
{
	// Every definition gets its place, in the definitions' order, whether or not there is a value:
	// with the fields 1, 2 and 3, the values "a" for 1 and "c" for 3, and ';' as separator, the
	// text is "a;;c". Values are not quoted, so the separator should be a character they cannot
	// hold.
	std::string theText;
	for (const vuzCustomField& theDefinition : inDefinitions)
	{
		if (const vuzCustomFieldValue* const theValue = findField(theDefinition.fieldId, inValues))
		{
			std::string theField = theValue->value;
			if (theDefinition.multiLine)
				qvStringUtils::convertLineEndings(theField, 4, false);
			theText += theField;
		}
		theText += inSeparator;
	}
	// Each field ended with a separator, so the last one is taken off. Without definitions the
	// text is empty, and pop_back must not be called on it.
	if (!theText.empty())
		theText.pop_back();
	return theText;
}

void xwCustomFieldUtil::customFieldListItemVectorToStringVector(const std::vector<vuzCustomFieldListItem>& inItems,
                                                                std::vector<std::string>& outValues)
{
	outValues.clear();
	for (const vuzCustomFieldListItem& theItem : inItems)
		outValues.push_back(theItem.text1);
}

// Finds the next level below a prefix. From "EU:DE:Berlin", "EU:DE:Bonn" and "EU:FR" the prefix
// "EU" gives "DE" and "FR".
void xwCustomFieldUtil::extractMatchingSubset(const std::vector<std::string>& inItems, const std::string& inPrefix,
                                              std::vector<std::string>& outValues)
{
	if (inPrefix.empty())
		reportFailedCheck(__LINE__, "!p.empty()");
	std::string thePrefix = inPrefix;
	// The colon ends the prefix at a whole level, so "EU" does not take in "EUX:DE". An empty
	// prefix becomes a single colon.
	if (thePrefix.empty() || thePrefix.back() != ':')
		thePrefix += ':';
	outValues.clear();
	for (const std::string& theItem : inItems)
	{
		if (!qvStringUtils::startsWith(theItem, thePrefix, false))
			continue;
		const std::string theRest = theItem.substr(thePrefix.size());
		// Without a further colon, find gives npos and substr takes the whole rest.
		const std::string theLevel = theRest.substr(0, theRest.find(':'));
		// Several items share a level, which is listed once, at the place of its first item.
		if (!choicesHold(outValues, theLevel))
			outValues.push_back(theLevel);
	}
}

// ---- generic definitions and values

void xwCustomFieldUtil::customFieldListToFieldValueList(const std::vector<vuzCustomField>& inDefinitions,
                                                        const std::vector<vuzCustomFieldValuesObjectID>& inObjects,
                                                        std::list<qvFieldDef>& outDefinitions,
                                                        std::map<unsigned, std::list<qvFieldValue>>& outValues,
                                                        bool inUseFieldNames, const char* inIDPrefix)
{
	if (!inIDPrefix && !inUseFieldNames)
		reportFailedCheck(__LINE__, "inIDPrefix || inUseFieldNames");
	std::map<unsigned, std::string> fieldIDMap;
	std::set<unsigned> theFlagFields;
	for (const vuzCustomField& theDefinition : inDefinitions)
	{
		const std::string theName = genericFieldName(theDefinition, inUseFieldNames, inIDPrefix);
		// Entered before the type is checked, so the values of a field whose definition is skipped
		// still find their name below.
		fieldIDMap[theDefinition.fieldId] = theName;
		// The type is an index into a map of four entries. 0 to 3 fit; a larger one would read
		// past its end, so that definition is left out.
		if (theDefinition.fieldType >= std::size(kFieldTypeMap))
		{
			reportFailedCheck(__LINE__, "(qvUn32)iter->type < sizeof(kFieldTypeMap) / sizeof(qvFieldDef::field_type)");
			continue;
		}
		qvFieldDef theField;
		theField.setType(kFieldTypeMap[theDefinition.fieldType]);
		if (theField.getType() == qvFieldDef::type_flag)
			theFlagFields.insert(theDefinition.fieldId);
		theField.setID(theName);
		theField.setLabel(theDefinition.name);
		theField.setAuxText1(std::string());
		theField.setAuxFlag(theDefinition.readOnly != 0);
		theField.setMandatory(theDefinition.mandatory);
		// A yes/no default takes the same 1 or 0 form as the values below, so the editor can
		// compare the two.
		theField.setDefaultValue(theField.getType() == qvFieldDef::type_flag ? flagFieldText(theDefinition.defaultValue)
		                                                                    : theDefinition.defaultValue);
		if (theField.getType() == qvFieldDef::type_int)
		{
			// The full range of an unsigned 32-bit number.
			theField.setMin(0);
			theField.setMax(4294967295LL);
		}
		theField.setArrayMin(0);
		theField.setArrayMax(0xFFFFFFFF);
		if (theField.getType() == qvFieldDef::type_str)
		{
			theField.setTextOption(theDefinition.multiLine);
			theField.setRequireFQDN(false);
			// Only a strict list limits the input to its items, and only text fields get this far.
			if (theDefinition.strictList)
			{
				std::list<std::string> thePicklist;
				for (const vuzCustomFieldListItem& theItem : theDefinition.listItems)
					thePicklist.push_back(theItem.text1);
				theField.setPicklist(thePicklist);
			}
		}
		// The same member from which muxCustomFields takes the parent field.
		theField.setAuxText2(theDefinition.text1);
		// Definitions are added to what the caller's list already holds, whereas outValues is
		// emptied first.
		outDefinitions.push_back(theField);
	}
	outValues.clear();
	for (const vuzCustomFieldValuesObjectID& theObject : inObjects)
	{
		// When an object is listed twice, its first values stay and the later ones are passed
		// over.
		if (outValues.find(theObject.objectId) != outValues.end())
		{
			reportFailedCheck(__LINE__, "outFieldValues.find(iter->objectID) == outFieldValues.end()");
			continue;
		}
		// Makes the object's entry even if it has no values, so every object given appears in the
		// result.
		std::list<qvFieldValue>& theList = outValues[theObject.objectId];
		for (const vuzCustomFieldValue& theValue : theObject.values)
		{
			const auto theName = fieldIDMap.find(theValue.fieldId);
			// A value whose field has no definition any more has no name here and is dropped.
			if (theName == fieldIDMap.end())
			{
				reportFailedCheck(__LINE__, "fieldIDMap.find(valIter->fieldID) != fieldIDMap.end()");
				continue;
			}
			theList.emplace_back(theName->second,
			                     theFlagFields.count(theValue.fieldId) != 0 ? flagFieldText(theValue.value) : theValue.value,
			                     false);
		}
	}
}

// No objects go in, so the values stay empty and only the definitions are of use.
void xwCustomFieldUtil::customFieldDefToFieldDef(un32 inObjectType, std::list<qvFieldDef>& outDefinitions,
                                                 bool inUseFieldNames, const char* inIDPrefix)
{
	std::map<unsigned, std::list<qvFieldValue>> theValues;
	customFieldListToFieldValueList(cachedDefinitions(inObjectType), {}, outDefinitions, theValues, inUseFieldNames,
	                                inIDPrefix);
}

void xwCustomFieldUtil::fieldValueListToCustomFieldList(const std::list<qvFieldDef>& inDefinitions,
                                                        const std::map<unsigned, std::list<qvFieldValue>>& inValues,
                                                        std::vector<vuzCustomFieldValuesObjectID>& outObjects,
                                                        const char* inIDPrefix)
{
	if (!inIDPrefix)
		reportFailedCheck(__LINE__, "inIDPrefix");
	const std::string thePrefix = inIDPrefix ? inIDPrefix : "";
	outObjects.clear();
	// Points into inDefinitions. Of two definitions with the same ID the first is kept.
	std::map<std::string, const qvFieldDef*> theByName;
	for (const qvFieldDef& theDefinition : inDefinitions)
		theByName.emplace(theDefinition.getID(), &theDefinition);
	for (const auto& [theObjectID, theList] : inValues)
	{
		vuzCustomFieldValuesObjectID theObject;
		theObject.objectId = theObjectID;
		for (const qvFieldValue& theValue : theList)
		{
			const auto theDefinition = theByName.find(theValue.getID());
			if (theDefinition == theByName.end())
				continue;
			// Also needed for the substr below, which throws when the text is shorter than the
			// prefix.
			if (!thePrefix.empty() && !qvStringUtils::startsWith(theValue.getID(), thePrefix, false))
				continue;
			// With the prefix "cf", "cf12" leaves "12" and gives field 12. An ID with no number
			// after the prefix is skipped, so the list has to be built with prefixed IDs, not with
			// field names.
			un32 theFieldID = 0;
			if (!qvStringUtils::strToUn32(theValue.getID().substr(thePrefix.size()).c_str(), theFieldID))
				continue;
			std::string theText = theValue.getValue();
			// The array and struct bits are masked off, so that only the basic type decides.
			const un32 theType = theDefinition->second->getType() & ~un32(qvFieldDef::type_array | qvFieldDef::type_struct);
			// A yes/no value as Yes or No; a stored text that is no truth word (the editor refuses
			// it only where it is set) goes back as it is.
			bool theFlag = false;
			// Turns the editor's 1 into Yes and its 0 into No. An empty text becomes No, because
			// theFlag is then still false.
			if (theType == qvFieldDef::type_flag && (theText.empty() || qvFieldUtil::asBoolean(theText, theFlag)))
				theText = theFlag ? kFlagYes : kFlagNo;
			theObject.values.push_back({theFieldID, theText});
		}
		// Added even when no value could be converted, so there is one object per map entry, in
		// ascending order of object ID.
		outObjects.push_back(theObject);
	}
}

// ---- XML

void xwCustomFieldUtil::xmlToFieldValueList(const TiXmlNode* inNode, un32 inObjectType,
                                            std::list<qvFieldValue>& outValues, bool inAddDefaults,
                                            bool inUseFieldNames, const char* inIDPrefix)
{
	if (!inIDPrefix && !inUseFieldNames)
		reportFailedCheck(__LINE__, "inIDPrefix || inUseFieldNames");
	const std::vector<vuzCustomField> theDefinitions = cachedDefinitions(inObjectType);
	std::vector<const vuzCustomField*> theNamed;
	if (inNode)
		for (const TiXmlElement* theProperty = inNode->FirstChildElement("property"); theProperty;
		     theProperty = theProperty->NextSiblingElement("property"))
		{
			const std::string theName = qvXMLUtil::strValueDef(theProperty->FirstChildElement("name"), "");
			const std::string theValue = qvXMLUtil::strValueDef(theProperty->FirstChildElement("value"), "");
			// The name has to match exactly, including case, unlike in findDef.
			const auto theDefinition =
			    std::find_if(theDefinitions.begin(), theDefinitions.end(),
			                 [&theName](const vuzCustomField& inDefinition) { return inDefinition.name == theName; });
			// Remembered for the defaults below. A property with an empty value counts as named
			// too, so it stays empty and does not fall back to the default.
			if (theDefinition != theDefinitions.end())
				theNamed.push_back(&*theDefinition);
			// By field name, a property without a definition is passed on as well. By ID it is
			// dropped, since it has no ID to name it with.
			if (inUseFieldNames)
				outValues.emplace_back(theName, theValue, false);
			else if (theDefinition != theDefinitions.end())
				outValues.emplace_back(genericFieldName(*theDefinition, false, inIDPrefix), theValue, false);
		}
	if (!inAddDefaults)
		return;
	// Adds the default of each field that the XML did not name, if it has one. A null node names
	// none, so all defaults are added.
	for (const vuzCustomField& theDefinition : theDefinitions)
		if (!theDefinition.defaultValue.empty() &&
		    std::find(theNamed.begin(), theNamed.end(), &theDefinition) == theNamed.end())
			outValues.emplace_back(genericFieldName(theDefinition, inUseFieldNames, inIDPrefix),
			                       theDefinition.defaultValue, false);
}

void xwCustomFieldUtil::write(qvXMLWriter* inWriter, un32 inObjectType, const std::vector<vuzCustomFieldValue>& inValues,
                              bool inSkipRestricted)
{
	const std::vector<vuzCustomField> theDefinitions = cachedDefinitions(inObjectType);
	// Written even when there are no values, so the element is always present.
	inWriter->doWriteStartElement("customProperties");
	for (const vuzCustomFieldValue& theValue : inValues)
	{
		const vuzCustomField* const theDefinition = findDef(theValue.fieldId, theDefinitions);
		// Values without a definition have no name to write. Read-only fields are left out only on
		// request.
		if (!theDefinition || (inSkipRestricted && theDefinition->readOnly != 0))
			continue;
		inWriter->doWriteStartElement("property");
		inWriter->doWriteStartElement("name");
		// The field is written by name, not by ID, which is how xmlToFieldValueList finds it
		// again.
		inWriter->doWriteText(theDefinition->name.c_str(), false);
		inWriter->doWriteEndElement();
		inWriter->doWriteStartElement("value");
		inWriter->doWriteText(theValue.value.c_str(), false);
		inWriter->doWriteEndElement();
		inWriter->doWriteEndElement();
	}
	inWriter->doWriteEndElement();
}

// Takes the way back through the central server's form, so yes/no values are written as Yes or No.
// inIDPrefix must be the one with which the values were named; others are dropped on the way.
void xwCustomFieldUtil::write(qvXMLWriter* inWriter, un32 inObjectType, const std::list<qvFieldValue>& inValues,
                              bool inSkipRestricted, const char* inIDPrefix)
{
	std::list<qvFieldDef> theDefinitions;
	customFieldDefToFieldDef(inObjectType, theDefinitions, false, inIDPrefix);
	std::vector<vuzCustomFieldValuesObjectID> theObjects;
	// The values travel as a single object, whose ID does not reach the XML.
	fieldValueListToCustomFieldList(theDefinitions, {{kNoObjectID, inValues}}, theObjects, inIDPrefix);
	write(inWriter, inObjectType, theObjects.empty() ? std::vector<vuzCustomFieldValue>() : theObjects.front().values,
	      inSkipRestricted);
}

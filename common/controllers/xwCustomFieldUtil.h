// Helpers for the custom fields of the central server's objects: finding definitions and values,
// checking a value against its definition, showing the values of several objects as one list of
// entries and writing the edited entries back, converting to and from the field-list editor's
// generic definitions and values, the one-line text of all values, and custom properties as XML.
// The helpers keep no state; those that take an object kind read its definitions from gConfig.
#pragma once

#include <list>
#include <map>
#include <string>
#include <vector>

#include "qvTypes.h"
#include "voskdns/vuzNetTypes.h"

class TiXmlNode;
class qvFieldDef;
class qvFieldValue;
class qvXMLWriter;

// Shown for a field whose objects hold different values.
inline const std::string kDisplayStringMuxValue = "<multiple values>";
// Offered in a list field that still needs a value.
inline const std::string kDisplayStringSelectValue = "<Please select a value>";

class xwCustomFieldUtil
{
public:
	xwCustomFieldUtil() = delete;

	// One custom field as shown for one or several objects.
	struct fieldEntry
	{
		std::string name;
		// kDisplayStringMuxValue when the objects differ.
		std::string value;
		bool isMixed = false;
		bool mandatory = false;
		bool restricted = false;
		bool isList = false;
		bool multiLine = false;
		std::vector<std::string> choices;
		// When not empty, list values carry a prefix that ends in ':'.
		std::string parentField;
		un32 type = 0;
		un32 fieldID = kNoObjectID;
		std::string defaultValue;
		// Mandatory and empty for at least one object.
		bool missingMandatory = false;
		bool hasMixedChoice = false;
		bool hasEmptyChoice = false;
	};

	// ---- Lookup and comparison ----
	static vuzCustomFieldValue* findField(unsigned inFieldID, std::vector<vuzCustomFieldValue>& inValues);
	static const vuzCustomFieldValue* findField(unsigned inFieldID, const std::vector<vuzCustomFieldValue>& inValues);
	static std::vector<vuzCustomFieldValue>* findObj(unsigned inObjectID,
	                                                 std::vector<vuzCustomFieldValuesObjectID>& inObjects);
	static fieldEntry* findEntryField(unsigned inFieldID, std::vector<fieldEntry>& inEntries);
	// Letter case ignored.
	static fieldEntry* findEntryField(const std::string& inName, std::vector<fieldEntry>& inEntries);
	static const vuzCustomField* findDef(const std::string& inName, const std::vector<vuzCustomField>& inDefinitions);
	static const vuzCustomField* findDef(unsigned inFieldID, const std::vector<vuzCustomField>& inDefinitions);
	static bool isBlank(const std::vector<vuzCustomFieldValue>& inValues);
	// Position by position.
	static bool equal(const std::vector<vuzCustomFieldValue>& inA, const std::vector<vuzCustomFieldValue>& inB);
	static bool equal(const std::vector<vuzCustomFieldValuesObjectID>& inA,
	                  const std::vector<vuzCustomFieldValuesObjectID>& inB);

	// ---- Validation ----
	// The central server's kind of a yes/no field.
	static constexpr un32 kFlagFieldType = 1;
	// The refusal of a yes/no value that is no truth word ($n: the quoted label).
	static constexpr const char* kNotFlagText = "Value for $n is not a valid boolean flag.";
	static bool isLegalValue(const fieldEntry* inEntry, const std::string& inValue);
	// A yes/no value typed by the user in the form the client writes it, Yes or No (empty stays
	// empty); throws 2049 kNotFlagText for a text that is no truth word (qvFieldUtil::asBoolean).
	static std::string checkedFlagValue(const std::string& inLabel, const std::string& inText);
	static bool isMissingMandatoryValue(const fieldEntry* inEntry, const std::string& inValue);
	// The first mandatory entry whose value is empty.
	static bool hasEmptyMandatoryFields(const std::vector<fieldEntry>& inEntries, fieldEntry& outEntry);
	static bool hasEmptyMandatoryFields(const std::vector<fieldEntry>& inEntries);

	// ---- Several objects as one list ----
	// Merges one object's values into the entries (one per definition).
	static void muxCustomFields(const std::vector<vuzCustomField>& inDefinitions,
	                            const std::vector<vuzCustomFieldValue>& inValues, std::vector<fieldEntry>& ioEntries,
	                            bool inFirst);
	static void muxCustomFields(const std::vector<vuzCustomField>& inDefinitions,
	                            const std::vector<vuzCustomFieldValuesObjectID>& inObjects,
	                            std::vector<fieldEntry>& ioEntries);
	// With the kind's definitions from the cache; one value list counts as the first object.
	static void muxCustomFields(un32 inObjectType, const std::vector<vuzCustomFieldValue>& inValues,
	                            std::vector<fieldEntry>& ioEntries);
	static void muxCustomFields(un32 inObjectType, const std::vector<vuzCustomFieldValuesObjectID>& inObjects,
	                            std::vector<fieldEntry>& ioEntries);
	// Writes the edited entries back into every object; the marker leaves an object's value alone.
	static void demuxCustomFields(const std::vector<fieldEntry>& inEntries,
	                              std::vector<vuzCustomFieldValuesObjectID>& ioObjects);
	static void demuxCustomFields(const std::vector<fieldEntry>& inEntries, std::vector<vuzCustomFieldValue>& ioValues);
	static void toFieldValueList(const std::vector<fieldEntry>& inEntries, std::list<qvFieldValue>& outValues);
	static void addCustomFields(std::vector<vuzCustomFieldValuesObjectID>& ioObjects, unsigned inObjectID,
	                            const std::vector<vuzCustomFieldValue>& inValues);
	// Sets the value of the kind's field of that name (letter case ignored); false when there is none.
	static bool updateCustomFieldValue(std::vector<vuzCustomFieldValue>& ioValues, un32 inObjectType,
	                                   const std::string& inFieldName, const std::string& inValue);

	// ---- Texts and lists ----
	// The values in definition order, each followed by the separator but the last.
	static std::string buildString(const std::vector<vuzCustomField>& inDefinitions,
	                               const std::vector<vuzCustomFieldValue>& inValues, char inSeparator);
	static void customFieldListItemVectorToStringVector(const std::vector<vuzCustomFieldListItem>& inItems,
	                                                    std::vector<std::string>& outValues);
	// The distinct next levels below the prefix (letter case ignored) of "a:b:c" items.
	static void extractMatchingSubset(const std::vector<std::string>& inItems, const std::string& inPrefix,
	                                  std::vector<std::string>& outValues);

	// ---- Generic definitions and values ----
	// The prefix of fields named by their bare decimal field IDs.
	static constexpr const char* kNoIDPrefix = "";
	// Field names are the prefix and the decimal field ID, or the field names with inUseFieldNames.
	static void customFieldListToFieldValueList(const std::vector<vuzCustomField>& inDefinitions,
	                                            const std::vector<vuzCustomFieldValuesObjectID>& inObjects,
	                                            std::list<qvFieldDef>& outDefinitions,
	                                            std::map<unsigned, std::list<qvFieldValue>>& outValues,
	                                            bool inUseFieldNames, const char* inIDPrefix);
	static void customFieldDefToFieldDef(un32 inObjectType, std::list<qvFieldDef>& outDefinitions,
	                                     bool inUseFieldNames, const char* inIDPrefix);
	static void fieldValueListToCustomFieldList(const std::list<qvFieldDef>& inDefinitions,
	                                            const std::map<unsigned, std::list<qvFieldValue>>& inValues,
	                                            std::vector<vuzCustomFieldValuesObjectID>& outObjects,
	                                            const char* inIDPrefix);

	// ---- XML: customProperties / property / name, value ----
	static void xmlToFieldValueList(const TiXmlNode* inNode, un32 inObjectType, std::list<qvFieldValue>& outValues,
	                                bool inAddDefaults, bool inUseFieldNames, const char* inIDPrefix);
	static void write(qvXMLWriter* inWriter, un32 inObjectType, const std::vector<vuzCustomFieldValue>& inValues,
	                  bool inSkipRestricted);
	static void write(qvXMLWriter* inWriter, un32 inObjectType, const std::list<qvFieldValue>& inValues,
	                  bool inSkipRestricted, const char* inIDPrefix);
};

bool operator==(const xwCustomFieldUtil::fieldEntry& inA, const xwCustomFieldUtil::fieldEntry& inB);

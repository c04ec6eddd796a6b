// Functions over lists of field definitions and values.
#pragma once

#include <list>
#include <string>

#include "datastruct/qvFieldDef.h"
#include "datastruct/qvFieldValue.h"

typedef std::list<qvFieldDef> qvFieldDefList;
typedef std::list<qvFieldValue> qvFieldValueList;

class qvFieldUtil
{
public:
	qvFieldUtil() = delete;

	// The first value with exactly that identifier, or the end.
	static qvFieldValueList::iterator getFieldValueIter(qvFieldValueList& inValues, const std::string& inID);
	static qvFieldValueList::const_iterator getFieldValueIter(const qvFieldValueList& inValues, const std::string& inID);
	// The first definition with that identifier, ASCII case ignored, or the end.
	static qvFieldDefList::iterator getFieldDefIter(qvFieldDefList& inDefs, const std::string& inID);
	static qvFieldDefList::const_iterator getFieldDefIter(const qvFieldDefList& inDefs, const std::string& inID);
	static bool getFieldValue(const qvFieldValueList& inValues, const std::string& inID, std::string& outValue);
	static std::string getFieldValueDef(const qvFieldValueList& inValues, const std::string& inID,
	                                    const char* inFallback);
	// An array element's identifier without its ".n" ending.
	static std::string getRealFieldID(const std::string& inID);
	// The truth words of a yes/no field, ASCII case ignored: "1", "yes", "y", "true", "t", "on" and
	// "0", "no", "n", "false", "f", "off". Both the reading of a stored value and the check of an
	// entered one use it, so that every word the check takes is read back as what it means.
	static bool asBoolean(const std::string& inText, bool& outValue);
	static bool isBoolean(const std::string& inText);
	// Turns every flagged array value given as one comma-separated text into element values.
	static void fixFieldArray(qvFieldValueList& ioValues, const qvFieldDefList& inDefs);
	// Composes the value text of one definition (a struct, an array or a plain field) from the values.
	static bool getValueFromFields(qvFieldDefList::const_iterator inDefIter, qvFieldDefList::const_iterator inDefEndIter,
	                               qvFieldValueList::const_iterator inValueIter,
	                               qvFieldValueList::const_iterator inValueEndIter, std::string& outText,
	                               char inSeparator);
};

/*
 * Looks up fields in definition and value lists, splits comma-separated array texts into numbered
 * element values, and composes the text of a struct, array or plain field from such values.
 * Definitions and values are tied together by identifier text alone: elements are named "x.1",
 * "x.2", and struct members start with the struct's identifier and a dot. The layout fixFieldArray
 * leaves behind, an emptied head value followed by its elements, is what getValueFromFields
 * gathers again. Value lookups by getFieldValueIter compare identifiers exactly, while
 * getFieldDefIter and the value matching in getValueFromFields ignore case.
 */
#include "datastruct/qvFieldUtil.h"

#include <map>

#include "debug/qvInfoLog.h"
#include "util/qvStringUtils.h"

// A failed check reported with the expression text given.
#define qvAssertText(expr, text)                                               \
	do                                                                         \
	{                                                                          \
		if (qvInfoLog::checksEnabled() && !(expr))                             \
			qvInfoLog::assertionFailed(__FILE__, __LINE__, text);              \
	} while (0)

namespace
{
bool equalNoCase(const std::string& inA, const std::string& inB)
{
	// The comparison works on C strings and so ends at an embedded null character; the size check
	// tells such strings apart.
	return qvStringUtils::stringCompare(inA.c_str(), inB.c_str(), false) == 0 && inA.size() == inB.size();
}

bool startsWithNoCase(const std::string& inText, const std::string& inPrefix)
{
	return inText.size() >= inPrefix.size() && equalNoCase(inText.substr(0, inPrefix.size()), inPrefix);
}
}

qvFieldValueList::iterator qvFieldUtil::getFieldValueIter(qvFieldValueList& inValues, const std::string& inID)
{
	for (auto theIt = inValues.begin(); theIt != inValues.end(); ++theIt)
		if (theIt->getID() == inID)
			return theIt;
	return inValues.end();
}

qvFieldValueList::const_iterator qvFieldUtil::getFieldValueIter(const qvFieldValueList& inValues,
                                                                const std::string& inID)
{
	for (auto theIt = inValues.begin(); theIt != inValues.end(); ++theIt)
		if (theIt->getID() == inID)
			return theIt;
	return inValues.end();
}

qvFieldDefList::iterator qvFieldUtil::getFieldDefIter(qvFieldDefList& inDefs, const std::string& inID)
{
	for (auto theIt = inDefs.begin(); theIt != inDefs.end(); ++theIt)
		if (equalNoCase(theIt->getID(), inID))
			return theIt;
	return inDefs.end();
}

qvFieldDefList::const_iterator qvFieldUtil::getFieldDefIter(const qvFieldDefList& inDefs, const std::string& inID)
{
	for (auto theIt = inDefs.begin(); theIt != inDefs.end(); ++theIt)
		if (equalNoCase(theIt->getID(), inID))
			return theIt;
	return inDefs.end();
}

bool qvFieldUtil::getFieldValue(const qvFieldValueList& inValues, const std::string& inID, std::string& outValue)
{
	const auto theIt = getFieldValueIter(inValues, inID);
	if (theIt == inValues.end())
		return false;
	// Written only on a hit, so a default the caller placed in outValue survives a miss.
	outValue = theIt->getValue();
	return true;
}

std::string qvFieldUtil::getFieldValueDef(const qvFieldValueList& inValues, const std::string& inID,
                                          const char* inFallback)
{
	const auto theIt = getFieldValueIter(inValues, inID);
	// The fallback stands in for a missing field only; a field present with an empty value returns
	// the empty text. A null fallback becomes "", as a std::string must not be built from a null
	// pointer.
	if (theIt == inValues.end())
		return inFallback ? inFallback : "";
	return theIt->getValue();
}

std::string qvFieldUtil::getRealFieldID(const std::string& inID)
{
	// Walks back over the trailing digits: for "addr.12" theDigits stops at 5, the dot is at index
	// 4 and "addr" is returned. "addr12" and "12" come back unchanged, and "a.1.2" loses one level
	// only, giving "a.1".
	size_t theDigits = inID.size();
	while (theDigits > 0 && inID[theDigits - 1] >= '0' && inID[theDigits - 1] <= '9')
		--theDigits;
	// ".n" with at least one digit, and something in front of the dot.
	if (theDigits == inID.size() || theDigits == 0 || inID[theDigits - 1] != '.')
		return inID;
	return inID.substr(0, theDigits - 1);
}

bool qvFieldUtil::asBoolean(const std::string& inText, bool& outValue)
{
	// Whole words are compared, so surrounding blanks or an empty text match neither list; the
	// result is then false and outValue keeps its value.
	for (const char* theWord : {"off", "false", "f", "no", "n", "0"})
		if (equalNoCase(inText, theWord))
		{
			outValue = false;
			return true;
		}
	for (const char* theWord : {"on", "true", "t", "yes", "y", "1"})
		if (equalNoCase(inText, theWord))
		{
			outValue = true;
			return true;
		}
	return false;
}

bool qvFieldUtil::isBoolean(const std::string& inText)
{
	bool theValue = false;
	return asBoolean(inText, theValue);
}

void qvFieldUtil::fixFieldArray(qvFieldValueList& ioValues, const qvFieldDefList& inDefs)
{
	// Holds pointers into inDefs, which stays unchanged during the call. emplace keeps the first
	// definition when an identifier repeats, and the lookup below is case-sensitive.
	std::map<std::string, const qvFieldDef*> theDefs;
	for (const qvFieldDef& theDef : inDefs)
		theDefs.emplace(theDef.getID(), &theDef);

	for (auto theIt = ioValues.begin(); theIt != ioValues.end(); ++theIt)
	{
		if (!theIt->getFlag() || theIt->getValue().empty())
			continue;
		const auto theDef = theDefs.find(theIt->getID());
		if (theDef == theDefs.end() || !theDef->second->isArray())
			continue;
		std::list<std::string> thePieces;
		qvStringUtils::strToStrList(theIt->getValue(), thePieces, ',');
		// The head value stays in the list as the anchor of its elements. It must be emptied, or
		// getValueFromFields would put the unsplit text in front of the elements of a struct
		// member.
		theIt->setValue(std::string());
		// Identifier and flag are copied first because theIt moves on to the inserted elements
		// inside the loop.
		const std::string theID = theIt->getID();
		const bool theFlag = theIt->getFlag();
		// Numbering starts at 1: "addr" with the text "a,b" becomes "addr" (empty), "addr.1" with
		// "a" and "addr.2" with "b".
		un32 theNumber = 0;
		for (const std::string& thePiece : thePieces)
		{
			++theNumber;
			// Each element directly after the one inserted before it; the walk goes on behind them.
			theIt = ioValues.insert(std::next(theIt), qvFieldValue(theID + "." + qvStringUtils::un32ToStr(theNumber),
			                                                       qvStringUtils::strip(thePiece), theFlag));
		}
	}
}

// For a struct or plain field the result tells whether the value differs from the default, for an
// array whether outText is non-empty. Struct and array texts are appended to outText, so pass it
// in empty; a struct may fill it even when the result is false. For an array or plain field
// inValueIter must already point at the field's own value, for a struct it is where the search for
// members begins.
bool qvFieldUtil::getValueFromFields(qvFieldDefList::const_iterator inDefIter,
                                     qvFieldDefList::const_iterator inDefEndIter,
                                     qvFieldValueList::const_iterator inValueIter,
                                     qvFieldValueList::const_iterator inValueEndIter, std::string& outText,
                                     char inSeparator)
{
	qvAssert(inDefIter != inDefEndIter);
	if (inDefIter == inDefEndIter)
		return false;

	if (inDefIter->isStruct())
	{
		// Member definitions must directly follow their struct, since the loop ends at the first
		// identifier without this prefix.
		const std::string thePrefix = inDefIter->getID() + ".";
		bool isDefault = true;
		bool theFirst = true;
		for (++inDefIter; inDefIter != inDefEndIter && qvStringUtils::startsWith(inDefIter->getID(), thePrefix, true);
		     ++inDefIter)
		{
			qvAssert(!inDefIter->isStruct());
			// The search restarts for each member, so values need not be in definition order.
			auto theValue = inValueIter;
			while (theValue != inValueEndIter && !equalNoCase(theValue->getID(), inDefIter->getID()))
				++theValue;
			if (theValue == inValueEndIter)
			{
				qvAssertText(!inDefIter->isArray() || (inDefIter->getArrayMin() == 0) || isDefault,
				             "!inDefIter->isArray() || (inDefIter->getArrayMin() == 0) || isDefault");
				// A member without a value adds no text and no space, and leaves isDefault as it
				// is.
				continue;
			}
			std::string theText = theValue->getValue();
			if (inDefIter->isArray())
			{
				// Elements may stand anywhere behind the head value and are joined in list order,
				// not by number. The dot in the prefix keeps "addr" from collecting "address.1".
				const std::string theElementPrefix = inDefIter->getID() + ".";
				for (auto theElement = std::next(theValue); theElement != inValueEndIter; ++theElement)
					if (startsWithNoCase(theElement->getID(), theElementPrefix))
					{
						if (!theText.empty())
							theText += inSeparator;
						theText += theElement->getValue();
					}
			}
			// Compared before the "0" below is filled in, so an empty flag with an empty default
			// still counts as default.
			if (theText != inDefIter->getDefaultValue())
				isDefault = false;
			// Members are separated by spaces, so an empty flag needs a visible "0" to keep its
			// place: "10" and an empty flag give "10 0". Masking out the array bit applies this to
			// flag arrays too.
			if (theText.empty() && (inDefIter->getType() & ~static_cast<un32>(qvFieldDef::type_array)) ==
			                           qvFieldDef::type_flag)
				theText = "0";
			if (!theFirst)
				outText += ' ';
			outText += theText;
			theFirst = false;
		}
		return !isDefault;
	}

	if (inDefIter->isArray())
	{
		// std::next below must not be called on the end iterator. The head's own text is not used
		// here, only that of the elements behind it.
		if (inValueIter == inValueEndIter)
			return false;
		const std::string thePrefix = inDefIter->getID() + ".";
		for (auto theElement = std::next(inValueIter); theElement != inValueEndIter; ++theElement)
			if (startsWithNoCase(theElement->getID(), thePrefix))
			{
				if (!outText.empty())
					outText += inSeparator;
				outText += theElement->getValue();
			}
		return !outText.empty();
	}

	// A missing value and one equal to the default are treated alike: false, with outText
	// untouched.
	if (inValueIter == inValueEndIter || inValueIter->getValue() == inDefIter->getDefaultValue())
		return false;
	outText = inValueIter->getValue();
	return true;
}

/*
 * Turns the handlers' values into payload bytes and back, one field per call, so the order of the
 * calls in each function is the wire layout. Lists go out as a 32-bit count and then their
 * elements. On the way in, getCount holds such a count against the bytes left before getProperties
 * reserves or loops. addHistory touches no payload: it appends to the history in the request's
 * data set.
 */
#include "sxWire.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"

namespace
{
// Folds A to Z alone, whatever the locale; other bytes, such as those of UTF-8 sequences, pass
// unchanged.
char lower(char inChar)
{
	return inChar >= 'A' && inChar <= 'Z' ? static_cast<char>(inChar - 'A' + 'a') : inChar;
}
}

namespace sxWire
{
void putFlag(qvNetWriter& outWriter, bool inFlag)
{
	outWriter.putUn8(inFlag ? 1 : 0);
}

void putProperties(qvNetWriter& outWriter, const sxTextPairs& inPairs)
{
	outWriter.putUn32(static_cast<un32>(inPairs.size()));
	for (const auto& [theKey, theValue] : inPairs)
	{
		outWriter.putString(theKey);
		outWriter.putString(theValue);
	}
}

sxTextPairs getProperties(qvNetReader& inReader)
{
	// A pair takes at least two bytes, one for each empty text.
	const un32 theCount = getCount(inReader, 2);
	sxTextPairs thePairs;
	thePairs.reserve(theCount);
	for (un32 i = 0; i < theCount; ++i)
	{
		// The key is read in its own statement because the evaluation order of function arguments
		// is unspecified: two reads inside one emplace_back could swap key and value.
		std::string theKey = inReader.getConstStrPtr();
		thePairs.emplace_back(std::move(theKey), inReader.getConstStrPtr());
	}
	return thePairs;
}

sxRecord getRecord(qvNetReader& inReader)
{
	sxRecord theRecord;
	theRecord.itsName = inReader.getConstStrPtr();
	theRecord.itsTTL = inReader.getConstStrPtr();
	theRecord.itsType = inReader.getUn16();
	theRecord.itsData = inReader.getConstStrPtr();
	theRecord.itsComment = inReader.getConstStrPtr();
	theRecord.itsAging = inReader.getUn32();
	// A byte other than 0 means enabled; putRecord writes it back as 1.
	theRecord.itsEnabled = inReader.getUn8() != 0;
	theRecord.itsId = inReader.getUn32();
	return theRecord;
}

void putRecord(qvNetWriter& outWriter, const sxRecord& inRecord)
{
	outWriter.putString(inRecord.itsName);
	outWriter.putString(inRecord.itsTTL);
	outWriter.putUn16(inRecord.itsType);
	outWriter.putString(inRecord.itsData);
	outWriter.putString(inRecord.itsComment);
	outWriter.putUn32(inRecord.itsAging);
	putFlag(outWriter, inRecord.itsEnabled);
	outWriter.putUn32(inRecord.itsId);
}

// Has the fields of putRecord with the ID moved to the front, so getRecord cannot read this form
// back.
void putOpenZoneRecord(qvNetWriter& outWriter, const sxRecord& inRecord)
{
	outWriter.putUn32(inRecord.itsId);
	outWriter.putString(inRecord.itsName);
	outWriter.putString(inRecord.itsTTL);
	outWriter.putUn16(inRecord.itsType);
	outWriter.putString(inRecord.itsData);
	outWriter.putString(inRecord.itsComment);
	outWriter.putUn32(inRecord.itsAging);
	putFlag(outWriter, inRecord.itsEnabled);
}

un32 getCount(qvNetReader& inReader, un32 inElementSize)
{
	const un32 theCount = inReader.getUn32();
	// Dividing the bytes left avoids the 32-bit overflow that count times size could give, and the
	// max keeps a size of 0 from dividing by zero. With 11 bytes left and size 2, a count of 5
	// passes and 6 throws.
	if (theCount > inReader.remaining() / std::max<un32>(inElementSize, 1))
		throw std::out_of_range("a count larger than the payload can hold");
	return theCount;
}

void addHistory(sxRequest& ioRequest, const std::string& inObjectName, un32 inObjectId, un32 inObjectType,
                const std::string& inComment, std::string inData)
{
	sxHistoryEntry theEntry;
	theEntry.itsObjectName = inObjectName;
	theEntry.itsObjectId = inObjectId;
	theEntry.itsObjectType = inObjectType;
	theEntry.itsTime = static_cast<un32>(std::time(nullptr));
	theEntry.itsUserName = ioRequest.itsConnection.itsSession.itsUserName;
	theEntry.itsComment = inComment;
	theEntry.itsData = std::move(inData);
	std::vector<sxHistoryEntry>& theHistory = ioRequest.itsData.itsHistory;
	// Makes room before the append, so the list ends at kMaxHistory: 100000 entries lose 1, 100003
	// lose the oldest 4, and the new entry brings both back to 100000.
	if (theHistory.size() >= kMaxHistory)
		theHistory.erase(theHistory.begin(), theHistory.begin() + static_cast<long>(theHistory.size() - kMaxHistory + 1));
	theHistory.push_back(std::move(theEntry));
}

bool containsIgnoringCase(const std::string& inText, const std::string& inPart)
{
	const auto theFound = std::search(inText.begin(), inText.end(), inPart.begin(), inPart.end(),
	                                  [](char inA, char inB) { return lower(inA) == lower(inB); });
	// An empty text has equal begin and end, so the search alone would miss an empty part in it.
	return inPart.empty() || theFound != inText.end();
}
}

void sxWire::putCustomFieldValues(qvNetWriter& outWriter, const std::vector<sxCustomFieldValue>& inValues)
{
	outWriter.putUn32(static_cast<un32>(inValues.size()));
	for (const sxCustomFieldValue& theValue : inValues)
	{
		outWriter.putUn32(theValue.itsField);
		outWriter.putString(theValue.itsValue);
	}
}

void sxWire::putCustomFields(qvNetWriter& outWriter, const sxLoadingData& inData, un32 inObjectType)
{
	const sxCustomFields* const theKind = inData.findCustomFields(inObjectType);
	// An unknown kind still writes its count of 0, which the reader of the payload needs.
	outWriter.putUn32(theKind ? static_cast<un32>(theKind->itsFields.size()) : 0);
	if (!theKind)
		return;
	for (const sxCustomField& theField : theKind->itsFields)
	{
		outWriter.putUn32(theField.itsId);
		outWriter.putUn32(inObjectType);
		outWriter.putString(theField.itsName);
		outWriter.putUn32(theField.itsFieldType);
		sxWire::putFlag(outWriter, theField.itsFlag);
		sxWire::putFlag(outWriter, theField.itsMandatory);
		outWriter.putUn32(theField.itsReadOnly);
		outWriter.putString(theField.itsDefault);
		sxWire::putFlag(outWriter, theField.itsMultiLine);
		sxWire::putFlag(outWriter, theField.itsStrictList);
		outWriter.putUn32(theField.itsNumber);
		outWriter.putString(theField.itsText);
		// Both lists have the same layout, so their order alone tells cloud tags from list items.
		for (const std::vector<sxNumberedText>* theList : {&theField.itsCloudTags, &theField.itsListItems})
		{
			outWriter.putUn32(static_cast<un32>(theList->size()));
			for (const sxNumberedText& theText : *theList)
			{
				outWriter.putUn32(theText.itsNumber);
				outWriter.putString(theText.itsText);
			}
		}
	}
}

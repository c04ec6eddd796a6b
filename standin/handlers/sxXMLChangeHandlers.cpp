/*
 * Applies an XML command element to the data set in memory. apply looks up the element's name in
 * one table and runs the function found there; changes and names answer from the same table, so a
 * new command needs just its function and an entry. The functions edit the data set in place and
 * return nothing: a missing child element, a malformed reference or an unknown ID is passed over
 * silently, and the caller gets no sign of it.
 */
#include "handlers/sxXMLChangeHandlers.h"

#include "handlers/sxDataCommands.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include "sxDataSet.h"

namespace
{
constexpr un32 kDHCPServerType = 3;
constexpr un32 kRangeType = 6;
constexpr un32 kADForestType = 26;
constexpr un32 kNoCloudNetwork = 0xFFFFFFFFu;

struct objRef
{
	un32 itsType = 0;
	un32 itsId = 0;
};

// The reference text "{#type-#id}"; false for any other text.
bool parseRef(const TiXmlElement* inElement, objRef& outRef)
{
	const char* const theText = inElement ? inElement->GetText() : nullptr;
	if (!theText)
		return false;
	unsigned theType = 0;
	unsigned theId = 0;
	char theEnd = 0;
	// The final %c makes the closing brace count as a third conversion: "{#6-#12}" gives 6, 12 and
	// '}', while "{#6-#12" yields two and is refused.
	if (std::sscanf(theText, "{#%u-#%u%c", &theType, &theId, &theEnd) != 3 || theEnd != '}')
		return false;
	outRef.itsType = theType;
	outRef.itsId = theId;
	return true;
}

// A missing child and an empty one both give an empty string, so callers cannot tell them apart.
std::string childText(const TiXmlElement& inElement, const char* inName)
{
	const TiXmlElement* const theChild = inElement.FirstChildElement(inName);
	const char* const theText = theChild ? theChild->GetText() : nullptr;
	return theText ? theText : "";
}

void setProperties(const TiXmlElement& inCommand, sxDataSet& ioData)
{
	objRef theRef;
	if (!parseRef(inCommand.FirstChildElement("ref"), theRef) || theRef.itsType != kDHCPServerType)
		return;
	sxDHCPServer* const theServer = ioData.itsDHCP.findServer(theRef.itsId);
	const TiXmlElement* const theProperties = inCommand.FirstChildElement("properties");
	if (!theServer || !theProperties)
		return;
	// Properties with other names are skipped. The value "0" clears the flag and any other text
	// sets it; if "enabled" is repeated, the last one wins.
	for (const TiXmlElement* theProperty = theProperties->FirstChildElement("property"); theProperty;
	     theProperty = theProperty->NextSiblingElement("property"))
		if (childText(*theProperty, "name") == "enabled")
			theServer->itsFlag = childText(*theProperty, "value") != "0";
}

void removeObjects(const TiXmlElement& inCommand, sxDataSet& ioData)
{
	const TiXmlElement* const theRefs = inCommand.FirstChildElement("objRefs");
	if (!theRefs)
		return;
	std::vector<sxADForest>& theForests = ioData.itsLoading.itsADForests;
	for (const TiXmlElement* theElement = theRefs->FirstChildElement("ref"); theElement;
	     theElement = theElement->NextSiblingElement("ref"))
	{
		objRef theRef;
		if (!parseRef(theElement, theRef))
			continue;
		// Forests are erased here; references of every other type are handed on as their original
		// text, which parseRef has shown to be non-null.
		if (theRef.itsType != kADForestType)
		{
			// Cloud services (with their subscriptions and networks) and cloud networks.
			sxDataCommands::removeCloudObject(ioData, theElement->GetText());
			continue;
		}
		theForests.erase(std::remove_if(theForests.begin(), theForests.end(),
		                                [&](const sxADForest& inForest) { return inForest.itsId == theRef.itsId; }),
		                 theForests.end());
	}
}

// The range itself stays in the data set; only its third number is overwritten with the no-network
// value.
void removeFromCloudNetwork(const TiXmlElement& inCommand, sxDataSet& ioData)
{
	const TiXmlElement* const theRefs = inCommand.FirstChildElement("rangeRefs");
	if (!theRefs)
		return;
	for (const TiXmlElement* theElement = theRefs->FirstChildElement("ref"); theElement;
	     theElement = theElement->NextSiblingElement("ref"))
	{
		objRef theRef;
		if (!parseRef(theElement, theRef) || theRef.itsType != kRangeType)
			continue;
		if (sxIPRange* const theRange = ioData.findRange(theRef.itsId))
			theRange->itsNumbers[2] = kNoCloudNetwork;
	}
}

typedef std::function<void(const TiXmlElement&, sxDataSet&)> changer;

const std::map<std::string, changer>& changers()
{
	// Built once, on the first call. The map is sorted by key, so names() lists the commands in
	// byte order; lookups are case-sensitive.
	static const std::map<std::string, changer> sChangers{
	    {"RemoveFromCloudNetwork", &removeFromCloudNetwork},
	    {"RemoveObjects", &removeObjects},
	    {"SetProperties", &setProperties},
	};
	return sChangers;
}
}

namespace sxXMLChangeHandlers
{
bool changes(const std::string& inCommand)
{
	return changers().count(inCommand) != 0;
}

std::vector<std::string> names()
{
	std::vector<std::string> theNames;
	for (const auto& theEntry : changers())
		theNames.push_back(theEntry.first);
	return theNames;
}

void apply(const TiXmlElement& inCommand, sxDataSet& ioData)
{
	const auto theEntry = changers().find(inCommand.ValueStr());
	if (theEntry != changers().end())
		theEntry->second(inCommand, ioData);
}
}

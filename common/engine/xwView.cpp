/*
 * Keeps the identity of DNS views and the zones that belong to each. The constructor interns the
 * lower-case name in one process-wide table that only grows, so a position once handed out stays
 * valid and views of one name on different servers share it. The lookups search that table without
 * adding to it. The unnamed view has two spellings: the empty string is stored and compared, while
 * kUnnamedViewName is for display and is converted on the way in or out.
 */
#include "engine/xwView.h"

#include <deque>

#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "threads/qvStMutex.h"
#include "util/qvStringUtils.h"

namespace
{
// Every distinct lower-case view name ever seen, in first-seen order. The connection thread adds
// names while the main thread reads them, so the table has a lock of its own; a deque keeps the
// stored names in place as it grows.
struct viewNameTable
{
	qvMemMutex itsMutex{"xwView::sViewNames"};
	std::deque<std::string> itsNames;
};

viewNameTable& sViewNames()
{
	// Allocated once and never deleted, so threads still running while the process exits find the
	// table and its lock intact.
	static viewNameTable* const theTable = new viewNameTable();
	return *theTable;
}

// The position of a lower-case name, or 0xFFFFFFFF.
un32 findName(const std::string& inLowerCaseName)
{
	viewNameTable& theTable = sViewNames();
	qvStMutex theLock(theTable.itsMutex);
	for (size_t i = 0; i < theTable.itsNames.size(); ++i)
		if (theTable.itsNames[i] == inLowerCaseName)
			return static_cast<un32>(i);
	return kNoObjectID;
}

bool equalViewNamesNoCase(const std::string& inA, const std::string& inB)
{
	return inA.size() == inB.size() && qvStringUtils::stringCompare(inA.c_str(), inB.c_str(), false) == 0;
}
}

xwView::xwView(const std::string& inName, un32 inID, xwServer* inServer)
    : itsID(inID), itsName(inName), itsServer(inServer)
{
	qvAssert(inID == kNoObjectID || gConfig.getViewByID(inID) == nullptr);
	itsNameIndex = internName(qvStringUtils::lowercase(inName));
}

un32 xwView::internName(const std::string& inLowerCaseName)
{
	viewNameTable& theTable = sViewNames();
	// Search and append happen under one lock; with two, both threads could miss the same name and
	// add it twice, giving it two positions.
	qvStMutex theLock(theTable.itsMutex);
	for (size_t i = 0; i < theTable.itsNames.size(); ++i)
		if (theTable.itsNames[i] == inLowerCaseName)
			return static_cast<un32>(i);
	theTable.itsNames.push_back(inLowerCaseName);
	return static_cast<un32>(theTable.itsNames.size() - 1);
}

std::string xwView::getName(bool inDisplayDefault) const
{
	if (inDisplayDefault && itsName.empty())
		return kUnnamedViewName;
	return itsName;
}

std::string xwView::getFullName() const
{
	const std::string& theServer = itsServer ? itsServer->getName() : std::string();
	if (itsName.empty())
		return theServer;
	return itsName + " on " + theServer;
}

xwZone* xwView::findZoneByName(const std::string& inName) const
{
	std::vector<xwZone*> theZones;
	gConfig.findZonesByName(inName, &theZones, 0);
	// The name alone can match zones in other views, so the first one in this view wins; with
	// several zone scopes the result depends on the order of the list.
	for (xwZone* theZone : theZones)
		if (theZone->getView() == this)
			return theZone;
	return nullptr;
}

bool xwView::hasMasterZone() const
{
	for (const xwZone* theZone : itsZones)
		if (theZone->getType() == zt_master)
			return true;
	return false;
}

void xwView::addZone(xwZone* inZone)
{
	qvAssert(inZone->getView() == this);
	qvAssert(itsZones.find(inZone) == itsZones.end());
	// The set borrows the zone and orders it by type, name, server, scope and view name; changing
	// one of these while the zone is inside could make later finds and erases miss it.
	itsZones.insert(inZone);
}

void xwView::removeZone(xwZone* inZone)
{
	// The search reads names, view and server through the pointer, so the zone and its view must
	// still be alive here.
	auto iter = itsZones.find(inZone);
	qvAssert(iter != itsZones.end());
	// The set's order finds an equal zone; only this very zone is taken out.
	if (iter != itsZones.end() && *iter == inZone)
		itsZones.erase(iter);
}

bool xwView::sortByServerAndName::operator()(const xwView* inA, const xwView* inB) const
{
	const int theServers = qvStringUtils::stringCompare(inA->itsServer->getName().c_str(),
	                                                    inB->itsServer->getName().c_str(), false);
	if (theServers != 0)
		return theServers < 0;
	return qvStringUtils::stringCompare(inA->itsName.c_str(), inB->itsName.c_str(), false) < 0;
}

// With inMapDefault an exact kUnnamedViewName is turned into the empty name. The result is
// 0xFFFFFFFF for a name no view has had, and nothing is added.
un32 xwView::lookupNameIndex(const std::string& inName, bool inMapDefault)
{
	if (inMapDefault && inName == kUnnamedViewName)
		return findName("");
	return findName(qvStringUtils::lowercase(inName));
}

std::string xwView::lookupViewName(un32 inIndex, bool inDisplayDefault)
{
	std::string theName;
	{
		viewNameTable& theTable = sViewNames();
		qvStMutex theLock(theTable.itsMutex);
		if (inIndex >= theTable.itsNames.size())
		{
			// An unknown index gives the empty string even with inDisplayDefault, whereas the
			// unnamed view's index then gives kUnnamedViewName.
			qvAssert(inIndex == kNoObjectID);
			return std::string();
		}
		theName = theTable.itsNames[inIndex];
	}
	if (inDisplayDefault && theName.empty())
		return kUnnamedViewName;
	return theName;
}

std::string xwView::getRealViewName(const std::string& inText)
{
	return equalViewNamesNoCase(inText, kUnnamedViewName) ? std::string() : inText;
}

std::string xwView::getDisplayViewName(const std::string& inText)
{
	return inText.empty() ? kUnnamedViewName : inText;
}

// Adds to outNames without clearing it. Views named Lab and lab give two entries with the same
// index; two servers with lab share one.
bool xwView::getViewNames(std::map<std::string, unsigned>& outNames, bool inDisplayDefault)
{
	bool theNamed = false;
	for (un32 s = 0; s < gConfig.countServers(); ++s)
	{
		xwServer* const theServer = gConfig.getNthServer(s);
		// A view's name never changes and the table of names only grows, so the index the view
		// took when it was made is still that of its name.
		for (un32 v = 0; xwView* const theView = theServer->getNthView(v); ++v)
		{
			if (!theView->itsName.empty())
				theNamed = true;
			outNames[theView->getName(inDisplayDefault)] = theView->itsNameIndex;
		}
	}
	return theNamed;
}

bool xwView::getViewNames(std::vector<std::string>& outNames, bool inDisplayDefault)
{
	outNames.clear();
	std::map<std::string, unsigned> theNames;
	const bool theNamed = getViewNames(theNames, inDisplayDefault);
	for (const auto& theEntry : theNames)
		outNames.push_back(theEntry.first);
	return theNamed;
}

// The normal-mode half of the churn check: the cache behind the plain interface of
// xwZoneChurnDriver.h.
#include "client/engine/churncheck/xwZoneChurnDriver.h"

#include <string>
#include <vector>

#include "client/engine/xwDNSFixture.h"
#include "support/qvClientFlavour.h"

namespace
{
// Plain pointers that are not deleted here. The position in sViews is the view number that addZone
// takes.
std::vector<xwServer*> sServers;
std::vector<xwView*> sViews;

// The first two names differ in letter case alone, as do "east" and "East" below, so different
// numbers can mean the same instance and addZone then meets duplicates.
const char* const kChurnNames[] = {"a.com.", "A.COM.", "b.com.", "c.org.", "1.10.in-addr.arpa."};
const char* const kChurnScopes[] = {"", "", "east", "East", "west"};

// Casting const away is allowed because makeZone hands the zones out as non-const objects.
xwZone* zoneOf(const void* inZone)
{
	return const_cast<xwZone*>(static_cast<const xwZone*>(inZone));
}

// The name and the neighbours are passed on as pointers, not copies, so a key is to be used before
// the cache changes again.
xwchurn::zoneKey keyOf(const xwZone* inZone)
{
	return {inZone, inZone->getZoneID(), inZone->getServer()->getID(), inZone->getLowerCaseName(),
	        inZone->getPrevInstance(), inZone->getNextInstance()};
}
}

unsigned xwchurn::setUp()
{
	gConfig.clear();
	// The server IDs 5, 3 and 4 are not in creation order, so an index that merely kept the order
	// of insertion would not pass as sorted.
	sServers = {xwtest::makeServer(5, "ns1.example.com."), xwtest::makeServer(3, "NS2.example.com."),
	            xwtest::makeServer(4, "ns3.example.com.")};
	sViews = {sServers[0]->getOrCreateView("", 100), sServers[0]->getOrCreateView("internal", 101),
	          sServers[1]->getOrCreateView("", 102), sServers[2]->getOrCreateView("", 103),
	          sServers[2]->getOrCreateView("Internal", 104)};
	return static_cast<unsigned>(sViews.size());
}

void xwchurn::tearDown()
{
	gConfig.clear();
	sServers.clear();
	sViews.clear();
}

const void* xwchurn::addZone(unsigned inView, unsigned inName, unsigned inScope, bool inSlave, unsigned inID)
{
	// A view number out of range throws here, whereas name and scope numbers wrap around: name 7
	// becomes 7 % 5 = 2, "b.com.".
	xwView* const theView = sViews.at(inView);
	const std::string theName = kChurnNames[inName % 5];
	const std::string theScope = kChurnScopes[inScope % 5];
	// The check comes before an ID is taken, so a refused duplicate uses up no temporary ID.
	if (gConfig.findZone(theName, theView->getServer(), theView->getName(false), theScope.c_str()))
		return nullptr;
	const un32 theID = inID == 0xFFFFFFFF ? gConfig.getNextFakeZoneID() : inID;
	return xwtest::makeZone(theView, theName, theID, inSlave ? zt_slave : zt_master, false, theScope);
}

void xwchurn::removeZone(const void* inZone)
{
	gConfig.removeZone(zoneOf(inZone));
}

void xwchurn::updateZoneID(const void* inZone, unsigned inZoneID)
{
	gConfig.updateZoneID(zoneOf(inZone), inZoneID);
}

unsigned xwchurn::countZones()
{
	return gConfig.countZones();
}

std::size_t xwchurn::zonesByID(zoneKey* outKeys, std::size_t inMax)
{
	const un32 theCount = gConfig.countZones();
	for (un32 n = 0; n < theCount && n < inMax; ++n)
		outKeys[n] = keyOf(gConfig.getNthZone(n));
	return theCount;
}

std::size_t xwchurn::zonesByName(zoneKey* outKeys, std::size_t inMax)
{
	std::size_t theCount = 0;
	for (const xwZone* theZone : gConfig.getZoneOrderedIndex())
	{
		// The walk goes on after the array is full, since the return value is the full count: with
		// 5 zones and inMax 3, three keys are written and 5 is returned.
		if (theCount < inMax)
			outKeys[theCount] = keyOf(theZone);
		++theCount;
	}
	return theCount;
}

int xwchurn::compareByName(const void* inZone1, const void* inZone2)
{
	return xwZone::compare(static_cast<const xwZone*>(inZone1), static_cast<const xwZone*>(inZone2), true);
}

bool xwchurn::findInIDIndex(unsigned inZoneID, unsigned inServerID, unsigned& outFoundZoneID)
{
	// Several zones may share an ID, so the server ID is part of the search key. outFoundZoneID is
	// left untouched when there is no match.
	const auto iter = gConfig.findZoneInIndex(inZoneID, inServerID, true);
	if (iter == gConfig.zoneIndexEnd())
		return false;
	outFoundZoneID = (*iter)->getZoneID();
	return true;
}

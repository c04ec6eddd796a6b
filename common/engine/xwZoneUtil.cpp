#include "engine/xwZoneUtil.h"

#include <algorithm>
#include <regex>

#include "engine/xwServer.h"
#include "engine/xwView.h"
#include "engine/xwZone.h"

namespace
{
bool isADMaster(const xwZone* inZone)
{
	return inZone->getType() == zt_master && inZone->isADIntegrated();
}

bool reachable(const xwZone* inZone)
{
	const xwServer* const theServer = inZone->getServer();
	return theServer && theServer->isAccessible();
}

un32 viewIndex(const xwZone* inZone)
{
	return inZone->getView() ? inZone->getView()->getNameIndex() : 0xFFFFFFFF;
}
}

bool xwZoneUtil::containsMultipleZones(const std::vector<xwZone*>& inZones)
{
	if (inZones.size() < 2)
		return false;
	for (const xwZone* theZone : inZones)
		if (theZone->getLowerCaseName() != inZones.front()->getLowerCaseName())
			return true;
	return false;
}

xwZone* xwZoneUtil::getBestADInstance(xwZone* inZone)
{
	if (!inZone || !isADMaster(inZone))
		return inZone;
	const un32 theView = viewIndex(inZone);
	xwZone* theBest = inZone;
	for (xwZone* theZone = inZone; theZone; theZone = theZone->getPrevInstance())
		if (theZone->isADIntegrated() && viewIndex(theZone) == theView && theZone->getZoneID() == inZone->getZoneID() &&
		    (reachable(theZone) || !reachable(theBest)))
			theBest = theZone;
	if (reachable(theBest))
		return theBest;
	for (xwZone* theZone = inZone; theZone && theZone->getType() == zt_master; theZone = theZone->getNextInstance())
		if (theZone->isADIntegrated() && theZone->getZoneID() == inZone->getZoneID() &&
		    viewIndex(theZone) == theView && reachable(theZone))
			return theZone;
	return theBest;
}

void xwZoneUtil::stripADReplicants(std::vector<xwZone*>& ioZones, bool inKeepInaccessible, un32 inZoneIDFilter)
{
	std::vector<xwZone*> theResult;
	for (xwZone* theZone : ioZones)
	{
		if (!isADMaster(theZone))
		{
			theResult.push_back(theZone);
			continue;
		}
		if (inZoneIDFilter != 0xFFFFFFFF && theZone->getZoneID() != inZoneIDFilter)
			continue;
		xwZone* const theBest = getBestADInstance(theZone);
		if (!reachable(theBest) && !inKeepInaccessible)
			continue;
		if (std::find(theResult.begin(), theResult.end(), theBest) != theResult.end())
			continue;
		theResult.push_back(theBest);
	}
	ioZones.swap(theResult);
}

bool xwZoneUtil::isLegalDNSScopeName(const std::string& inText)
{
	if (inText.empty() || inText.back() == '.')
		return false;
	static const std::regex kScopeName("[A-Za-z0-9_\\.-]+");
	return std::regex_match(inText, kScopeName);
}

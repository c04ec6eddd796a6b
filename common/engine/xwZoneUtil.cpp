/*
 * Reduces and displays lists of zone instances, treating directory-integrated masters with the
 * same zone ID and view as replicas of one zone. stripADReplicants swaps each such master for the
 * replica getBestADInstance picks. For selection by the user, zoneListToCheckboxTree stores zone
 * IDs in the rows, and checkboxTreeToZoneList later looks the checked ones up again in gConfig, so
 * the tree holds no zone pointers.
 */
#include "engine/xwZoneUtil.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <regex>

#include "controllers/xwApplication.h"
#include "controllers/xwManagerWindow.h"
#include "controllers/xwTree.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwView.h"
#include "engine/xwZone.h"
#include "util/qvStringUtils.h"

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
	// A zone without a view gets 0xFFFFFFFF, so two such zones count as being in the same view.
	return inZone->getView() ? inZone->getView()->getNameIndex() : 0xFFFFFFFF;
}

un32 serverIDOfZone(const xwZone* inZone)
{
	const xwServer* const theServer = inZone->getServer();
	return theServer ? theServer->getID() : kNoObjectID;
}

// Without a manager window there is no work set to leave a server out of.
bool inManagerWorkSet(const xwZone* inZone)
{
	const xwManagerWindow* const theWindow = gApp ? gApp->getManagerWindow() : nullptr;
	return !theWindow || theWindow->isInWorkSet(serverIDOfZone(inZone));
}

// The ID travels in the pointer value itself, so nothing is allocated or freed;
// collectCheckedLeaves casts it back the same way.
void* zoneIDAsUserData(un32 inZoneID)
{
	return reinterpret_cast<void*>(static_cast<std::uintptr_t>(inZoneID));
}

void collectCheckedLeaves(const xwTree::nodeVector& inNodes, std::vector<xwZone*>& outZones)
{
	for (xwTree::node* theNode : inNodes)
	{
		if (!theNode->children.empty())
		{
			collectCheckedLeaves(theNode->children, outZones);
			continue;
		}
		if (theNode->checkState == 0)
			continue;
		// An ID that the configuration does not know is skipped after the assertion, so no null
		// gets into the list.
		xwZone* const aZone = gConfig.getZoneByID(static_cast<un32>(reinterpret_cast<std::uintptr_t>(theNode->userData)));
		qvAssert(aZone);
		if (aZone)
			outZones.push_back(aZone);
	}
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
	// Walking back, a candidate replaces the best so far if it is reachable or the best is not, so
	// the earliest reachable instance wins. Starting at C with A and C reachable and B down, B is
	// passed over and A is chosen; with all three down the result is still A.
	for (xwZone* theZone = inZone; theZone; theZone = theZone->getPrevInstance())
		if (theZone->isADIntegrated() && viewIndex(theZone) == theView && theZone->getZoneID() == inZone->getZoneID() &&
		    (reachable(theZone) || !reachable(theBest)))
			theBest = theZone;
	if (reachable(theBest))
		return theBest;
	// Runs only when no match at or before inZone is reachable; the walk ends at the first
	// instance that is not a master.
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
		// The ID filter applies only to directory-integrated masters; other zones were already
		// kept above, whatever their ID.
		if (inZoneIDFilter != 0xFFFFFFFF && theZone->getZoneID() != inZoneIDFilter)
			continue;
		xwZone* const theBest = getBestADInstance(theZone);
		if (!reachable(theBest) && !inKeepInaccessible)
			continue;
		// Replicas that resolve to the same instance are listed once, at the place of the first;
		// that instance need not have been in the input list.
		if (std::find(theResult.begin(), theResult.end(), theBest) != theResult.end())
			continue;
		theResult.push_back(theBest);
	}
	ioZones.swap(theResult);
}

bool xwZoneUtil::isLegalDNSScopeName(const std::string& inText)
{
	// The emptiness test must come first because back() on an empty string is undefined. "a.b"
	// passes, while "a." fails here and "a b" fails the pattern, which has to match the whole
	// text.
	if (inText.empty() || inText.back() == '.')
		return false;
	static const std::regex kScopeName("[A-Za-z0-9_\\.-]+");
	return std::regex_match(inText, kScopeName);
}

bool xwZoneUtil::zoneListToCheckboxTree(const std::vector<xwZone*>& inZones, xwTree* inTree, un32 inServerID,
                                        un32 inViewNameIndex, const std::string& inZoneScope, bool inWorkSetOnly,
                                        zoneFilterFunction inFilter, void* inUserData)
{
	inTree->clear();
	// This counts list entries, not names: two instances of one zone still give a tree, with a
	// single name node, although the function then returns false.
	const bool theAsTree = inZones.size() >= 2;
	inTree->setType(theAsTree ? xwTree::type_tree : xwTree::type_list);
	inTree->setDisplayOption(theAsTree ? 2 : 1);

	const auto isChecked = [&](const xwZone* inZone) {
		if (!inZoneScope.empty())
			return qvStringUtils::stringCompare(inZoneScope.c_str(), inZone->getZoneScope().c_str(), false) == 0;
		if (inServerID != 0xFFFFFFFF)
			return serverIDOfZone(inZone) == inServerID;
		if (inViewNameIndex != 0xFFFFFFFF)
			return viewIndex(inZone) == inViewNameIndex;
		return true;
	};

	std::map<un32, xwTree::node*> zoneIDToNodeMap;
	std::vector<const char*> theHandledNames;
	for (const xwZone* theListed : inZones)
	{
		if (std::find(theHandledNames.begin(), theHandledNames.end(), theListed->getLowerCaseName()) !=
		    theHandledNames.end())
			continue;
		theHandledNames.push_back(theListed->getLowerCaseName());
		xwTree::node* theNameNode = nullptr;
		if (theAsTree)
		{
			theNameNode = *inTree->addNodes(nullptr, 1);
			theNameNode->setStr(theListed->getBaseName());
			theNameNode->expanded = true;
		}
		std::vector<xwZone*> theInstances;
		gConfig.findZonesByName(theListed->getBaseName(), &theInstances, 0);
		bool theHasADNode = false;
		for (xwZone* curZone : theInstances)
		{
			if ((inFilter && !inFilter(curZone, inUserData)) || (inWorkSetOnly && !inManagerWorkSet(curZone)))
				continue;
			xwTree::node* theNode = nullptr;
			if (theHasADNode && curZone->isADIntegrated() && !curZone->isZoneScope())
			{
				// Further directory-integrated instances share the row already made for their zone
				// ID; without such a row the instance is left out.
				const auto theExisting = zoneIDToNodeMap.find(curZone->getZoneID());
				if (theExisting == zoneIDToNodeMap.end() || !theExisting->second)
					continue;
				theNode = theExisting->second;
			}
			else
			{
				const bool theIsADMaster = isADMaster(curZone);
				const xwServer* const theServer = curZone->getServer();
				const xwView* const theView = curZone->getView();
				theNode = *inTree->addNodes(theNameNode, 1);
				theNode->setStr(std::string(theIsADMaster ? "AD Integrated" : theServer ? theServer->getName() : "") +
				                "\t" + (theView ? theView->getName(true) : std::string()) + "\t" +
				                curZone->getZoneScope() + "\t" + xwZone::getZoneTypeString(curZone->getType()));
				theNode->userData = zoneIDAsUserData(curZone->getZoneID());
				// One row per zone ID; the assertion keeps the wording the logs have always carried.
				qvAssert(zoneIDToNodeMap[curZone->getZoneID()] == __null);
				zoneIDToNodeMap[curZone->getZoneID()] = theNode;
				if (theIsADMaster)
					theHasADNode = true;
			}
			// The mark is only ever set here, so a shared row ends up checked as soon as one of
			// its instances qualifies.
			if (isChecked(curZone))
				theNode->checkState = 1;
		}
		if (theNameNode && theNameNode->children.empty())
			inTree->removeNode(theNameNode);
	}
	return containsMultipleZones(inZones);
}

bool xwZoneUtil::checkboxTreeToZoneList(xwTree* inTree, std::vector<xwZone*>& outZones)
{
	outZones.clear();
	collectCheckedLeaves(inTree->getRootNodes(), outZones);
	return !outZones.empty();
}

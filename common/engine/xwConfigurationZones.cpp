// The DNS part of the configuration cache: the servers, the zone instances with their indexes by ID
// and by name, the links between the instances of one name, and the zone replication groups.
#include <algorithm>
#include <iterator>
#include <vector>

#include "debug/qvInfoLog.h"
#include "dns/qvDNSStringUtils.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwView.h"
#include "engine/xwZoneFilter.h"
#include "netrequests/vuzNReqGetIPAMZoneNames.h"
#include "threads/qvStMutex.h"
#include "threads/xwRequestThread.h"
#include "util/qvStringUtils.h"

namespace
{
// Gives a zone without a server kNoObjectID, so that it too has a place in the ID index.
un32 serverIDOf(const xwZone& inZone)
{
	const xwServer* const theServer = inZone.getServer();
	return theServer ? theServer->getID() : kNoObjectID;
}
}

// ---- servers

void xwConfiguration::addServer(xwServer* inServer)
{
	if (!inServer)
		return;
	itsServers.push_back(inServer);
	// The list is kept in name order by sorting after each addition. The sort is stable, so
	// servers that compare equal stay in the order in which they were added.
	std::stable_sort(itsServers.begin(), itsServers.end(), xwServer::sortByName());
	configurationHasChanged(change_servers);
}

void xwConfiguration::removeServer(xwServer* inServer)
{
	if (!inServer)
		return;
	// Each removeZone below announces a change of its own; the batch spans them and the change of
	// the server list.
	qvStBatchModifyMode theBatch(change_servers);
	// While clear() runs, the zones are not taken out one by one, because clear() empties the zone
	// list and its indexes as a whole afterwards.
	if (!itsIsClearing)
		for (un32 v = 0; xwView* const theView = inServer->getNthView(v); ++v)
			while (!theView->getZones().empty())
			{
				// The first zone is fetched anew each time, because removeZone also takes it out
				// of the view and so changes the collection being read.
				const size_t theBefore = theView->getZones().size();
				removeZone(*theView->getZones().begin());
				// A zone the view keeps although the cache has let it go would loop for ever.
				if (theView->getZones().size() == theBefore)
					break;
			}
	auto iter = std::find(itsServers.begin(), itsServers.end(), inServer);
	// Only the pointer is dropped; the server object is not deleted here.
	if (iter != itsServers.end())
		itsServers.erase(iter);
	configurationHasChanged(change_servers);
}

xwServer* xwConfiguration::findServerByName(const std::string& inName) const
{
	// Both names are put in upper case, so the comparison ignores case. If several servers match,
	// the first in list order is returned.
	const std::string theName = qvStringUtils::uppercase(inName);
	for (xwServer* theServer : itsServers)
		if (qvStringUtils::uppercase(theServer->getName()) == theName)
			return theServer;
	return nullptr;
}

xwServer* xwConfiguration::findServerByID(un32 inID) const
{
	// kNoObjectID stands for having no ID, so it finds nothing, even if a server in the list
	// carries that value.
	if (inID == kNoObjectID)
		return nullptr;
	for (xwServer* theServer : itsServers)
		if (theServer->getID() == inID)
			return theServer;
	return nullptr;
}

void xwConfiguration::getAllServers(std::list<xwServer*>& outServers) const
{
	outServers.assign(itsServers.begin(), itsServers.end());
}

bool xwConfiguration::contains(const xwServer* inServer) const
{
	// Compares addresses, so another object with the same name or ID does not count as contained.
	return std::find(itsServers.begin(), itsServers.end(), inServer) != itsServers.end();
}

bool xwConfiguration::contains(const xwView* inView) const
{
	// getNthView ends the inner loop by returning null after a server's last view.
	for (xwServer* theServer : itsServers)
		for (un32 v = 0; xwView* const theView = theServer->getNthView(v); ++v)
			if (theView == inView)
				return true;
	return false;
}

bool xwConfiguration::contains(const xwZone* inZone) const
{
	for (const xwZone& theZone : itsZones)
		if (&theZone == inZone)
			return true;
	return false;
}

xwView* xwConfiguration::getViewByID(un32 inID) const
{
	for (xwServer* theServer : itsServers)
		if (xwView* const theView = theServer->getViewByID(inID))
			return theView;
	return nullptr;
}

bool xwConfiguration::hasViews() const
{
	// The names are collected only because the call needs somewhere to put them; just its return
	// value is used.
	std::map<std::string, unsigned> theNames;
	return xwView::getViewNames(theNames, false);
}

bool xwConfiguration::canCreateMasterZones() const
{
	for (const xwServer* theServer : itsServers)
		if (theServer->isAccessible() && theServer->getAccessFlag(3))
			return true;
	return false;
}

bool xwConfiguration::canCreateSlaveZones() const
{
	// Cloud services are ruled out here, although they may count for master zones above.
	for (const xwServer* theServer : itsServers)
		if (theServer->isAccessible() && !theServer->isCloudService() && theServer->getAccessFlag(4))
			return true;
	return false;
}

// ---- clearing

void xwConfiguration::clear()
{
	beginBatchModify();
	// Makes removeServer skip its zone loop while the servers are being deleted. It is reset
	// before the change is announced at the end.
	itsIsClearing = true;
	while (!itsServers.empty())
	{
		xwServer* const theServer = itsServers.back();
		delete theServer;
		// A destructor that did not unregister would leave the loop spinning.
		if (!itsServers.empty() && itsServers.back() == theServer)
			itsServers.pop_back();
	}
	itsZoneByIDIndex.clear();
	itsZoneByIDIndexSorted = true;
	// The indexes hold iterators and pointers into itsZones, so they are emptied before the zones
	// themselves are destroyed.
	itsZoneOrderedIndex.clear();
	// Raised once for the whole clearing, so it counts removals as events and not the zones
	// removed. As in removeZone, this happens before the zones are destroyed.
	itsZoneRemovalCount.fetch_add(1, std::memory_order_acq_rel);
	itsZones.clear();
	itsZoneCount = 0;
	{
		qvStMutex theLock(itsMutex);
		itsScopes.clear();
		itsDHCPServers.clear();
	}
	itsZoneReplicationGroupMembers.clear();
	itsZoneReplicationGroups.clear();
	itsIsClearing = false;
	configurationHasChanged(change_servers);
	endBatchModify(change_servers);
}

// ---- zones

bool xwConfiguration::sortZonesByID::operator()(const zoneList::iterator& inA, const zoneList::iterator& inB) const
{
	qvAssert(inA->getServer() && inB->getServer());
	// Orders by zone ID first and by server ID within it: zone 5 on server 2, zone 5 on server 7,
	// zone 6 on server 1. Zone scopes of one zone on one server compare equal.
	if (inA->getZoneID() != inB->getZoneID())
		return inA->getZoneID() < inB->getZoneID();
	// 0xFFFFFFFF is the largest server ID, which keeps the order strict.
	return serverIDOf(*inA) < serverIDOf(*inB);
}

xwZone* xwConfiguration::addZone(const xwView* inView, const std::string& inName, un32 inZoneID, qvZoneType inType,
                                 bool inEnabled, voskZoneCategory inCategory, bool inADIntegrated,
                                 zxZoneReplication inReplication, const std::string& inPartitionName, bool inSigned,
                                 const std::string& inKSK, const std::string& inZSK, const std::string& inZoneScope,
                                 const std::string& inReplicationGroupName, bool inExistsOnServer)
{
	xwView* const theView = const_cast<xwView*>(inView);
	// The zone must keep its address from here on, since the ID index stores an iterator to it,
	// and the name index, the view and its neighbours store pointers.
	itsZones.emplace_back(inName, inZoneID, theView, inType, inEnabled, inCategory, inADIntegrated, inSigned, inKSK,
	                      inZSK, inZoneScope, inReplicationGroupName, inExistsOnServer);
	const zoneList::iterator theEntry = std::prev(itsZones.end());
	xwZone* const theZone = &*theEntry;
	// The replication and partition arguments take effect only for an AD-integrated zone; for
	// others they are ignored.
	if (inReplication != zxZoneReplication_none && inADIntegrated)
		theZone->setReplication(inReplication, inPartitionName);
	// Appended without looking for its place. The next lookup by ID sorts the index through
	// updateIndex, so adding many zones in a row costs one sort and not one for each.
	itsZoneByIDIndex.push_back(theEntry);
	itsZoneByIDIndexSorted = false;
	// The set refuses a zone that compares equal to one already in it. The assertion reports that,
	// and the instance links are left as they are.
	const auto insertResult = itsZoneOrderedIndex.insert(theZone);
	qvAssert(insertResult.second);
	if (insertResult.second)
		updatePrevNextPtrs(insertResult.first);
	++itsZoneCount;
	if (theView)
		theView->addZone(theZone);
	configurationHasChanged(change_zones);
	return theZone;
}

// Repairs the links around one position of the name index: those of the zone itself and the facing
// ones of its two neighbours. Instances of one name stand next to each other there, so the links
// form one chain for each name. Example: a.com is inserted between another a.com and b.com. The
// two a.com zones are linked to each other, the new one gets no next instance, and b.com gets no
// previous one.
void xwConfiguration::updatePrevNextPtrs(zoneOrderedIndex::iterator inPosition)
{
	xwZone* const theZone = *inPosition;
	if (inPosition == itsZoneOrderedIndex.begin())
		theZone->itsPrevInstance = nullptr;
	else
	{
		xwZone* const thePrev = *std::prev(inPosition);
		if (thePrev->itsLowerCaseName == theZone->itsLowerCaseName)
		{
			theZone->itsPrevInstance = thePrev;
			thePrev->itsNextInstance = theZone;
		}
		else
		{
			// The neighbour has another name, so its chain ends there. Its link is reset as well,
			// because it may still point to a zone that has just been taken out from between the
			// two.
			theZone->itsPrevInstance = nullptr;
			thePrev->itsNextInstance = nullptr;
		}
	}
	const auto theNext = std::next(inPosition);
	if (theNext == itsZoneOrderedIndex.end())
		theZone->itsNextInstance = nullptr;
	else if ((*theNext)->itsLowerCaseName == theZone->itsLowerCaseName)
	{
		theZone->itsNextInstance = *theNext;
		(*theNext)->itsPrevInstance = theZone;
	}
	else
	{
		(*theNext)->itsPrevInstance = nullptr;
		theZone->itsNextInstance = nullptr;
	}
}

// Takes the zone out of its view, the name index, the ID index and at last the list, which
// destroys it: the caller's pointer must not be used afterwards.
void xwConfiguration::removeZone(xwZone* inZone)
{
	if (!inZone)
		return;
	qvAssert(inZone->getServer());
	if (xwView* const theView = inZone->getView())
		theView->removeZone(inZone);

	// One zone next to the gap is enough to close it, as updatePrevNextPtrs sets the links on both
	// sides. With three instances A, B and C, removing B picks C, which is then linked to A.
	// Removing C, the last in the index, picks B, which loses its next instance.
	xwZone* theNeighbour = nullptr;
	auto setIter = itsZoneOrderedIndex.find(inZone);
	// find goes by the order of the set and not by address, so it may return a different instance
	// that compares equal. That one must not be erased in place of inZone.
	if (setIter != itsZoneOrderedIndex.end() && *setIter != inZone)
		setIter = itsZoneOrderedIndex.end();
	qvAssert(setIter != itsZoneOrderedIndex.end());
	if (setIter != itsZoneOrderedIndex.end())
	{
		const auto theNext = std::next(setIter);
		if (theNext != itsZoneOrderedIndex.end())
			theNeighbour = *theNext;
		else if (setIter != itsZoneOrderedIndex.begin())
			theNeighbour = *std::prev(setIter);
		itsZoneOrderedIndex.erase(setIter);
	}

	// Instances of one zone ID on one server (a zone and its zone scopes) share a key: the entry
	// of this very instance is among those.
	const auto idIndexIter = findEntryInIndex(inZone);
	qvAssert(idIndexIter != itsZoneByIDIndex.end());
	// end() means not found yet. The list position normally comes from the ID index, which saves a
	// walk through the list; only if the zone is missing there is the list searched by address.
	zoneList::iterator theEntry = itsZones.end();
	if (idIndexIter != itsZoneByIDIndex.end())
	{
		// Copied out before the index entry is erased, as it is still needed to erase the zone
		// from the list. Erasing keeps the index sorted, so the flag does not change.
		theEntry = *idIndexIter;
		itsZoneByIDIndex.erase(idIndexIter);
	}
	else
		for (auto iter = itsZones.begin(); iter != itsZones.end(); ++iter)
			if (&*iter == inZone)
				theEntry = iter;
	if (theEntry != itsZones.end())
	{
		itsZoneRemovalCount.fetch_add(1, std::memory_order_acq_rel);
		itsZones.erase(theEntry);
		--itsZoneCount;
	}
	// Done only now, because the links are worked out from the neighbours in the set, and the
	// removed zone must no longer be among them.
	if (theNeighbour)
		updatePrevNextPtrs(itsZoneOrderedIndex.find(theNeighbour));
	configurationHasChanged(change_zones);
}

void xwConfiguration::updateIndex()
{
	if (itsZoneByIDIndexSorted)
		return;
	// The sort is not stable, so zone scopes with the same key may end up in any order among
	// themselves. findEntryInIndex allows for that.
	std::sort(itsZoneByIDIndex.begin(), itsZoneByIDIndex.end(), sortZonesByID());
	itsZoneByIDIndexSorted = true;
}

xwConfiguration::zoneIDIndex::iterator xwConfiguration::findZoneInIndex(un32 inZoneID, un32 inServerID, bool inExact)
{
	// May reorder the index, so iterators into it from before the call should not be used after
	// it.
	updateIndex();
	// Finds the first entry that is not below the wanted key. With kNoObjectID as the server, the
	// server is not compared, and the first entry of that zone ID is found. Take entries (5,2),
	// (5,7) and (9,1) as zone and server: 5 on any server gives the first, 5 on server 7 the
	// second. For zone 6 the position is (9,1), returned as it is when inExact is false, and as
	// end() when it is true.
	const auto iter = std::lower_bound(itsZoneByIDIndex.begin(), itsZoneByIDIndex.end(), inZoneID,
	                                   [inServerID](const zoneList::iterator& inEntry, un32 inID) {
		                                   if (inEntry->getZoneID() != inID)
			                                   return inEntry->getZoneID() < inID;
		                                   return inServerID != kNoObjectID && serverIDOf(*inEntry) < inServerID;
	                                   });
	if (!inExact)
		return iter;
	if (iter != itsZoneByIDIndex.end() && (*iter)->getZoneID() == inZoneID &&
	    (inServerID == kNoObjectID || serverIDOf(**iter) == inServerID))
		return iter;
	return itsZoneByIDIndex.end();
}

xwConfiguration::zoneIDIndex::iterator xwConfiguration::findEntryInIndex(const xwZone* inZone)
{
	// Several entries can share zone ID and server, so the search by key gives only the first of
	// them. From there the entries with the same key are compared by address until this very zone
	// turns up.
	const un32 theServerID = serverIDOf(*inZone);
	for (auto iter = findZoneInIndex(inZone->getZoneID(), theServerID, true);
	     iter != itsZoneByIDIndex.end() && (*iter)->getZoneID() == inZone->getZoneID() &&
	     serverIDOf(**iter) == theServerID;
	     ++iter)
		if (&**iter == inZone)
			return iter;
	return itsZoneByIDIndex.end();
}

xwZone* xwConfiguration::getZoneByID(un32 inZoneID)
{
	// If several servers have the zone, this is the instance with the lowest server ID, as the
	// index is ordered by server within one zone ID.
	const auto iter = findZoneInIndex(inZoneID, kNoObjectID, true);
	return iter == itsZoneByIDIndex.end() ? nullptr : &**iter;
}

bool xwConfiguration::getZonesByID(un32 inZoneID, std::vector<xwZone*>& outZones)
{
	outZones.clear();
	// The inexact search may return an entry of a higher zone ID or end(). The loop condition
	// catches both, so an unknown ID leaves the output empty and gives false.
	for (auto iter = findZoneInIndex(inZoneID, kNoObjectID, false);
	     iter != itsZoneByIDIndex.end() && (*iter)->getZoneID() == inZoneID; ++iter)
		outZones.push_back(&**iter);
	return !outZones.empty();
}

un32 xwConfiguration::getNextFakeZoneID()
{
	updateIndex();
	// Counts down from the top through the IDs taken there: with 0xFFFFFFFF and 0xFFFFFFFE in use,
	// the result is 0xFFFFFFFD. Nothing is reserved, so a second call before a zone with that ID
	// is added gives the same number.
	un32 theFakeID = 0xFFFFFFFF;
	for (auto iter = itsZoneByIDIndex.rbegin(); iter != itsZoneByIDIndex.rend() && (*iter)->getZoneID() == theFakeID;
	     ++iter)
		--theFakeID;
	qvAssert(findZoneInIndex(theFakeID, kNoObjectID, true) == itsZoneByIDIndex.end());
	return theFakeID;
}

void xwConfiguration::updateZoneID(xwZone* inZone, un32 inZoneID)
{
	// The entry must be found and taken out while the zone still has its old ID, because the
	// search and the order of the index depend on it.
	auto iter = findEntryInIndex(inZone);
	qvAssert((iter != itsZoneByIDIndex.end()) && (&(**iter) == inZone));
	zoneList::iterator theEntry = itsZones.end();
	if (iter != itsZoneByIDIndex.end())
	{
		theEntry = *iter;
		itsZoneByIDIndex.erase(iter);
	}
	inZone->itsZoneID = inZoneID;
	if (theEntry != itsZones.end())
	{
		// Gives the place where the new key belongs, so the insertion keeps the index sorted
		// without another sort. If zone 3 among 3, 8 and 12 becomes 10, then 8 and 12 remain, the
		// position found is 12, and the index becomes 8, 10, 12.
		iter = findZoneInIndex(inZoneID, serverIDOf(*inZone), false);
		qvAssert(iter == itsZoneByIDIndex.end() || (*iter)->getZoneID() != inZoneID ||
		         serverIDOf(**iter) != serverIDOf(*inZone));
		itsZoneByIDIndex.insert(iter, theEntry);
	}
	if (inZone->getType() == zt_master)
	{
		// The IPAM part names master zones by ID: its list is read again on the calling request thread.
		xwRequestThread* const theThread = dynamic_cast<xwRequestThread*>(qvThread::getCurrentThread());
		// Unlike at the start of a reload, a thread of the wrong kind does not throw here: the new
		// ID stands and only the reading of the zone names is skipped.
		if (qvInfoLog::checksEnabled() && (!theThread || qvThread::getCurrentThread() == qvThread::getMainThread()))
			qvInfoLog::assertionFailed(__FILE__, __LINE__, "curThread && (curThread != qvThread::getMainThread())");
		if (theThread)
		{
			vuzNReqGetIPAMZoneNames theRequest(itsIPAMZoneNames);
			if (!theThread->doRequest(theRequest, true, nullptr, true))
				return;
		}
	}
	configurationHasChanged(change_zones);
}

xwConfiguration::zoneOrderedIndex::iterator xwConfiguration::findZoneInOrderedSet(const std::string& inLowerCaseName)
{
	// A temporary zone that carries just the name, because the set can only be searched with a
	// zone. It is compared and not stored. The name must already be in lower case, and callers
	// must check the result for end() and for the name, as it may belong to a later name.
	const xwZone theProbe(inLowerCaseName, kNoObjectID, nullptr, zt_master, true, voskZoneCategory_unknown, false,
	                      false, "", "", "", "", false);
	return itsZoneOrderedIndex.lower_bound(const_cast<xwZone*>(&theProbe));
}

// Without outZones the first match is returned at once. With it, the matches are appended and the
// front of the vector is returned, so the vector has to be empty on entry for that to be the first
// match.
xwZone* xwConfiguration::findZonesByName(const std::string& inName, std::vector<xwZone*>* outZones, un32 inExclude)
{
	qvAssert(qvDNSStringUtils::isLegalLaxDomainName(inName.c_str()));
	const std::string theLower = qvStringUtils::lowercase(inName);
	for (auto iter = findZoneInOrderedSet(theLower);
	     iter != itsZoneOrderedIndex.end() && theLower == (*iter)->getLowerCaseName(); ++iter)
	{
		xwZone* const theZone = *iter;
		const bool theMaster = theZone->getType() == zt_master;
		// The bits of inExclude leave out kinds of zone: 1 the AD-integrated masters, 2 the other
		// masters, 4 all that are not masters. So 3 leaves out every master, and 5 lets only
		// masters through that are not AD-integrated.
		if ((theMaster && theZone->isADIntegrated() && (inExclude & 1)) ||
		    (theMaster && !theZone->isADIntegrated() && (inExclude & 2)) || (!theMaster && (inExclude & 4)))
			continue;
		if (!outZones)
			return theZone;
		outZones->push_back(theZone);
	}
	return outZones && !outZones->empty() ? outZones->front() : nullptr;
}

xwZone* xwConfiguration::findZone(const std::string& inName, xwServer* inServer, const std::string& inViewName,
                                  const char* inZoneScope)
{
	// The zone is looked for in one view, so a missing server or an unknown view name ends the
	// search with null. A null inZoneScope accepts any scope, and the first instance in index
	// order is then returned.
	xwView* const theView = inServer ? inServer->getView(inViewName) : nullptr;
	if (!theView)
		return nullptr;
	const std::string theLower = qvStringUtils::lowercase(inName);
	for (auto iter = findZoneInOrderedSet(theLower);
	     iter != itsZoneOrderedIndex.end() && theLower == (*iter)->getLowerCaseName(); ++iter)
		if ((*iter)->getView() == theView &&
		    (!inZoneScope || qvStringUtils::stringCompare((*iter)->getZoneScope().c_str(), inZoneScope, true) == 0))
			return *iter;
	return nullptr;
}

bool xwConfiguration::hasNonMasterInstance(const xwZone* inZone) const
{
	qvAssert(inZone);
	if (!inZone)
		return false;
	// Walks the chain of same-named instances backwards from the zone itself, then forwards from
	// the one after it, so each instance is looked at no more than once.
	for (const xwZone* theZone = inZone; theZone; theZone = theZone->getPrevInstance())
		if (theZone->getType() != zt_master)
			return true;
	for (const xwZone* theZone = inZone->getNextInstance(); theZone; theZone = theZone->getNextInstance())
		if (theZone->getType() != zt_master)
			return true;
	return false;
}

void xwConfiguration::countZonesOnServer(xwServer* inServer, un32& outMaster, un32& outSlave, un32& outStub,
                                         un32& outForward, un32& outHint) const
{
	outMaster = outSlave = outStub = outForward = outHint = 0;
	for (const xwZone& theZone : itsZones)
	{
		// Without a server, the zones of all servers are counted.
		if (inServer && theZone.getServer() != inServer)
			continue;
		switch (theZone.getType())
		{
		case zt_master: ++outMaster; break;
		case zt_slave: ++outSlave; break;
		case zt_stub: ++outStub; break;
		case zt_forward: ++outForward; break;
		case zt_hint: ++outHint; break;
		default: qvAssert(false); break;
		}
	}
}

un32 xwConfiguration::getZones(std::vector<xwZone*>& outZones, xwZoneFilter* inFilter, bool inByType)
{
	outZones.clear();
	if (inFilter)
	{
		// The filter is given the output list and the zone before the current one, so it can take
		// them into account. It keeps the pointer to outZones after the return, so it must not use
		// it once that vector is gone.
		inFilter->itsOutput = &outZones;
		inFilter->itsLastZone = nullptr;
	}
	for (xwZone* theZone : itsZoneOrderedIndex)
	{
		if (!inFilter || inFilter->filterZone(theZone))
			outZones.push_back(theZone);
		// Set after the decision and for rejected zones too, so it is the preceding zone in the
		// index and not the last one accepted.
		if (inFilter)
			inFilter->itsLastZone = theZone;
	}
	// The index is in name order with the type next: grouping it stably by the type alone gives the
	// type, name, server and view order without comparing a name again. There are only a few
	// groups (the types and kinds of reverse zone that occur), each kept in index order.
	if (inByType && outZones.size() > 1)
	{
		std::vector<std::vector<xwZone*>> theGroups;
		for (xwZone* theZone : outZones)
		{
			// A group is represented by its first zone, since all its zones compare equal by type.
			// The zones a.com master, a.com slave and b.com master give one group with both
			// masters and one with the slave.
			auto theGroup = std::find_if(theGroups.begin(), theGroups.end(), [theZone](const std::vector<xwZone*>& inGroup) {
				return xwZone::compareTypes(inGroup.front(), theZone) == 0;
			});
			if (theGroup == theGroups.end())
			{
				theGroups.emplace_back();
				theGroup = std::prev(theGroups.end());
			}
			theGroup->push_back(theZone);
		}
		// No two groups compare equal, as such zones would have joined the same group, so a sort
		// that is not stable is enough.
		std::sort(theGroups.begin(), theGroups.end(), [](const std::vector<xwZone*>& inA, const std::vector<xwZone*>& inB) {
			return xwZone::compareTypes(inA.front(), inB.front()) < 0;
		});
		outZones.clear();
		for (const std::vector<xwZone*>& theGroup : theGroups)
			outZones.insert(outZones.end(), theGroup.begin(), theGroup.end());
	}
	return static_cast<un32>(outZones.size());
}

xwView* xwConfiguration::getMostPopularMaster(const std::vector<xwView*>& inViews)
{
	xwView* theBest = nullptr;
	size_t theBestCount = 0;
	for (xwView* theView : inViews)
	{
		size_t theCount = 0;
		for (const xwZone* theZone : theView->getZones())
			if (theZone->getType() == zt_master)
				++theCount;
		// Only a higher count replaces the best view, so the earlier one wins a tie: counts of 3,
		// 5 and 5 give the second view. The first view is taken even without a master zone, and
		// null comes back only for an empty list.
		if (!theBest || theCount > theBestCount)
		{
			theBest = theView;
			theBestCount = theCount;
		}
	}
	return theBest;
}

// ---- missing IDs

bool xwConfiguration::getMissingDNSServerAndZones(std::set<un32>& outServers, std::set<un32>& outZones) const
{
	outServers = itsMissingServerIDs;
	outZones = itsMissingZoneIDs;
	return !outServers.empty() || !outZones.empty();
}

void xwConfiguration::clearMissingDNSServerAndZones()
{
	// reloadFromWexhold asserts that both sets are empty, so they are to be cleared before a full
	// reload.
	itsMissingServerIDs.clear();
	itsMissingZoneIDs.clear();
}

void xwConfiguration::setMissingDNSZones(const std::vector<un32>& inZoneIDs)
{
	// Replaces the zone IDs noted before and leaves the server IDs alone. Duplicates in the input
	// collapse in the set.
	itsMissingZoneIDs = std::set<un32>(inZoneIDs.begin(), inZoneIDs.end());
}

// ---- zone replication groups

void xwConfiguration::addToZoneReplicationGroupMemberRegistry(const std::string& inGroupName, un32 inZoneID)
{
	// The first zone of a group creates its entry. The registry is kept apart from the list of
	// groups, so whoever empties one must empty the other, as clear() does.
	itsZoneReplicationGroupMembers[inGroupName].insert(inZoneID);
}

void xwConfiguration::getZoneReplicationGroupMembers(const std::string& inGroupName,
                                                     std::vector<un32>& outZoneIDs) const
{
	outZoneIDs.clear();
	if (inGroupName.empty())
		return;
	// Looked up with find, so asking about an unknown group adds no entry to the registry and just
	// leaves the output empty.
	const auto iter = itsZoneReplicationGroupMembers.find(inGroupName);
	if (iter != itsZoneReplicationGroupMembers.end())
		outZoneIDs.assign(iter->second.begin(), iter->second.end());
}

bool xwConfiguration::getZoneReplicationGroup(un32 inGroupID, xwZoneReplicationGroup& outGroup) const
{
	// outGroup is written only on a match; when the result is false it still holds what the caller
	// put there.
	for (const xwZoneReplicationGroup& theGroup : itsZoneReplicationGroups)
		if (theGroup.itsReference.getID() == inGroupID)
		{
			outGroup = theGroup;
			return true;
		}
	return false;
}

bool xwConfiguration::getZoneReplicationGroup(const std::string& inName, xwZoneReplicationGroup& outGroup) const
{
	// Names are compared exactly here, including case, unlike those in findServerByName.
	for (const xwZoneReplicationGroup& theGroup : itsZoneReplicationGroups)
		if (theGroup.itsName == inName)
		{
			outGroup = theGroup;
			return true;
		}
	return false;
}

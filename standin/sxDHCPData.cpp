#include "sxDHCPData.h"

#include <algorithm>

namespace
{
template <typename T>
T* findById(std::vector<T>& inList, un32 inId)
{
	const auto theFound =
	    std::find_if(inList.begin(), inList.end(), [inId](const T& inEntry) { return inEntry.itsId == inId; });
	return theFound == inList.end() ? nullptr : &*theFound;
}

template <typename T>
void eraseOfScope(std::vector<T>& ioList, un32 inScopeId)
{
	ioList.erase(std::remove_if(ioList.begin(), ioList.end(),
	                            [inScopeId](const T& inEntry) { return inEntry.itsScopeId == inScopeId; }),
	             ioList.end());
}
}

sxDHCPServer* sxDHCPData::findServer(un32 inId)
{
	return findById(itsServers, inId);
}

sxScope* sxDHCPData::findScope(un32 inId)
{
	return findById(itsScopes, inId);
}

sxReservation* sxDHCPData::findReservation(un32 inId)
{
	return findById(itsReservations, inId);
}

sxOptionHolder* sxDHCPData::findOptionHolder(un32 inObjectType, un32 inId)
{
	switch (inObjectType)
	{
	case kObjectTypeDHCPServer:
		return findServer(inId);
	case kObjectTypeDHCPScope:
		return findScope(inId);
	case kObjectTypeDHCPReservation:
		return findReservation(inId);
	default:
		return nullptr;
	}
}

bool sxDHCPData::deleteScope(un32 inId)
{
	const auto theFound =
	    std::find_if(itsScopes.begin(), itsScopes.end(), [inId](const sxScope& inScope) { return inScope.itsId == inId; });
	if (theFound == itsScopes.end())
		return false;
	itsScopes.erase(theFound);
	eraseOfScope(itsPools, inId);
	eraseOfScope(itsExclusions, inId);
	eraseOfScope(itsReservations, inId);
	eraseOfScope(itsLeases, inId);
	return true;
}

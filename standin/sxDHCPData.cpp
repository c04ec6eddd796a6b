/*
 * Searches the flat DHCP lists and keeps a scope's contents and counts in step with it. The
 * finders share one linear search by ID and hand out pointers into the vectors, so a pointer is
 * good only until its list grows or loses entries. Deleting a scope clears its contents by scope
 * ID, and a pool change reaches the scope's two counts through the scope finder.
 */
#include "sxDHCPData.h"

#include <algorithm>

#include "util/qvIPAddress.h"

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
	// An unknown ID returns before the other lists are touched, so a reservation kept for an
	// unknown scope stays.
	if (theFound == itsScopes.end())
		return false;
	itsScopes.erase(theFound);
	eraseOfScope(itsPools, inId);
	eraseOfScope(itsExclusions, inId);
	eraseOfScope(itsReservations, inId);
	eraseOfScope(itsLeases, inId);
	return true;
}

void sxDHCPData::poolChanged(un32 inScopeId, un32 inOld, un32 inNew)
{
	sxScope* const theScope = findScope(inScopeId);
	if (!theScope)
		return;
	const auto theApply = [inOld, inNew](un32& ioCount) {
		// Adds before subtracting, in 64 bits, so nothing wraps: 100 with 20 lost and 50 gained
		// gives 130, while 10 with 20 lost and 5 gained stops at 0.
		const un64 theCount = static_cast<un64>(ioCount) + inNew;
		ioCount = static_cast<un32>(std::min<un64>(theCount > inOld ? theCount - inOld : 0, 0xFFFFFFFFu));
	};
	theApply(theScope->itsPoolSize);
	theApply(theScope->itsFreeAddresses);
}

un32 sxAddressCount(const qvIPv6& inFirst, const qvIPv6& inLast)
{
	if (inLast < inFirst)
		return 0;
	const un32 theFirst = inFirst.asIPAddress().asNumber();
	const un32 theLast = inLast.asIPAddress().asNumber();
	// Both ends count, so 10 to 19 gives 10; 0 to 0xFFFFFFFF would be one more than 32 bits hold
	// and is cut to 0xFFFFFFFF.
	return theLast >= theFirst ? static_cast<un32>(std::min<un64>(static_cast<un64>(theLast) - theFirst + 1, 0xFFFFFFFFu)) : 0;
}

#include "sxDataSet.h"

const sxUser* sxDataSet::findUser(const std::string& inName) const
{
	for (const sxUser& theUser : itsUsers)
		if (theUser.itsName == inName)
			return &theUser;
	return nullptr;
}

const sxUser* sxDataSet::findUser(un32 inId) const
{
	for (const sxUser& theUser : itsUsers)
		if (theUser.itsId == inId)
			return &theUser;
	return nullptr;
}

const sxFault* sxDataSet::findFault(un16 inType, un32 inCall) const
{
	// A fault for this call wins over one for every call.
	const sxFault* theEvery = nullptr;
	for (const sxFault& theFault : itsFaults)
	{
		if (theFault.itsType != inType)
			continue;
		if (theFault.itsCall == inCall)
			return &theFault;
		if (theFault.itsCall == 0 && !theEvery)
			theEvery = &theFault;
	}
	return theEvery;
}

bool sxDataSet::hasDelay(un16 inType) const
{
	for (const sxFault& theFault : itsFaults)
		if (theFault.itsType == inType && theFault.itsKind == sxFault::fault_delay)
			return true;
	return false;
}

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

namespace
{
// Of the faults that hold for a request, the one for this call wins over one for every call.
template <typename Holds>
const sxFault* pickFault(const std::vector<sxFault>& inFaults, un32 inCall, Holds inHolds)
{
	const sxFault* theEvery = nullptr;
	for (const sxFault& theFault : inFaults)
	{
		if (!inHolds(theFault))
			continue;
		if (theFault.itsCall == inCall)
			return &theFault;
		if (theFault.itsCall == 0 && !theEvery)
			theEvery = &theFault;
	}
	return theEvery;
}
}

const sxFault* sxDataSet::findFault(un16 inType, un32 inCall) const
{
	return pickFault(itsFaults, inCall, [inType](const sxFault& inFault) {
		return inFault.itsType == inType && inFault.itsCommand.empty();
	});
}

const sxFault* sxDataSet::findCommandFault(const std::string& inCommand, un32 inCall) const
{
	return pickFault(itsFaults, inCall, [&inCommand](const sxFault& inFault) {
		return !inFault.itsCommand.empty() && inFault.itsCommand == inCommand;
	});
}

bool sxDataSet::hasDelay(un16 inType) const
{
	for (const sxFault& theFault : itsFaults)
		if (theFault.itsType == inType && theFault.itsKind == sxFault::fault_delay)
			return true;
	return false;
}

const sxXMLAnswer* sxXMLCommand::find(const std::string* inArgumentText) const
{
	if (inArgumentText)
	{
		const auto theCase = itsCases.find(*inArgumentText);
		if (theCase != itsCases.end())
			return &theCase->second;
	}
	return itsHasAnswer ? &itsAnswer : nullptr;
}

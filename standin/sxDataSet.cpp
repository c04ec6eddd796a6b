/*
 * Picks the entry of the data set that answers a question: a user, the fault or expected payload
 * for one call of a request, or the prepared answer of an XML command. Faults and payloads share
 * pickEntry and differ in the condition they hand it. Results point into the data set's own
 * containers, so they hold until those change.
 */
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
// Of the entries that hold for a request, the one for this call wins over one for every call.
template <typename Entry, typename Holds>
const Entry* pickEntry(const std::vector<Entry>& inEntries, un32 inCall, Holds inHolds)
{
	const Entry* theEvery = nullptr;
	for (const Entry& theEntry : inEntries)
	{
		if (!inHolds(theEntry))
			continue;
		if (theEntry.itsCall == inCall)
			return &theEntry;
		// Call 0 stands for every call. The first such entry is kept while the search goes on for
		// an exact one: with entries for calls 0 and 3, call 3 gets the second entry and call 4
		// the first.
		if (theEntry.itsCall == 0 && !theEvery)
			theEvery = &theEntry;
	}
	return theEvery;
}
}

const sxFault* sxDataSet::findFault(un16 inType, un32 inCall, const std::string& inUser) const
{
	return pickEntry(itsFaults, inCall, [inType, &inUser](const sxFault& inFault) {
		return inFault.itsType == inType && inFault.itsCommand.empty() &&
		       (inFault.itsUser.empty() || inFault.itsUser == inUser);
	});
}

const sxFault* sxDataSet::findCommandFault(const std::string& inCommand, un32 inCall, const std::string& inUser) const
{
	return pickEntry(itsFaults, inCall, [&inCommand, &inUser](const sxFault& inFault) {
		return !inFault.itsCommand.empty() && inFault.itsCommand == inCommand &&
		       (inFault.itsUser.empty() || inFault.itsUser == inUser);
	});
}

const sxExpectedPayload* sxDataSet::findExpectedPayload(un16 inType, un32 inCall) const
{
	return pickEntry(itsExpectedPayloads, inCall,
	                 [inType](const sxExpectedPayload& inExpected) { return inExpected.itsType == inType; });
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

/*
 * Works out how long the answer to a failed log-on must wait, or refuses it; nothing here sleeps,
 * so the caller does the waiting. A failure passes the daemon-wide budget first, then its
 * network's own schedule, and is recorded only when both let it through. Both methods reduce the
 * peer to the same network key and share the state under one mutex.
 */
#include "common/yqLogOnBackoff.h"

#include <algorithm>

bool yqLogOnBackoff::failed(const qvIPv6& inPeer, un32& outWait)
{
	const qvIPv6 theKey = qvIPv6::getPeerNetwork(inPeer);
	const clock::time_point theNow = clock::now();
	std::lock_guard<std::mutex> theLock(itsMutex);
	while (!itsAnswered.empty() && theNow - itsAnswered.front() >= std::chrono::milliseconds(itsBudgetWindow))
		itsAnswered.pop_front();
	// Checked before the map is touched, so a failure over budget neither adds a network nor
	// evicts one.
	if (itsAnswered.size() >= kBudgetFailures)
		return false;
	auto theEntry = itsNetworks.find(theKey);
	if (theEntry == itsNetworks.end())
	{
		if (itsNetworks.size() >= kMaxNetworks)
			itsNetworks.erase(std::min_element(itsNetworks.begin(), itsNetworks.end(),
			                                   [](const auto& inA, const auto& inB) {
				                                   return inA.second.itsLastFailure < inB.second.itsLastFailure;
			                                   }));
		theEntry = itsNetworks.emplace(theKey, network{0, theNow, theNow}).first;
	}
	network& theNetwork = theEntry->second;
	if (theNow - theNetwork.itsLastFailure >= std::chrono::milliseconds(kForgetAfter))
		theNetwork = network{0, theNow, theNow};
	un32 theDelay = 0;
	if (theNetwork.itsFailures > 0)
	{
		// The cap keeps the shift within 32 bits: 250 << 16 is 16,384,000.
		const un32 theDoublings = std::min<un32>(theNetwork.itsFailures - 1, 16);
		theDelay = std::min<un32>(kLongestDelay, kFirstDelay << theDoublings);
	}
	// Waits add up: failures at one instant wait 0, 250, 750, 1750, 3750, 7750 and 11750 ms; the
	// eighth, at 15750, is refused.
	const clock::time_point theAnswer =
	    std::max(theNow, theNetwork.itsNextAnswer) + std::chrono::milliseconds(theDelay);
	if (theAnswer - theNow > std::chrono::milliseconds(kLongestWait))
		return false;
	// Reached only by answered failures, so refused ones do not lengthen the wait.
	++theNetwork.itsFailures;
	theNetwork.itsNextAnswer = theAnswer;
	theNetwork.itsLastFailure = theNow;
	itsAnswered.push_back(theNow);
	outWait = static_cast<un32>(std::chrono::duration_cast<std::chrono::milliseconds>(theAnswer - theNow).count());
	return true;
}

void yqLogOnBackoff::succeeded(const qvIPv6& inPeer)
{
	const qvIPv6 theKey = qvIPv6::getPeerNetwork(inPeer);
	std::lock_guard<std::mutex> theLock(itsMutex);
	itsNetworks.erase(theKey);
}

yqLogOnBackoff& yqLogOnBackoff::daemonWide()
{
	static yqLogOnBackoff sBackoff;
	return sBackoff;
}

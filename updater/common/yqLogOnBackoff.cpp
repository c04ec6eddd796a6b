#include "common/yqLogOnBackoff.h"

#include <algorithm>

bool yqLogOnBackoff::failed(const std::string& inAddress, un32& outWait)
{
	const clock::time_point theNow = clock::now();
	std::lock_guard<std::mutex> theLock(itsMutex);
	auto theEntry = itsAddresses.find(inAddress);
	if (theEntry == itsAddresses.end())
	{
		if (itsAddresses.size() >= kMaxAddresses)
			itsAddresses.erase(std::min_element(itsAddresses.begin(), itsAddresses.end(),
			                                    [](const auto& inA, const auto& inB) {
				                                    return inA.second.itsLastFailure < inB.second.itsLastFailure;
			                                    }));
		theEntry = itsAddresses.emplace(inAddress, address{0, theNow, theNow}).first;
	}
	address& theAddress = theEntry->second;
	if (theNow - theAddress.itsLastFailure >= std::chrono::milliseconds(kForgetAfter))
		theAddress = address{0, theNow, theNow};
	un32 theDelay = 0;
	if (theAddress.itsFailures > 0)
	{
		const un32 theDoublings = std::min<un32>(theAddress.itsFailures - 1, 16);
		theDelay = std::min<un32>(kLongestDelay, kFirstDelay << theDoublings);
	}
	const clock::time_point theAnswer =
	    std::max(theNow, theAddress.itsNextAnswer) + std::chrono::milliseconds(theDelay);
	if (theAnswer - theNow > std::chrono::milliseconds(kLongestWait))
		return false;
	++theAddress.itsFailures;
	theAddress.itsNextAnswer = theAnswer;
	theAddress.itsLastFailure = theNow;
	outWait = static_cast<un32>(std::chrono::duration_cast<std::chrono::milliseconds>(theAnswer - theNow).count());
	return true;
}

void yqLogOnBackoff::succeeded(const std::string& inAddress)
{
	std::lock_guard<std::mutex> theLock(itsMutex);
	itsAddresses.erase(inAddress);
}

yqLogOnBackoff& yqLogOnBackoff::daemonWide()
{
	static yqLogOnBackoff sBackoff;
	return sBackoff;
}

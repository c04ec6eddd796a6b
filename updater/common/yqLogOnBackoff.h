// Holds back the answers to failed log-ons from one address: the first failure is answered at
// once, each further one later than the one before (kFirstDelay, doubled up to kLongestDelay), one
// after the other however many connections the address uses at a time. An address whose waiting
// answers would lie more than kLongestWait ahead gets none: its connection is closed instead. A
// log-on that succeeds, or kForgetAfter without a failure, forgets the address's failures.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>

#include "qvTypes.h"

class yqLogOnBackoff
{
public:
	static constexpr un32 kFirstDelay = 250;
	static constexpr un32 kLongestDelay = 4000;
	static constexpr un32 kLongestWait = 3 * kLongestDelay;
	static constexpr un32 kForgetAfter = 10 * 60 * 1000;
	// The addresses kept at most; beyond them the one whose last failure is oldest goes.
	static constexpr size_t kMaxAddresses = 1024;

	// A failed log-on from the address: false when it is not to be answered at all; otherwise the
	// milliseconds to wait before the answer goes (outWait).
	bool failed(const std::string& inAddress, un32& outWait);
	void succeeded(const std::string& inAddress);

	// The daemon's one.
	static yqLogOnBackoff& daemonWide();

private:
	using clock = std::chrono::steady_clock;
	struct address
	{
		un32 itsFailures = 0;
		// When the last answer held back goes (or went).
		clock::time_point itsNextAnswer;
		clock::time_point itsLastFailure;
	};

	std::mutex itsMutex;
	std::map<std::string, address> itsAddresses;
};

// Holds back the answers to failed log-ons from one network (qvIPv6::getPeerNetwork: all
// loopback addresses as one, an IPv4 /24, an IPv6 /64): the first failure is answered at once,
// each further one later than the one before (kFirstDelay, doubled up to kLongestDelay), one after
// the other however many connections and addresses the network uses at a time. A network whose
// waiting answers would lie more than kLongestWait ahead gets none: its connection is closed
// instead, and so is every failed log-on beyond kBudgetFailures within kBudgetWindow in the whole
// daemon. A log-on that succeeds, or kForgetAfter without a failure, forgets the network's
// failures; a log-on that succeeds is never held back.
#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <mutex>

#include "qvTypes.h"
#include "util/qvIPv6.h"

class yqLogOnBackoff
{
public:
	static constexpr un32 kFirstDelay = 250;
	static constexpr un32 kLongestDelay = 4000;
	static constexpr un32 kLongestWait = 3 * kLongestDelay;
	static constexpr un32 kForgetAfter = 10 * 60 * 1000;
	// The networks kept at most; beyond them the one whose last failure is oldest goes.
	static constexpr size_t kMaxNetworks = 1024;
	// Failed log-ons answered in the whole daemon within kBudgetWindow, from all networks.
	static constexpr size_t kBudgetFailures = 30;
	static constexpr un32 kBudgetWindow = 60 * 1000;

	explicit yqLogOnBackoff(un32 inBudgetWindow = kBudgetWindow) : itsBudgetWindow(inBudgetWindow) {}

	// A failed log-on from the peer: false when it is not to be answered at all; otherwise the
	// milliseconds to wait before the answer goes (outWait).
	bool failed(const qvIPv6& inPeer, un32& outWait);
	void succeeded(const qvIPv6& inPeer);

	// The daemon's one.
	static yqLogOnBackoff& daemonWide();

private:
	using clock = std::chrono::steady_clock;
	struct network
	{
		un32 itsFailures = 0;
		// When the last answer held back goes (or went).
		clock::time_point itsNextAnswer;
		clock::time_point itsLastFailure;
	};

	const un32 itsBudgetWindow;
	std::mutex itsMutex;
	// By the network's address.
	std::map<qvIPv6, network> itsNetworks;
	// The times of the failed log-ons answered within the budget's window, oldest first.
	std::deque<clock::time_point> itsAnswered;
};

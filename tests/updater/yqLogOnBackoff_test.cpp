// The hold-back of failed log-ons: counted per network, and within a budget of the whole daemon.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/yqLogOnBackoff.h"
#include "util/qvIPv6.h"

namespace
{
qvIPv6 address(const std::string& inText)
{
	return qvIPv6::from_string(inText);
}

// How many of the failed log-ons from the addresses, one after the other, are answered.
size_t answered(yqLogOnBackoff& ioBackoff, const std::vector<std::string>& inAddresses)
{
	size_t theAnswered = 0;
	for (const std::string& theAddress : inAddresses)
	{
		un32 theWait = 0;
		if (ioBackoff.failed(address(theAddress), theWait))
			++theAnswered;
	}
	return theAnswered;
}
}

TEST(yqLogOnBackoffTest, TheFailuresOfOneNetworkCountTogether)
{
	struct
	{
		const char* itsFirst;
		const char* itsSecond;
		bool itsSameNetwork;
	} const kCases[] = {
	    {"127.0.0.1", "127.45.6.7", true},
	    {"127.0.0.1", "::1", true},
	    {"::ffff:127.0.0.9", "127.0.0.1", true},
	    {"192.0.2.1", "192.0.2.254", true},
	    {"192.0.2.1", "192.0.3.1", false},
	    {"192.0.2.1", "::ffff:c000:201", true},
	    {"2001:db8:1:2::1", "2001:db8:1:2:ffff:1:2:3", true},
	    {"2001:db8:1:2::1", "2001:db8:1:3::1", false},
	    {"2001:db8:1:2::1", "192.0.2.1", false},
	};
	for (const auto& theCase : kCases)
	{
		SCOPED_TRACE(std::string(theCase.itsFirst) + " " + theCase.itsSecond);
		yqLogOnBackoff theBackoff;
		un32 theWait = 99;
		ASSERT_TRUE(theBackoff.failed(address(theCase.itsFirst), theWait));
		EXPECT_EQ(theWait, 0u);
		ASSERT_TRUE(theBackoff.failed(address(theCase.itsSecond), theWait));
		EXPECT_EQ(theWait, theCase.itsSameNetwork ? yqLogOnBackoff::kFirstDelay : 0u);
		// A log-on that succeeds forgets the network's failures.
		theBackoff.succeeded(address(theCase.itsSecond));
		ASSERT_TRUE(theBackoff.failed(address(theCase.itsFirst), theWait));
		EXPECT_EQ(theWait, theCase.itsSameNetwork ? 0u : yqLogOnBackoff::kFirstDelay);
	}
}

// Rotating the source address within a network gets no more answers than one address does.
TEST(yqLogOnBackoffTest, RotatingAddressesOfANetworkGetNoMoreAnswersThanOne)
{
	struct
	{
		const char* itsOne;
		std::string (*itsRotated)(int);
	} const kCases[] = {
	    {"127.0.0.1", [](int i) { return "127." + std::to_string(i / 256) + "." + std::to_string(i % 256) + ".1"; }},
	    {"198.51.100.1", [](int i) { return "198.51.100." + std::to_string(i % 256); }},
	    {"2001:db8::1", [](int i) { return "2001:db8::" + std::to_string(i) + ":1"; }},
	};
	constexpr int kTries = 200;
	for (const auto& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsOne);
		std::vector<std::string> theSame(kTries, theCase.itsOne);
		std::vector<std::string> theRotated;
		for (int i = 0; i < kTries; ++i)
			theRotated.push_back(theCase.itsRotated(i));
		yqLogOnBackoff theOneAddress;
		yqLogOnBackoff theRotating;
		const size_t theExpected = answered(theOneAddress, theSame);
		EXPECT_LT(theExpected, 10u);
		EXPECT_EQ(answered(theRotating, theRotated), theExpected);
	}
}

// Failed log-ons from many networks: the first kBudgetFailures within the window are answered, the
// next are not until the window has moved on.
TEST(yqLogOnBackoffTest, TheDaemonAnswersABudgetOfFailuresFromAllNetworks)
{
	constexpr un32 kWindow = 300;
	yqLogOnBackoff theBackoff(kWindow);
	const auto theStart = std::chrono::steady_clock::now();
	for (size_t i = 0; i < yqLogOnBackoff::kBudgetFailures; ++i)
	{
		un32 theWait = 99;
		ASSERT_TRUE(theBackoff.failed(address("10." + std::to_string(i) + ".0.1"), theWait)) << i;
		EXPECT_EQ(theWait, 0u) << i;
	}
	un32 theWait = 0;
	const bool theOverAnswered = theBackoff.failed(address("203.0.113.1"), theWait);
	if (std::chrono::steady_clock::now() - theStart < std::chrono::milliseconds(kWindow))
	{
		EXPECT_FALSE(theOverAnswered) << "a failure beyond the budget was answered";
	}
	// Once the window has passed, failures are answered again.
	bool theAnswered = false;
	for (int i = 0; i < 200 && !theAnswered; ++i)
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
		theAnswered = theBackoff.failed(address("203.0.113.2"), theWait);
	}
	EXPECT_TRUE(theAnswered);
	EXPECT_GE(std::chrono::steady_clock::now() - theStart, std::chrono::milliseconds(kWindow));
}

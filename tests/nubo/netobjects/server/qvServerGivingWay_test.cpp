// Which connection that has not logged on gives way to a new one: counted by peer network.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "netobjects/server/qvServer.h"
#include "util/qvIPv6.h"

namespace
{
std::vector<qvIPv6> addresses(const std::vector<std::string>& inTexts)
{
	std::vector<qvIPv6> theAddresses;
	for (const std::string& theText : inTexts)
		theAddresses.push_back(qvIPv6::from_string(theText));
	return theAddresses;
}
}

TEST(qvServerGivingWay, TheNetworkThatHoldsMostGivesWay)
{
	struct
	{
		const char* itsName;
		std::vector<std::string> itsWaiting;
		const char* itsPeer;
		bool itsAtLimit;
		size_t itsGiving;
	} const kCases[] = {
	    {"a network's share is full: its oldest, from whichever address",
	     {"198.51.100.9", "192.0.2.1", "192.0.2.2", "192.0.2.3", "192.0.2.4"}, "192.0.2.77", false, 1},
	    {"a network's share is full: also below the limit for an IPv6 /64",
	     {"2001:db8:1:2::1", "2001:db8:1:2::2", "2001:db8:1:3::1", "2001:db8:1:2:ffff::3", "2001:db8:1:2::4"},
	     "2001:db8:1:2:abcd::1", false, 0},
	    {"every loopback address counts with one network",
	     {"127.0.0.1", "127.9.9.9", "::1", "::ffff:127.1.2.3"}, "127.200.0.1", false, 0},
	    {"below the share and the limit nobody gives way",
	     {"192.0.2.1", "192.0.2.2", "192.0.2.3", "198.51.100.1"}, "192.0.2.4", false, qvServer::kNobody},
	    {"at the limit the network that holds most, though its connections are younger",
	     {"203.0.113.5", "2001:db8:1:2::1", "10.0.0.1", "2001:db8:1:2:ffff::2"}, "198.51.100.1", true, 1},
	    {"at the limit, of two networks with as many, the one with the older connection",
	     {"10.0.1.1", "10.0.0.1", "10.0.1.2", "10.0.0.2"}, "198.51.100.1", true, 0},
	    {"at the limit the new peer's own network, when it holds most",
	     {"10.0.0.1", "198.51.100.1", "198.51.100.2"}, "198.51.100.3", true, 1},
	    {"at the limit with nobody waiting nobody gives way", {}, "198.51.100.1", true, qvServer::kNobody},
	};
	for (const auto& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsName);
		EXPECT_EQ(qvServer::givingWay(addresses(theCase.itsWaiting), qvIPv6::from_string(theCase.itsPeer),
		                              theCase.itsAtLimit),
		          theCase.itsGiving);
	}
}

// Peers of one network that rotate over its addresses, one connection each, and reconnect as soon
// as they are closed: a peer of another network that takes its time to log on keeps its place,
// whatever the limit (from three places on: a peer alone against one connection of the flood
// gives way when it is the older).
TEST(qvServerGivingWay, AFloodThatRotatesOverItsNetworksAddressesClosesOnlyItsOwn)
{
	struct
	{
		const char* itsName;
		std::string (*itsFlood)(int);
		const char* itsNewcomer;
	} const kCases[] = {
	    {"an IPv4 /24", [](int i) { return "192.0.2." + std::to_string(i % 254 + 1); }, "198.51.100.7"},
	    {"an IPv6 /64", [](int i) { return "2001:db8:0:1:" + std::to_string(i % 9999 + 1) + "::1"; },
	     "2001:db8:0:2::1"},
	    {"loopback",
	     [](int i) { return i % 7 == 0 ? std::string("::1") : "127." + std::to_string(i % 250) + ".0.1"; },
	     "198.51.100.7"},
	};
	// The daemon's limit, the test servers' and the smallest for which this holds.
	for (const size_t theLimit : {size_t{100}, size_t{6}, size_t{3}})
		for (const auto& theCase : kCases)
		{
			SCOPED_TRACE(std::string(theCase.itsName) + ", limit " + std::to_string(theLimit));
			const qvIPv6 theNewcomer = qvIPv6::from_string(theCase.itsNewcomer);
			// The connections that have not logged on, oldest first; the flood's next source.
			std::vector<qvIPv6> theWaiting;
			int theNext = 0;
			auto holdsNewcomer = [&] {
				return std::find(theWaiting.begin(), theWaiting.end(), theNewcomer) != theWaiting.end();
			};
			// One accept in the server's loop: the peer takes a place or is refused.
			auto accept = [&](const qvIPv6& inPeer) {
				const size_t theGiving = qvServer::givingWay(theWaiting, inPeer, theWaiting.size() >= theLimit);
				if (theGiving != qvServer::kNobody)
					theWaiting.erase(theWaiting.begin() + static_cast<std::ptrdiff_t>(theGiving));
				if (theWaiting.size() < theLimit)
					theWaiting.push_back(inPeer);
			};
			// 150 connections of the flood at a time, then the newcomer, then the flood goes on for
			// more accepts than the daemon makes in a second.
			for (int i = 0; i < 150; ++i)
				accept(qvIPv6::from_string(theCase.itsFlood(theNext++)));
			accept(theNewcomer);
			ASSERT_TRUE(holdsNewcomer());
			for (int i = 0; i < 5000; ++i)
			{
				accept(qvIPv6::from_string(theCase.itsFlood(theNext++)));
				ASSERT_TRUE(holdsNewcomer()) << "closed after " << i + 1 << " connections of the flood";
			}
		}
}

// The scope list of qvcmd over a cache of 10,000 and of 40,000 scope instances on 50 DHCP servers,
// half of them in split pairs (two instances of one range), built in code. Times the real list
// (plain, and with split groups and their instances) into a stream that drops what it is given,
// each the best of five runs. The aims: the split list within 3 times the plain one over the same
// cache, and 4 times the instances within 5 times the time.
#include <cstdio>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "../support/qvBenchTiming.h"
#include "engine/xwConfiguration.h"
#include "skins/xwApplicationSkin.h"
#include "threads/qvStMutex.h"

using qvbench::bestOf;

namespace
{
constexpr un32 kServers = 50;
constexpr un32 kNoID = 0xFFFFFFFF;

// A stream buffer that drops every character.
class NullBuffer : public std::streambuf
{
protected:
	int overflow(int inChar) override { return traits_type::not_eof(inChar); }
	std::streamsize xsputn(const char*, std::streamsize inCount) override { return inCount; }
};

// inCount instances: the first half in pairs on two servers that share a range, the rest alone.
void fillCache(un32 inCount)
{
	std::vector<xwDHCPServer> theServers;
	for (un32 i = 0; i < kServers; ++i)
		theServers.emplace_back(i + 1, "dhcp" + std::to_string(i + 1) + ".example.com.", std::string(),
		                        qvIPv6(qvIPAddress::fromNumber(0xC0000200u + i)), qvIPv6(), voskDHCPServerType_microsoft,
		                        voskDHCPServerSubType_win2019, serverState_unknown, std::string(), true, true, true,
		                        true, true, true, true, true, true, std::string());
	std::vector<xwScope> theScopes(inCount);
	for (un32 i = 0; i < inCount; ++i)
	{
		xwScope& theScope = theScopes[i];
		const bool theSplit = i < inCount / 2;
		const un32 theRange = theSplit ? i / 2 : i;
		theScope.scopeInstanceID = i + 1;
		theScope.ipRangeID = theRange + 1;
		theScope.dhcpServerID = ((theSplit ? theRange + i % 2 : i) % kServers) + 1;
		theScope.fromAddress = qvIPAddress::fromNumber(0x0A000000u + (theRange << 8));
		theScope.toAddress = qvIPAddress::fromNumber(0x0A000000u + (theRange << 8) + 255);
		theScope.name = "Scope " + std::to_string(theRange);
		theScope.enabled = i % 3 != 0;
		theScope.poolSize = i % 7 == 0 ? 0 : 200;
		theScope.freePoolAddresses = i % 200;
	}
	qvStMutex theLock(gConfig.itsMutex);
	gConfig.itsDHCPServers = std::move(theServers);
	gConfig.itsScopes = std::move(theScopes);
}

struct Times
{
	double itsPlain = 0;
	double itsSplit = 0;
};

Times timeLists(un32 inCount)
{
	fillCache(inCount);
	NullBuffer theBuffer;
	std::ostream theStream(&theBuffer);
	Times theTimes;
	theTimes.itsPlain = bestOf([] {}, [&] { xwApplicationSkin::scopeListToStream(theStream, false, false, kNoID); });
	theTimes.itsSplit = bestOf([] {}, [&] { xwApplicationSkin::scopeListToStream(theStream, true, true, kNoID); });
	std::printf("instances=%u scopes_s=%.4f scopes_sd_s=%.4f ratio=%.2f (aim: at most 3)\n", inCount,
	            theTimes.itsPlain, theTimes.itsSplit, theTimes.itsSplit / theTimes.itsPlain);
	const std::string theMeasure = "scope list -s -d / plain, " + std::to_string(inCount) + " instances";
	qvbench::reportRatio(theMeasure.c_str(), theTimes.itsSplit / theTimes.itsPlain, 3);
	return theTimes;
}
}

int main()
{
	const Times theSmall = timeLists(10000);
	const Times theLarge = timeLists(40000);
	const double thePlainGrowth = theLarge.itsPlain / theSmall.itsPlain;
	const double theSplitGrowth = theLarge.itsSplit / theSmall.itsSplit;
	std::printf("growth for 4 times the instances: scopes %.2f, scopes -s -d %.2f (aim: at most 5)\n", thePlainGrowth,
	            theSplitGrowth);
	qvbench::reportRatio("scope list growth for 4 times the instances, plain", thePlainGrowth, 5);
	qvbench::reportRatio("scope list growth for 4 times the instances, -s -d", theSplitGrowth, 5);
	const bool theMet = theSmall.itsSplit <= 3 * theSmall.itsPlain && theLarge.itsSplit <= 3 * theLarge.itsPlain &&
	                    thePlainGrowth <= 5 && theSplitGrowth <= 5;
	{
		qvStMutex theLock(gConfig.itsMutex);
		gConfig.itsScopes.clear();
		gConfig.itsDHCPServers.clear();
	}
	return theMet ? 0 : 1;
}

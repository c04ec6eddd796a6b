/*
 * Checks how server names are parsed, resolved and chosen from, and what becomes of a lookup whose
 * caller gives up. Parsing and choosing are plain calls, while the tests that resolve first call
 * qvTestInitThreads. Failures arrive as a qvException told apart by code: 2049 for a bad
 * parameter, 518 for a name without an address, 257 for an aborted caller. The lookup tests share
 * the count of abandoned lookups, so each ends by expecting it at 0.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "messages/qvException.h"
#include "net/qvLookupThread.h"
#include "net/qvNameLookuper.h"
#include "support/qvTestThread.h"
#include "threads/qvEvent.h"

TEST(qvNameLookuper, SplitHostAndPort)
{
	struct Case
	{
		const char* itsText;
		bool itsResult;
		const char* itsHost;
		un16 itsPort;
	};
	// Several colons without brackets pass only as a whole IPv6 address: "fe80::1" is a host
	// without a port, "a:b:c" fails. 99999 does not fit the 16 bits of a port.
	const Case kCases[] = {
	    {"server:1231", true, "server", 1231},
	    {"[::1]:4603", true, "::1", 4603},
	    {"[::1]", true, "::1", 7},
	    {"fe80::1", true, "fe80::1", 7},
	    {"10.0.0.1:80", true, "10.0.0.1", 80},
	    {"server", true, "server", 7},
	    {"server:99999", false, "", 7},
	    {"server:", false, "", 7},
	    {"a:b:c", false, "", 7},
	    {"[::1]4603", false, "", 7},
	    {"[::1]:x", false, "", 7},
	    {"[::1]:4603]", false, "", 7},
	    {"", false, "", 7},
	};
	for (const Case& theCase : kCases)
	{
		std::string theHost = "";
		// Preset to 7 to show an untouched port: "server" succeeds without one and keeps 7, and a
		// failed split must leave it alone as well.
		un16 thePort = 7;
		EXPECT_EQ(qvNameLookuper::splitHostAndPort(theCase.itsText, theHost, thePort), theCase.itsResult)
		    << theCase.itsText;
		if (theCase.itsResult)
		{
			EXPECT_EQ(theHost, theCase.itsHost) << theCase.itsText;
		}
		EXPECT_EQ(thePort, theCase.itsPort) << theCase.itsText;
	}
}

TEST(qvNameLookuper, ParseConnectionParams)
{
	std::string theHost;
	// Set to a real address, so that the empty local text below has to reset it to the null
	// address.
	qvIPv6 theLocal(1, 2, 3, 4);
	un16 thePort = 0;
	qvNameLookuper::parseConnectionParams("server", "", "", 1231, theHost, theLocal, thePort);
	// The plain name comes back with a closing dot, the DNS mark of a fully qualified name; the
	// numeric hosts below stay as they are.
	EXPECT_EQ(theHost, "server.");
	EXPECT_EQ(thePort, 1231);
	EXPECT_EQ(theLocal, qvIPv6());

	qvNameLookuper::parseConnectionParams("10.0.0.1:80", "127.0.0.1", "backup.example", 1231, theHost, theLocal,
	                                      thePort);
	EXPECT_EQ(theHost, "10.0.0.1");
	// The port in the text wins over the default 1231.
	EXPECT_EQ(thePort, 80);
	EXPECT_EQ(theLocal, qvIPv6(127, 0, 0, 1));

	qvNameLookuper::parseConnectionParams("[::1]:4603", "", "", 1231, theHost, theLocal, thePort);
	EXPECT_EQ(theHost, "::1");
	EXPECT_EQ(thePort, 4603);

	struct Bad
	{
		const char* itsServer;
		const char* itsLocal;
		const char* itsSecond;
		const char* itsText;
	};
	// Each row breaks one argument, and the message quotes just the part at fault: "bad host!:12"
	// is split first, so the port is missing from the text.
	const Bad kBad[] = {
	    {"", "", "", "Server name is missing."},
	    {"a:b:c", "", "", "\"a:b:c\" is not a legal host name."},
	    {"bad host!:12", "", "", "\"bad host!\" is not a legal host name."},
	    {"server", "", "no way", "\"no way\" is not a legal host name."},
	    {"server", "300.1.1.1", "", "\"300.1.1.1\" is not a legal IP address."},
	};
	for (const Bad& theCase : kBad)
	{
		try
		{
			qvNameLookuper::parseConnectionParams(theCase.itsServer, theCase.itsLocal, theCase.itsSecond, 1, theHost,
			                                      theLocal, thePort);
			ADD_FAILURE() << "no exception for " << theCase.itsServer;
		}
		catch (const qvException& theException)
		{
			EXPECT_EQ(theException.code(), 2049);
			EXPECT_STREQ(theException.what(), theCase.itsText);
		}
	}
}

TEST(qvNameLookuper, ResolveThroughLocalNames)
{
	qvTestInitThreads();
	std::vector<qvIPv6> theAddresses;
	qvNameLookuper::resolveHostAddresses("127.0.0.1", theAddresses, nullptr, true);
	ASSERT_EQ(theAddresses.size(), 1u);
	EXPECT_EQ(theAddresses[0], qvIPv6(127, 0, 0, 1));

	theAddresses.clear();
	qvNameLookuper::resolveHostAddresses("localhost", theAddresses, nullptr, false);
	ASSERT_FALSE(theAddresses.empty());
	for (const qvIPv6& theAddress : theAddresses)
		EXPECT_TRUE(theAddress.isLocal());

	const auto theCode = [&](const char* inName, bool inQualified) -> int {
		try
		{
			std::vector<qvIPv6> theList;
			qvNameLookuper::resolveHostAddresses(inName, theList, nullptr, inQualified);
			return 0;
		}
		catch (const qvException& theException)
		{
			return theException.code();
		}
	};
	EXPECT_EQ(theCode("", false), 518);
	EXPECT_EQ(theCode("server", true), 518);
	EXPECT_EQ(theCode("no-such-host.invalid.", false), 518);

	// The reverse lookup of the loopback address finds its local name.
	std::vector<std::string> theNames;
	qvNameLookuper::getHostName(qvIPv6(127, 0, 0, 1), theNames, nullptr);
	ASSERT_EQ(theNames.size(), 1u);
	EXPECT_FALSE(theNames[0].empty());
	theNames.assign(1, "kept");
	// The null address has no name to look up, and the caller's list must survive the call.
	qvNameLookuper::getHostName(qvIPv6(), theNames, nullptr);
	EXPECT_EQ(theNames[0], "kept");
	EXPECT_EQ(qvLookup::abandonedCount(), 0u);
}

TEST(qvNameLookuper, AbortedOrStoppingCallerGetsNoResult)
{
	qvTestInitThreads();
	qvSingleEvent theAbort;
	// Raised before the call, so the outcome does not depend on how fast "localhost" resolves.
	theAbort.raise();
	std::vector<qvIPv6> theAddresses;
	try
	{
		qvNameLookuper::resolveHostAddresses("localhost", theAddresses, &theAbort, false);
		ADD_FAILURE() << "no exception";
	}
	catch (const qvException& theException)
	{
		EXPECT_EQ(theException.code(), 257);
	}
	EXPECT_TRUE(theAddresses.empty());

	// A thread whose own abort event is raised does not start a lookup.
	int theCode = 0;
	qvFunctionThread theThread([&](qvFunctionThread& inSelf) {
		inSelf.getAbortEvent()->raise();
		try
		{
			std::vector<qvIPv6> theList;
			qvNameLookuper::getHostAddresses("localhost", theList, nullptr);
		}
		catch (const qvException& theException)
		{
			theCode = theException.code();
		}
	});
	theThread.start();
	theThread.join();
	// Read after the join, so the thread's write to theCode is complete.
	EXPECT_EQ(theCode, 257);

	// Abandoned lookups finish on their own and are cleaned up.
	for (int i = 0; i < 100 && qvLookup::abandonedCount() > 0; ++i)
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	// The loop gives the lookups up to 100 * 20 ms = 2 seconds.
	EXPECT_EQ(qvLookup::abandonedCount(), 0u);
}

TEST(qvLookup, AnAbandonedLookupFinishesOnItsOwn)
{
	qvTestInitThreads();
	ASSERT_EQ(qvLookup::abandonedCount(), 0u);
	// Stands for a resolver that is still busy when its caller gives up: it is neither cancelled
	// nor waited for, and is joined and deleted once it has ended.
	qvFunctionThread* const theSlow = new qvFunctionThread(
	    [](qvFunctionThread&) { std::this_thread::sleep_for(std::chrono::milliseconds(200)); }, nullptr);
	theSlow->start();
	// The thread now belongs to qvLookup, so theSlow is not used again. Its 200 ms sleep keeps the
	// count at 1 for the next check.
	qvLookup::abandon(theSlow);
	EXPECT_EQ(qvLookup::abandonedCount(), 1u);
	for (int i = 0; i < 250 && qvLookup::abandonedCount() > 0; ++i)
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	EXPECT_EQ(qvLookup::abandonedCount(), 0u);
}

TEST(qvNameLookuper, FirstLegalAddresses)
{
	const std::vector<qvIPv6> theList{qvIPv6(), qvIPv6(127, 0, 0, 1), qvIPv6("2001:db8::5"), qvIPv6(10, 0, 0, 1)};
	qvIPv6 theResult;
	// The null address is skipped in any case, the loopback address only while the last flag is
	// false.
	ASSERT_TRUE(qvNameLookuper::getFirstLegalAddress(theList, theResult, false));
	EXPECT_EQ(theResult, qvIPv6("2001:db8::5"));
	ASSERT_TRUE(qvNameLookuper::getFirstLegalAddress(theList, theResult, true));
	EXPECT_EQ(theResult, qvIPv6(127, 0, 0, 1));
	ASSERT_TRUE(qvNameLookuper::getFirstLegalIPv4Address(theList, theResult, false));
	EXPECT_EQ(theResult, qvIPv6(10, 0, 0, 1));

	theResult = qvIPv6(9, 9, 9, 9);
	// Without a legal address the result keeps its old value, here 9.9.9.9.
	EXPECT_FALSE(qvNameLookuper::getFirstLegalAddress({qvIPv6(), qvIPv6("::1")}, theResult, false));
	EXPECT_EQ(theResult, qvIPv6(9, 9, 9, 9));

	const std::vector<qvIPv6> theOther{qvIPv6(10, 0, 0, 1), qvIPv6("2001:db8::5"), qvIPv6(127, 0, 0, 1)};
	ASSERT_TRUE(qvNameLookuper::getFirstLegalMatch(theList, theOther, theResult, false, false));
	EXPECT_EQ(theResult, qvIPv6("2001:db8::5"));
	ASSERT_TRUE(qvNameLookuper::getFirstLegalMatch(theList, theOther, theResult, true, false));
	EXPECT_EQ(theResult, qvIPv6(10, 0, 0, 1));
	ASSERT_TRUE(qvNameLookuper::getFirstLegalMatch(theList, theOther, theResult, false, true));
	EXPECT_EQ(theResult, qvIPv6(127, 0, 0, 1));
	EXPECT_FALSE(qvNameLookuper::getFirstLegalMatch(theList, {qvIPv6(8, 8, 8, 8)}, theResult, false, true));
}

// The address-management, server-registration and organisation requests of the client against the
// real stand-in central server, over encrypted connections with a logged-on user. The reading suite
// shares one stand-in; every test of the changing suite starts its own, as it changes the data.
// Device and ping rows reach receivers that hand them over to threads of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "client/ipamrequests/xwHandOverReceiver.h"
#include "client/support/qvStandinSession.h"
#include "client/support/xwTestApplication.h"
#include "engine/xwConfiguration.h"
#include "engine/xwFolder.h"
#include "engine/xwIPAMRange.h"
#include "engine/xwIPAMRangeAccessBits.h"
#include "engine/xwServer.h"
#include "netrequests/qdNReqGetDHCPData.h"
#include "netrequests/vuzNReqAddDHCPServer.h"
#include "netrequests/vuzNReqAddDNSServer.h"
#include "netrequests/vuzNReqGetDNSData.h"
#include "netrequests/vuzNReqGetFiltersAndFolders.h"
#include "netrequests/vuzNReqGetIPAMRanges.h"
#include "netrequests/vuzNReqGetScopeContainingRange.h"
#include "netrequests/vuzNReqIPAMBulkAddDevice.h"
#include "netrequests/vuzNReqIPAMBulkCreateRange.h"
#include "netrequests/vuzNReqIPAMClaimAddresses.h"
#include "netrequests/vuzNReqIPAMCreateIPAddress.h"
#include "netrequests/vuzNReqIPAMCreateRange.h"
#include "netrequests/vuzNReqIPAMDeleteAddresses.h"
#include "netrequests/vuzNReqIPAMExportAllDevices.h"
#include "netrequests/vuzNReqIPAMGetDeviceList.h"
#include "netrequests/vuzNReqIPAMGetRangeAccessBits.h"
#include "netrequests/vuzNReqIPAMGetRangeBlocks.h"
#include "netrequests/vuzNReqIPAMGetRangeUtilization.h"
#include "netrequests/vuzNReqIPAMRemoveRanges.h"
#include "netrequests/vuzNReqModifyDHCPServer.h"
#include "netrequests/vuzNReqPing.h"
#include "netrequests/vuzNReqPlaceInADSite.h"
#include "netrequests/vuzNReqPlaceInFolder.h"
#include "netrequests/vuzNReqRemoveDHCPServer.h"
#include "netrequests/vuzNReqRemoveDNSServer.h"
#include "netrequests/vuzNReqRemoveFromFolder.h"
#include "netrequests/vuzNReqSetCustomFieldValues.h"
#include "support/qvRequestHarness.h"
#include "support/qvTempDirectory.h"
#include "support/qvTestThread.h"

namespace
{
// The account has to exist in the ipam-e2e.json data set, since both suites log on with it before
// each test.
constexpr const char* kUser = "ina";
constexpr const char* kPassword = "ina-secret-4";
constexpr un32 kDHCPServerID = 6;
constexpr un32 kScopeRangeID = 60;
constexpr un32 kRangeID = 61;

qvtest::StandinOptions ipamOptions()
{
	return qvtest::StandinOptions(std::string(QV_IPAM_E2E_FIXTURE_DIR) + "/ipam-e2e.json");
}

// Runs the request on the connection; a failure fails the test.
void runOK(qvNetObjectHandler& inHandler, qvNetRequest& ioRequest)
{
	// The check is not fatal, so the caller goes on after a failed request. A test that indexes
	// into a result therefore needs its own ASSERT on the size first.
	std::string theText;
	EXPECT_EQ(qvtest::runRequest(inHandler, ioRequest, &theText), 0) << ioRequest.getName() << ": " << theText;
}

// The DNS data into the cache, as the reload does it; the IDs of the servers it no longer holds.
std::set<un32> loadDNSData(qvNetObjectHandler& inHandler)
{
	std::set<un32> theMissingServers;
	// The request needs a place for the missing zones too, but the tests look only at the servers.
	std::set<un32> theMissingZones;
	{
		// The batch has to span the whole request, as the reply changes many cached objects.
		// Leaving the inner block destroys the request first and the batch after it, both before
		// the function returns, so callers read gConfig with the batch over.
		xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_everything);
		vuzNReqGetDNSData theRequest(theMissingServers, theMissingZones);
		runOK(inHandler, theRequest);
	}
	return theMissingServers;
}

// An empty ID list asks for all ranges, which the bulk import test uses to count them. An ID the
// server no longer has gives no entry and no error.
std::vector<xwIPAMRange> rangesByID(qvNetObjectHandler& inHandler, const std::vector<un32>& inIDs)
{
	std::vector<xwIPAMRange> theRanges;
	vuzNReqGetIPAMRanges theRequest(inIDs, theRanges);
	runOK(inHandler, theRequest);
	return theRanges;
}

// The rows of a device list, as a window gets them on its own thread.
template <typename Selection>
std::vector<xwIPAMRangeListInterface::entry> deviceRows(qvNetObjectHandler& inHandler, const Selection& inSelection)
{
	// inSelection may be a range ID, a vector of address IDs or a query; its type picks the
	// constructor of the request. The receiver is declared first because the request keeps a
	// pointer to it and must be gone before it.
	xwtest::HandOverReceiver theReceiver;
	vuzNReqIPAMGetDeviceList theRequest(&theReceiver, inSelection);
	runOK(inHandler, theRequest);
	// The request can be done while rows are still on their way through the receiver's own thread,
	// so entries() is read only after finish().
	theReceiver.finish();
	return theReceiver.entries();
}

// The pointer leads into inRows and is good only as long as that vector lives; null means no row
// has the address. A call on a temporary vector may therefore only compare the result within the
// same expression.
const xwIPAMRangeListInterface::entry* rowOf(const std::vector<xwIPAMRangeListInterface::entry>& inRows,
                                            const std::string& inAddress)
{
	for (const auto& theRow : inRows)
		if (theRow.addr == qvIPv6(inAddress))
			return &theRow;
	return nullptr;
}

std::vector<xwDHCPServer> dhcpServers(qvNetObjectHandler& inHandler)
{
	std::vector<xwDHCPServer> theServers;
	std::vector<xwScope> theScopes;
	// The request delivers scopes along with the servers; they are read into a local vector and
	// dropped.
	qdNReqGetDHCPData theRequest(theServers, theScopes);
	runOK(inHandler, theRequest);
	return theServers;
}

class IPAMStandinTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		qvTestInitThreads();
		xwtest::app();
		// gConfig is one object for the whole process, so it is emptied both before and after each
		// test. The ranges get a call of their own each time, so the tests do not depend on
		// clear() covering them.
		gConfig.clear();
		gConfig.setIPAMRanges({});
	}
	void TearDown() override
	{
		// Messages still queued by the test are handled first, so that none of them runs later
		// against the cache of the next test.
		xwtest::drainMessages();
		gConfig.clear();
		gConfig.setIPAMRanges({});
	}
};

class vuzIPAMReading : public IPAMStandinTest
{
protected:
	static void SetUpTestSuite()
	{
		// The pointer is set before the start is checked, so a process that failed to start is
		// still deleted at the end of the suite. SetUp for this reason checks running() and not
		// just the pointer.
		sStandin = new qvtest::StandinProcess(QV_STANDIN_BINARY, ipamOptions());
		ASSERT_TRUE(sStandin->start());
	}
	static void TearDownTestSuite()
	{
		delete sStandin;
		sStandin = nullptr;
	}
	void SetUp() override
	{
		// The cache is emptied before the logon. A fatal failure in any of the checks below makes
		// GoogleTest skip the test body, so the tests can use itsHandler without checking it.
		IPAMStandinTest::SetUp();
		// A stand-in that did not start fails every case with its output.
		ASSERT_NE(sStandin, nullptr);
		ASSERT_TRUE(sStandin->running());
		itsHandler = qvclienttest::loggedOn(*sStandin, kUser, kPassword);
		ASSERT_TRUE(itsHandler);
	}

	// Static because it outlives the single test, while itsHandler goes with the fixture object
	// after each test and so is closed before the process is deleted.
	static qvtest::StandinProcess* sStandin;
	qvtest::HandlerPtr itsHandler;
};
qvtest::StandinProcess* vuzIPAMReading::sStandin = nullptr;

// A fresh process per test also makes new IDs predictable: the first DHCP server added gets 7, the
// first range 62 and the first address object 903. A test that adds more objects before those
// checks shifts the numbers.
class vuzIPAMChanging : public IPAMStandinTest
{
protected:
	void SetUp() override
	{
		IPAMStandinTest::SetUp();
		itsStandin = std::make_unique<qvtest::StandinProcess>(QV_STANDIN_BINARY, ipamOptions());
		ASSERT_TRUE(itsStandin->start());
		itsHandler = qvclienttest::loggedOn(*itsStandin, kUser, kPassword);
		ASSERT_TRUE(itsHandler);
	}
	void TearDown() override
	{
		// The connection goes first, while its server still runs, then the process, and only then
		// does the base class empty the cache that replies may have filled.
		itsHandler.reset();
		itsStandin.reset();
		IPAMStandinTest::TearDown();
	}

	std::unique_ptr<qvtest::StandinProcess> itsStandin;
	qvtest::HandlerPtr itsHandler;
};
}

TEST_F(vuzIPAMReading, DeviceRowsReachTheReceiverInTheirFieldOrder)
{
	const auto theRows = deviceRows(*itsHandler, kScopeRangeID);
	// Fatal, because the references below are bound to rows 0 and 1.
	ASSERT_EQ(theRows.size(), 2u) << "the addresses of range 60 only";
	// The neighbouring fields hold different values, such as 11, 12 and 13 for the device,
	// interface and type, and two times 100 seconds apart. Reading two of them in the wrong order
	// would therefore fail here.
	const xwIPAMRangeListInterface::entry& thePrinter = theRows[0];
	EXPECT_EQ(thePrinter.id, 900u);
	EXPECT_EQ(thePrinter.addr, qvIPv6("10.0.0.5"));
	EXPECT_TRUE(thePrinter.claimed);
	EXPECT_EQ(thePrinter.dnsNames, (std::vector<std::string>{"a.example.com.", "b.example.com."}));
	EXPECT_EQ(thePrinter.discoveryType, 3);
	EXPECT_EQ(thePrinter.lastSeen.getTimeAsSecSince1970(), 1700000000u);
	EXPECT_EQ(thePrinter.lastChecked.getTimeAsSecSince1970(), 1700000100u);
	EXPECT_EQ(thePrinter.macAddress, "00:11:22:33:44:55");
	EXPECT_EQ(thePrinter.ptrStatus, 2);
	EXPECT_EQ(thePrinter.deviceName, "printer");
	EXPECT_EQ(thePrinter.interfaceName, "eth0");
	EXPECT_EQ(thePrinter.deviceID, 11u);
	EXPECT_EQ(thePrinter.interfaceID, 12u);
	EXPECT_EQ(thePrinter.typeCode, 13u);
	EXPECT_TRUE(thePrinter.inUse);
	EXPECT_EQ(thePrinter.typeText, "Printer");
	EXPECT_EQ(thePrinter.aging, 3900000u);
	EXPECT_EQ(thePrinter.state, "up");
	EXPECT_EQ(thePrinter.platform, "linux");
	EXPECT_EQ(thePrinter.cloudDNSName, "p.cloud.");
	EXPECT_EQ(thePrinter.publicAddress, qvIPv6("198.51.100.5"));
	ASSERT_EQ(thePrinter.customValues.size(), 1u);
	EXPECT_EQ(thePrinter.customValues[0].fieldId, 4u);
	EXPECT_EQ(thePrinter.customValues[0].value, "tag-1");
	// A device list says nothing about reachability; ping results come only through a ping
	// request.
	EXPECT_EQ(thePrinter.pingState, xwIPAMRangeListInterface::ping_none);
	// The second address has hardly any data: what is missing arrives as an empty time,
	// kNoObjectID and an empty list.
	const xwIPAMRangeListInterface::entry& theBare = theRows[1];
	EXPECT_EQ(theBare.id, 901u);
	EXPECT_FALSE(theBare.claimed);
	EXPECT_TRUE(theBare.lastSeen.empty());
	EXPECT_EQ(theBare.deviceID, kNoObjectID);
	EXPECT_TRUE(theBare.customValues.empty());

	// By ID, in the order asked; by a query on a name within the ranges named.
	const auto theByID = deviceRows(*itsHandler, std::vector<un32>{902, 999, 900});
	ASSERT_EQ(theByID.size(), 2u);
	EXPECT_EQ(theByID[0].deviceName, "gateway");
	EXPECT_EQ(theByID[1].id, 900u);
	xwIPAMRangeListInterface::query theQuery;
	theQuery.text = "GATE";
	EXPECT_EQ(deviceRows(*itsHandler, theQuery).size(), 1u);
	theQuery.ids = {kScopeRangeID};
	EXPECT_TRUE(deviceRows(*itsHandler, theQuery).empty()) << "the gateway is outside range 60";
	EXPECT_TRUE(deviceRows(*itsHandler, 999u).empty());
}

TEST_F(vuzIPAMReading, PingAndDeviceListFromTwoThreadsDeliverOneRowPerAddress)
{
	// Addresses that answer alternate with ones that do not, so a result credited to its neighbour
	// would show up in the checks below.
	const std::vector<qvIPv6> theAddresses{qvIPv6("10.0.0.5"), qvIPv6("10.0.0.7"), qvIPv6("10.1.0.9"), qvIPv6("10.9.9.9")};
	xwtest::HandOverReceiver thePings;
	xwtest::HandOverReceiver theDevices;
	// Both start at 1 so that a thread which never ran its request cannot pass for a success. They
	// are plain variables without a lock, which works because this thread reads them only after
	// both joins.
	un16 thePingResult = 1;
	un16 theListResult = 1;
	// Both threads send over this one connection at the same time, so the replies have to find
	// their way back to the right request and receiver.
	qvNetObjectHandler& theHandler = *itsHandler;
	qvFunctionThread thePinger([&](qvFunctionThread&) {
		vuzNReqPing theRequest(theAddresses, &thePings);
		thePingResult = qvtest::runRequest(theHandler, theRequest);
	});
	qvFunctionThread theLister([&](qvFunctionThread&) {
		vuzNReqIPAMGetDeviceList theRequest(&theDevices, kScopeRangeID);
		theListResult = qvtest::runRequest(theHandler, theRequest);
	});
	thePinger.start();
	theLister.start();
	// The two lambdas capture locals by reference, so both threads must end before this function
	// does. The receivers are finished only after the joins, when no request can hand over more
	// rows.
	thePinger.join();
	theLister.join();
	thePings.finish();
	theDevices.finish();
	EXPECT_EQ(thePingResult, 0);
	EXPECT_EQ(theListResult, 0);
	// An address that does not answer still gets a row, and the rows come in the order asked.
	ASSERT_EQ(thePings.pings().size(), theAddresses.size());
	for (size_t i = 0; i < theAddresses.size(); ++i)
		EXPECT_EQ(thePings.pings()[i].itsAddress, theAddresses[i]) << i;
	EXPECT_TRUE(thePings.pings()[0].itsReached);
	EXPECT_FALSE(thePings.pings()[1].itsReached);
	EXPECT_TRUE(thePings.pings()[2].itsReached);
	EXPECT_FALSE(thePings.pings()[3].itsReached);
	EXPECT_EQ(theDevices.entries().size(), 2u);
	// The rows were handed over by the connection's thread, not by the threads that waited.
	for (const xwtest::HandOverReceiver* theReceiver : {&thePings, &theDevices})
		for (const std::thread::id theCaller : theReceiver->callers())
			EXPECT_TRUE(theCaller != thePinger.getThreadID() && theCaller != theLister.getThreadID());

	// No address asked: no row, and success.
	xwtest::HandOverReceiver theNone;
	vuzNReqPing theEmpty({}, &theNone);
	runOK(*itsHandler, theEmpty);
	theNone.finish();
	EXPECT_TRUE(theNone.pings().empty());
}

TEST_F(vuzIPAMReading, RangeBlocksAccessFlagsAndUtilization)
{
	// The outputs start with values that differ from the reply, false and five blocks, so that a
	// request which leaves them untouched cannot pass.
	bool theShowLastSeen = false;
	std::vector<xwAddrBlock> theBlocks(5);
	vuzNReqIPAMGetRangeBlocks theBlocksRequest(kScopeRangeID, theShowLastSeen, theBlocks);
	runOK(*itsHandler, theBlocksRequest);
	EXPECT_TRUE(theShowLastSeen);
	ASSERT_EQ(theBlocks.size(), 1u) << "the caller's five blocks cut to the reply's one";
	EXPECT_EQ(theBlocks[0].from, qvIPv6("10.0.0.1"));
	EXPECT_EQ(theBlocks[0].to, qvIPv6("10.0.0.99"));
	xwIPAMRangeAccessBits theBits;
	vuzNReqIPAMGetRangeAccessBits theBitsRequest(kScopeRangeID, theBits);
	runOK(*itsHandler, theBitsRequest);
	// The expected flags mix true and false, so a reply read one flag out of step would be
	// noticed.
	EXPECT_TRUE(theBits.flag1);
	EXPECT_FALSE(theBits.flag2);
	EXPECT_TRUE(theBits.editAddressData);
	EXPECT_TRUE(theBits.editDNSData);
	EXPECT_FALSE(theBits.ping);
	// Unlike the two requests above, this one takes no output argument: it keeps the figures
	// itself, and they are valid once it has run.
	vuzNReqIPAMGetRangeUtilization theUtilization(kScopeRangeID);
	runOK(*itsHandler, theUtilization);
	EXPECT_EQ(theUtilization.getUtilization1(), 155u);
	EXPECT_EQ(theUtilization.getUtilization2(), 39u);
}

TEST_F(vuzIPAMReading, TheDeviceExportLandsInAFile)
{
	qvTempDirectory theDirectory;
	const std::string thePath = theDirectory.path() + "/devices.csv";
	{
		// The old text is longer than the 57 bytes of the new export, so a file overwritten
		// without being cut would end in leftover dots. The block closes the stream before the
		// request opens the same path.
		std::ofstream theStale(thePath);
		theStale << "an older export, longer than the new one ...................................................";
	}
	{
		// The block destroys the request before the file is read back, so that nothing it may
		// still hold open or buffered is missed.
		vuzNReqIPAMExportAllDevices theRequest(thePath);
		runOK(*itsHandler, theRequest);
	}
	// A device without a name keeps its line, with nothing after the comma.
	EXPECT_EQ(qvTempDirectory::read(thePath), "Address,Name\n10.0.0.5,printer\n10.0.0.7,\n10.1.0.9,gateway\n");
}

TEST_F(vuzIPAMReading, TheScopesOfARangeOfAKnownServer)
{
	// Scope records are kept only when their DHCP server is in gConfig, so the servers must be
	// loaded before the request runs; the second half of the test runs the same request without
	// them.
	gConfig.itsDHCPServers = dhcpServers(*itsHandler);
	std::vector<xwScope> theScopes;
	vuzNReqGetScopeContainingRange theRequest(kScopeRangeID, theScopes);
	runOK(*itsHandler, theRequest);
	ASSERT_EQ(theScopes.size(), 1u);
	EXPECT_EQ(theScopes[0].scopeInstanceID, 300u);
	EXPECT_EQ(theScopes[0].ipRangeID, kScopeRangeID);
	EXPECT_EQ(theScopes[0].dhcpServerID, kDHCPServerID);
	EXPECT_EQ(theScopes[0].fromAddress, qvIPAddress(10, 0, 0, 0));
	EXPECT_EQ(theScopes[0].toAddress, qvIPAddress(10, 0, 0, 255));
	EXPECT_EQ(theScopes[0].name, "Office");
	EXPECT_EQ(theScopes[0].superscope, "Campus");
	EXPECT_EQ(theScopes[0].freePoolAddresses, 90u);
	// A server the cache does not know: the record is read and dropped.
	gConfig.itsDHCPServers.clear();
	std::vector<xwScope> theNone;
	vuzNReqGetScopeContainingRange theUnknown(kScopeRangeID, theNone);
	runOK(*itsHandler, theUnknown);
	EXPECT_TRUE(theNone.empty());
}

TEST_F(vuzIPAMChanging, ADNSServerAddedAppearsAndOnceRemovedIsMissing)
{
	// The first load fills an empty cache, so no server can be missing yet. It also brings in DNS
	// server 5, which the new server's ID is compared with below.
	EXPECT_TRUE(loadDNSData(*itsHandler).empty());
	vuzNReqAddDNSServer theAdd("ns2.example.com.", "proxy.example.com.", qvIPv6("192.0.2.54"), voskNameServerType(1),
	                           53, {});
	runOK(*itsHandler, theAdd);
	EXPECT_TRUE(loadDNSData(*itsHandler).empty());
	const xwServer* const theServer = gConfig.findServerByName("ns2.example.com.");
	ASSERT_NE(theServer, nullptr);
	// theServer points into the cache, and the load after the removal may drop that object, so the
	// ID is copied now and the pointer is not used after the removal.
	const un32 theID = theServer->getID();
	EXPECT_NE(theID, 5u);
	EXPECT_EQ(theServer->getProxyName(), "proxy.example.com.");
	EXPECT_EQ(theServer->getAddress(), qvIPv6("192.0.2.54"));
	EXPECT_EQ(theServer->getPort(), 53);
	EXPECT_EQ(theServer->getNameServerType(), voskNameServerType(1));

	vuzNReqRemoveDNSServer theRemove(theID, "retired");
	runOK(*itsHandler, theRemove);
	// The cache still held the server from the load before, and the server's reply no longer names
	// it; that difference is what the set reports.
	EXPECT_EQ(loadDNSData(*itsHandler), std::set<un32>{theID});
	EXPECT_EQ(qvclienttest::journalLines(*itsStandin, "RemoveDNSServer").size(), 1u);
}

TEST_F(vuzIPAMChanging, ADHCPServerAddedGivesItsIDAndLogLines)
{
	// The console belongs to the application object the tests share, so lines left by an earlier
	// test would spoil the comparisons below.
	xwtest::app()->clearConsole();
	// The entry "before" shows that adding a server appends its log lines to the caller's vector.
	std::vector<std::string> theLines{"before"};
	vuzNReqAddDHCPServer theWithLines("dhcp9.example.com.", "", qvIPv6("192.0.2.69"), voskDHCPServerType(2), "admin",
	                                  "dhcp-secret", "", voskDHCPServerSecurity(0), {{1, "Lab"}}, &theLines);
	runOK(*itsHandler, theWithLines);
	const un32 theID = theWithLines.getNewServerID();
	// DNS and DHCP servers draw their IDs from one sequence, so the next one after 5 and 6 is 7.
	EXPECT_EQ(theID, 7u) << "above DNS server 5 and DHCP server 6";
	// The vector gets the lines as they were sent, with the real escape byte in the second one;
	// only the console output further down turns it into the visible text \x1B.
	EXPECT_EQ(theLines, (std::vector<std::string>{"before", "Contacting dhcp9.", "Scopes\x1b[2J read."}));
	EXPECT_TRUE(xwtest::app()->getConsoleLines().empty());
	// Without a vector the lines go to the console, their control characters shown escaped.
	vuzNReqAddDHCPServer theToConsole("dhcp10.example.com.", "", qvIPv6("192.0.2.70"), voskDHCPServerType(2), "", "",
	                                  "", voskDHCPServerSecurity(0), {});
	runOK(*itsHandler, theToConsole);
	EXPECT_EQ(theToConsole.getNewServerID(), 8u);
	EXPECT_EQ(xwtest::app()->getConsoleLines(), (std::vector<std::string>{"Contacting dhcp9.", "Scopes\\x1B[2J read."}));
	xwtest::app()->clearConsole();
	// The password went nowhere but the request.
	EXPECT_EQ(itsStandin->journal().find("dhcp-secret"), std::string::npos);
	EXPECT_EQ(itsStandin->log().find("dhcp-secret"), std::string::npos);

	const std::vector<xwDHCPServer> theServers = dhcpServers(*itsHandler);
	// Server 6 from the data set comes first, then 7 and 8 in the order they were added, so index
	// 1 is dhcp9.
	ASSERT_EQ(theServers.size(), 3u);
	EXPECT_EQ(theServers[1].getID(), theID);
	EXPECT_EQ(theServers[1].getName(), "dhcp9.example.com.");
	EXPECT_EQ(theServers[1].getAddress(), qvIPv6("192.0.2.69"));
	ASSERT_EQ(theServers[1].getCustomFields().size(), 1u);
	EXPECT_EQ(theServers[1].getCustomFields()[0].value, "Lab");

	// Changed, it answers the lines into the caller's emptied vector; removed, it names its scopes.
	vuzNReqModifyDHCPServer theModify(theID, "dhcp9b.example.com.", "", qvIPv6("192.0.2.79"), theLines);
	runOK(*itsHandler, theModify);
	// The vector held three lines before this call, "before" and the two from adding. Two now
	// means they were replaced, not appended to.
	EXPECT_EQ(theLines.size(), 2u);
	// The preset IDs 1 and 2 must be gone afterwards, leaving just scope 300, the one server 6
	// had.
	std::vector<un32> theScopes{1, 2};
	vuzNReqRemoveDHCPServer theRemove(kDHCPServerID, "retired", theScopes);
	runOK(*itsHandler, theRemove);
	EXPECT_EQ(theScopes, std::vector<un32>{300});
	const std::vector<xwDHCPServer> theLeft = dhcpServers(*itsHandler);
	// With server 6 removed, the changed server 7 moves up to index 0.
	ASSERT_EQ(theLeft.size(), 2u);
	EXPECT_EQ(theLeft[0].getName(), "dhcp9b.example.com.");
	EXPECT_EQ(theLeft[0].getAddress(), qvIPv6("192.0.2.79"));
}

TEST_F(vuzIPAMChanging, ARangeCreatedAppearsWithItsDevices)
{
	xwIPAMRange theRange(ipamRangeType(0));
	theRange.from = qvIPv6("10.5.0.0");
	theRange.to = qvIPv6("10.5.0.255");
	theRange.subnet = true;
	// The block leaves out the first and last address of the subnet, so its bounds differ from
	// those of the range and cannot be mistaken for them when read back.
	theRange.addressBlocks = {qvIPRange{qvIPv6("10.5.0.1"), qvIPv6("10.5.0.254")}};
	theRange.itsCustomFields = {{2, "Lab network"}};
	vuzNReqIPAMCreateRange theCreate(theRange, "new lab");
	runOK(*itsHandler, theCreate);
	const un32 theID = theCreate.getNewRangeID();
	EXPECT_EQ(theID, 62u);
	// The same new ID is offered in two ways, alone and as a list of one.
	EXPECT_EQ(theCreate.getIDs(), std::vector<un32>{theID});
	const std::vector<xwIPAMRange> theRanges = rangesByID(*itsHandler, {theID});
	ASSERT_EQ(theRanges.size(), 1u);
	EXPECT_EQ(theRanges[0].rangeId, theID);
	EXPECT_EQ(theRanges[0].from, qvIPv6("10.5.0.0"));
	EXPECT_EQ(theRanges[0].to, qvIPv6("10.5.0.255"));
	EXPECT_TRUE(theRanges[0].subnet);
	// value2 holds the AD site of the range. It was never set above, so it comes back as
	// kNoObjectID, and it becomes 3 once the range is placed in site 3 below.
	EXPECT_EQ(theRanges[0].value2, kNoObjectID) << "no AD site";
	ASSERT_EQ(theRanges[0].addressBlocks.size(), 1u);
	EXPECT_EQ(theRanges[0].addressBlocks[0].to, qvIPv6("10.5.0.254"));
	ASSERT_EQ(theRanges[0].itsCustomFields.size(), 1u);
	EXPECT_EQ(theRanges[0].itsCustomFields[0].value, "Lab network");

	// An address object made in it is one of its devices; the same address gives the same ID.
	un32 theAddressID = 0;
	// The request writes the ID through the reference it was given, so the variable is meaningful
	// only after the run. The addresses in the data set end at 902, which makes this one 903.
	vuzNReqIPAMCreateIPAddress theAddress(qvIPv6("10.5.0.20"), theAddressID);
	runOK(*itsHandler, theAddress);
	EXPECT_EQ(theAddressID, 903u);
	un32 theAgain = 0;
	vuzNReqIPAMCreateIPAddress theSame(qvIPv6("10.5.0.20"), theAgain);
	runOK(*itsHandler, theSame);
	EXPECT_EQ(theAgain, theAddressID);
	const auto theRows = deviceRows(*itsHandler, theID);
	ASSERT_EQ(theRows.size(), 1u);
	EXPECT_EQ(theRows[0].id, theAddressID);

	// Placed in an AD site, then removed with the flag first.
	vuzNReqPlaceInADSite thePlace(3, {theID}, false, "site");
	runOK(*itsHandler, thePlace);
	// at() throws if the range is not returned, which fails the test, where [0] on an empty vector
	// would be undefined behaviour.
	EXPECT_EQ(rangesByID(*itsHandler, {theID}).at(0).value2, 3u);
	// The preset 77 stays, so removed IDs are appended here. Range 999 does not exist; it is
	// neither reported nor treated as a failure.
	std::vector<un32> theRemoved{77};
	vuzNReqIPAMRemoveRanges theRemove({theID, 999}, "gone", false, theRemoved);
	runOK(*itsHandler, theRemove);
	EXPECT_EQ(theRemoved, (std::vector<un32>{77, theID}));
	EXPECT_TRUE(rangesByID(*itsHandler, {theID}).empty());
}

TEST_F(vuzIPAMChanging, AnAddressClaimedAndReleasedShowsInTheNextDeviceList)
{
	// Asks the server again on each call, so it sees the state after the last change. An address
	// that is not returned counts as not claimed.
	const auto theClaimedRow = [this](un32 inID) {
		const auto theRows = deviceRows(*itsHandler, std::vector<un32>{inID});
		return !theRows.empty() && theRows[0].claimed;
	};
	EXPECT_FALSE(theClaimedRow(901));
	vuzNReqIPAMClaimAddresses theClaim({901}, true);
	runOK(*itsHandler, theClaim);
	EXPECT_TRUE(theClaimedRow(901));
	// Address 900 is claimed in the data set from the start, so one request releases both a claim
	// made by this test and one that was there before.
	vuzNReqIPAMClaimAddresses theRelease({901, 900}, false);
	runOK(*itsHandler, theRelease);
	EXPECT_FALSE(theClaimedRow(901));
	EXPECT_FALSE(theClaimedRow(900));
	// Starts false, so that true can only have come from the reply.
	bool theAll = false;
	vuzNReqIPAMDeleteAddresses theDelete({901}, "unused", theAll);
	runOK(*itsHandler, theDelete);
	EXPECT_TRUE(theAll);
	// Range 60 had two addresses, 900 and 901, and only 900 is left.
	EXPECT_EQ(deviceRows(*itsHandler, kScopeRangeID).size(), 1u);
}

TEST_F(vuzIPAMChanging, ABulkImportReportsExactlyTheElementsItRefuses)
{
	std::vector<vuzIpamDeviceWithCustomFieldValues> theDevices(3);
	theDevices[0].address = qvIPv6("10.0.0.9");
	theDevices[0].values = {{4, "tag-9"}};
	theDevices[1].address = qvIPv6("172.16.0.1");
	theDevices[2].address = qvIPv6("10.1.0.20");
	// The four empty entries must be replaced by the one real failure. The same vector is used
	// again for the ranges below, where the failure from this import must be gone as well.
	std::vector<vuzImportDataCreateFailure> theFailures(4);
	vuzNReqIPAMBulkAddDevice theImport(theDevices, theFailures);
	runOK(*itsHandler, theImport);
	ASSERT_EQ(theFailures.size(), 1u);
	// The index is the position in the list that was sent, so a caller can match the failure with
	// its input element.
	EXPECT_EQ(theFailures[0].index, 1u);
	// The message keeps its placeholder $a; the address itself travels as a separate parameter
	// under that letter.
	EXPECT_EQ(theFailures[0].error.getMessage(), "The address $a is in no range.");
	EXPECT_EQ(theFailures[0].error.getParam('a'), "172.16.0.1");
	const auto theRows = deviceRows(*itsHandler, kScopeRangeID);
	const auto* const theImported = rowOf(theRows, "10.0.0.9");
	ASSERT_NE(theImported, nullptr);
	ASSERT_EQ(theImported->customValues.size(), 1u);
	EXPECT_EQ(theImported->customValues[0].value, "tag-9");
	EXPECT_NE(rowOf(deviceRows(*itsHandler, kRangeID), "10.1.0.20"), nullptr);

	// Ranges: one crossing range 60 and one of another's bounds are refused, the others kept.
	std::vector<vuzIpamRangeWithCustomFieldValues> theRanges(3);
	theRanges[0].range.from = qvIPv6("10.0.0.128");
	theRanges[0].range.to = qvIPv6("10.0.1.127");
	theRanges[1].range.from = qvIPv6("10.1.0.0");
	theRanges[1].range.to = qvIPv6("10.1.0.255");
	theRanges[2].range.from = qvIPv6("10.0.0.0");
	theRanges[2].range.to = qvIPv6("10.0.0.63");
	theRanges[2].values = {{2, "inside 60"}};
	vuzNReqIPAMBulkCreateRange theRangeImport(theRanges, theFailures);
	runOK(*itsHandler, theRangeImport);
	ASSERT_EQ(theFailures.size(), 2u);
	EXPECT_EQ(theFailures[0].index, 0u);
	EXPECT_EQ(theFailures[1].index, 1u);
	EXPECT_EQ(theFailures[1].error.getParam('f'), "10.1.0.0");
	// Ranges 60 and 61 and the one accepted make three, with the new one last.
	const std::vector<xwIPAMRange> theAll = rangesByID(*itsHandler, {});
	ASSERT_EQ(theAll.size(), 3u);
	EXPECT_EQ(theAll[2].to, qvIPv6("10.0.0.63"));
}

TEST_F(vuzIPAMChanging, AFolderPlacementAppearsInTheFolderMembership)
{
	// Loads the folders from the server on each call and then reads the membership from gConfig,
	// so the result shows what the server stored. The subfolders have to be asked for as well but
	// are not compared.
	const auto theMembers = [this](un32 inFolder) {
		vuzNReqGetFiltersAndFolders theRequest;
		runOK(*itsHandler, theRequest);
		std::set<un32> theObjects;
		std::set<un32> theSubfolders;
		gConfig.getObjectsInFolder(inFolder, theObjects, theSubfolders);
		return theObjects;
	};
	EXPECT_EQ(theMembers(7), std::set<un32>{kScopeRangeID});
	vuzNReqPlaceInFolder thePlace(8, {kScopeRangeID, kRangeID});
	runOK(*itsHandler, thePlace);
	EXPECT_EQ(theMembers(8), (std::set<un32>{kScopeRangeID, kRangeID}));
	EXPECT_TRUE(theMembers(7).empty()) << "a range moved into another folder leaves its first";
	vuzNReqRemoveFromFolder theRemove(8, {kRangeID});
	runOK(*itsHandler, theRemove);
	EXPECT_EQ(theMembers(8), std::set<un32>{kScopeRangeID});
	// Placing nothing succeeds and must not empty the folder: range 60 stays in it.
	vuzNReqPlaceInFolder theNothing(8, {});
	runOK(*itsHandler, theNothing);
	EXPECT_EQ(theMembers(8), std::set<un32>{kScopeRangeID});
}

TEST_F(vuzIPAMChanging, CustomFieldValuesSetOnADHCPServerComeBackInTheDHCPData)
{
	std::vector<vuzCustomFieldValuesObjectID> theValues(2);
	theValues[0].objectId = kDHCPServerID;
	theValues[0].values = {{1, "Branch"}, {2, "12"}};
	// Object 999 does not exist. The request still succeeds, and the entry is missing from the
	// list that comes back, which is how a caller learns that it was not stored.
	theValues[1].objectId = 999;
	theValues[1].values = {{1, "nowhere"}};
	vuzNReqSetCustomFieldValues theRequest(objectType_dhcpServer, theValues, "moved to the branch");
	runOK(*itsHandler, theRequest);
	// The caller's list holds what was stored: the server known, its values merged.
	ASSERT_EQ(theValues.size(), 1u);
	EXPECT_EQ(theValues[0].objectId, kDHCPServerID);
	ASSERT_EQ(theValues[0].values.size(), 2u);
	// Read again from the server, so the values compared are the stored ones and not those the
	// request returned.
	const std::vector<xwDHCPServer> theServers = dhcpServers(*itsHandler);
	ASSERT_FALSE(theServers.empty());
	ASSERT_EQ(theServers[0].getCustomFields().size(), 2u);
	EXPECT_EQ(theServers[0].getCustomFields()[0].value, "Branch");
	EXPECT_EQ(theServers[0].getCustomFields()[1].fieldId, 2u);
	EXPECT_EQ(theServers[0].getCustomFields()[1].value, "12");
	// Nothing to set: the caller's list ends empty.
	std::vector<vuzCustomFieldValuesObjectID> theNone;
	vuzNReqSetCustomFieldValues theZero(objectType_dhcpServer, theNone, "");
	runOK(*itsHandler, theZero);
	EXPECT_TRUE(theNone.empty());
}

// The demo data set's devices and ping answers.
TEST_F(IPAMStandinTest, TheDemoDataSetServesDevicesAndPings)
{
	// Declared before the handler, and locals are destroyed in reverse order, so the connection
	// closes while the process still runs.
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY, qvtest::StandinOptions(QV_DEMO_FIXTURE));
	ASSERT_TRUE(theStandin.start());
	qvtest::HandlerPtr theHandler = qvclienttest::loggedOn(theStandin, "admin", "demo-admin-password");
	ASSERT_TRUE(theHandler);
	// The u suffix makes this an unsigned range ID, like the constants used with deviceRows()
	// above.
	const auto theRows = deviceRows(*theHandler, 50u);
	ASSERT_EQ(theRows.size(), 2u);
	EXPECT_EQ(theRows[0].deviceName, "web1");
	xwtest::HandOverReceiver thePings;
	// Pings the two addresses the device list has just returned, so the test does not repeat them;
	// the first answers and the second does not.
	vuzNReqPing thePing({theRows[0].addr, theRows[1].addr}, &thePings);
	runOK(*theHandler, thePing);
	thePings.finish();
	ASSERT_EQ(thePings.pings().size(), 2u);
	EXPECT_TRUE(thePings.pings()[0].itsReached);
	EXPECT_FALSE(thePings.pings()[1].itsReached);
}

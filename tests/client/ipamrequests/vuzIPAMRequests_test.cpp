// The address-management requests: payloads in wire order, device rows to the receiver, range
// blocks, bulk imports with their failures, new address IDs and the device export into a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "client/ipamrequests/xwHandOverReceiver.h"
#include "client/support/xwTestApplication.h"
#include "messages/qvException.h"
#include "netrequests/vuzNReqIPAMAddDevice.h"
#include "netrequests/vuzNReqIPAMBulkAddDevice.h"
#include "netrequests/vuzNReqIPAMBulkCreateRange.h"
#include "netrequests/vuzNReqIPAMClaimAddresses.h"
#include "netrequests/vuzNReqIPAMCreateIPAddress.h"
#include "netrequests/vuzNReqIPAMCreateRange.h"
#include "netrequests/vuzNReqIPAMDeleteAddresses.h"
#include "netrequests/vuzNReqIPAMExportAllDevices.h"
#include "netrequests/vuzNReqIPAMGetDeviceList.h"
#include "netrequests/vuzNReqIPAMGetHostCustomFields.h"
#include "netrequests/vuzNReqIPAMGetRangeAccessBits.h"
#include "netrequests/vuzNReqIPAMGetRangeBlocks.h"
#include "netrequests/vuzNReqIPAMGetRangeUtilization.h"
#include "netrequests/vuzNReqIPAMModifyDevice.h"
#include "netrequests/vuzNReqIPAMModifyRanges.h"
#include "netrequests/vuzNReqIPAMMoveDevice.h"
#include "netrequests/vuzNReqIPAMRemoveDevice.h"
#include "netrequests/vuzNReqIPAMRemoveRanges.h"
#include "netrequests/vuzNReqIPAMSplitRange.h"
#include "support/qvAssertionCapture.h"
#include "support/qvRequestHarness.h"
#include "support/qvTempDirectory.h"
#include "support/qvWireBytes.h"

using qvtest::WireBytes;

namespace
{
// Checks the address-management requests from both ends: the bytes each one sends, and what it
// makes of a reply. Most tests need no connection: payloadOf yields the request's payload and
// feedReply passes it a handmade reply, so malformed replies can be tried as well. ReplyPeer is
// used where the connection itself matters, as with threads, error codes and streaming. Results
// reach the caller through references or a receiver given to the constructor, or through getters
// on the request, so those targets have to outlive the request.
const qvIPv6 kTenOne("10.0.0.1");

// A device row whose 22 fields all differ from their defaults; inSeed tells rows apart.
WireBytes& deviceRow(WireBytes& ioBytes, std::uint8_t inSeed)
{
	return ioBytes.u32(100 + inSeed)             // 1 address ID
	    .ipv4(10, 0, 0, inSeed)                  // 2 address
	    .flag(true)                              // 3 claimed
	    .u32(2).text("host" + std::to_string(inSeed)).text("alias") // 4 DNS names
	    .u8(3)                                   // 5 discovery kind: lease
	    .u32(1700000000)                         // 6 last seen
	    .u32(1700000600)                         // 7 second time stamp
	    .text("00:11:22:33:44:55")               // 8 MAC address
	    .u8(2)                                   // 9 PTR status
	    .text("router")                          // 10 device
	    .text("eth0")                            // 11 interface
	    .u32(7)                                  // 12 device ID
	    .u32(8)                                  // 13 interface ID
	    .u32(9)                                  // 14 type code
	    .flag(true)                              // 15 in use
	    .text("Static")                          // 16 type text
	    .u32(3500000)                            // 17 aging
	    .text("running")                         // 18 state
	    .text("linux")                           // 19 platform
	    .text("vm.example.com")                  // 20 cloud DNS name
	    .ipv4(192, 0, 2, inSeed)                 // 21 public address
	    .u32(1).u32(40).text("rack " + std::to_string(inSeed)); // 22 custom values
}

void expectDeviceRow(const xwIPAMRangeListInterface::entry& inEntry, std::uint8_t inSeed)
{
	EXPECT_EQ(inEntry.id, 100u + inSeed);
	EXPECT_EQ(inEntry.addr, qvIPv6("10.0.0." + std::to_string(inSeed)));
	EXPECT_TRUE(inEntry.claimed);
	EXPECT_EQ(inEntry.dnsNames, (std::vector<std::string>{"host" + std::to_string(inSeed), "alias"}));
	EXPECT_EQ(inEntry.discoveryType, 3);
	EXPECT_EQ(inEntry.lastSeen.getTimeAsSecSince1970(), 1700000000u);
	EXPECT_EQ(inEntry.lastChecked.getTimeAsSecSince1970(), 1700000600u);
	EXPECT_EQ(inEntry.macAddress, "00:11:22:33:44:55");
	EXPECT_EQ(inEntry.ptrStatus, 2);
	EXPECT_EQ(inEntry.deviceName, "router");
	EXPECT_EQ(inEntry.interfaceName, "eth0");
	EXPECT_EQ(inEntry.deviceID, 7u);
	EXPECT_EQ(inEntry.interfaceID, 8u);
	EXPECT_EQ(inEntry.typeCode, 9u);
	EXPECT_TRUE(inEntry.inUse);
	EXPECT_EQ(inEntry.typeText, "Static");
	EXPECT_EQ(inEntry.aging, 3500000u);
	EXPECT_EQ(inEntry.state, "running");
	EXPECT_EQ(inEntry.platform, "linux");
	EXPECT_EQ(inEntry.cloudDNSName, "vm.example.com");
	EXPECT_EQ(inEntry.publicAddress, qvIPv6("192.0.2." + std::to_string(inSeed)));
	// Stops this helper before the index below would read past an empty vector; the calling test
	// goes on.
	ASSERT_EQ(inEntry.customValues.size(), 1u);
	EXPECT_EQ(inEntry.customValues[0].fieldId, 40u);
	EXPECT_EQ(inEntry.customValues[0].value, "rack " + std::to_string(inSeed));
	// The ping state is not among the 22 fields on the wire, so a received row keeps the default.
	EXPECT_EQ(inEntry.pingState, xwIPAMRangeListInterface::ping_none);
}

// Keeps what it is given on the thread that reads the reply (the byte fixtures run on the test's).
class KeepingReceiver : public xwIPAMRangeListInterface
{
public:
	void addIPAMEntry(const entry& inEntry) override { itsEntries.push_back(inEntry); }
	std::vector<entry> itsEntries;
};

struct payloadCase
{
	const char* itsWhat;
	// A factory instead of a finished request: each request is built inside the loop, under the
	// trace that names its case.
	std::function<std::unique_ptr<qvNetRequest>()> itsMake;
	un16 itsType;
	const char* itsTypeName;
	const char* itsName;
	std::string itsPayload;
};
} // namespace

TEST(vuzIPAMRequests, PayloadsAndIdentities)
{
	// Static, so that the lambdas without captures can use them and they outlive each request,
	// which takes them as targets for a reply. No reply is read here, so they just have to exist.
	static std::vector<un32> sIDs;
	static std::vector<vuzImportDataCreateFailure> sFailures;
	static bool sFlag = false;
	static std::vector<xwAddrBlock> sBlocks;
	static xwIPAMRangeAccessBits sBits;
	static std::vector<qvIPv6> sAddresses;
	static std::vector<std::vector<vuzCustomFieldValue>> sValues;
	static un32 sID = 0;
	static KeepingReceiver sReceiver;
	xwIPAMRangeListInterface::query theQuery;
	theQuery.text = "web";
	theQuery.number = 4;
	// Copied before the IDs and the flag are set, so the two queries differ in exactly these parts
	// of the payload.
	xwIPAMRangeListInterface::query theQueryWithIDs = theQuery;
	theQueryWithIDs.ids = {5, 6};
	theQueryWithIDs.flag = 1;
	vuzIpamDeviceWithCustomFieldValues theDevice;
	theDevice.address = kTenOne;
	theDevice.values = {{40, "rack"}};
	yixSchedule theSchedule;
	// One value different from zero shows where the schedule starts among the bytes of the split
	// request.
	theSchedule.value1 = 11;

	// ID lists travel as a count and then the IDs, so {3, 4} becomes 2, 3, 4. The device list
	// request starts with the kind of selection: 1 for a range, 2 for IDs, 3 for a query. Adding a
	// device turns the tab within a custom value into a blank. Targets such as sIDs and sFlag
	// leave no bytes in the payload.
	const std::vector<payloadCase> theCases = {
	    {"remove ranges: the flag first",
	     [] { return std::make_unique<vuzNReqIPAMRemoveRanges>(std::vector<un32>{3, 4}, "gone", true, sIDs); },
	     0x20C3, "vuzNOT_IPAM_removeRanges", "IPAMRemoveRanges", WireBytes().u8(1).u32(2).u32(3).u32(4).text("gone")},
	    {"claim: the flag last",
	     [] { return std::make_unique<vuzNReqIPAMClaimAddresses>(std::vector<un32>{3, 4}, true); }, 0x20C4,
	     "vuzNOT_IPAM_claimAddresses", "IPAMClaimAddresses", WireBytes().u32(2).u32(3).u32(4).u8(1)},
	    {"release", [] { return std::make_unique<vuzNReqIPAMClaimAddresses>(std::vector<un32>{}, false); }, 0x20C4,
	     "vuzNOT_IPAM_claimAddresses", "IPAMClaimAddresses", WireBytes().u32(0).u8(0)},
	    {"delete addresses",
	     [] { return std::make_unique<vuzNReqIPAMDeleteAddresses>(std::vector<un32>{9}, "old", sFlag); }, 0x20C5,
	     "vuzNOT_IPAM_deleteAddresses", "IPAMDeleteAddresses", WireBytes().u32(1).u32(9).text("old")},
	    {"devices of a range", [] { return std::make_unique<vuzNReqIPAMGetDeviceList>(&sReceiver, 12u); }, 0x20C6,
	     "vuzNOT_IPAM_getDeviceList", "IPAMGetDeviceList", WireBytes().u32(1).u32(12)},
	    {"devices by ID",
	     [] { return std::make_unique<vuzNReqIPAMGetDeviceList>(&sReceiver, std::vector<un32>{5, 6}); }, 0x20C6,
	     "vuzNOT_IPAM_getDeviceList", "IPAMGetDeviceList", WireBytes().u32(2).u32(2).u32(5).u32(6)},
	    {"query without IDs still sends its flag",
	     [theQuery] { return std::make_unique<vuzNReqIPAMGetDeviceList>(&sReceiver, theQuery); }, 0x20C6,
	     "vuzNOT_IPAM_getDeviceList", "IPAMGetDeviceList", WireBytes().u32(3).text("web").u32(4).u32(0).u8(0)},
	    {"query with IDs",
	     [theQueryWithIDs] { return std::make_unique<vuzNReqIPAMGetDeviceList>(&sReceiver, theQueryWithIDs); },
	     0x20C6, "vuzNOT_IPAM_getDeviceList", "IPAMGetDeviceList",
	     WireBytes().u32(3).text("web").u32(4).u32(2).u32(5).u32(6).u8(1)},
	    {"range blocks", [] { return std::make_unique<vuzNReqIPAMGetRangeBlocks>(12, sFlag, sBlocks); }, 0x20C7,
	     "vuzNOT_IPAM_getRangeBlocks", "IPAMGetRangeBlocks", WireBytes().u32(12)},
	    {"utilization", [] { return std::make_unique<vuzNReqIPAMGetRangeUtilization>(12); }, 0x20C8,
	     "vuzNOT_IPAM_getRangeUtilization", "GetRangeUtilization", WireBytes().u32(12)},
	    {"host custom fields",
	     [] { return std::make_unique<vuzNReqIPAMGetHostCustomFields>(12, sAddresses, sValues); }, 0x20C9,
	     "vuzNOT_IPAM_getHostCustomFields", "IPAMGetHostCustomFields", WireBytes().u32(12)},
	    {"add device",
	     [] { return std::make_unique<vuzNReqIPAMAddDevice>(kTenOne, std::vector<vuzCustomFieldValue>{{40, "a\tb"}}); },
	     0x20CA, "vuzNOT_IPAM_addDevice", "IPAMAddDevice", WireBytes().ipv4(10, 0, 0, 1).u32(1).u32(40).text("a b")},
	    {"modify device",
	     [] { return std::make_unique<vuzNReqIPAMModifyDevice>(kTenOne, std::vector<vuzCustomFieldValue>{}); },
	     0x20CB, "vuzNOT_IPAM_modifyDevice", "IPAMModifyDevice", WireBytes().ipv4(10, 0, 0, 1).u32(0)},
	    {"remove device", [] { return std::make_unique<vuzNReqIPAMRemoveDevice>(kTenOne); }, 0x20CC,
	     "vuzNOT_IPAM_removeDevice", "IPAMRemoveDevice", WireBytes().ipv4(10, 0, 0, 1)},
	    {"access bits", [] { return std::make_unique<vuzNReqIPAMGetRangeAccessBits>(12, sBits); }, 0x20CD,
	     "vuzNOT_IPAM_getRangeAccessBits", "IPAMGetRangeAccessBits", WireBytes().u32(12)},
	    {"bulk devices",
	     [theDevice] {
		     // After the number of devices comes each address with its own counted list of values.
		     return std::make_unique<vuzNReqIPAMBulkAddDevice>(std::vector<vuzIpamDeviceWithCustomFieldValues>{theDevice},
		                                                       sFailures);
	     },
	     0x20CF, "vuzNOT_IPAM_bulkAddDevice", "IPAMBulkAddDevice",
	     WireBytes().u32(1).ipv4(10, 0, 0, 1).u32(1).u32(40).text("rack")},
	    {"bulk ranges, none",
	     [] {
		     // An empty import is still a valid request and consists of the count 0 alone.
		     return std::make_unique<vuzNReqIPAMBulkCreateRange>(std::vector<vuzIpamRangeWithCustomFieldValues>{},
		                                                         sFailures);
	     },
	     0x20CE, "vuzNOT_IPAM_bulkCreateRange", "IPAMBulkCreateRange", WireBytes().u32(0)},
	    {"new address ID", [] { return std::make_unique<vuzNReqIPAMCreateIPAddress>(kTenOne, sID); }, 0x20D1,
	     "vuzNOT_IPAM_CreateIPAddress", "IPAMCreateIPAddress", WireBytes().ipv4(10, 0, 0, 1)},
	    {"move device", [] { return std::make_unique<vuzNReqIPAMMoveDevice>(12, kTenOne, "moved", true); }, 0x2070,
	     "vuzNOT_IPAM_MoveDevice", "IPAMMoveDevice", WireBytes().u32(12).ipv4(10, 0, 0, 1).text("moved").u8(1)},
	    {"split",
	     [theSchedule] {
		     // The 2 takes a single byte, unlike the range ID before it. The three flags follow in
		     // argument order, here 1, 0, 1, then the schedule, the counted custom values and the
		     // comment.
		     return std::make_unique<vuzNReqIPAMSplitRange>(12, 2, true, false, true, theSchedule,
		                                                    std::vector<vuzCustomFieldValue>{{1, "x"}}, "split", sIDs);
	     },
	     0x20C1, "vuzNOT_IPAM_splitRange", "IPAMSplitRange",
	     WireBytes()
	         .u32(12).u8(2).u8(1).u8(0).u8(1)
	         .u32(11).u32(0).u32(0).u8(0).u32(0).u32(0).u32(0)
	         .u32(1).u32(1).text("x").text("split")},
	};
	for (const payloadCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsWhat);
		std::unique_ptr<qvNetRequest> theRequest = theCase.itsMake();
		EXPECT_EQ(qvtest::payloadOf(*theRequest), theCase.itsPayload);
		EXPECT_EQ(theRequest->getType(), theCase.itsType);
		EXPECT_EQ(theRequest->getTypeAsString(), theCase.itsTypeName);
		// Checked apart from the type name because neither follows from the other: the utilization
		// request is called GetRangeUtilization, without the IPAM its type name contains.
		EXPECT_EQ(theRequest->getName(), theCase.itsName);
	}
}

TEST(vuzIPAMRequests, CreateRangeSendsTheClientFieldsAndKeepsTheAnswer)
{
	xwIPAMRange theRange(0);
	theRange.value1 = 0xAAAAAAAA; // never sent, nor the range ID
	theRange.rangeId = 0xBBBBBBBB;
	// Different values in the two fields, so that swapping them would change the payload.
	theRange.value2 = 5;
	theRange.value3 = 6;
	theRange.setFromTo(qvIPv6("10.1.0.0"), qvIPv6("10.1.255.255"));
	theRange.autoAssign = true;
	theRange.subnet = true;
	theRange.locked = false;
	// Lies inside the range and is sent as a count of 1 followed by the first and last address.
	theRange.addressBlocks = {qvIPRange(qvIPv6("10.1.0.10"), qvIPv6("10.1.0.20"))};
	theRange.itsCustomFields = {{3, "Lab"}};
	vuzNReqIPAMCreateRange theRequest(theRange, "new lab");
	// The bounds come first, then the flags autoAssign, subnet and locked as 1, 1, 0, the two
	// values, the address blocks, the custom fields and, at the end, the comment.
	EXPECT_EQ(qvtest::payloadOf(theRequest), WireBytes()
	                                             .u32(0)
	                                             .ipv4(10, 1, 0, 0).ipv4(10, 1, 255, 255)
	                                             .u8(1).u8(1).u8(0)
	                                             .u32(5).u32(6)
	                                             .u32(1).ipv4(10, 1, 0, 10).ipv4(10, 1, 0, 20)
	                                             .u32(1).u32(3).text("Lab")
	                                             .text("new lab")
	                                             .str());
	// Before a reply is read the getters answer with the undefined ID and an empty list.
	EXPECT_EQ(theRequest.getNewRangeID(), kNoObjectID);
	EXPECT_TRUE(theRequest.getIDs().empty());

	// No end check: a byte left over is not reported.
	qvAssertionCapture theAssertions;
	// The reply holds the new range ID, then a counted list of IDs in which 77 appears again. Both
	// are taken as sent; the trailing zero byte is the one left over.
	EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes().u32(77).u32(2).u32(77).u32(78).u8(0)), 0);
	EXPECT_EQ(theRequest.getNewRangeID(), 77u);
	EXPECT_EQ(theRequest.getIDs(), (std::vector<un32>{77, 78}));
	EXPECT_EQ(theAssertions.count(), 0u);
}

TEST(vuzIPAMRequests, ModifyRangesSendsPairsAndChecksThem)
{
	xwIPAMRange theBefore(0);
	theBefore.rangeId = 4;
	theBefore.itsCustomFields = {{3, "old"}};
	xwIPAMRange theAfter = theBefore;
	theAfter.locked = true;
	theAfter.itsCustomFields = {{3, "new"}};
	// The expected bytes come from the library's own writer, so this test fixes the order and
	// pairing of the parts, not the layout of a single range.
	qvDynamicNetWriter theExpected(64);
	// One count covers both halves, since a pair is written as before and after directly behind
	// each other.
	theExpected.putUn32(1);
	// The cast selects the operator for the base type; the custom fields are not part of it and
	// are written separately after each half.
	theExpected << static_cast<const ipamRange&>(theBefore);
	vuzWriteList(theExpected, theBefore.itsCustomFields);
	theExpected << static_cast<const ipamRange&>(theAfter);
	vuzWriteList(theExpected, theAfter.itsCustomFields);
	theExpected.putString("lock");
	{
		qvAssertionCapture theAssertions;
		vuzNReqIPAMModifyRanges theRequest({theBefore}, {theAfter}, "lock");
		// Built with an explicit length because the payload contains zero bytes, at which a plain
		// C string would end.
		EXPECT_EQ(qvtest::payloadOf(theRequest),
		          std::string(reinterpret_cast<const char*>(theExpected.getBuffer()), theExpected.count()));
		EXPECT_EQ(theAssertions.count(), 0u);
		EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes().u32(1).u32(4)), 0);
		EXPECT_EQ(theRequest.getIDs(), std::vector<un32>{4});
	}

	// Pairs of different ranges are reported at debug levels and still sent.
	qvAssertionCapture theAssertions;
	xwIPAMRange theOther = theAfter;
	theOther.rangeId = 5;
	// The comparison of IDs happens in the constructor: no payload is requested before the report
	// is looked for.
	vuzNReqIPAMModifyRanges theMismatch({theBefore}, {theOther}, "");
	// The text is the checked expression itself, so renaming the constructor's parameters changes
	// what has to be searched for here.
	EXPECT_TRUE(theAssertions.saw("inBeforeRanges[i].getRangeID() == inAfterRanges[i].getRangeID()"));
	// A range without its other half cannot be sent at all.
	try
	{
		// Two ranges before and one after: the constructor throws, so no request object comes into
		// being. The failure below is reached only if it does not.
		vuzNReqIPAMModifyRanges theShort({theBefore, theBefore}, {theAfter}, "");
		ADD_FAILURE() << "vectors of different sizes were accepted";
	}
	catch (const qvException& theException)
	{
		EXPECT_EQ(theException.code(), 261);
	}
	EXPECT_TRUE(theAssertions.saw("inBeforeRanges.size() == inAfterRanges.size()"));
}

TEST(vuzIPAMRequests, DeviceRowsReachTheReceiverInWireOrder)
{
	{
		// Count 0: the receiver is never called.
		KeepingReceiver theReceiver;
		vuzNReqIPAMGetDeviceList theRequest(&theReceiver, 12u);
		EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes().u32(0)), 0);
		EXPECT_TRUE(theReceiver.itsEntries.empty());
	}
	{
		KeepingReceiver theReceiver;
		vuzNReqIPAMGetDeviceList theRequest(&theReceiver, 12u);
		WireBytes theReply;
		theReply.u32(2);
		deviceRow(theReply, 1);
		deviceRow(theReply, 2);
		qvAssertionCapture theAssertions;
		EXPECT_EQ(qvtest::feedReply(theRequest, theReply), 0);
		EXPECT_EQ(theAssertions.count(), 0u);
		ASSERT_EQ(theReceiver.itsEntries.size(), 2u);
		expectDeviceRow(theReceiver.itsEntries[0], 1);
		expectDeviceRow(theReceiver.itsEntries[1], 2);
	}
	{
		// A row cut short fails the request after the whole rows before it were delivered.
		KeepingReceiver theReceiver;
		vuzNReqIPAMGetDeviceList theRequest(&theReceiver, 12u);
		WireBytes theReply;
		theReply.u32(2);
		deviceRow(theReply, 1);
		// Announces two rows, but the second ends after two of its 22 fields. Rows are handed over
		// one by one while reading, so a receiver has to cope with a list that ends in an error.
		const std::string theCut = theReply.str() + WireBytes().u32(101).ipv4(10, 0, 0, 2).str();
		EXPECT_THROW(qvtest::feedReply(theRequest, theCut), std::out_of_range);
		ASSERT_EQ(theReceiver.itsEntries.size(), 1u);
		expectDeviceRow(theReceiver.itsEntries[0], 1);
	}
	{
		// The smallest row (empty texts and lists) is not taken for too short.
		KeepingReceiver theReceiver;
		vuzNReqIPAMGetDeviceList theRequest(&theReceiver, 12u);
		WireBytes theRow;
		theRow.u32(5).ipv4(10, 0, 0, 5).flag(false).u32(0).u8(0).u32(0).u32(0).text("").u8(0).text("").text("");
		theRow.u32(kNoObjectID).u32(kNoObjectID).u32(0).flag(false).text("").u32(0).text("").text("").text("");
		theRow.raw(std::string(16, '\0')).u32(0);
		// Nine 32-bit numbers make 36 bytes, two addresses 32, four single-byte fields 4 and seven
		// empty texts one byte each: 36 + 32 + 4 + 7 = 79. A new field changes this sum, and with
		// it the least size a row may be assumed to have.
		EXPECT_EQ(theRow.str().size(), 79u);
		EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes().u32(1).raw(theRow)), 0);
		ASSERT_EQ(theReceiver.itsEntries.size(), 1u);
		EXPECT_EQ(theReceiver.itsEntries[0].id, 5u);
		// An entry counts as empty although it has an ID and an address; those two do not make it
		// a used one.
		EXPECT_TRUE(theReceiver.itsEntries[0].empty());
	}
	{
		// A count the reply cannot hold fails before any row is read.
		KeepingReceiver theReceiver;
		vuzNReqIPAMGetDeviceList theRequest(&theReceiver, 12u);
		WireBytes theReply;
		// One whole row does follow, yet it is not delivered: the count is held against the size
		// of the reply first, which also keeps a false count from driving the loop.
		theReply.u32(0x10000000);
		deviceRow(theReply, 1);
		EXPECT_THROW(qvtest::feedReply(theRequest, theReply), std::out_of_range);
		EXPECT_TRUE(theReceiver.itsEntries.empty());
	}
}

TEST(vuzIPAMRequests, DeviceRowsOverAConnectionArriveOnTheHandlerThread)
{
	WireBytes theReply;
	theReply.u32(3);
	for (std::uint8_t i = 1; i <= 3; ++i)
		deviceRow(theReply, i);
	// The peer picks its reply by request type, so the entry must carry the type of the request
	// that is run.
	qvtest::ReplyPeer thePeer(qvtest::ReplyPeer::secure, {{vuzNReqIPAMGetDeviceList::kType, theReply}});
	ASSERT_TRUE(thePeer.isReady());
	xwtest::HandOverReceiver theReceiver;
	vuzNReqIPAMGetDeviceList theRequest(&theReceiver, std::vector<un32>{101, 102, 103});
	EXPECT_EQ(thePeer.run(theRequest), 0);
	// The rows arrive on another thread, so finish has to come before entries and callers are
	// read.
	theReceiver.finish();
	ASSERT_EQ(theReceiver.entries().size(), 3u);
	for (std::uint8_t i = 1; i <= 3; ++i)
		expectDeviceRow(theReceiver.entries()[i - 1], i);
	// The test's own thread must not appear among the callers; otherwise the rows would have been
	// delivered directly.
	EXPECT_EQ(theReceiver.callers().count(std::this_thread::get_id()), 0u);
	ASSERT_EQ(thePeer.received().size(), 1u);
	// Selection kind 2, then three IDs: the request reached the peer in the same form as in the
	// payload test.
	EXPECT_EQ(thePeer.received()[0].itsPayload, WireBytes().u32(2).u32(3).u32(101).u32(102).u32(103).str());
}

TEST(vuzIPAMRequests, RangeBlocksEndWithExactlyTheBlocksOfTheReply)
{
	const std::string kTwoBlocks =
	    WireBytes().flag(true).u32(2).ipv4(10, 0, 0, 1).ipv4(10, 0, 0, 9).ipv4(10, 0, 1, 1).ipv4(10, 0, 1, 9);
	// Starting with more blocks than the reply has shows that old ones are dropped, starting with
	// none that the vector grows. Both have to end at two.
	for (const size_t theBefore : {size_t(5), size_t(0)})
	{
		SCOPED_TRACE(theBefore);
		bool theFlag = false;
		// Addresses that do not occur in the reply, so a leftover block would be noticed.
		std::vector<xwAddrBlock> theBlocks(theBefore, xwAddrBlock{qvIPv6("1.1.1.1"), qvIPv6("2.2.2.2")});
		vuzNReqIPAMGetRangeBlocks theRequest(12, theFlag, theBlocks);
		EXPECT_EQ(qvtest::feedReply(theRequest, kTwoBlocks), 0);
		EXPECT_TRUE(theFlag);
		ASSERT_EQ(theBlocks.size(), 2u);
		EXPECT_EQ(theBlocks[0].from, qvIPv6("10.0.0.1"));
		EXPECT_EQ(theBlocks[0].to, qvIPv6("10.0.0.9"));
		EXPECT_EQ(theBlocks[1].from, qvIPv6("10.0.1.1"));
		EXPECT_EQ(theBlocks[1].to, qvIPv6("10.0.1.9"));
	}
	// A count beyond the reply fails before the caller's blocks change.
	bool theFlag = false;
	std::vector<xwAddrBlock> theBlocks(5);
	vuzNReqIPAMGetRangeBlocks theRequest(12, theFlag, theBlocks);
	// The count claims over four billion blocks while the reply holds a single address. The flag
	// precedes the count on the wire, so its state after the failure is left unchecked; only the
	// blocks are promised to be unchanged.
	EXPECT_THROW(qvtest::feedReply(theRequest, WireBytes().flag(true).u32(0xFFFFFFFF).ipv4(10, 0, 0, 1)),
	             std::out_of_range);
	EXPECT_EQ(theBlocks.size(), 5u);
}

TEST(vuzIPAMRequests, AccessBitsUtilizationHostValuesAndDeletion)
{
	xwIPAMRangeAccessBits theBits;
	vuzNReqIPAMGetRangeAccessBits theAccess(12, theBits);
	// One byte per right, in the order of the checks below. The mixed values make most mix-ups of
	// neighbouring fields visible.
	EXPECT_EQ(qvtest::feedReply(theAccess, WireBytes().u8(0).u8(1).u8(0).u8(1).u8(1)), 0);
	EXPECT_FALSE(theBits.flag1);
	EXPECT_TRUE(theBits.flag2);
	EXPECT_FALSE(theBits.editAddressData);
	EXPECT_TRUE(theBits.editDNSData);
	EXPECT_TRUE(theBits.ping);

	vuzNReqIPAMGetRangeUtilization theUtilization(12);
	EXPECT_EQ(qvtest::feedReply(theUtilization, WireBytes().u32(30).u32(254)), 0);
	EXPECT_EQ(theUtilization.getUtilization1(), 30u);
	EXPECT_EQ(theUtilization.getUtilization2(), 254u);

	// One inner vector per address, also for an address without values.
	std::vector<qvIPv6> theAddresses;
	std::vector<std::vector<vuzCustomFieldValue>> theValues;
	vuzNReqIPAMGetHostCustomFields theHosts(12, theAddresses, theValues);
	qvAssertionCapture theAssertions;
	// The value lists carry no outer count of their own: there is one for each address read
	// before. Here the first address has one value and the second a count of 0, which still yields
	// an inner vector.
	EXPECT_EQ(qvtest::feedReply(theHosts, WireBytes()
	                                          .u32(2).ipv4(10, 0, 0, 1).ipv4(10, 0, 0, 2)
	                                          .u32(1).u32(40).text("a")
	                                          .u32(0)),
	          0);
	EXPECT_EQ(theAssertions.count(), 0u);
	ASSERT_EQ(theAddresses.size(), 2u);
	ASSERT_EQ(theValues.size(), 2u);
	EXPECT_EQ(theValues[0].size(), 1u);
	EXPECT_TRUE(theValues[1].empty());

	bool theDeleted = false;
	vuzNReqIPAMDeleteAddresses theDelete({1}, "", theDeleted);
	EXPECT_EQ(qvtest::feedReply(theDelete, WireBytes().flag(true)), 0);
	EXPECT_TRUE(theDeleted);
	// Surplus bytes succeed, with a check line naming the address-management source at debug levels.
	qvtest::LogCapture theLog(7);
	// The same request reads a second reply. The flag goes back to false, so the answer is applied
	// in spite of the surplus byte.
	EXPECT_EQ(qvtest::feedReply(theDelete, WireBytes().flag(false).u8(9)), 0);
	EXPECT_FALSE(theDeleted);
	// The text ends before the line number, so moving code in that source does not break the test.
	EXPECT_TRUE(theLog.contains("Assertion failed.  File: common/netrequests/vuzNetRequestIPAM, line: "));
}

TEST(vuzIPAMRequests, NewAddressIDStaysUndefinedUntilTheReplyIsRead)
{
	un32 theID = 5;
	vuzNReqIPAMCreateIPAddress theRequest(kTenOne, theID);
	// The constructor already overwrites the caller's 5, so an old ID cannot be mistaken for a new
	// one when the request fails.
	EXPECT_EQ(theID, kNoObjectID);
	// Two bytes where the ID needs four: reading throws before anything is assigned.
	EXPECT_THROW(qvtest::feedReply(theRequest, WireBytes().u16(1)), std::out_of_range);
	EXPECT_EQ(theID, kNoObjectID);
	EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes().u32(300)), 0);
	EXPECT_EQ(theID, 300u);

	// A failed request over a connection (an empty reply) leaves the ID undefined.
	qvtest::ReplyPeer thePeer(qvtest::ReplyPeer::plain, {});
	ASSERT_TRUE(thePeer.isReady());
	un32 theOtherID = 5;
	vuzNReqIPAMCreateIPAddress theFailing(kTenOne, theOtherID);
	// Over a connection the failure comes back as a return code, whereas feedReply lets the
	// exception through.
	EXPECT_NE(thePeer.run(theFailing), 0);
	EXPECT_EQ(theOtherID, kNoObjectID);
}

TEST(vuzIPAMRequests, BulkImportsEmptyTheFailuresFirst)
{
	// An entry from an earlier import, with an index the replies below do not use.
	const vuzImportDataCreateFailure kOld{9, qvErrorMessage()};
	{
		std::vector<vuzImportDataCreateFailure> theFailures{kOld, kOld};
		vuzNReqIPAMBulkAddDevice theRequest({}, theFailures);
		EXPECT_EQ(theFailures.size(), 2u); // kept until the reply is read
		// The reply is too short even for the count, yet the list is emptied: clearing comes
		// before the first read. A caller therefore never sees old failures after a failed import.
		EXPECT_THROW(qvtest::feedReply(theRequest, WireBytes().u16(0)), std::out_of_range);
		EXPECT_TRUE(theFailures.empty());
	}
	{
		std::vector<vuzImportDataCreateFailure> theFailures{kOld};
		vuzNReqIPAMBulkCreateRange theRequest({}, theFailures);
		// A million failures are announced with only four bytes behind the count, so the count is
		// refused; the old entry is gone all the same.
		EXPECT_THROW(qvtest::feedReply(theRequest, WireBytes().u32(1000000).u32(1)), std::out_of_range);
		EXPECT_TRUE(theFailures.empty());
	}
	{
		// One failure with its index and message; no end check.
		std::vector<vuzImportDataCreateFailure> theFailures{kOld};
		vuzNReqIPAMBulkAddDevice theRequest({}, theFailures);
		qvDynamicNetWriter theReply(64);
		theReply.putUn32(1);
		vuzImportDataCreateFailure theFailure;
		theFailure.index = 2;
		// The $a in the text is a placeholder. The value for 'a' travels beside it and is put in
		// by buildMessage, so the address is seen only in the built message.
		theFailure.error = qvErrorMessage(1281, "Address \"$a\" is outside every range.", 'a', "172.16.0.1");
		theReply << theFailure;
		theReply.putUn8(0);
		qvAssertionCapture theAssertions;
		EXPECT_EQ(qvtest::feedReply(theRequest, std::string(reinterpret_cast<const char*>(theReply.getBuffer()),
		                                                     theReply.count())),
		          0);
		EXPECT_EQ(theAssertions.count(), 0u);
		ASSERT_EQ(theFailures.size(), 1u);
		// The index is kept as received. The request was made with no devices, so it is not held
		// against the list that was sent.
		EXPECT_EQ(theFailures[0].index, 2u);
		EXPECT_NE(theFailures[0].error.buildMessage().find("Address \"172.16.0.1\" is outside every range."),
		          std::string::npos);
	}
}

TEST(vuzIPAMRequests, MovedDeviceTextsReachTheConsoleEscaped)
{
	// The console belongs to the shared application object, so lines from other tests have to go
	// before the exact comparison.
	xwtest::app()->clearConsole();
	vuzNReqIPAMMoveDevice theRequest(12, kTenOne, "", false);
	// A counted list of two texts. The second contains an escape character, with which a terminal
	// would clear its screen.
	EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes().u32(2).text("moved 10.0.0.1").text("bad\x1b[2Jname")), 0);
	// Only the control character is replaced, by the four visible characters \x1B; the rest of the
	// text and the first line stay as they were.
	EXPECT_EQ(xwtest::app()->getConsoleLines(), (std::vector<std::string>{"moved 10.0.0.1", "bad\\x1B[2Jname"}));
	xwtest::app()->clearConsole();
}

TEST(vuzIPAMRequests, DeviceExportIsStreamedIntoTheFile)
{
	qvTempDirectory theDirectory;
	const std::string thePath = theDirectory.path() + "/devices.csv";
	{
		// The inner scope closes this stream, so the old content is on disk before the export
		// opens the same path.
		std::ofstream theOld(thePath);
		theOld << "an older and much longer export that must not survive\n";
	}
	std::string theText = "Address,Name\n";
	for (int i = 0; i < 4000; ++i)
		theText += "10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256) + ",host" + std::to_string(i) + "\n";
	// The reply is the bare text, without a count or length in front: what arrives is what the
	// file has to contain.
	qvtest::ReplyPeer thePeer(qvtest::ReplyPeer::secure, {{vuzNReqIPAMExportAllDevices::kType, theText}});
	ASSERT_TRUE(thePeer.isReady());
	{
		// The request is destroyed at the end of this block, before the file is read back, so that
		// it no longer holds the file open.
		vuzNReqIPAMExportAllDevices theRequest(thePath);
		EXPECT_EQ(qvtest::payloadOf(theRequest), "");
		EXPECT_EQ(theRequest.getTypeAsString(), "vuzNOT_IPAM_ExportAllDevices");
		EXPECT_EQ(thePeer.run(theRequest), 0);
	}
	// Binary, so that line ends are compared byte for byte on platforms that would translate them.
	std::ifstream theFile(thePath, std::ios::binary);
	std::stringstream theRead;
	theRead << theFile.rdbuf();
	EXPECT_EQ(theRead.str(), theText);

	const std::string theMissing = theDirectory.path() + "/no/such/dir/devices.csv";
	try
	{
		// The file is opened in the constructor, so a bad path fails before anything is sent.
		vuzNReqIPAMExportAllDevices theRequest(theMissing);
		ADD_FAILURE() << "an export into a missing directory was started";
	}
	catch (const qvException& theException)
	{
		EXPECT_EQ(theException.code(), 1538);
		EXPECT_EQ(std::string(theException.what()), "Error opening file \"" + theMissing + "\".");
	}
	// Still just the first export: the failed one did not reach the peer.
	EXPECT_EQ(thePeer.received().size(), 1u);
}

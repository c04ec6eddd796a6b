// The address-management, server-registration and organisation replies, byte for byte, against
// reply bytes written by hand; payload strictness; changes seen by the loading replies and the
// object log after them.
#include <gtest/gtest.h>

#include <vector>

#include "sxStandinTest.h"

using sxtest::Bytes;

namespace
{
constexpr un32 kIPAMNone = 0xFFFFFFFFu;

// An IPv4 address as the 16 bytes of its IPv4-mapped form.
Bytes& ipamAddress(Bytes& ioBytes, un32 inIPv4)
{
	return ioBytes.u32(0).u32(0).u32(0xFFFF).u32(inIPv4);
}
// A count followed by the IDs in the order given. An empty list is still four bytes, a count of 0.
std::string ipamIds(const std::vector<un32>& inIds)
{
	Bytes theBytes;
	theBytes.u32(static_cast<un32>(inIds.size()));
	for (const un32 theId : inIds)
		theBytes.u32(theId);
	return theBytes;
}
// A count followed by 16 bytes for each address. Requests that take a single address have no
// count, so their callers cut it off with substr(4).
std::string ipamAddresses(const std::vector<un32>& inAddresses)
{
	Bytes theBytes;
	theBytes.u32(static_cast<un32>(inAddresses.size()));
	for (const un32 theAddress : inAddresses)
		ipamAddress(theBytes, theAddress);
	return theBytes;
}

// The range record: u32 0, the ID, the AD site and a further ID, no blocks, range type 0, first and
// last address, four flags (subnet), u64 0, flag, two counters, no discovery entries, time 0.
Bytes& ipamRangeRecord(Bytes& ioBytes, un32 inId, un32 inFirst, un32 inLast, un32 inSite = kIPAMNone,
                       un32 inUtilization = 0)
{
	// The fifth number is the block count and the sixth the range type. A range with blocks has
	// its block addresses between the two, so it cannot be built with this helper.
	ioBytes.u32(0).u32(inId).u32(inSite).u32(kIPAMNone).u32(0).u32(0);
	ipamAddress(ioBytes, inFirst);
	ipamAddress(ioBytes, inLast);
	// The record ends here at 85 bytes: 24 for the six numbers, 32 for the two addresses and 29
	// for the rest. No custom-field count is written, so a caller that needs one adds it; with a
	// count of 0 the whole takes 89 bytes.
	return ioBytes.u8(0).u8(1).u8(0).u8(0).u32(0).u32(0).u8(0).u32(inUtilization).u32(0).u32(0).u32(0);
}
// The range of the ranges reply: the record, the eight flags of a range a fixture gives without
// them, its custom-field values.
Bytes& ipamRange(Bytes& ioBytes, un32 inId, un32 inFirst, un32 inLast, un32 inSite, bool inMonitored = false)
{
	ipamRangeRecord(ioBytes, inId, inFirst, inLast, inSite);
	// The monitoring flag is the last of the eight. The caller has to append the custom-field
	// count and values, even when the count is 0, to complete the range.
	return ioBytes.u8(1).u8(1).u8(1).u8(1).u8(1).u8(1).u8(0).u8(inMonitored ? 1 : 0);
}

// IPAM_createRange: type 0, 10.2.0.0-10.2.0.255, subnet, site and further ID none, one block, one
// custom-field value, save comment.
std::string ipamCreateRange()
{
	Bytes theBytes;
	theBytes.u32(0);
	ipamAddress(theBytes, 0x0A020000);
	ipamAddress(theBytes, 0x0A0200FF);
	theBytes.u8(0).u8(1).u8(0).u32(kIPAMNone).u32(kIPAMNone).u32(1);
	ipamAddress(theBytes, 0x0A020001);
	ipamAddress(theBytes, 0x0A0200FE);
	return theBytes.u32(1).u32(2).text("new").text("made");
}
// IPAM_modifyRanges: range 61 from 10.1.0.0-10.1.0.255 to 10.1.0.0-10.1.0.127, no values.
std::string ipamModifyRanges()
{
	Bytes theBytes;
	// Counts pairs of records, not records: each change is the range as it was followed by the
	// range as it should be.
	theBytes.u32(1);
	ipamRangeRecord(theBytes, 61, 0x0A010000, 0x0A0100FF).u32(0);
	// Only the new record carries a value, field 2 set to "half"; the old one has a count of 0.
	// The text after the pair is the save comment.
	ipamRangeRecord(theBytes, 61, 0x0A010000, 0x0A01007F).u32(1).u32(2).text("half");
	return theBytes.text("smaller");
}
std::string ipamBulkRanges()
{
	Bytes theBytes;
	theBytes.u32(4);
	ipamRangeRecord(theBytes, kIPAMNone, 0x0A000080, 0x0A01000A).u32(0);
	ipamRangeRecord(theBytes, kIPAMNone, 0x0A030000, 0x0A0300FF).u32(0);
	ipamRangeRecord(theBytes, kIPAMNone, 0x0A030000, 0x0A0300FF).u32(0);
	ipamRangeRecord(theBytes, kIPAMNone, 0x0A050009, 0x0A050001).u32(0);
	return theBytes;
}
// Each device is an address and one custom-field value, field 4 set to "imported". With the
// leading count cut off, the rest for one address is the payload that adds or modifies a single
// device.
std::string ipamBulkDevices(const std::vector<un32>& inAddresses)
{
	Bytes theBytes;
	theBytes.u32(static_cast<un32>(inAddresses.size()));
	for (const un32 theAddress : inAddresses)
		ipamAddress(theBytes, theAddress).u32(1).u32(4).text("imported");
	return theBytes;
}
// AddDHCPServer: name, proxy, address, type 2, user, password, enable password, security 1, no values.
std::string ipamAddDHCPServer(const std::string& inName)
{
	Bytes theBytes;
	theBytes.text(inName).text("proxy");
	ipamAddress(theBytes, 0xC0000245);
	return theBytes.u32(2).text("admin").text("secret").text("enable").u32(1).u32(0);
}
// AddDNSServer: name, proxy, address, port 53, type 1, one custom-field value.
std::string ipamAddDNSServer(const std::string& inName)
{
	Bytes theBytes;
	theBytes.text(inName).text("");
	ipamAddress(theBytes, 0xC0000235);
	return theBytes.u16(53).u32(1).u32(1).u32(1).text("ops");
}
// The leading number selects how devices are chosen: 1 by range, 2 by a list of IDs, 3 by a query.
// What follows depends on it.
std::string ipamDeviceList(un32 inForm, const std::string& inRest)
{
	return Bytes().u32(inForm).str() + inRest;
}
// An empty range list sets no limit: the query for "GATE" names no range and still finds device
// 902.
std::string ipamQuery(const std::string& inText, const std::vector<un32>& inRanges)
{
	return ipamDeviceList(3, Bytes().text(inText).u32(1).str() + ipamIds(inRanges) + Bytes().u8(0).str());
}
// The row of a device with nothing but its ID and address (and claimed flag).
Bytes& ipamBareDevice(Bytes& ioBytes, un32 inId, un32 inAddress, bool inClaimed = false)
{
	ioBytes.u32(inId);
	ipamAddress(ioBytes, inAddress).u8(inClaimed ? 1 : 0).u32(0).u8(0).u32(0).u32(0).text("").u8(0).text("").text("");
	ioBytes.u32(kIPAMNone).u32(kIPAMNone).u32(0).u8(0).text("").u32(0).text("").text("").text("");
	// The last of these zeros is the custom-field count. To give a device values, a test cuts off
	// these four bytes and appends its own count and values.
	return ioBytes.u32(0).u32(0).u32(0).u32(0).u32(0);
}

// The payload is an owned string because it is built from temporaries in the case tables; the name
// and golden file are literals and can stay pointers.
struct IPAMCase
{
	const char* itsName;
	un16 itsType;
	std::string itsPayload;
	const char* itsGolden;
};

// A fatal failure in here returns from this helper only, so a loop over a case table goes on to
// its next case. matchGolden yields an empty text on a match, and any other text is shown as the
// failure.
void expectIPAMGolden(qvNetObjectHandler& inHandler, const IPAMCase& inCase)
{
	std::string theReply;
	std::string theText;
	ASSERT_EQ(sxtest::request(inHandler, inCase.itsType, inCase.itsPayload, &theReply, &theText), 0)
	    << inCase.itsName << ": " << theText;
	EXPECT_EQ(sxtest::matchGolden(inCase.itsGolden, theReply), "") << inCase.itsName;
}

void expectIPAMReply(qvNetObjectHandler& inHandler, const char* inName, un16 inType, const std::string& inPayload,
                     const std::string& inExpected)
{
	std::string theReply;
	std::string theText;
	ASSERT_EQ(sxtest::request(inHandler, inType, inPayload, &theReply, &theText), 0) << inName << ": " << theText;
	// Compared as hex so that a mismatch prints readable bytes rather than binary text.
	EXPECT_EQ(sxtest::hex(theReply), sxtest::hex(inExpected)) << inName;
}

// Whether the reply of the request holds the bytes.
bool ipamReplyHolds(qvNetObjectHandler& inHandler, un16 inType, const std::string& inPayload, const std::string& inPart)
{
	std::string theReply;
	// False has two meanings: the request was answered with an error, or it succeeded and the
	// bytes were not in its reply.
	return sxtest::request(inHandler, inType, inPayload, &theReply) == 0 && theReply.find(inPart) != std::string::npos;
}

struct IPAMStandin
{
	// A constructor cannot use the fatal assertions, so a failed start only leaves itsUser null.
	// Whoever creates one has to check itsUser before using it.
	explicit IPAMStandin(const char* inFixture)
	    : itsProcess(QV_STANDIN_BINARY, qvtest::StandinOptions(sxtest::fixturePath(inFixture)).plain())
	{
		if (itsProcess.start())
			itsUser = sxtest::logOn(itsProcess, "u", "p");
	}
	// Declared before the handler so that destruction, which runs in reverse, drops the connection
	// before the process object.
	qvtest::StandinProcess itsProcess;
	qvtest::HandlerPtr itsUser;
};

// One stand-in per fixture for the requests that change nothing.
class sxIPAMGoldenTest : public ::testing::Test
{
protected:
	// Runs once for the whole suite. Both objects exist before the check, so the teardown has both
	// to delete even when one of them did not start.
	static void SetUpTestSuite()
	{
		sIPAMFilled = new IPAMStandin("ipam.json");
		sIPAMEmpty = new IPAMStandin("minimal.json");
		ASSERT_TRUE(sIPAMFilled->itsUser && sIPAMEmpty->itsUser);
	}
	static void TearDownTestSuite()
	{
		delete sIPAMFilled;
		delete sIPAMEmpty;
	}

	// Shared by the tests of the suite, whose order must not matter. A test that uses these has to
	// leave their data as the fixtures set it.
	static IPAMStandin* sIPAMFilled;
	static IPAMStandin* sIPAMEmpty;
};
IPAMStandin* sxIPAMGoldenTest::sIPAMFilled = nullptr;
IPAMStandin* sxIPAMGoldenTest::sIPAMEmpty = nullptr;
}

TEST_F(sxIPAMGoldenTest, FilledReplies)
{
	// The fixture holds two ping answers and three addresses are pinged, so the ping reply has to
	// cover an address that does not answer as well.
	const IPAMCase theCases[] = {
	    {"IPAMGetDeviceList of a range", 0x20C6, ipamDeviceList(1, Bytes().u32(60)), "getdevicelist-filled.txt"},
	    {"IPAMGetRangeBlocks", 0x20C7, Bytes().u32(60), "getrangeblocks-filled.txt"},
	    {"GetRangeUtilization", 0x20C8, Bytes().u32(60), "getrangeutilization-filled.txt"},
	    {"IPAMGetRangeAccessBits", 0x20CD, Bytes().u32(60), "getrangeaccessbits-filled.txt"},
	    {"IPAMExportAllDevices", 0x20D0, "", "exportalldevices-filled.txt"},
	    {"Ping", 0x2071, ipamAddresses({0x0A000005, 0x0A000007, 0x0A010009}), "ping-filled.txt"},
	    {"GetScopeContainingRange", 0x208F, Bytes().u32(60), "getscopecontainingrange-filled.txt"},
	    {"ReloadZoneList", 0x2087, ipamIds({5}), "no-reply-body.txt"},
	    {"ReloadScopeList", 0x20E3, ipamIds({6}), "no-reply-body.txt"},
	    {"InitializeServer", 0x20BE, Bytes().u32(5).u8(1), "no-reply-body.txt"},
	    {"ReloadADSites", 0x2079, "", "no-reply-body.txt"},
	};
	for (const IPAMCase& theCase : theCases)
		expectIPAMGolden(*sIPAMFilled->itsUser, theCase);

	// The device list's other forms: the IDs asked for in their order (unknown ones left out), and
	// a query on the address text, names and MAC address, letter case ignored, within the ranges named.
	Bytes theTwo;
	// The count goes in first and the row of 901 follows in the same buffer. Three IDs are asked
	// for, but 999 does not exist, so the count is 2.
	ipamBareDevice(theTwo.u32(2), 901, 0x0A000007);
	Bytes theGateway;
	// Device 902 has a name, the one field in which it differs from a bare row, so its row is
	// written out here. It starts at the ID, without a count, to be reusable after different
	// counts.
	theGateway.u32(902);
	ipamAddress(theGateway, 0x0A010009).u8(0).u32(0).u8(0).u32(0).u32(0).text("").u8(0).text("Gateway").text("");
	theGateway.u32(kIPAMNone).u32(kIPAMNone).u32(0).u8(0).text("").u32(0).text("").text("").text("");
	theGateway.u32(0).u32(0).u32(0).u32(0).u32(0);
	expectIPAMReply(*sIPAMFilled->itsUser, "by ID", 0x20C6, ipamDeviceList(2, ipamIds({901, 999, 902})),
	                theTwo.str() + theGateway.str());
	expectIPAMReply(*sIPAMFilled->itsUser, "a query on a name", 0x20C6, ipamQuery("GATE", {}),
	                Bytes().u32(1).str() + theGateway.str());
	expectIPAMReply(*sIPAMFilled->itsUser, "a query on an address within a range", 0x20C6, ipamQuery("10.", {61}),
	                Bytes().u32(1).str() + theGateway.str());
	std::string theReply;
	ASSERT_EQ(sxtest::request(*sIPAMFilled->itsUser, 0x20C6, ipamQuery("00:11:22", {60, 61}), &theReply), 0);
	// Only the count and the first ID are compared: one device, 900. Its full row is already
	// covered by the golden reply for range 60.
	EXPECT_EQ(sxtest::hex(theReply.substr(0, 8)), sxtest::hex(Bytes().u32(1).u32(900)));
	// A form the request does not know is refused.
	EXPECT_EQ(sxtest::request(*sIPAMFilled->itsUser, 0x20C6, ipamDeviceList(4, Bytes().u32(60))), 772);
}

TEST_F(sxIPAMGoldenTest, EmptyReplies)
{
	// The IDs named here do not exist in the minimal fixture. Such requests still succeed, with a
	// count of 0, an empty body or a reply of their own, instead of an error code.
	const IPAMCase theCases[] = {
	    {"IPAMGetDeviceList of a range", 0x20C6, ipamDeviceList(1, Bytes().u32(60)), "count-zero.txt"},
	    {"IPAMGetDeviceList by ID", 0x20C6, ipamDeviceList(2, ipamIds({900})), "count-zero.txt"},
	    {"IPAMGetDeviceList of a query", 0x20C6, ipamQuery("", {}), "count-zero.txt"},
	    {"IPAMGetRangeBlocks", 0x20C7, Bytes().u32(60), "getrangeblocks-empty.txt"},
	    {"GetRangeUtilization", 0x20C8, Bytes().u32(60), "getrangeutilization-empty.txt"},
	    {"IPAMGetRangeAccessBits", 0x20CD, Bytes().u32(60), "getrangeaccessbits-empty.txt"},
	    {"IPAMExportAllDevices", 0x20D0, "", "no-reply-body.txt"},
	    {"Ping", 0x2071, ipamAddresses({0x0A000005}), "ping-empty.txt"},
	    {"Ping of no address", 0x2071, ipamAddresses({}), "no-reply-body.txt"},
	    {"GetScopeContainingRange", 0x208F, Bytes().u32(60), "count-zero.txt"},
	    {"IPAMModifyRanges", 0x20C2, ipamModifyRanges(), "count-zero.txt"},
	    {"IPAMRemoveRanges", 0x20C3, Bytes().u8(0).str() + ipamIds({61}) + Bytes().text("c").str(), "count-zero.txt"},
	    {"IPAMDeleteAddresses", 0x20C5, ipamIds({5}) + Bytes().text("c").str(), "deleteaddresses-empty.txt"},
	    {"IPAMBulkCreateRange", 0x20CE, Bytes().u32(0), "count-zero.txt"},
	    {"IPAMBulkAddDevice", 0x20CF, Bytes().u32(0), "count-zero.txt"},
	    {"ModifyDHCPServer", 0x20E1, Bytes().u32(6).text("d").text("").str() + ipamAddresses({0x0A000001}).substr(4),
	     "count-zero.txt"},
	    {"RemoveDHCPServer", 0x20E2, Bytes().u32(6).text("c"), "count-zero.txt"},
	    {"SetCustomFieldValues", 0x20D7, Bytes().u32(3).text("c").u32(1).u32(6).u32(0), "count-zero.txt"},
	    {"IPAMClaimAddresses", 0x20C4, ipamIds({900}) + Bytes().u8(1).str(), "no-reply-body.txt"},
	    {"IPAMModifyDevice", 0x20CB, ipamBulkDevices({0x0A000005}).substr(4), "no-reply-body.txt"},
	    {"IPAMRemoveDevice", 0x20CC, ipamAddresses({0x0A000005}).substr(4), "no-reply-body.txt"},
	    {"ModifyDNSServer", 0x20AB, Bytes().u32(5).text("n").text("").str() + ipamAddresses({1}).substr(4) +
	                                    Bytes().u16(53).str(), "no-reply-body.txt"},
	    {"RemoveDNSServer", 0x20AC, Bytes().u32(5).text("c"), "no-reply-body.txt"},
	    {"RemoveScopeMonitors", 0x20EB, ipamIds({60}), "no-reply-body.txt"},
	    {"PlaceInADSite", 0x207E, Bytes().u32(3).str() + ipamIds({60}) + Bytes().u8(0).text("c").str(), "no-reply-body.txt"},
	    {"RemoveFromADSite", 0x207F, ipamIds({60}) + Bytes().text("c").str(), "no-reply-body.txt"},
	    {"UpdateFilter", 0x2097, Bytes().u32(1).text("name=b*"), "no-reply-body.txt"},
	    {"UpdateFolder", 0x209A, Bytes().u32(7).u32(kIPAMNone).u32(6).text("f"), "no-reply-body.txt"},
	    {"DeleteFolder", 0x209B, Bytes().u32(7), "no-reply-body.txt"},
	    {"PlaceInFolder", 0x209C, Bytes().u32(7).str() + ipamIds({60}), "no-reply-body.txt"},
	    {"RemoveFromFolder", 0x209D, Bytes().u32(7).str() + ipamIds({60}), "no-reply-body.txt"},
	};
	// None of them finds anything to change.
	for (const IPAMCase& theCase : theCases)
		expectIPAMGolden(*sIPAMEmpty->itsUser, theCase);
	expectIPAMGolden(*sIPAMEmpty->itsUser, {"GetIPAMRanges after them", 0x208E, ipamIds({}), "count-zero.txt"});
}

// The replies of the requests that change the data set, each on a stand-in of its own kind.
TEST(sxIPAMGolden, RepliesOfChanges)
{
	IPAMStandin theStandin("ipam.json");
	ASSERT_TRUE(theStandin.itsUser);
	const IPAMCase theCases[] = {
	    {"IPAMCreateRange", 0x20C0, ipamCreateRange(), "createrange-filled.txt"},
	    {"IPAMModifyRanges", 0x20C2, ipamModifyRanges(), "modifyranges-filled.txt"},
	    {"IPAMBulkCreateRange", 0x20CE, ipamBulkRanges(), "bulkcreaterange-filled.txt"},
	    {"IPAMBulkAddDevice", 0x20CF, ipamBulkDevices({0x0A000009, 0xC0000201}), "bulkadddevice-filled.txt"},
	    {"IPAMRemoveRanges", 0x20C3, Bytes().u8(0).str() + ipamIds({61, 999}) + Bytes().text("c").str(),
	     "removeranges-filled.txt"},
	    {"IPAMDeleteAddresses", 0x20C5, ipamIds({901}) + Bytes().text("c").str(), "deleteaddresses-filled.txt"},
	    {"IPAMCreateIPAddress", 0x20D1, ipamAddresses({0x0A000005}).substr(4), "createipaddress-filled.txt"},
	    {"AddDHCPServer", 0x20E0, ipamAddDHCPServer("dhcp9.example.com."), "adddhcpserver-filled.txt"},
	    {"ModifyDHCPServer", 0x20E1, Bytes().u32(6).text("dhcp1").text("p").str() + ipamAddresses({0xC0000243}).substr(4),
	     "modifydhcpserver-filled.txt"},
	    {"SetCustomFieldValues", 0x20D7,
	     Bytes().u32(3).text("labelled").u32(2).u32(6).u32(2).u32(1).text("Lab").u32(2).text("x").u32(999).u32(0),
	     "setcustomfieldvalues-filled.txt"},
	    {"RemoveDHCPServer", 0x20E2, Bytes().u32(6).text("gone"), "removedhcpserver-filled.txt"},
	};
	for (const IPAMCase& theCase : theCases)
		expectIPAMGolden(*theStandin.itsUser, theCase);

	IPAMStandin theEmpty("minimal.json");
	ASSERT_TRUE(theEmpty.itsUser);
	const IPAMCase theEmptyCases[] = {
	    {"IPAMCreateRange", 0x20C0, ipamCreateRange(), "createrange-empty.txt"},
	    {"IPAMCreateIPAddress", 0x20D1, ipamAddresses({0x0A000008}).substr(4), "createipaddress-empty.txt"},
	    {"AddDHCPServer", 0x20E0, ipamAddDHCPServer("d"), "adddhcpserver-empty.txt"},
	    {"AddDNSServer", 0x20AA, ipamAddDNSServer("n"), "no-reply-body.txt"},
	    {"IPAMAddDevice", 0x20CA, ipamBulkDevices({0x0A000005}).substr(4), "no-reply-body.txt"},
	};
	for (const IPAMCase& theCase : theEmptyCases)
		expectIPAMGolden(*theEmpty.itsUser, theCase);
}

TEST(sxIPAMGolden, ChangesAreSeenByTheRequestsAfterThem)
{
	IPAMStandin theStandin("ipam.json");
	ASSERT_TRUE(theStandin.itsUser);
	qvNetObjectHandler& theUser = *theStandin.itsUser;

	// A range made, changed, placed in an AD site and freed of its scope monitor shows so in the
	// ranges reply; the range's history holds the save comments.
	ASSERT_EQ(sxtest::request(theUser, 0x20C0, ipamCreateRange()), 0);
	ASSERT_EQ(sxtest::request(theUser, 0x20C2, ipamModifyRanges()), 0);
	// Both ranges go into site 3, then 62 is taken out again. That leaves 61 with site 3 and 62
	// with none, which tells the two requests apart in the replies.
	ASSERT_EQ(sxtest::request(theUser, 0x207E, Bytes().u32(3).str() + ipamIds({61, 62}) + Bytes().u8(1).text("site").str()), 0);
	ASSERT_EQ(sxtest::request(theUser, 0x207F, ipamIds({62}) + Bytes().text("no site").str()), 0);
	Bytes theRanges;
	theRanges.u32(1);
	ipamRange(theRanges, 61, 0x0A010000, 0x0A01007F, 3).u32(1).u32(2).text("half");
	expectIPAMReply(theUser, "the changed range", 0x208E, ipamIds({61}), theRanges);
	Bytes theNew;
	theNew.u32(1).u32(0).u32(62).u32(kIPAMNone).u32(kIPAMNone).u32(1);
	ipamAddress(theNew, 0x0A020001);
	ipamAddress(theNew, 0x0A0200FE).u32(0);
	ipamAddress(theNew, 0x0A020000);
	ipamAddress(theNew, 0x0A0200FF).u8(0).u8(1).u8(0).u8(0).u32(0).u32(0).u8(0).u32(0).u32(0).u32(0).u32(0);
	theNew.u8(1).u8(1).u8(1).u8(1).u8(1).u8(1).u8(0).u8(0).u32(1).u32(2).text("new");
	expectIPAMReply(theUser, "the new range", 0x208E, ipamIds({62}), theNew);
	std::string theReply;
	ASSERT_EQ(sxtest::request(theUser, 0x208E, ipamIds({60}), &theReply), 0);
	// Keeps the index below from wrapping around on a short reply.
	ASSERT_GT(theReply.size(), 9u);
	// The reply ends with the four-byte custom-field count, so the fifth byte from the end is the
	// last flag, the monitoring one. This holds only while range 60 has no custom-field values;
	// with values the flag would lie further forward.
	EXPECT_EQ(static_cast<un8>(theReply[theReply.size() - 5]), 1) << "range 60 is monitored";
	ASSERT_EQ(sxtest::request(theUser, 0x20EB, ipamIds({60})), 0);
	ASSERT_EQ(sxtest::request(theUser, 0x208E, ipamIds({60}), &theReply), 0);
	EXPECT_EQ(static_cast<un8>(theReply[theReply.size() - 5]), 0) << "range 60 is no longer monitored";
	// The log is asked for by an object's ID and its kind: 62 with 6 for a range here, 7 with 2
	// for a DNS server further down.
	const std::string theLog = Bytes().u32(62).u32(6).text("").u32(0).u32(0).u32(100).text("");
	EXPECT_TRUE(ipamReplyHolds(theUser, 0x208B, theLog, Bytes().text("made").str()));
	// The two texts must stand directly next to each other, which ties the save comment to the
	// action it was given for.
	EXPECT_TRUE(ipamReplyHolds(theUser, 0x208B, theLog, Bytes().text("no site").text("remove from AD site").str()));

	// Devices: claimed, released, changed, added, removed and imported show in the next device list.
	ASSERT_EQ(sxtest::request(theUser, 0x20C4, ipamIds({901}) + Bytes().u8(1).str()), 0);
	// Claiming changes one byte of the row, the flag after the address; the rest must stay bare.
	// Releasing has to bring back exactly the first state.
	Bytes theClaimed;
	ipamBareDevice(theClaimed.u32(1), 901, 0x0A000007, true);
	expectIPAMReply(theUser, "claimed", 0x20C6, ipamDeviceList(2, ipamIds({901})), theClaimed);
	ASSERT_EQ(sxtest::request(theUser, 0x20C4, ipamIds({901}) + Bytes().u8(0).str()), 0);
	Bytes theReleased;
	ipamBareDevice(theReleased.u32(1), 901, 0x0A000007);
	expectIPAMReply(theUser, "released", 0x20C6, ipamDeviceList(2, ipamIds({901})), theReleased);
	ASSERT_EQ(sxtest::request(theUser, 0x20CA, ipamBulkDevices({0x0A000006}).substr(4)), 0);
	ASSERT_EQ(sxtest::request(theUser, 0x20CB, Bytes().u32(0).u32(0).u32(0xFFFF).u32(0x0A000006).u32(1).u32(4).text("changed")), 0);
	ASSERT_EQ(sxtest::request(theUser, 0x20CC, ipamAddresses({0x0A000005}).substr(4)), 0);
	ASSERT_EQ(sxtest::request(theUser, 0x20CF, ipamBulkDevices({0x0A000009})), 0);
	Bytes theDevices;
	theDevices.u32(3);
	ipamBareDevice(theDevices, 903, 0x0A000006);
	std::string theList = theDevices.str();
	// Replaces the row's closing count of 0 with one value, field 4 set to "changed".
	theList.resize(theList.size() - 4);
	theList += Bytes().u32(1).u32(4).text("changed").str();
	Bytes theRest;
	ipamBareDevice(theRest, 901, 0x0A000007);
	ipamBareDevice(theRest, 904, 0x0A000009);
	std::string theImported = theRest.str();
	// Device 904 is the last row in this buffer, so the four bytes cut off are its own count and
	// 901 stays untouched.
	theImported.resize(theImported.size() - 4);
	theImported += Bytes().u32(1).u32(4).text("imported").str();
	expectIPAMReply(theUser, "the devices of range 60", 0x20C6, ipamDeviceList(1, Bytes().u32(60)), theList + theImported);
	// The address already belongs to a device, so the request answers with that device's ID, 901,
	// and makes no new one.
	EXPECT_EQ(sxtest::request(theUser, 0x20D1, ipamAddresses({0x0A000007}).substr(4), &theReply), 0);
	EXPECT_EQ(sxtest::hex(theReply), sxtest::hex(Bytes().u32(901)));

	// Servers added, changed and removed show in the DNS and DHCP data; values set on a DHCP server
	// come back with it.
	ASSERT_EQ(sxtest::request(theUser, 0x20AA, ipamAddDNSServer("ns9.example.com.")), 0);
	// The fixture's last server ID is 6, so the new server is 7. Its ID, name and empty proxy must
	// be adjacent in the DNS data.
	EXPECT_TRUE(ipamReplyHolds(theUser, 0x2084, "", Bytes().u32(7).text("ns9.example.com.").text("").str()));
	ASSERT_EQ(sxtest::request(theUser, 0x20AB, Bytes().u32(7).text("ns8.example.com.").text("px").str() +
	                                               ipamAddresses({0xC0000236}).substr(4) + Bytes().u16(5353).str()), 0);
	EXPECT_TRUE(ipamReplyHolds(theUser, 0x2084, "", Bytes().u32(7).text("ns8.example.com.").text("px").str()));
	ASSERT_EQ(sxtest::request(theUser, 0x20AC, Bytes().u32(7).text("retired")), 0);
	// The server is gone from the DNS data, yet its log, asked for next under the same ID, still
	// holds the comment given on removal.
	EXPECT_FALSE(ipamReplyHolds(theUser, 0x2084, "", Bytes().text("ns8.example.com.").str()));
	EXPECT_TRUE(ipamReplyHolds(theUser, 0x208B, Bytes().u32(7).u32(2).text("").u32(0).u32(0).u32(100).text(""),
	                           Bytes().text("retired").str()));
	ASSERT_EQ(sxtest::request(theUser, 0x20E0, ipamAddDHCPServer("dhcp9.example.com."), &theReply), 0);
	// DNS and DHCP servers share one ID counter, and a removed server's ID is not used again: 7
	// went to the DNS server, so this one is 8.
	EXPECT_EQ(sxtest::hex(theReply.substr(0, 4)), sxtest::hex(Bytes().u32(8)));
	ASSERT_EQ(sxtest::request(theUser, 0x20D7, Bytes().u32(3).text("c").u32(1).u32(8).u32(1).u32(1).text("Berlin")), 0);
	// The start of the server's record: ID, name, address, four zeros, proxy, a 16-bit zero and
	// type 2. User, passwords and security setting from the request are not part of these bytes.
	Bytes theServer;
	theServer.u32(8).text("dhcp9.example.com.");
	ipamAddress(theServer, 0xC0000245).u32(0).u32(0).u32(0).u32(0).text("proxy").u16(0).u32(2);
	EXPECT_TRUE(ipamReplyHolds(theUser, 0x2085, "", theServer));
	EXPECT_TRUE(ipamReplyHolds(theUser, 0x2085, "", Bytes().u32(1).u32(1).text("Berlin").u32(0).str()));
	ASSERT_EQ(sxtest::request(theUser, 0x20E2, Bytes().u32(6).text("c"), &theReply), 0);
	EXPECT_FALSE(ipamReplyHolds(theUser, 0x2085, "", Bytes().text("dhcp1.example.com.").str()));
	// Scope 300 belonged to server 6, so removing the server has to take its scope along.
	expectIPAMReply(theUser, "no scope of the removed server", 0x20E4, ipamIds({300}), Bytes().u32(0));

	// Filters and folders: a filter changed, a folder moved and renamed, objects placed (leaving
	// their other folder of that kind) and removed, a folder deleted with the one below it.
	ASSERT_EQ(sxtest::request(theUser, 0x2097, Bytes().u32(1).text("name=b*")), 0);
	ASSERT_EQ(sxtest::request(theUser, 0x209A, Bytes().u32(9).u32(7).u32(6).text("Moved")), 0);
	// An object is in one folder of a kind at a time, so this takes 61 and 62 out of any other
	// folder of kind 6.
	ASSERT_EQ(sxtest::request(theUser, 0x209C, Bytes().u32(9).str() + ipamIds({61, 62})), 0);
	ASSERT_EQ(sxtest::request(theUser, 0x209D, Bytes().u32(7).str() + ipamIds({60})), 0);
	Bytes theFolders;
	// Three counted lists in a row: one filter, three folders, and below them the placements. A
	// folder is its ID, its parent, its kind and its name; folder 7 has no parent, 8 and 9 lie
	// under it.
	theFolders.u32(1).u32(1).u8(0).text("name=b*").u32(3);
	theFolders.u32(7).u32(kIPAMNone).u32(6).text("Ranges").u32(8).u32(7).u32(6).text("Inner").u32(9).u32(7).u32(6).text("Moved");
	// Two placements, each a folder ID and an object ID. Range 60 is absent because it was taken
	// out of folder 7.
	theFolders.u32(2).u32(9).u32(61).u32(9).u32(62);
	expectIPAMReply(theUser, "the folders", 0x2095, "", theFolders);
	// Folders 8 and 9 have 7 as parent and go with it, and so do the placements in 9. The next
	// reply therefore has the filter followed by two counts of 0.
	ASSERT_EQ(sxtest::request(theUser, 0x209B, Bytes().u32(7)), 0);
	expectIPAMReply(theUser, "no folder left", 0x2095, "", Bytes().u32(1).u32(1).u8(0).text("name=b*").u32(0).u32(0));
}

TEST_F(sxIPAMGoldenTest, PayloadsMustBeReadExactly)
{
	struct Case
	{
		const char* itsName;
		un16 itsType;
		std::string itsPayload;
	};
	// Well-formed payloads, one for each request or form, whose length the loop then alters by one
	// byte. A new request with a fixed layout belongs in this table.
	const Case theFixed[] = {
	    {"IPAMCreateRange", 0x20C0, ipamCreateRange()},
	    {"IPAMModifyRanges", 0x20C2, ipamModifyRanges()},
	    {"IPAMRemoveRanges", 0x20C3, Bytes().u8(0).str() + ipamIds({999}) + Bytes().text("c").str()},
	    {"IPAMClaimAddresses", 0x20C4, ipamIds({999}) + Bytes().u8(1).str()},
	    {"IPAMDeleteAddresses", 0x20C5, ipamIds({999}) + Bytes().text("c").str()},
	    {"IPAMGetDeviceList of a range", 0x20C6, ipamDeviceList(1, Bytes().u32(60))},
	    {"IPAMGetDeviceList by ID", 0x20C6, ipamDeviceList(2, ipamIds({900}))},
	    {"IPAMGetDeviceList of a query", 0x20C6, ipamQuery("x", {60})},
	    {"IPAMGetRangeBlocks", 0x20C7, Bytes().u32(60)},
	    {"GetRangeUtilization", 0x20C8, Bytes().u32(60)},
	    {"IPAMAddDevice", 0x20CA, ipamBulkDevices({0x0A000005}).substr(4)},
	    {"IPAMModifyDevice", 0x20CB, ipamBulkDevices({0x0A000005}).substr(4)},
	    {"IPAMRemoveDevice", 0x20CC, ipamAddresses({0x0A0000FE}).substr(4)},
	    {"IPAMGetRangeAccessBits", 0x20CD, Bytes().u32(60)},
	    {"IPAMBulkCreateRange", 0x20CE, ipamBulkRanges()},
	    {"IPAMBulkAddDevice", 0x20CF, ipamBulkDevices({0xC0000201})},
	    {"IPAMExportAllDevices", 0x20D0, ""},
	    {"IPAMCreateIPAddress", 0x20D1, ipamAddresses({0x0A000005}).substr(4)},
	    {"Ping", 0x2071, ipamAddresses({0x0A000005})},
	    {"ReloadZoneList", 0x2087, ipamIds({5})},
	    {"GetScopeContainingRange", 0x208F, Bytes().u32(60)},
	    {"AddDNSServer", 0x20AA, ipamAddDNSServer("n")},
	    {"ModifyDNSServer", 0x20AB, Bytes().u32(999).text("n").text("").str() + ipamAddresses({1}).substr(4) + Bytes().u16(53).str()},
	    {"RemoveDNSServer", 0x20AC, Bytes().u32(999).text("c")},
	    {"InitializeServer", 0x20BE, Bytes().u32(5).u8(0)},
	    {"AddDHCPServer", 0x20E0, ipamAddDHCPServer("d")},
	    {"ModifyDHCPServer", 0x20E1, Bytes().u32(999).text("d").text("").str() + ipamAddresses({1}).substr(4)},
	    {"RemoveDHCPServer", 0x20E2, Bytes().u32(999).text("c")},
	    {"ReloadScopeList", 0x20E3, ipamIds({6})},
	    {"RemoveScopeMonitors", 0x20EB, ipamIds({999})},
	    {"ReloadADSites", 0x2079, ""},
	    {"PlaceInADSite", 0x207E, Bytes().u32(3).str() + ipamIds({999}) + Bytes().u8(0).text("c").str()},
	    {"RemoveFromADSite", 0x207F, ipamIds({999}) + Bytes().text("c").str()},
	    {"UpdateFilter", 0x2097, Bytes().u32(999).text("f")},
	    {"UpdateFolder", 0x209A, Bytes().u32(999).u32(kIPAMNone).u32(6).text("f")},
	    {"DeleteFolder", 0x209B, Bytes().u32(999)},
	    {"PlaceInFolder", 0x209C, Bytes().u32(999).str() + ipamIds({60})},
	    {"RemoveFromFolder", 0x209D, Bytes().u32(999).str() + ipamIds({60})},
	    {"SetCustomFieldValues", 0x20D7, Bytes().u32(3).text("c").u32(1).u32(999).u32(1).u32(1).text("v")},
	};
	for (const Case& theCase : theFixed)
	{
		const std::string& thePayload = theCase.itsPayload;
		// The extra zero byte follows a complete payload, so the refusal shows that leftover bytes
		// count as an error too.
		EXPECT_EQ(sxtest::request(*sIPAMEmpty->itsUser, theCase.itsType, thePayload + '\0'), 772)
		    << theCase.itsName << ", a byte more";
		// An empty payload has no shorter form. Its size minus 1 would wrap to the largest value,
		// substr would return the same empty text, and the request would be valid and succeed.
		if (!thePayload.empty())
		{
			EXPECT_EQ(sxtest::request(*sIPAMEmpty->itsUser, theCase.itsType, thePayload.substr(0, thePayload.size() - 1)),
			          772)
			    << theCase.itsName << ", a byte less";
		}
	}
	// Counts larger than the payload can hold are refused before anything is read into them.
	const Case theCounts[] = {
	    {"Ping", 0x2071, Bytes().u32(2).str() + ipamAddresses({1}).substr(4)},
	    {"IPAMBulkAddDevice", 0x20CF, Bytes().u32(0x10000000).u32(0)},
	    {"IPAMBulkCreateRange", 0x20CE, Bytes().u32(2).str() + ipamBulkRanges().substr(4, 89)},
	    {"SetCustomFieldValues", 0x20D7, Bytes().u32(3).text("c").u32(5).u32(6).u32(0)},
	};
	for (const Case& theCase : theCounts)
		EXPECT_EQ(sxtest::request(*sIPAMFilled->itsUser, theCase.itsType, theCase.itsPayload), 772) << theCase.itsName;
	// Nothing was changed by a refused request, and the connection still serves.
	expectIPAMGolden(*sIPAMFilled->itsUser,
	                 {"the device list after the refusals", 0x20C6, ipamDeviceList(1, Bytes().u32(60)), "getdevicelist-filled.txt"});
}

TEST_F(sxIPAMGoldenTest, RequestsBeforeLogOnAreRefused)
{
	qvConnectionInfo theInfo;
	qvtest::HandlerPtr theStranger(sIPAMFilled->itsProcess.connect(theInfo));
	ASSERT_TRUE(theStranger);
	// The same four bytes go to each type, though for many of them they are no valid payload. The
	// answer is still 770 and not 772, so the log-on is checked before the payload is read.
	for (const un16 theType : {0x2071, 0x2079, 0x207E, 0x207F, 0x2087, 0x208F, 0x2097, 0x209A, 0x209B, 0x209C, 0x209D,
	                           0x20AA, 0x20AB, 0x20AC, 0x20BE, 0x20C0, 0x20C2, 0x20C3, 0x20C4, 0x20C5, 0x20C6, 0x20C7,
	                           0x20C8, 0x20CA, 0x20CB, 0x20CC, 0x20CD, 0x20CE, 0x20CF, 0x20D0, 0x20D1, 0x20D7, 0x20E0,
	                           0x20E1, 0x20E2, 0x20E3, 0x20EB})
		EXPECT_EQ(sxtest::request(*theStranger, theType, Bytes().u32(6)), 770) << theType;
	// Types of these families that no caller sends are not answered.
	for (const un16 theType : {0x2070, 0x207C, 0x207D, 0x2091, 0x2092, 0x2096, 0x2098, 0x2099, 0x209F, 0x20C1, 0x20C9,
	                           0x20D4, 0x20D5, 0x20D8, 0x20D9, 0x20DB, 0x20DC, 0x20DD, 0x20E9, 0x20EA, 0x20EC, 0x20ED,
	                           0x20EE})
		EXPECT_EQ(sxtest::request(*sIPAMFilled->itsUser, theType, Bytes().u32(6)), 771) << theType;
}

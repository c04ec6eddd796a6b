// The fixture loader's address-management additions: devices in the device row's names, the
// addresses that answer a ping, the export text, scope monitors, range access flags and the
// DHCP server log lines; refusals name the file and the key path.
#include <gtest/gtest.h>

#include "messages/qvException.h"
#include "sxFixture.h"
#include "sxServer.h"
#include "sxStandinTest.h"

namespace
{
std::string ipamRefusal(const std::string& inText)
{
	try
	{
		sxFixture::parse(inText, "test.json", sxServer::requestTypeNames());
		return std::string();
	}
	catch (const qvException& theException)
	{
		return std::to_string(theException.code()) + " " + theException.what();
	}
}

// Takes the inside of the JSON array, so a caller passes one object or several separated by
// commas. The second object then sits at index 1, the index the duplicate cases expect in the key
// path.
std::string ipamDevices(const std::string& inDevices)
{
	return R"({"ipam": {"devices": [)" + inDevices + "]}}";
}
}

TEST(sxIPAMFixture, ReadsDevicesPingAnswersTheExportAndMonitors)
{
	const sxDataSet theData = sxFixture::load(sxtest::fixturePath("ipam.json"), sxServer::requestTypeNames());
	const sxIPAMData& theIPAM = theData.itsIPAM;
	// In address order, whatever the fixture's order.
	ASSERT_EQ(theIPAM.itsDevices.size(), 3u);
	EXPECT_EQ(theIPAM.itsDevices[0].itsId, 900u);
	EXPECT_EQ(theIPAM.itsDevices[2].itsId, 902u);
	const sxDevice& thePrinter = theIPAM.itsDevices[0];
	EXPECT_EQ(thePrinter.itsDNSNames.size(), 2u);
	EXPECT_EQ(thePrinter.itsLastChecked, 1700000100u);
	EXPECT_EQ(thePrinter.itsInterfaceId, 12u);
	EXPECT_EQ(thePrinter.itsPublicAddress.dottedFormat(), "198.51.100.5");
	ASSERT_EQ(thePrinter.itsCustomValues.size(), 1u);
	EXPECT_EQ(thePrinter.itsCustomValues[0].itsValue, "tag-1");
	const sxDevice& theBare = theIPAM.itsDevices[1];
	// The value for no device ID is all bits set, not 0, so code that tests for a missing ID has
	// to compare with 0xFFFFFFFF.
	EXPECT_EQ(theBare.itsDeviceId, 0xFFFFFFFFu);
	EXPECT_FALSE(theBare.itsClaimed);
	// The highest device ID in the fixture. A device added later takes the next one, 903.
	EXPECT_EQ(theIPAM.itsLastDeviceId, 902u);
	EXPECT_EQ(theIPAM.itsPingAnswers.size(), 2u);
	EXPECT_EQ(theIPAM.itsPingAnswers.count(qvIPv6("10.0.0.5")), 1u);
	EXPECT_EQ(theIPAM.itsExport, "address,name\n10.0.0.5,printer\n");
	ASSERT_EQ(theIPAM.itsScopeMonitors.count(60), 1u);
	EXPECT_EQ(theIPAM.itsScopeMonitors.at(60).itsNumbers[1], 90u);
	// A monitored range shows the monitoring flag; the others keep their flags.
	EXPECT_TRUE(theData.findRange(60)->itsFlags[7]);
	// Index 7 is the last of the eight flags, the byte the ranges reply puts just before a range's
	// custom-field values.
	EXPECT_FALSE(theData.findRange(61)->itsFlags[7]);
	EXPECT_EQ(theData.findRange(60)->itsAccessBits, (std::array<bool, 5>{true, false, true, true, false}));
	EXPECT_TRUE(theData.findRange(60)->itsShowLastSeen);
	EXPECT_EQ(theData.findRange(61)->itsAccessBits, (std::array<bool, 5>{true, true, true, true, true}));
	EXPECT_EQ(theData.itsServer.itsDHCPServerLines.at(1), "Server\tadded.");
	// New servers continue above both kinds.
	EXPECT_EQ(theData.itsLastServerId, 6u);
}

TEST(sxIPAMFixture, RefusesWithTheKeyPath)
{
	struct Case
	{
		std::string itsText;
		const char* itsPath;
	};
	// A duplicate is reported at the later entry, so the second device or monitor, index 1, is
	// named and not the first. The discovery type 256 is one above the largest value accepted.
	const Case theCases[] = {
	    {ipamDevices(R"({"addr": "10.0.0.1"})"), "ipam.devices[0].id: missing"},
	    {ipamDevices(R"({"id": 1})"), "ipam.devices[0].addr: missing"},
	    {ipamDevices(R"({"id": 1, "addr": "10.0.0.1", "address": "x"})"), "ipam.devices[0].address: unknown key"},
	    {ipamDevices(R"({"id": 1, "addr": "10.0.0.1"}, {"id": 1, "addr": "10.0.0.2"})"),
	     "ipam.devices[1].id: the ID of another device"},
	    {ipamDevices(R"({"id": 1, "addr": "10.0.0.1"}, {"id": 2, "addr": "10.0.0.1"})"),
	     "ipam.devices[1].addr: the address of another device"},
	    {ipamDevices(R"({"id": 1, "addr": "10.0.0.1", "discoveryType": 256})"),
	     "ipam.devices[0].discoveryType: a whole number from 0 to 255"},
	    {ipamDevices(R"({"id": 1, "addr": "10.0.0.1", "publicAddress": "nowhere"})"), "ipam.devices[0].publicAddress"},
	    {ipamDevices(R"({"id": 1, "addr": "10.0.0.1", "customValues": [{"value": "x"}]})"),
	     "ipam.devices[0].customValues[0].field: missing"},
	    {R"({"ipam": {"pingAnswers": ["10.0.0.300"]}})", "ipam.pingAnswers[0]: an IPv4 or IPv6 address"},
	    {R"({"ipam": {"export": 5}})", "ipam.export: a text expected"},
	    {R"({"ipam": {"scopeMonitors": [{"id": 1}, {"id": 1}]}})", "ipam.scopeMonitors[1].id: the ID of another"},
	    {R"({"ipam": {"scopeMonitors": [{"id": 1, "flags": [true]}]}})", "ipam.scopeMonitors[0].flags: an array of 3"},
	    {R"({"ipam": {"ranges": [{"id": 1, "first": "10.0.0.0", "last": "10.0.0.9", "accessBits": [true]}]}})",
	     "ipam.ranges[0].accessBits: an array of 5"},
	    {R"({"server": {"dhcpServerLines": [1]}})", "server.dhcpServerLines[0]: a text expected"},
	    {R"({"server": {"dhcpServerChangeLines": "x"}})", "server.dhcpServerChangeLines"},
	};
	for (const Case& theCase : theCases)
	{
		const std::string theText = ipamRefusal(theCase.itsText);
		// A search limited to position 0 makes this a prefix test: the code, the file name and the
		// colon must open the text.
		EXPECT_EQ(theText.rfind("2049 Fixture \"test.json\": ", 0), 0u) << theText;
		// Looks for a part of the message, so a case may give the key path alone, as publicAddress
		// does, and leave the wording of the reason open.
		EXPECT_NE(theText.find(theCase.itsPath), std::string::npos) << theCase.itsText << "\n" << theText;
	}
}

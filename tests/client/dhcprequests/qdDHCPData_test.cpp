// The DHCP data of the configuration reload: the DHCP servers' custom-field definitions into the
// cache, the servers with their eight access flags and custom-field values, and their scopes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/xwConfiguration.h"
#include "netrequests/qdNReqGetDHCPData.h"
#include "support/qvAssertionCapture.h"
#include "support/qvRequestHarness.h"
#include "support/qvWireBytes.h"
#include "client/dhcprequests/qdDHCPBytes.h"

using qvtest::WireBytes;

namespace
{
// A DHCP server record with empty texts, then its eight access flags.
std::string serverBytes(std::uint32_t inID, const std::string& inName, std::uint8_t inFlags)
{
	WireBytes theBytes;
	theBytes.u32(inID).text(inName).ipv4(192, 0, 2, 67).ipv6(67).text("").u16(67).u32(1).u32(2).u32(0).u32(0)
	    .text("").u8(1).text("").text("").flag(true);
	// The lowest bit is flag 1: 0x35 has bits 0, 2, 4 and 5 set, which sends flags 1, 3, 5 and 6
	// as 1 and the others as 0.
	for (int i = 0; i < 8; ++i)
		theBytes.u8((inFlags >> i) & 1);
	return theBytes;
}

std::string dataScopeBytes(std::uint32_t inID, std::uint16_t inFlags)
{
	WireBytes theBytes;
	theBytes.ipv4(10, 0, 0, 0).ipv4(255, 255, 255, 0).u32(inID).u32(60).u32(6).ipv4(192, 0, 2, 67)
	    .text("s").text("").u32(1).text("").u32(10).u32(9).u32(0);
	// Nine flags do not fit a byte, hence the 16-bit mask. 0x104 has bits 2 and 8 set, giving
	// flags 3 and 9; 0x007 gives flags 1 to 3.
	for (int i = 0; i < 9; ++i)
		theBytes.u8((inFlags >> i) & 1);
	return theBytes;
}

vuzCustomField locationField()
{
	vuzCustomField theField;
	theField.fieldId = 1;
	theField.objectType = 3;
	theField.name = "Location";
	return theField;
}
}

TEST(qdDHCPData, NoServersStillReplacesTheDefinitionsAndEmptiesBothVectors)
{
	// The definitions live in the global configuration, so one is put there first to make its
	// removal visible.
	gConfig.setCustomFieldDefinition(objectType_dhcpServer, {locationField()});
	std::vector<xwDHCPServer> theServers(2);
	std::vector<xwScope> theScopes(3);
	qdNReqGetDHCPData theRequest(theServers, theScopes);
	EXPECT_EQ(qvtest::payloadOf(theRequest), "");
	// The two zeros are the count of definitions and the count of servers; with no servers, no
	// scope count follows.
	EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes().u32(0).u32(0)), 0);
	EXPECT_TRUE(theServers.empty());
	EXPECT_TRUE(theScopes.empty());
	// Starts with an entry, so a getter that left the vector untouched would fail the check.
	std::vector<vuzCustomField> theDefinitions{locationField()};
	gConfig.getCustomFieldDefinition(objectType_dhcpServer, theDefinitions);
	EXPECT_TRUE(theDefinitions.empty());
}

TEST(qdDHCPData, ServersTheirFlagsValuesAndScopesWithTheDebugChecks)
{
	// Server 6: flags 1, 3, 5 (write options), 6; so writes options without reading them.
	// Server 7: flags 4, 7 (write class data) without 6. Scopes: one writes options unread.
	const std::string theReply = WireBytes()
	                                 .u32(1).raw(qdtest::recordBytes(locationField()))
	                                 .u32(2)
	                                 .raw(serverBytes(6, "dhcp1.", 0x35)).u32(1).u32(1).text("Lab")
	                                 .u32(2).raw(dataScopeBytes(300, 0x007)).raw(dataScopeBytes(301, 0x104))
	                                 .raw(serverBytes(7, "dhcp2.", 0x48)).u32(0)
	                                 .u32(1).raw(dataScopeBytes(302, 0x000));
	// The reply nests: the definitions with their count, then the server count, and for each
	// server its record, its counted custom values and its counted scopes. Server 7 sends 0
	// values, but that count must still be there or the scope count would be read in its place.
	std::vector<xwDHCPServer> theServers;
	std::vector<xwScope> theScopes;
	qdNReqGetDHCPData theRequest(theServers, theScopes);
	// Must exist before the reply is fed in, since the checks fail while it is being read.
	qvAssertionCapture theChecks;
	EXPECT_EQ(qvtest::feedReply(theRequest, theReply), 0);
	ASSERT_EQ(theServers.size(), 2u);
	EXPECT_EQ(theServers[0].getID(), 6u);
	EXPECT_EQ(theServers[0].getName(), "dhcp1.");
	EXPECT_TRUE(theServers[0].getAccessFlag(1));
	EXPECT_FALSE(theServers[0].getAccessFlag(2));
	EXPECT_TRUE(theServers[0].canCreateScopes());
	EXPECT_FALSE(theServers[0].canReadOptions());
	EXPECT_TRUE(theServers[0].canWriteOptions());
	EXPECT_TRUE(theServers[0].canReadClassData());
	ASSERT_EQ(theServers[0].getCustomFields().size(), 1u);
	EXPECT_EQ(theServers[0].getCustomFields()[0].value, "Lab");
	EXPECT_TRUE(theServers[1].canReadOptions());
	EXPECT_TRUE(theServers[1].canWriteClassData());
	EXPECT_FALSE(theServers[1].canReadClassData());

	// The scopes of both servers share one vector: 300 and 301 of server 6 at 0 and 1, then 302 of
	// server 7 at 2.
	ASSERT_EQ(theScopes.size(), 3u);
	EXPECT_EQ(theScopes[0].scopeInstanceID, 300u);
	EXPECT_EQ(theScopes[0].poolSize, 10u);
	EXPECT_EQ(theScopes[0].freePoolAddresses, 9u);
	EXPECT_TRUE(theScopes[0].canWriteOptions);
	EXPECT_TRUE(theScopes[1].canWriteOptions);
	EXPECT_FALSE(theScopes[1].canReadOptions);
	EXPECT_TRUE(theScopes[1].accessFlag9);
	EXPECT_EQ(theScopes[2].scopeInstanceID, 302u);

	// Each check fails once: server 6 has flag 5 without 4, server 7 has flag 7 without 6, and
	// scope 301 has flag 3 without 2. None of them stops the reading, as the result above is still
	// 0.
	EXPECT_TRUE(theChecks.saw("!canWriteOptions || canReadOptions"));
	EXPECT_TRUE(theChecks.saw("!canWriteClassData || canReadClassData"));
	EXPECT_TRUE(theChecks.saw("!rep_scopes[n+i].canWriteOptions || rep_scopes[n+i].canReadOptions"));
	EXPECT_EQ(theChecks.count(), 3u) << "the reply was read to its end";

	std::vector<vuzCustomField> theDefinitions;
	gConfig.getCustomFieldDefinition(objectType_dhcpServer, theDefinitions);
	ASSERT_EQ(theDefinitions.size(), 1u);
	EXPECT_EQ(theDefinitions[0].name, "Location");

	// A server count beyond the bytes left fails before anything is reserved.
	EXPECT_THROW(qvtest::feedReply(theRequest, WireBytes().u32(0).u32(1000).raw(serverBytes(6, "x", 0))),
	             std::out_of_range);
	// The two servers of the earlier reply are gone as well, so a failed read does not leave the
	// old list standing.
	EXPECT_TRUE(theServers.empty());
}

#include <gtest/gtest.h>

#include <vector>

#include "engine/xwDHCPServer.h"
#include "engine/xwScope.h"

namespace
{
xwDHCPServer dhcpServerOf(un32 inType, un32 inSubType)
{
	vuzDHCPServerInfo theInfo;
	theInfo.serverId = 1;
	theInfo.name = "dhcp1";
	theInfo.serverType = inType;
	theInfo.serverSubType = inSubType;
	theInfo.serverState = serverState_ok;
	theInfo.flag1 = true;
	return xwDHCPServer(theInfo, false, false, false, false, false, false, false, false);
}
}

TEST(DHCPServer, BuiltFromTheWireRecordAndItsAccessFlags)
{
	vuzDHCPServerInfo theInfo;
	theInfo.serverId = 42;
	theInfo.name = "dhcp.example.com";
	theInfo.address1 = qvIPv6(10, 0, 0, 1);
	theInfo.address2 = qvIPv6(10, 0, 0, 2);
	theInfo.text1 = "agent.example.com";
	theInfo.serverType = voskDHCPServerType_isc;
	theInfo.serverSubType = voskDHCPServerSubType_isc;
	theInfo.value1 = 77;
	theInfo.serverState = serverState_warning;
	theInfo.text3 = "running";
	theInfo.text4 = "further";
	theInfo.flag1 = false;
	xwDHCPServer theServer(theInfo, true, false, true, true, false, true, false, true);
	EXPECT_EQ(theServer.getID(), 42u);
	EXPECT_EQ(theServer.getName(), "dhcp.example.com");
	EXPECT_EQ(theServer.getProxyName(), "agent.example.com");
	EXPECT_EQ(theServer.getAddress(), qvIPv6(10, 0, 0, 1));
	EXPECT_EQ(theServer.getSecondAddress(), qvIPv6(10, 0, 0, 2));
	EXPECT_EQ(theServer.getServerType(), voskDHCPServerType_isc);
	EXPECT_EQ(theServer.getServerSubType(), voskDHCPServerSubType_isc);
	EXPECT_EQ(theServer.getFurtherNumber(), 77u);
	EXPECT_EQ(theServer.getState(), serverState_warning);
	EXPECT_EQ(theServer.getStatusText(), "running");
	EXPECT_EQ(theServer.getFurtherText(), "further");
	EXPECT_FALSE(theServer.isEnabled());
	EXPECT_FALSE(theServer.isOnAppliance());
	EXPECT_TRUE(theServer.getCustomFields().empty());
	const bool kFlags[8] = {true, false, true, true, false, true, false, true};
	for (unsigned i = 1; i <= 8; ++i)
		EXPECT_EQ(theServer.getAccessFlag(i), kFlags[i - 1]) << "flag " << i;
	EXPECT_FALSE(theServer.getAccessFlag(0));
	EXPECT_FALSE(theServer.getAccessFlag(9));
	EXPECT_TRUE(theServer.canCreateScopes());
	EXPECT_TRUE(theServer.canReadOptions());
	EXPECT_FALSE(theServer.canWriteOptions());
	EXPECT_TRUE(theServer.canReadClassData());
	EXPECT_FALSE(theServer.canWriteClassData());

	theServer.setCustomFields({{5, "rack 3"}});
	ASSERT_EQ(theServer.getCustomFields().size(), 1u);
	EXPECT_EQ(theServer.getCustomFields()[0].value, "rack 3");

	const xwDHCPServer theDefault;
	EXPECT_EQ(theDefault.getID(), 0xFFFFFFFFu);
	EXPECT_TRUE(theDefault.isEnabled());
	EXPECT_FALSE(theDefault.canCreateScopes());
	EXPECT_EQ(theDefault.getServerType(), voskDHCPServerType_unknown);
}

TEST(DHCPServer, ResizingScopesDefaultConstructs)
{
	std::vector<xwScope> theScopes(1);
	theScopes[0].name = "kept";
	theScopes.resize(3);
	EXPECT_EQ(theScopes[0].name, "kept");
	EXPECT_EQ(theScopes[2].scopeInstanceID, 0xFFFFFFFFu);
	EXPECT_EQ(theScopes[2].poolSize, 0u);
	EXPECT_FALSE(theScopes[2].canReadOptions);
	EXPECT_TRUE(theScopes[2].name.empty());
}

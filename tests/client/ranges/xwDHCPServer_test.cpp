/*
 * Checks what an xwDHCPServer answers about itself from its type, subtype, state, names and access
 * flags, without using the global cache. Servers are built either from a wire record, with
 * dhcpServerOf as the short form where just type and subtype matter, or through the long
 * constructor where state, proxy and second address vary. Most tests walk a table of inputs and
 * expected answers, and a scoped trace names the row that failed. The types and subtypes are often
 * given as plain numbers, so that values without a name can be tried too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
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
	// flag1 is what isEnabled reports, so this makes the server an enabled one; the access flags
	// passed below are all off.
	theInfo.flag1 = true;
	return xwDHCPServer(theInfo, false, false, false, false, false, false, false, false);
}
}

TEST(DHCPServer, BuiltFromTheWireRecordAndItsAccessFlags)
{
	// Nearly every field gets a value of its own, so two fields mixed up in the constructor show
	// up as a wrong answer.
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
	// The same pattern as in the constructor call above. Access flags are numbered from 1, so flag
	// i is compared with element i - 1.
	const bool kFlags[8] = {true, false, true, true, false, true, false, true};
	for (unsigned i = 1; i <= 8; ++i)
		EXPECT_EQ(theServer.getAccessFlag(i), kFlags[i - 1]) << "flag " << i;
	// 0 and 9 lie just outside the valid numbers 1 to 8 and have to answer no without reading past
	// the flags.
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

	// A default server has an ID with all bits set, which marks it as not assigned. It counts as
	// enabled but has no right to create scopes.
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
	// Growing from one to three constructs two new scopes and may move the first, whose name must
	// survive. The new ones need defined values: an ID with all bits set, zero counts and no
	// rights.
	theScopes.resize(3);
	EXPECT_EQ(theScopes[0].name, "kept");
	EXPECT_EQ(theScopes[2].scopeInstanceID, 0xFFFFFFFFu);
	EXPECT_EQ(theScopes[2].poolSize, 0u);
	EXPECT_FALSE(theScopes[2].canReadOptions);
	EXPECT_TRUE(theScopes[2].name.empty());
}

TEST(DHCPServer, CapabilitiesByTypeAndSubtype)
{
	// Types 0 to 5 and one outside the table; "all" covers the unknown ones too.
	const un32 kTypes[] = {0, 1, 2, 3, 4, 5, 9};
	using member = bool (xwDHCPServer::*)() const;
	using byType = bool (*)(voskDHCPServerType);
	// A row is one capability. The types in itsTrueFor must answer yes and the other types tried
	// must answer no, so a capability granted to too many types fails as well.
	struct capabilityCase
	{
		const char* itsName;
		// Many of these methods exist both as a const member and as a static function of the same
		// name. The type of this field and of itsStatic selects which of the two the address in
		// the table means.
		member itsQuestion;
		byType itsStatic; // null: no static form
		std::vector<un32> itsTrueFor;
	};
	const std::vector<un32> kAll = {0, 1, 2, 3, 4, 5, 9};
	// In these rows 0 and 9 are either both listed or both left out: a number that is not a known
	// type has to behave like the unknown type.
	const std::vector<capabilityCase> theCases = {
	    {"editing pools", &xwDHCPServer::supportsEditingPools, &xwDHCPServer::supportsEditingPools, {0, 1, 2, 4, 5, 9}},
	    {"multiple pools", &xwDHCPServer::supportsMultiplePoolsPerScope, &xwDHCPServer::supportsMultiplePoolsPerScope, {2, 4}},
	    {"exclusions", &xwDHCPServer::supportsExclusions, nullptr, {1, 3}},
	    {"pool permits", &xwDHCPServer::supportsPoolPermits, nullptr, {2}},
	    {"generic scope properties", &xwDHCPServer::supportsGenericScopeProperties, nullptr, {0, 2, 3, 4, 5, 9}},
	    {"generic reservations", &xwDHCPServer::supportsGenericReservations, &xwDHCPServer::supportsGenericReservations, {0, 2, 3, 4, 5, 9}},
	    {"disabled scopes", &xwDHCPServer::supportsDisabledScopes, nullptr, {0, 1, 2, 4, 5, 9}},
	    {"server options", &xwDHCPServer::supportsServerOptions, nullptr, {0, 1, 2, 4, 5, 9}},
	    {"scope options", &xwDHCPServer::supportsScopeOptions, nullptr, kAll},
	    {"advanced options", &xwDHCPServer::supportsAdvancedOptions, &xwDHCPServer::supportsAdvancedOptions, {2, 4, 5}},
	    {"pool options", &xwDHCPServer::supportsPoolOptions, nullptr, {2, 4}},
	    {"reservation options", &xwDHCPServer::supportsReservationOptions, nullptr, kAll},
	    {"define options", &xwDHCPServer::supportsDefineOptions, nullptr, {0, 1, 2, 5, 9}},
	    {"reservations inside pools", &xwDHCPServer::supportsReservationsInsidePools, &xwDHCPServer::supportsReservationsInsidePools, {1, 3, 4}},
	    {"server reservations", &xwDHCPServer::supportsServerReservations, &xwDHCPServer::supportsServerReservations, {2}},
	    {"delete lease with reservations", &xwDHCPServer::supportsDeleteLeaseAlongWithReservations, &xwDHCPServer::supportsDeleteLeaseAlongWithReservations, {1}},
	    {"reservation names", &xwDHCPServer::supportsReservationNames, &xwDHCPServer::supportsReservationNames, {0, 1, 2, 3, 5, 9}},
	    {"editable reservation names", &xwDHCPServer::supportsEditableReservationNames, &xwDHCPServer::supportsEditableReservationNames, {2}},
	    {"creating leases", &xwDHCPServer::supportsCreatingLease, &xwDHCPServer::supportsCreatingLease, kAll},
	    {"releasing leases", &xwDHCPServer::supportsReleaseLease, nullptr, kAll},
	    {"superscopes", &xwDHCPServer::supportsSuperscopes, &xwDHCPServer::supportsSuperscopes, {1}},
	    {"shared networks", &xwDHCPServer::supportsSharedNetworks, &xwDHCPServer::supportsSharedNetworks, {2}},
	    {"split scopes", &xwDHCPServer::supportsSplitScopes, &xwDHCPServer::supportsSplitScopes, {1, 3}},
	    {"failover on pool level", &xwDHCPServer::supportsFailoverOnPoolLevel, &xwDHCPServer::supportsFailoverOnPoolLevel, {2}},
	    {"failover peers", &xwDHCPServer::supportsFailoverPeers, &xwDHCPServer::supportsFailoverPeers, {2}},
	    {"groups", &xwDHCPServer::supportsGroups, nullptr, {2}},
	    {"classes", &xwDHCPServer::supportsClasses, nullptr, {2}},
	    {"restart", &xwDHCPServer::supportsRestartServer, nullptr, {2}},
	    {"reconcile", &xwDHCPServer::supportsReconcileScope, nullptr, {1}},
	    {"login", &xwDHCPServer::supportsLogin, nullptr, {3}},
	    {"TFTP options as properties", &xwDHCPServer::supportsTFTPOptionsAsProperties, &xwDHCPServer::supportsTFTPOptionsAsProperties, {2}},
	    // With the subtype of Windows 2022 these four are the Microsoft servers' only.
	    {"failover on scope level", &xwDHCPServer::supportsFailoverOnScopeLevel, nullptr, {1}},
	    {"failover relationships", &xwDHCPServer::supportsFailoverRelationships, nullptr, {1}},
	    {"scope policies", &xwDHCPServer::supportsScopePolicies, nullptr, {1}},
	    {"server policies", &xwDHCPServer::supportsServerPolicies, nullptr, {1}},
	};
	for (const capabilityCase& theCase : theCases)
		for (const un32 theType : kTypes)
		{
			SCOPED_TRACE(std::string(theCase.itsName) + ", type " + std::to_string(theType));
			const bool theExpected =
			    std::find(theCase.itsTrueFor.begin(), theCase.itsTrueFor.end(), theType) != theCase.itsTrueFor.end();
			// The subtype is fixed at a late Windows version so that the last four rows can be yes
			// for type 1. The other types get it too, although it does not fit them, and must not
			// gain those four from it.
			const xwDHCPServer theServer = dhcpServerOf(theType, voskDHCPServerSubType_win2022);
			EXPECT_EQ((theServer.*theCase.itsQuestion)(), theExpected);
			// Where a static form exists it has to agree with the member for the same type, so
			// callers may ask without having a server.
			if (theCase.itsStatic)
			{
				EXPECT_EQ(theCase.itsStatic(static_cast<voskDHCPServerType>(theType)), theExpected);
			}
		}

	// The Windows versions: failover from 2012, policies from 2012R2.
	struct versionCase
	{
		un32 itsSubType;
		bool itsFailover;
		bool itsPolicies;
	};
	// Subtype 5 is the first with failover and subtype 6 the first with policies as well. 4 and 5
	// test one border and 5 and 6 the other; subtype 0, the unknown version, gets neither.
	const versionCase theVersions[] = {{0, false, false}, {4, false, false}, {5, true, false}, {6, true, true}, {9, true, true}};
	for (const versionCase& theVersion : theVersions)
	{
		SCOPED_TRACE("subtype " + std::to_string(theVersion.itsSubType));
		const xwDHCPServer theServer = dhcpServerOf(voskDHCPServerType_microsoft, theVersion.itsSubType);
		EXPECT_EQ(theServer.supportsFailoverOnScopeLevel(), theVersion.itsFailover);
		EXPECT_EQ(theServer.supportsFailoverRelationships(), theVersion.itsFailover);
		EXPECT_EQ(theServer.supportsScopePolicies(), theVersion.itsPolicies);
		EXPECT_EQ(theServer.supportsServerPolicies(), theVersion.itsPolicies);
	}
	// A server of another type with a late Windows subtype is not Microsoft.
	EXPECT_FALSE(dhcpServerOf(voskDHCPServerType_isc, 9).supportsFailoverRelationships());
}

TEST(DHCPServer, StateWarningAndAgentRules)
{
	struct stateCase
	{
		const char* itsName;
		bool itsEnabled;
		un32 itsState;
		bool itsAccessible;
		bool itsWarning;
	};
	// Accessible means enabled and in state 1 or 6. A warning is due for everything except an
	// enabled server in state 1. The two are not opposites: an enabled server in state 6 is
	// accessible and still has a warning.
	const stateCase theStates[] = {
	    {"enabled, state 1", true, 1, true, false},
	    {"enabled, state 5", true, 5, false, true},
	    {"disabled, state 1", false, 1, false, true},
	    {"enabled, state 6", true, 6, true, true},
	    {"enabled, state 0", true, 0, false, true},
	};
	for (const stateCase& theCase : theStates)
	{
		SCOPED_TRACE(theCase.itsName);
		const xwDHCPServer theServer(1, "dhcp1", "", qvIPv6(), qvIPv6(), voskDHCPServerType_microsoft,
		                             voskDHCPServerSubType_win2019, static_cast<vuzServerState>(theCase.itsState), "",
		                             theCase.itsEnabled, false, false, false, false, false, false, false, false, "");
		EXPECT_EQ(theServer.isAccessible(), theCase.itsAccessible);
		EXPECT_EQ(theServer.hasWarning(), theCase.itsWarning);
	}

	struct agentCase
	{
		const char* itsName;
		const char* itsServerName;
		const char* itsProxy;
		qvIPv6 itsSecondAddress;
		bool itsAgentFree;
	};
	// The answer is no in two cases: the proxy has the server's own name, compared without regard
	// to case, or it is the text of the second address. In the fourth row a second address is set
	// but the proxy differs from it, so the answer stays yes.
	const agentCase theAgents[] = {
	    {"no proxy", "dhcp1", "", qvIPv6(), true},
	    {"proxy is the server itself", "DHCP1.example.com", "dhcp1.EXAMPLE.com", qvIPv6(), false},
	    {"proxy is the second address", "dhcp1", "10.1.2.3", qvIPv6(10, 1, 2, 3), false},
	    {"proxy is another host", "dhcp1", "agent", qvIPv6(10, 1, 2, 3), true},
	    {"a zero second address is not compared", "dhcp1", "::", qvIPv6(), true},
	};
	for (const agentCase& theCase : theAgents)
	{
		SCOPED_TRACE(theCase.itsName);
		const xwDHCPServer theServer(1, theCase.itsServerName, theCase.itsProxy, qvIPv6(10, 0, 0, 1),
		                             theCase.itsSecondAddress, voskDHCPServerType_microsoft,
		                             voskDHCPServerSubType_win2019, serverState_ok, "", true, false, false, false,
		                             false, false, false, false, false, "");
		EXPECT_EQ(theServer.isAgentFree(), theCase.itsAgentFree);
	}
}

TEST(DHCPServer, SubtypeTextsAndAlternativeClientIdentifiers)
{
	// Subtype 1 has no text and gives an empty string, which differs from subtype 0, whose text is
	// "Unknown".
	EXPECT_EQ(dhcpServerOf(1, 1).getServerSubTypeString(), "") << "a subtype without a row";
	EXPECT_EQ(dhcpServerOf(1, 0).getServerSubTypeString(), "Unknown");
	EXPECT_EQ(dhcpServerOf(1, 4).getServerSubTypeString(), "Windows 2008R2");
	// The server is of type 4, while the type table gives the name Kea to type 5; the text asked
	// for here goes by the subtype 50.
	EXPECT_EQ(dhcpServerOf(4, 50).getServerSubTypeString(), "Kea");
	EXPECT_STREQ(qvStringUtils::mapEnumToStr(5, xwDHCPServer::kDHCPServerTypes), "Kea");
	EXPECT_STREQ(qvStringUtils::mapEnumToStr(1, xwDHCPServer::kDHCPServerTypes), "Microsoft DHCP");

	struct identifierCase
	{
		un32 itsSubType;
		bool itsSupported;
		un32 itsOption;
	};
	// The number alone does not tell whether the identifier is supported: 0 comes with supported
	// subtypes, and unsupported ones still return 80. Subtypes 6 and 7 test the border between
	// Windows versions without and with support.
	const identifierCase theCases[] = {{50, true, 61}, {7, true, 0}, {8, true, 0}, {9, true, 0}, {40, true, 0},
	                                   {6, false, 80}, {30, false, 80}, {0, false, 80}};
	for (const identifierCase& theCase : theCases)
	{
		SCOPED_TRACE("subtype " + std::to_string(theCase.itsSubType));
		// Both questions are static and take just the subtype, so no server is built here.
		const auto theSubType = static_cast<voskDHCPServerSubType>(theCase.itsSubType);
		EXPECT_EQ(xwDHCPServer::supportsAlternativeClientIdentifier(theSubType), theCase.itsSupported);
		EXPECT_EQ(xwDHCPServer::getAlternativeClientIdentifierType(theSubType), theCase.itsOption);
	}
}

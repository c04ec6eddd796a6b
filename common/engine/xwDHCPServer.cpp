/*
 * Answers questions about one DHCP server from the values its constructors stored. The condition
 * queries combine the enabled flag with the reported state, while the capability queries are
 * worked out on each call from the kind or the subtype, so there is no cached answer to refresh.
 * Some tests name the kinds that have a feature, others the kinds that lack it. With the second
 * form an unknown or newly added kind counts as having the feature, so a new kind has to be
 * checked against each test.
 */
#include "engine/xwDHCPServer.h"

// Both Kea kinds show the same name, so the text alone does not tell which of the two a server is.
// The entry with the null name closes the table, which is passed on without a length.
const qvStringUtils::enumStrMapEntry xwDHCPServer::kDHCPServerTypes[] = {
    {voskDHCPServerType_unknown, "Unknown"},
    {voskDHCPServerType_microsoft, "Microsoft DHCP"},
    {voskDHCPServerType_isc, "ISC DHCP"},
    {voskDHCPServerType_cisco, "Cisco IOS"},
    {voskDHCPServerType_kea, "Kea"},
    {voskDHCPServerType_kea2, "Kea"},
    {0, nullptr},
};

const qvStringUtils::enumStrMapEntry xwDHCPServer::kDHCPServerSubtypes[] = {
    {voskDHCPServerSubType_unknown, "Unknown"},
    {voskDHCPServerSubType_win2003, "Windows 2003"},
    {voskDHCPServerSubType_win2008, "Windows 2008"},
    {voskDHCPServerSubType_win2008R2, "Windows 2008R2"},
    {voskDHCPServerSubType_win2012, "Windows 2012"},
    {voskDHCPServerSubType_win2012R2, "Windows 2012R2"},
    {voskDHCPServerSubType_win2016, "Windows 2016"},
    {voskDHCPServerSubType_win2019, "Windows 2019"},
    {voskDHCPServerSubType_win2022, "Windows 2022"},
    {voskDHCPServerSubType_isc, "ISC DHCP"},
    {voskDHCPServerSubType_cisco, "Cisco IOS"},
    {voskDHCPServerSubType_kea, "Kea"},
    {0, nullptr},
};

// The header's initial values apply: ID 0xFFFFFFFF, enabled, state unknown and no access flags.
// Such a server is therefore not accessible and reports a warning until a real one is assigned
// over it.
xwDHCPServer::xwDHCPServer() = default;

// The reply's port, second number and first text after the type are not kept.
xwDHCPServer::xwDHCPServer(const vuzDHCPServerInfo& inInfo, bool in1, bool in2, bool in3, bool in4, bool in5,
                           bool in6, bool in7, bool in8)
    : itsID(inInfo.serverId), itsName(inInfo.name), itsProxyName(inInfo.text1), itsAddress(inInfo.address1),
      itsSecondAddress(inInfo.address2), itsType(static_cast<voskDHCPServerType>(inInfo.serverType)),
      itsSubType(static_cast<voskDHCPServerSubType>(inInfo.serverSubType)), itsFurtherNumber(inInfo.value1),
      itsState(static_cast<vuzServerState>(inInfo.serverState)), itsStatusText(inInfo.text3),
      itsFurtherText(inInfo.text4), itsEnabled(inInfo.flag1), itsAccessFlags{in1, in2, in3, in4, in5, in6, in7, in8}
{
}

// Leaves the further number at 0, the custom fields empty and the appliance mark false. The eight
// access flags are stored by position, so their order matters: in3 lands at index 2, which
// canCreateScopes reads.
xwDHCPServer::xwDHCPServer(un32 inID, const std::string& inName, const std::string& inProxyName,
                           const qvIPv6& inAddress, const qvIPv6& inSecondAddress, voskDHCPServerType inType,
                           voskDHCPServerSubType inSubType, vuzServerState inState, const std::string& inStatusText,
                           bool inEnabled, bool in1, bool in2, bool in3, bool in4, bool in5, bool in6, bool in7,
                           bool in8, const std::string& inFurtherText)
    : itsID(inID), itsName(inName), itsProxyName(inProxyName), itsAddress(inAddress),
      itsSecondAddress(inSecondAddress), itsType(inType), itsSubType(inSubType), itsState(inState),
      itsStatusText(inStatusText), itsFurtherText(inFurtherText), itsEnabled(inEnabled),
      itsAccessFlags{in1, in2, in3, in4, in5, in6, in7, in8}
{
}

std::string xwDHCPServer::getServerSubTypeString() const
{
	// A server of unknown subtype gives "Unknown" from the table; the empty text is only for a
	// value the table does not list.
	return qvStringUtils::mapEnumToStr(itsSubType, kDHCPServerSubtypes, "");
}

bool xwDHCPServer::isAccessible() const
{
	// A warning state still counts as accessible, so an enabled server in that state answers true
	// both here and in hasWarning. The two are not opposites.
	return itsEnabled && (itsState == serverState_ok || itsState == serverState_warning);
}

bool xwDHCPServer::hasWarning() const
{
	return !itsEnabled || itsState != serverState_ok;
}

bool xwDHCPServer::isAgentFree() const
{
	// The second address takes part only when it is legal; otherwise the comparison of the two
	// names alone decides.
	if (itsSecondAddress.isLegal() &&
	    qvStringUtils::stringCompare(itsSecondAddress.dottedFormat().c_str(), itsProxyName.c_str(), false) == 0)
		return false;
	return qvStringUtils::stringCompare(itsName.c_str(), itsProxyName.c_str(), false) != 0;
}

bool xwDHCPServer::isMicrosoftAbove(voskDHCPServerSubType inSubType) const
{
	// The subtype is compared as a number, so the Windows enumerators must stay in order of
	// release. The kind is tested first because ISC, Cisco and Kea subtypes share the same
	// enumeration and could otherwise rank above a Windows version.
	return itsType == voskDHCPServerType_microsoft && itsSubType > inSubType;
}

// ---- capabilities by kind

bool xwDHCPServer::supportsEditingPools(voskDHCPServerType inType)
{
	// The static form lets a caller that knows just the kind ask without a server object; the
	// member of the same name passes itsType to it.
	return inType != voskDHCPServerType_cisco;
}

bool xwDHCPServer::supportsMultiplePoolsPerScope(voskDHCPServerType inType)
{
	return inType == voskDHCPServerType_isc || inType == voskDHCPServerType_kea;
}

bool xwDHCPServer::supportsExclusions() const
{
	return itsType == voskDHCPServerType_microsoft || itsType == voskDHCPServerType_cisco;
}

bool xwDHCPServer::supportsPoolPermits() const
{
	return itsType == voskDHCPServerType_isc;
}

bool xwDHCPServer::supportsGenericScopeProperties() const
{
	return itsType != voskDHCPServerType_microsoft;
}

bool xwDHCPServer::supportsGenericReservations(voskDHCPServerType inType)
{
	// Unknown kinds fall on the generic side, since Microsoft is the only one excluded.
	return inType != voskDHCPServerType_microsoft;
}

bool xwDHCPServer::supportsDisabledScopes() const
{
	return itsType != voskDHCPServerType_cisco;
}

bool xwDHCPServer::supportsServerOptions() const
{
	return itsType != voskDHCPServerType_cisco;
}

bool xwDHCPServer::supportsScopeOptions() const
{
	// The same for each kind, unknown included, so callers need no special case for Cisco, which
	// has scope options but no server options.
	return true;
}

bool xwDHCPServer::supportsAdvancedOptions(voskDHCPServerType inType)
{
	// Takes both Kea kinds, whereas the tests that name just voskDHCPServerType_kea treat the two
	// differently.
	return inType == voskDHCPServerType_isc || inType == voskDHCPServerType_kea || inType == voskDHCPServerType_kea2;
}

bool xwDHCPServer::supportsPoolOptions() const
{
	return itsType == voskDHCPServerType_isc || itsType == voskDHCPServerType_kea;
}

bool xwDHCPServer::supportsReservationOptions() const
{
	return true;
}

bool xwDHCPServer::supportsDefineOptions() const
{
	return itsType != voskDHCPServerType_cisco && itsType != voskDHCPServerType_kea;
}

bool xwDHCPServer::supportsReservationsInsidePools(voskDHCPServerType inType)
{
	// ISC is not in this list; it is the kind that supportsServerReservations accepts instead.
	return inType == voskDHCPServerType_microsoft || inType == voskDHCPServerType_cisco ||
	       inType == voskDHCPServerType_kea;
}

bool xwDHCPServer::supportsServerReservations(voskDHCPServerType inType)
{
	return inType == voskDHCPServerType_isc;
}

bool xwDHCPServer::supportsDeleteLeaseAlongWithReservations(voskDHCPServerType inType)
{
	return inType == voskDHCPServerType_microsoft;
}

bool xwDHCPServer::supportsReservationNames(voskDHCPServerType inType)
{
	// Having names and being able to edit them are separate questions: a Microsoft or Cisco server
	// answers true here but false in supportsEditableReservationNames, and ISC answers true in
	// both.
	return inType != voskDHCPServerType_kea;
}

bool xwDHCPServer::supportsEditableReservationNames(voskDHCPServerType inType)
{
	return inType == voskDHCPServerType_isc;
}

bool xwDHCPServer::supportsCreatingLease(voskDHCPServerType)
{
	return true;
}

bool xwDHCPServer::supportsReleaseLease() const
{
	return true;
}

bool xwDHCPServer::supportsSuperscopes(voskDHCPServerType inType)
{
	return inType == voskDHCPServerType_microsoft;
}

bool xwDHCPServer::supportsSharedNetworks(voskDHCPServerType inType)
{
	// Superscopes are tied to Microsoft and shared networks to ISC, so no server offers both.
	return inType == voskDHCPServerType_isc;
}

bool xwDHCPServer::supportsSplitScopes(voskDHCPServerType inType)
{
	return inType == voskDHCPServerType_microsoft || inType == voskDHCPServerType_cisco;
}

bool xwDHCPServer::supportsFailoverOnScopeLevel() const
{
	// The comparison is strict: a 2008R2 server answers false, a 2012 server true.
	// supportsFailoverRelationships uses the same limit, and the two should change together.
	return isMicrosoftAbove(voskDHCPServerSubType_win2008R2);
}

bool xwDHCPServer::supportsFailoverRelationships() const
{
	return isMicrosoftAbove(voskDHCPServerSubType_win2008R2);
}

bool xwDHCPServer::supportsFailoverOnPoolLevel(voskDHCPServerType inType)
{
	// Failover per pool belongs to ISC and failover per scope to Microsoft, so at most one of the
	// two levels applies to a server.
	return inType == voskDHCPServerType_isc;
}

bool xwDHCPServer::supportsFailoverPeers(voskDHCPServerType inType)
{
	return inType == voskDHCPServerType_isc;
}

bool xwDHCPServer::supportsGroups() const
{
	return itsType == voskDHCPServerType_isc;
}

bool xwDHCPServer::supportsClasses() const
{
	return itsType == voskDHCPServerType_isc;
}

bool xwDHCPServer::supportsRestartServer() const
{
	return itsType == voskDHCPServerType_isc;
}

bool xwDHCPServer::supportsScopePolicies() const
{
	return isMicrosoftAbove(voskDHCPServerSubType_win2012);
}

bool xwDHCPServer::supportsServerPolicies() const
{
	return isMicrosoftAbove(voskDHCPServerSubType_win2012);
}

bool xwDHCPServer::supportsReconcileScope() const
{
	return itsType == voskDHCPServerType_microsoft;
}

bool xwDHCPServer::supportsLogin() const
{
	return itsType == voskDHCPServerType_cisco;
}

bool xwDHCPServer::supportsTFTPOptionsAsProperties(voskDHCPServerType inType)
{
	return inType == voskDHCPServerType_isc;
}

bool xwDHCPServer::supportsAlternativeClientIdentifier(voskDHCPServerSubType inSubType)
{
	// Decided by subtype because the kind alone cannot separate Windows 2016 from earlier
	// versions. Older Windows versions, ISC and unknown subtypes end in the default.
	switch (inSubType)
	{
	case voskDHCPServerSubType_win2016:
	case voskDHCPServerSubType_win2019:
	case voskDHCPServerSubType_win2022:
	case voskDHCPServerSubType_cisco:
	case voskDHCPServerSubType_kea:
		return true;
	default:
		return false;
	}
}

un32 xwDHCPServer::getAlternativeClientIdentifierType(voskDHCPServerSubType inSubType)
{
	// The subtypes listed here are the same ones supportsAlternativeClientIdentifier accepts, so
	// keep both lists in step. A result of 0 belongs to accepted subtypes and does not mean
	// unsupported; 80 is what the refused ones get, so ask the other method first.
	switch (inSubType)
	{
	case voskDHCPServerSubType_kea:
		return 61;
	case voskDHCPServerSubType_win2016:
	case voskDHCPServerSubType_win2019:
	case voskDHCPServerSubType_win2022:
	case voskDHCPServerSubType_cisco:
		return 0;
	default:
		return 80;
	}
}

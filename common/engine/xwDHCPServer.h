// One DHCP server as the central server reports it, and the answers to which DHCP features it
// offers, from its kind (and for Microsoft servers its Windows version). A plain value: the cache
// keeps a vector of them and hands out copies.
#pragma once

#include <string>
#include <vector>

#include "qvTypes.h"
#include "util/qvIPv6.h"
#include "util/qvStringUtils.h"
#include "voskdns/voskDHCPServerType.h"
#include "voskdns/vuzNetTypes.h"
#include "voskdns/vuzServerState.h"

class xwDHCPServer
{
public:
	static const qvStringUtils::enumStrMapEntry kDHCPServerTypes[];
	static const qvStringUtils::enumStrMapEntry kDHCPServerSubtypes[];

	xwDHCPServer();
	// The server of the DHCP data reply, with access flags 1 to 8 in the order they are sent (3
	// create scopes, 4 read options, 5 write options, 6 read class data, 7 write class data). No
	// custom fields yet: the reader sets them right after.
	xwDHCPServer(const vuzDHCPServerInfo& inInfo, bool in1, bool in2, bool in3, bool in4, bool in5, bool in6,
	             bool in7, bool in8);
	// The same from single values: the enabled flag, then access flags 1 to 8.
	xwDHCPServer(un32 inID, const std::string& inName, const std::string& inProxyName, const qvIPv6& inAddress,
	             const qvIPv6& inSecondAddress, voskDHCPServerType inType, voskDHCPServerSubType inSubType,
	             vuzServerState inState, const std::string& inStatusText, bool inEnabled, bool in1, bool in2,
	             bool in3, bool in4, bool in5, bool in6, bool in7, bool in8, const std::string& inFurtherText);
	xwDHCPServer(const xwDHCPServer&) = default;
	xwDHCPServer& operator=(const xwDHCPServer&) = default;
	virtual ~xwDHCPServer() = default;

	void setCustomFields(const std::vector<vuzCustomFieldValue>& inValues) { itsCustomFields = inValues; }
	void setEnabled(bool inEnabled) { itsEnabled = inEnabled; }
	void setOnAppliance(bool inOnAppliance) { itsOnAppliance = inOnAppliance; }

	un32 getID() const { return itsID; }
	const std::string& getName() const { return itsName; }
	const std::string& getProxyName() const { return itsProxyName; }
	const qvIPv6& getAddress() const { return itsAddress; }
	const qvIPv6& getSecondAddress() const { return itsSecondAddress; }
	const std::vector<vuzCustomFieldValue>& getCustomFields() const { return itsCustomFields; }
	voskDHCPServerType getServerType() const { return itsType; }
	voskDHCPServerSubType getServerSubType() const { return itsSubType; }
	un32 getFurtherNumber() const { return itsFurtherNumber; }
	vuzServerState getState() const { return itsState; }
	const std::string& getStatusText() const { return itsStatusText; }
	const std::string& getFurtherText() const { return itsFurtherText; }
	bool isEnabled() const { return itsEnabled; }
	bool isOnAppliance() const { return itsOnAppliance; }
	// Flags 1 to 8; false for any other number.
	bool getAccessFlag(unsigned inFlag) const { return inFlag >= 1 && inFlag <= 8 && itsAccessFlags[inFlag - 1]; }
	bool canCreateScopes() const { return itsAccessFlags[2]; }
	bool canReadOptions() const { return itsAccessFlags[3]; }
	bool canWriteOptions() const { return itsAccessFlags[4]; }
	bool canReadClassData() const { return itsAccessFlags[5]; }
	bool canWriteClassData() const { return itsAccessFlags[6]; }

	// The subtype's name, "" when it has none.
	std::string getServerSubTypeString() const;
	// Enabled and in state 1 or 6.
	bool isAccessible() const;
	// Disabled, or in a state other than 1.
	bool hasWarning() const;
	// Reached without a remote agent: the proxy is neither the second address nor another host.
	bool isAgentFree() const;

	bool supportsEditingPools() const { return supportsEditingPools(itsType); }
	bool supportsMultiplePoolsPerScope() const { return supportsMultiplePoolsPerScope(itsType); }
	bool supportsExclusions() const;
	bool supportsPoolPermits() const;
	bool supportsGenericScopeProperties() const;
	bool supportsGenericReservations() const { return supportsGenericReservations(itsType); }
	bool supportsDisabledScopes() const;
	bool supportsServerOptions() const;
	bool supportsScopeOptions() const;
	bool supportsAdvancedOptions() const { return supportsAdvancedOptions(itsType); }
	bool supportsPoolOptions() const;
	bool supportsReservationOptions() const;
	bool supportsDefineOptions() const;
	bool supportsReservationsInsidePools() const { return supportsReservationsInsidePools(itsType); }
	bool supportsServerReservations() const { return supportsServerReservations(itsType); }
	bool supportsDeleteLeaseAlongWithReservations() const
	{
		return supportsDeleteLeaseAlongWithReservations(itsType);
	}
	bool supportsReservationNames() const { return supportsReservationNames(itsType); }
	bool supportsEditableReservationNames() const { return supportsEditableReservationNames(itsType); }
	bool supportsCreatingLease() const { return supportsCreatingLease(itsType); }
	bool supportsReleaseLease() const;
	bool supportsSuperscopes() const { return supportsSuperscopes(itsType); }
	bool supportsSharedNetworks() const { return supportsSharedNetworks(itsType); }
	bool supportsSplitScopes() const { return supportsSplitScopes(itsType); }
	bool supportsFailoverOnScopeLevel() const;
	bool supportsFailoverRelationships() const;
	bool supportsFailoverOnPoolLevel() const { return supportsFailoverOnPoolLevel(itsType); }
	bool supportsFailoverPeers() const { return supportsFailoverPeers(itsType); }
	bool supportsGroups() const;
	bool supportsClasses() const;
	bool supportsRestartServer() const;
	bool supportsScopePolicies() const;
	bool supportsServerPolicies() const;
	bool supportsReconcileScope() const;
	bool supportsLogin() const;
	bool supportsTFTPOptionsAsProperties() const { return supportsTFTPOptionsAsProperties(itsType); }

	static bool supportsEditingPools(voskDHCPServerType inType);
	static bool supportsMultiplePoolsPerScope(voskDHCPServerType inType);
	static bool supportsGenericReservations(voskDHCPServerType inType);
	static bool supportsAdvancedOptions(voskDHCPServerType inType);
	static bool supportsReservationsInsidePools(voskDHCPServerType inType);
	static bool supportsServerReservations(voskDHCPServerType inType);
	static bool supportsDeleteLeaseAlongWithReservations(voskDHCPServerType inType);
	static bool supportsReservationNames(voskDHCPServerType inType);
	static bool supportsEditableReservationNames(voskDHCPServerType inType);
	static bool supportsCreatingLease(voskDHCPServerType inType);
	static bool supportsSuperscopes(voskDHCPServerType inType);
	static bool supportsSharedNetworks(voskDHCPServerType inType);
	static bool supportsSplitScopes(voskDHCPServerType inType);
	static bool supportsFailoverOnPoolLevel(voskDHCPServerType inType);
	static bool supportsFailoverPeers(voskDHCPServerType inType);
	static bool supportsTFTPOptionsAsProperties(voskDHCPServerType inType);

	// Windows 2016 to 2022, Cisco IOS and Kea accept another kind of client identifier.
	static bool supportsAlternativeClientIdentifier(voskDHCPServerSubType inSubType);
	// The DHCP option that carries it: 61 for Kea, 0 for Windows 2016 to 2022 and Cisco IOS, 80
	// otherwise.
	static un32 getAlternativeClientIdentifierType(voskDHCPServerSubType inSubType);

private:
	// Microsoft with a Windows version later than the given one.
	bool isMicrosoftAbove(voskDHCPServerSubType inSubType) const;

	un32 itsID = 0xFFFFFFFF;
	std::string itsName;
	std::string itsProxyName;
	qvIPv6 itsAddress;
	qvIPv6 itsSecondAddress;
	std::vector<vuzCustomFieldValue> itsCustomFields;
	voskDHCPServerType itsType = voskDHCPServerType_unknown;
	voskDHCPServerSubType itsSubType = voskDHCPServerSubType_unknown;
	// Stored as the central server sends it.
	un32 itsFurtherNumber = 0;
	vuzServerState itsState = serverState_unknown;
	std::string itsStatusText;
	// Stored as the central server sends it.
	std::string itsFurtherText;
	bool itsEnabled = true;
	bool itsOnAppliance = false;
	bool itsAccessFlags[8] = {false, false, false, false, false, false, false, false};
};

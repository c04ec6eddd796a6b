// The DHCP side of the stand-in's data set: the DHCP servers with their access flags, custom-field
// values, failover peers and field definitions; their scope instances with pools, exclusions,
// reservations and leases; the option and property values of servers, scopes and reservations.
// Scopes and their contents are kept in flat lists that name their scope, so that a scope made
// for a server the data set does not know, or a reservation for an unknown scope, is kept too.
// Plain data, guarded with the rest of the data set.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "qvTypes.h"
#include "sxDNSData.h"
#include "util/qvIPv6.h"

// Object kinds of the options requests.
constexpr un32 kObjectTypeDHCPServer = 3;
constexpr un32 kObjectTypeDHCPScope = 7;
constexpr un32 kObjectTypeDHCPReservation = 9;

// One value of a field list: identifier, value text, flag.
struct sxFieldValue
{
	std::string itsId;
	std::string itsValue;
	bool itsFlag = false;
};
typedef std::vector<sxFieldValue> sxFieldValues;
// Value lists by object ID, in ascending ID order.
typedef std::map<un32, sxFieldValues> sxValueMap;

// The definition of one field of an options or properties list.
struct sxFieldDef
{
	un32 itsType = 0;
	std::string itsId;
	std::string itsLabel;
	std::string itsAuxText1;
	bool itsAuxFlag = false;
	bool itsMandatory = false;
	std::string itsDefault;
	int64 itsMinimum = 0;
	int64 itsMaximum = 4294967295LL;
	un32 itsArrayMinimum = 0;
	un32 itsArrayMaximum = 0xFFFFFFFFu;
	bool itsTextOption = false;
	bool itsRequireFQDN = false;
	std::string itsAuxText2;
	std::vector<std::string> itsPicklist;
};
typedef std::vector<sxFieldDef> sxFieldDefs;

// What a server, a scope or a reservation holds of DHCP options: the values the options requests
// read and store, the number the options reply pairs with the object (sent back by an options
// save), and the values of single options by option number.
struct sxOptionHolder
{
	sxFieldValues itsOptions;
	un32 itsOptionsTag = 0;
	std::map<un32, sxFieldValues> itsSingleOptions;
};

// A failover peer of a DHCP server, its fields in record order.
struct sxFailoverPeer
{
	std::string itsName;
	bool itsRole = true;
	std::string itsAddress;
	un16 itsPort = 647;
	std::string itsPeerAddress;
	un16 itsPeerPort = 647;
	// The record's last five numbers: three u32, a u16 (the fourth), a u32.
	std::array<un32, 5> itsValues{30, 10, 225, 128, 3};
};

struct sxDHCPServer : sxOptionHolder
{
	static constexpr size_t kAccessFlagCount = 8;

	un32 itsId = 0;
	std::string itsName;
	qvIPv6 itsAddress;
	qvIPv6 itsSecondAddress;
	// The record's four texts that carry no name, in record order.
	std::array<std::string, 4> itsTexts;
	un16 itsPort = 0;
	un32 itsServerType = 0;
	un32 itsServerSubType = 0;
	// The two numbers after the subtype.
	std::array<un32, 2> itsNumbers{0, 0};
	un8 itsState = 0;
	bool itsFlag = false;
	std::array<bool, kAccessFlagCount> itsAccess;
	// The flags of users that have others than itsAccess, by user name.
	std::map<std::string, std::array<bool, kAccessFlagCount>> itsAccessByUser;
	std::vector<sxCustomFieldValue> itsCustomFields;
	std::vector<sxFailoverPeer> itsFailoverPeers;
	sxFieldDefs itsOptionDefinitions;
	sxFieldDefs itsPropertyDefinitions;
	sxFieldDefs itsScopePropertyDefinitions;
	sxFieldValues itsProperties;
	// What a save of the server's properties answers: whether a reload is wanted.
	bool itsPropertiesReload = false;

	sxDHCPServer() { itsAccess.fill(true); }
};

// One scope instance: one scope on one DHCP server.
struct sxScope : sxOptionHolder
{
	static constexpr size_t kAccessFlagCount = 9;

	qvIPv6 itsFrom;
	qvIPv6 itsTo;
	un32 itsId = 0;
	un32 itsRangeId = kNoID;
	un32 itsServerId = kNoID;
	qvIPv6 itsServerAddress;
	std::string itsName;
	std::string itsDescription;
	un32 itsEnabled = 1;
	std::string itsSuperscope;
	// The addresses of its pools and those of them still free: the fixture's figures, which follow
	// the pools as they are saved and deleted (sxDHCPData::poolChanged).
	un32 itsPoolSize = 0;
	un32 itsFreeAddresses = 0;
	un32 itsLastValue = 0;
	std::array<bool, kAccessFlagCount> itsAccess;
	// The flags of users that have others than itsAccess, by user name.
	std::map<std::string, std::array<bool, kAccessFlagCount>> itsAccessByUser;
	std::vector<sxCustomFieldValue> itsCustomFields;
	// Its properties. The texts of the two that are its name and its description (kNameProperty
	// and kDescriptionProperty) are itsName and itsDescription; their entries here keep only
	// their place and flag, with an empty value.
	sxFieldValues itsProperties;

	sxScope() { itsAccess.fill(true); }
};

// The scope properties that are the scope's name and description.
constexpr const char* kNameProperty = "name";
constexpr const char* kDescriptionProperty = "description";

// The user's access flags: its own where the object lists them, else the object's.
template <size_t N>
const std::array<bool, N>& sxAccessOf(const std::array<bool, N>& inFlags,
                                      const std::map<std::string, std::array<bool, N>>& inByUser,
                                      const std::string& inUser)
{
	const auto theOwn = inByUser.find(inUser);
	return theOwn == inByUser.end() ? inFlags : theOwn->second;
}

// The number of IPv4 addresses from the first to the last (0 when the last is below the first).
un32 sxAddressCount(const qvIPv6& inFirst, const qvIPv6& inLast);

struct sxPool
{
	un32 itsId = 0;
	un32 itsScopeId = kNoID;
	qvIPv6 itsStart;
	qvIPv6 itsEnd;
	std::array<std::string, 3> itsTexts;
};

struct sxExclusion
{
	un32 itsId = 0;
	un32 itsScopeId = kNoID;
	qvIPv6 itsStart;
	qvIPv6 itsEnd;
};

struct sxReservation : sxOptionHolder
{
	un32 itsId = 0;
	un32 itsServerId = kNoID;
	un32 itsScopeId = kNoID;
	// The number after the scope's two IDs.
	un32 itsNumber = kNoID;
	std::string itsName;
	un8 itsClientIdType = 80;
	std::string itsClientId;
	std::vector<qvIPv6> itsAddresses;
	std::string itsDescription;
	std::string itsProtocol;
	std::string itsDDNSHostName;
	std::string itsFilename;
	std::string itsServerName;
	std::string itsNextServer;
};

struct sxLease
{
	un32 itsScopeId = kNoID;
	qvIPv6 itsAddress;
	// Name, a text, the expiry text, two texts.
	std::array<std::string, 5> itsTexts;
	un8 itsClientIdType = 80;
	std::string itsClientId;
};

struct sxDHCPData
{
	std::vector<sxDHCPServer> itsServers;
	std::vector<sxScope> itsScopes;
	std::vector<sxPool> itsPools;
	std::vector<sxExclusion> itsExclusions;
	std::vector<sxReservation> itsReservations;
	std::vector<sxLease> itsLeases;

	sxDHCPServer* findServer(un32 inId);
	sxScope* findScope(un32 inId);
	sxReservation* findReservation(un32 inId);
	// The server, scope or reservation an options request names by object type, or null.
	sxOptionHolder* findOptionHolder(un32 inObjectType, un32 inId);
	// Removes the scope with everything in it; false when no scope has the ID.
	bool deleteScope(un32 inId);
	// A pool of the scope lost the addresses inOld and gained inNew (0 for a new or a deleted
	// pool): the scope's pool size and free count change by the difference, neither below 0.
	void poolChanged(un32 inScopeId, un32 inOld, un32 inNew);

	// IDs for new objects: above the highest the fixture gave, never used twice.
	un32 newScopeId() { return ++itsLastScopeId; }
	un32 newRangeId() { return ++itsLastRangeId; }
	un32 newPoolId() { return ++itsLastPoolId; }
	un32 newExclusionId() { return ++itsLastExclusionId; }
	un32 newReservationId() { return ++itsLastReservationId; }
	un32 itsLastScopeId = 0;
	un32 itsLastRangeId = 0;
	un32 itsLastPoolId = 0;
	un32 itsLastExclusionId = 0;
	un32 itsLastReservationId = 0;
};

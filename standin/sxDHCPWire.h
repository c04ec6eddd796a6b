// The DHCP records as the stand-in writes and reads them, each field by field in its record
// order: the DHCP server of the DHCP-data reply, custom-field definitions and values, the scope,
// pools, exclusions, reservations, leases, failover peers, field definitions and values, value
// maps (by object ID in ascending order) and ID lists.
#pragma once

#include <vector>

#include "sxDHCPData.h"

class qvNetReader;
class qvNetWriter;

namespace sxDHCPWire
{
// The smallest records as sent, for the counts of their lists.
constexpr un32 kMinCustomFieldValueSize = 5;
constexpr un32 kMinReservationSize = 29;
constexpr un32 kMinFieldDefSize = 41;
constexpr un32 kMinFieldValueSize = 3;
constexpr un32 kMinValueMapEntrySize = 8;

// 16 bytes; IPv4 as IPv4-mapped.
void putAddress(qvNetWriter& outWriter, const qvIPv6& inAddress);
qvIPv6 getAddress(qvNetReader& inReader);

// Counted field ID and text pairs.
std::vector<sxCustomFieldValue> getCustomFieldValues(qvNetReader& inReader);

// ID, name, two addresses, text, u16, type, subtype, two u32, text, state (u8), two texts, flag.
void putServerInfo(qvNetWriter& outWriter, const sxDHCPServer& inServer);
// From, to, scope instance ID, range ID, server ID, server address, name, description,
// enabled (u32), superscope, pool size, free addresses, last value.
void putScope(qvNetWriter& outWriter, const sxScope& inScope);
sxScope getScope(qvNetReader& inReader);
// The scope and the user's nine access flags on it.
void putScopeWithAccess(qvNetWriter& outWriter, const sxScope& inScope, const std::string& inUser);

// Pool ID, scope ID, start, end, three texts.
void putPool(qvNetWriter& outWriter, const sxPool& inPool);
sxPool getPool(qvNetReader& inReader);
// Exclusion ID, scope ID, start, end.
void putExclusion(qvNetWriter& outWriter, const sxExclusion& inExclusion);
sxExclusion getExclusion(qvNetReader& inReader);
// Reservation ID, server ID, scope ID, number, name, client-identifier type (u8), client
// identifier, addresses (counted), description, protocol, DDNS host name, filename, server
// name, next server.
void putReservation(qvNetWriter& outWriter, const sxReservation& inReservation);
sxReservation getReservation(qvNetReader& inReader);
// Address, five texts, client-identifier type (u8) and text.
void putLease(qvNetWriter& outWriter, const sxLease& inLease);
// Name, role flag, address text, port (u16), peer address text, peer port (u16), three u32,
// a u16, a u32.
void putFailoverPeer(qvNetWriter& outWriter, const sxFailoverPeer& inPeer);
sxFailoverPeer getFailoverPeer(qvNetReader& inReader);

// Type, ID, label, aux text, aux flag, mandatory, default, minimum and maximum (i64), array
// minimum and maximum, text option, require-FQDN, aux text, picklist (counted texts).
void putFieldDefs(qvNetWriter& outWriter, const sxFieldDefs& inDefs);
sxFieldDefs getFieldDefs(qvNetReader& inReader);
// ID, value, flag (u8).
void putFieldValue(qvNetWriter& outWriter, const sxFieldValue& inValue);
sxFieldValue getFieldValue(qvNetReader& inReader);
void putFieldValues(qvNetWriter& outWriter, const sxFieldValues& inValues);
sxFieldValues getFieldValues(qvNetReader& inReader);
// Entry count, then per entry the object ID and its counted values; a key given twice keeps
// its first list.
void putValueMap(qvNetWriter& outWriter, const sxValueMap& inMap);
sxValueMap getValueMap(qvNetReader& inReader);

// A counted list of u32.
std::vector<un32> getIds(qvNetReader& inReader);
void putIds(qvNetWriter& outWriter, const std::vector<un32>& inIds);
}

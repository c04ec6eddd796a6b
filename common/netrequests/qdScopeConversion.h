// Between the scope of the wire (qvScope) and the client's record of it (xwScope), and the scope
// entries of the DHCP data and scope replies: a qvScope followed by the user's nine access flags.
#pragma once

#include "dhcp/qvScope.h"
#include "engine/xwScope.h"
#include "netobjects/qvNetReader.h"
#include "qvTypes.h"

// The IDs, the server address, the two addresses (IPv4), the texts and the enabled value; pool
// counts and access flags stay as they are.
void toXwScope(const qvScope& inScope, xwScope& outScope);
// The same members the other way, the addresses IPv4-mapped; the pool counts and the last value of
// the wire scope stay as they are.
void toqvScope(const xwScope& inScope, qvScope& outScope);

// The bytes a scope entry takes at least.
un32 qdMinScopeEntryBytes();
// One scope entry into the record: its members, its pool counts and its nine access flags.
void qdReadScopeEntry(qvNetReader& ioReader, xwScope& outScope);

// The zone record of the DNS-data and zone-list replies, applied to the configuration cache: a
// zone found by name, server and view is refreshed in place, another one is added as loaded by
// the configuration. Runs on the connection's thread during a reload.
#pragma once

#include "netobjects/qvNetReader.h"

class xwServer;
class xwView;
class xwZone;

// The bytes of the smallest zone record: ID, four empty texts, type, category, five flags, six
// access flags and an empty value list.
constexpr un32 kMinZoneRecordSize = 4 + 1 + 1 + 1 + 4 + 1 + 3 + 2 + 6 + 4;

// Reads one whole zone record. Without a server or a view the record is consumed and nothing is
// applied (null). The record's zone ID in outZoneID when given.
xwZone* vuzReadZoneRecord(qvNetReader& ioReader, xwServer* inServer, xwView* inView, un32* outZoneID = nullptr);

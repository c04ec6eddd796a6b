// Creates a zone on a server from a complete record set whose records keep their aging values:
// the collection's $TTL record and then every record in display order, in putResourceRecord
// order. No reply body is read.
#pragma once

#include <string>

#include "datastruct/qvRecordCollection.h"
#include "netobjects/qvNetRequest.h"

class yixNReqZoneRestore : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20B6;

	yixNReqZoneRestore(un32 inServerID, const std::string& inViewName, const std::string& inZoneName,
	                   bool inDirectoryIntegrated, const qvRecordCollection& inCollection);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_ZoneRestore"; }
	std::string getName() const override { return "ZoneRestore"; }
};
